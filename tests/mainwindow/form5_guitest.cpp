// The power-failure countdown window, shown from the main window.
#include "mainwindow/form5.h"
#include "mainwindow/mdi_automat.h"

#include "core/program.h"
#include "power/power_failure.h"
#include "test_program.h"

#include <QAction>
#include <QApplication>
#include <QMenu>

#include <gtest/gtest.h>

namespace {

Form5* shownForm5(MDIautomat& window) {
    return window.findChild<Form5*>(QString(), Qt::FindDirectChildrenOnly);
}

TEST(Form5, TheShutdownShowsItAndNothingClosesIt) {
    TestProgram p;
    MDIautomat window;
    window.show();
    EXPECT_EQ(shownForm5(window), nullptr);
    // A menu the operator left open would lie over the countdown.
    QMenu* service = window.menuItem(QStringLiteral("m2_10"))->menu();
    service->popup(window.mapToGlobal(QPoint(20, 20)));
    ASSERT_EQ(QApplication::activePopupWidget(), service);
    p->powerSupervision.ShutdownCountdown = 10;
    PowerFailureShutdown();
    EXPECT_EQ(QApplication::activePopupWidget(), nullptr);
    Form5* form = shownForm5(window);
    ASSERT_NE(form, nullptr);
    EXPECT_TRUE(form->isVisible());
    EXPECT_EQ(form->windowTitle(), QStringLiteral("Ukončení programu"));
    EXPECT_EQ(form->Label1->text(), QStringLiteral("Systém bude vypnutý o 10 sekúnd ."));
    EXPECT_FALSE(form->logFault->isVisible());
    EXPECT_FALSE(form->windowFlags().testFlag(Qt::WindowMinimizeButtonHint));
    EXPECT_FALSE(form->windowFlags().testFlag(Qt::WindowMaximizeButtonHint));
    EXPECT_TRUE(form->windowFlags().testFlag(Qt::WindowStaysOnTopHint)) << "over every window";

    EXPECT_FALSE(form->close());
    EXPECT_TRUE(form->isVisible());

    // The seconds follow the countdown's ticks.
    Form5_Timer1_Timer();
    Form5_Timer1_Timer();
    EXPECT_EQ(form->Label1->text(), QStringLiteral("Systém bude vypnutý o 9 sekúnd ."));
    p->powerSupervision.setLogFault(QStringLiteral("Záznam o výpadku napájania …"));
    EXPECT_TRUE(form->logFault->isVisible());
}

}  // namespace
