/*
 * Tests the repetition review dialog VSTUP_p, reached from a dish grid's count cell. ReviewRig
 * installs the widget-free method windows and detector requests into a fresh TestProgram, gives
 * Mereni4's rows 2 and 4 five repetition counts each, and opens a review through EditDishCell, the
 * path a double click takes. Tests then tick or untick repetitions, press Enter, the write button,
 * Esc or the spectrum button, and check the row's count cell (column 10) and repetition cell
 * (column 5), panel 1, the window's status text, message boxes and the spectrum window. A Mereni1
 * case shows the modal path through the program's dialogs.
 */
#include "detector/windows/detector_requests.h"
#include "detector/windows/mca01.h"
#include "detector/windows/vstup_p.h"

#include "core/dish_grid.h"
#include "core/method_windows.h"
#include "core/program.h"
#include "methods/grid/dish_cell_editor.h"
#include "methods/grid/install_method_windows.h"
#include "platform/whole_file.h"
#include "test_program.h"

#include <QApplication>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QTest>
#include <QtEndian>

#include <gtest/gtest.h>

#include <functional>
#include <utility>

namespace {

struct ReviewRig {
    TestProgram p;
    ReviewRig() {
        InstallWidgetFreeMethodWindows();
        InstallDetectorWindowRequests(p->requests);
        // Repetition k + 1 sits in column 15 + k: row 2 gets 100, 200, 300, 400, 500 and row 4
        // gets 1 to 5.
        for (int k = 0; k < 5; ++k) {
            grid().setCell(2, 15 + k, QString::number(100 * (k + 1)));
            grid().setCell(4, 15 + k, QString::number(k + 1));
        }
    }
    ~ReviewRig() {
        // Closed reviews can linger as hidden top-level widgets, so every VSTUP_p, shown or not,
        // is deleted before the next rig.
        for (QWidget* w : QApplication::topLevelWidgets()) {
            if (qobject_cast<VSTUP_p*>(w) != nullptr) {
                delete w;
            }
        }
    }
    // The window is looked up on each call rather than stored.
    MethodWindow& window() { return p->methodWindows.get(QStringLiteral("Mereni4")); }
    DishGrid& grid() { return window().grid(); }
    // The dish editor's double click on "N [imp]" of the row.
    void doubleClick(int row) {
        // EditDishCell works on the grid's current cell, so row and column are set first.
        grid().setRow(row);
        grid().setCol(10);
        EditDishCell(window());
    }
    // The review of the row, with its "N [o]" cell set first when given.
    VSTUP_p* open(int row, const char* repetitions = nullptr) {
        // The text goes in unchecked, so "0" and "-2" reach the dialog as typed.
        if (repetitions != nullptr) {
            grid().setCell(row, 5, QString::fromLatin1(repetitions));
        }
        doubleClick(row);
        return openReview();
    }
    static VSTUP_p* openReview() {
        // Only a visible review counts, so a closed one that still exists yields nullptr.
        for (QWidget* w : QApplication::topLevelWidgets()) {
            if (auto* review = qobject_cast<VSTUP_p*>(w); review != nullptr && w->isVisible()) {
                return review;
            }
        }
        return nullptr;
    }
};

// Reads the five tick boxes in order, for comparing with an expected array.
std::array<bool, 5> ticks(const VSTUP_p& review) {
    std::array<bool, 5> t{};
    for (std::size_t k = 0; k < 5; ++k) {
        t[k] = review.Check1[k]->isChecked();
    }
    return t;
}

}  // namespace

