#include "detector/evaluate_plateau.h"
#include "detector/measure_plateau.h"
#include "detector/plateau_file_io.h"

#include "core/program.h"
#include "simulated_line.h"
#include "test_program.h"

#include <QDir>

#include <gtest/gtest.h>

// A run's working-point standard from end to end: the plateau measured on the simulated
// automat, evaluated, stored in a plateau file and loaded again.
//
// The standard's count rate against HV [1/s]: rising 0.5 per volt from 500 V to 150 at 800 V,
// a plateau rising 0.01 per volt to 155 at 1300 V, then 0.5 per volt again. Counted 10 s at
// 500 to 1688 V by 12 V (scintillation: W 120 V, b = 5, windows of 9 points). Rows from about
// 780 V (1400 counts, 7 % under the line) to about 1330 V (1700, 9 % over) lie within 10 % of
// the plateau's line, so the working point at one third lies near 780 + 550/3 = 963 V with
// about 1520 counts: an efficiency near 1520/10 s / (10 kBq x 1000) = 0.0152.
TEST(PlateauWorkflow, MeasureEvaluateStoreAndLoad) {
    TestProgram t;
    automatsim::Scenario scenario;
    scenario.timing.handlingSeconds = 0.5;
    SimulatedLine line(t, scenario);
    line.onRequest = [&](const QByteArray&) {
        const double hv = line.sim.state().mainHv;
        const double rate = hv < 800    ? std::max(0.0, (hv - 500) * 0.5)
                            : hv < 1300 ? 150 + (hv - 800) * 0.01
                                        : 155 + (hv - 1300) * 0.5;
        line.sim.scenario().mainRate = {{0, rate}};
    };
    auto& c = t->config;
    c.CommPortNumber = 1;
    c.ChannelCount = 256;
    c.DetectorType = 1;
    c.MethodId = 11;
    c.StandardActivity[0] = 10;
    c.StandardRefDate[0] = QStringLiteral("12/12/2026");
    for (auto& pair : c.RoiBounds) {
        pair = {1, 256};
    }
    t->plateau.HvStart = 500;
    t->plateau.HvEnd = 1700;
    t->run.CurrentDishNo = 1;
    t->counts.MeasuringTime = 10;
    t->plateau.CalibrationSlot = 1;

    MeasurePlateau();
    ASSERT_EQ(t->run.RunState, 0);
    EXPECT_EQ(t->plateau.HvStep, 12);
    EXPECT_EQ(t->plateau.PlateauData.at(100, 1), 1688);

    float counts = 0, slope = 0, intercept = 0;
    qint16 hv = 0;
    EvaluatePlateau(counts, hv, slope, intercept, 0);
    EXPECT_GE(hv, 930);
    EXPECT_LE(hv, 995);
    EXPECT_NEAR(counts, 1520, 30);
    EXPECT_NEAR(slope, 0.0152, 0.0005);
    EXPECT_LT(t->plateau.view.selector.maximum - t->plateau.view.selector.minimum, 55);
    EXPECT_GT(t->plateau.view.selector.maximum - t->plateau.view.selector.minimum, 40);
    EXPECT_TRUE(t.dialogs.messages().empty());

    const QString path = QDir(t.dataFolder()).filePath(QStringLiteral("standard.pla"));
    PlateauFileIO(path, kPlateauWrite);
    const PlateauTable measured = t->plateau.PlateauData;
    t->plateau.PlateauData.clear();
    PlateauFileIO(path, kPlateauRead);
    for (int i = 1; i <= 100; ++i) {
        ASSERT_EQ(t->plateau.PlateauData.at(i, 1), measured.at(i, 1)) << i;
        ASSERT_EQ(t->plateau.PlateauData.at(i, 2), measured.at(i, 2)) << i;
    }
    float counts2 = 0, slope2 = 0, intercept2 = 0;
    qint16 hv2 = 0;
    t->plateau.HvStep = 12;  // the reader takes the step from the limits
    EvaluatePlateau(counts2, hv2, slope2, intercept2, 0);
    EXPECT_EQ(hv2, hv);
    EXPECT_EQ(counts2, counts);
}
