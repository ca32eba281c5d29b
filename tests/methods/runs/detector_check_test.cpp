#include "methods/runs/detector_check.h"

#include "run_rig.h"

#include <gtest/gtest.h>

namespace {

// No fixture: a case needs a fresh Program, and only one may live at a time.
struct CheckRig : RunRig {
    CheckRig() {
        t->run.RowMeasuringTime = 1;
        t->run.RunState = 1;
    }
};

}  // namespace

TEST(DetectorCheck, ASecondCountTakesTheReportedDetector) {
    CheckRig rig;
    rig.t->config.DetectorType = 1;  // the automat has a proportional one
    rig.line.sim.scenario().mainCounts = {{0, 42}};
    CheckDetectorBeforeRun();
    EXPECT_EQ(rig.codes(), QStringLiteral("3 5 7"));
    EXPECT_EQ(rig.line.decoded()[0].value, 1);
    EXPECT_NE(rig.t->run.RunState, 2);
    EXPECT_EQ(rig.t->counts.MeasuringTime, 0);
    EXPECT_EQ(rig.t->config.DetectorType, 2);
    EXPECT_EQ(rig.t->counts.Imp_ACO, 42);
    EXPECT_TRUE(rig.menuStates.empty());
}

TEST(DetectorCheck, ACountLeftRunningIsStoppedFirst) {
    CheckRig rig;
    rig.t->link.Count = AutomatCount::StopUnanswered;
    CheckDetectorBeforeRun();
    EXPECT_EQ(rig.codes(), QStringLiteral("6 3 5 7"));
    EXPECT_NE(rig.t->run.RunState, 2) << "STOP stopped the count left running, not the run";
    EXPECT_EQ(rig.t->counts.MeasuringTime, 0);
}

TEST(DetectorCheck, FailuresEndWithTheMenusByDetectorType) {
    struct Case {
        const char* name;
        std::function<void(RunRig&)> arrange;
        const char* codes;
        qint16 detector;
        qint16 menuState;
    };
    const Case cases[] = {
        {"changed to none", [](RunRig& r) { r.line.sim.scenario().faults.detectorChange = 0; },
         "3 5", 0, 3},
        {"lid open", [](RunRig& r) { r.line.sim.scenario().faults.lidOpen = true; }, "3 5", 2, 1},
        {"stop during the count",
         [](RunRig& r) {
             r.t->run.RowMeasuringTime = 20;
             r.t.clock.at(5, [&r] { r.t->run.RunState = 2; });
         },
         "3 5 6", 2, 1},
        // The automat may be counting on: neither a time nor a start goes into its count.
        {"a count left running, its STOP lost again",
         [](RunRig& r) {
             r.t->link.Count = AutomatCount::StopUnanswered;
             r.line.sim.scenario().faults.line = {automatsim::LineFault{
                 automatsim::LineFaultKind::Silence, automatsim::StopByte, -1}};
         },
         "6 6 6", 2, 1},
    };
    for (const Case& c : cases) {
        CheckRig rig;
        c.arrange(rig);
        CheckDetectorBeforeRun();
        EXPECT_EQ(rig.codes(), QString::fromLatin1(c.codes)) << c.name;
        EXPECT_EQ(rig.t->run.RunState, 2) << c.name;
        EXPECT_EQ(rig.t->config.DetectorType, c.detector) << c.name;
        ASSERT_FALSE(rig.menuStates.empty()) << c.name;
        EXPECT_EQ(rig.menuStates.back(), c.menuState) << c.name;
        EXPECT_NE(rig.t->counts.MeasuringTime, 0) << c.name;
    }
}

// The automat's end byte with the start answer, or a few milliseconds after it: the check's
// count has ended and the run goes on at once, with the counts of that count.
TEST(DetectorCheck, AnEndByteWithTheStartAnswerEndsTheCheckAtOnce) {
    for (const double after : {0.0, 0.003}) {
        CheckRig rig;
        rig.line.sim.scenario().faults.endByteAfterStart = after;
        rig.line.sim.scenario().mainCounts = {{0, 42}};
        CheckDetectorBeforeRun();
        EXPECT_EQ(rig.codes(), QStringLiteral("3 5 7")) << after << ": no STOP";
        EXPECT_EQ(rig.t->run.RunState, 0) << after;
        EXPECT_EQ(rig.t->counts.Imp_ACO, 42) << after;
        EXPECT_LT(rig.t.clock.elapsed(), 5.0) << after;
        EXPECT_TRUE(rig.menuStates.empty()) << after;
    }
}
