// The main window: its menus, the method menu, the status bar, the close request and the quit
// timer.
#include "mainwindow/mdi_automat.h"

#include "app/exit_sequence.h"

#include "core/program.h"
#include "detector/plateau_file.h"
#include "detector/windows/napeti.h"
#include "expect_warnings.h"
#include "link/command_executor.h"
#include "mainwindow/menu_state.h"
#include "mainwindow/menu_tables.h"
#include "methods/grid/dish_grid_view.h"
#include "methods/grid/install_method_windows.h"
#include "test_program.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenuBar>
#include <QPrintDialog>
#include <QPrinter>
#include <QProgressBar>
#include <QScreen>
#include <QStatusBar>
#include <QTest>
#include <QTimer>
#include <QToolBar>

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>

namespace {

QStringList visibleWindows(const MDIautomat& window) {
    QStringList out;
    for (QMdiSubWindow* sub : window.mdiArea()->subWindowList()) {
        if (sub->isVisible()) {
            out << sub->windowTitle();
        }
    }
    return out;
}

// A shown main window with the real method windows.
struct WindowRig {
    // Registers the method windows before the frame is built, then gives the frame a fixed
    // 1000×700 size so the tiling checks have a known viewport, and shows it so isVisible checks
    // mean something.
    WindowRig() {
        InstallMethodWindows();
        window = std::make_unique<MDIautomat>();
        // Gives the window an ExitSequence as its way out; the close and quit-timer tests then
        // read its effects through p.desktop.
        window->setProgramExit(std::make_unique<ExitSequence>());
        window->resize(1000, 700);
        window->show();
    }
    // Counts the messages the scripted dialogs have shown; the exit tests use it as the number of
    // exit questions asked.
    std::size_t questions() const { return p.dialogs.messages().size(); }