TEST(RepetitionReviewDialog, TicksTheDishsRepetitionsAndShowsTheirSum) {
    // With "N [o]" = 3 the first three repetitions are ticked and the sum is 100 + 200 + 300 =
    // 600; 7 ticks all five (1500); 0 and -2 tick none and sum 0.
    const struct {
        const char* repetitions;
        std::array<bool, 5> ticked;
        const char* sum;
    } cases[] = {
        {"3", {true, true, true, false, false}, "600"},
        {"7", {true, true, true, true, true}, "1500"},
        {"0", {false, false, false, false, false}, "0"},
        {"-2", {false, false, false, false, false}, "0"},
    };
    for (const auto& c : cases) {
        ReviewRig rig;
        VSTUP_p* review = rig.open(2, c.repetitions);
        ASSERT_NE(review, nullptr) << c.repetitions;
        EXPECT_EQ(review->windowTitle(), QStringLiteral("Výsledky měření :Miska č.:2"));
        // Text1[4] shows repetition 5's count, 500, whatever is ticked.
        EXPECT_EQ(review->Text1[4]->text(), QStringLiteral("500"));
        EXPECT_EQ(ticks(*review), c.ticked) << c.repetitions;
        EXPECT_EQ(review->Label1->text(), QString::fromLatin1(c.sum)) << c.repetitions;
    }
}

// While a run counts the dish, its row stays as the run writes it: the review says so where the
// grid's refusals go, the window's status bar and panel 1 (a box would hold the run under it),
// and stays open for a choice once the dish is done.
TEST(RepetitionReviewDialog, EnterWritesTheTickedSumAndCountIntoTheDishsRow) {
    // One pass reviews a dish counted earlier; the other has a run active on Mereni4 row 2.
    for (const bool counted : {false, true}) {
        SCOPED_TRACE(counted ? "the dish being counted" : "a dish counted before");
        ReviewRig rig;
        VSTUP_p* review = rig.open(2, "3");
        ASSERT_NE(review, nullptr);
        // Unticking repetition 2 leaves 100 + 300 = 400.
        review->Check1[1]->setChecked(false);
        EXPECT_EQ(review->Label1->text(), QStringLiteral("400"));
        if (counted) {
            rig.p->run.RunActive = true;
            rig.p->run.SeriesWindow = QStringLiteral("Mereni4");
            rig.p->run.HandledRow = 2;
        }
        // Without a run, Enter writes the sum 400 and the tick count 2 and closes. With the run on
        // this row nothing is written: the count stays empty, "N [o]" keeps 3, and the dialog
        // stays open with the refusal in panel 1 and the window's status, never in a box.
        QTest::keyClick(review, Qt::Key_Return);
        EXPECT_EQ(rig.grid().cell(2, 10), counted ? QString() : QStringLiteral("400"));
        EXPECT_EQ(rig.grid().cell(2, 5), counted ? QStringLiteral("3") : QStringLiteral("2"));
        EXPECT_EQ(ReviewRig::openReview() != nullptr, counted) << "the dialog closes when written";
        EXPECT_TRUE(rig.p.dialogs.messages().empty());
        if (counted) {
            const QString refusal = QStringLiteral(
                "Miska z riadku 2 sa práve meria: jej riadok nie je možné meniť, kým sa jej "
                "meranie "
                "neskončí.");
            EXPECT_EQ(rig.p->statusBar.text(1), refusal);
            EXPECT_EQ(rig.window().statusText(), refusal);
            rig.p->run.RunActive = false;
        }
    }
}

TEST(RepetitionReviewDialog, SumsBeyondThirtyTwoBitsAreWrittenWhole) {
    // Five repetitions of 2000000000 sum to 10000000000, past 32 bits; label and cell must show it
    // whole.
    ReviewRig rig;
    for (int k = 0; k < 5; ++k) {
        rig.grid().setCell(3, 15 + k, QStringLiteral("2000000000"));
    }
    VSTUP_p* review = rig.open(3, "5");
    ASSERT_NE(review, nullptr);
    EXPECT_EQ(review->Label1->text(), QStringLiteral("10000000000"));
    // MyButton1 writes just as Enter does in the test above.
    review->MyButton1->click();
    EXPECT_EQ(rig.grid().cell(3, 10), QStringLiteral("10000000000"));
}

