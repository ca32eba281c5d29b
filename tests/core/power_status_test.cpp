#include "core/power_status.h"

#include "test_program.h"

#include <gtest/gtest.h>

namespace {

TEST(IsOnMainsPower, ReportsTheSupplyAndShowsItsPanel) {
    const struct {
        const char* name;
        PowerSupply supply;
        bool mainsPanelBefore, batteryPanelBefore;
        bool result, mainsPanel, batteryPanel;
    } cases[] = {
        {"mains after battery", PowerSupply::Mains, false, true, true, true, false},
        {"battery after mains", PowerSupply::Battery, true, false, false, false, true},
        {"mains, both hidden", PowerSupply::Mains, false, false, true, true, false},
        {"battery, both hidden", PowerSupply::Battery, false, false, false, false, true},
        {"unknown counts as mains, panels stay", PowerSupply::Unknown, false, true, true, false,
         true},
    };
    for (const auto& c : cases) {
        TestProgram p;
        p.power.state = c.supply;
        p->statusBar.setVisible(4, c.mainsPanelBefore);
        p->statusBar.setVisible(5, c.batteryPanelBefore);
        EXPECT_EQ(IsOnMainsPower(), c.result) << c.name;
        EXPECT_EQ(p->statusBar.isVisible(4), c.mainsPanel) << c.name;
        EXPECT_EQ(p->statusBar.isVisible(5), c.batteryPanel) << c.name;
    }
}

// Before the first power check neither supply is known: "on battery" must not show at start-up.
TEST(IsOnMainsPower, NeitherPanelShowsBeforeTheFirstCheck) {
    StatusBarModel bar;
    EXPECT_FALSE(bar.isVisible(4));
    EXPECT_FALSE(bar.isVisible(5));
    EXPECT_TRUE(bar.isVisible(1));
}

}  // namespace
