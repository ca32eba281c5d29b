/*
 * Checks that under notice mode 0 a BETA evaluation whose KCl standard measures an efficiency
 * other than the configured one shows the notice dialog for more than five clock seconds. It then
 * goes on without a message box, and the sample's activity still comes from the configured
 * efficiency.
 */
#include "beta_series.h"
#include "dialogs/form2.h"
#include "methods/evaluation/beta_evaluation.h"
#include "test_program.h"

#include <QApplication>

#include <gtest/gtest.h>

// Notice mode 0: the measured efficiency is shown for five seconds and the evaluation goes on.
TEST(BetaEfficiencyNotice, ShowsTheEfficienciesForFiveSecondsAndGoesOn) {
    TestProgram t;
    SetBetaSettings(t->config);
    t->config.EfficiencyNoticeMode = 0;
    QString seen;
    // The notice is visible only while the evaluation sleeps, so its label is read from the sleep
    // hook.
    t.clock.onSleep = [&] {
        for (QWidget* w : QApplication::topLevelWidgets()) {
            if (auto* f = qobject_cast<Form2*>(w); f && f->isVisible()) {
                seen = f->Label1->text();
            }
        }
    };
    // ε = (1020/100 − 400/2000) / 32 = 0.3125; the sample below it: K = 0.3125 × 0.8 = 0.25,
    // A = (1400/1000 − 0.2) / 0.25 = 4.8.
    DishGrid grid =
        MakeBetaGrid({kBackgroundRow, kStandardRow, {"VZO", "500", "2", "", "", "1", "", "1400"}});
    const double start = t.clock.elapsed();
    EvaluateBetaSeries(grid, 0);
    EXPECT_GT(t.clock.elapsed() - start, 5.0);
    EXPECT_EQ(seen, QStringLiteral("Pozor\nZmeraná účinnosť pro BETA=0.3125\n"
                                   "Vami zadaná účinnosť BETA=0.2500\nMeranie pokračuje."));
    EXPECT_TRUE(t.dialogs.messages().empty());
    // Grid row 3 is the sample, and column 11 holds its activity.
    EXPECT_EQ(grid.cell(3, 11), QStringLiteral("4.800E+00"));
}
