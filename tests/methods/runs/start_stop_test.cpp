#include "methods/toolbar/start_stop.h"

#include "methods/evaluation/beta_series.h"
#include "run_rig.h"

#include <QDialog>
#include <QDir>
#include <QFile>
#include <QLineEdit>

#include <gtest/gtest.h>

namespace {

struct StartStop : ::testing::Test {
    StartStop() {
        SetBetaSettings(rig.t->config);
        rig.t->config.MeasureInterval = 1;
        rig.t->config.MainHvTable[2] = 1650;
        rig.fill({{"VZO", "10", "1"}});
    }
    QString betaPath(const char* name) {
        return QDir(rig.t.dataFolder()).filePath(QStringLiteral("BETA/") + QLatin1String(name));
    }
    void answerConfiguredHv() {
        rig.t.dialogs.answer(MsgAnswer::Yes);
        rig.t.dialogs.closeModal();
    }
    MethodWindow& window(const char* name) { return rig.t->methodWindows.get(QLatin1String(name)); }
    RunRig rig;
};

}  // namespace

TEST(ResultFileName, ByWindowRule) {
    const struct {
        const char* window;
        const char* typed;
        const char* name;
    } cases[] = {
        {"Mereni4", "probe", "probe.BET"},
        {"Mereni4", "a.b", "a_b.BET"},
        {"Mereni4", "x.bet", "x.bet"},
        {"Mereni4", "x.BETA", "x.BETA"},
        {"Mereni4", "a.BET.old", "a.BET.old"},
        {"Mereni6", "a.b", "a b.GEM"},
        {"Mereni1", "a.b-c", "a_b_c.DEP"},
        {"Mereni1", "x.DEP", "x_DEP.DEP"},
        {"Mereni8", "12121000.abm", "12121000_abm.ABM"},
        {"Mereni9", "x.POL", "x.POL"},
        {"Mereni9", "x.pol", "x.pol"},
        {"Mereni9", "x", "x.pol"},
        {"Mereni10", "a/b", "a_b.AER"},
        {"trasa01", "r", "r.Q3R"},
        {"Mereni2", "x", ""},
        // Made safe first: a name that holds the extension only through ".." gets its own, and
        // no name leaves its folder.
        {"Mereni4", "..BET", "__BET.BET"},
        {"Mereni4", "x..bet", "x__bet.BET"},
        {"Mereni4", "...BET", "__.BET"},
        {"Mereni4", "a/b.BET", "a_b.BET"},
        {"Mereni4", "../x", "___x.BET"},
        {"Mereni4", "..", "__.BET"},
        {"Mereni4", "a\u202Eb.BET", "a_b.BET"},
        {"Mereni6", "a..b", "a  b.GEM"},
        {"Mereni6", "..GEM", "  GEM.GEM"},
        {"Mereni9", "..pol", "__pol.pol"},
        {"Mereni1", "..DEP", "__DEP.DEP"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ResultFileNameForWindow(QLatin1String(c.window), QString::fromUtf8(c.typed)),
                  QString::fromUtf8(c.name))
            << c.window << " " << c.typed;
    }
    const QDateTime at(QDate(2026, 3, 9), QTime(7, 5));
    EXPECT_EQ(DefaultResultName(QStringLiteral("Mereni4"), at), QStringLiteral("09030705"));
    EXPECT_EQ(DefaultResultName(QStringLiteral("Mereni8"), at), QStringLiteral("09030705.abm"));
}

