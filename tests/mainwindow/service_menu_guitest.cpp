// The service menu in the main window: the close of every item, the working-point window, the
// transfer's room for the spectrum, the efficiency-notice switch and the method switches with
// the configuration they write, also across a restart.
#include "mainwindow/mdi_automat.h"
#include "mainwindow/menu_tables.h"

#include "app/automat_double.h"
#include "app/exit_sequence.h"
#include "app/startup.h"
#include "core/config_file.h"
#include "core/program.h"
#include "methods/grid/install_method_windows.h"
#include "service_code_variable.h"
#include "test_program.h"

#include <QAction>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QMdiArea>
#include <QMdiSubWindow>

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

namespace {

// AUTOMAT.CFG in the test program's data folder. Tests check whether this file exists to tell
// whether the configuration was written.
QString configPath(const TestProgram& p) {
    return QDir(p.dataFolder()).filePath(QStringLiteral("AUTOMAT.CFG"));
}

// The configuration as AUTOMAT.CFG holds it now.
AutomatConfig configOnDisk(const TestProgram& p) {
    // An open failure is reported as a test failure, but the function still returns whatever
    // decodeConfig makes of the read.
    QFile file(configPath(p));
    EXPECT_TRUE(file.open(QIODevice::ReadOnly));
    return decodeConfig(file.readAll());
}

// A shown main window with the real method windows, in demonstration mode, every optional
// method offered.
struct ServiceWindowRig {
    ServiceWindowRig() {
        // Port 0 gives demonstration mode. Each optional method flag is set to -1, the value the
        // switch tests read as offered, where 0 means withdrawn.
        AutomatConfig& c = p->config;
        c.CommPortNumber = 0;
        c.DetectorType = 1;
        c.MagazineSize = 16;
        c.ChannelCount = 256;
        c.MethodId = 5;
        for (qint16 AutomatConfig::*flag :
             {&AutomatConfig::GeamEnabled, &AutomatConfig::Pb210Enabled,
              &AutomatConfig::BetaAlfaEnabled, &AutomatConfig::Po210Enabled,
              &AutomatConfig::AerosolEnabled, &AutomatConfig::Beta7613Enabled,
              &AutomatConfig::Ra226Enabled}) {
            c.*flag = -1;
        }
        // Method windows are installed before MDIautomat is constructed. SetMenuState(1) and
        // ShowMethodSwitches run after show, and give every test its starting menu state.
        InstallMethodWindows();
        window = std::make_unique<MDIautomat>();
        window->setProgramExit(std::make_unique<ExitSequence>());
        window->resize(1000, 700);
        window->show();
        window->SetMenuState(1);
        window->ShowMethodSwitches();
    }
    QAction* item(const char* name) const { return window->menuItem(QLatin1String(name)); }
    // Looks up a method's subwindow and shows it at normal size, so a test can then tell whether
    // an item minimised it.
    QMdiSubWindow* shown(const char* name) {
        QMdiSubWindow* sub = window->methodSubWindow(QLatin1String(name));
        sub->showNormal();
        return sub;
    }