TEST(RepetitionReviewDialog, ReturningAfterTheCursorMovedStillReviewsItsOwnDish) {
    ReviewRig rig;
    VSTUP_p* review = rig.open(2, "5");
    ASSERT_NE(review, nullptr);
    // Left ticked: repetitions 2, 4 and 5.
    review->Check1[0]->setChecked(false);
    review->Check1[2]->setChecked(false);

    // The operator works in the window: another row, a count edited, another method meanwhile.
    rig.grid().setRow(4);
    rig.grid().setCol(1);
    rig.grid().setCell(2, 16, QStringLiteral("250"));
    rig.p->config.MethodId = 15;
    // refresh() rereads the counts of the review's own row 2, not the cursor's row 4, and keeps
    // the ticks: 250 + 400 + 500 = 1150 with 3 ticks, written to row 2 alone.
    review->refresh();  // the dialog is active again

    EXPECT_EQ(review->Text1[1]->text(), QStringLiteral("250"));
    EXPECT_EQ(ticks(*review), (std::array<bool, 5>{false, true, false, true, true}))
        << "the operator's ticks stay";
    EXPECT_EQ(review->Label1->text(), QStringLiteral("1150"));
    review->MyButton1->click();
    EXPECT_EQ(rig.grid().cell(2, 10), QStringLiteral("1150"));
    EXPECT_EQ(rig.grid().cell(2, 5), QStringLiteral("3"));
    EXPECT_EQ(rig.grid().cell(4, 10), QString()) << "the cursor's row is untouched";
    EXPECT_EQ(rig.grid().cell(4, 5), QString());
}

TEST(RepetitionReviewDialog, ADishGoneMeanwhileIsReportedAndNothingWritten) {
    ReviewRig rig;
    VSTUP_p* review = rig.open(4);
    ASSERT_NE(review, nullptr);
    // Cutting the grid to 3 rows removes row 4 while its review is open.
    rig.grid().setRows(3);
    // Writing then reports the missing row in one message, writes nothing and closes the review.
    review->MyButton1->click();
    ASSERT_EQ(rig.p.dialogs.messages().size(), 1U);
    EXPECT_EQ(rig.p.dialogs.messages()[0].text,
              QStringLiteral("Miska z riadku 4 už v tabuľke nie je, jej výsledky sa nedajú "
                             "zapísať."));
    EXPECT_EQ(ReviewRig::openReview(), nullptr);
}

TEST(RepetitionReviewDialog, EscapeClosesWithoutTouchingTheGrid) {
    ReviewRig rig;
    VSTUP_p* review = rig.open(2);
    ASSERT_NE(review, nullptr);
    // Esc closes the review and leaves both cells empty.
    QTest::keyClick(review, Qt::Key_Escape);
    EXPECT_EQ(ReviewRig::openReview(), nullptr);
    EXPECT_EQ(rig.grid().cell(2, 10), QString());
    EXPECT_EQ(rig.grid().cell(2, 5), QString());
}

TEST(RepetitionReviewDialog, AnotherDishClosesTheOpenReviewFirst) {
    ReviewRig rig;
    VSTUP_p* first = rig.open(2);
    // Opening row 4 while row 2's review is open gives a new dialog bound to row 4; with 2 ticks
    // its sum is 1 + 2 = 3.
    VSTUP_p* second = rig.open(4, "2");
    ASSERT_NE(second, nullptr);
    EXPECT_NE(second, first);
    EXPECT_EQ(second->dish().row, 4);
    EXPECT_EQ(second->windowTitle(), QStringLiteral("Výsledky měření :Miska č.:4"));
    EXPECT_EQ(second->Label1->text(), QStringLiteral("3"));
}

