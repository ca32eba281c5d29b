// The exit sequence: the question, the configuration written, the automat left safe, the quit
// flag; the link status check and the method tool bars around a run.
#include "app/exit_sequence.h"
#include "automat_double.h"
#include "controls/long_timer.h"
#include "core/program.h"
#include "link/command_executor.h"
#include "methods/runs/beta_run.h"
#include "methods/runs/run_rig.h"
#include "methods/runs/saved_series.h"
#include "power/power_failure.h"

#include <QFileInfo>

#include <gtest/gtest.h>

#include <sys/stat.h>

namespace {

QString configPath(const TestProgram& p) {
    return QDir(p.dataFolder()).filePath(QStringLiteral("AUTOMAT.CFG"));
}

// The file's inode: every write through a temporary file gives a new one.
ino_t configInode(const TestProgram& p) {
    struct stat info {};
    return ::stat(configPath(p).toLocal8Bit().constData(), &info) == 0 ? info.st_ino : 0;
}

std::vector<char> codes(std::initializer_list<int> list) {
    std::vector<char> out;
    for (int c : list) {
        out.push_back(static_cast<char>(c));
    }
    return out;
}

// A program whose automat answers, with the link up and a scintillation detector.
struct ExitRig {
    ExitRig() : automat(p) {
        p->config.CommPortNumber = 1;
        p->config.DetectorType = 1;
        p->config.ChannelCount = 256;
        p->link.LinkUp = 1;
        p.serial.setPortNumber(1);
    }

    std::size_t questions() const {
        std::size_t n = 0;
        for (const auto& m : p.dialogs.messages()) {
            n += m.text == QStringLiteral("Želáte si končiť program QRV3-SK?") ? 1 : 0;
        }
        return n;
    }

    // The main window's quit timer: every 0.5 s it finishes a pending exit.
    void startQuitTimer() {
        QObject::connect(&quitTimer, &LongTimer::Timer, [this] { exit.continuePending(); });
        quitTimer.setInterval(500);
        quitTimer.setEnabled(true);
    }
    // "Áno" to the exit question at `at` [s].
    void exitAt(double at) {
        p.clock.at(at, [this] {
            p.dialogs.answer(MsgAnswer::Yes);
            exit.ConfirmExit();
        });
    }

