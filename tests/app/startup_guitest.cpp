// The program's start on the in-memory line: configuration, probe and identification, the port
// question, caption, menus, result folders and the window of the stored method.
#include "app/startup.h"
#include "automat_double.h"
#include "core/method_catalogue.h"
#include "core/program.h"
#include "core/service_mode.h"
#include "expect_warnings.h"
#include "mainwindow/frm_splash.h"
#include "mainwindow/mdi_automat.h"
#include "service_code_variable.h"

#include <QAction>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QMdiArea>
#include <QMdiSubWindow>

#include <gtest/gtest.h>

#include <optional>

namespace {

// The captions of the method windows shown in the frame.
QStringList visibleWindows(const MDIautomat& window) {
    QStringList out;
    // Only visible subwindows count, so a method window that start-up created but never showed is
    // left out, and an empty list means no method window is on screen; the order is the one
    // subWindowList returns.
    for (QMdiSubWindow* sub : window.mdiArea()->subWindowList()) {
        if (sub->isVisible()) {
            out << sub->windowTitle();
        }
    }
    return out;
}

// Reads the enabled state of the menu item with the given object name, such as "m2_1" for a method
// entry.
bool enabled(const MDIautomat& window, const char* item) {
    return window.menuItem(QLatin1String(item))->isEnabled();
}

// Expected window captions, shared by several cases below, for the methods the stored ids 1 and 5
// open.
const QString kAlpha4 = QStringLiteral("Metóda ALFA - STN 75 7611 (odsek č.4)");
const QString kBeta7612 = QStringLiteral("Metóda BETA - STN 75 7612");

// One program on the in-memory line with its automat and main window; one exists at a time.
struct StartRig {
    // The automat double is built on p, which works only because p is declared before automat;
    // members are constructed in declaration order, so swapping the two fields would hand the
    // double an unconstructed program.
    StartRig() : automat(p) {}

    // The configuration file is written before the window exists, so RunStartup reads exactly this
    // configuration; the return value is 0 on success and non-zero on a run-time failure.
    int start(const AutomatConfig& config) {
        WriteConfigFile(p, config);
        window = std::make_unique<MDIautomat>();
        return RunStartup(*window);
    }
    // Gathers the text of each message box in the order it was shown, leaving out title, icon and
    // buttons.
    QStringList messageTexts() const {
        QStringList out;
        for (const auto& m : p.dialogs.messages()) {
            out << m.text;
        }
        return out;
    }