TEST(RepetitionReviewDialog, MereniOneReviewsModally) {
    ReviewRig rig;
    MethodWindow& mereni1 = rig.p->methodWindows.get(QStringLiteral("Mereni1"));
    // Mereni1 keeps repetitions in columns 16 to 20 and the count in column 11.
    for (int k = 0; k < 5; ++k) {
        mereni1.grid().setCell(1, 16 + k, QStringLiteral("10"));
    }
    mereni1.grid().setCell(1, 5, QStringLiteral("2"));
    // The review runs modally through the program's dialogs, so this script writes from inside
    // that call: 2 ticks of 10 give 20.
    rig.p.dialogs.answerModal([](QDialog& dialog) {
        auto& review = dynamic_cast<VSTUP_p&>(dialog);
        EXPECT_EQ(review.Label1->text(), QStringLiteral("20"));
        review.MyButton1->click();
    });
    mereni1.grid().setRow(1);
    mereni1.grid().setCol(11);
    EditDishCell(mereni1);
    ASSERT_EQ(rig.p.dialogs.calls.size(), 1U);
    EXPECT_EQ(rig.p.dialogs.calls[0].objectName, QStringLiteral("VSTUP_p"));
    EXPECT_EQ(rig.p.dialogs.calls[0].text, QStringLiteral("Výsledky merania :Miska č.:1"));
    EXPECT_EQ(mereni1.grid().cell(1, 11), QStringLiteral("20"));
    EXPECT_EQ(mereni1.grid().cell(1, 5), QStringLiteral("2"));
}

TEST(RepetitionReviewDialog, SpectraShowTheDishsFileInTheSpectrumWindow) {
    ReviewRig rig;
    // The result file's name and the row number give the spectrum file S_02.SPK beside it.
    const QString result = QDir(rig.p.dataFolder()).filePath(QStringLiteral("S.BET"));
    rig.window().setResultFile(result);
    int shown = 0;
    std::vector<WindowRequests::SpectrumLabels> drawn;
    rig.p->requests.ShowSpectrumWindow = [&] { ++shown; };
    rig.p->requests.DrawSpectrum = [&](const SpectrumCopy&, const auto& labels) {
        drawn.push_back(labels);
    };

    VSTUP_p* review = rig.open(2);
    ASSERT_NE(review, nullptr);
    // No spectrum file exists yet: one message, no window, the review stays.
    review->MyButton3->click();
    ASSERT_EQ(rig.p.dialogs.messages().size(), 1U) << "no spectrum file yet";
    EXPECT_EQ(shown, 0);
    EXPECT_EQ(ReviewRig::openReview(), review) << "the dialog stays open";

    // 20482 bytes; the first byte, 60, is what the first label must show.
    QByteArray bytes(20482, '\0');
    bytes[0] = char(60);
    const QString spectrum = QDir(rig.p.dataFolder()).filePath(QStringLiteral("S_02.SPK"));
    ASSERT_FALSE(WriteWholeFile(spectrum, bytes));
    // These values must not appear in the labels, since they belong to the last transfer, not this
    // dish.
    rig.p->counts.Imp_ACO = 91;  // the last transfer's, another dish's
    rig.p->config.ProposedHv = 1700;

    // Once the program is ending no window opens: the reason in panel 1, the review stays.
    rig.p->powerSupervision.shutdownStarted = true;
    review->MyButton3->click();
    EXPECT_EQ(shown, 0);
    EXPECT_EQ(rig.p.dialogs.messages().size(), 1U);
    EXPECT_EQ(rig.p->statusBar.text(1),
              QStringLiteral("Po výpadku napájania sa program ukončuje, nič nové sa už nespustí."));
    EXPECT_EQ(ReviewRig::openReview(), review);
    rig.p->powerSupervision.shutdownStarted = false;

    // Now the window is shown once, drawn with the file's path in the caption and all five curves
    // visible, and the review closes.
    review->MyButton3->click();
    EXPECT_EQ(shown, 1);
    ASSERT_EQ(drawn.size(), 1U);
    EXPECT_EQ(drawn[0].caption, QStringLiteral("Spektra : ") + spectrum);
    EXPECT_EQ(drawn[0].values, (std::array<QString, 6>{QStringLiteral("60"), {}, {}, {}, {}, {}}))
        << "only the file's counting time is the dish's own, not the last transfer's values";
    EXPECT_EQ(rig.p->spectrum.SpectrumVisible, (std::array<qint16, 5>{1, 1, 1, 1, 1}));
    EXPECT_EQ(ReviewRig::openReview(), nullptr);
}

