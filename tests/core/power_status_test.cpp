/*
 * Tests the power checks using a TestProgram fixture, whose power.state chooses the reported
 * supply and whose clock drives the timers. IsOnMainsPower reports the supply and shows status-bar
 * panel 4 or 5. SwitchUpsTimerByPowerSource arms or disarms the UPS LongTimer from the supply and
 * config.UpsModeOn. CheckUpsDuringRun uses both and, during a run, colours a row of the method
 * window chosen by config.MethodId. Each looped case builds a fresh TestProgram, so no timer or
 * grid state carries over between cases.
 */
#include "core/power_status.h"

#include "test_program.h"

#include <QSignalSpy>

#include <gtest/gtest.h>

namespace {

// Mains shows panel 4 and hides panel 5, and Battery does the reverse. Unknown returns true, as
// mains does, but leaves both panels as they were.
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
        // Panel visibility is seeded apart from the supply, so each case shows only the change the
        // call makes.
        p->statusBar.setVisible(4, c.mainsPanelBefore);
        p->statusBar.setVisible(5, c.batteryPanelBefore);
        EXPECT_EQ(IsOnMainsPower(), c.result) << c.name;
        EXPECT_EQ(p->statusBar.isVisible(4), c.mainsPanel) << c.name;
        EXPECT_EQ(p->statusBar.isVisible(5), c.batteryPanel) << c.name;
    }
}

// Before the first power check neither supply is known: "on battery" must not show at start-up.
TEST(IsOnMainsPower, NeitherPanelShowsBeforeTheFirstCheck) {
    // A fresh bar has panels 4 and 5 hidden, while panel 1 is visible, so the hidden state is not
    // just an empty bar.
    StatusBarModel bar;
    EXPECT_FALSE(bar.isVisible(4));
    EXPECT_FALSE(bar.isVisible(5));
    EXPECT_TRUE(bar.isVisible(1));
}

// The timer ends up armed only for Battery with UpsModeOn -1. UpsModeOn 0, Mains and Unknown all
// leave it disabled, even when it was armed before.
TEST(SwitchUpsTimerByPowerSource, ArmsOnlyOnBatteryInUpsMode) {
    const struct {
        const char* name;
        PowerSupply supply;
        qint16 upsMode;
        bool before, after;
    } cases[] = {
        {"battery, UPS mode", PowerSupply::Battery, -1, false, true},
        {"battery, UPS mode off", PowerSupply::Battery, 0, false, false},
        {"UPS mode switched off while armed", PowerSupply::Battery, 0, true, false},
        {"mains back", PowerSupply::Mains, -1, true, false},
        {"cannot tell: as mains", PowerSupply::Unknown, -1, true, false},
    };
    for (const auto& c : cases) {
        TestProgram p;
        p.power.state = c.supply;
        p->config.UpsModeOn = c.upsMode;
        p->UPS.setEnabled(c.before);
        SwitchUpsTimerByPowerSource();
        EXPECT_EQ(p->UPS.Enabled(), c.after) << c.name;
    }
}

