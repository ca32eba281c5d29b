/*
 * Unit tests of MeasureBetaSeries on RunRig's simulated line, clock and dialogs, checking the
 * request codes sent, the grid cells written, the saved result file, status panel 1 and the keys
 * and menus restored at the end. BetaRig prepares every run the same way (the BETA series,
 * RunState 1, MeasureInterval 2). Its stopAfter sets RunState to 2 a set time after the n-th
 * request of a code, the way a STOP press would. Dialog answers are queued before each run in the
 * order the series asks its questions. Table tests build a fresh BetaRig for each case, so nothing
 * from one case reaches the next.
 */
#include "methods/runs/beta_run.h"

#include "expect_warnings.h"
#include "results/grid_file.h"
#include "run_rig.h"

#include <QAbstractButton>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QLineEdit>

#include <gtest/gtest.h>

#include <optional>

// The BETA series on the simulated automat: dish by dish with counts, autosave, stops,
// resume and the end sequence.

namespace {

// Panel 1's text when a series ends without evaluation, as after a stop or a declined next series.
const QString kEnded = QStringLiteral("Meranie je ukončené");
// Panel 1's text only after the results have been worked out.
const QString kEvaluated = QStringLiteral("Výsledky sú vyhodnotené");

// Kept apart from ::testing::Test so the table tests can build one per case inside a loop.
struct BetaRig {
    BetaRig() {
        rig.useBetaSeries();
        rig.t->run.RunState = 1;
        rig.t->config.MeasureInterval = 2;
    }
    // The HV question answered with the configured voltages, the settling wait closed.
    void answerConfiguredHv() {
        rig.t.dialogs.answer(MsgAnswer::Yes);
        rig.t.dialogs.closeModal();
    }
    // Stops `delay` seconds after the n-th request of `code` goes out.
    void stopAfter(int code, int n, double delay) {
        // The init-captured seen counter lives in the mutable lambda. The n-th matching request
        // schedules the stop on the rig clock at elapsed plus delay, and later matches push seen
        // past n, so the stop is scheduled only once.
        rig.line.onRequest = [this, code, n, delay, seen = 0](const QByteArray& bytes) mutable {
            if (RunRig::codeOf(static_cast<quint8>(bytes[0])) == code && ++seen == n) {
                rig.t.clock.at(rig.t.clock.elapsed() + delay, [this] { rig.t->run.RunState = 2; });
            }
        };
    }
    QString cell(int row, int col) { return rig.grid().cell(row, col); }
    QString savedResumeDish() { return rig.savedResumeDish(); }
    bool keysRestored() { return rig.keysRestored(); }
    RunRig rig;
};

struct BetaRun : ::testing::Test, BetaRig {};

// The dishes command 9 moved, in order (0: back onto the conveyor).
std::vector<int> movedDishes(RunRig& rig) {
    // The dish number sits in the high byte of each decoded code-9 value, so value >> 8 gives it.
    std::vector<int> moved;
    for (const auto& r : rig.line.decoded()) {
        if (r.code == SimulatedLine::codeByte(9)) {
            moved.push_back(r.value >> 8);
        }
    }
    return moved;
}

// A four-dish series measured from `first` on, then the dish back onto the conveyor.
std::vector<int> fromDishToFour(int first) {
    // fromDishToFour(3) gives {3, 4, 0}: dishes 3 and 4, then 0 for the dish put back.
    std::vector<int> dishes;
    for (int d = first; d <= 4; ++d) {
        dishes.push_back(d);
    }
    dishes.push_back(0);
    return dishes;
}

}  // namespace

TEST_F(BetaRun, ThreeDishesCountedSavedAndEvaluated) {
    rig.fill({{"POZ", "60", "2"}, {"KCL", "60", "1"}, {"VZO", "60", "2"}});
    rig.grid().setCell(2, 3, QStringLiteral("KCl 1 g"));
    rig.line.sim.scenario().mainCounts = {{1, 100}, {2, 5000}, {3, 300}};
    std::vector<QString> savedAtMove;
    rig.line.onRequest = [&](const QByteArray& bytes) {
        if (RunRig::codeOf(static_cast<quint8>(bytes[0])) == 9) {
            savedAtMove.push_back(savedResumeDish());
        }
    };
    answerConfiguredHv();
    MeasureBetaSeries(*rig.window);

    // Trace of this code list: "1 2" before any dish, then a 9 for each dish moved and "3 5 7" for
    // each repetition. Dish 1 and dish 3 run twice and dish 2 once, and the last 9 carries 0 to
    // put the dish back.
    EXPECT_EQ(rig.codes(), QStringLiteral("1 2 9 3 5 7 3 5 7 9 3 5 7 9 3 5 7 3 5 7 9"));
    EXPECT_EQ(rig.line.decoded()[0].value, 1650);
    EXPECT_EQ(rig.line.decoded()[1].value, 800);
    EXPECT_EQ(rig.line.decoded().back().value, 0);
    // The resume dish saved at each move: empty before dish 1, then the dish just counted. The
    // result is therefore saved after every dish, before the next move, including the final
    // put-back.
    EXPECT_EQ(savedAtMove, (std::vector<QString>{"", "1", "2", "3"}));
    // Each repetition has its own cell from column 15 on, and column 10 holds their sum, e.g. 100
    // + 100 = 200 for row 1.
    const struct {
        int row;
        std::vector<const char*> repetitions;
        const char* sum;
    } expected[] = {{1, {"100", "100"}, "200"}, {2, {"5000"}, "5000"}, {3, {"300", "300"}, "600"}};
    for (const auto& e : expected) {
        for (std::size_t k = 0; k < e.repetitions.size(); ++k) {
            EXPECT_EQ(cell(e.row, 15 + static_cast<int>(k)), e.repetitions[k]) << e.row;
        }
        EXPECT_EQ(cell(e.row, 10), e.sum) << e.row;
    }
    EXPECT_FALSE(cell(3, 11).isEmpty());  // activity of the sample
    EXPECT_FALSE(cell(3, 9).isEmpty());   // efficiency from the KCL dish
    EXPECT_EQ(rig.t->statusBar.text(1), kEvaluated);
    // The results are in the file as well, not only on the screen.
    QFile saved(rig.resultFile());
    ASSERT_TRUE(saved.open(QIODevice::ReadOnly));
    // rowCells is zero-based, so rowCells[2] is grid row 3.
    const auto read = DecodeGridFile(saved.readAll(), false);
    ASSERT_TRUE(std::holds_alternative<GridFileImage>(read));
    const GridFileImage& image = std::get<GridFileImage>(read);
    ASSERT_GE(image.rowCells.size(), 3u);
    EXPECT_EQ(image.rowCells[2].value(11), cell(3, 11));
    EXPECT_EQ(image.rowCells[2].value(14), cell(3, 14));
    EXPECT_EQ(rig.t->run.RunState, 0);
    // After a complete run the resume dish is the last one counted.
    EXPECT_EQ(rig.window->resumeDish(), 3);
    EXPECT_TRUE(keysRestored());
    // The menus go off (0) when the run starts and come back (1) at its end.
    EXPECT_EQ(rig.menuStates.front(), 0);
    EXPECT_EQ(rig.menuStates.back(), 1);
    EXPECT_FALSE(rig.t->run.RunActive);
    EXPECT_EQ(rig.t.dialogs.scriptLeft(), 0u);
}