    TestProgram p;
    AutomatDouble automat;
    // Held by pointer so a case can script the dialogs and the clock before the window is made, or
    // build the window itself and call RunStartup directly.
    std::unique_ptr<MDIautomat> window;
};

// The fixture gives every TEST_F a fresh rig and lets the bodies use p, automat, window and
// start() directly.
class StartupTest : public ::testing::Test, public StartRig {};

TEST_F(StartupTest, DemonstrationModeProbesNothingAndOpensTheStoredMethod) {
    // StartConfig takes the line flag, the detector and the method id; a first argument of 0
    // leaves the line alone, so nothing is written to the port, no box appears and LinkUp stays 0.
    ASSERT_EQ(start(StartConfig(0, 1, 5)), 0);
    EXPECT_TRUE(p.serial.writes.empty());
    EXPECT_TRUE(p.dialogs.calls.empty());
    EXPECT_EQ(p->link.LinkUp, 0);
    // Panel 6 shows only with a link and panel 7 only without one; the same pairing is checked
    // after a silent probe.
    EXPECT_FALSE(p->statusBar.isVisible(6));
    EXPECT_TRUE(p->statusBar.isVisible(7));
    EXPECT_FALSE(p->statusBar.isVisible(4));
    EXPECT_FALSE(p->statusBar.isVisible(5));
    EXPECT_EQ(p->statusBar.text(1), QString());
    EXPECT_EQ(window->windowTitle(), QStringLiteral("QRV3-SK - detektor: scintilačný"));
    EXPECT_EQ(visibleWindows(*window), QStringList{kBeta7612});
    EXPECT_EQ(p->config.MethodId, 5);
    EXPECT_EQ(p->progressBar.maximum(), 100);
    EXPECT_TRUE(window->isVisible());
    // Without a message box the splash is still open when RunStartup returns; in the
    // detector-change case it is gone before the message appears.
    EXPECT_NE(window->splash(), nullptr) << "the splash closes by its own timer";
    for (const char* top : {"men1", "men2", "men4"}) {
        EXPECT_TRUE(enabled(*window, top)) << top;
    }
    // The method window fills the frame.
    const QMdiSubWindow* shown = window->mdiArea()->activeSubWindow();
    ASSERT_NE(shown, nullptr);
    // The shown method window's geometry must equal the viewport rectangle, not some default size.
    EXPECT_EQ(shown->geometry(), window->mdiArea()->viewport()->rect());
}

TEST_F(StartupTest, TheMassCorrectionTheShutdownCountdownAndTheSpectrumViewStartAfresh) {
    // Each value is set to something start-up would never leave, so the checks below prove it
    // resets them: the flag to 0, the countdown to 10, the cursor to channel 1 and the scale to
    // linear.
    p->files.MassCorrectionFlag = -1;
    p->powerSupervision.ShutdownCountdown = 3;
    p->spectrum.CursorChannel = 700;
    p->spectrum.LogScale = 1;
    ASSERT_EQ(start(StartConfig(0, 1, 5)), 0);
    EXPECT_EQ(p->files.MassCorrectionFlag, 0);
    EXPECT_EQ(p->powerSupervision.ShutdownCountdown, 10);
    EXPECT_EQ(p->spectrum.CursorChannel, 1);
    EXPECT_EQ(p->spectrum.LogScale, 0) << "linear";
}

// Each case builds its own program, double and window. The detector the automat reports replaces
// the configured one, and any mismatch brings up one "Pozor" box; a reported 0 gives the BEZ
// DETEKTORA caption and no method window.
TEST(Startup, TheAutomatsDetectorNamesTheCaption) {
    const struct {
        qint16 configured;
        int reported;
        const char* caption;
        bool changeMessage;
        QStringList windows;
    } cases[] = {
        {1, 1, "QRV3-SK - detektor: scintilačný", false, {kBeta7612}},
        {1, 2, "QRV3-SK - detektor: proporcionálny", true, {kBeta7612}},
        {2, 1, "QRV3-SK - detektor: scintilačný", true, {kBeta7612}},
        {1, 0, "QRV3-SK - detektor: BEZ DETEKTORA", true, {}},
    };
    for (const auto& c : cases) {
        TestProgram t;
        AutomatDouble a(t);
        a.detector = c.reported;
        WriteConfigFile(t, StartConfig(1, c.configured, 5));
        MDIautomat w;
        ASSERT_EQ(RunStartup(w), 0);
        const QString name =
            QStringLiteral("configured %1, reported %2").arg(c.configured).arg(c.reported);
        EXPECT_EQ(t->config.DetectorType, c.reported) << name.toStdString();
        EXPECT_EQ(w.windowTitle(), QString::fromUtf8(c.caption)) << name.toStdString();
        EXPECT_EQ(t->link.LinkUp, 1) << name.toStdString();
        EXPECT_TRUE(t->statusBar.isVisible(6)) << name.toStdString();
        EXPECT_FALSE(t->statusBar.isVisible(7)) << name.toStdString();
        EXPECT_EQ(visibleWindows(w), c.windows) << name.toStdString();
        const auto messages = t.dialogs.messages();
        EXPECT_EQ(messages.size(), c.changeMessage ? 1u : 0u) << name.toStdString();
        if (c.changeMessage && !messages.empty()) {
            EXPECT_EQ(messages[0].text, QStringLiteral("Došlo ke změně detektoru .."));
            EXPECT_EQ(messages[0].title, QStringLiteral("Pozor"));
            EXPECT_EQ(messages[0].icon, MsgIcon::Exclamation);
            EXPECT_EQ(w.splash(), nullptr) << "the splash goes before the message";
        }
        // The count of one second: time, start, transfer.
        EXPECT_EQ(a.commands(), (std::vector<char>{3, 5, 7})) << name.toStdString();
        // The whole first command write is compared byte for byte, so any change in how the time
        // is framed shows up here.
        EXPECT_EQ(a.commandWrites().front(), QByteArray::fromHex("030001"));
        const bool detector = c.reported != 0;
        // The first method item is enabled only when the automat reports a detector.
        EXPECT_EQ(w.menuItem(QStringLiteral("m2_1"))->isEnabled(), detector) << name.toStdString();
    }
}

// With the automat silent and No given to the port question, start-up goes on without a link. The
// caption comes from the configured detector 2, and stored method 1 opens the ALFA window.
TEST_F(StartupTest, ASilentAutomatOffersAnotherPortAndNoGoesOnWithoutALink) {
    automat.silent = true;
    p.dialogs.answer(MsgAnswer::No);
    ASSERT_EQ(start(StartConfig(1, 2, 1)), 0);
    const auto messages = p.dialogs.messages();
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0].text,
              QStringLiteral("QRV3 nekomunikuje, chcete zvoliť iný port RS232 ?"));
    EXPECT_EQ(messages[0].title, QStringLiteral("QRV3"));
    EXPECT_EQ(messages[0].icon, MsgIcon::Question);
    EXPECT_EQ(messages[0].buttons, MsgButtons::YesNo);
    EXPECT_EQ(messages[0].defaultButton, 1);
    EXPECT_EQ(p->link.LinkUp, 0);
    EXPECT_TRUE(p->statusBar.isVisible(7));
    EXPECT_FALSE(p->statusBar.isVisible(6));
    EXPECT_EQ(window->windowTitle(), QStringLiteral("QRV3-SK - detektor: proporcionálny"));
    EXPECT_EQ(visibleWindows(*window), QStringList{kAlpha4});
    // A probe of one port writes "U" four times, so 4 means only the configured port was tried.
    EXPECT_EQ(std::count(p.serial.writes.begin(), p.serial.writes.end(), "U"), 4);
}

