#include "app/exit_sequence.h"
#include "mainwindow/form5.h"
#include "methods/runs/beta_run.h"
#include "methods/runs/run_rig.h"
#include "modal_driver.h"
#include "platform/cp1250.h"
#include "power/power_failure.h"
#include "results/grid_file.h"

#include <QApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QTest>
#include <QTimer>

#include <algorithm>
#include <functional>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

// A power failure during a BETA series on the simulated automat and the virtual clock: three
// dishes of 60 s, UPS mode on with one minute on battery, the battery from 20 s on.

namespace {

const QString kFailure = QStringLiteral("VÝPADOK NAPÁJANIA ! ");

struct PowerRig {
    PowerRig() {
        auto& t = rig.t;
        rig.useBetaSeries();
        t->run.RunState = 1;
        t->config.MeasureInterval = 2;
        t->config.UpsModeOn = -1;
        t->UPS.setInterval(60'000);
        t->powerSupervision.ShutdownCountdown = 10;
        t->requests.ShowShutdownWindow = [this] { ++windowsShown; };
        InstallPowerSupervision();
        rig.fill({{"POZ", "60", "1"}, {"KCL", "60", "1"}, {"VZO", "60", "1"}});
        rig.line.sim.scenario().mainCounts = {{1, 100}, {2, 5000}, {3, 300}};
        t.clock.at(20, [&t] { t.power.state = PowerSupply::Battery; });
        // The HV question answered with the configured voltages, the settling wait closed.
        t.dialogs.answer(MsgAnswer::Yes);
        t.dialogs.closeModal();
    }
    QStringList log() const {
        QFile file(QDir(rig.t.dataFolder()).filePath(QStringLiteral("serie.KOM")));
        return file.open(QIODevice::ReadOnly)
                   ? cp1250::decode(file.readAll()).split(QStringLiteral("\r\n"))
                   : QStringList();
    }
    QStringList failureLines() const { return log().filter(kFailure); }
    void runUntil(double seconds) {
        while (rig.t.clock.elapsed() < seconds) {
            rig.t.clock.processEvents();
        }
    }

    // At `at` seconds, the working-point window's "Načti" as the program shows it (its own
    // dialogs in place of the scripted ones from then on): Qt's file dialog, a name that does
    // not exist typed and Return pressed, and Qt's own box "file not found" stands inside it
    // with nobody to answer. From then on the program's clock goes on under Qt's loops; the
    // countdown window, once asked for, stands in front of them all and stays.
    void openQtBoxInFileDialogAt(double at) {
        rig.t.clock.at(at, [this] {
            auto& t = rig.t;
            std::swap(t->platform.dialogs, keptDialogs);
            QTimer pump;
            QObject::connect(&pump, &QTimer::timeout, [this, &t] {
                t.clock.processEvents();
                if (windowsShown > 0 && countdown == nullptr) {
                    countdown = std::make_unique<Form5>();
                    countdown->show();
                }
            });
            bool typed = false;
            // Should Qt show no box, the clock goes on all the same and the row fails.
            const QDeadlineTimer noBox(ModalDriver::kLimitMilliseconds);
            QTimer driver;
            QObject::connect(&driver, &QTimer::timeout, [&] {
                QWidget* modal = QApplication::activeModalWidget();
                if (auto* box = qobject_cast<QMessageBox*>(modal)) {
                    if (toolkitBoxes.empty()) {
                        toolkitBoxes.push_back({box->text(), false});
                        pump.start(0);
                    }
                    return;
                }
                if (noBox.hasExpired() && !pump.isActive()) {
                    pump.start(0);
                }
                auto* files = qobject_cast<QFileDialog*>(modal);
                if (files == nullptr || typed) {
                    return;
                }
                typed = true;
                // Queued: the box stands in the file dialog's loop, and this timer goes on.
                QMetaObject::invokeMethod(
                    files,
                    [files] {
                        auto* name = files->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
                        QTest::keyClicks(name, QStringLiteral("nie_je.pla"));
                        QTest::keyClick(name, Qt::Key_Return);
                    },
                    Qt::QueuedConnection);
            });
            driver.start(10);
            FileRequest request;
            request.folder = t.dataFolder();
            request.filter = QStringLiteral("Plató (*.pla)|*.pla");
            const bool chosen = appDialogs().openFile(request).has_value();
            // Nothing here answers the box: closed, it was the program that closed it.
            if (!toolkitBoxes.empty()) {
                toolkitBoxes.back().second = !chosen;
            }
            EXPECT_TRUE(countdown != nullptr && countdown->isVisible());
        });
    }

    // Instead of dish 1's record, `piece` every `every` seconds for `seconds`, which the automat
    // never sends; the power fails `failsAfter` seconds after the record is asked for, if given.
    void babbleForTheRecord(QByteArray piece, double every, double seconds,
                            std::optional<double> failsAfter = std::nullopt) {
        auto& t = rig.t;
        const auto recordCode = static_cast<quint8>(SimulatedLine::codeByte(7));
        rig.line.sim.scenario().faults.line = {
            {automatsim::LineFaultKind::Silence, recordCode, -1}};
        t.serial.responder = [&t, recordCode, piece, every, seconds, failsAfter,
                              sim = t.serial.responder](const QByteArray& w) {
            if (static_cast<quint8>(w.at(0)) == recordCode) {
                for (double at = every; at < seconds; at += every) {
                    t.serial.deliver(piece, at);
                }
                if (failsAfter) {
                    t.clock.at(t.clock.elapsed() + *failsAfter, [] { PowerFailureShutdown(); });
                }
            }
            return sim(w);
        };
    }

    RunRig rig;
    int windowsShown = 0;
    // The boxes Qt's own dialogs showed, each with whether the program closed it.
    std::vector<std::pair<QString, bool>> toolkitBoxes;
    std::unique_ptr<OperatorDialogs> keptDialogs = std::make_unique<QtOperatorDialogs>();
    std::unique_ptr<Form5> countdown;
};

struct PowerRun : ::testing::Test, PowerRig {};

}  // namespace

TEST_F(PowerRun, MainsBackBeforeTheUpsTimeRunsOutLeavesTheSeriesAlone) {
    bool armed = false;
    rig.t.clock.at(40, [&] {
        armed = rig.t->UPS.Enabled();
        rig.t.power.state = PowerSupply::Mains;
    });
    MeasureBetaSeries(*rig.window);
    runUntil(rig.t.clock.elapsed() + 120);

    EXPECT_TRUE(armed);
    EXPECT_FALSE(rig.t->UPS.Enabled());
    EXPECT_EQ(windowsShown, 0);
    EXPECT_TRUE(failureLines().isEmpty());
    EXPECT_TRUE(rig.t.desktop.endedWith.empty());
    EXPECT_EQ(rig.codes(), QStringLiteral("1 2 9 3 5 7 9 3 5 7 9 3 5 7 9"));
    EXPECT_EQ(rig.t->statusBar.text(1), QStringLiteral("Výsledky sú vyhodnotené"));
    // The dish counted on battery is marked, the others are not.
    const QColor battery(255, 155, 155);
    EXPECT_EQ(rig.grid().cellBackColor(1, 10), battery);
    EXPECT_NE(rig.grid().cellBackColor(2, 10), battery);
    EXPECT_NE(rig.grid().cellBackColor(3, 10), battery);
}

TEST_F(PowerRun, BatteryToTheEndStopsTheSeriesAndEndsTheProgramOnce) {
    MeasureBetaSeries(*rig.window);
    const double runEnded = rig.t.clock.elapsed();
    runUntil(runEnded + 60);

    // Armed at 20 s, run out at 80 s: the line, then STOP and the dish back from the run's end,
    // then the dish back once more at the end of the countdown.
    EXPECT_EQ(failureLines(), QStringList{kFailure + QStringLiteral("12-12-2026 10:01:20 \r")});
    EXPECT_EQ(windowsShown, 1);
    EXPECT_EQ(rig.codes(), QStringLiteral("1 2 9 3 5 7 9 3 5 6 9 9"));
    const auto sent = rig.line.decoded();
    EXPECT_EQ(sent[sent.size() - 2].value, 0);
    EXPECT_EQ(sent.back().value, 0);
    EXPECT_EQ(rig.t.desktop.endedWith, std::vector<int>{0});
    EXPECT_EQ(rig.t->statusBar.text(1).isEmpty(), false);

    // Dish 1 counted whole, dish 2 interrupted at 80 s, dish 3 never reached: as saved.
    QFile file(rig.resultFile());
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const GridFileRead read = DecodeGridFile(file.readAll(), false);
    const auto* saved = std::get_if<GridFileImage>(&read);
    ASSERT_NE(saved, nullptr);
    ASSERT_GE(saved->rowCells.size(), 3u);
    EXPECT_EQ(saved->rowCells[0].value(15), "100");
    EXPECT_EQ(saved->rowCells[0].value(10), "100");
    EXPECT_TRUE(saved->rowCells[1].value(3).startsWith(QStringLiteral("POZOR, meranie prerušené")))
        << saved->rowCells[1].value(3).toStdString();
    EXPECT_TRUE(saved->rowCells[2].value(10).isEmpty());
}

// A box the run shows when nobody is there to answer it, or one of Qt's own inside a dialog: the
// countdown closes it with its cancelling answer, the command it stood in returns, the series is
// written as it stands (what was counted, a stopped dish's note), and the dish goes back 11 s
// after the countdown window appeared; nothing of the run follows, neither a command nor a write
// of the result file. So too when the countdown ends inside the run's STOP before the run has
// written anything: the series' own file gets the series, and the file its window held before
// the start stays as it was.
TEST(PowerRunBox, NobodyAnswersItAndTheProgramStillEnds) {
    const QString stopped = QStringLiteral("POZOR, meranie prerušené t[s]=");
    const struct {
        const char* name;
        const char* box;  // a part of the text of the box held open; none
        std::function<void(PowerRig&)> arrange;
        const char* afterWindow;  // the commands sent after the countdown window appeared
        int savedRow = 0;         // a cell of the series as the countdown's end writes it
        int savedColumn = 0;
        QString saved = QString();  // how it begins
        // Started by the window's start key under this name, the window holding an earlier
        // series' file; else the run alone, on the window's serie.BET.
        const char* startedAs = nullptr;
        double lastStepsAfter = 11.1;  // [s] from the window to the countdown's dish move
        double endsWithin = 16;        // [s] from the window to the program's end
        double endsAt = 0;             // [s] from the window to the program's end, if given
    } cases[] = {
        {"the mechanics error box of the first dish move", "Nastala chyba mechaniky :",
         [](PowerRig& r) { r.rig.line.sim.scenario().faults.mechanicsErrorBits = 0x81; }, "9"},
        {"the box of a count the automat broke off (0E)", "Meranie bolo preušené ...,",
         [](PowerRig& r) { r.rig.line.sim.scenario().faults.endBytes = QByteArray(1, '\x0E'); },
         "9", 1, 3, stopped},
        {"the high-voltage question before the first dish", "Chcete nastaviť U = ",
         [](PowerRig& r) {
             r.rig.t.dialogs.forgetScript();
             r.rig.t.dialogs.holdOpen();
         },
         "9"},
        {"the efficiency question after the standard counted", "Zmeraná účinnosť pro BETA=",
         [](PowerRig& r) {
             r.rig.t->config.EfficiencyNoticeMode = -1;
             r.rig.fill({{"POZ", "10", "1"}, {"KCL", "10", "1"}, {"VZO", "10", "1"}});
         },
         "9", 2, 10, QStringLiteral("5000")},
        {"Qt's own box inside the file dialog, over a count", "nie_je.pla",
         [](PowerRig& r) {
             r.rig.fill({{"POZ", "600", "1"}, {"KCL", "60", "1"}, {"VZO", "60", "1"}});
             r.openQtBoxInFileDialogAt(30);
         },
         "6 9", 1, 3, stopped},
        // Its three STOPs lost (9 s; the first goes out as the window appears), the countdown of
        // two seconds ends inside them; the countdown's own STOP is answered. Its move waits for
        // the last lost STOP's answer no longer than that may still come (3.5 s after it).
        {"the countdown ending inside the STOP of a series not yet written", nullptr,
         [](PowerRig& r) {
             r.rig.t->powerSupervision.ShutdownCountdown = 2;
             r.rig.fill({{"POZ", "600", "1"}, {"KCL", "60", "1"}, {"VZO", "60", "1"}});
             r.rig.line.sim.scenario().faults.line = {
                 {automatsim::LineFaultKind::Silence, automatsim::StopByte, 3}};
         },
         "6 6 6 9", 1, 3, stopped, "nova", 9.53},
        // Whatever the line does, the program ends: a byte every 5 ms instead of dish 1's record
        // (asked for at about 70 s), the automat echoing the probes behind it. The count had
        // completed, so its record is asked for again through the stop; its wait ends by the
        // end's first bound (11 s for the countdown, 2 s for a probe, the longest record's line
        // time and its silence: 34.8 s after the window). The countdown's move reads a babble
        // byte as its echo on every send and gives up at its limit of four, its failure told in
        // no box. The record did not come: dish 1 is noted as stopped.
        {"a babble instead of dish 1's record", nullptr,
         [](PowerRig& r) { r.babbleForTheRecord(QByteArray(1, '\x41'), 0.005, 150); }, "7 9 9 9 9",
         1, 3, stopped, nullptr, 34.89, 35.5},
        // The power fails 0.6 s into dish 1's record, which turns into a babble in the 64-byte
        // pieces of a USB adapter at 9600 baud for 200 s: the count had completed, so its record
        // is asked for again through the stop, each wait ending once more came than the longest
        // record, all by the end's first bound; the countdown's move goes out (the automat
        // echoes between the pieces), a babble byte read as its echo has it sent again, one read
        // as its status byte opens no box, and the program ends at once, not when the line falls
        // quiet.
        {"a power failure 0.6 s into dish 1's record, a babble in its place", nullptr,
         [](PowerRig& r) {
             r.babbleForTheRecord(QByteArray(64, '\x41'), 64 * 11.0 / 9600, 200, 0.6);
         },
         "7 7 9 9 9", 1, 3, stopped, nullptr, 34.12, 35},
        // The mechanics never report a move done: the run's first move waits for its status
        // byte until the end's first bound, 23.8 s after the countdown ran out (at 11 s; a
        // record's line time, its silence and a probe). That status byte is still owed: the
        // countdown's own move does not go out into the busy mechanics (its answer would be
        // taken for the status byte); its probe waits for the status byte until the move's
        // answer would no longer fit before the end (5 s before it, at 37.8 s), and the program
        // ends.
        {"a dish move whose status byte never comes", nullptr,
         [](PowerRig& r) { r.rig.line.sim.scenario().faults.mechanicsStuck = true; }, "", 0, 0,
         QString(), nullptr, 0, 42.9, 37.8},
        // The exit answered 5 s before the countdown runs out: its later deadline does not hold
        // the end, the countdown's earlier one does (as in the babble's row above).
        {"the exit answered 5 s before the countdown runs out, a babble in the record's place",
         nullptr,
         [](PowerRig& r) {
             r.babbleForTheRecord(QByteArray(1, '\x41'), 0.005, 150);
             auto exit = std::make_shared<ExitSequence>();
             r.rig.t.clock.at(86.0, [&t = r.rig.t, exit] {
                 t.dialogs.forgetScript();
                 t.dialogs.answer(MsgAnswer::Yes);
                 t.dialogs.holdOpen();
                 exit->ConfirmExit();
                 EXPECT_TRUE(t->ExitConfirmed);
             });
         },
         "7 9 9 9 9", 1, 3, stopped, nullptr, 34.89, 35.5},
        // The exit's question opened 1.5 s into the wait before dish 2's count and left open,
        // the power failing 1 s later: the run, out of the closed question, marks its stopped
        // dish before the countdown writes the series.
        {"the exit's question left open in the wait before dish 2's count",
         "Želáte si končiť program QRV3-SK?",
         [](PowerRig& r) {
             auto& t = r.rig.t;
             auto exit = std::make_shared<ExitSequence>();
             auto asked = std::make_shared<bool>(false);
             QObject::connect(&t->statusBar, &StatusBarModel::changed, [&t, exit, asked](int) {
                 if (*asked || t->run.CurrentDishNo != 2 ||
                     !t->statusBar.text(1).startsWith(QStringLiteral("Čakejte prosím"))) {
                     return;
                 }
                 *asked = true;
                 const double now = t.clock.elapsed();
                 t.clock.at(now + 1.5, [exit] { exit->ConfirmExit(); });
                 t.clock.at(now + 2.5, [] { PowerFailureShutdown(); });
             });
         },
         "9", 2, 3, stopped},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        PowerRig r;
        auto& t = r.rig.t;
        // A box held for ever fails the row at once.
        t.clock.setWaitBound(400);
        t.dialogs.holdOpen();
        c.arrange(r);
        QString seriesFile = r.rig.resultFile();
        const QString earlierFile = QDir(t.dataFolder()).filePath(QStringLiteral("stara.BET"));
        const QByteArray earlier("the earlier series\r\n");
        if (c.startedAs != nullptr) {
            QFile file(earlierFile);
            ASSERT_TRUE(file.open(QIODevice::WriteOnly) && file.write(earlier) == earlier.size());
            file.close();
            r.rig.window->setResultFile(earlierFile);
            seriesFile =
                QDir(t.dataFolder())
                    .filePath(QStringLiteral("BETA/%1.BET").arg(QLatin1String(c.startedAs)));
            t.dialogs.forgetScript();
            t.dialogs.answerText(QLatin1String(c.startedAs));
            t.dialogs.answer(MsgAnswer::Yes);
            t.dialogs.closeModal();
        }
        double shownAt = -1;
        t->requests.ShowShutdownWindow = [&] {
            ++r.windowsShown;
            shownAt = t.clock.elapsed();
        };
        std::vector<double> sentAt;
        // The result file as it stands when the countdown's own first command goes out.
        std::optional<QByteArray> savedBeforeLastSteps;
        r.rig.line.onRequest = [&](const QByteArray&) {
            sentAt.push_back(t.clock.elapsed());
            if (t->powerSupervision.end == PowerSupervision::End::LastSteps &&
                !savedBeforeLastSteps) {
                QFile file(seriesFile);
                savedBeforeLastSteps = file.open(QIODevice::ReadOnly) ? file.readAll() : "";
            }
        };
        double endedAt = -1;
        std::size_t sentByEnd = 0;
        t.desktop.onEndProcess = [&] {
            endedAt = t.clock.elapsed();
            sentByEnd = r.rig.line.requests.size();
            if (!savedBeforeLastSteps) {
                QFile file(seriesFile);
                savedBeforeLastSteps = file.open(QIODevice::ReadOnly) ? file.readAll() : "";
            }
            // Whatever writes the series' file after the end brings it back.
            QFile::remove(seriesFile);
        };

        if (c.startedAs != nullptr) {
            r.rig.window->clickToolKey(QStringLiteral("start"));
        } else {
            MeasureBetaSeries(*r.rig.window);
        }
        r.runUntil(t.clock.elapsed() + 60);

        std::vector<std::pair<QString, bool>> boxes = r.toolkitBoxes;
        for (const auto& box : t.dialogs.messages()) {
            boxes.emplace_back(box.text, box.dismissed);
        }
        if (c.box != nullptr) {
            const auto held = std::find_if(boxes.begin(), boxes.end(), [&](const auto& box) {
                return box.first.contains(QString::fromUtf8(c.box));
            });
            ASSERT_NE(held, boxes.end());
            EXPECT_TRUE(held->second);
        } else {
            const auto unanswered = std::find_if(boxes.begin(), boxes.end(),
                                                 [](const auto& box) { return box.second; });
            EXPECT_EQ(unanswered, boxes.end()) << unanswered->first.toStdString();
        }
        if (c.startedAs != nullptr) {
            QFile file(earlierFile);
            EXPECT_TRUE(file.open(QIODevice::ReadOnly) && file.readAll() == earlier)
                << "the earlier series' file written over";
        }
        EXPECT_EQ(r.windowsShown, 1);
        ASSERT_EQ(t.desktop.endedWith, std::vector<int>{0});
        // After the window only the countdown's own commands, at its eleventh tick.
        const auto sent = r.rig.line.decoded();
        const auto afterWindow = static_cast<std::size_t>(
            std::count_if(sentAt.begin(), sentAt.end(), [&](double at) { return at > shownAt; }));
        ASSERT_LE(afterWindow, sent.size());
        QStringList codes;
        for (std::size_t k = sent.size() - afterWindow; k < sent.size(); ++k) {
            codes << QString::number(RunRig::codeOf(static_cast<quint8>(sent[k].code)));
        }
        EXPECT_EQ(codes.join(u' '), QLatin1String(c.afterWindow)) << r.rig.codes().toStdString();
        if (afterWindow > 0) {
            EXPECT_EQ(RunRig::codeOf(static_cast<quint8>(sent.back().code)), 9);
            EXPECT_EQ(sent.back().value, 0);
            EXPECT_NEAR(sentAt.back() - shownAt, c.lastStepsAfter, 0.15);
        }
        EXPECT_LT(endedAt - shownAt, c.endsWithin);
        if (c.endsAt > 0) {
            EXPECT_NEAR(endedAt - shownAt, c.endsAt, 0.5);
        }
        EXPECT_EQ(r.rig.line.requests.size(), sentByEnd) << r.rig.codes().toStdString();
        EXPECT_FALSE(QFile::exists(seriesFile));
        if (c.savedRow > 0) {
            const GridFileRead read = DecodeGridFile(savedBeforeLastSteps.value_or(""), false);
            const auto* saved = std::get_if<GridFileImage>(&read);
            const auto row = static_cast<std::size_t>(c.savedRow - 1);
            const QString cell = saved != nullptr && row < saved->rowCells.size()
                                     ? saved->rowCells[row].value(c.savedColumn)
                                     : QStringLiteral("no series written by the countdown's STOP");
            EXPECT_TRUE(cell.startsWith(c.saved)) << cell.toStdString();
        }
    }
}