    // Declared before window, so the program exists while the window is made and is destroyed
    // after it, because members are destroyed in reverse order; the window still finds its program
    // when it goes and removes its hooks.
    TestProgram p;
    std::unique_ptr<MDIautomat> window;
};

// Each TEST_F gets a fresh program and a fresh, shown main window from the rig.
class MainWindowTest : public ::testing::Test, public WindowRig {};

TEST_F(MainWindowTest, MenusCarryTheirCaptionsAndShortcuts) {
    // Captions keep their "&" mnemonic, and shortcuts are compared in QKeySequence's text form; an
    // empty string means the item has no shortcut.
    const struct {
        const char* item;
        const char* caption;
        const char* shortcut;
    } cases[] = {
        {"men1", "&Systém", ""},
        {"m12", "&Nastavenia tlačiarne", ""},
        {"m13", "&Konfigurácia automatu", "Ctrl+A"},
        {"m14", "&Voľlba portu RS232", ""},
        {"m17", "&Ukončenie programu", "Ctrl+X"},
        {"men2", "&Metódy merania", ""},
        {"m2_1", "Metóda ALFA - STN 75 7611 (odsek č.4)", "F4"},
        {"m2_5", "Metóda ALFA - ČSN 75 7626 (Po-210)", "F11"},
        {"m2_6", "Metóda BETA - STN 75 7612", "F8"},
        {"m2_11", "Metóda merania aerosólov ALFA", "Ctrl+F12"},
        {"m2_13", "Metóda QRV3 - Ra-226", "Ctrl+F7"},
        {"m2_10", "S&ervis", ""},
        {"m21(0)", "&0-Stanovenie pracovného bodu", "Ctrl+N"},
        {"m21(21)", "&L-Intervaly pri nastavovaní VN ", ""},
        {"m21(32)", "Štatistika", "Ctrl+Shift+F12"},
        {"m21(43)", "Metóda QRV-3R", ""},
        {"men3", "&Okná", ""},
        {"m3(1)", "&Kaskáda", "Shift+F5"},
        {"m3(2)", "&Dlaždice", "Shift+F4"},
        {"m3(3)", "&Usporiadať ikony", ""},
        {"men4", "?", ""},
        {"g1(2)", "LOG Y-ová osa", ""},
    };
    // The ASSERT stops the test at the first missing item, because later checks would dereference
    // a null action.
    for (const auto& c : cases) {
        const QAction* item = window->menuItem(QLatin1String(c.item));
        ASSERT_NE(item, nullptr) << c.item;
        EXPECT_EQ(item->text(), QString::fromUtf8(c.caption)) << c.item;
        EXPECT_EQ(item->shortcut().toString(), QLatin1String(c.shortcut)) << c.item;
    }
    EXPECT_TRUE(window->menuItem(QStringLiteral("M2_ODD"))->isSeparator());
    // The caption carries "\tCtrl+C" as text while the action's shortcut stays empty, so the key
    // is only written in the menu and is not bound to this action.
    EXPECT_EQ(window->menuItem(QStringLiteral("gr1"))->text(), QStringLiteral("Kopírovať\tCtrl+C"));
    EXPECT_TRUE(window->menuItem(QStringLiteral("gr1"))->shortcut().isEmpty());
    // Hidden items still exist: menuItem finds them, and only their visibility is off.
    for (const char* hidden : {"m15", "m2_2", "men3", "g", "gr"}) {
        EXPECT_FALSE(window->menuItem(QLatin1String(hidden))->isVisible()) << hidden;
    }
    EXPECT_TRUE(window->menuItem(QStringLiteral("m15"))->isChecked());
    // Service items 37 to 43 start checked; serviceItemName builds the same object names the menu
    // uses for them.
    for (int i = 37; i <= 43; ++i) {
        EXPECT_TRUE(window->menuItem(serviceItemName(i))->isChecked()) << i;
    }
    for (const char* pictured : {"m12", "m13", "m14", "m17", "m2_1", "m2_3", "m2_4", "m2_5", "m2_6",
                                 "m2_7", "m2_8", "m2_11", "m2_12", "m2_13"}) {
        EXPECT_FALSE(window->menuItem(QLatin1String(pictured))->icon().isNull()) << pictured;
    }
    // The title is compared exactly, including its trailing spaces.
    EXPECT_EQ(window->windowTitle(), QStringLiteral("ALFA / BETA automat KIRNO   "));
    EXPECT_FALSE(window->toolbar1()->isVisible()) << "nothing shows the tool bar";
    EXPECT_FALSE(window->toolbar1()->toggleViewAction()->isVisible());
}

TEST_F(MainWindowTest, EachMethodItemBringsItsWindowAloneWithItsCaption) {
    // The three numbers differ from item to item: m2_5 passes 9 and sets MethodId 9, m2_6 passes 6
    // but opens Mereni4 and sets 5, and m2_13 passes 12, opens trasa01 and sets 2.
    const struct {
        const char* item;
        qint16 index;  // what the item passes to m2_Click
        const char* caption;
        const char* window;
        qint16 methodId;
    } cases[] = {
        {"m2_1", 1, "Metóda ALFA - STN 75 7611 (odsek č.4)", "Mereni1", 1},
        {"m2_3", 3, "Metóda ALFA - STN 75 7611 (odsek č.5)", "Mereni3", 3},
        {"m2_4", 4, "Metóda ALFA - DIAMO GEAM", "Mereni6", 6},
        {"m2_5", 9, "Metóda ALFA - ČSN 75 7626 (Po-210)", "Mereni9", 9},
        {"m2_6", 6, "Metóda BETA - STN 75 7612", "Mereni4", 5},
        {"m2_7", 7, "Metóda BETA - Pb-210", "Mereni7", 7},
        {"m2_8", 8, "Metóda BETA - ALFA", "Mereni8", 8},
        {"m2_11", 10, "Metóda merania aerosólov ALFA", "Mereni10", 10},
        {"m2_12", 11, "Metóda BETA ČSN 75 7613", "Mereni11", 12},
        {"m2_13", 12, "Metóda QRV3 - Ra-226", "trasa01", 2},
    };
    for (const auto& c : cases) {
        const QString caption = QString::fromUtf8(c.caption);
        // Each route must leave only the chosen window visible, set the method id, give the window
        // its caption, and show it unminimised and filling the whole viewport.
        const auto check = [&](const char* how) {
            const std::string name = std::string(c.item) + " " + how;
            EXPECT_EQ(visibleWindows(*window), QStringList{caption}) << name;
            EXPECT_EQ(p->config.MethodId, c.methodId) << name;
            EXPECT_EQ(p->methodWindows.get(QLatin1String(c.window)).caption(), caption) << name;
            const QMdiSubWindow* shown = window->methodSubWindow(QLatin1String(c.window));
            EXPECT_FALSE(shown->isMinimized()) << name;
            EXPECT_EQ(shown->geometry(), window->mdiArea()->viewport()->rect()) << name;
        };
        // The reset to -1 means each route has to set the method id itself; a value left from the
        // previous route would otherwise pass.
        p->config.MethodId = -1;
        // The item is enabled first, so the trigger does not depend on which items the window's
        // starting menu state leaves on.
        window->menuItem(QLatin1String(c.item))->setEnabled(true);
        window->menuItem(QLatin1String(c.item))->trigger();
        check("triggered");
        p->config.MethodId = -1;
        window->m2_Click(c.index);
        check("by its index");
    }
}

TEST_F(MainWindowTest, IndicesWithoutAWindowOnlyTile) {
    // One method window is shown first, so the loop can check that the other indices leave it as
    // the only visible window.
    window->m2_Click(1);
    p->config.MethodId = 7;
    // For each index that maps to no window, MethodId keeps the 7 set just before and the visible
    // count stays at 1.
    for (qint16 index : {2, 5, 0, 13}) {
        window->m2_Click(index);
        EXPECT_EQ(p->config.MethodId, 7) << index;
        EXPECT_EQ(visibleWindows(*window).size(), 1) << index;
    }
}

TEST_F(MainWindowTest, ChoosingTheFrontWindowAgainKeepsItsSeries) {
    window->m2_Click(6);
    // A value is written into the BETA grid, then the same window is chosen again, directly and
    // after switching to another method; the value must survive both.
    p->methodWindows.get(QStringLiteral("Mereni4")).grid().setCell(1, 3, QStringLiteral("voda"));
    window->m2_Click(6);
    EXPECT_EQ(p->methodWindows.get(QStringLiteral("Mereni4")).grid().cell(1, 3),
              QStringLiteral("voda"));
    window->m2_Click(1);
    window->m2_Click(6);
    EXPECT_EQ(p->methodWindows.get(QStringLiteral("Mereni4")).grid().cell(1, 3),
              QStringLiteral("voda"));
}

TEST_F(MainWindowTest, ResizingTheFrameTilesTheShownWindowAgain) {
    window->m2_Click(6);
    window->resize(1200, 900);
    // The resize arrives as an event, so it is processed before the geometry is compared with the
    // new viewport.
    QCoreApplication::processEvents();
    const QMdiSubWindow* shown = window->methodSubWindow(QStringLiteral("Mereni4"));
    EXPECT_EQ(shown->geometry(), window->mdiArea()->viewport()->rect());
}

TEST_F(MainWindowTest, TilingStacksOrSetsSideBySide) {
    QMdiSubWindow* a = window->methodSubWindow(QStringLiteral("Mereni1"));
    QMdiSubWindow* b = window->methodSubWindow(QStringLiteral("Mereni4"));
    // Both windows are brought to normal state first, because minimised windows would not take
    // part in the tiling sums.
    a->showNormal();
    b->showNormal();
    const QRect area = window->mdiArea()->viewport()->rect();
    // Index 2 stacks the windows: full width, and their heights add up to the viewport height.
    // Index 3 sets them side by side: full height, and their widths add up.
    window->m3_Click(2);
    EXPECT_EQ(a->width(), area.width());
    EXPECT_EQ(a->height() + b->height(), area.height());
    window->m3_Click(3);
    EXPECT_EQ(a->height(), area.height());
    EXPECT_EQ(a->width() + b->width(), area.width());
}

TEST_F(MainWindowTest, ShortcutsOfDisabledItemsAndMenusDoNothing) {
    window->activateWindow();
    // Window-context shortcuts act only in the active window, so the test waits until the frame is
    // active before pressing keys.
    ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
    const struct {
        const char* name;
        qint16 menuState;
        Qt::Key key;
        qint16 methodId;
    } cases[] = {
        {"enabled", 1, Qt::Key_F8, 5},
        {"item off without a detector", 3, Qt::Key_F8, -1},
        {"the method menu off while busy", 0, Qt::Key_F4, -1},
        {"flag off", 1, Qt::Key_F7, -1},
    };
    for (const auto& c : cases) {
        p->config.MethodId = -1;
        p->config.GeamEnabled = 0;
        // Each case passes through state 1 before its own state, so it does not inherit what the
        // previous case left.
        window->SetMenuState(1);
        window->SetMenuState(c.menuState);
        QTest::keyClick(window.get(), c.key);
        EXPECT_EQ(p->config.MethodId, c.methodId) << c.name;
    }
    // With the menus back on, Ctrl+O and Shift+F5 target the hidden "&Okná" menu and its item; no
    // dialog may open from either.
    window->SetMenuState(1);
    QTest::keyClick(window.get(), Qt::Key_O, Qt::ControlModifier);
    QTest::keyClick(window.get(), Qt::Key_F5, Qt::ShiftModifier);  // the hidden "&Okná"
    EXPECT_TRUE(p.dialogs.calls.empty());
}

TEST_F(MainWindowTest, TheServiceMenuStaysUsableWhileBusy) {
    // State 0 leaves the service item reachable while the BETA item, the port item and the help
    // menu are not.
    window->SetMenuState(0);
    EXPECT_TRUE(window->isReachable(QStringLiteral("m21(0)")));
    EXPECT_FALSE(window->isReachable(QStringLiteral("m2_6")));
    EXPECT_FALSE(window->isReachable(QStringLiteral("m14")));
    EXPECT_FALSE(window->isReachable(QStringLiteral("men4")));
}

TEST_F(MainWindowTest, NoToTheExitQuestionKeepsTheProgramRunning) {
    // The three routes are the exit item by index, the close box and the item's action; each one
    // must ask once, so the count after the loop is 3.
    for (const auto& close : std::initializer_list<std::function<void()>>{
             [&] { window->m1_Click(7); }, [&] { window->close(); },
             [&] { window->menuItem(QStringLiteral("m17"))->trigger(); }}) {
        // The No answer is queued before each close, so the scripted question returns it at once.
        p.dialogs.answer(MsgAnswer::No);
        close();
        EXPECT_TRUE(window->isVisible());
        EXPECT_EQ(p->QuitFlag, 0);
        // A quit-timer tick after the refused close must end nothing, since QuitFlag stayed 0.
        window->MAIN_Timer1_Timer();
        EXPECT_TRUE(p.desktop.endedWith.empty());
    }
    EXPECT_EQ(questions(), 3u);
}

TEST_F(MainWindowTest, CtrlXInAMethodGridAsksTheExitQuestion) {
    window->m2_Click(6);
    QApplication::setActiveWindow(window.get());
    ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
    auto* grid = window->findChild<DishGridView*>();
    ASSERT_NE(grid, nullptr);
    grid->setFocus();
    p.dialogs.answer(MsgAnswer::No);
    // Ctrl+X is the exit item's shortcut; with the grid focused, the key must still reach the item
    // and ask exactly one question.
    QTest::keyClick(grid, Qt::Key_X, Qt::ControlModifier);
    EXPECT_EQ(questions(), 1u);
}

// A window of its own, active until it goes away: nothing activates the frame again, as after a
// dialog closed without a window manager.
void leaveNoWindowActive() {
    // Shows a separate top-level widget, makes it active and destroys it; with no window manager,
    // nothing makes the frame active again, so the application is left with no active window.
    auto dialog = std::make_unique<QWidget>();
    dialog->show();
    QApplication::setActiveWindow(dialog.get());
    ASSERT_TRUE(QTest::qWaitForWindowActive(dialog.get()));
    dialog.reset();
    ASSERT_EQ(QApplication::activeWindow(), nullptr);
}

// The item's shortcut wins over what the focused control would do with Ctrl+A (a grid's or a
// line edit's "select all") in every window of the frame, also when the toolkit does not take
// the frame for its active window (a dialog closed without a window manager to give it back the
// focus) and lets the key through to the control.
TEST(MainWindowShortcuts, CtrlAOpensTheAutomatConfigurationWhereverTheFocusIs) {
    // Each case builds its own focus target on a fresh window; when frameActive is false,
    // leaveNoWindowActive runs after the focus is set, so the key reaches the control directly.
    const struct {
        const char* where;
        std::function<QWidget*(MDIautomat&)> focus;
        bool frameActive;
    } cases[] = {
        {"a method grid",
         [](MDIautomat& w) {
             w.m2_Click(6);
             return static_cast<QWidget*>(w.findChild<DishGridView*>());
         },
         true},
        {"the spectrum window's channel box",
         [](MDIautomat& w) {
             // Opens the spectrum window through the program's request hook; its channel box is
             // found by the object name Text3.
             program().requests.ShowSpectrumWindow();
             return static_cast<QWidget*>(w.findChild<QLineEdit*>(QStringLiteral("Text3")));
         },
         true},
        {"a method grid of a frame that is not the active window",
         [](MDIautomat& w) {
             w.m2_Click(6);
             return static_cast<QWidget*>(w.findChild<DishGridView*>());
         },
         false},
    };
    for (const auto& c : cases) {
        // A fresh rig per case keeps the dialog call count at zero when each case starts.
        WindowRig rig;
        QApplication::setActiveWindow(rig.window.get());
        ASSERT_TRUE(QTest::qWaitForWindowActive(rig.window.get()));
        QWidget* focused = c.focus(*rig.window);
        ASSERT_NE(focused, nullptr) << c.where;
        focused->setFocus();
        ASSERT_TRUE(focused->hasFocus()) << c.where;
        if (!c.frameActive) {
            leaveNoWindowActive();
        }
        // The next modal dialog is scripted to close at once, so the configuration window opened
        // by the key returns and is recorded.
        rig.p.dialogs.closeModal();
        QTest::keyClick(focused, Qt::Key_A, Qt::ControlModifier);
        // Exactly one dialog call, named cfgauto, shows that the shortcut ran and the control's
        // "select all" did not open anything.
        ASSERT_EQ(rig.p.dialogs.calls.size(), 1u) << c.where;
        EXPECT_EQ(rig.p.dialogs.calls[0].objectName, QStringLiteral("cfgauto")) << c.where;
    }
}

// While the menus are off (a run), the item cannot act and the control keeps its key; a method
// grid has no "select all" of its own, also where the key reaches it (no window active).
TEST(MainWindowShortcuts, AnItemThatCannotActLeavesItsKeyToTheControl) {
    WindowRig rig;
    QApplication::setActiveWindow(rig.window.get());
    ASSERT_TRUE(QTest::qWaitForWindowActive(rig.window.get()));
    program().requests.ShowSpectrumWindow();
    auto* box = rig.window->findChild<QLineEdit*>(QStringLiteral("Text3"));
    ASSERT_NE(box, nullptr);
    // A known text in the box lets the selection after Ctrl+A show that the line edit took the key
    // and selected all of "120".
    box->setText(QStringLiteral("120"));
    box->setFocus();
    ASSERT_TRUE(box->hasFocus());
    // State 0 turns off the item that owns Ctrl+A, so no dialog may open.
    program().requests.SetMenuState(0);
    QTest::keyClick(box, Qt::Key_A, Qt::ControlModifier);
    EXPECT_TRUE(rig.p.dialogs.calls.empty());
    EXPECT_EQ(box->selectedText(), QStringLiteral("120"));

    rig.window->m2_Click(6);
    auto* grid = rig.window->findChild<DishGridView*>();
    ASSERT_NE(grid, nullptr);
    grid->setFocus();
    // A single current cell is set before the key; with no window active, Ctrl+A reaches the grid,
    // and the selection must still be that one cell.
    grid->grid()->setRow(2);
    grid->grid()->setCol(3);
    leaveNoWindowActive();
    QTest::keyClick(grid, Qt::Key_A, Qt::ControlModifier);
    EXPECT_TRUE(rig.p.dialogs.calls.empty());
    EXPECT_EQ(grid->selectionModel()->selectedIndexes().size(), 1);
}

TEST_F(MainWindowTest, YesEndsTheProcessAtTheQuitTimersTickWithTwoBeeps) {
    // The quit timer runs every 500 ms from the start; the close only sets QuitFlag to -1, and the
    // program ends at the next tick.
    EXPECT_EQ(window->MAIN_Timer1()->interval(), 500);
    EXPECT_TRUE(window->MAIN_Timer1()->isActive());
    p.dialogs.answer(MsgAnswer::Yes);
    window->close();
    EXPECT_FALSE(window->isVisible());
    EXPECT_EQ(p->QuitFlag, -1);
    EXPECT_TRUE(p.desktop.endedWith.empty()) << "the close itself ends nothing";
    // One tick gives two 200 ms beeps, 500 Hz and then 300 Hz, and ends with code 0.
    window->MAIN_Timer1_Timer();
    ASSERT_EQ(p.desktop.beeps.size(), 2u);
    EXPECT_EQ(p.desktop.beeps[0].frequencyHz, 500);
    EXPECT_EQ(p.desktop.beeps[0].durationMs, 200);
    EXPECT_EQ(p.desktop.beeps[1].frequencyHz, 300);
    EXPECT_EQ(p.desktop.beeps[1].durationMs, 200);
    ASSERT_FALSE(p.desktop.endedWith.empty());
    EXPECT_EQ(p.desktop.endedWith.front(), 0);
    EXPECT_EQ(p->run.RunState, 2) << "nothing still waiting sends another command";
    // A close request after the end was decided asks nothing again.
    window->show();
    window->close();
    EXPECT_EQ(questions(), 1u);
}

// The close box pressed while a command waits for its answer.
TEST_F(MainWindowTest, TheCloseBoxInsideAWaitEndsTheProgramAfterTheCommand) {
    p->config.CommPortNumber = 1;
    p->config.DetectorType = 2;
    p->link.LinkUp = 1;
    p.serial.setPortNumber(1);
    // The fake line answers "U" with "U" and any other write with its first byte after 0.01 s. A
    // write starting with byte 3 gets no reply, so that command waits.
    p.serial.responder = [](const QByteArray& w) -> std::vector<FakeSerialLine::Reply> {
        if (w == "U") {
            return {{"U", 0.01}};
        }
        if (w.at(0) == 3) {
            return {};  // the command that waits
        }
        return {{w.left(1), 0.01}};
    };
    p.dialogs.answer(MsgAnswer::Yes);
    // One second into the wait, on the fake clock, the close box is pressed twice and the quit
    // timer ticks while the command still holds the line.
    p.clock.at(1.0, [&] {
        window->close();
        window->close();              // pressed twice
        window->MAIN_Timer1_Timer();  // the tick inside the wait: the command holds the line
    });
    // The wait ends as Stopped, yet QuitFlag is still 0 and nothing has ended. Only the next tick,
    // after the command, sets -1 and ends the program.
    EXPECT_EQ(SendAutomatCommand(3, 0, 30), CommandEnd::Stopped);
    EXPECT_EQ(p->QuitFlag, 0);
    EXPECT_TRUE(p.desktop.endedWith.empty());
    window->MAIN_Timer1_Timer();
    EXPECT_EQ(p->QuitFlag, -1);
    ASSERT_FALSE(p.desktop.endedWith.empty());
    EXPECT_EQ(questions(), 1u);
    std::vector<char> commands;
    // Link checks ("U") are filtered out. What remains must be the waiting command 3, then 2 and
    // 1, which follow it before the end.
    for (const QByteArray& w : p.serial.writes) {
        if (w != "U") {
            commands.push_back(w.at(0));
        }
    }
    EXPECT_EQ(commands, (std::vector<char>{3, 2, 1}));
}

TEST_F(MainWindowTest, TheStatusBarShowsTheProgramsPanels) {
    StatusBarModel& bar = p->statusBar;
    // Panels 1, 4 and 5 start with their fixed texts and panels 6 and 7 with pictures; model
    // changes then show in the window.
    EXPECT_EQ(window->statusPanel(1)->text(), QStringLiteral("Stav QRV3"));
    EXPECT_EQ(window->statusPanel(4)->text(), QStringLiteral("Systém je napájaný zo siete."));
    EXPECT_EQ(window->statusPanel(5)->text(),
              QStringLiteral("Pozor, napájanie zo záložného zdroje"));
    EXPECT_FALSE(window->statusPanel(6)->pixmap().isNull());
    EXPECT_FALSE(window->statusPanel(7)->pixmap().isNull());
    bar.setText(1, QStringLiteral("Prišla odpoveď."));
    EXPECT_EQ(window->statusPanel(1)->text(), QStringLiteral("Prišla odpoveď."));
    bar.setVisible(6, false);
    bar.setVisible(7, true);
    EXPECT_FALSE(window->statusPanel(6)->isVisible());
    EXPECT_TRUE(window->statusPanel(7)->isVisible());

    ProgressBarModel& transfer = p->progressBar;
    EXPECT_FALSE(window->prenos_dat()->isVisible());
    // The transfer bar starts hidden. The range, value and visibility set on the model appear on
    // the bar, which sits exactly over panel 1.
    transfer.setRange(0, 1037);
    transfer.setValue(500);
    transfer.setVisible(true);
    EXPECT_TRUE(window->prenos_dat()->isVisible());
    EXPECT_EQ(window->prenos_dat()->maximum(), 1037);
    EXPECT_EQ(window->prenos_dat()->value(), 500);
    EXPECT_EQ(window->prenos_dat()->geometry(), window->statusPanel(1)->rect());
}

// A count sets the status line every second and a record the transfer bar with every piece:
// the window shows a few changes a second, always the last, and a bar that comes or goes at once.
TEST_F(MainWindowTest, StatusLineAndTransferBarShowAFewChangesASecondAndTheLast) {
    StatusBarModel& bar = p->statusBar;
    ProgressBarModel& transfer = p->progressBar;
    transfer.setRange(0, 1037);
    transfer.setVisible(true);
    EXPECT_TRUE(window->prenos_dat()->isVisible());

    // The first text shows at once, while the next two are held; the model keeps the latest while
    // the panel still shows the first.
    bar.setText(1, QStringLiteral("Meranie: 1 s"));
    EXPECT_EQ(window->statusPanel(1)->text(), QStringLiteral("Meranie: 1 s"));
    bar.setText(1, QStringLiteral("Meranie: 2 s"));
    bar.setText(1, QStringLiteral("Meranie: 3 s"));
    EXPECT_EQ(window->statusPanel(1)->text(), QStringLiteral("Meranie: 1 s"));
    EXPECT_EQ(bar.text(1), QStringLiteral("Meranie: 3 s"));
    // Of ten values from 100 to 1000, only the first reaches the bar until the view's interval
    // passes.
    for (int value = 100; value <= 1000; value += 100) {
        transfer.setValue(value);
    }
    EXPECT_EQ(window->prenos_dat()->value(), 100);

    const double start = p.clock.elapsed();
    // A quarter second of the fake clock is processed, so the held texts and values are flushed
    // and the last of each shows.
    while (p.clock.elapsed() < start + 0.25) {
        p.clock.processEvents();
    }
    EXPECT_EQ(window->statusPanel(1)->text(), QStringLiteral("Meranie: 3 s"));
    EXPECT_EQ(window->prenos_dat()->value(), 1000);

    transfer.setValue(1037);
    // Hiding the bar takes effect at once, without waiting for the interval.
    transfer.setVisible(false);
    EXPECT_FALSE(window->prenos_dat()->isVisible());
}

// The status line changes every second during a count: a text of any length repaints panel 1
// and lays out neither the status bar nor the window.
TEST_F(MainWindowTest, ANewStatusTextLaysOutNothing) {
    class LayoutRequests : public QObject {
    public:
        int count = 0;

    protected:
        bool eventFilter(QObject*, QEvent* event) override {
            // Counts LayoutRequest events and returns false, so every event still reaches its
            // target.
            count += event->type() == QEvent::LayoutRequest ? 1 : 0;
            return false;
        }
    };
    // Pending events are processed first, so the first layout is done before the panel geometry is
    // read and the filters are installed.
    QCoreApplication::processEvents();
    const QRect panelBefore = window->statusPanel(1)->geometry();
    LayoutRequests requests;
    window->statusBar()->installEventFilter(&requests);
    window->installEventFilter(&requests);
    // The texts cover a normal status text, a single character and one far longer than the panel;
    // none may request a layout or move panel 1.
    for (const char* text : {"Prebieha meranie, zostávajúci čas:9 s", "x",
                             "Prebieha meranie, zostávajúci čas:10000 s    Opakované meranie "
                             "č.:5   Miska č.16 and much more text than the panel can hold"}) {
        p->statusBar.setText(1, QString::fromUtf8(text));
        p.clock.advance(0.3);  // past the view's interval: each text shows
        p.clock.processEvents();
        EXPECT_EQ(window->statusPanel(1)->text(), QString::fromUtf8(text));
    }
    EXPECT_EQ(requests.count, 0);
    EXPECT_EQ(window->statusPanel(1)->geometry(), panelBefore);
}

// The panels show the minute: the clock looks again when it changes, not every second.
TEST_F(MainWindowTest, TheDateAndTimePanelsLookAgainWhenTheMinuteChanges) {
    // The timer is found by its object name, StatusClock.
    auto* tick = window->findChild<QTimer*>(QStringLiteral("StatusClock"));
    ASSERT_NE(tick, nullptr);
    EXPECT_TRUE(tick->isActive());
    EXPECT_EQ(tick->interval(), 60'020) << "10:00:00.000, 20 ms past the next minute";
    // The clock moves to 72.5 s elapsed, which is 12.5 s past the minute.
    p.clock.advance(72.5 - p.clock.elapsed());  // 10:01:12.500
    // Emitting timeout through invokeMethod runs the tick at once instead of waiting on a real
    // timer.
    ASSERT_TRUE(QMetaObject::invokeMethod(tick, "timeout"));
    EXPECT_EQ(window->statusPanel(3)->text(), QStringLiteral("10:01"));
    // The next interval is 60 s minus 12.5 s plus the 20 ms margin: 47.5 s + 0.02 s = 47520 ms.
    EXPECT_EQ(tick->interval(), 47'520);
}

TEST_F(MainWindowTest, DateAndTimePanelsUseTheLaboratorysForm) {
    EXPECT_EQ(window->statusPanel(2)->text(), QStringLiteral("12.12.2026"));
    EXPECT_EQ(window->statusPanel(3)->text(), QStringLiteral("10:00"));

    // 12.12.2026 10:00 plus 24 days, 21 hours and 9 minutes; the panels follow at the next tick.
    const struct {
        const char* locale;
        QLocale value;
    } locales[] = {{"C", QLocale::c()},
                   {"English", QLocale(QLocale::English, QLocale::UnitedStates)},
                   {"Slovak", QLocale(QLocale::Slovak, QLocale::Slovakia)}};
    // (24·24 + 21) = 597 hours, 597·60 + 9 = 35829 minutes, and 35829·60 = 2149740 s.
    p.clock.advance(((24 * 24 + 21) * 60 + 9) * 60.0);
    auto* tick = window->findChild<QTimer*>(QStringLiteral("StatusClock"));
    ASSERT_NE(tick, nullptr);
    for (const auto& [name, locale] : locales) {
        // The same tick runs under each locale; the panels must keep one day.month.year form and a
        // 24-hour time whatever the locale.
        const LocaleScope scope(locale);
        ASSERT_TRUE(QMetaObject::invokeMethod(tick, "timeout"));
        EXPECT_EQ(window->statusPanel(2)->text(), QStringLiteral("06.01.2027")) << name;
        EXPECT_EQ(window->statusPanel(3)->text(), QStringLiteral("07:09")) << name;
    }
}

TEST_F(MainWindowTest, TheSystemMenusDialogs) {
    // Each closeModal before an item lets the modal it opens return. m1_Click(9) adds no call, so
    // the total is three: the port, the printer set-up and the configuration.
    p.dialogs.closeModal();
    window->m1_Click(4);
    p.dialogs.closeModal();
    window->m1_Click(2);
    p.dialogs.closeModal();
    window->m1_Click(3);
    window->m1_Click(9);
    ASSERT_EQ(p.dialogs.calls.size(), 3u);
    EXPECT_EQ(p.dialogs.calls[0].objectName, QStringLiteral("frm_port"));
    EXPECT_EQ(p.dialogs.calls[0].text, QStringLiteral("Nastavenie komunikácie RS232"));
    EXPECT_EQ(p.dialogs.calls[1].kind, ScriptedDialogs::Kind::Modal);
    EXPECT_EQ(p.dialogs.calls[2].objectName, QStringLiteral("cfgauto"));
    EXPECT_TRUE(window->isVisible());

    // Once the program is ending neither the port nor the automat's configuration opens: each
    // changes what the way out uses, and would hold its last commands while it stood. Nor does
    // any other window: the printer set-up, a print of any window, the about window.
    const struct {
        void (*end)(Program&);
        const char* panel;
    } ends[] = {
        {[](Program& q) { q.ExitConfirmed = true; },
         "Program sa ukončuje, nič nové sa už nespustí."},
        {[](Program& q) { q.powerSupervision.shutdownStarted = true; },
         "Po výpadku napájania sa program ukončuje, nič nové sa už nespustí."},
    };
    const struct {
        const char* what;
        std::function<void()> open;
    } opens[] = {
        {"the printer set-up", [this] { window->m1_Click(2); }},
        {"Konfigurácia automatu", [this] { window->m1_Click(3); }},
        {"the port", [this] { window->m1_Click(4); }},
        {"the about window", [this] { window->men4_Click(); }},
        {"a print",
         [this] {
             const PrintResult printed =
                 p->requests.PrintPages(PrintJob{QStringLiteral("graf"), p.dataFolder()},
                                        [](QPagedPaintDevice&) { return true; });
             EXPECT_EQ(printed.outcome, PrintOutcome::NotPrinted);
         }},
    };
    for (const auto& end : ends) {
        // The two ways of ending are an exit already confirmed and a started power-failure
        // shutdown; each has its own status message.
        end.end(*p);
        for (const auto& item : opens) {
            SCOPED_TRACE(std::string(end.panel) + ": " + item.what);
            // Panel 1 is cleared before each attempt, so the message must come from that refused
            // opening.
            p->statusBar.setText(1, QString());
            item.open();
            // The count stays at three from before, so no opener shows anything once either end is
            // set.
            EXPECT_EQ(p.dialogs.calls.size(), 3u);
            EXPECT_EQ(p->statusBar.text(1), QString::fromUtf8(end.panel));
        }
    }
    // The about window was never made, because every request for it was refused.
    EXPECT_EQ(window->about(), nullptr);
}

TEST_F(MainWindowTest, TheSettingsItemsOpenTheirDialogs) {
    const struct {
        const char* item;
        const char* dialog;
    } cases[] = {
        {"m13", "cfgauto"},   {"m21(21)", "ZnS"},   {"m21(23)", "Kon_m"},
        {"m21(32)", "Stati"}, {"m21(34)", "Form3"}, {"m21(35)", "UPS_p"},
    };
    for (const auto& c : cases) {
        // Calls are cleared per item, so exactly one call with the expected object name shows
        // which dialog the item opened.
        p.dialogs.calls.clear();
        p.dialogs.closeModal();
        window->menuItem(QLatin1String(c.item))->trigger();
        ASSERT_EQ(p.dialogs.calls.size(), 1u) << c.item;
        EXPECT_EQ(p.dialogs.calls[0].objectName, QLatin1String(c.dialog)) << c.item;
    }
}

// The working-point window comes into being at the first request of a plateau procedure and
// then follows the requested caption and state.
TEST_F(MainWindowTest, TheWorkingPointWindowFollowsItsRequests) {
    // Looks for the sub-window whose widget has the object name napeti, and returns null when
    // there is none.
    const auto frame = [this]() -> QMdiSubWindow* {
        for (QMdiSubWindow* sub : window->mdiArea()->subWindowList()) {
            if (sub->widget() != nullptr && sub->widget()->objectName() == "napeti") {
                return sub;
            }
        }
        return nullptr;
    };
    ASSERT_EQ(frame(), nullptr);
    PlateauView& view = p->plateau.view;
    view.setCaption(QStringLiteral("Nastavenie pracovného bodu [ /data/x.plb ]"));
    EXPECT_EQ(frame(), nullptr) << "a caption alone makes no window";
    // A Normal request creates the window, shows it unminimised with the caption set before, and
    // makes it the active sub-window.
    view.requestWindow(PlateauView::WindowState::Normal);
    QMdiSubWindow* sub = frame();
    ASSERT_NE(sub, nullptr);
    EXPECT_TRUE(sub->isVisible());
    EXPECT_FALSE(sub->isMinimized());
    EXPECT_EQ(sub->windowTitle(), QStringLiteral("Nastavenie pracovného bodu [ /data/x.plb ]"));
    EXPECT_EQ(window->mdiArea()->activeSubWindow(), sub);
    // A Minimised request reuses the same sub-window and only minimises it.
    view.requestWindow(PlateauView::WindowState::Minimised);
    EXPECT_EQ(frame(), sub) << "one window for the whole process";
    EXPECT_TRUE(sub->isMinimized());
}

// After a series the run minimises the working-point window; the operator restores or
// maximises it and uses its keys that only rename it. Each leaves the window as the operator has
// it: restored or maximised, in front of the BETA window with the key's caption. Minimised
// again, it would leave the keys the operator types next to the BETA grid, whose Return opens a
// dish's code list; restored from maximised, it would shrink the chart the operator enlarged.
TEST_F(MainWindowTest, TheWorkingPointWindowKeepsTheOperatorsStateThroughItsKeys) {
    const QString file = QDir(p.dataFolder()).filePath(QStringLiteral("plato.plb"));
    const QString saved = QDir(p.dataFolder()).filePath(QStringLiteral("nove.plb"));
    {
        // Writes a plateau file with detector type 2, method 5 and one point: 1500 on the main HV
        // and 321 counts. A short write fails the ASSERT, since it must be exactly kSize bytes.
        PlateauFileContent content;
        content.detectorType = 2;
        content.methodId = 5;
        content.mainHv[0] = 1500;
        content.mainCounts[0] = 321;
        QFile out(file);
        ASSERT_TRUE(out.open(QIODevice::WriteOnly));
        ASSERT_EQ(out.write(EncodePlateauFile(content)), plateau_file::kSize);
    }
    struct Case {
        const char* key;
        std::function<void(ScriptedDialogs&)> script;
        QString caption;
    };
    // New, a cancelled save and a save keep the plain caption (the last two with a trailing
    // space); a cancelled open keeps it too, and an open shows the file name in its own caption
    // form.
    const Case cases[] = {
        {"novy", [](ScriptedDialogs&) {}, QStringLiteral("Nastavenie pracovného bodu")},
        {"uloz", [](ScriptedDialogs& d) { d.answerSaveFile(std::nullopt); },
         QStringLiteral("Nastavenie pracovného bodu ")},
        {"uloz", [&](ScriptedDialogs& d) { d.answerSaveFile(saved); },
         QStringLiteral("Nastavenie pracovného bodu ")},
        {"nacti", [](ScriptedDialogs& d) { d.answerOpenFile(std::nullopt); },
         QStringLiteral("Nastavenie pracovného bodu ")},
        {"nacti", [&](ScriptedDialogs& d) { d.answerOpenFile(file); },
         QStringLiteral("[ Nastavení pracovního bodu ") + file + QStringLiteral(" ]")},
    };
    window->m2_Click(6);
    ASSERT_NE(window->methodSubWindow(QStringLiteral("Mereni4")), nullptr);
    // The whole case list runs once with the window restored and once maximised. The saved file
    // and the loaded data are cleared first, so the final checks prove this pass saved and read.
    for (const bool maximised : {false, true}) {
        SCOPED_TRACE(maximised ? "maximised" : "restored");
        QFile::remove(saved);
        p->plateau.PlateauData.clear();
        for (const Case& c : cases) {
            SCOPED_TRACE(c.key);
            // Minimised as at a run's end, so each key starts from the state the operator has to
            // undo.
            p->plateau.view.requestWindow(PlateauView::WindowState::Minimised);  // the run's end
            QCoreApplication::processEvents();  // the method windows tiled above its icon
            QMdiSubWindow* sub = window->workingPointSubWindow();
            ASSERT_TRUE(sub->isMinimized());
            // The operator restores or maximises it from its icon.
            if (maximised) {
                sub->showMaximized();
            } else {
                sub->showNormal();
            }
            window->mdiArea()->setActiveSubWindow(sub);
            QCoreApplication::processEvents();
            ASSERT_FALSE(sub->isMinimized());
            ASSERT_EQ(sub->isMaximized(), maximised);
            auto* napetiWindow = qobject_cast<napeti*>(sub->widget());
            ASSERT_NE(napetiWindow, nullptr);
            const auto key = std::find_if(
                napetiWindow->Keys.begin(), napetiWindow->Keys.end(),
                [&](const QAction* k) { return k->objectName() == QLatin1String(c.key); });
            ASSERT_NE(key, napetiWindow->Keys.end());

            // The dialog answer is queued before the key. scriptLeft 0 then shows the file dialog
            // used it; for "novy" nothing was queued.
            c.script(p.dialogs);
            (*key)->trigger();
            QCoreApplication::processEvents();
            EXPECT_EQ(p.dialogs.scriptLeft(), 0u) << "the file dialog was shown";
            EXPECT_FALSE(sub->isMinimized());
            // After each key the window keeps the operator's state, stays visible and stays the
            // active sub-window with the key's caption.
            EXPECT_EQ(sub->isMaximized(), maximised);
            EXPECT_TRUE(sub->isVisible());
            EXPECT_EQ(window->mdiArea()->activeSubWindow(), sub);
            EXPECT_EQ(sub->windowTitle(), c.caption);
        }
        EXPECT_TRUE(QFile::exists(saved));
        // The count written into the file, 321, must be found in PlateauData after the open.
        EXPECT_EQ(p->plateau.PlateauData.at(1, 2), 321.0F) << "the file was read";
    }
}

// A run that sets the HV without a plateau minimises the window before it was ever shown; the
// operator who restores it gets the window at its designed size (four fifths of the screen's
// width, two thirds of its height), not at the least size of its layout.
TEST_F(MainWindowTest, AWorkingPointWindowFirstMinimisedRestoresToItsDesignedSize) {
    window->show();
    p->plateau.view.requestWindow(PlateauView::WindowState::Minimised);
    QMdiSubWindow* sub = window->workingPointSubWindow();
    ASSERT_TRUE(sub->isMinimized());
    sub->showNormal();
    const QSize screen = QGuiApplication::primaryScreen()->size();
    // Integer arithmetic on the primary screen: a 1920×1080 screen gives 1920·4/5 = 1536 by
    // 1080·2/3 = 720.
    EXPECT_EQ(sub->widget()->size(), QSize(screen.width() * 4 / 5, screen.height() * 2 / 3));
}

// The minimised working-point window's icon lies along the bottom edge; the tiled method
// window ends above it, so the icon covers neither its status line nor its run-end estimate.
TEST_F(MainWindowTest, AMinimisedWorkingPointWindowLeavesTheMethodWindowsBottomClear) {
    window->m2_Click(6);
    p->plateau.view.requestWindow(PlateauView::WindowState::Minimised);
    QMdiSubWindow* icon = window->workingPointSubWindow();
    // Several passes let the minimising and the retiling that follows it settle before geometry is
    // read.
    for (int pass = 0; pass < 5; ++pass) {
        QCoreApplication::processEvents();
    }
    ASSERT_TRUE(icon->isMinimized());
    const QMdiSubWindow* beta = window->methodSubWindow(QStringLiteral("Mereni4"));
    const QRect area = window->mdiArea()->viewport()->rect();
    // The icon must lie in the lower half, and the BETA window must start at the top, span the
    // full width and end above the icon.
    ASSERT_GT(icon->geometry().top(), area.height() / 2) << "the icon at the bottom";
    EXPECT_LT(beta->geometry().bottom(), icon->geometry().top());
    EXPECT_EQ(beta->geometry().top(), 0);
    EXPECT_EQ(beta->width(), area.width());

    for (const QSize size : {QSize(1100, 750), QSize(900, 600)}) {
        window->resize(size);  // tiled again on every resize, still above the icon
        QCoreApplication::processEvents();
        EXPECT_LT(beta->geometry().bottom(), icon->geometry().top()) << size.height();
        // After each resize the window is tiled again. Its bottom stays above the icon's top and
        // no more than 2 pixels short of it.
        EXPECT_GE(beta->geometry().bottom(), icon->geometry().top() - 2) << "and down to it";
    }
}

TEST_F(MainWindowTest, TheAboutWindowOpensAgainAfterItClosed) {
    for (int i = 0; i < 2; ++i) {
        window->menuItem(QStringLiteral("men4"))->trigger();
        ASSERT_NE(window->about(), nullptr);
        EXPECT_TRUE(window->about()->isVisible());
        EXPECT_EQ(window->about()->windowTitle(), QStringLiteral("O programu  QRV3-SK"));
        // The button closes the window; flushing DeferredDelete lets the pointer the frame holds
        // become null, and the second pass shows a new window opens.
        window->about()->MyButton2->click();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_EQ(window->about(), nullptr);
    }
}

// Qt's print dialog would offer a PDF file in the home folder: the job's folder is offered, and
// a file of the same name the operator chose before stays.
TEST(MainWindow, APdfFileIsOfferedInTheJobsFolder) {
    TestProgram p;
    QPrinter printer;
    const struct {
        // Three cases: no earlier file, an earlier file with another name, and an earlier file
        // with the job's own file name in another folder. Only the last keeps the earlier path.
        const char* chosenBefore;  // the printer's output file; empty: none
        const char* offered;
    } cases[] = {
        {"", "/lab/BETA/BETA_2026-12-12_10-00-00.pdf"},
        {"/home/op/BETA_2026-12-11_09-00-00.pdf", "/lab/BETA/BETA_2026-12-12_10-00-00.pdf"},
        {"/home/op/BETA_2026-12-12_10-00-00.pdf", "/home/op/BETA_2026-12-12_10-00-00.pdf"},
    };
    for (const auto& c : cases) {
        printer.setOutputFileName(QString::fromUtf8(c.chosenBefore));
        QPrintDialog dialog(&printer);
        OfferPdfFile(dialog, QStringLiteral("/lab/BETA/BETA_2026-12-12_10-00-00.pdf"));
        const auto* file = dialog.findChild<QLineEdit*>(QStringLiteral("filename"));
        // The check reads the file line inside Qt's print dialog by its object name, filename.
        ASSERT_NE(file, nullptr) << "Qt's dialog has its file line";
        EXPECT_EQ(file->text(), QString::fromUtf8(c.offered)) << c.chosenBefore;
    }
}

TEST(MainWindow, APlainMethodWindowGetsAStandInWithItsCaption) {
    TestProgram p;
    MDIautomat window;
    window.show();
    // Index 12 shows only the QRV3 window and sets MethodId 2.
    window.m2_Click(12);
    EXPECT_EQ(visibleWindows(window), QStringList{QStringLiteral("Metóda QRV3 - Ra-226")});
    EXPECT_EQ(p->config.MethodId, 2);
    // Two lookups return the same sub-window, so the window is created once and then reused.
    EXPECT_EQ(window.methodSubWindow(QStringLiteral("trasa01")),
              window.methodSubWindow(QStringLiteral("trasa01")));
}

TEST(MainWindow, DestroyingTheWindowTakesItsHooksAlong) {
    TestProgram p;
    {
        MDIautomat window;
        // While the window exists, its hooks in the program's requests are set, and
        // SetServiceMenuMode shows item m21(1) in mode 0 and hides it in mode 1.
        EXPECT_TRUE(static_cast<bool>(p->requests.SetMenuState));
        EXPECT_TRUE(static_cast<bool>(p->requests.ShowDetectorCaption));
        EXPECT_TRUE(static_cast<bool>(p->requests.closeSplash));
        SetServiceMenuMode(0);
        EXPECT_TRUE(window.menuItem(QStringLiteral("m21(1)"))->isVisible());
        SetServiceMenuMode(1);
        EXPECT_FALSE(window.menuItem(QStringLiteral("m21(1)"))->isVisible());
        p->config.DetectorType = 2;
        // Detector type 2 with the caption hook gives the window its detector title.
        p->requests.ShowDetectorCaption();
        EXPECT_EQ(window.windowTitle(), QStringLiteral("QRV3-SK - detektor: proporcionálny"));
    }
    // Once the window is destroyed, all four hooks are empty again.
    EXPECT_FALSE(static_cast<bool>(p->requests.SetMenuState));
    EXPECT_FALSE(static_cast<bool>(p->requests.ShowDetectorCaption));
    EXPECT_FALSE(static_cast<bool>(p->requests.closeSplash));
    EXPECT_FALSE(static_cast<bool>(p->requests.SetServiceMenuMode));
    // With no window left, the call must return without touching a menu.
    SetServiceMenuMode(0);  // no window: nothing to do
}

}  // namespace