// Two rounds of question and dialog. Port index 2 is probed and stays silent, then index 0 ("Com
// OFF") is chosen, which is not probed, so the count is 4 + 4 = 8.
TEST_F(StartupTest, YesToThePortQuestionShowsThePortDialogAndProbesAgain) {
    automat.silent = true;
    p.dialogs.answer(MsgAnswer::Yes);
    // Another port that does not answer either, then "Com OFF".
    p.dialogs.answerModal([](QDialog& d) {
        d.findChild<QComboBox*>(QStringLiteral("cboPort"))->setCurrentIndex(2);
        d.findChild<QAbstractButton*>(QStringLiteral("MyButton1"))->click();
    });
    p.dialogs.answer(MsgAnswer::Yes);
    p.dialogs.answerModal([](QDialog& d) {
        d.findChild<QComboBox*>(QStringLiteral("cboPort"))->setCurrentIndex(0);
        d.findChild<QAbstractButton*>(QStringLiteral("MyButton1"))->click();
    });
    ASSERT_EQ(start(StartConfig(1, 1, 5)), 0);
    EXPECT_EQ(p.dialogs.scriptLeft(), 0u);
    EXPECT_EQ(p->config.CommPortNumber, 0);
    EXPECT_EQ(std::count(p.serial.writes.begin(), p.serial.writes.end(), "U"), 8);
    EXPECT_TRUE(p->statusBar.isVisible(7));
    EXPECT_FALSE(p->statusBar.isVisible(6));
    EXPECT_EQ(visibleWindows(*window), QStringList{kBeta7612});
    // The dialog wrote the choice.
    QFile file(QDir(p.dataFolder()).filePath(QStringLiteral("AUTOMAT.CFG")));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // The choice must also be saved in AUTOMAT.CFG, not only held in memory.
    EXPECT_EQ(decodeConfig(file.readAll()).CommPortNumber, 0);
}

