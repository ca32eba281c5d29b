// The power-failure countdown window, shown from the main window.
#include "mainwindow/form5.h"
#include "mainwindow/mdi_automat.h"

#include "core/program.h"
#include "power/power_failure.h"
#include "test_program.h"

#include <gtest/gtest.h>

namespace {

Form5* shownForm5(MDIautomat& window) {
    return window.findChild<Form5*>(QString(), Qt::FindDirectChildrenOnly);
}

TEST(Form5, TheShutdownShowsItAndNothingClosesIt) {
    TestProgram p;
    MDIautomat window;
    EXPECT_EQ(shownForm5(window), nullptr);
    p->powerSupervision.ShutdownCountdown = 10;
    PowerFailureShutdown();
    Form5* form = shownForm5(window);
    ASSERT_NE(form, nullptr);
    EXPECT_TRUE(form->isVisible());
    EXPECT_EQ(form->windowTitle(), QStringLiteral("Ukončení programu"));
    EXPECT_EQ(form->Label1->text(), QStringLiteral("Systém bude vypnutý o 10 sekúnd ."));
    EXPECT_FALSE(form->logFault->isVisible());
    EXPECT_FALSE(form->windowFlags().testFlag(Qt::WindowMinimizeButtonHint));
    EXPECT_FALSE(form->windowFlags().testFlag(Qt::WindowMaximizeButtonHint));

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