TEST_F(StartStop, StartNamesTheFileChecksTheDetectorAndRunsTheSeries) {
    rig.t.dialogs.answerText(QStringLiteral("serie"));
    answerConfiguredHv();
    rig.window->clickToolKey(QStringLiteral("start"));
    const auto& prompt = rig.t.dialogs.calls.at(0);
    EXPECT_EQ(prompt.title, QStringLiteral("meno súboru"));
    EXPECT_EQ(rig.codes(), QStringLiteral("3 5 7 8 1 2 9 3 5 7 9"));
    EXPECT_EQ(rig.line.decoded()[0].value, 1);
    EXPECT_EQ(rig.t->run.ResultFilePath, betaPath("serie.BET"));
    EXPECT_EQ(rig.window->resultFile(), betaPath("serie.BET"))
        << "its dishes' spectra lie beside it";
    EXPECT_TRUE(QFile::exists(betaPath("serie.BET")));
    EXPECT_EQ(rig.window->caption(), QStringLiteral("Metóda BETA - STN 75 7612 ") +
                                         betaPath("serie.BET") +
                                         QStringLiteral("  vytvorené: 12.12.2026 10:00"));
    EXPECT_EQ(rig.t->config.DishCount, 1);
    EXPECT_EQ(rig.t->run.FirstEntryFlag, 0);
    EXPECT_FALSE(rig.t->run.StartActive);
    EXPECT_TRUE(rig.window->statusText().contains(QStringLiteral("Predpokladaný komiec")));
    // The series ran to its end and was evaluated; a lone sample has no background to go by.
    EXPECT_TRUE(rig.t->statusBar.text(1).startsWith(QStringLiteral("Chýba meranie pozadia")));
}

// "..BET" holds ".BET" only until it is made safe: the series gets a file with the extension,
// and its log is named after that file.
TEST_F(StartStop, ATypedNameMadeSafeStillGetsTheExtensionAndItsLog) {
    rig.t.dialogs.answerText(QStringLiteral("..BET"));
    answerConfiguredHv();
    rig.window->clickToolKey(QStringLiteral("start"));
    EXPECT_EQ(rig.t->run.ResultFilePath, betaPath("__BET.BET"));
    EXPECT_TRUE(QFile::exists(betaPath("__BET.BET")));
    EXPECT_TRUE(QFile::exists(betaPath("__BET.KOM")));
    EXPECT_FALSE(QFile::exists(betaPath("__BET")));
}

TEST_F(StartStop, CancelledNameEndsTheStartAtOnce) {
    rig.window->setCaption(QStringLiteral("before"));
    rig.t->run.RunState = 2;
    rig.t.dialogs.closeModal();
    rig.window->clickToolKey(QStringLiteral("start"));
    EXPECT_TRUE(rig.line.requests.empty());
    EXPECT_EQ(rig.window->caption(), QStringLiteral("before"));
    EXPECT_EQ(rig.t->run.RunState, 2);
    EXPECT_TRUE(rig.t->run.ResultFilePath.isEmpty());
}

TEST_F(StartStop, AnExistingFileIsOverwrittenOnlyOnYes) {
    QDir(rig.t.dataFolder()).mkpath(QStringLiteral("BETA"));
    QFile old(betaPath("old.BET"));
    ASSERT_TRUE(old.open(QIODevice::WriteOnly));
    old.close();
    rig.t.dialogs.answerText(QStringLiteral("old"));
    rig.t.dialogs.answer(MsgAnswer::No);
    rig.t.dialogs.answerText(QStringLiteral("old"));
    rig.t.dialogs.answer(MsgAnswer::Yes);
    answerConfiguredHv();
    rig.window->clickToolKey(QStringLiteral("start"));
    const auto messages = rig.t.dialogs.messages();
    ASSERT_GE(messages.size(), 2u);
    EXPECT_EQ(messages[0].text,
              QStringLiteral("Súbor s týmto menom už existuje. Chcete ho prepísať ?"));
    EXPECT_EQ(messages[0].title, QStringLiteral("Pozor ..."));
    EXPECT_EQ(rig.t->run.ResultFilePath, betaPath("old.BET"));
}