// The exit answered "Áno" while the port question stood: its Yes opens no port dialog.
TEST_F(StartupTest, YesToThePortQuestionAfterTheExitsAnoOpensNoPortDialog) {
    automat.silent = true;
    p.dialogs.answer(MsgAnswer::Yes);
    // The hook runs while the port question is on screen and marks the exit as confirmed. That
    // confirmation makes the Yes that follows end the probing: there is one call, port 1 is kept
    // and there are 4 "U" writes.
    p.dialogs.onMessage = [this](const ScriptedDialogs::Call&) { p->ExitConfirmed = true; };
    ASSERT_EQ(start(StartConfig(1, 1, 5)), 0);
    EXPECT_EQ(p.dialogs.calls.size(), 1u);
    EXPECT_EQ(p->config.CommPortNumber, 1);
    EXPECT_EQ(std::count(p.serial.writes.begin(), p.serial.writes.end(), "U"), 4);
}

TEST_F(StartupTest, AnIdentificationThatFailsTwiceIsReportedAndStartUpGoesOn) {
    // The double refuses the time command, which fails the identification in both attempts. The
    // configured detector 2 is kept, the box is Critical and command 5 is never sent.
    automat.refuse = {0x03};
    ASSERT_EQ(start(StartConfig(1, 2, 5)), 0);
    const QStringList texts = messageTexts();
    ASSERT_FALSE(texts.isEmpty());
    EXPECT_EQ(texts.last(), QStringLiteral("Nie je možné identifikovať detektor ! "));
    EXPECT_EQ(p.dialogs.messages().back().icon, MsgIcon::Critical);
    EXPECT_EQ(p->config.DetectorType, 2);
    EXPECT_EQ(p->counts.MeasuringTime, 1);
    EXPECT_EQ(window->splash(), nullptr);
    EXPECT_EQ(window->windowTitle(), QStringLiteral("QRV3-SK - detektor: proporcionálny"));
    EXPECT_EQ(visibleWindows(*window), QStringList{kBeta7612});
    const auto sent = automat.commands();
    EXPECT_EQ(std::count(sent.begin(), sent.end(), 5), 0) << "no start after a refused time";
}

