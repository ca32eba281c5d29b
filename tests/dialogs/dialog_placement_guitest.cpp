/*
 * Checks where dialogs are put on screen. ThirdPlacement is checked against worked sizes, and the
 * three sample dialogs against their designed twip sizes and title-bar buttons. Each self-placing
 * window must stand, once shown, where its rule puts it for the primary screen and its own size.
 * Each GUI test builds a TestProgram before any dialog.
 */
#include "dialogs/dialog_placement.h"

#include "dialogs/form1.h"
#include "dialogs/form2.h"
#include "dialogs/vstup.h"
#include "dialogs/vstupe.h"
#include "dialogs/vstupt.h"
#include "mainwindow/frm_about.h"
#include "mainwindow/frm_splash.h"
#include "methods/grid/dish_grid_view.h"
#include "test_program.h"

#include <QGuiApplication>
#include <QScreen>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

TEST(ThirdPlacement, CentredAcrossAtOneThirdDown) {
    // Across, (1920-467)/2 = 726.5 gives 726; down, (1080-103)/3 = 325.67 gives 325. A window of
    // the screen's own size stands at the corner.
    EXPECT_EQ(ThirdPlacement({1920, 1080}, {467, 103}), QPoint(726, 325));
    EXPECT_EQ(ThirdPlacement({800, 600}, {800, 600}), QPoint(0, 0));
    // A window larger than the screen gets negative coordinates: (640-700)/2 = -30, and
    // (480-520)/3 = -13.33 is cut to -13.
    EXPECT_EQ(ThirdPlacement({640, 480}, {700, 520}), QPoint(-30, -13));
}

TEST(DishDialogs, TakeTheirDesignedSizes) {
    TestProgram p;
    const auto px = [](int twips) { return TwipsToPixels(twips); };
    vstupt text;
    vstup code(QString(), 5);
    vstupe standard(5);
    const std::pair<QDialog*, QSize> cases[] = {
        {&text, {px(7005), px(1545)}},
        {&code, {px(4230), px(3825)}},
        {&standard, {px(7560), px(2145)}},
    };
    for (const auto& [dialog, size] : cases) {
        EXPECT_EQ(dialog->size(), size) << dialog->objectName().toStdString();
        EXPECT_TRUE(dialog->windowFlags().testFlag(Qt::WindowCloseButtonHint));
        EXPECT_FALSE(dialog->windowFlags().testFlag(Qt::WindowMinimizeButtonHint));
    }
    EXPECT_EQ(code.Option1[3]->width(), px(2535));
    // The options stand 360 twips apart from 240, so the tenth, Option1[9], is at 3480 twips.
    EXPECT_EQ(code.Option1[9]->y(), px(240 + 360 * 9));
    EXPECT_EQ(code.MyButton2->text(), u"&Zavrieť"_qs);
}

TEST(ScreenPlace, EveryWindowThatPlacesItselfStandsWhereItsRuleSays) {
    TestProgram p;
    QWidget mainWindow;  // the about window is made over the main window
    mainWindow.resize(800, 600);
    using Rule = QPoint (*)(QSize, QSize);
    const struct {
        const char* name;
        std::function<std::unique_ptr<QWidget>()> make;
        Rule rule;
    } cases[] = {
        {"vstup", [] { return std::make_unique<vstup>(QString(), 5); }, ThirdPlacement},
        {"vstupe", [] { return std::make_unique<vstupe>(5); }, ThirdPlacement},
        {"vstupt", [] { return std::make_unique<vstupt>(); }, ThirdPlacement},
        {"Form1", [] { return std::make_unique<Form1>(); }, CentrePlacement},
        {"Form2", [] { return std::make_unique<Form2>(); }, CentrePlacement},
        {"frmAbout", [&] { return std::make_unique<frmAbout>(&mainWindow); }, CentrePlacement},
        {"frmSplash", [] { return std::make_unique<frmSplash>(); }, CentrePlacement},
    };
    const QSize screen = QGuiApplication::primaryScreen()->geometry().size();
    for (const auto& c : cases) {
        const auto window = c.make();
        // The position is read only after show(), and compared with the size the window has at
        // that point.
        window->show();
        EXPECT_EQ(window->pos(), c.rule(screen, window->size()))
            << c.name << " at its size once shown";
    }
}