// A result file name must leave room for the log and the spectra named after it: at most 250
// bytes of UTF-8 with ".BET". A longer name is refused at the prompt and asked again; a name
// that fits goes on to the overwrite question of the file laid there.
TEST(StartKeys, ANameTooLongForAFileIsRefusedAtThePrompt) {
    const QString refusal = QStringLiteral(
        "Názov série je príliš dlhý: názov súboru môže mať najviac 250 znakov vrátane prípony "
        ".BET (písmeno s diakritikou sa ráta za dva).");
    const struct {
        const char* what;
        QString typed;
        bool refused;
    } cases[] = {
        {"300 letters", QString(300, u'A'), true},
        {"246 letters and .BET", QString(246, u'A'), false},
        {"247 letters and .BET", QString(247, u'A'), true},
        {"123 two-byte letters and .BET", QString(123, u'š'), false},
        {"124 two-byte letters and .BET", QString(124, u'š'), true},
    };
    for (const auto& c : cases) {
        RunRig rig;
        SetBetaSettings(rig.t->config);
        rig.fill({{"VZO", "10", "1"}});
        const QString folder = QDir(rig.t.dataFolder()).filePath(QStringLiteral("BETA"));
        ASSERT_TRUE(QDir().mkpath(folder));
        if (!c.refused) {
            QFile existing(QDir(folder).filePath(c.typed + QStringLiteral(".BET")));
            ASSERT_TRUE(existing.open(QIODevice::WriteOnly)) << c.what;
        }
        rig.t.dialogs.answerText(c.typed);
        if (!c.refused) {
            rig.t.dialogs.answer(MsgAnswer::No);
        }
        QString offeredAgain;
        rig.t.dialogs.answerModal([&offeredAgain](QDialog& d) {
            offeredAgain = d.findChild<QLineEdit*>(QStringLiteral("Text1"))->text();
            d.close();
        });
        rig.window->clickToolKey(QStringLiteral("start"));
        // A refused name is offered again to be shortened; otherwise the default name.
        EXPECT_EQ(offeredAgain, c.refused ? c.typed : QStringLiteral("12121000")) << c.what;
        const auto messages = rig.t.dialogs.messages();
        ASSERT_EQ(messages.size(), 1u) << c.what;
        if (c.refused) {
            EXPECT_EQ(messages[0].text, refusal) << c.what;
            EXPECT_EQ(messages[0].icon, MsgIcon::Exclamation) << c.what;
        } else {
            EXPECT_EQ(messages[0].buttons, MsgButtons::YesNo) << c.what;
        }
        EXPECT_TRUE(rig.line.requests.empty()) << c.what;
        EXPECT_TRUE(rig.t->run.ResultFilePath.isEmpty()) << c.what;
        EXPECT_EQ(QDir(folder).entryList(QDir::Files).size(), c.refused ? 0 : 1) << c.what;
    }
}

TEST_F(StartStop, AChangedDetectorEndsTheStartBeforeTheMechanics) {
    rig.line.sim.scenario().faults.detectorChange = 1;
    rig.t.dialogs.answerText(QStringLiteral("a"));
    rig.window->clickToolKey(QStringLiteral("start"));
    EXPECT_EQ(rig.codes(), QStringLiteral("3 5"));
    EXPECT_EQ(rig.t->run.RunState, 2);
    EXPECT_EQ(rig.t->config.DetectorType, 1);
    EXPECT_EQ(rig.t->statusBar.text(1),
              QStringLiteral("Bol zmenený detektor, štart musí byť opakovaný."));
    EXPECT_FALSE(rig.t->run.StartActive);
}