TEST(BetaRunCases, AStopDuringADishKeepsItsCompletedRepetitions) {
    struct Case {
        const char* where;
        int code;
        int n;
        double delay;
        const char* repetitionsCell;
        const char* sum;
        std::vector<const char*> counts;
    };
    // Each case stops dish 1 (five repetitions of 100) at another point. For "count 3 of 5" the
    // stop falls 5 s after the third start: two repetitions are complete, so cell 5 says 2, the
    // sum is 200 and cell 17 holds 0. A stop during the wait after the first move gives 0
    // repetitions, an empty sum and a 0 in cell 15.
    const Case cases[] = {
        {"condition wait", 9, 1, 2.0, "0", "", {"0"}},
        {"count 1 of 5", 5, 1, 5.0, "0", "", {"0"}},
        {"count 2 of 5", 5, 2, 5.0, "1", "100", {"100", "0"}},
        {"count 3 of 5", 5, 3, 5.0, "2", "200", {"100", "100", "0"}},
    };
    for (const Case& c : cases) {
        BetaRig fixture;
        auto& rig2 = fixture.rig;
        rig2.fill({{"VZO", "10", "5"}, {"VZO", "10", "1"}});
        rig2.grid().setCell(1, 3, QStringLiteral("Voda Dunaj"));
        rig2.line.sim.scenario().mainCounts = {{0, 100}};
        rig2.grid().setEnabled(false);  // the end enables it, whatever left it disabled
        fixture.answerConfiguredHv();
        fixture.stopAfter(c.code, c.n, c.delay);
        MeasureBetaSeries(*rig2.window);
        EXPECT_TRUE(rig2.grid().enabled) << c.where;
        EXPECT_EQ(fixture.cell(1, 5), c.repetitionsCell) << c.where;
        EXPECT_EQ(fixture.cell(1, 10), c.sum) << c.where;
        for (std::size_t k = 0; k < c.counts.size(); ++k) {
            EXPECT_EQ(fixture.cell(1, 15 + static_cast<int>(k)), c.counts[k]) << c.where;
        }
        EXPECT_TRUE(fixture.cell(1, 3).startsWith(QStringLiteral("POZOR, meranie prerušené t[s]=")))
            << c.where;
        EXPECT_TRUE(fixture.cell(1, 3).endsWith(QStringLiteral(" Voda Dunaj"))) << c.where;
        EXPECT_TRUE(fixture.cell(2, 10).isEmpty()) << c.where;
        // The interrupted dish 1 is saved as the resume dish, and dish 2 is never counted.
        EXPECT_EQ(fixture.savedResumeDish(), "1") << c.where;
        EXPECT_EQ(rig2.t->statusBar.text(1), kEnded) << c.where;
        // Even after a stop the series ends with a 9 of value 0, putting the dish back.
        EXPECT_TRUE(rig2.codes().endsWith(QStringLiteral(" 9"))) << c.where;
        EXPECT_EQ(rig2.line.decoded().back().value, 0) << c.where;
        EXPECT_TRUE(fixture.keysRestored()) << c.where;
        EXPECT_EQ(rig2.menuStates.back(), 1) << c.where;
    }
}