    TestProgram p;
    std::unique_ptr<MDIautomat> window;
};

// The same rig as a fixture, for the TEST_F tests that need a single setup.
class ServiceMenuTest : public ::testing::Test, public ServiceWindowRig {};

TEST(ServiceMenu, EveryItemEndsWithTheMenuOpenedAgainAndServisInPanel1) {
    // Each case gives the item passed to m21_Click, an optional setup run before it, whether the
    // menu is reopened by sending "%e", and the text expected in status panel 1.
    const struct {
        qint16 item;
        std::function<void(TestProgram&)> before;
        bool reopens;
        const char* panel;
    } cases[] = {
        {0, {}, false, "SERVIS"},
        {4, {}, false, "SERVIS"},
        {1, {}, true, "SERVIS"},
        {7, {}, true, "SERVIS"},
        {22, {}, true, "SERVIS"},
        {30, {}, true, "SERVIS"},
        {33, {}, true, "SERVIS"},
        {34, [](TestProgram& p) { p.dialogs.closeModal(); }, true, "SERVIS"},
        {3, [](TestProgram& p) { p.dialogs.closeModal(); }, true, "SERVIS"},
        // A series' refusal also stays in its window's status bar.
        {3,
         [](TestProgram& p) {
             p->run.RunActive = true;
             p->run.SeriesWindow = QStringLiteral("Mereni4");
         },
         true, "Servisný príkaz nebol vyslaný: prebieha meranie."},
        {2, [](TestProgram& p) { p->link.CommandInProgress = true; }, true,
         "Servisný príkaz nebol vyslaný: automat ešte neodpovedal na predchádzajúci príkaz."},
        {11,
         [](TestProgram& p) {
             p->run.StartActive = true;
             p->run.SeriesWindow = QStringLiteral("Mereni4");
         },
         true, "Servisný príkaz nebol vyslaný: prebieha meranie."},
        // With a port and an automat that does not answer, the probe's report stays.
        {1, [](TestProgram& p) { p->config.CommPortNumber = 1; }, true, "Neprišla odpoveď !"},
        // Once a power failure's shutdown has begun, no menu opens over its countdown.
        {7, [](TestProgram& p) { p->powerSupervision.shutdownStarted = true; }, false, "Stav QRV3"},
        // Nor over the exit once it was answered "Áno".
        {7, [](TestProgram& p) { p->ExitConfirmed = true; }, false, "Stav QRV3"},
        // "&7-Stop" while a record comes: the stop is held until it is whole, and nothing stands
        // over its notice meanwhile.
        {7,
         [](TestProgram& p) {
             p->config.CommPortNumber = 1;
             p->link.CommandInProgress = true;
             p->link.ActiveCommand = 7;
         },
         false, "STOP sa vykoná po odpovedi automatu na príkaz č.:7."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.item);
        // Each case gets a fresh rig. Mereni4's status is preset to "odhad", so the check can tell
        // whether the panel text reached it: only when the run's SeriesWindow names Mereni4 should
        // its status equal the panel text.
        ServiceWindowRig r;
        MethodWindow& beta = r.p->methodWindows.get(QStringLiteral("Mereni4"));
        beta.setStatusText(QStringLiteral("odhad"));
        if (c.before) {
            c.before(r.p);
        }
        r.window->m21_Click(c.item);
        EXPECT_EQ(beta.statusText(), r.p->run.SeriesWindow == beta.name()
                                         ? QString::fromUtf8(c.panel)
                                         : QStringLiteral("odhad"));
        // A reopen shows up as exactly one sent key sequence, "%e", with wait false; without a
        // reopen, no keys are sent.
        const std::vector<FakeDesktop::Keys>& keys = r.p.desktop.sentKeys;
        if (c.reopens) {
            ASSERT_EQ(keys.size(), 1u);
            EXPECT_EQ(keys[0].keys, QStringLiteral("%e"));
            EXPECT_FALSE(keys[0].wait);
        } else {
            EXPECT_TRUE(keys.empty());
        }
        EXPECT_EQ(r.p->statusBar.text(1), QString::fromUtf8(c.panel));
        // Every answer scripted for the fake dialogs must have been used up.
        EXPECT_EQ(r.p.dialogs.scriptLeft(), 0u);
    }
}

// Once the program is ending (the exit answered "Áno", or the power-failure shutdown begun) no
// item acts but "&7-Stop": none opens a prompt, a dialog or a window, sends anything, writes the
// configuration or opens the menu again, and panel 1 names the exit or the power failure.
TEST(ServiceMenu, OnceTheProgramIsEndingNoItemButTheStopActs) {
    // Each way of ending, with the refusal text it leaves in panel 1.
    const struct {
        const char* what;
        void (*end)(Program&);
        const char* panel;
    } ends[] = {
        {"the exit's Áno", [](Program& p) { p.ExitConfirmed = true; },
         "Servisný príkaz nebol vyslaný: program sa ukončuje."},
        {"the power failure", [](Program& p) { p.powerSupervision.shutdownStarted = true; },
         "Servisný príkaz nebol vyslaný: po výpadku napájania sa program ukončuje."},
    };
    for (const auto& end : ends) {
        // Every captioned service entry is tried under each ending, except index 7, the Stop,
        // which still acts.
        for (const ServiceMenuEntry& entry : kServiceMenu) {
            if (entry.caption == nullptr || entry.index == 7) {
                continue;
            }
            SCOPED_TRACE(std::string(end.what) + ", " + entry.caption);
            ServiceWindowRig r;
            // Port 1 makes a send possible, so any write would show up in serial.writes.
            r.p->config.CommPortNumber = 1;
            const AutomatConfig before = r.p->config;
            // Counts the visible MDI subwindows, so the check after the click catches any item
            // that shows a window.
            const auto shown = [&r] {
                const auto subs = r.window->mdiArea()->subWindowList();
                return std::count_if(subs.begin(), subs.end(),
                                     [](const QMdiSubWindow* sub) { return sub->isVisible(); });
            };
            const auto shownBefore = shown();
            end.end(*r.p);
            r.window->m21_Click(entry.index);
            EXPECT_TRUE(r.p.dialogs.calls.empty());
            EXPECT_TRUE(r.p.serial.writes.empty());
            EXPECT_TRUE(r.p.desktop.sentKeys.empty()) << "the menu opened again";
            EXPECT_EQ(shown(), shownBefore);
            EXPECT_FALSE(QFile::exists(configPath(r.p)));
            // Compares the encoded bytes, so no field of the configuration in memory may change.
            EXPECT_EQ(encodeConfig(r.p->config), encodeConfig(before));
            EXPECT_EQ(r.p->statusBar.text(1), QString::fromUtf8(end.panel));
        }
    }
}

// "&5" 60 s, "&6-Štart", and "&7-Stop" chosen 30 s into the count, over a line that loses STOP:
// STOP goes out again while it gets no answer, three sends at most. Once every one was lost the
// automat may be counting on, and the count's item leaves that in panel 1, not "SERVIS". After an
// earlier STOP went unanswered, "&5" stops that count first, and says its own once it is stopped.
TEST(ServiceMenu, AStopLeftUnansweredStaysInPanel1AfterTheCountsItem) {
    // Each case gives how many STOPs the line loses, whether an earlier STOP is preset as
    // unanswered, whether "&6" and "&7" follow "&5", the STOP sends expected, and panel 1's text.
    const struct {
        const char* name;
        int lost;
        bool earlierStopUnanswered;
        bool count;  // "&6-Štart" and "&7-Stop" after "&5"
        int stops;
        const char* panel;
    } cases[] = {
        {"STOP answered", 0, false, true, 1, "SERVIS"},
        {"STOP lost once", 1, false, true, 2, "SERVIS"},
        {"STOP lost thrice", 3, false, true, 3, "Neprišla odpoveď na príkaz STOP."},
        {"only \"&5\", after an earlier STOP went unanswered", 0, true, false, 1, "SERVIS"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const int lost = c.lost;
        ServiceWindowRig r;
        r.p->config.CommPortNumber = 1;
        if (c.earlierStopUnanswered) {
            // Preset as if one earlier STOP went unanswered; "&5" then sends one STOP of its own
            // before its count, so stops is 1.
            r.p->link.Count = AutomatCount::StopUnanswered;
            r.p->link.UnansweredStops = 1;
        }
        int stops = 0;
        // A single-byte write of value 6 counts as a STOP and gets no reply while the count is
        // within lost. Every other write, and later STOPs, get their first byte echoed after 0.01.
        // Example: lost 1 leaves the first STOP silent and echoes the second, so stops ends at 2.
        r.p.serial.responder = [&stops, lost](const QByteArray& written) {
            using Reply = FakeSerialLine::Reply;
            if (written == QByteArray(1, '\x06') && ++stops <= lost) {
                return std::vector<Reply>{};
            }
            // The echo of the probe, of STOP and of each command's first byte.
            return std::vector<Reply>{{written.left(1), 0.01}};
        };
        // "60" answers the prompt of "&5" for the count's length.
        r.p.dialogs.answerText(QStringLiteral("60"));
        r.window->m21_Click(5);
        if (c.count) {
            // "&7" is scheduled on the fake clock 30 s ahead, so it fires during the count that
            // "&6" then starts.
            r.p.clock.at(r.p.clock.elapsed() + 30, [&r] { r.window->m21_Click(7); });
            r.window->m21_Click(6);
        }
        EXPECT_EQ(stops, c.stops);
        EXPECT_EQ(r.p->statusBar.text(1).toStdString(), c.panel);
    }
}

// Item 0 restores a maximised working-point window to normal size and makes it the active
// subwindow.
TEST_F(ServiceMenuTest, TheWorkingPointWindowComesBackAtItsNormalSize) {
    QMdiSubWindow* sub = window->workingPointSubWindow();
    sub->showMaximized();
    item("m21(0)")->trigger();
    EXPECT_TRUE(sub->isVisible());
    EXPECT_FALSE(sub->isMaximized());
    EXPECT_FALSE(sub->isMinimized());
    EXPECT_EQ(window->mdiArea()->activeSubWindow(), sub);
}

TEST_F(ServiceMenuTest, TheTransferMinimisesTheAlphaBetaWindowsForTheSpectrum) {
    QMdiSubWindow* beta = shown("Mereni4");
    QMdiSubWindow* aerosol = shown("Mereni10");
    int spectrumShown = 0;
    // Counts the spectrum window requests, so the test can prove the transfer asks for the
    // spectrum exactly once.
    p->requests.ShowSpectrumWindow = [&] { ++spectrumShown; };
    item("m21(4)")->trigger();
    EXPECT_EQ(spectrumShown, 1);
    EXPECT_TRUE(beta->isMinimized());
    EXPECT_TRUE(p->methodWindows.isLoaded(QStringLiteral("Mereni4")));
    EXPECT_FALSE(aerosol->isMinimized()) << "only Mereni1, 3, 4 and 6";
    EXPECT_FALSE(p->methodWindows.isLoaded(QStringLiteral("Mereni1"))) << "not made for it";
}

// Both modes start on and the check is set. Each trigger flips the check and writes both modes to
// disk: 0 when off, -1 when on.
TEST_F(ServiceMenuTest, TheEfficiencyNoticeSwitchWritesBothModes) {
    p->config.EfficiencyNoticeMode = -1;
    p->config.EfficiencyNoticeModePar5 = -1;
    item("m21(33)")->setChecked(true);

    item("m21(33)")->trigger();
    EXPECT_FALSE(item("m21(33)")->isChecked());
    EXPECT_EQ(configOnDisk(p).EfficiencyNoticeMode, 0);
    EXPECT_EQ(configOnDisk(p).EfficiencyNoticeModePar5, 0);

    item("m21(33)")->trigger();
    EXPECT_TRUE(item("m21(33)")->isChecked());
    EXPECT_EQ(configOnDisk(p).EfficiencyNoticeMode, -1);
    EXPECT_EQ(configOnDisk(p).EfficiencyNoticeModePar5, -1);
}

TEST(ServiceMenu, EachMethodSwitchWithdrawsAndOffersItsMethod) {
    // Each case gives a switch item, its config flag, the method menu item it controls, the
    // method's window, and whether that window stays loaded.
    const struct {
        const char* check;
        qint16 AutomatConfig::*flag;
        const char* methodItem;
        const char* window;
        bool staysLoaded;  // minimises instead
    } cases[] = {
        {"m21(37)", &AutomatConfig::GeamEnabled, "m2_4", "Mereni6", true},
        {"m21(38)", &AutomatConfig::Pb210Enabled, "m2_7", "Mereni7", true},
        {"m21(39)", &AutomatConfig::BetaAlfaEnabled, "m2_8", "Mereni8", false},
        {"m21(40)", &AutomatConfig::Po210Enabled, "m2_5", "Mereni9", false},
        {"m21(41)", &AutomatConfig::AerosolEnabled, "m2_11", "Mereni10", false},
        {"m21(42)", &AutomatConfig::Beta7613Enabled, "m2_12", "Mereni11", false},
        {"m21(43)", &AutomatConfig::Ra226Enabled, "m2_13", "trasa01", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.check);
        ServiceWindowRig r;
        Program& p = *r.p;
        // Withdrawing a method resets MethodId from 5 to 1, both in memory and in the file on
        // disk.
        p.config.MethodId = 5;
        ASSERT_TRUE(r.item(c.check)->isChecked());
        ASSERT_TRUE(r.item(c.methodItem)->isEnabled());
        QMdiSubWindow* sub = r.shown(c.window);

        r.item(c.check)->trigger();
        EXPECT_FALSE(r.item(c.check)->isChecked());
        EXPECT_FALSE(r.item(c.methodItem)->isEnabled());
        EXPECT_EQ(p.config.*c.flag, 0);
        EXPECT_EQ(configOnDisk(r.p).*c.flag, 0);
        EXPECT_EQ(p.config.MethodId, 1);
        EXPECT_EQ(configOnDisk(r.p).MethodId, 1);
        EXPECT_EQ(p.methodWindows.isLoaded(QLatin1String(c.window)), c.staysLoaded);
        if (c.staysLoaded) {
            EXPECT_TRUE(sub->isMinimized());
        }
        // A run's end switches the method menu by the flags: the item stays off.
        r.window->SetMenuState(0);
        r.window->SetMenuState(1);
        EXPECT_FALSE(r.item(c.methodItem)->isEnabled());

        // A second trigger offers the method again: check and menu item back on, -1 written to
        // disk, and "SERVIS" in panel 1.
        r.item(c.check)->trigger();
        EXPECT_TRUE(r.item(c.check)->isChecked());
        EXPECT_TRUE(r.item(c.methodItem)->isEnabled());
        EXPECT_EQ(configOnDisk(r.p).*c.flag, -1);
        EXPECT_EQ(r.p->statusBar.text(1), QStringLiteral("SERVIS"));
    }
}

TEST_F(ServiceMenuTest, NoMethodIsWithdrawnDuringARun) {
    // During a run the switch refuses: flag, method, window and menu stay as they were, and no
    // file is written.
    p->run.RunActive = true;
    p->config.MethodId = 8;
    shown("Mereni8");
    item("m21(39)")->trigger();
    EXPECT_TRUE(item("m21(39)")->isChecked());
    EXPECT_TRUE(item("m2_8")->isEnabled());
    EXPECT_EQ(p->config.BetaAlfaEnabled, -1);
    EXPECT_EQ(p->config.MethodId, 8);
    EXPECT_TRUE(p->methodWindows.isLoaded(QStringLiteral("Mereni8")));
    EXPECT_FALSE(QFile::exists(configPath(p)));
    EXPECT_EQ(p->statusBar.text(1),
              QStringLiteral("Metódy merania nie je možné meniť, kým prebieha meranie."));
}

TEST_F(ServiceMenuTest, AnUnsavedSeriesKeepsItsMethodWhenTheOperatorSaysNo) {
    // Mereni9's grid holds an unsaved edit. The single question answered No leaves the switch, the
    // flag and the cell unchanged.
    shown("Mereni9");
    DishGrid& grid = p->methodWindows.get(QStringLiteral("Mereni9")).grid();
    grid.setCell(1, 3, QStringLiteral("vzorka"));
    grid.setModified(true);
    p.dialogs.answer(MsgAnswer::No);
    item("m21(40)")->trigger();
    ASSERT_EQ(p.dialogs.messages().size(), 1u);
    EXPECT_TRUE(item("m21(40)")->isChecked());
    EXPECT_EQ(p->config.Po210Enabled, -1);
    EXPECT_EQ(grid.cell(1, 3), QStringLiteral("vzorka"));
}

// Withdrawn in one run of the program, the method stays withdrawn in the next. The switches
// are shown in service mode only.
TEST(ServiceMenu, AMethodSwitchSurvivesARestart) {
    // Matches the files' ServiceCodeField "ABCDE", so the service-mode switches can be reached.
    const ServiceCodeVariable code(QByteArray("ABCDE"));
    // Writes the given bytes as AUTOMAT.CFG, then runs the startup on a new main window and
    // expects 0. Each run therefore starts only from the file the previous run left.
    const auto startWith = [](TestProgram& p, const QByteArray& file) {
        QFile out(configPath(p));
        EXPECT_TRUE(out.open(QIODevice::WriteOnly));
        EXPECT_EQ(out.write(file), file.size());
        out.close();
        auto window = std::make_unique<MDIautomat>();
        EXPECT_EQ(RunStartup(*window), 0);
        return window;
    };
    // The first start offers Beta-alfa and aerosol through their flags.
    AutomatConfig first = StartConfig(0, 1, 5);
    first.ServiceCodeField = QStringLiteral("ABCDE");
    first.BetaAlfaEnabled = -1;
    first.AerosolEnabled = -1;
    QByteArray written;
    {
        TestProgram p;
        AutomatDouble automat(p);
        auto window = startWith(p, encodeConfig(first));
        ASSERT_TRUE(window->menuItem(QStringLiteral("m2_8"))->isEnabled());
        ASSERT_TRUE(window->isReachable(QStringLiteral("m21(39)")));
        window->menuItem(QStringLiteral("m21(39)"))->trigger();
        window->menuItem(QStringLiteral("m21(41)"))->trigger();
        QFile file(configPath(p));
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        written = file.readAll();
    }
    {
        // Second run: both methods stay withdrawn and MethodId is 1. Switching m21(39) on writes
        // the file again.
        TestProgram p;
        AutomatDouble automat(p);
        auto window = startWith(p, written);
        EXPECT_FALSE(window->menuItem(QStringLiteral("m2_8"))->isEnabled());
        EXPECT_FALSE(window->menuItem(QStringLiteral("m21(39)"))->isChecked());
        EXPECT_FALSE(window->menuItem(QStringLiteral("m2_11"))->isEnabled());
        EXPECT_FALSE(window->menuItem(QStringLiteral("m21(41)"))->isChecked());
        EXPECT_EQ(p->config.MethodId, 1);
        window->menuItem(QStringLiteral("m21(39)"))->trigger();
        QFile file(configPath(p));
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        written = file.readAll();
    }
    // Third run: only the method offered again returns, and aerosol stays withdrawn.
    TestProgram p;
    AutomatDouble automat(p);
    auto window = startWith(p, written);
    EXPECT_TRUE(window->menuItem(QStringLiteral("m2_8"))->isEnabled());
    EXPECT_TRUE(window->menuItem(QStringLiteral("m21(39)"))->isChecked());
    EXPECT_FALSE(window->menuItem(QStringLiteral("m2_11"))->isEnabled());
}

}  // namespace