// A start refused for its detector writes no file: the window keeps the caption and the file of
// the series it had, in every window whose method cannot use one detector kind and when the
// automat reports a changed detector, or none, at the check. The menus come back as the detector
// then held says: without one, with every method item off.
TEST(StartKeys, ARefusedDetectorLeavesTheWindowsCaptionAndFile) {
    const struct {
        const char* window;
        qint16 detector;  // the kind the window's method cannot use
        const char* file;
        int foundAtCheck = -1;  // the kind the automat reports at the check instead; -1 none
        qint16 menus = 1;       // the menu state at the start's end
    } cases[] = {
        {"Mereni1", 2, "EP/nova.DEP"},      {"trasa01", 2, "QRV_3R/nova.Q3R"},
        {"Mereni3", 1, "CSN_B/nova.CSN"},   {"Mereni4", 1, "BETA/nova.BET"},
        {"Mereni6", 2, "GEAM/nova.GEM"},    {"Mereni7", 1, "PB210/nova.PBB"},
        {"Mereni9", 2, "PO210/nova.pol"},   {"Mereni10", 1, "AERO_BA/nova.AER"},
        {"Mereni4", 2, "BETA/nova.BET", 1}, {"Mereni4", 2, "BETA/nova.BET", 0, 3},
    };
    for (const auto& c : cases) {
        const bool changedAtCheck = c.foundAtCheck >= 0;
        SCOPED_TRACE(std::string(c.window) +
                     (changedAtCheck ? ", " + std::to_string(c.foundAtCheck) + " at the check"
                                     : std::string()));
        RunRig rig(RunRig::defaultScenario(c.detector));
        rig.t->config.DetectorType = c.detector;
        if (changedAtCheck) {
            rig.line.sim.scenario().faults.detectorChange = c.foundAtCheck;
        }
        MethodWindow& w = rig.t->methodWindows.get(QLatin1String(c.window));
        const QString earlier = QDir(rig.t.dataFolder()).filePath(QStringLiteral("stara"));
        w.setResultFile(earlier);
        w.setCaption(QStringLiteral("Metóda stara ") + earlier);
        rig.t.dialogs.answerText(QStringLiteral("nova"));
        w.clickToolKey(QStringLiteral("start"));

        const QString file = QDir(rig.t.dataFolder()).filePath(QLatin1String(c.file));
        EXPECT_EQ(rig.t->run.RunState, 2);
        if (changedAtCheck) {
            EXPECT_EQ(rig.t->statusBar.text(1),
                      QStringLiteral("Bol zmenený detektor, štart musí byť opakovaný."));
        } else {
            const auto messages = rig.t.dialogs.messages();
            ASSERT_EQ(messages.size(), 1u);
            EXPECT_TRUE(messages[0].text.startsWith(
                QStringLiteral("Pozor, inštalovaný detektor nie je vhodný pre meranie")));
        }
        EXPECT_FALSE(QFile::exists(file));
        EXPECT_EQ(w.caption(), QStringLiteral("Metóda stara ") + earlier);
        EXPECT_EQ(w.resultFile(), earlier);
        EXPECT_EQ(rig.t->run.ResultFilePath, file) << "the log of the check goes beside it";
        EXPECT_FALSE(rig.t->run.StartActive);
        ASSERT_FALSE(rig.menuStates.empty());
        EXPECT_EQ(rig.menuStates.back(), c.menus);
    }
}

TEST_F(StartStop, AStopDuringTheDetectorCheckEndsTheStart) {
    rig.t->run.RowMeasuringTime = 1;
    rig.line.onRequest = [this](const QByteArray& bytes) {
        if (RunRig::codeOf(static_cast<quint8>(bytes[0])) == 5) {
            rig.t.clock.at(rig.t.clock.elapsed() + 0.3,
                           [this] { rig.window->clickToolKey(QStringLiteral("stop")); });
        }
    };
    rig.t.dialogs.answerText(QStringLiteral("a"));
    rig.window->clickToolKey(QStringLiteral("start"));
    EXPECT_FALSE(rig.codes().contains(QLatin1Char('8')));
    EXPECT_EQ(rig.t->run.RunState, 2);
}