// The note of an earlier stop gives way to a new stop's, and goes once the dish is counted to
// its end.
TEST(BetaRunCases, AnEarlierInterruptionNoteGivesWay) {
    // A stop 5 s into the count replaces the earlier t[s]=12 note with t[s]=5; a count run to its
    // end drops the note and leaves only the description.
    const struct {
        bool stops;
        const char* description;
    } cases[] = {{true, "POZOR, meranie prerušené t[s]=5 Voda Dunaj"}, {false, "Voda Dunaj"}};
    for (const auto& c : cases) {
        BetaRig fixture;
        fixture.rig.fill({{"VZO", "10", "1"}});
        fixture.rig.grid().setCell(1, 3,
                                   QStringLiteral("POZOR, meranie prerušené t[s]=12 Voda Dunaj"));
        fixture.answerConfiguredHv();
        if (c.stops) {
            fixture.stopAfter(5, 1, 5.0);
        }
        MeasureBetaSeries(*fixture.rig.window);
        EXPECT_EQ(fixture.cell(1, 3), QString::fromUtf8(c.description)) << c.stops;
    }
}

// The first count of dish 1 gets no end byte and the program stops it 60 s past its 10 s: the
// dish row says so in place of an earlier note, panel 1 told it, and every later count keeps
// its own 10 s.
TEST_F(BetaRun, ADishWhoseCountRanOverIsMarked) {
    rig.fill({{"VZO", "10", "2"}, {"VZO", "10", "1"}});
    rig.grid().setCell(1, 3, QStringLiteral("POZOR, meranie prerušené t[s]=12 Voda Dunaj"));
    rig.grid().setCell(2, 3, QStringLiteral("POZOR, meranie ukončené z PC t[s]=70 Voda Váh"));
    // ++starts == 1 holds only at the first start, so only dish 1's first count never ends and
    // every later start clears the fault.
    rig.line.onRequest = [this, starts = 0](const QByteArray& bytes) mutable {
        if (RunRig::codeOf(static_cast<quint8>(bytes[0])) == 5) {
            rig.line.sim.scenario().faults.countNeverEnds = ++starts == 1;
        }
    };
    QStringList panel1;
    QObject::connect(&rig.t->statusBar, &StatusBarModel::changed, [&](int panel) {
        if (panel == 1) {
            panel1 << rig.t->statusBar.text(1);
        }
    });
    answerConfiguredHv();
    MeasureBetaSeries(*rig.window);

    // 70 s is the 10 s time plus the 60 s the program waits before its STOP. The new note replaces
    // the old t[s]=12 one and keeps the description.
    EXPECT_EQ(cell(1, 3), QStringLiteral("POZOR, meranie ukončené z PC t[s]=70 Voda Dunaj"));
    EXPECT_EQ(cell(2, 3), QStringLiteral("Voda Váh")) << "counted to its time: no note";
    EXPECT_TRUE(panel1.contains(
        QStringLiteral("Meranie misky č.1 bolo ukončené z PC po 70 s (čas merania 10 s).")));
    for (const auto& request : rig.line.decoded()) {
        if (request.code == SimulatedLine::codeByte(3)) {
            EXPECT_EQ(request.value, 10);
        }
    }
    // Beside a normal count, the overrun one shows the extra 6 of the program's STOP.
    EXPECT_EQ(rig.codes(), QStringLiteral("1 2 9 3 5 6 7 3 5 7 9 3 5 7 9"));
    // The program's STOP ended a count, not the series: the menus stay off until its end.
    EXPECT_EQ(rig.menuStates, (std::vector<qint16>{0, 1}));
}

TEST_F(BetaRun, AStopOnTheLastDishDoesNotEvaluate) {
    // Starts 1 and 2 are dish 1 and dish 2's first repetition, so stopping after start 3 leaves
    // dish 2 with one repetition of 100. No activity is worked out for it, and panel 1 reports the
    // plain end.
    rig.fill({{"POZ", "10", "1"}, {"VZO", "10", "2"}});
    rig.line.sim.scenario().mainCounts = {{0, 100}};
    answerConfiguredHv();
    stopAfter(5, 3, 5.0);
    MeasureBetaSeries(*rig.window);
    EXPECT_EQ(cell(2, 5), "1");
    EXPECT_EQ(cell(2, 10), "100");
    EXPECT_TRUE(cell(2, 11).isEmpty());
    EXPECT_EQ(rig.t->statusBar.text(1), kEnded);
}

TEST_F(BetaRun, AStoppedKclDishSkipsTheEfficiencyStep) {
    rig.fill({{"POZ", "10", "1"}, {"KCL", "10", "1"}, {"VZO", "10", "1"}});
    // With the KCL dish stopped no efficiency is set, and only the two starts of dishes 1 and 2 go
    // out, so dish 3 is never counted.
    rig.t->config.EfficiencyNoticeMode = -1;  // a question would fail the test unscripted
    answerConfiguredHv();
    stopAfter(5, 2, 5.0);
    MeasureBetaSeries(*rig.window);
    EXPECT_TRUE(cell(2, 9).isEmpty());
    EXPECT_EQ(rig.codes().count(QLatin1Char('5')), 2);
}

TEST_F(BetaRun, DecliningTheMeasuredEfficiencyNeitherEndsNorUnlocksTheSeries) {
    rig.fill({{"POZ", "10", "1"}, {"KCL", "10", "1"}, {"VZO", "10", "1"}});
    rig.line.sim.scenario().mainCounts = {{1, 10}, {2, 5000}, {3, 50}};
    rig.t->config.EfficiencyNoticeMode = -1;
    answerConfiguredHv();
    // No declines the efficiency measured on the KCL dish, yet the series must still count dish 3
    // with its menus kept off.
    rig.t.dialogs.answer(MsgAnswer::No);
    rig.t.dialogs.answer(MsgAnswer::Yes);  // the same question when the series is evaluated
    std::vector<qint16> menusAtThirdDish;
    rig.line.onRequest = [&](const QByteArray& bytes) {
        // The move request whose second byte is 3 is the one for dish 3; the menu states are
        // copied at that moment.
        if (bytes[0] == SimulatedLine::codeByte(9) && bytes[1] == 3) {
            menusAtThirdDish = rig.menuStates;
        }
    };
    MeasureBetaSeries(*rig.window);
    EXPECT_EQ(cell(3, 10), "50");
    ASSERT_FALSE(menusAtThirdDish.empty());
    EXPECT_EQ(menusAtThirdDish.back(), 0);
    EXPECT_EQ(rig.t->statusBar.text(1), kEvaluated);
}

