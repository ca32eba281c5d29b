/*
 * Checks the windows that InstallMethodWindows puts in the program's registry. Each name of the
 * family comes back as a MethodForm whose MDI frame, grid view, tool bar, status panel, caption
 * and geometry follow its layout, and other names stay plain windows. The fixture sets the dish
 * and magazine counts before installing, and flushes deferred deletions on teardown, so frames
 * unloaded during a test are gone before TestProgram is destroyed. The tests drive tool keys,
 * closing, minimising, unloading, refusals while a run is active, and tiling. Scripted dialogs
 * record whether a question box was shown.
 */
#include "app/exit_sequence.h"
#include "methods/grid/dish_grid_view.h"
#include "methods/grid/install_method_windows.h"
#include "methods/grid/method_form.h"
#include "methods/grid/method_grid_setup.h"

#include "test_program.h"

#include <QAction>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QLabel>
#include <QMdiArea>
#include <QMenu>
#include <QScreen>
#include <QStatusBar>
#include <QToolBar>

#include <gtest/gtest.h>

namespace {

// kMinimising and kUnloading split these ten names into the five that minimise when closed and the
// five that unload, as the two close tests expect.
const char* const kAllWindows[] = {"Mereni1", "Mereni3", "Mereni4",  "Mereni6",  "Mereni7",
                                   "Mereni8", "Mereni9", "Mereni10", "Mereni11", "trasa01"};
const char* const kMinimising[] = {"Mereni1", "Mereni3", "Mereni4", "Mereni6", "Mereni7"};
const char* const kUnloading[] = {"Mereni8", "Mereni9", "Mereni10", "Mereni11", "trasa01"};

// Latin-1 is enough here because every window and key name used in the tests is plain ASCII.
QString name(const char* window) {
    return QString::fromLatin1(window);
}

// Runs pending deleteLater requests without an event loop, so a QPointer to an unloaded frame can
// be checked for null straight after.
void deleteDeferred() {
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

class MethodWindowsTest : public ::testing::Test {
protected:
    // The counts are set before installing so that every window the registry creates sees four
    // dishes and a sixteen-place magazine; the row counts checked below depend on them.
    MethodWindowsTest() {
        t->config.DishCount = 4;
        t->config.MagazineSize = 16;
        InstallMethodWindows();
    }
    // Flushes frames that were unloaded but not yet deleted, so none of them outlives the program
    // state they refer to.
    ~MethodWindowsTest() override { deleteDeferred(); }

    // Fetches the window from the registry and downcasts it; a failed cast is reported with the
    // window's name.
    MethodForm& form(const char* window) {
        auto* f = dynamic_cast<MethodForm*>(&t->methodWindows.get(name(window)));
        EXPECT_NE(f, nullptr) << window;
        return *f;
    }
    // Tells an unloaded window from one that only minimised or refused to close.
    bool loaded(const char* window) { return t->methodWindows.isLoaded(name(window)); }

    TestProgram t;
};

}  // namespace

TEST_F(MethodWindowsTest, EveryWindowIsTheRealOneWithItsOwnGridInItsView) {
    for (const char* window : kAllWindows) {
        MethodForm& f = form(window);
        EXPECT_EQ(f.name(), name(window));
        ASSERT_NE(f.widget(), nullptr) << window;
        EXPECT_NE(qobject_cast<QMdiSubWindow*>(f.widget()), nullptr) << window;
        EXPECT_EQ(f.widget()->objectName(), name(window));
        EXPECT_EQ(f.gridView()->grid(), &t->methodWindows.get(name(window)).grid()) << window;
        EXPECT_EQ(f.caption(), f.layout().designCaption.toString()) << window;
        EXPECT_EQ(f.widget()->windowTitle(), f.caption()) << window;
        EXPECT_EQ(f.widget()->isMinimized(), f.layout().startsMinimised) << window;
        // With four dishes a grid has a header row plus four rows, which makes 5. Mereni8 holds an
        // alpha half and a beta half with a separator row between them: 1 + 4 + 1 + 4 = 10.
        EXPECT_EQ(f.grid().rows(), window == std::string("Mereni8") ? 10 : 5) << window;
    }
    // A name outside kAllWindows still resolves, but not to a MethodForm.
    EXPECT_EQ(dynamic_cast<MethodForm*>(&t->methodWindows.get(QStringLiteral("napeti"))), nullptr)
        << "names outside the family stay plain";
}

TEST_F(MethodWindowsTest, HeadersWrittenThroughTheRegistryReachTheView) {
    DishGrid& grid = t->methodWindows.get(QStringLiteral("Mereni4")).grid();
    // The value is written through the registry's grid at header row 0, column 14, and the view
    // must report it at horizontal section 13, one less than the grid column.
    grid.setCell(0, 14, QStringLiteral("KSN [Bq/l]"));
    const QAbstractItemModel* model = form("Mereni4").gridView()->model();
    EXPECT_EQ(model->headerData(13, Qt::Horizontal).toString(), QStringLiteral("KSN [Bq/l]"));
}

TEST_F(MethodWindowsTest, CreatingAWindowLowersDishCountForTheWholeProgram) {
    t->config.DishCount = 40;
    t->config.MagazineSize = 32;
    // The window is created here with 40 dishes asked for on a 32-place magazine. Its grid gets 32
    // + 1 rows, and the config itself is clamped to 32 for everyone after it.
    EXPECT_EQ(form("Mereni4").grid().rows(), 33);
    EXPECT_EQ(t->config.DishCount, 32);
}

TEST_F(MethodWindowsTest, ToolBarKeysInOrderWithTheirTexts) {
    struct Case {
        const char* window;
        const char16_t* start;
        const char16_t* tisk;
        const char16_t* nov;  // nullptr: no drop-down
        const char16_t* opa;
    };
    const Case cases[] = {
        {"Mereni1", u"Štart merania", u"Tľač výsledkov", nullptr, nullptr},
        {"Mereni3", u"Štart merania", u"Tlač výsledkov", u"Nové meranie", u"Opakované meranie"},
        {"Mereni4", u"Štart merania", u"Tlač výsledkov", u"Nové meranie", u"Opakované meranie"},
        {"Mereni6", u"Start měření", u"Tisk výsledků", u"Nové měření", u"Opakované měření"},
        {"Mereni7", u"Start měření", u"Tisk výsledků", u"Nové měření", u"Opakované měření"},
        {"Mereni8", u"Štart merania", u"Tľač výsledkov", u"Nové meranie", u"Opakované meranie"},
        {"Mereni9", u"Start měření", u"", u"Nové měření", u"Opakované měření"},
        {"Mereni10", u"Start měření", u"", u"Nové měření", u"Opakované měření"},
        {"Mereni11", u"Start měření", u"", u"Nové měření", u"Opakované měření"},
        {"trasa01", u"Start měření", u"", u"Nové měření", u"Opakované měření"},
    };
    // All windows share these eight keys in this order; the captions vary by language, and some
    // windows have an empty "tisk".
    const QStringList keys{"start", "stop", "novy", "save", "load", "tisk", "anal", "exel"};
    for (const Case& c : cases) {
        MethodForm& f = form(c.window);
        ASSERT_EQ(f.toolBar()->objectName(), QStringLiteral("p2"));
        QStringList order;
        for (const QAction* action : f.toolBar()->actions()) {
            order << action->objectName();
        }
        EXPECT_EQ(order, keys) << c.window;
        EXPECT_EQ(f.toolAction(QStringLiteral("start"))->text(), QString::fromUtf16(c.start))
            << c.window;
        EXPECT_EQ(f.toolAction(QStringLiteral("tisk"))->text(), QString::fromUtf16(c.tisk))
            << c.window;
        QMenu* menu = f.toolAction(QStringLiteral("novy"))->menu();
        // A window without a drop-down has neither a menu on "novy" nor a reachable "nov" item.
        if (c.nov == nullptr) {
            EXPECT_EQ(menu, nullptr) << c.window;
            EXPECT_EQ(f.toolAction(QStringLiteral("nov")), nullptr) << c.window;
            continue;
        }
        ASSERT_NE(menu, nullptr) << c.window;
        ASSERT_EQ(menu->actions().size(), 2) << c.window;
        EXPECT_EQ(menu->actions()[0]->objectName(), QStringLiteral("nov"));
        EXPECT_EQ(menu->actions()[0]->text(), QString::fromUtf16(c.nov)) << c.window;
        EXPECT_EQ(menu->actions()[1]->objectName(), QStringLiteral("opa"));
        EXPECT_EQ(menu->actions()[1]->text(), QString::fromUtf16(c.opa)) << c.window;
    }
    EXPECT_EQ(form("Mereni4").toolAction(QStringLiteral("save"))->text(),
              QStringLiteral("Uložiť súbor"));
    EXPECT_EQ(form("Mereni6").toolAction(QStringLiteral("exel"))->text(),
              QStringLiteral("Do Excelu"));
}

TEST_F(MethodWindowsTest, ToolKeysRunTheirHandlersWhileEnabled) {
    // Made directly, so no handler of the tool bar's own is connected.
    MethodForm f(Mereni3Layout());
    QStringList clicked;
    for (const char* key : {"start", "novy", "nov", "opa"}) {
        // key points to a string literal, so capturing the pointer stays valid after the loop
        // ends.
        f.setToolKeyHandler(name(key), [&clicked, key] { clicked << name(key); });
    }
    f.toolAction(QStringLiteral("start"))->trigger();
    f.toolAction(QStringLiteral("nov"))->trigger();
    f.toolAction(QStringLiteral("opa"))->trigger();
    // A key without a registered handler triggers without effect, so clicked stays at three
    // entries.
    f.toolAction(QStringLiteral("save"))->trigger();  // no handler yet: nothing
    EXPECT_EQ(clicked, (QStringList{"start", "nov", "opa"}));

    clicked.clear();
    // Indices count keys from 1 in tool bar order, so 1 is "start" and 3 is "novy".
    // ToolButtonIndexOfKey below maps "exel" to 8 and the drop-down item "opa" to its parent's 3.
    // An unknown or differently cased key gives 0.
    f.setToolButtonEnabled(1, false);
    f.setToolButtonEnabled(3, false);
    EXPECT_FALSE(f.toolButtonEnabled(1));
    EXPECT_FALSE(f.toolAction(QStringLiteral("start"))->isEnabled());
    EXPECT_FALSE(f.toolAction(QStringLiteral("novy"))->isEnabled());
    // clickToolKey honours the enabled state, and a drop-down item counts as disabled when its
    // parent key is.
    f.clickToolKey(QStringLiteral("start"));
    f.clickToolKey(QStringLiteral("opa"));  // an item of a disabled "novy"
    EXPECT_TRUE(clicked.isEmpty());
    f.setToolButtonEnabled(1, true);
    f.clickToolKey(QStringLiteral("start"));
    EXPECT_EQ(clicked, QStringList{"start"});
    EXPECT_EQ(ToolButtonIndexOfKey(QStringLiteral("exel")), 8);
    EXPECT_EQ(ToolButtonIndexOfKey(QStringLiteral("opa")), 3);
    EXPECT_EQ(ToolButtonIndexOfKey(QStringLiteral("Start")), 0) << "keys are exact";

    // Once the program is ending only "stop" acts; the others say why in the window.
    f.setToolKeyHandler(name("stop"), [&clicked] { clicked << name("stop"); });
    clicked.clear();
    // With shutdown started, only "stop" reaches its handler; the other keys write the reason into
    // this window's status panel.
    t->powerSupervision.shutdownStarted = true;
    for (const char* key : {"start", "nov", "stop"}) {
        f.toolAction(name(key))->trigger();
    }
    EXPECT_EQ(clicked, QStringList{"stop"});
    EXPECT_EQ(f.frame()->statusPanel()->text(),
              QStringLiteral("Po výpadku napájania sa program ukončuje, nič nové sa už nespustí."));
}

TEST_F(MethodWindowsTest, EnableMethodToolbarsEnablesTheGridsOfTheFourAlphaBetaWindows) {
    const QStringList four{"Mereni1", "Mereni3", "Mereni4", "Mereni6"};
    const struct {
        qint16 mode;
        bool enablesGrids;
    } cases[] = {{0, true}, {1, true}, {2, false}};
    for (const auto& c : cases) {
        for (const char* window : kAllWindows) {
            // Every grid is disabled first, so each mode starts from the same state and only
            // EnableMethodToolbars can turn a grid on.
            form(window).grid().setEnabled(false);
        }
        EnableMethodToolbars(c.mode);
        for (const char* window : kAllWindows) {
            const bool ofTheFour = four.contains(name(window));
            // Modes 0 and 1 enable the view and the grid of the four windows in "four"; mode 2 and
            // every other window stay disabled.
            EXPECT_EQ(form(window).gridView()->isEnabled(), c.enablesGrids && ofTheFour)
                << "mode " << c.mode << ", " << window;
            EXPECT_EQ(form(window).grid().enabled, c.enablesGrids && ofTheFour)
                << "the grid itself, mode " << c.mode << ", " << window;
        }
    }
}

TEST_F(MethodWindowsTest, AKeyMayUnloadItsOwnWindow) {
    MethodForm& f = form("Mereni10");
    f.setToolKeyHandler(QStringLiteral("stop"),
                        [this] { t->methodWindows.unload(QStringLiteral("Mereni10")); });
    QPointer<QWidget> frame = f.widget();
    f.toolAction(QStringLiteral("stop"))->trigger();
    EXPECT_FALSE(loaded("Mereni10"));
    ASSERT_FALSE(frame.isNull()) << "the frame outlives its own event";
    // The unloaded frame is hidden at once but deleted only when deferred deletions run, so the
    // action's trigger does not act on a deleted widget.
    EXPECT_TRUE(frame->isHidden());
    deleteDeferred();
    EXPECT_TRUE(frame.isNull());
}

TEST_F(MethodWindowsTest, StatusPanelCaptionAndMassCorrectionStrip) {
    MethodForm& beta = form("Mereni4");
    beta.setStatusText(QStringLiteral("Koniec merania: 12:30"));
    EXPECT_EQ(beta.frame()->statusPanel()->text(), QStringLiteral("Koniec merania: 12:30"));
    EXPECT_EQ(beta.statusText(), QStringLiteral("Koniec merania: 12:30"));
    EXPECT_EQ(beta.frame()->statusBar()->objectName(), QStringLiteral("StatusBar1"));
    beta.setCaption(QStringLiteral("Metóda BETA - STN 75 7612"));
    EXPECT_EQ(beta.widget()->windowTitle(), QStringLiteral("Metóda BETA - STN 75 7612"));

    ASSERT_NE(beta.picture1(), nullptr);
    // The mass-correction strip exists on Mereni4 with its picture hidden; Mereni3 has no picture1
    // at all.
    EXPECT_TRUE(beta.picture1()->isHidden());
    EXPECT_EQ(
        beta.label1()->text(),
        QStringLiteral("názov súboru pre korekciu účinnosti v závislosti na hmotnosti vzorky"));
    EXPECT_EQ(form("Mereni3").picture1(), nullptr);
    EXPECT_NE(form("Mereni1").frame()->statusBar(), nullptr) << "Mereni1 shows the estimate too";
}

TEST_F(MethodWindowsTest, SizeAndPlaceAsDesigned) {
    const int screenWidth = QGuiApplication::primaryScreen()->geometry().width();
    const QRect beta = form("Mereni4").widget()->geometry();
    const int px150 = TwipsToPixels(150, form("Mereni4").widget()->logicalDpiX());
    // The BETA window spans the screen width less 150 twips and is centred: it starts half of that
    // margin in from the left, at the top.
    EXPECT_EQ(beta.width(), screenWidth - px150);
    EXPECT_EQ(beta.height(), TwipsToPixels(5000, form("Mereni4").widget()->logicalDpiX()));
    EXPECT_EQ(beta.top(), 0);
    EXPECT_EQ(beta.left(), px150 / 2);
    const QRect geam = form("Mereni6").widget()->geometry();
    // The message's twip values divided by 15 give these pixels: 210 to 14, 1920 to 128, 11250 to
    // 750, 4320 to 288.
    EXPECT_EQ(geam, QRect(14, 128, 750, 288)) << "keeps the design, 210, 1920; 11250 x 4320";
}

TEST_F(MethodWindowsTest, TheFirstFiveMinimiseInsteadOfClosing) {
    for (const char* window : kMinimising) {
        MethodForm& f = form(window);
        // The window is shown normal first, so that being minimised afterwards can only come from
        // the refused close.
        f.widget()->showNormal();
        f.grid().setCell(1, 3, QStringLiteral("vzorka"));
        // The close is refused, the window stays loaded and keeps its data cell, and no question
        // is asked.
        EXPECT_FALSE(f.widget()->close()) << window;
        EXPECT_TRUE(loaded(window)) << window;
        EXPECT_TRUE(f.widget()->isMinimized()) << window;
        EXPECT_EQ(form(window).grid().cell(1, 3), QStringLiteral("vzorka")) << window;
    }
    EXPECT_TRUE(t.dialogs.calls.empty());
}

TEST_F(MethodWindowsTest, TheOthersUnloadAndComeBackFresh) {
    for (const char* window : kUnloading) {
        MethodForm& f = form(window);
        QPointer<QWidget> frame = f.widget();
        // Only header row 0 changes, which holds no series data, so unloading raises no question.
        f.grid().setCell(0, 3, QStringLiteral("changed header"));
        EXPECT_TRUE(frame->close()) << window;
        EXPECT_FALSE(loaded(window)) << window;
        deleteDeferred();
        EXPECT_TRUE(frame.isNull()) << window;
        // Fetching the name again builds a new window, so the changed header is gone.
        EXPECT_NE(form(window).grid().cell(0, 3), QStringLiteral("changed header")) << window;
    }
    EXPECT_TRUE(t.dialogs.calls.empty()) << "nothing to lose, nothing asked";
}

// A run is busy from its entry to its end, also between two counts (RunState 0 then), and a
// start key from its first step on: the series' own window refuses to close, whatever MethodId
// an editor or a menu set meanwhile; another window closes. The refusal stands in the status
// bars: a box would hold the run waiting underneath it until the operator closed it.
TEST_F(MethodWindowsTest, AWindowWhoseRunIsActiveRefusesToClose) {
    struct Case {
        const char* window;
        int methodId;
        const char* series;  // the window whose run or start is active
        bool runActive, startActive;
        bool closes;
    };
    const Case cases[] = {
        {"Mereni8", 8, "Mereni8", true, false, false},
        {"Mereni8", 18, "Mereni8", true, false, false},
        {"trasa01", 2, "trasa01", true, false, false},
        {"Mereni11", 12, "Mereni11", true, false, false},
        {"Mereni10", 10, "Mereni10", false, true, false},
        {"Mereni8", 5, "Mereni8", false, true, false},  // a BETA row edited during the start
        {"Mereni9", 5, "Mereni4", true, false, true},
        {"Mereni9", 9, "Mereni4", false, true, true},
        {"Mereni10", 10, "", false, false, true},
    };
    for (const Case& c : cases) {
        // Each case resets the run flags and clears both status texts, so a refusal message seen
        // afterwards can only come from this close.
        t->config.MethodId = static_cast<qint16>(c.methodId);
        t->run.RunState = 0;
        t->run.RunActive = c.runActive;
        t->run.StartActive = c.startActive;
        t->run.SeriesWindow = QLatin1String(c.series);
        // A refusal must appear in both the window's own panel and panel 1 of the program's status
        // bar.
        form(c.window).setStatusText(QString());
        t->statusBar.setText(1, QString());
        const std::size_t before = t.dialogs.calls.size();
        const bool closed = form(c.window).widget()->close();
        const std::string what = std::string(c.window) + " MethodId " + std::to_string(c.methodId) +
                                 " series of " + c.series + " run " + std::to_string(c.runActive) +
                                 " start " + std::to_string(c.startActive);
        EXPECT_EQ(closed, c.closes) << what;
        EXPECT_EQ(loaded(c.window), !c.closes) << what;
        EXPECT_EQ(t.dialogs.calls.size(), before) << what << ": no box";
        if (!c.closes) {
            const QString reason = QStringLiteral(
                "Meranie tejto metódy prebieha. Okno nie je možné zatvoriť, kým sa meranie "
                "neskončí.");
            MethodForm& f = form(c.window);
            EXPECT_EQ(f.frame()->statusPanel()->text(), reason)
                << what << ": in the window's own status bar";
            EXPECT_EQ(t->statusBar.text(1), reason) << what;
        }
    }
}

TEST_F(MethodWindowsTest, AnUnsavedSeriesIsDiscardedOnlyWhenTheOperatorAgrees) {
    MethodForm& f = form("Mereni10");
    f.grid().setCell(2, 3, QStringLiteral("filter 12"));

    // The scripted No makes the close return false and keeps both the window and its modified
    // cell.
    t.dialogs.answer(MsgAnswer::No);
    EXPECT_FALSE(f.widget()->close());
    ASSERT_TRUE(loaded("Mereni10"));
    EXPECT_EQ(form("Mereni10").grid().cell(2, 3), QStringLiteral("filter 12"));
    ASSERT_EQ(t.dialogs.calls.size(), 1u);
    const ScriptedDialogs::Call& question = t.dialogs.calls.back();
    EXPECT_EQ(question.title, QStringLiteral("Pozor"));
    EXPECT_EQ(question.buttons, MsgButtons::YesNo);
    EXPECT_EQ(question.icon, MsgIcon::Question);
    // The box is titled "Pozor", offers Yes and No with a question icon, and preselects button 2.
    EXPECT_EQ(question.defaultButton, 2) << "No is preselected";

    // Stored in a file since: nothing to ask.
    form("Mereni10").grid().setModified(false);
    EXPECT_TRUE(form("Mereni10").widget()->close());
    EXPECT_EQ(t.dialogs.calls.size(), 1u);

    form("Mereni11").grid().setCell(1, 1, QStringLiteral("VZO"));
    t.dialogs.answer(MsgAnswer::Yes);
    EXPECT_TRUE(form("Mereni11").widget()->close());
    EXPECT_FALSE(loaded("Mereni11"));
    // After a Yes, fetching the name again gives a new window whose grid holds no series.
    EXPECT_FALSE(form("Mereni11").grid().hasData());

    // Once the program is ending no question stands over the way out: the window stays with its
    // series and says why.
    form("Mereni9").grid().setCell(1, 1, QStringLiteral("VZO"));
    // With exit confirmed, the close is refused without a box, the cell survives, and the reason
    // goes to the window's status panel.
    t->ExitConfirmed = true;
    const std::size_t asked = t.dialogs.calls.size();
    EXPECT_FALSE(form("Mereni9").widget()->close());
    ASSERT_TRUE(loaded("Mereni9"));
    EXPECT_EQ(t.dialogs.calls.size(), asked);
    EXPECT_EQ(form("Mereni9").grid().cell(1, 1), QStringLiteral("VZO"));
    EXPECT_EQ(form("Mereni9").frame()->statusPanel()->text(),
              QStringLiteral("Program sa ukončuje, nič nové sa už nespustí."));
}

TEST_F(MethodWindowsTest, PoloniumUncertaintyHeaderFollowsTheConfigurationAfterAReload) {
    // The header of column 14 is read from MethodUncertainty[5] when the window is built. A
    // nonzero value gives "KSN", and after 0.0 and a reload it becomes "NMP". Each close below
    // unloads Mereni9, so the next form() call builds a new one.
    t->config.MethodUncertainty[5] = 0.1f;
    EXPECT_EQ(form("Mereni9").grid().cell(0, 14), QStringLiteral("KSN [Bq/l]"));
    ASSERT_TRUE(form("Mereni9").widget()->close());
    EXPECT_EQ(form("Mereni9").grid().cell(0, 14), QStringLiteral("KSN [Bq/l]"));
    t->config.MethodUncertainty[5] = 0.0f;
    ASSERT_TRUE(form("Mereni9").widget()->close());
    EXPECT_EQ(form("Mereni9").grid().cell(0, 14), QStringLiteral("NMP [Bq/l]"));
}

TEST_F(MethodWindowsTest, BetaAlphaHalvesStayWithTheirGrid) {
    t->config.DishCount = 5;
    DishGrid& grid = form("Mereni8").grid();
    // Five dishes give 12 rows: the header, the alpha half in rows 1 to 5 (green), the separator
    // in row 6 (white), and the beta half from row 7 (pale yellow).
    ASSERT_EQ(grid.rows(), 12);
    EXPECT_EQ(grid.cellBackColor(1, 1), QColor(215, 255, 215));
    EXPECT_EQ(grid.cellBackColor(6, 1), QColor(255, 255, 255));
    EXPECT_EQ(grid.cellBackColor(7, 20), QColor(255, 255, 215));
    EXPECT_EQ(grid.row(), 1);
    EXPECT_EQ(grid.col(), 1);
    t->config.DishCount = 12;  // a window opened later for another series
    // The half is taken from the grid itself, so a later change of DishCount does not move it.
    EXPECT_EQ(AlphaBetaHalf(grid), 5);
    EXPECT_EQ(grid.cell(BetaRowOfDish(grid, 3), 0), QStringLiteral("3 beta"));
}

TEST_F(MethodWindowsTest, SizeAndStateChangesAskTheMainWindowToTile) {
    int arranges = 0;
    MethodForm& f = form("Mereni3");
    QWidget* frame = f.widget();
    t->methodWindows.setArrange([&] {
        ++arranges;
        // The arrange callback resizes the frame again, which would ask for another arrange if
        // nothing stopped the loop.
        frame->resize(640, 300);  // tiling resizes the windows again
    });
    frame->showNormal();
    frame->resize(500, 200);
    for (int i = 0; i < 5; ++i) {
        QCoreApplication::processEvents();
    }
    // Between one and three requests shows the resize and re-tile loop settles within the five
    // event passes.
    EXPECT_GE(arranges, 1);
    EXPECT_LE(arranges, 3) << "tiling settles instead of recursing";
    const int settled = arranges;
    frame->showMinimized();
    QCoreApplication::processEvents();
    // Minimising a window still asks for a new tiling.
    EXPECT_GT(arranges, settled) << "minimised, the request is still made";
}

TEST_F(MethodWindowsTest, InsideAnMdiAreaThatGoesFirst) {
    auto area = std::make_unique<QMdiArea>();
    QWidget* frame = form("Mereni9").widget();
    area->addSubWindow(frame);
    EXPECT_EQ(area->subWindowList().size(), 1);
    EXPECT_EQ(area->subWindowList().front(), frame);
    area.reset();  // the main window closes before the program state
    // Destroying the area deletes the frame, and the form then reports no widget while its grid
    // stays usable.
    EXPECT_EQ(form("Mereni9").widget(), nullptr);
    form("Mereni9").grid().setCell(1, 1, QStringLiteral("VZO"));  // the series outlives it
    // Unloading a window whose frame is already gone must still work.
    t->methodWindows.unload(QStringLiteral("Mereni9"));
}

TEST_F(MethodWindowsTest, ClosedInsideTheMdiArea) {
    QMdiArea area;
    area.resize(800, 600);
    area.show();
    area.addSubWindow(form("trasa01").widget())->showNormal();
    area.addSubWindow(form("Mereni4").widget())->showNormal();
    ASSERT_EQ(area.subWindowList().size(), 2);
    // trasa01 unloads when closed in the area, while Mereni4 refuses and minimises.
    EXPECT_TRUE(area.subWindowList().front()->close());
    EXPECT_FALSE(loaded("trasa01"));
    EXPECT_FALSE(area.subWindowList().back()->close());
    EXPECT_TRUE(loaded("Mereni4"));
    deleteDeferred();
    // trasa01's sub-window leaves the list only once deferred deletions run.
    ASSERT_EQ(area.subWindowList().size(), 1);
    EXPECT_EQ(area.subWindowList().front(), form("Mereni4").widget());
    EXPECT_TRUE(form("Mereni4").widget()->isMinimized());
}

TEST(WidgetFreeMethodWindows, GridsSetUpWithoutWidgets) {
    TestProgram t;
    t->config.DishCount = 3;
    t->config.MagazineSize = 16;
    // This install builds grids without any widgets.
    InstallWidgetFreeMethodWindows();
    MethodWindow& window = t->methodWindows.get(QStringLiteral("Mereni6"));
    EXPECT_EQ(window.widget(), nullptr);
    EXPECT_EQ(window.grid().cols(), 18);
    // Three dishes plus the header give 4 rows. Names outside the family still get a grid, with 2
    // columns.
    EXPECT_EQ(window.grid().rows(), 4);
    EXPECT_EQ(window.grid().cell(0, 12), QStringLiteral("NMP [Bq/m3]"));
    EXPECT_EQ(window.caption(), QStringLiteral("Měření metodou GEAM DIAMO"));
    EXPECT_EQ(t->methodWindows.get(QStringLiteral("other")).grid().cols(), 2);
}

// The real windows come with "novy", "nov" and "opa" connected; an item leaves the grid focused
// on the first dish.
TEST_F(MethodWindowsTest, NewSeriesItemsAreConnected) {
    MethodForm& f = form("Mereni4");
    f.widget()->show();
    f.grid().setCell(2, 4, QStringLiteral("100"));
    f.grid().setCell(2, 12, QStringLiteral("0.5"));
    f.grid().setRow(3);
    // "opa" keeps the entered column 4 but clears the result in column 12; "nov" below clears
    // column 4 too. After "opa", the grid's row 1 is row 0 of the view.
    f.toolAction(QStringLiteral("opa"))->trigger();
    EXPECT_EQ(f.grid().cell(2, 4), QStringLiteral("100"));
    EXPECT_EQ(f.grid().cell(2, 12), QString());
    EXPECT_EQ(f.grid().row(), 1);
    EXPECT_EQ(f.gridView()->currentIndex().row(), 0);
    f.toolAction(QStringLiteral("nov"))->trigger();
    EXPECT_EQ(f.grid().cell(2, 4), QString());
}