    TestProgram p;
    AutomatDouble automat;
    ExitSequence exit;
    LongTimer quitTimer{p.clock};
};

class ExitSequenceTest : public ::testing::Test, public ExitRig {};

TEST_F(ExitSequenceTest, NoKeepsEverythingAsItWas) {
    p->run.RunState = 1;
    p.dialogs.answer(MsgAnswer::No);
    exit.ConfirmExit();
    ASSERT_EQ(p.dialogs.calls.size(), 1u);
    const auto& question = p.dialogs.calls[0];
    EXPECT_EQ(question.title, QStringLiteral("Dotaz"));
    EXPECT_EQ(question.icon, MsgIcon::Question);
    EXPECT_EQ(question.buttons, MsgButtons::YesNo);
    EXPECT_EQ(question.defaultButton, 2);
    EXPECT_FALSE(QFileInfo::exists(configPath(p)));
    EXPECT_TRUE(p.serial.writes.empty());
    EXPECT_EQ(p->QuitFlag, 0);
    EXPECT_EQ(p->run.RunState, 1);
}

// A supply is known to be at 10 V only once a command of 10 V or less to it was answered in this
// run: the automat may hold a voltage from before the program started (a program killed during a
// series), so every other supply is named when the exit cannot take it down.
TEST(ExitSequence, YesLeavesTheAutomatSafeByItsState) {
    const QString notLowered = QStringLiteral("VN nebolo znížené na 10 V: ");
    struct Sent {
        int code;
        qint16 volts;
    };
    const struct {
        const char* name;
        qint16 port;
        qint16 linkUp;
        qint16 detector;
        qint16 runState;
        int probesWithoutEcho;
        bool silent;  // from the exit on
        std::vector<char> commands;
        const char* panel1;
        std::vector<Sent> sentBefore = {};  // answered, before the exit
        // The automat answered a probe (and 800 V to the secondary supply), then the run's last
        // probe got no echo: LinkUp 0.
        bool lastProbeFailed = false;
        std::vector<Sent> unansweredBefore = {};  // sent after `sentBefore`, no echo
        std::vector<char> refuse = {};            // from the exit on
    } cases[] = {
        {"no port", 0, 0, 1, 0, 0, false, {}, ""},
        // The automat behind the port may hold the voltages of an earlier run.
        {"No to the port question at start-up",
         1,
         0,
         1,
         0,
         0,
         false,
         {},
         "VN nebolo znížené na 10 V: vedľajší kanál (ACO), hlavný detektor."},
        {"no detector: the secondary supply only", 1, 1, 0, 0, 0, false, codes({2}),
         "VN nastavené."},
        {"scintillation", 1, 1, 1, 0, 0, false, codes({2, 4}), "VN nastavené."},
        {"proportional", 1, 1, 2, 0, 0, false, codes({2, 1}), "VN nastavené."},
        {"another type: no main supply", 1, 1, 3, 0, 0, false, codes({2}), "VN nastavené."},
        {"during a count: STOP first", 1, 1, 1, 1, 0, false, codes({6, 2, 4}), "VN nastavené."},
        {"the exit probe answered after a retry leaves a count marked", 1, 1, 2, 0, 1, false,
         codes({6, 2, 1}), "VN nastavené."},
        {"the automat no longer answers",
         1,
         1,
         1,
         1,
         0,
         true,
         {},
         "VN nebolo znížené na 10 V: vedľajší kanál (ACO), hlavný detektor."},
        // Started again after a kill during a series: the automat still holds its voltages.
        {"no voltage ever sent, the exit's probe unanswered",
         1,
         1,
         2,
         0,
         0,
         true,
         {},
         "VN nebolo znížené na 10 V: vedľajší kanál (ACO), hlavný detektor."},
        // The probes answered, the two 10-V commands each sent three times without an echo.
        {"no voltage ever sent, the exit's 10-V commands unanswered",
         1,
         1,
         2,
         0,
         0,
         false,
         codes({2, 2, 2, 1, 1, 1}),
         "VN nebolo znížené na 10 V: vedľajší kanál (ACO), hlavný detektor.",
         {},
         false,
         {},
         codes({2, 1})},
        {"a stop left by an ended run does not keep the supplies up", 1, 1, 1, 2, 0, false,
         codes({2, 4}), "VN nastavené."},
        // The exit probes the automat itself once it has answered since start-up, whatever the
        // last command left in LinkUp.
        {"a run's last probe failed, the automat answers again",
         1,
         0,
         2,
         0,
         0,
         false,
         codes({2, 2, 1}),
         "VN nastavené.",
         {},
         true},
        // Only a voltage above 10 V marks a supply, and an answered 10 V takes the mark away.
        {"only 10 V ever went out, the exit's probe unanswered",
         1,
         1,
         2,
         0,
         0,
         true,
         codes({2, 1}),
         "Komunikace nenavázána !",
         {{2, 10}, {1, 10}}},
        {"10 V answered, then 10 V unanswered, the exit's probe unanswered",
         1,
         1,
         2,
         0,
         0,
         true,
         codes({2, 1, 2, 2, 2, 1, 1, 1}),
         "Komunikace nenavázána !",
         {{2, 10}, {1, 10}},
         false,
         {{2, 10}, {1, 10}}},
        {"working voltages went out, the exit's probe unanswered",
         1,
         1,
         2,
         0,
         0,
         true,
         codes({1, 2}),
         "VN nebolo znížené na 10 V: vedľajší kanál (ACO), hlavný detektor.",
         {{1, 1700}, {2, 800}}},
        // The main supply's state was never learnt.
        {"a working voltage, then 10 V answered, the exit's probe unanswered",
         1,
         1,
         2,
         0,
         0,
         true,
         codes({2, 2}),
         "VN nebolo znížené na 10 V: hlavný detektor.",
         {{2, 800}, {2, 10}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TestProgram t;
        AutomatDouble a(t);
        a.probesWithoutEcho = c.probesWithoutEcho;
        t->config.CommPortNumber = c.port;
        t->config.DetectorType = c.detector;
        t->config.ChannelCount = 256;
        for (const Sent& sent : c.sentBefore) {
            ASSERT_EQ(SendAutomatCommandValue(static_cast<Command>(sent.code), sent.volts),
                      CommandEnd::Success);
        }
        for (const Sent& sent : c.unansweredBefore) {
            a.refuse = codes({sent.code});
            t->run.RunState = 0;  // the stop the one before left
            ASSERT_EQ(SendAutomatCommandValue(static_cast<Command>(sent.code), sent.volts),
                      CommandEnd::NoAnswer);
        }
        a.refuse = c.refuse;
        a.silent = c.silent;
        t->link.LinkUp = c.linkUp;
        if (c.lastProbeFailed) {
            ASSERT_EQ(SendAutomatCommandValue(Command::SetHvSecondary, 800), CommandEnd::Success);
            a.probesWithoutEcho = 4;
            ASSERT_EQ(SendAutomatCommand(Command::MoveDish, 0, 0), CommandEnd::ProbeFailed);
            ASSERT_EQ(t->link.LinkUp, 0);
            t->run.RunState = 0;
        }
        t->run.RunState = c.runState;
        t->statusBar.setText(1, QString());
        t.dialogs.answer(MsgAnswer::Yes);
        ExitSequence sequence;
        sequence.ConfirmExit();
        EXPECT_EQ(a.commands(), c.commands);
        EXPECT_EQ(t->QuitFlag, -1);
        EXPECT_TRUE(QFileInfo::exists(configPath(t)));
        const QString panel1 = QString::fromUtf8(c.panel1);
        EXPECT_EQ(t->statusBar.text(1), panel1);
        const auto boxes = t.dialogs.messages();
        ASSERT_FALSE(boxes.empty());
        const bool told = panel1.startsWith(notLowered);
        EXPECT_EQ(boxes.back().text,
                  told ? panel1 + QChar(13) +
                             QStringLiteral("Detektor môže byť stále pod vysokým napätím.")
                       : QStringLiteral("Želáte si končiť program QRV3-SK?"));
        const std::size_t writtenBefore = c.sentBefore.size() + (c.lastProbeFailed ? 1 : 0);
        for (std::size_t k = writtenBefore; k < a.commandWrites().size(); ++k) {
            const QByteArray w = a.commandWrites()[k];
            if (w.at(0) != 6) {
                EXPECT_EQ(w.mid(1), QByteArray::fromHex("000A")) << "10 V";
            }
        }
    }
}

TEST_F(ExitSequenceTest, TheMainSupplyFollowsTheSecondaryAfterASecond) {
    p.dialogs.answer(MsgAnswer::Yes);
    double atSecondary = -1;
    double atMain = -1;
    const auto recorded = p.serial.responder;
    p.serial.responder = [&, recorded](const QByteArray& w) {
        if (w.at(0) == 2) {
            atSecondary = p.clock.elapsed();
        } else if (w.at(0) == 4) {
            atMain = p.clock.elapsed();
        }
        return recorded(w);
    };
    exit.ConfirmExit();
    ASSERT_GE(atSecondary, 0);
    EXPECT_GE(atMain - atSecondary, 1.0);
    EXPECT_GE(p.clock.sleptSeconds(), 1.0);  // a wait that handles no event
}

// The secondary supply's command fails (its five echoes wrong, or its probe unanswered for as
// long as it keeps trying: until the main supply's probe and 10 V need the rest of the exit's
// deadline, "Áno" at 0 s, 56.79 s in all) while both supplies hold the working voltages a run left
// them: the main supply still goes to 10 V, and only once it has gone out is the operator told
// which supply did not take it. That is the one box while the program ends: the failure exit's
// own box would hold the end.
TEST(ExitSequence, AFailedSupplyDoesNotKeepTheOtherUpAndIsNamed) {
    const struct {
        const char* name;
        qint16 detector;
        std::vector<char> wrongEcho;
        double silentUntil;  // [s] the probes after the exit's own go unanswered until then
        std::vector<char> commands;
        const char* last;  // the last command's bytes: the main supply's 10 V where it went out
        const char* told;
        std::vector<char> refuse = {};  // commands met with silence
        double deadlineAt = 0;          // [s] the end, set at 1 s to fall then; 0: the exit's own
    } cases[] = {
        {"five wrong echoes", 1, codes({2}), 0, codes({2, 2, 2, 2, 2, 4}), "04000A",
         "VN nebolo znížené na 10 V: vedľajší kanál (ACO)."},
        {"proportional",
         2,
         codes({2}),
         {},
         codes({2, 2, 2, 2, 2, 1}),
         "01000A",
         "VN nebolo znížené na 10 V: vedľajší kanál (ACO)."},
        {"its probe unanswered",
         1,
         {},
         50.5,
         codes({4}),
         "04000A",
         "VN nebolo znížené na 10 V: vedľajší kanál (ACO)."},
        {"both",
         2,
         codes({1, 2}),
         {},
         codes({2, 2, 2, 2, 2, 1, 1, 1, 1, 1}),
         "01000A",
         "VN nebolo znížené na 10 V: vedľajší kanál (ACO), hlavný detektor."},
        // The end comes in the middle of the secondary supply's wait: it is not sent again, and
        // the main supply's command, whose answer could not come by then, does not go out.
        {"the secondary's 10 V unanswered, the deadline 2 s into its wait",
         1,
         {},
         0,
         codes({2}),
         "02000A",
         "VN nebolo znížené na 10 V: vedľajší kanál (ACO), hlavný detektor.",
         codes({2}),
         2.0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TestProgram t;
        AutomatDouble a(t);
        a.wrongEcho = c.wrongEcho;
        a.refuse = c.refuse;
        if (c.deadlineAt > 0) {
            t.clock.at(1.0, [&c] { SetEndDeadline(c.deadlineAt, c.deadlineAt); });
        }
        a.silentProbe = [&t, &c](int probe) {
            return probe > 1 && t.clock.elapsed() < c.silentUntil;
        };
        t->config.CommPortNumber = 1;
        t->config.DetectorType = c.detector;
        t->config.ChannelCount = 256;
        t->link.LinkUp = 1;
        t->link.MainHvNotKnownDown = true;
        t->link.SecondaryHvNotKnownDown = true;
        t.serial.setPortNumber(1);
        t.dialogs.answer(MsgAnswer::Yes);
        std::vector<std::size_t> sentAtBox;  // commands written when each box came up
        t.dialogs.onMessage = [&](const ScriptedDialogs::Call&) {
            sentAtBox.push_back(a.commandWrites().size());
        };
        ExitSequence sequence;
        sequence.ConfirmExit();
        EXPECT_EQ(a.commands(), c.commands);
        ASSERT_FALSE(a.commandWrites().empty());
        EXPECT_EQ(a.commandWrites().back(), QByteArray::fromHex(c.last));
        EXPECT_EQ(t->QuitFlag, -1);
        EXPECT_LT(t.clock.elapsed(), 21.79 + 20 + 15) << "by the exit's deadline";
        const auto boxes = t.dialogs.messages();
        ASSERT_EQ(boxes.size(), 2u) << "the question, then the exit's own";
        EXPECT_EQ(sentAtBox.back(), c.commands.size()) << "every command out before the box";
        const QString told = QString::fromUtf8(c.told);
        EXPECT_EQ(
            boxes.back().text,
            told + QChar(13) + QStringLiteral("Detektor môže byť stále pod vysokým napätím."));
        EXPECT_EQ(boxes.back().title, QStringLiteral("Pozor..."));
        EXPECT_EQ(boxes.back().icon, MsgIcon::Critical);
        EXPECT_EQ(t->statusBar.text(1), told);
    }
}

// The status texts of the 10 V commands name the 10 V that goes out, not the working voltages
// last sent.
TEST_F(ExitSequenceTest, TheSupplyTextsShowThe10V) {
    p->plateau.AcoHv = 800;
    p->plateau.MainHv = 750;
    QStringList panel1;
    QObject::connect(&p->statusBar, &StatusBarModel::changed, [&](int panel) {
        if (panel == 1) {
            panel1 << p->statusBar.text(1);
        }
    });
    p.dialogs.answer(MsgAnswer::Yes);
    exit.ConfirmExit();
    EXPECT_TRUE(panel1.contains(QStringLiteral("Nastavenie VN na ACO sonde U=10.0 [V] (1)")))
        << panel1.join(QLatin1Char('|')).toStdString();
    EXPECT_TRUE(panel1.contains(
        QStringLiteral("Nastavenie VN na hlavnom SCINTI. detektore U=10.0 [V] (1)")))
        << panel1.join(QLatin1Char('|')).toStdString();
}

TEST_F(ExitSequenceTest, TheLineIsSetUpAgainFromTheConfigurationReadBack) {
    p->config.CommSettings = QString();
    p.dialogs.answer(MsgAnswer::Yes);
    exit.ConfirmExit();
    EXPECT_EQ(p->config.CommSettings, QStringLiteral("9600,O,8,1"));
    EXPECT_EQ(p.serial.settings(), QStringLiteral("9600,O,8,1"));
    EXPECT_EQ(p.serial.inputBufferSize(), 2048);
    EXPECT_FALSE(p.serial.isOpen());
    EXPECT_TRUE(p->statusBar.isVisible(6));
    EXPECT_FALSE(p->statusBar.isVisible(7));
}

// The power fails 0.1 s into the exit's secondary 10-V command, whose echo comes at 0.3 s: the
// echo is the command's answer all the same, and the supply it took down is not named. The main
// supply still gets its 10 V.
TEST_F(ExitSequenceTest, ASupplyWhoseTenVoltsWereEchoedUnderAStopIsDown) {
    p->link.MainHvNotKnownDown = true;
    p->link.SecondaryHvNotKnownDown = true;
    const auto answer = p.serial.responder;
    p.serial.responder = [&, answer](const QByteArray& w) {
        if (w.at(0) == 2) {
            p.clock.at(p.clock.elapsed() + 0.1, [] { PowerFailureShutdown(); });
            return std::vector<FakeSerialLine::Reply>{{QByteArray(1, '\x02'), 0.3}};
        }
        return answer(w);
    };
    p->requests.ShowShutdownWindow = [] {};
    p.dialogs.answer(MsgAnswer::Yes);
    exit.ConfirmExit();
    EXPECT_EQ(automat.commands(), codes({2, 4}));
    EXPECT_FALSE(p->link.SecondaryHvNotKnownDown);
    EXPECT_FALSE(p->link.MainHvNotKnownDown);
    EXPECT_EQ(p.dialogs.messages().size(), 1u) << "the question alone, no word on the HV";
    EXPECT_EQ(p->QuitFlag, -1);
}

// A box the unwinding run left standing while the exit waits for the line (nobody answers it)
// holds the end no longer than the moment the line is to be free ("Áno" at 1 s, 21.8 s for the
// exchange in flight, 20 s to unwind): then it closes, the command under it ends, and the exit's
// own steps have their 15 s: both supplies get their 10 V.
TEST_F(ExitSequenceTest, ABoxLeftStandingWhileTheExitWaitsClosesAtTheDeadline) {
    automat.refuse = {0x03};
    startQuitTimer();
    exitAt(1.0);
    p.clock.at(2.0, [this] {
        p.dialogs.holdOpen();
        appDialogs().message(QStringLiteral("Súbor nie je možné zapísať."), QStringLiteral("Chyba"),
                             MsgIcon::Critical);
    });
    EXPECT_EQ(SendAutomatCommand(3, 0, 30), CommandEnd::Stopped);
    while (p->QuitFlag != -1 && p.clock.elapsed() < 120) {
        p.clock.processEvents();
    }
    EXPECT_EQ(p->QuitFlag, -1);
    EXPECT_GT(p.clock.elapsed(), 1.0 + 21.79 + 20);
    EXPECT_LT(p.clock.elapsed(), 1.0 + 21.79 + 20 + 2.5);
    EXPECT_EQ(automat.commands(), codes({3, 2, 4}));
    const auto boxes = p.dialogs.messages();
    ASSERT_EQ(boxes.size(), 2u) << "no word on the HV";
    EXPECT_TRUE(boxes[1].dismissed) << "the run's box closed";
    EXPECT_FALSE(p->link.MainHvNotKnownDown);
    EXPECT_FALSE(p->link.SecondaryHvNotKnownDown);
}

// Nothing of a series in flight, the exit's own steps under way (its probe trying an automat
// silent for 5 s) and a box standing over them that nobody answers: it closes when the line is to
// be free ("Áno" at 0 s, 41.79 s), and the exit's steps still have their time.
TEST_F(ExitSequenceTest, ABoxOverTheExitsOwnStepsClosesWhenTheLineIsToBeFree) {
    automat.silentProbe = [this](int) { return p.clock.elapsed() < 5.0; };
    startQuitTimer();
    std::vector<double> sentAt;
    p.serial.responder = [&, answer = p.serial.responder](const QByteArray& w) {
        if (w != "U") {
            sentAt.push_back(p.clock.elapsed());
        }
        return answer(w);
    };
    p.clock.at(1.0, [this] {
        p.dialogs.holdOpen();
        appDialogs().message(QStringLiteral("Súbor nie je možné zapísať."), QStringLiteral("Chyba"),
                             MsgIcon::Critical);
    });
    p.dialogs.answer(MsgAnswer::Yes);
    exit.ConfirmExit();
    EXPECT_EQ(p->QuitFlag, -1);
    // The probe's retry leaves a count marked: STOP first.
    EXPECT_EQ(automat.commands(), codes({6, 2, 4}));
    ASSERT_EQ(sentAt.size(), 3u);
    EXPECT_GE(sentAt.front(), 21.79 + 20);
    EXPECT_LT(sentAt.back(), 21.79 + 20 + 2);
    EXPECT_EQ(p->statusBar.text(1), QStringLiteral("VN nastavené."));
    const auto boxes = p.dialogs.messages();
    ASSERT_EQ(boxes.size(), 2u) << "no word on the HV";
    EXPECT_TRUE(boxes[1].dismissed);
}

// A series whose unwinding still holds the line a while after the end ("Áno" at 1 s; 21.8 s for
// the exchange in flight, 20 s to unwind, 15 s for the exit's own steps and 5 s more) is waited
// for no longer: what it counted is written, the operator is told in the one box that waits even
// when the others are closed that the supplies may still be up, and the program ends, sending
// nothing.
TEST_F(ExitSequenceTest, ASeriesStillUnwindingPastTheDeadlineEndsTheExitWithoutItsCommands) {
    int written = 0;
    p->powerSupervision.unsavedSeries = [&written] { ++written; };
    p->run.RunActive = true;
    startQuitTimer();
    exitAt(1.0);
    while (p->QuitFlag != -1 && p.clock.elapsed() < 120) {
        p.clock.processEvents();
    }
    EXPECT_EQ(p->QuitFlag, -1);
    EXPECT_GE(p.clock.elapsed(), 1.0 + 21.79 + 20 + 15 + 5);
    EXPECT_LT(p.clock.elapsed(), 1.0 + 21.79 + 20 + 15 + 5 + 0.6);
    EXPECT_EQ(written, 1);
    EXPECT_TRUE(automat.commands().empty());
    const auto boxes = p.dialogs.messages();
    ASSERT_EQ(boxes.size(), 2u);
    EXPECT_EQ(boxes[1].text,
              QStringLiteral("VN nebolo znížené na 10 V: vedľajší kanál (ACO), hlavný detektor.") +
                  QChar(13) + QStringLiteral("Detektor môže byť stále pod vysokým napätím."));
    EXPECT_FALSE(boxes[1].dismissed) << "it waits for the operator";
}

// The close box pressed while a command waits for its answer: the configuration is written at
// once and only once, the waiting command is stopped, and the automat is made safe once the
// line is free again.
TEST_F(ExitSequenceTest, AnExitInsideACommandsWaitFinishesAfterTheCommand) {
    automat.refuse = {0x03};
    p.dialogs.answer(MsgAnswer::Yes);
    ino_t written = 0;
    bool pendingInside = false;
    p.clock.at(1.0, [&] {
        exit.ConfirmExit();
        written = configInode(p);
        pendingInside = exit.pending();
        exit.ConfirmExit();      // pressed again: nothing more
        exit.continuePending();  // the command still holds the line
    });
    const CommandEnd end = SendAutomatCommand(3, 0, 30);
    EXPECT_EQ(end, CommandEnd::Stopped);
    EXPECT_TRUE(pendingInside);
    EXPECT_NE(written, 0u);
    EXPECT_EQ(p->QuitFlag, 0);
    EXPECT_EQ(automat.commands(), codes({3}));

    exit.continuePending();
    EXPECT_FALSE(exit.pending());
    EXPECT_EQ(p->QuitFlag, -1);
    EXPECT_EQ(automat.commands(), codes({3, 2, 4}));
    EXPECT_EQ(questions(), 1u);
    EXPECT_EQ(configInode(p), written) << "the configuration was written again";
    exit.ConfirmExit();
    EXPECT_EQ(questions(), 1u);
}

TEST_F(ExitSequenceTest, AnExitDuringACountStopsItBeforeTheSupplies) {
    p->counts.MeasuringTime = 30;
    automat.refuse = {};
    const auto answer = p.serial.responder;
    // A count of 30 s: the end byte would come long after the exit.
    p.serial.responder = [answer](const QByteArray& w) {
        if (w.at(0) == 5) {
            return std::vector<FakeSerialLine::Reply>{{QByteArray("\x05"), 0.01},
                                                      {QByteArray("\x0F"), 30.0}};
        }
        return answer(w);
    };
    p.dialogs.answer(MsgAnswer::Yes);
    p.clock.at(2.0, [&] { exit.ConfirmExit(); });
    SendAutomatCommand(5);
    EXPECT_LT(p.clock.elapsed(), 10.0);
    exit.continuePending();
    EXPECT_EQ(automat.commands(), codes({5, 6, 2, 4}));
    EXPECT_EQ(p->QuitFlag, -1);
}

// The close box pressed 0.5 s into a data record (at 9600 baud 1036 bytes take 1.2 s, 16396
// bytes 19 s), the main high voltage raised before it: the record comes whole, the count it
// holds is kept, and only then do the exit's probe and its 10 V go out, each answered, on a line
// that is quiet. A record that falls silent 4 s into it ends at its 3 s of silence: its rest is
// given one more silence (a stalled automat that goes on sends it, and it is drained), then the
// exit probes the automat itself, and keeps trying while the rest of the record may still be
// coming: an automat that answers again by then (the adapter dropped the rest, the automat
// stalled or still sends the record the adapter drops) gets its 10 V (the probe's retry leaves a
// count marked, so STOP goes first). Where the line babbles instead of the record, the exit ends
// by its deadline and says that the high voltage may still be on.
TEST(ExitSequence, AnExitDuringARecordLetsItComeWholeBeforeTheSupplies) {
    const QString notLowered = QStringLiteral("VN nebolo znížené na 10 V: ");
    enum class Record {
        Whole,
        SilentForGood,
        StallsForEightSeconds,
        SentOnButDropped,
        SilentUntilJustBeforeTheEnd,
        Babble,
        SlowBabble
    };
    const struct {
        const char* name;
        qint16 channels;
        Record record;
        std::vector<char> commands;
        const char* panel1;
        double endsBefore;  // [s]
    } cases[] = {
        {"256 channels", 256, Record::Whole, codes({4, 7, 2, 4}), "VN nastavené.", 5},
        {"4096 channels", 4096, Record::Whole, codes({4, 7, 2, 4}), "VN nastavené.", 23},
        {"silent for good 4 s into it", 4096, Record::SilentForGood, codes({4, 7, 2, 4}),
         "VN nastavené.", 11.5},
        {"stalled for 8 s 4 s into it", 4096, Record::StallsForEightSeconds, codes({4, 7, 6, 2, 4}),
         "VN nastavené.", 30},
        {"the rest dropped by the adapter 4 s into it, the automat sending it on", 4096,
         Record::SentOnButDropped, codes({4, 7, 6, 2, 4}), "VN nastavené.", 21.5},
        // Silent 4 s into it until 3 s before the end (57.29 s): the exit's probe gives up 10 s
        // before the end (its STOP and the two 10-V commands' time), and no command goes out
        // once the automat answers again.
        {"the automat answering again just before the end", 4096,
         Record::SilentUntilJustBeforeTheEnd, codes({4, 7}),
         "VN nebolo znížené na 10 V: vedľajší kanál (ACO), hlavný detektor.", 48.5},
        // The babble ends the record's wait at twice the record's line time and its silence
        // (40.58 s); the exit's probe keeps trying until 7 s before the deadline ("Áno" at 0.5 s,
        // the longest record's 18.79 s and its 3 s of silence, 20 s for what unwinds and 15 s for
        // the exit's own steps: 57.29 s), leaving the 10-V commands their time.
        {"a babble instead of it", 4096, Record::Babble, codes({4, 7}),
         "VN nebolo znížené na 10 V: vedľajší kanál (ACO), hlavný detektor.", 51},
        // Its commands' answers mixed with the babble are refused and sent again, but all by
        // the deadline.
        {"a byte every 100 ms instead of it, the automat answering behind", 4096,
         Record::SlowBabble, codes({4, 7, 2, 2, 4}), "VN nastavené.", 57.3},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ExitRig r;
        r.p->config.ChannelCount = c.channels;
        const QByteArray record(measuredRecordLength(c.channels), '\x01');
        double recordAt = -1;  // [s] when the record was asked for
        const auto answer = r.p.serial.responder;
        r.p.serial.responder = [&, answer](const QByteArray& w) {
            const double now = r.p.clock.elapsed();
            if (w.at(0) != 7) {
                // The stalled automat hears nothing until it goes on, nor one that sends its
                // record (18.8 s) whatever the adapter makes of it.
                const bool stalled =
                    recordAt >= 0 &&
                    ((c.record == Record::StallsForEightSeconds && now < recordAt + 12) ||
                     (c.record == Record::SentOnButDropped && now < recordAt + 18.8) ||
                     (c.record == Record::SilentUntilJustBeforeTheEnd && now < recordAt + 54.3));
                // A babble a byte every 5 ms hides every echo.
                const bool babbles = c.record == Record::Babble && recordAt >= 0;
                return stalled || babbles ? std::vector<FakeSerialLine::Reply>{} : answer(w);
            }
            recordAt = now;
            std::vector<FakeSerialLine::Reply> pieces;
            if (c.record == Record::Babble || c.record == Record::SlowBabble) {
                const double every = c.record == Record::Babble ? 0.005 : 0.1;
                for (int k = 0; k < 10'000; ++k) {
                    pieces.push_back({QByteArray(1, '\x41'), 0.01 + k * every});
                }
                return pieces;
            }
            // In the pieces of a USB adapter, one after the other at 11 bits a byte.
            for (qsizetype from = 0; from < record.size(); from += 64) {
                double at = 0.01 + double(from + 64) * 11 / 9600;
                if (c.record != Record::Whole && at > 4) {
                    if (c.record != Record::StallsForEightSeconds) {
                        break;
                    }
                    at += 8;
                }
                pieces.push_back({record.mid(from, 64), at});
            }
            return pieces;
        };
        ASSERT_EQ(SendAutomatCommandValue(Command::SetHvScintillation, 750), CommandEnd::Success);
        r.p.dialogs.answer(MsgAnswer::Yes);
        r.p.clock.at(r.p.clock.elapsed() + 0.5, [&r] { r.exit.ConfirmExit(); });
        const CommandEnd end = SendAutomatCommand(7);
        EXPECT_EQ(end, c.record == Record::Whole ? CommandEnd::Success : CommandEnd::Stopped);
        if (c.record == Record::Whole) {
            EXPECT_EQ(r.p->link.AnswerBuffer, record);
        }
        EXPECT_EQ(r.p->run.RunState, 2) << "the exit's stop stands for the run";
        EXPECT_TRUE(r.exit.pending());

        r.exit.continuePending();
        EXPECT_EQ(r.automat.commands(), c.commands);
        EXPECT_EQ(r.p->statusBar.text(1), QString::fromUtf8(c.panel1));
        const auto boxes = r.p.dialogs.messages();
        const QString panel1 = QString::fromUtf8(c.panel1);
        EXPECT_EQ(boxes.back().text,
                  panel1.startsWith(notLowered)
                      ? panel1 + QChar(13) +
                            QStringLiteral("Detektor môže byť stále pod vysokým napätím.")
                      : QStringLiteral("Želáte si končiť program QRV3-SK?"));
        EXPECT_EQ(r.p->QuitFlag, -1);
        EXPECT_LT(r.p.clock.elapsed() - recordAt, c.endsBefore);
    }
}

// "Áno" while a BETA series runs (three dishes of 10 s, 3 s for the conditions): the series is
// stopped first and ends as after any stop (the stopped dish noted once and saved, the dish
// back); the main window's quit timer then finishes the exit, and nothing of the series follows
// the exit's probe and 10 V commands. A count whose end byte has come is complete: "Áno" in the
// pause before its record is asked for (on the virtual clock it acts at the record's probe), or
// with the question open across the end byte, lets the record come and keeps the dish.
TEST(ExitSequence, DuringASeriesStopsItFirstAndNothingFollowsTheSupplies) {
    const QString note = QStringLiteral("POZOR, meranie prerušené t[s]=");
    enum class At { Conditions, Count, Pause, QuestionAcrossTheEnd };
    const struct {
        const char* name;
        At at;
        int commandInFlight;          // at "Áno"
        const char* afterExit;        // the commands from "Áno" on
        const char* counted;          // dish 2's note: the seconds counted; nullptr: dish 2 kept
        bool firstProbeLost = false;  // the first "U" after "Áno" goes unanswered
    } cases[] = {
        // The owed record's probe is sent again, through the stop, and the record still comes.
        {"in the pause after dish 2's end byte, the record's first probe lost", At::Pause, 7,
         "7 9 2 1", nullptr, true},
        {"in the wait for dish 2's conditions", At::Conditions, 0, "9 2 1", "0"},
        {"in dish 2's count", At::Count, 5, "6 9 2 1", "4"},
        {"in the pause after dish 2's end byte", At::Pause, 7, "7 9 2 1", nullptr},
        {"with the question open across dish 2's end byte", At::QuestionAcrossTheEnd, 5, "7 9 2 1",
         nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        RunRig rig;
        auto& t = rig.t;
        rig.useBetaSeries();
        t->link.LinkUp = 1;
        t->run.RunState = 1;
        rig.fill({{"POZ", "10", "1"}, {"VZO", "10", "1"}, {"VZO", "10", "1"}});
        rig.grid().setCell(2, 3, QStringLiteral("vzorka"));
        rig.line.sim.scenario().mainCounts = {{1, 100}, {2, 5000}, {3, 300}};
        ExitSequence exit;
        LongTimer quitTimer(t.clock);
        QObject::connect(&quitTimer, &LongTimer::Timer, [&exit] { exit.continuePending(); });
        quitTimer.setInterval(500);
        quitTimer.setEnabled(true);

        std::size_t sentBeforeExit = 0;
        const auto confirmExit = [&] {
            EXPECT_EQ(t->link.CommandInProgress ? t->link.ActiveCommand : 0, c.commandInFlight);
            sentBeforeExit = rig.line.requests.size();
            if (c.firstProbeLost) {
                rig.line.sim.scenario().faults.line = {
                    {automatsim::LineFaultKind::Silence, automatsim::ProbeByte, 1}};
            }
            t.dialogs.answer(MsgAnswer::Yes);
            exit.ConfirmExit();
        };
        if (c.at == At::QuestionAcrossTheEnd) {
            // The question stands while the automat ends the count; "Áno" 0.3 s after that.
            t.dialogs.onMessage = [&](const ScriptedDialogs::Call& call) {
                if (call.title != QStringLiteral("Dotaz")) {
                    return;
                }
                while (rig.line.sim.state().counting) {
                    t.clock.processEvents();
                }
                const double answerAt = t.clock.elapsed() + 0.3;
                while (t.clock.elapsed() < answerAt) {
                    t.clock.processEvents();
                }
            };
        }
        bool armed = false;
        const auto arm = [&](double after) {
            if (!armed && t->run.CurrentDishNo == 2) {
                armed = true;
                t.clock.at(t.clock.elapsed() + after, confirmExit);
            }
        };
        QObject::connect(&t->statusBar, &StatusBarModel::changed, [&](int panel) {
            if (c.at == At::Conditions && panel == 1 &&
                t->statusBar.text(1).startsWith(u"Čakejte prosím")) {
                arm(2.0);
            }
        });
        bool seriesEndedFirst = false;
        rig.line.onRequest = [&](const QByteArray& bytes) {
            const int code = RunRig::codeOf(static_cast<quint8>(bytes[0]));
            if (code == 5 && c.at != At::Conditions) {
                arm(c.at == At::Count ? 4.0 : c.at == At::QuestionAcrossTheEnd ? 5.0 : 10.1);
            }
            if (code == 2 && sentBeforeExit > 0) {
                seriesEndedFirst = !SeriesBeingMeasured();
            }
        };
        t.dialogs.answer(MsgAnswer::Yes);  // the configured HV
        t.dialogs.closeModal();            // the settling window
        MeasureBetaSeries(*rig.window);
        const double runEnded = t.clock.elapsed();
        while (t.clock.elapsed() < runEnded + 5) {
            t.clock.processEvents();
        }

        ASSERT_TRUE(armed);
        EXPECT_EQ(t->QuitFlag, -1);
        EXPECT_TRUE(seriesEndedFirst) << "the series still ran at the exit's first 10 V";
        QStringList after;
        for (std::size_t k = sentBeforeExit; k < rig.line.requests.size(); ++k) {
            after << QString::number(RunRig::codeOf(static_cast<quint8>(rig.line.requests[k][0])));
        }
        EXPECT_EQ(after.join(u' '), QLatin1String(c.afterExit)) << rig.codes().toStdString();
        const auto sent = rig.line.decoded();
        ASSERT_GE(sent.size(), 2u);
        EXPECT_EQ(sent[sent.size() - 2].value, 10);
        EXPECT_EQ(sent.back().value, 10);
        const auto& automat = rig.line.sim.state();
        EXPECT_EQ(automat.dishInPosition, 0);
        EXPECT_EQ(automat.mainHv, 10);
        EXPECT_EQ(automat.acoHv, 10);
        EXPECT_FALSE(automat.counting);
        const auto saved = savedSeries(rig.resultFile());
        ASSERT_TRUE(saved.has_value());
        ASSERT_GE(saved->rowCells.size(), 3u);
        EXPECT_EQ(saved->rowCells[0].value(10), QStringLiteral("100"));
        if (c.counted != nullptr) {
            EXPECT_EQ(saved->rowCells[1].value(3),
                      note + QLatin1String(c.counted) + QStringLiteral(" vzorka"));
            EXPECT_TRUE(saved->rowCells[1].value(10).isEmpty());
        } else {
            EXPECT_EQ(saved->rowCells[1].value(3), QStringLiteral("vzorka"));
            EXPECT_EQ(saved->rowCells[1].value(10), QStringLiteral("5000"));
        }
        EXPECT_TRUE(saved->rowCells[2].value(10).isEmpty());
    }
}

TEST(ExitSequence, UpdateLinkStatusShowsTheProbesOutcome) {
    const struct {
        const char* name;
        qint16 port;
        bool silent;
        qint16 linkUp;
        bool pictureUp;
        const char* panel1;
    } cases[] = {
        {"no port", 0, false, 0, false, "before"},
        {"answered", 1, false, 1, true, "Komunikace navázána !"},
        {"silent", 1, true, 0, false, "Komunikace nenavázána !"},
        {"a negative port is probed", -1, false, 1, true, "Komunikace navázána !"},
    };
    for (const auto& c : cases) {
        TestProgram t;
        AutomatDouble a(t);
        a.silent = c.silent;
        t->config.CommPortNumber = c.port;
        t.serial.setPortNumber(1);
        t->link.LinkUp = c.linkUp == 1 ? 0 : 1;
        t->statusBar.setText(1, QStringLiteral("before"));
        UpdateLinkStatus();
        EXPECT_EQ(t->link.LinkUp, c.linkUp) << c.name;
        EXPECT_EQ(t->statusBar.isVisible(6), c.pictureUp) << c.name;
        EXPECT_EQ(t->statusBar.isVisible(7), !c.pictureUp) << c.name;
        EXPECT_EQ(t->statusBar.text(1), QString::fromUtf8(c.panel1)) << c.name;
    }
}

TEST_F(ExitSequenceTest, EnableMethodToolbarsSwitchesStopAndSaveOfTheFourWindows) {
    const char* windows[] = {"Mereni1", "Mereni3", "Mereni4", "Mereni6"};
    const auto states = [&](int key) {
        std::vector<bool> out;
        for (const char* w : windows) {
            out.push_back(p->methodWindows.get(QLatin1String(w)).toolButtonEnabled(key));
        }
        return out;
    };
    const std::vector<bool> allOff(4, false);
    const std::vector<bool> allOn(4, true);
    EnableMethodToolbars(0);
    EXPECT_EQ(states(2), allOff);
    EXPECT_EQ(states(4), allOff);
    EXPECT_EQ(states(1), allOn) << "the start key is not touched";
    EnableMethodToolbars(2);
    EXPECT_EQ(states(2), allOff) << "mode 2 changes nothing";
    EnableMethodToolbars(1);
    EXPECT_EQ(states(2), allOn);
    EXPECT_EQ(states(4), allOn);
}

}  // namespace