TEST_F(BetaRun, ASeriesWhoseResultsCannotBeWorkedOutIsNotReportedAsEvaluated) {
    // No background dish: the samples cannot be evaluated, and the status line keeps saying why.
    rig.fill({{"KCL", "10", "1"}, {"VZO", "10", "1"}});
    rig.line.sim.scenario().mainCounts = {{1, 5000}, {2, 50}};
    answerConfiguredHv();
    MeasureBetaSeries(*rig.window);
    EXPECT_EQ(cell(2, 10), "50");
    EXPECT_TRUE(cell(2, 11).isEmpty());
    // The sums are on screen, but without a background dish the status must give the cause and not
    // claim an evaluation.
    EXPECT_NE(rig.t->statusBar.text(1), kEvaluated);
    EXPECT_TRUE(rig.t->statusBar.text(1).startsWith(QStringLiteral("Chýba meranie pozadia")));
}

TEST_F(BetaRun, ADishMeasuredAgainShowsNoCountsOfItsEarlierRun) {
    rig.fill({{"POZ", "10", "1"}});
    // Counts left by an earlier run in cells 15 and 16; a new single repetition must overwrite 15
    // and clear 16.
    rig.grid().setCell(1, 15, QStringLiteral("55"));
    rig.grid().setCell(1, 16, QStringLiteral("0"));  // the stopped repetition of an earlier run
    rig.line.sim.scenario().mainCounts = {{1, 70}};
    answerConfiguredHv();
    MeasureBetaSeries(*rig.window);
    EXPECT_EQ(cell(1, 15), "70");
    EXPECT_TRUE(cell(1, 16).isEmpty());
    EXPECT_EQ(cell(1, 10), "70");
}

TEST(BetaRunCases, ResumeAnswers) {
    struct Case {
        const char* answer;  // nullptr: cancelled
        int firstDish;
    };
    // With the resume dish preset to 3 the first question offers it. "0" and "9" fall outside 1 to
    // 4 and a cancel also starts at dish 1, while "2.6" and "2,6" both round to dish 3.
    const Case cases[] = {{"3", 3}, {nullptr, 1}, {"0", 1}, {"9", 1}, {"2.6", 3}, {"2,6", 3}};
    for (const Case& c : cases) {
        BetaRig fixture;
        auto& rig2 = fixture.rig;
        rig2.fill({{"POZ", "5", "1"}, {"POZ", "5", "1"}, {"VZO", "5", "1"}, {"VZO", "5", "1"}});
        rig2.window->setResumeDish(3);
        if (c.answer != nullptr) {
            rig2.t.dialogs.answerText(QString::fromLatin1(c.answer));
        } else {
            rig2.t.dialogs.closeModal();
        }
        fixture.answerConfiguredHv();
        MeasureBetaSeries(*rig2.window);
        const auto calls = rig2.t.dialogs.calls;
        ASSERT_FALSE(calls.empty());
        EXPECT_EQ(calls[0].title, QStringLiteral("Prvá meraná miska")) << c.answer;
        EXPECT_EQ(movedDishes(rig2), fromDishToFour(c.firstDish))
            << (c.answer ? c.answer : "cancel");
        // The HV comes first, before any dish, on resume and on dish 1 alike.
        EXPECT_EQ(rig2.codes().left(3), QStringLiteral("1 2")) << c.answer;
    }
}

// An answer that is no number is refused with the series' range and asked again with the
// answer as typed: "1 6" must not resume at dish 16 (skipping the dishes before it) nor "abc"
// restart at dish 1 without a word. The next answer decides as any first answer does.
TEST(BetaRunCases, AResumeAnswerThatIsNoNumberIsAskedAgain) {
    // Under the Slovak locale the comma is the decimal separator, so "1,5e0" reads as 1.5 and
    // rounds to dish 2.
    const LocaleScope slovak(QLocale(QLocale::Slovak, QLocale::Slovakia));
    const struct {
        const char* refused;
        const char* then;  // nullptr: cancelled
        int firstDish;
    } cases[] = {{"1 6", "2", 2}, {"abc", nullptr, 1}, {"3x", "4", 4}, {" 2 3 ", "1,5e0", 2}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.refused);
        BetaRig fixture;
        auto& rig2 = fixture.rig;
        rig2.fill({{"POZ", "5", "1"}, {"POZ", "5", "1"}, {"VZO", "5", "1"}, {"VZO", "5", "1"}});
        rig2.window->setResumeDish(3);
        std::vector<QString> presets;
        // Builds a handler for one modal: it records the line edit's preset, then either closes
        // the dialog (null text) or types the text and clicks the button. The presets show the
        // first question offering the resume dish 3 and the second showing the refused answer as
        // typed.
        const auto answer = [&presets](const char* text) {
            return [&presets, text](QDialog& d) {
                auto* edit = d.findChild<QLineEdit*>(QStringLiteral("Text1"));
                ASSERT_NE(edit, nullptr);
                presets.push_back(edit->text());
                if (text == nullptr) {
                    d.close();
                    return;
                }
                edit->setText(QString::fromLatin1(text));
                d.findChild<QAbstractButton*>(QStringLiteral("MyButton1"))->click();
            };
        };
        rig2.t.dialogs.answerModal(answer(c.refused)).answerModal(answer(c.then));
        fixture.answerConfiguredHv();
        MeasureBetaSeries(*rig2.window);

        EXPECT_EQ(presets,
                  (std::vector<QString>{QStringLiteral("3"), QString::fromLatin1(c.refused)}));
        const auto messages = rig2.t.dialogs.messages();
        ASSERT_FALSE(messages.empty());
        // The refused answer is quoted trimmed (" 2 3 " becomes "2 3"), and the range 1 to 4 comes
        // from the four rows.
        EXPECT_EQ(messages[0].text,
                  QStringLiteral("Prvá meraná miska: „") +
                      QString::fromLatin1(c.refused).trimmed() +
                      QStringLiteral("“ nie je číslo; hodnota musí byť od 1 do 4."));
        EXPECT_EQ(messages[0].title, QStringLiteral("Pozor"));
        EXPECT_EQ(movedDishes(rig2), fromDishToFour(c.firstDish));
    }
}