// During the start (the mechanics' initialisation) as during the run (a dish's move) the running
// window's start key is off, and a start key pressed in another window is refused where the
// operator can read it, in that window's own status bar: panel 1 is the link's.
TEST(StartKeys, OneStartAtATimeInTheWholeProgram) {
    const QString refused = QStringLiteral("Meranie už prebieha, ďalší štart nie je možný.");
    for (const int code : {8, 9}) {
        SCOPED_TRACE(code);
        RunRig rig;
        rig.fill({{"VZO", "20", "1"}});
        MethodWindow& other = rig.t->methodWindows.get(QStringLiteral("Mereni3"));
        bool pressed = false;
        rig.line.onRequest = [&](const QByteArray& bytes) {
            if (!pressed && RunRig::codeOf(static_cast<quint8>(bytes[0])) == code) {
                pressed = true;
                rig.t.clock.at(rig.t.clock.elapsed() + 0.5, [&] {
                    EXPECT_FALSE(rig.window->toolButtonEnabled(1));
                    other.clickToolKey(QStringLiteral("start"));
                    EXPECT_EQ(other.statusText(), refused);
                    EXPECT_EQ(rig.t->statusBar.text(1), refused);
                });
            }
        };
        rig.t.dialogs.answerText(QStringLiteral("a"));
        rig.t.dialogs.answer(MsgAnswer::Yes).closeModal();
        rig.window->clickToolKey(QStringLiteral("start"));
        EXPECT_TRUE(pressed);
        EXPECT_EQ(rig.t.dialogs.scriptLeft(), 0u);
        EXPECT_EQ(rig.codes().count(QLatin1Char('8')), 1);
        EXPECT_TRUE(rig.window->toolButtonEnabled(1)) << "back after the series";
    }
}