// Every poll on battery must leave an armed timer counting from the first battery poll: were it
// set again, a wait that polls all the time would keep the shutdown away for ever.
TEST(SwitchUpsTimerByPowerSource, AnArmedTimerKeepsItsDeadline) {
    TestProgram p;
    p.power.state = PowerSupply::Battery;
    p->config.UpsModeOn = -1;
    p->UPS.setInterval(60'000);
    QSignalSpy fired(&p->UPS, &LongTimer::Timer);
    double firedAt = -1;
    // firedAt stays -1 unless the timer fires, so a missing signal also fails the time check.
    QObject::connect(&p->UPS, &LongTimer::Timer, &p->UPS, [&] { firedAt = p.clock.elapsed(); });
    // The loop polls and processes events until the clock passes 70, beyond the 60 at which one
    // firing is expected. Re-arming on any poll would push the firing later and fail both checks.
    while (p.clock.elapsed() < 70) {
        SwitchUpsTimerByPowerSource();
        p.clock.processEvents();
    }
    EXPECT_EQ(fired.count(), 1);
    EXPECT_NEAR(firedAt, 60.0, 0.011);
}

// The running dish row on battery, by MethodId: the windows whose grid the power check marks.
TEST(CheckUpsDuringRun, MarksTheRunningRowOfTheMethodsWindow) {
    // The cases pair each MethodId with the one window expected to be marked. MethodIds 1, 3, 5,
    // 6, 8 and 9, and the same plus ten, each map to a window, while 2, 4, 7, 10, 12, 17 and 20
    // mark none. The remaining windows are listed only to prove they stay unmarked.
    const char* const windows[] = {"Mereni1", "Mereni3", "Mereni4",  "Mereni6",  "Mereni7",
                                   "Mereni8", "Mereni9", "Mereni10", "Mereni11", "trasa01"};
    const struct {
        qint16 methodId;
        const char* marked;  // "" none
    } cases[] = {
        {1, "Mereni1"},  {11, "Mereni1"}, {3, "Mereni3"},  {13, "Mereni3"}, {5, "Mereni4"},
        {15, "Mereni4"}, {6, "Mereni6"},  {16, "Mereni6"}, {8, "Mereni8"},  {18, "Mereni8"},
        {9, "Mereni9"},  {19, "Mereni9"}, {7, ""},         {17, ""},        {2, ""},
        {10, ""},        {12, ""},        {20, ""},        {4, ""},
    };
    for (const auto& c : cases) {
        TestProgram p;
        p.power.state = PowerSupply::Battery;
        p->config.UpsModeOn = -1;
        p->config.MethodId = c.methodId;
        p->run.RunState = 1;
        p->UPS.setEnabled(true);
        // Every window gets the same 4 by 5 grid with the cursor at row 2, column 1, so a marked
        // window can be found by colour alone.
        for (const char* name : windows) {
            DishGrid& grid = p->methodWindows.get(QLatin1String(name)).grid();
            grid.setRows(4);
            grid.setCols(5);
            grid.setRow(2);
            grid.setCol(1);
        }
        CheckUpsDuringRun();
        QString marked;
        for (const char* name : windows) {
            const DishGrid& grid = p->methodWindows.get(QLatin1String(name)).grid();
            if (grid.cellBackColor(2, 1) == QColor(255, 155, 155)) {
                marked += QLatin1String(name);
                // A marked row is coloured out to the last column, 4 here, while column 0 and the
                // other rows keep their colour.
                EXPECT_EQ(grid.cellBackColor(2, 4), QColor(255, 155, 155)) << c.methodId;
                EXPECT_NE(grid.cellBackColor(2, 0), QColor(255, 155, 155)) << c.methodId;
                EXPECT_NE(grid.cellBackColor(1, 1), QColor(255, 155, 155)) << c.methodId;
            }
        }
        EXPECT_EQ(marked, QLatin1String(c.marked)) << c.methodId;
    }
}

// A row is marked only when the supply is Battery, the timer was already armed, and RunState is 1
// rather than 0. The first battery poll only arms the timer, and Mains disarms it. With an active
// run in Mereni4, the handled row is marked instead of the cursor row, and the cursor stays at row
// 1 in every case.
TEST(CheckUpsDuringRun, MarksOnlyOnceTheTimerRunsDuringARun) {
    const struct {
        const char* name;
        PowerSupply supply;
        bool armedBefore;
        qint16 runState;
        int handledRow;  // the row Mereni4's run handles; 0 no run
        int markedRow;   // 0 none
        bool armedAfter;
    } cases[] = {
        {"battery, armed, counting", PowerSupply::Battery, true, 1, 0, 1, true},
        {"first battery poll arms only", PowerSupply::Battery, false, 1, 0, 0, true},
        {"no run", PowerSupply::Battery, true, 0, 0, 0, true},
        {"mains", PowerSupply::Mains, true, 1, 0, 0, false},
        {"the cursor moved off the dish counted", PowerSupply::Battery, true, 1, 2, 2, true},
    };
    for (const auto& c : cases) {
        TestProgram p;
        p.power.state = c.supply;
        p->config.UpsModeOn = -1;
        p->config.MethodId = 5;
        p->run.RunState = c.runState;
        // Only the last case sets a run, with Mereni4 as the series window and row 2 as handled,
        // while the cursor sits at row 1.
        if (c.handledRow > 0) {
            p->run.RunActive = true;
            p->run.SeriesWindow = QStringLiteral("Mereni4");
            p->run.HandledRow = c.handledRow;
        }
        p->UPS.setEnabled(c.armedBefore);
        DishGrid& grid = p->methodWindows.get(QStringLiteral("Mereni4")).grid();
        grid.setRows(3);
        grid.setCols(3);
        grid.setRow(1);
        CheckUpsDuringRun();
        for (int row = 1; row <= 2; ++row) {
            EXPECT_EQ(grid.cellBackColor(row, 2) == QColor(255, 155, 155), row == c.markedRow)
                << c.name << ", row " << row;
        }
        EXPECT_EQ(grid.row(), 1) << c.name;
        EXPECT_EQ(p->UPS.Enabled(), c.armedAfter) << c.name;
    }
}

}  // namespace