// The question comes once the magazine's last dish is counted (at dish MagazineSize + 1), and
// only for a series longer than the magazine.
TEST(BetaRunCases, SeriesQuestionAtTheEndOfTheMagazine) {
    struct Case {
        qint16 magazine;
        int dishes;
        std::optional<MsgAnswer> answer;  // nothing: no question
        int lastCounted;
        bool evaluated;
    };
    // With a magazine of 2 and 3 dishes, the question comes after dish 2. Yes goes on to dish 3
    // and evaluates, while No stops with dish 3 uncounted and the plain end text. A 16-dish series
    // in a 16-dish magazine is never asked.
    const Case cases[] = {
        {2, 3, MsgAnswer::Yes, 3, true},    {2, 3, MsgAnswer::No, 2, false},
        {16, 17, MsgAnswer::No, 16, false}, {16, 17, MsgAnswer::Yes, 17, true},
        {16, 16, std::nullopt, 16, true},
    };
    const QString question =
        QStringLiteral("Bola zmeraná posledná miska série,\rzadajte ďalšiu sériu a stľačtě 'Áno'");
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.dishes << " dishes, magazine " << c.magazine << ", "
                                        << (c.answer ? static_cast<int>(*c.answer) : -1));
        BetaRig fixture;
        auto& rig2 = fixture.rig;
        rig2.t->config.MagazineSize = c.magazine;
        // The simulated magazine holds more dishes than the configured one, so a dish past
        // MagazineSize can still be moved.
        rig2.line.sim.scenario().magazineSize = 20;  // the next series is loaded meanwhile
        std::vector<std::array<QString, 3>> rows(static_cast<std::size_t>(c.dishes),
                                                 {QStringLiteral("VZO"), "5", "1"});
        // The first row is a background dish, so a series that runs to its end can be evaluated.
        rows[0][0] = QStringLiteral("POZ");
        rig2.fill(rows);
        fixture.answerConfiguredHv();
        if (c.answer) {
            rig2.t.dialogs.answer(*c.answer);
        }
        MeasureBetaSeries(*rig2.window);

        int questions = 0;
        for (const auto& m : rig2.t.dialogs.messages()) {
            if (m.title == QStringLiteral("Upozornenie")) {
                ++questions;
                EXPECT_EQ(m.text, question);
                EXPECT_EQ(m.buttons, MsgButtons::YesNo);
            }
        }
        EXPECT_EQ(questions, c.answer ? 1 : 0);
        std::vector<int> moved;
        for (const auto& r : rig2.line.decoded()) {
            if (r.code == SimulatedLine::codeByte(9)) {
                moved.push_back(r.value >> 8);
            }
        }
        std::vector<int> expected;
        for (int d = 1; d <= c.lastCounted; ++d) {
            expected.push_back(d);
        }
        expected.push_back(0);
        EXPECT_EQ(moved, expected);
        for (int d = 1; d <= c.dishes; ++d) {
            // Sum cells are filled for dishes up to lastCounted and empty after it.
            EXPECT_EQ(fixture.cell(d, 10).isEmpty(), d > c.lastCounted) << "dish " << d;
        }
        EXPECT_EQ(rig2.t->statusBar.text(1), c.evaluated ? kEvaluated : kEnded);
        EXPECT_EQ(rig2.t.dialogs.scriptLeft(), 0u);
    }
}