// Row 1's spectrum integrated over channels 10 to 19 (100 counts each in repetition 1); row 2's
// "Spektrá" shows its own curves in the window as it loads, not beside row 1's sums and range;
// the review's "Zavrieť", and Esc, take the spectrum window with them.
TEST(RepetitionReviewDialog, EachDishsSpectraStartTheSpectrumWindowAfresh) {
    // A real MDI area with the spectrum window installed, 256 channels wide.
    ReviewRig rig;
    rig.p->config.ChannelCount = 256;
    QMdiArea area;
    area.resize(1200, 800);
    area.show();
    InstallSpectrumWindow(area);
    const QString result = QDir(rig.p.dataFolder()).filePath(QStringLiteral("S.BET"));
    rig.window().setResultFile(result);
    // Repetition 1 of channel c at offset 2 + (c - 1) * 5 * 4.
    for (const auto& [name, count] : {std::pair{"S_01.SPK", 100}, std::pair{"S_02.SPK", 3}}) {
        QByteArray bytes(20482, '\0');
        bytes[0] = char(60);
        for (int c = 10; c <= 19; ++c) {
            qToLittleEndian<qint32>(count, bytes.data() + 2 + (c - 1) * 5 * 4);
        }
        ASSERT_FALSE(WriteWholeFile(QDir(rig.p.dataFolder()).filePath(QLatin1String(name)), bytes));
    }
    const auto spectrumWindow = [&area]() -> mca01* {
        const auto frames = area.subWindowList();
        return frames.isEmpty() ? nullptr : qobject_cast<mca01*>(frames[0]->widget());
    };

    // Summing channels 10 to 19 of row 1's curve gives 10 * 100 = 1000.
    rig.open(1)->MyButton3->click();
    ASSERT_NE(spectrumWindow(), nullptr);
    spectrumWindow()->Text3->setText(QStringLiteral("10"));
    spectrumWindow()->Text4->setText(QStringLiteral("19"));
    spectrumWindow()->Command2->click();
    ASSERT_EQ(spectrumWindow()->Label6[0]->text(), QStringLiteral("1000"));

    // Row 2's spectrum reuses the one subwindow, empties every sum and resets the range to 1..256;
    // summing it gives 10 * 3 = 30, since only channels 10 to 19 hold counts.
    rig.open(2)->MyButton3->click();
    ASSERT_EQ(area.subWindowList().size(), 1);
    mca01& w = *spectrumWindow();
    EXPECT_TRUE(w.isVisible());
    for (const QLabel* sum : w.Label6) {
        EXPECT_EQ(sum->text().toStdString(), "") << sum->objectName().toStdString();
    }
    EXPECT_EQ(w.Text3->text().toStdString(), "1");
    EXPECT_EQ(w.Text4->text().toStdString(), "256");
    w.Command2->click();
    EXPECT_EQ(w.Label6[0]->text(), QStringLiteral("30")) << "row 2's curve";

    const struct {
        const char* key;
        std::function<void(VSTUP_p&)> press;
    } closings[] = {
        {"Zavrieť", [](VSTUP_p& review) { review.MyButton2->click(); }},
        {"Esc", [](VSTUP_p& review) { QTest::keyClick(&review, Qt::Key_Escape); }},
    };
    for (const auto& c : closings) {
        SCOPED_TRACE(c.key);
        // Opening the spectrum closes the review, so open(2) then gives a fresh review while the
        // spectrum window is up; closing that review by either key must close the spectrum window
        // too.
        rig.open(2)->MyButton3->click();
        ASSERT_EQ(area.subWindowList().size(), 1);
        c.press(*rig.open(2));
        EXPECT_EQ(ReviewRig::openReview(), nullptr);
        EXPECT_TRUE(area.subWindowList().isEmpty()) << "the spectrum window closed with the review";
    }
    // Undoes the installation made at the start while the area still exists.
    RemoveSpectrumWindow();
}
