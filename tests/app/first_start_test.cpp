// The starting configuration against the simulated automat as automat-sim starts without
// options: the BETA series of a new installation gets its efficiency and results.
#include "app/first_start.h"
#include "methods/runs/run_rig.h"
#include "sim_options.h"

#include <gtest/gtest.h>

TEST(FirstStart, TheSimulatedAutomatWithItsDefaultsGivesTheBetaSeriesItsResults) {
    const automatsim::ParsedArguments defaults =
        automatsim::parseArguments({QStringLiteral("automat-sim")});
    ASSERT_EQ(defaults.outcome, automatsim::ParsedArguments::Outcome::Run);
    RunRig rig(defaults.options.scenario);
    rig.t->config = StartingConfiguration();
    rig.t->config.CommPortNumber = 1;  // chosen in the port dialog
    rig.t->config.MagazineSize = 16;   // answered at the first read
    rig.fill({{"POZ", "60", "1"}, {"KCL", "60", "1"}, {"VZO", "60", "1"}});
    rig.t.dialogs.answerText(QStringLiteral("sim"));
    rig.t.dialogs.answer(MsgAnswer::Yes);
    rig.t.dialogs.closeModal();

    rig.window->clickToolKey(QStringLiteral("start"));

    // Dish 1 counts 1/s, the others 9/s: Nb = 60 in tb = 60 s, N = 540 in ts = 60 s.
    // ε = (540/60 - 60/60) / (1 g · 16 Bq/g) = 0.5; A = 8 / 0.5 = 16;
    // NVA = 2.326 · √(60 · 2) / (0.5 · 60) = 0.8493; NDA = 2.326² / (0.5 · 60) + 2 NVA = 1.879;
    // NMP = √((540/3600 + 60/3600) / 0.5²) = 0.8165.
    const struct {
        int row;
        int col;
        const char* text;
    } expected[] = {
        {1, 10, "60"},        {2, 10, "540"},       {3, 10, "540"},
        {2, 9, "0.5000"},     {3, 9, "0.5000"},     {3, 11, "1.600E+01"},
        {3, 12, "8.493E-01"}, {3, 13, "1.879E+00"}, {3, 14, "8.165E-01"},
    };
    for (const auto& e : expected) {
        EXPECT_EQ(rig.grid().cell(e.row, e.col), QLatin1String(e.text)) << e.row << "," << e.col;
    }
    EXPECT_EQ(rig.line.decoded().at(4).value, 1700) << "the BETA working point";
    EXPECT_EQ(rig.t->statusBar.text(1), QStringLiteral("Výsledky sú vyhodnotené"));
    EXPECT_EQ(rig.t.dialogs.scriptLeft(), 0u);
}