// The dish goes back onto the conveyor at the end unless the code the run read last is the
// link's error marker: the changer failed to handle that dish.
TEST(BetaRunCases, NoPutBackAfterADishMarkedEr) {
    struct Case {
        const char* what;
        const char* lastCode;  // of row 3
        quint8 dishTwoStatus;  // after moving dish 2 into position
        const char* codes;
    };
    // The first case ends after dish 2's count and the second after dish 2's move; neither sends a
    // final 9. Only the third counts all three dishes and puts the dish back.
    const Case cases[] = {
        {"an Er row left from an earlier run ends the series", "Er", 0, "1 2 9 3 5 7 9 3 5 7"},
        // The mechanics error marks dish 2 and ends the run, which reads the mark again.
        {"a mechanics error at dish 2", "VZO", 0x10, "1 2 9 3 5 7 9"},
        {"any other last code", "VZO", 0, "1 2 9 3 5 7 9 3 5 7 9 3 5 7 9"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        BetaRig fixture;
        auto& rig2 = fixture.rig;
        rig2.fill(
            {{"POZ", "5", "1"}, {"VZO", "5", "1"}, {QString::fromLatin1(c.lastCode), "5", "1"}});
        rig2.line.sim.scenario().mainCounts = {{0, 7}};
        if (c.dishTwoStatus != 0) {
            rig2.line.sim.scenario().moveStatus = {{2, c.dishTwoStatus}};
        }
        fixture.answerConfiguredHv();
        MeasureBetaSeries(*rig2.window);
        EXPECT_EQ(rig2.codes(), QString::fromLatin1(c.codes));
        if (c.dishTwoStatus != 0) {
            // The moved dish's code becomes Er, and its description keeps the link's text instead
            // of a stop note.
            EXPECT_EQ(fixture.cell(2, 1), "Er");
            EXPECT_FALSE(fixture.cell(2, 3).startsWith(QStringLiteral("POZOR")))
                << "the link's text stays";
        }
        EXPECT_TRUE(fixture.keysRestored());
    }
}

TEST_F(BetaRun, HvSetUpCancelledEndsTheRunWithoutCounting) {
    rig.fill({{"VZO", "10", "1"}});
    rig.t.dialogs.answer(MsgAnswer::Cancel);
    MeasureBetaSeries(*rig.window);
    // The only request is a single 9: no HV codes and no count.
    EXPECT_EQ(rig.codes(), QStringLiteral("9"));
    const auto messages = rig.t.dialogs.messages();
    ASSERT_EQ(messages.size(), 2u);
    EXPECT_EQ(messages[1].text, QStringLiteral("Hodnota VN nebola určená, meranie bude ukončené."));
    EXPECT_TRUE(keysRestored());
    EXPECT_EQ(rig.t->statusBar.text(1), kEnded);
}

TEST(BetaRunCases, RefusalsBeforeTheFirstDishRestoreEverything) {
    struct Case {
        const char* name;
        qint16 detector;
        const char* time;
        const char* message;
        const char* repetitions = "1";
        const char* firstCode = "POZ";
    };
    // Each case must be refused before any request goes out. The time must lie in 1 to 99999 and
    // the repetitions in 1 to 5, and "3 4" is refused rather than read as 34.
    const Case cases[] = {
        {"scintillation detector", 1, "10",
         "Pozor, inštalovaný detektor nie je vhodný pre meranie touto metódou, v meraní nie je "
         "možné pokračovať !"},
        {"no counting time", 2, "0",
         "Miska č.2 nemá zadaný čas merania, meranie nebude odštartované."},
        {"an empty counting time", 2, " ",
         "Miska č.2 nemá zadaný čas merania, meranie nebude odštartované."},
        // Two numbers: never 34 s, nor 12 repetitions cut to 5 without a word.
        {"a blank inside the time", 2, "3 4",
         "Miska č.2, t [s]: „3 4“ nie je číslo; hodnota musí byť od 1 do 99999."},
        {"letters for the time", 2, "abc",
         "Miska č.2, t [s]: „abc“ nie je číslo; hodnota musí byť od 1 do 99999."},
        {"a blank inside the repetitions", 2, "10",
         "Miska č.2, N [o]: „1 2“ nie je číslo; hodnota musí byť od 1 do 5.", "1 2"},
        {"a unit after the repetitions", 2, "10",
         "Miska č.2, N [o]: „2x“ nie je číslo; hodnota musí byť od 1 do 5.", "2x"},
        // The working-point standard counts its plateau points for the time of its row.
        {"the standard's time", 2, "10",
         "Miska č.1, t [s]: „6 0“ nie je číslo; hodnota musí byť od 1 do 99999.", "1", "STB"},
    };
    for (const Case& c : cases) {
        BetaRig fixture;
        auto& rig2 = fixture.rig;
        // The standard's row gets the unreadable time "6 0", so the refusal must name dish 1's own
        // time.
        const bool standard = qstrcmp(c.firstCode, "STB") == 0;
        rig2.fill({{QString::fromLatin1(c.firstCode), standard ? "6 0" : "10", "1"},
                   {"VZO", QString::fromLatin1(c.time), QString::fromLatin1(c.repetitions)}});
        rig2.t->config.DetectorType = c.detector;
        auto& other = rig2.t->methodWindows.get(QStringLiteral("Mereni1"));
        rig2.grid().setEnabled(false);
        MeasureBetaSeries(*rig2.window);
        EXPECT_TRUE(rig2.grid().enabled) << c.name;
        EXPECT_TRUE(rig2.line.requests.empty()) << c.name;
        const auto messages = rig2.t.dialogs.messages();
        ASSERT_EQ(messages.size(), 1u) << c.name;
        EXPECT_EQ(messages[0].text, QString::fromUtf8(c.message)) << c.name;
        EXPECT_EQ(rig2.t->run.RunState, 2) << c.name;
        EXPECT_TRUE(fixture.keysRestored()) << c.name;
        // The keys of another method window, Mereni1, are restored as well.
        EXPECT_TRUE(other.toolButtonEnabled(2)) << c.name;
        EXPECT_TRUE(other.toolButtonEnabled(4)) << c.name;
        EXPECT_EQ(rig2.menuStates.back(), 1) << c.name;
        EXPECT_FALSE(rig2.t->run.RunActive) << c.name;
    }
}

// A dish counts 1 to 5 times, and its cell says how often: a 0 left by a stop in the first
// repetition must not keep the dish out of the evaluation once it is counted again.
TEST(BetaRunCases, RepetitionsAreCountedOneToFiveTimesAndTheCellSaysSo) {
    const struct {
        const char* cell;
        qsizetype counts;
        const char* after;
        const char* sum;
    } cases[] = {{"9", 5, "5", "35"}, {"0", 1, "1", "7"}, {"", 1, "1", "7"}, {"2", 2, "2", "14"}};
    for (const auto& c : cases) {
        BetaRig fixture;
        auto& rig2 = fixture.rig;
        rig2.fill({{"VZO", "5", QString::fromLatin1(c.cell)}});
        rig2.line.sim.scenario().mainCounts = {{0, 7}};
        fixture.answerConfiguredHv();
        MeasureBetaSeries(*rig2.window);
        EXPECT_EQ(rig2.codes().count(QLatin1Char('7')), c.counts) << c.cell;
        EXPECT_EQ(fixture.cell(1, 5), c.after) << c.cell;
        EXPECT_EQ(fixture.cell(1, 10), c.sum) << c.cell;
    }
}

TEST_F(BetaRun, ADishMarkedErGetsZeroCountsAndTheSeriesGoesOn) {
    rig.fill({{"POZ", "5", "1"}, {"VZO", "5", "1"}});
    rig.line.sim.scenario().mainCounts = {{0, 7}};
    // The status set on dish 1's move marks its row Er with a sum of 0; dish 2 is still counted
    // and the dish is put back at the end.
    rig.line.sim.scenario().moveStatus = {{1, 0x40}};
    answerConfiguredHv();
    MeasureBetaSeries(*rig.window);
    EXPECT_EQ(cell(1, 1), "Er");
    EXPECT_EQ(cell(1, 10), "0");
    EXPECT_EQ(cell(2, 10), "7");
    EXPECT_EQ(rig.line.decoded().back().value, 0);
}

TEST_F(BetaRun, WithoutADetectorNoDishIsTakenAsMeasured) {
    rig.fill({{"VZO", "5", "2"}});
    rig.t->config.DetectorType = 0;
    // Only the HV question is answered; with detector type 0 no start (code 5) goes out and the
    // row's cells stay empty.
    rig.t.dialogs.answer(MsgAnswer::Yes);
    MeasureBetaSeries(*rig.window);
    EXPECT_TRUE(cell(1, 10).isEmpty());
    EXPECT_TRUE(cell(1, 15).isEmpty());
    EXPECT_EQ(rig.codes().count(QLatin1Char('5')), 0);
}

// The 30000 s time goes out as two code-3 requests of 15000 s. At a rate of 0.01 that gives 0.01 ×
// 30000 = 300, held as one repetition in cell 15 and as the sum.
TEST_F(BetaRun, A30000SecondDishIsCountedAsTwoPartsOf15000Seconds) {
    rig.t.clock.setPumpStep(0.5);
    rig.fill({{"VZO", "30000", "1"}});
    rig.line.sim.scenario().mainRate = {{0, 0.01}};
    answerConfiguredHv();
    MeasureBetaSeries(*rig.window);
    std::vector<int> times;
    for (const auto& r : rig.line.decoded()) {
        if (r.code == SimulatedLine::codeByte(3)) {
            times.push_back(r.value);
        }
    }
    EXPECT_EQ(times, (std::vector<int>{15000, 15000}));
    EXPECT_EQ(cell(1, 10), "300");
    EXPECT_EQ(cell(1, 15), "300");
}

TEST_F(BetaRun, ALostLineEndsTheSeriesThroughItsEndKeepingWhatWasCounted) {
    rig.fill({{"POZ", "60", "1"}, {"VZO", "60", "2"}, {"VZO", "60", "1"}});
    rig.grid().setCell(2, 3, QStringLiteral("Voda Dunaj"));
    rig.line.sim.scenario().mainCounts = {{1, 100}, {2, 300}, {3, 500}};
    double lostAt = 0;
    // The cable is pulled out 7 s into the second repetition of dish 2, the third count.
    rig.line.onRequest = [&, starts = 0](const QByteArray& bytes) mutable {
        if (RunRig::codeOf(static_cast<quint8>(bytes[0])) == 5 && ++starts == 3) {
            rig.line.sim.scenario().faults.dropLineInCount = 7.0;
            lostAt = rig.t.clock.elapsed() + 7.0;
        }
    };
    answerConfiguredHv();
    MeasureBetaSeries(*rig.window);

    // The third start is dish 2's second repetition; the list ends at its 5, with no 7 and no
    // further move.
    EXPECT_EQ(rig.codes(), QStringLiteral("1 2 9 3 5 7 9 3 5 7 3 5")) << "nothing more got out";
    EXPECT_LT(rig.t.clock.elapsed(), lostAt + 1.0) << "no wait for the set time plus 60 s";
    std::vector<ScriptedDialogs::Call> critical;
    for (const auto& m : rig.t.dialogs.messages()) {
        if (m.icon == MsgIcon::Critical) {
            critical.push_back(m);
        }
    }
    ASSERT_EQ(critical.size(), 1u) << "one message for the loss";
    EXPECT_TRUE(critical[0].text.contains(
        QStringLiteral("Spojenie s automatom cez /dev/ttyUSB0 bolo prerušené")));
    // The note with the seconds really counted, the failure exit's mark and the operator's
    // description, which neither wipes out.
    const QString note =
        QStringLiteral("POZOR, meranie prerušené t[s]=7 PC-QRV 3 (štart) Voda Dunaj");
    EXPECT_EQ(cell(2, 3), note);
    EXPECT_EQ(cell(2, 5), "1");
    EXPECT_EQ(cell(2, 15), "300");
    // The lost repetition shows 0 and is left out of the sum, which keeps only dish 2's completed
    // 300.
    EXPECT_EQ(cell(2, 16), "0");
    EXPECT_EQ(cell(2, 10), "300");
    EXPECT_TRUE(cell(3, 10).isEmpty());

    QFile file(rig.resultFile());
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const GridFileRead read = DecodeGridFile(file.readAll(), false);
    const auto* saved = std::get_if<GridFileImage>(&read);
    ASSERT_NE(saved, nullptr);
    ASSERT_GE(saved->rowCells.size(), 3u);
    // The saved resume dish is 2, the dish the loss interrupted; rowCells[1] is grid row 2.
    EXPECT_EQ(saved->resumeDish, 2);
    EXPECT_EQ(saved->rowCells[0].value(15), "100");
    EXPECT_EQ(saved->rowCells[0].value(10), "100");
    EXPECT_EQ(saved->rowCells[1].value(3), note);
    EXPECT_EQ(saved->rowCells[1].value(15), "300");
    EXPECT_EQ(saved->rowCells[1].value(10), "300");

    EXPECT_EQ(rig.t->statusBar.text(1),
              QStringLiteral("Spojenie s automatom cez /dev/ttyUSB0 bolo prerušené !"));
    EXPECT_TRUE(keysRestored());
    EXPECT_EQ(rig.menuStates.back(), 1);
    EXPECT_FALSE(rig.t->run.RunActive);
}

TEST(BetaRunCases, PanelOneKeepsTheCauseWhenTheLinkEndsTheSeries) {
    using automatsim::LineFault;
    using automatsim::LineFaultKind;
    struct Case {
        const char* what;
        std::optional<LineFault> fault;  // from the first start on
        bool stopKey;
        const char* panel;
        std::size_t criticalBoxes;
        // An earlier run left the automat counting; the fault comes from the run's first probe.
        bool earlierStopUnanswered = false;
    };
    // Panel 1 must keep the cause of the end. Only the case with refused answers shows a critical
    // box. An operator's stop reads as a plain end unless all three of its STOPs go unanswered.
    const Case cases[] = {
        {"the start unanswered", LineFault{LineFaultKind::Silence, 0x05, -1}, false,
         "Nepřišla žiadna odpoveď !", 0},
        {"no echo to the probe", LineFault{LineFaultKind::Silence, automatsim::ProbeByte, -1},
         false, "Neprišla odpoveď !", 0},
        {"refused answers", LineFault{LineFaultKind::WrongEcho, 0x03, -1}, false,
         "Nastala chyba v procedúre komunikácie s automatom QRV3 !", 1},
        {"the operator's stop", std::nullopt, true, "Meranie je ukončené", 0},
        // STOP is sent again and answered.
        {"the operator's stop, its STOP lost once",
         LineFault{LineFaultKind::Silence, automatsim::StopByte, 1}, true, "Meranie je ukončené",
         0},
        // The automat may be counting on: that is what the operator must read at the end.
        {"the operator's stop, its three STOPs lost",
         LineFault{LineFaultKind::Silence, automatsim::StopByte, 3}, true,
         "Neprišla odpoveď na príkaz STOP.", 0},
        // The earlier run's unanswered STOP is not this run's end.
        {"no echo to the probe, after an earlier run's STOP went unanswered",
         LineFault{LineFaultKind::Silence, automatsim::ProbeByte, -1}, false, "Neprišla odpoveď !",
         0, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        BetaRig fixture;
        auto& rig2 = fixture.rig;
        // Sets up an earlier run left counting, and arms the fault at once so that it meets this
        // run's first probe.
        if (c.earlierStopUnanswered) {
            rig2.t->link.Count = AutomatCount::StopUnanswered;
            rig2.t->link.UnansweredStops = 1;
            rig2.line.sim.scenario().faults.line = {*c.fault};
        }
        rig2.fill({{"VZO", "30", "1"}, {"VZO", "30", "1"}});
        // The armed flag acts at the first start only, so the HV and the first move pass unharmed.
        // The fault then holds from that start on, and the operator's stop falls 5 s into the
        // count.
        rig2.line.onRequest = [&rig2, &c, armed = false](const QByteArray& bytes) mutable {
            if (!armed && RunRig::codeOf(static_cast<quint8>(bytes[0])) == 5) {
                armed = true;
                if (c.fault) {
                    rig2.line.sim.scenario().faults.line = {*c.fault};
                }
                if (c.stopKey) {
                    rig2.t.clock.at(rig2.t.clock.elapsed() + 5.0,
                                    [&rig2] { rig2.t->run.RunState = 2; });
                }
            }
        };
        fixture.answerConfiguredHv();
        MeasureBetaSeries(*rig2.window);
        EXPECT_EQ(rig2.t->statusBar.text(1), QString::fromUtf8(c.panel));
        std::size_t critical = 0;
        for (const auto& m : rig2.t.dialogs.messages()) {
            critical += m.icon == MsgIcon::Critical ? 1 : 0;
        }
        EXPECT_EQ(critical, c.criticalBoxes);
        EXPECT_TRUE(fixture.keysRestored());
        EXPECT_FALSE(rig2.t->run.RunActive);
    }
}