// "Áno" to the exit question while start-up identifies the detector: the exchange in flight
// ends (the count is stopped, the record comes whole), no second identification follows, no box
// says the detector could not be identified, and the exit's own commands come next.
TEST(Startup, AnExitDuringTheIdentificationStartsNothingNew) {
    // Each case answers the exit question at a different moment of the identification. That moment
    // decides whether the exchange ends with command 6, as it does at 0.6 s, or with the record
    // transfer 7, as at 1.6 s; the exit's own 2 and 1 follow in both cases.
    const struct {
        const char* name;
        double at;  // [s] "Áno"
        const char* commands;
    } cases[] = {
        {"in the identification's count", 0.6, "3 5 6 2 1"},
        {"in its record", 1.6, "3 5 7 2 1"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        StartRig r;
        // The record in the pieces of a USB adapter at 11 bits a byte: 1.2 s.
        const auto answer = r.p.serial.responder;
        r.p.serial.responder = [answer](const QByteArray& w) {
            // Every command except 7 gets the double's normal answer; only 7 is answered in timed
            // pieces.
            if (w.at(0) != 7) {
                return answer(w);
            }
            const QByteArray record = AutomatDouble::shortRecord(2);
            std::vector<FakeSerialLine::Reply> pieces;
            for (qsizetype from = 0; from < record.size(); from += 64) {
                // Each 64-byte piece arrives when its last byte would, at 11 bits per byte on 9600
                // baud. The first arrives at 0.01 + 64·11/9600 ≈ 0.083 s and each next one about
                // 0.073 s later; a short final piece is still timed as a full 64 bytes.
                pieces.push_back({record.mid(from, 64), 0.01 + double(from + 64) * 11 / 9600});
            }
            return pieces;
        };
        // The Yes is queued before close() so that the exit question raised by the close finds its
        // answer.
        r.p.clock.at(c.at, [&r] {
            r.p.dialogs.answer(MsgAnswer::Yes);
            r.window->close();
        });
        ASSERT_EQ(r.start(StartConfig(1, 2, 5)), 0);
        // The main timer is driven for at most 10 ticks, or until QuitFlag shows the exit has
        // finished, so the exit's commands get sent.
        for (int tick = 0; tick < 10 && r.p->QuitFlag != -1; ++tick) {
            r.window->MAIN_Timer1_Timer();
        }
        QStringList sent;
        for (const char code : r.automat.commands()) {
            sent << QString::number(code);
        }
        EXPECT_EQ(sent.join(u' ').toStdString(), c.commands);
        EXPECT_EQ(r.messageTexts(),
                  QStringList{QStringLiteral("Želáte si končiť program QRV3-SK?")});
        EXPECT_EQ(r.p->QuitFlag, -1);
    }
}

// The stored id is first folded (see FoldMethodId below) and the folded id picks the window; ids
// 4, 14 and 21 open no window at all.
TEST(Startup, TheStoredMethodIdPicksTheWindow) {
    const struct {
        qint16 methodId;
        qint16 folded;
        QStringList windows;
    } cases[] = {
        {0, 1, {kAlpha4}},
        {-4, 1, {kAlpha4}},
        {11, 1, {kAlpha4}},
        {2, 2, {QStringLiteral("Metóda QRV3 - Ra-226")}},
        {12, 12, {QStringLiteral("Metóda BETA ČSN 75 7613")}},
        {22, 12, {QStringLiteral("Metóda BETA ČSN 75 7613")}},
        {15, 5, {kBeta7612}},
        {20, 10, {QStringLiteral("Metóda merania aerosólov ALFA")}},
        {4, 4, {}},
        {14, 14, {}},
        {21, 21, {}},
    };
    for (const auto& c : cases) {
        TestProgram t;
        WriteConfigFile(t, StartConfig(0, 1, c.methodId));
        MDIautomat w;
        ASSERT_EQ(RunStartup(w), 0);
        EXPECT_EQ(t->config.MethodId, c.folded) << c.methodId;
        EXPECT_EQ(visibleWindows(w), c.windows) << c.methodId;
    }
}

TEST_F(StartupTest, OpeningASwitchedOffMethodTurnsItsFlagOnButNotItsMenuItem) {
    // Method 6 opens even with its flag at 0. The flag becomes -1, but its menu item stays
    // disabled and its check item stays unchecked.
    AutomatConfig config = StartConfig(0, 1, 6);
    config.GeamEnabled = 0;
    ASSERT_EQ(start(config), 0);
    EXPECT_EQ(visibleWindows(*window), QStringList{QStringLiteral("Metóda ALFA - DIAMO GEAM")});
    EXPECT_EQ(p->config.GeamEnabled, -1);
    EXPECT_FALSE(enabled(*window, "m2_4"));
    EXPECT_FALSE(window->menuItem(QStringLiteral("m21(37)"))->isChecked());
}

TEST_F(StartupTest, TheMethodFlagsSetTheirItemsWithADetector) {
    // With a detector each flag sets its items: -1 enables and checks, 0 disables and unchecks;
    // notice mode 0 leaves item 33 unchecked.
    AutomatConfig config = StartConfig(0, 1, 5);
    config.AerosolEnabled = -1;
    config.Beta7613Enabled = 0;
    config.Pb210Enabled = -1;
    config.EfficiencyNoticeMode = 0;
    ASSERT_EQ(start(config), 0);
    EXPECT_TRUE(enabled(*window, "m2_11"));
    EXPECT_TRUE(window->menuItem(QStringLiteral("m21(41)"))->isChecked());
    EXPECT_FALSE(enabled(*window, "m2_12"));
    EXPECT_FALSE(window->menuItem(QStringLiteral("m21(42)"))->isChecked());
    EXPECT_TRUE(enabled(*window, "m2_7"));
    EXPECT_FALSE(enabled(*window, "m2_8"));
    EXPECT_FALSE(window->menuItem(QStringLiteral("m21(33)"))->isChecked());
}

// Item 33 is checked in the window's design, so each case sets the mark the other way first.
TEST(Startup, TheEfficiencyNoticeItemFollowsItsMode) {
    // Modes -1 and 1 check item 33 and mode 0 clears it, with or without a detector.
    const struct {
        qint16 stored;
        qint16 detector;
        bool checkedBefore;
        bool checkedAfter;
    } cases[] = {
        {-1, 1, false, true},
        {1, 1, false, true},  // a stored 1 reads as -1 for the notice modes
        {0, 1, true, false},
        {-1, 0, false, true},  // also without a detector, which leaves the method flags alone
        {0, 0, true, false},
    };
    for (const auto& c : cases) {
        TestProgram t;
        AutomatConfig config = StartConfig(0, c.detector, 5);
        config.EfficiencyNoticeMode = c.stored;
        WriteConfigFile(t, config);
        MDIautomat w;
        w.menuItem(QStringLiteral("m21(33)"))->setChecked(c.checkedBefore);
        ASSERT_EQ(RunStartup(w), 0);
        EXPECT_EQ(w.menuItem(QStringLiteral("m21(33)"))->isChecked(), c.checkedAfter)
            << "mode " << c.stored << ", detector " << c.detector;
    }
}

// Without a detector the method flags are not applied, so m2_12 stays enabled although
// Beta7613Enabled is 0, while the method items themselves are disabled.
TEST_F(StartupTest, WithoutADetectorNoMethodCanBeOpened) {
    AutomatConfig none = StartConfig(0, 0, 5);
    none.Beta7613Enabled = 0;
    ASSERT_EQ(start(none), 0);
    EXPECT_TRUE(enabled(*window, "m2_12")) << "without a detector the flags are not applied";
    for (const char* item : {"m2_1", "m2_3", "m2_6"}) {
        EXPECT_FALSE(enabled(*window, item)) << item;
    }
    EXPECT_EQ(window->windowTitle(), QStringLiteral("QRV3-SK - detektor: BEZ DETEKTORA"));
    EXPECT_TRUE(visibleWindows(*window).isEmpty());
}

TEST(Startup, TheServiceMenuIsFullOnlyForTheExactServiceCode) {
    // The stored field must match the variable exactly, case included: "SERV1" and the empty field
    // fail. Only an exact match shows m21(1), while m21(0) shows in every case.
    qputenv("QRV3_SERVICE_CODE", "SeRv1");
    const struct {
        const char* field;
        bool full;
    } cases[] = {{"SeRv1", true}, {"SERV1", false}, {"", false}};
    for (const auto& c : cases) {
        TestProgram t;
        AutomatConfig config = StartConfig(0, 1, 5);
        config.ServiceCodeField = QLatin1String(c.field);
        WriteConfigFile(t, config);
        MDIautomat w;
        ASSERT_EQ(RunStartup(w), 0);
        EXPECT_EQ(w.menuItem(QStringLiteral("m21(1)"))->isVisible(), c.full) << c.field;
        EXPECT_TRUE(w.menuItem(QStringLiteral("m21(0)"))->isVisible()) << c.field;
    }
    qunsetenv("QRV3_SERVICE_CODE");
}

// A service code that can never turn service mode on is told once, at start-up, in panel 1 and
// the log; the checks after it stay silent (a warning there would fail this test).
TEST(Startup, AServiceCodeThatCanNeverMatchIsToldOnceInPanel1) {
    const QString tooLong = QStringLiteral(
        "Servisný kód má viac ako 5 znakov, ktoré pole „Heslo :“ uloží: servisný režim sa "
        "nezapne.");
    const struct {
        const char* what;
        std::optional<QByteArray> variable;
        QByteArray file;  // empty: none
        QFile::Permissions permissions;
        const char* panel1;  // "%1": the file's path; "long": the code's length
    } cases[] = {
        {"a code of five", std::nullopt, "ABCDE\n", QFile::ReadOwner | QFile::WriteOwner, ""},
        {"a code of six", std::nullopt, "ABCDEF\n", QFile::ReadOwner | QFile::WriteOwner, "long"},
        {"six from the environment", QByteArray("ABCDEF"), "", {}, "long"},
        {"a file others can read", std::nullopt, "ABCDE\n",
         QFile::ReadOwner | QFile::WriteOwner | QFile::ReadOther,
         "Súbor %1 sa nepoužije: môžu ho čítať alebo meniť aj iní používatelia (chmod 600)."},
    };
    for (const auto& c : cases) {
        TestProgram t;
        // Each case makes its own program and code file in the data folder. The field is always
        // "ABCDE", so only a readable five-character code from the file can match it.
        ServiceCodeVariable variable(c.variable);
        const QString codeFile =
            QDir(t.dataFolder()).filePath(QString::fromLatin1(kServiceCodeFileName));
        if (!c.file.isEmpty()) {
            QFile f(codeFile);
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            f.write(c.file);
            f.close();
            ASSERT_TRUE(f.setPermissions(c.permissions));
        }
        AutomatConfig config = StartConfig(0, 1, 5);
        config.ServiceCodeField = QStringLiteral("ABCDE");
        WriteConfigFile(t, config);
        MDIautomat w;
        {
            // ExpectWarnings is active only around RunStartup and only when a panel text is
            // expected, so start-up may warn exactly once and any later warning fails the case.
            const bool told = qstrlen(c.panel1) > 0;
            std::optional<ExpectWarnings> warning;
            if (told) {
                warning.emplace();
            }
            ASSERT_EQ(RunStartup(w), 0) << c.what;
        }
        const QString expected =
            qstrcmp(c.panel1, "long") == 0 ? tooLong : QString::fromUtf8(c.panel1).arg(codeFile);
        EXPECT_EQ(t->statusBar.text(1), expected) << c.what;
        // IsServiceMode is asked three times to show that repeated checks give the same answer
        // and, outside the warning scope, say nothing.
        for (int check = 0; check < 3; ++check) {
            EXPECT_EQ(IsServiceMode(), qstrcmp(c.what, "a code of five") == 0) << c.what;
        }
    }
}

TEST(Startup, UpsMinutesAndLineSettingsGetTheirBounds) {
    const struct {
        qint32 minutes;
        qint32 kept;
    } cases[] = {{301, 300}, {9999, 300}, {300, 300}, {12, 12}, {0, 0}};
    for (const auto& c : cases) {
        TestProgram t;
        AutomatConfig config = StartConfig(1, 1, 5);
        config.UpsMinutes = c.minutes;
        // An empty line setting is replaced by "9600,O,8,1" in the configuration as well as on the
        // line itself.
        config.CommSettings = QString();
        AutomatDouble a(t);
        WriteConfigFile(t, config);
        MDIautomat w;
        ASSERT_EQ(RunStartup(w), 0);
        EXPECT_EQ(t->config.UpsMinutes, c.kept) << c.minutes;
        EXPECT_EQ(t->UPS.Interval(), c.kept * 60000) << c.minutes;
        EXPECT_FALSE(t->UPS.Enabled()) << "start-up only sets the interval";
        EXPECT_EQ(t->config.CommSettings, QStringLiteral("9600,O,8,1"));
        EXPECT_EQ(t.serial.settings(), QStringLiteral("9600,O,8,1"));
        EXPECT_EQ(t.serial.inputBufferSize(), 21000);
        EXPECT_EQ(t.serial.portNumber(), 1);
    }
}

TEST_F(StartupTest, SettingsTheLineCannotUseAreReportedNotFatal) {
    AutomatConfig config = StartConfig(1, 1, 5);
    // The lowercase parity and the 1.5 stop bits are reported in panel 1 only; start-up still
    // returns 0 and opens the method window.
    config.CommSettings = QStringLiteral("9600,o,8,1.5");
    ASSERT_EQ(start(config), 0);
    EXPECT_EQ(p->statusBar.text(1),
              QStringLiteral("Nastavenie portu 9600,o,8,1.5 nie je podporované."));
    EXPECT_EQ(visibleWindows(*window), QStringList{kBeta7612});
}

TEST_F(StartupTest, ARunTimeFailureIsShownAndEndsTheStart) {
    // A data folder under /proc cannot be created, which raises run-time error 75. It is shown as
    // one Critical box and in panel 1, and RunStartup returns non-zero instead of ending the
    // desktop session.
    p->dataFolder = QStringLiteral("/proc/qrv3-no-such-folder");
    window = std::make_unique<MDIautomat>();
    EXPECT_NE(RunStartup(*window), 0);
    const auto messages = p.dialogs.messages();
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_TRUE(messages[0].text.startsWith(QStringLiteral("Nastala chyba - ")))
        << messages[0].text.toStdString();
    EXPECT_EQ(messages[0].title, QStringLiteral("QRV3-SK"));
    EXPECT_EQ(messages[0].icon, MsgIcon::Critical);
    EXPECT_EQ(p->statusBar.text(1), QStringLiteral("Chyba : 75"));
    EXPECT_EQ(window->splash(), nullptr);
    EXPECT_TRUE(p.desktop.endedWith.empty()) << "main() ends the program by returning";
}

TEST(ResultFolders, MissingFoldersAreMadeAndPresentOnesKept) {
    TestProgram p;
    const QDir folder(p.dataFolder());
    // BETA already exists and holds a file, and GEAM exists as a plain file. Both must survive,
    // because anything present under a folder's name is left alone.
    ASSERT_TRUE(folder.mkdir(QStringLiteral("BETA")));
    QFile kept(folder.filePath(QStringLiteral("BETA/series.txt")));
    ASSERT_TRUE(kept.open(QIODevice::WriteOnly));
    kept.write("x");
    kept.close();
    QFile plain(folder.filePath(QStringLiteral("GEAM")));
    ASSERT_TRUE(plain.open(QIODevice::WriteOnly));
    plain.close();

    CreateResultFolders(p.dataFolder());
    const QStringList expected{
        QStringLiteral("EP"),        QStringLiteral("EK"),        QStringLiteral("CSN_B"),
        QStringLiteral("BETA"),      QStringLiteral("GEAM"),      QStringLiteral("PB210"),
        QStringLiteral("PO210"),     QStringLiteral("BETA_ALFA"), QStringLiteral("AERO_BA"),
        QStringLiteral("BETA_7613"), QStringLiteral("QRV_3R")};
    for (const QString& name : expected) {
        EXPECT_TRUE(QFileInfo::exists(folder.filePath(name))) << name.toStdString();
    }
    EXPECT_TRUE(QFileInfo::exists(kept.fileName()));
    EXPECT_TRUE(QFileInfo(plain.fileName()).isFile()) << "a plain file counts as present";
    // ResultFolders lists the same 11 names in the order CreateResultFolders made them.
    const QStringList folders = ResultFolders();
    EXPECT_EQ(folders.size(), 11);
    for (int i = 0; i < folders.size(); ++i) {
        EXPECT_EQ(folders[i], expected[i]);
    }
}

TEST(ResultFolders, AFolderThatCannotBeMadeIsARunTimeError) {
    TestProgram p;
    try {
        // A folder cannot be created under /proc/self, so this must throw StartupError with number
        // 75; returning normally fails the case.
        CreateResultFolders(QStringLiteral("/proc/self"));
        FAIL() << "no error";
    } catch (const StartupError& e) {
        EXPECT_EQ(e.number(), 75);
    }
}

TEST(FoldMethodId, PlateauPhasesFoldBackAndOthersStay) {
    // Ids 11, 13, 15–20 and 22 drop by 10, and anything below 1 becomes 1. The ids 12, 14, 21, 23
    // and 99 stay as stored, so for example 17 folds to 7 while 21 stays 21.
    const std::pair<qint16, qint16> cases[] = {
        {-7, 1},  {0, 1},   {1, 1},   {5, 5},   {10, 10}, {11, 1}, {12, 12},
        {13, 3},  {14, 14}, {15, 5},  {16, 6},  {17, 7},  {18, 8}, {19, 9},
        {20, 10}, {21, 21}, {22, 12}, {23, 23}, {99, 99},
    };
    for (const auto& [stored, folded] : cases) {
        EXPECT_EQ(FoldMethodId(stored), folded) << stored;
    }
}

}  // namespace