// Once the program is ending (the exit answered "Áno", or the power-failure shutdown begun) the
// start key opens no prompt and sends nothing, and says why in panel 1 and in its window's status
// bar, naming the exit or the power failure. The end begun while the name stood ends the start
// there, whatever name was typed: no command, no file, and the window keeps its own. No other key
// of the tool bar opens its prompt, file or print dialog, spreadsheet or box either, nor changes
// the series; the new series' count asked while the program began to end changes nothing.
TEST(StartKeys, NothingStartsOnceTheProgramIsEnding) {
    const char* const exit = "Program sa ukončuje, nič nové sa už nespustí.";
    const char* const power = "Po výpadku napájania sa program ukončuje, nič nové sa už nespustí.";
    const auto exitConfirmed = [](Program& p) { p.ExitConfirmed = true; };
    const auto powerFailed = [](Program& p) { p.powerSupervision.shutdownStarted = true; };
    const struct {
        const char* what;
        void (*end)(Program&);
        bool whileNameAsked;
        const char* reason;
        const char* key = "start";
    } cases[] = {
        {"after the exit's Áno", exitConfirmed, false, exit},
        {"after the power failure", powerFailed, false, power},
        {"the exit's Áno while the name stood", exitConfirmed, true, exit},
        {"the power failure while the name stood", powerFailed, true, power},
        {"save after the exit's Áno", exitConfirmed, false, exit, "save"},
        {"load after the power failure", powerFailed, false, power, "load"},
        {"novy after the exit's Áno", exitConfirmed, false, exit, "novy"},
        {"novy: the power failure while the count stood", powerFailed, true, power, "novy"},
        {"opa after the power failure", powerFailed, false, power, "opa"},
        {"tisk after the exit's Áno", exitConfirmed, false, exit, "tisk"},
        {"exel after the power failure", powerFailed, false, power, "exel"},
        {"anal after the exit's Áno", exitConfirmed, false, exit, "anal"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        RunRig rig;
        rig.fill({{"VZO", "10", "1"}});
        rig.window->setResultFile(QStringLiteral("earlier.BET"));
        if (c.whileNameAsked) {
            rig.t.whileTextAsked([end = c.end] { end(program()); });
            rig.t.dialogs.answerText(QStringLiteral("serie"));
        } else {
            c.end(*rig.t);
        }
        rig.window->clickToolKey(QLatin1String(c.key));
        EXPECT_EQ(rig.t.dialogs.calls.size(), c.whileNameAsked ? 1u : 0u);
        EXPECT_TRUE(rig.t.serial.writes.empty()) << "not even the probe";
        EXPECT_EQ(rig.t->statusBar.text(1), QString::fromUtf8(c.reason));
        EXPECT_EQ(rig.window->statusText(), QString::fromUtf8(c.reason));
        EXPECT_TRUE(rig.t->run.ResultFilePath.isEmpty());
        EXPECT_EQ(rig.window->resultFile(), QStringLiteral("earlier.BET"));
        EXPECT_FALSE(QDir(rig.t.dataFolder()).exists(QStringLiteral("BETA/serie.BET")));
        EXPECT_FALSE(rig.t->run.StartActive);
        EXPECT_TRUE(rig.window->toolButtonEnabled(1));
        EXPECT_TRUE(rig.menuStates.empty()) << "the menus were never taken";
        EXPECT_EQ(rig.grid().rows(), 2);
        EXPECT_EQ(rig.grid().cell(1, 4), QStringLiteral("10"));
    }
}

// The start key of each window runs its series: after the detector check and the mechanics the
// run asks its HV question, whose Cancel ends it through its end sequence.
TEST(StartKeys, EachWindowRunsItsOwnSeries) {
    const struct {
        const char* window;
        qint16 detector;
        const char* file;
        const char* cancelled;
        qint16 methodId;
    } cases[] = {
        {"Mereni7", 2, "PB210/a.PBB", "Hodnota VN nebyla stanovena, měření bude ukončeno", 7},
        {"Mereni1", 1, "EP/a.DEP", "Hodnota VN nebola určená, meranie bude ukončené", 1},
        {"Mereni3", 2, "CSN_B/a.CSN", "Hodnota VN nebola stanovená, meranie bude ukončené", 3},
        {"Mereni6", 1, "GEAM/a.GEM", "Hodnota VN nebyla stanovena, měření bude ukončeno", 6},
        {"Mereni9", 1, "PO210/a.pol", "Hodnota VN nebyla stanovena, měření bude ukončeno", 9},
        {"Mereni11", 2, "BETA_7613/a.BER", "Hodnota VN nebyla stanovena, měření bude ukončeno", 12},
        {"trasa01", 1, "QRV_3R/a.Q3R", "Hodnota VN nebyla stanovena, měření bude ukončeno", 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.window);
        RunRig rig(RunRig::defaultScenario(c.detector));
        rig.t->config.DetectorType = c.detector;
        rig.t->config.MeasureInterval = 1;
        MethodWindow& w = rig.t->methodWindows.get(QLatin1String(c.window));
        w.grid().setRows(2);
        w.grid().setCell(1, 1, QStringLiteral("VZO"));
        w.grid().setCell(1, 4, QStringLiteral("10"));
        w.grid().setCell(1, 5, QStringLiteral("1"));
        rig.t.dialogs.answerText(QStringLiteral("a"));
        rig.t.dialogs.answer(MsgAnswer::Cancel);
        w.clickToolKey(QStringLiteral("start"));
        EXPECT_EQ(rig.codes(), QStringLiteral("3 5 7 8 9"));
        EXPECT_EQ(rig.t->run.ResultFilePath,
                  QDir(rig.t.dataFolder()).filePath(QLatin1String(c.file)));
        const auto messages = rig.t.dialogs.messages();
        ASSERT_EQ(messages.size(), 2u);
        EXPECT_EQ(messages[1].text, QString::fromUtf8(c.cancelled));
        EXPECT_EQ(rig.t->config.MethodId, c.methodId);
        EXPECT_FALSE(rig.t->run.RunActive);
        EXPECT_FALSE(rig.t->run.StartActive);
        EXPECT_EQ(rig.t.dialogs.scriptLeft(), 0u);
    }
}

// The BETA-ALFA start runs its series on the halves of its grid (one dish here) and asks for its
// voltages, whose No ends it; the aerosol start refuses a scintillation detector in its run.
TEST(StartKeys, TheBetaAlphaAndAerosolWindowsRunTheirSeries) {
    const struct {
        const char* window;
        qint16 detector;
        int rows;
        const char* file;
        const char* codes;
        const char* message;  // its start
        qint16 dishCount;
    } cases[] = {
        {"Mereni8", 2, 4, "BETA_ALFA/a.ABM", "3 5 7 8 9", "Napätie pre meranie BETA : ", 1},
        {"Mereni10", 1, 2, "AERO_BA/a.AER", "3 5 7 8", "Pozor, inštalovaný detektor nie je vhodný",
         1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.window);
        RunRig rig(RunRig::defaultScenario(c.detector));
        rig.t->config.DetectorType = c.detector;
        rig.t->config.MeasureInterval = 1;
        MethodWindow& w = rig.t->methodWindows.get(QLatin1String(c.window));
        rig.window = &w;
        w.grid().setRows(c.rows);
        for (int row = 1; row < c.rows; row += 2) {
            w.grid().setCell(row, 0, QStringLiteral("1"));
            w.grid().setCell(row, 1, QStringLiteral("VZO"));
            w.grid().setCell(row, 4, QStringLiteral("10"));
            w.grid().setCell(row, 5, QStringLiteral("1"));
        }
        rig.t.dialogs.answerText(QStringLiteral("a"));
        rig.t.dialogs.answer(c.detector == 2 ? MsgAnswer::No : MsgAnswer::Ok);
        w.clickToolKey(QStringLiteral("start"));
        EXPECT_EQ(rig.codes(), QLatin1String(c.codes));
        EXPECT_EQ(rig.t->run.ResultFilePath,
                  QDir(rig.t.dataFolder()).filePath(QLatin1String(c.file)));
        EXPECT_EQ(rig.t->config.DishCount, c.dishCount);
        const auto messages = rig.t.dialogs.messages();
        ASSERT_EQ(messages.size(), 1u);
        EXPECT_TRUE(messages[0].text.startsWith(QString::fromUtf8(c.message)));
        EXPECT_FALSE(rig.t->run.RunActive);
        EXPECT_TRUE(rig.keysRestored());
        EXPECT_EQ(rig.t.dialogs.scriptLeft(), 0u);
    }
}

TEST_F(StartStop, StopKeysByWindow) {
    const struct {
        const char* window;
        bool clearsPlateau;
        bool enablesKeys;  // buttons 1 to 8 and the grid
        std::vector<qint16> menus;
        bool sendsStop = false;
        bool closingStep = true;  // the window's run-end estimate
        qint16 detector = 2;
    } cases[] = {
        {"Mereni4", true, false, {}},
        {"Mereni3", true, true, {}},
        {"Mereni7", false, false, {}},
        {"Mereni6", false, false, {1}},
        {"Mereni9", false, true, {}},
        {"Mereni1", true, false, {1}, true, false},  // STOP brings the menus back
        {"Mereni6", false, true, {3}, false, true, 0},
        {"Mereni8", false, true, {1}, true},
        {"Mereni10", false, true, {}},
        {"Mereni11", true, false, {}, false, false},
        {"trasa01", true, true, {}},
    };
    for (const auto& c : cases) {
        MethodWindow& w = window(c.window);
        const std::string name = std::string(c.window) + ", detector " + std::to_string(c.detector);
        for (int key = 1; key <= 8; ++key) {
            w.setToolButtonEnabled(key, key == 2);
        }
        w.grid().setEnabled(false);
        w.setStatusText(QStringLiteral("before"));
        rig.t->config.DetectorType = c.detector;
        rig.menuStates.clear();
        rig.line.requests.clear();
        rig.t->run.RunState = 0;
        rig.t->plateau.PlateauRunActive = -1;
        w.clickToolKey(QStringLiteral("stop"));
        EXPECT_EQ(rig.t->run.RunState, 2) << name;
        EXPECT_EQ(rig.t->plateau.PlateauRunActive == 0, c.clearsPlateau) << name;
        for (int key : {1, 3, 8}) {
            EXPECT_EQ(w.toolButtonEnabled(key), c.enablesKeys) << name << ", key " << key;
        }
        EXPECT_EQ(w.grid().enabled, c.enablesKeys) << name;
        EXPECT_EQ(rig.menuStates, c.menus) << name;
        EXPECT_EQ(rig.codes(), c.sendsStop ? QStringLiteral("6") : QString()) << name;
        EXPECT_EQ(w.statusText() != QStringLiteral("before"), c.closingStep) << name;
    }
}
