#include "methods/evaluation/beta_series.h"
#include "methods/runs/beta_run.h"
#include "methods/runs/run_rig.h"
#include "platform/cp1250.h"
#include "power/power_failure.h"
#include "results/grid_file.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

// A power failure during a BETA series on the simulated automat and the virtual clock: three
// dishes of 60 s, UPS mode on with one minute on battery, the battery from 20 s on.

namespace {

const QString kFailure = QStringLiteral("VÝPADOK NAPÁJANIA ! ");

struct PowerRun : ::testing::Test {
    PowerRun() {
        auto& t = rig.t;
        SetBetaSettings(t->config);
        rig.useResultFile(QStringLiteral("serie.BET"));
        t->run.RunState = 1;
        rig.window->setResumeDish(1);
        t->config.MeasureInterval = 2;
        t->config.MainHvTable[2] = 1650;
        t->config.SecondaryHvTable[2] = 800;
        t->config.UpsModeOn = -1;
        t->UPS.setInterval(60'000);
        t->powerSupervision.ShutdownCountdown = 10;
        t->requests.ShowShutdownWindow = [this] { ++windowsShown; };
        InstallPowerSupervision();
        rig.fill({{"POZ", "60", "1"}, {"KCL", "60", "1"}, {"VZO", "60", "1"}});
        rig.line.sim.scenario().mainCounts = {{1, 100}, {2, 5000}, {3, 300}};
        t.clock.at(20, [&t] { t.power.state = PowerSupply::Battery; });
        // The HV question answered with the configured voltages, the settling wait closed.
        t.dialogs.answer(MsgAnswer::Yes);
        t.dialogs.closeModal();
    }
    QStringList log() const {
        QFile file(QDir(rig.t.dataFolder()).filePath(QStringLiteral("serie.KOM")));
        return file.open(QIODevice::ReadOnly)
                   ? cp1250::decode(file.readAll()).split(QStringLiteral("\r\n"))
                   : QStringList();
    }
    QStringList failureLines() const { return log().filter(kFailure); }
    void runUntil(double seconds) {
        while (rig.t.clock.elapsed() < seconds) {
            rig.t.clock.processEvents();
        }
    }

    RunRig rig;
    int windowsShown = 0;
};

}  // namespace

TEST_F(PowerRun, MainsBackBeforeTheUpsTimeRunsOutLeavesTheSeriesAlone) {
    bool armed = false;
    rig.t.clock.at(40, [&] {
        armed = rig.t->UPS.Enabled();
        rig.t.power.state = PowerSupply::Mains;
    });
    MeasureBetaSeries(*rig.window);
    runUntil(rig.t.clock.elapsed() + 120);

    EXPECT_TRUE(armed);
    EXPECT_FALSE(rig.t->UPS.Enabled());
    EXPECT_EQ(windowsShown, 0);
    EXPECT_TRUE(failureLines().isEmpty());
    EXPECT_TRUE(rig.t.desktop.endedWith.empty());
    EXPECT_EQ(rig.codes(), QStringLiteral("1 2 9 3 5 7 9 3 5 7 9 3 5 7 9"));
    EXPECT_EQ(rig.t->statusBar.text(1), QStringLiteral("Výsledky sú vyhodnotené"));
    // The dish counted on battery is marked, the others are not.
    const QColor battery(255, 155, 155);
    EXPECT_EQ(rig.grid().cellBackColor(1, 10), battery);
    EXPECT_NE(rig.grid().cellBackColor(2, 10), battery);
    EXPECT_NE(rig.grid().cellBackColor(3, 10), battery);
}

TEST_F(PowerRun, BatteryToTheEndStopsTheSeriesAndEndsTheProgramOnce) {
    MeasureBetaSeries(*rig.window);
    const double runEnded = rig.t.clock.elapsed();
    runUntil(runEnded + 60);

    // Armed at 20 s, run out at 80 s: the line, then STOP and the dish back from the run's end,
    // then the dish back once more at the end of the countdown.
    EXPECT_EQ(failureLines(), QStringList{kFailure + QStringLiteral("12-12-2026 10:01:20 \r")});
    EXPECT_EQ(windowsShown, 1);
    EXPECT_EQ(rig.codes(), QStringLiteral("1 2 9 3 5 7 9 3 5 6 9 9"));
    const auto sent = rig.line.decoded();
    EXPECT_EQ(sent[sent.size() - 2].value, 0);
    EXPECT_EQ(sent.back().value, 0);
    EXPECT_EQ(rig.t.desktop.endedWith, std::vector<int>{0});
    EXPECT_EQ(rig.t->statusBar.text(1).isEmpty(), false);

    // Dish 1 counted whole, dish 2 interrupted at 80 s, dish 3 never reached: as saved.
    QFile file(rig.resultFile());
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const GridFileRead read = DecodeGridFile(file.readAll(), false);
    const auto* saved = std::get_if<GridFileImage>(&read);
    ASSERT_NE(saved, nullptr);
    ASSERT_GE(saved->rowCells.size(), 3u);
    EXPECT_EQ(saved->rowCells[0].value(15), "100");
    EXPECT_EQ(saved->rowCells[0].value(10), "100");
    EXPECT_TRUE(saved->rowCells[1].value(3).startsWith(QStringLiteral("POZOR, meranie prerušené")))
        << saved->rowCells[1].value(3).toStdString();
    EXPECT_TRUE(saved->rowCells[2].value(10).isEmpty());
}
