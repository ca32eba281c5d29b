#include "detector/measure_plateau.h"

#include "core/program.h"
#include "simulated_line.h"
#include "test_program.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <utility>

namespace {

using automatsim::Scenario;

Scenario RigScenario() {
    Scenario s;
    s.timing.handlingSeconds = 0.5;
    s.timing.conveyorStepSeconds = 0.1;
    return s;
}

// Scintillation detector, 256 channels, one second per point; every channel window spans the
// whole record, so Imp_ACO is every main count.
void SetRigConfig(AutomatConfig& c) {
    c.CommPortNumber = 1;
    c.ChannelCount = 256;
    c.DetectorType = 1;
    c.MethodId = 11;
    c.MagazineSize = 16;
    c.HvSettleSeconds = 3;
    c.MeasureInterval = 1;
    for (auto& pair : c.RoiBounds) {
        pair = {1, 256};
    }
}

// A program on the simulated automat with the rig's configuration and the standard in dish 3.
// The main count rate follows the HV: HV / 10 per second.
class PlateauRig : public ::testing::Test {
protected:
    TestProgram t;
    SimulatedLine line{t, RigScenario()};
    std::vector<qint16> menuModes;

    void SetUp() override {
        SetRigConfig(t->config);
        t->run.CurrentDishNo = 3;
        t->counts.MeasuringTime = 1;
        t->requests.SetMenuState = [this](qint16 mode) { menuModes.push_back(mode); };
        line.ratesFollowHv();
    }

    std::vector<char> codes() const {
        std::vector<char> out;
        for (const auto& r : line.decoded()) {
            out.push_back(r.code);
        }
        return out;
    }
};

char code(qint16 c) {
    return SimulatedLine::codeByte(c);
}

}  // namespace

TEST_F(PlateauRig, StepsTheRangeAndFillsThePlateau) {
    t->plateau.HvStart = 500;
    t->plateau.HvEnd = 1760;  // step 12.6 -> 13: 97 points, the last at 1748 V
    MeasurePlateau();

    EXPECT_EQ(t->run.RunState, 0);
    EXPECT_EQ(t->plateau.PlateauRunActive, 0);
    EXPECT_EQ(t->plateau.HvStep, 13);
    EXPECT_EQ(t->plateau.PlateauCountTime, 1);
    EXPECT_EQ(menuModes, std::vector<qint16>{0}) << "the run keeps its own menu state";

    const auto requests = line.decoded();
    ASSERT_GE(requests.size(), 3u + 97 * 3);
    EXPECT_EQ(requests[0].code, code(4));
    EXPECT_EQ(requests[0].value, 0) << "HV to 0 first";
    EXPECT_EQ(requests[1].code, code(9));
    EXPECT_EQ(requests[1].value >> 8, 3) << "the standard's dish";
    EXPECT_EQ(requests[2].code, code(3));
    EXPECT_EQ(requests[2].value, 1);
    for (int k = 0; k < 97; ++k) {
        SCOPED_TRACE(k + 1);
        const auto* point = &requests[3 + 3 * k];
        EXPECT_EQ(point[0].code, code(4));
        EXPECT_EQ(point[0].value, 500 + 13 * k);
        EXPECT_EQ(point[1].code, code(5));
        EXPECT_EQ(point[2].code, code(7));
    }
    EXPECT_EQ(requests.size(), 3u + 97 * 3);
    EXPECT_EQ(line.sim.state().mainHv, 1748);
    EXPECT_EQ(line.sim.state().dishInPosition, 3) << "the standard stays in place";

    const auto& data = t->plateau.PlateauData;
    const auto& view = t->plateau.view;
    for (int k : {1, 2, 50, 97}) {
        SCOPED_TRACE(k);
        const float hv = static_cast<float>(500 + 13 * (k - 1));
        EXPECT_EQ(data.at(k, 1), hv);
        EXPECT_NEAR(data.at(k, 2), hv / 10, 1) << "1 s at HV/10 per second";
        EXPECT_EQ(view.cell(k, 1), QString::number(500 + 13 * (k - 1)));
        EXPECT_EQ(view.cell(k, 2), QString::number(t->plateau.PlateauData.at(k, 2)));
        EXPECT_EQ(view.point(k).label, QString::number(500 + 13 * (k - 1)));
        EXPECT_EQ(view.point(k).series[0], data.at(k, 2));
    }
    EXPECT_EQ(data.at(98, 1), 0);
    EXPECT_EQ(t->plateau.MainHv, 1748);
}

TEST_F(PlateauRig, StopDuringACountEndsAtTheNextCheck) {
    t->plateau.HvStart = 500;
    t->plateau.HvEnd = 4500;
    bool activeDuring = false;
    // The fifth point's count: HV set, settle 3 s, move, then about 2.8 s per point.
    t.clock.at(18.0, [&] {
        activeDuring = t->plateau.PlateauRunActive == -1;
        t->run.RunState = 2;
    });
    MeasurePlateau();
    EXPECT_TRUE(activeDuring);
    EXPECT_EQ(t->run.RunState, 2);
    EXPECT_EQ(t->plateau.PlateauRunActive, 0);
    ASSERT_FALSE(menuModes.empty());
    EXPECT_EQ(menuModes.front(), 0);
    EXPECT_EQ(menuModes.back(), 1) << "menus back on by detector type";
    int points = 0;
    while (t->plateau.PlateauData.at(points + 1, 1) > 0) {
        ++points;
    }
    EXPECT_GT(points, 1);
    EXPECT_LT(points, 10);
    const auto last = line.decoded().back();
    EXPECT_TRUE(last.code == code(5) || last.code == code(7) || last.code == code(4) ||
                last.code == '\x06');
    EXPECT_EQ(t->plateau.MainHv, 500 + 40 * points) << "the HV stays at the point being measured";
}

// Point n's count gets no end byte and the program stops it 60 s past its 1 s: the point is
// marked, the points after it count 1 s again, and the counting time and the plateau's time
// stay 1 s, also when the point that overran is the last.
class PlateauOverrun : public PlateauRig, public ::testing::WithParamInterface<int> {};

TEST_P(PlateauOverrun, APointThatRanOverIsMarkedAndTheTimeStaysThePoints) {
    const int overran = GetParam();
    t->plateau.HvStart = 500;
    t->plateau.HvEnd = 1760;  // 97 points
    const auto follow = line.onRequest;
    int starts = 0;
    line.onRequest = [&, follow](const QByteArray& written) {
        follow(written);
        if (written.at(0) == code(5)) {
            line.sim.scenario().faults.countNeverEnds = ++starts == overran;
        }
    };
    std::vector<qint16> timeAtStart;
    const auto record = line.onRequest;
    line.onRequest = [&, record](const QByteArray& written) {
        record(written);
        if (written.at(0) == code(5)) {
            timeAtStart.push_back(t->counts.MeasuringTime);
        }
    };
    MeasurePlateau();

    // The last count's own end stands; 4 is no stop for the caller.
    EXPECT_EQ(t->run.RunState, overran < 97 ? 0 : 4);
    ASSERT_EQ(timeAtStart.size(), 97u);
    EXPECT_TRUE(std::all_of(timeAtStart.begin(), timeAtStart.end(), [](qint16 s) {
        return s == 1;
    })) << "every count waited out as 1 s";
    const auto& view = t->plateau.view;
    const auto& data = t->plateau.PlateauData;
    EXPECT_EQ(view.cell(overran, 2),
              QString::number(data.at(overran, 2)) + QStringLiteral(" (t=61 s)"));
    if (overran < 97) {
        EXPECT_EQ(view.cell(overran + 1, 2), QString::number(data.at(overran + 1, 2)));
    }
    EXPECT_EQ(t->counts.MeasuringTime, 1);
    EXPECT_EQ(t->plateau.PlateauCountTime, 1);
    EXPECT_EQ(data.at(97, 1), 1748.0F) << "measured to its end";
}

INSTANTIATE_TEST_SUITE_P(SecondAndLast, PlateauOverrun, ::testing::Values(2, 97));

TEST_F(PlateauRig, TooSmallAStepReportsAndEndsTheRun) {
    t->plateau.HvStart = 500;
    t->plateau.HvEnd = 550;  // 0.5 -> 0
    MeasurePlateau();
    const auto messages = t.dialogs.messages();
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0].text,
              QStringLiteral("Krok napětí je příliž malý, zvolte jiné VN-MIN  a VN-MAX."));
    EXPECT_EQ(messages[0].title, QStringLiteral("Pozor"));
    EXPECT_EQ(t->run.RunState, 0) << "the caller's evaluation finds no working point";
    EXPECT_EQ(t->plateau.PlateauData.at(1, 2), 0.0F);
    EXPECT_EQ(codes(), (std::vector<char>{code(4), code(9), code(3)}));
    EXPECT_EQ(menuModes, (std::vector<qint16>{0, 1}));
}

TEST_F(PlateauRig, TooHighAResponseAborts) {
    t->plateau.HvStart = 7000;  // 700 per second on a scintillation detector: above 666.7
    t->plateau.HvEnd = 8000;
    MeasurePlateau();
    const auto messages = t.dialogs.messages();
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0].text,
              QStringLiteral("Měření plata je přerušeno, odezva je velmi vysoká."));
    EXPECT_EQ(t->run.RunState, 2);
    EXPECT_EQ(t->plateau.PlateauRunActive, 0);
    EXPECT_EQ(t->plateau.PlateauData.at(1, 1), 7000);
    EXPECT_FALSE(t->plateau.view.point(1).series[0].value_or(0) > 0) << "not charted";
    EXPECT_EQ(t->plateau.PlateauData.at(2, 1), 0);
    EXPECT_EQ(menuModes, std::vector<qint16>{0}) << "the menus stay off";
}

// The counter saturates at 20000 pulses per 30 s on a scintillation detector and per 15 s on a
// proportional one: a first point that reaches it ends the plateau there.
TEST(PlateauResponse, TooHighFromTheCounterLimitOn) {
    struct Case {
        qint16 detector;
        qint16 seconds;
        quint32 counts;
        bool aborts;
    };
    const Case cases[] = {
        {2, 15, 20000, true}, {2, 15, 19999, false}, {2, 30, 39999, false},
        {1, 30, 20000, true}, {1, 30, 19999, false}, {1, 15, 10000, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "detector " << c.detector << ", " << c.counts << " in "
                                        << c.seconds << " s");
        TestProgram t;
        Scenario scenario = RigScenario();
        scenario.detectorType =
            c.detector == 2 ? automatsim::Proportional : automatsim::Scintillation;
        scenario.mainCounts = {{3, c.counts}};
        SimulatedLine line(t, scenario);
        SetRigConfig(t->config);
        t->config.DetectorType = c.detector;
        t->config.MethodId = c.detector == 2 ? 15 : 11;
        t->run.CurrentDishNo = 3;
        t->counts.MeasuringTime = c.seconds;
        t->plateau.HvStart = 1000;
        t->plateau.HvEnd = 1200;  // 2 V a step: a hundred points unless it aborts
        MeasurePlateau();
        EXPECT_EQ(t->run.RunState == 2, c.aborts);
        EXPECT_EQ(t->plateau.PlateauData.at(1, 2), static_cast<float>(c.counts));
        EXPECT_EQ(t->plateau.PlateauData.at(2, 1), c.aborts ? 0.0F : 1002.0F);
        EXPECT_EQ(t.dialogs.messages().size(), c.aborts ? 1u : 0u);
    }
}

TEST_F(PlateauRig, SecondaryWorkingPointIsThePointBeforeTheThreshold) {
    auto& c = t->config;
    c.HvLimits.secondary = {200, 1500};  // step 13
    c.SecondaryTime = 20;                // raised to 30
    c.SecondaryThreshold = 600;          // 600/60 x 30 = 300 counts: 10 per second
    t->counts.MeasuringTime = 7;
    // The secondary rate is HV/10 per second: 300 counts over 30 s from 100 V, so the first
    // point (200 V) would reach it; start the rate at 0 below 300 V instead.
    line.onRequest = [this](const QByteArray&) {
        const int hv = line.sim.state().acoHv;
        auto& secondary = line.sim.scenario().secondaryRate;
        secondary.clear();
        secondary[0] = hv < 300 ? 0 : (hv - 250) / 10.0;
    };
    FindSecondaryWorkingPoint();
    // Points 200, 213, ... ; rate (hv - 250)/10 reaches 10 at 350 V: the first point at or
    // above is 356 V (point 13), so the working point is point 12, 343 V.
    EXPECT_EQ(t->run.RunState, 0);
    EXPECT_EQ(c.SecondaryHv, 343);
    EXPECT_EQ(c.SecondaryTime, 30);
    EXPECT_EQ(t->counts.MeasuringTime, 7) << "restored";
    EXPECT_EQ(t->run.CurrentDishNo, 0);
    EXPECT_EQ(t->plateau.PlateauData.at(12, 3), 343);
    EXPECT_EQ(t->plateau.PlateauData.at(13, 3), 356);
    EXPECT_NEAR(t->plateau.PlateauData.at(13, 4), 318, 1);
    EXPECT_EQ(t->plateau.view.cell(13, 3), QStringLiteral("356"));
    EXPECT_EQ(line.sim.state().acoHv, 356) << "the supply stays at the point that reached it";
    EXPECT_EQ(t->statusBar.text(1),
              QStringLiteral("Meranie pracovného bodu vedlejšieho kanála je ukončené ..."));

    const auto r = line.decoded();
    ASSERT_GE(r.size(), 7u);
    EXPECT_EQ(r[0].code, code(9));
    EXPECT_EQ(r[0].value, 0);
    EXPECT_EQ(r[1].code, code(3));
    EXPECT_EQ(r[1].value, 30);
    // The count at 0 V: HV, time, start, transfer.
    EXPECT_EQ(r[2].code, code(2));
    EXPECT_EQ(r[2].value, 0);
    EXPECT_EQ(r[3].code, code(3));
    EXPECT_EQ(r[4].code, code(5));
    EXPECT_EQ(r[5].code, code(7));
    EXPECT_EQ(r[6].code, code(2));
    EXPECT_EQ(r[6].value, 200);
    EXPECT_EQ(r.size(), 2u + 4 * 14);
}

// SecondaryThreshold 100 per minute over 30 s: a point reaches it with 50 counts or more.
TEST_F(PlateauRig, SecondaryThresholdIsReachedAtItsOwnCount) {
    auto& c = t->config;
    c.HvLimits.secondary = {200, 1500};  // step 13: 200, 213, 226, ...
    c.SecondaryTime = 30;
    c.SecondaryThreshold = 100;
    line.onRequest = [this](const QByteArray&) {
        const int hv = line.sim.state().acoHv;
        line.sim.scenario().secondaryRate = {{0, (hv < 226 ? 49 : 50) / 30.0}};
    };
    FindSecondaryWorkingPoint();
    EXPECT_EQ(t->run.RunState, 0);
    EXPECT_EQ(t->plateau.PlateauData.at(2, 4), 49);
    EXPECT_EQ(t->plateau.PlateauData.at(3, 4), 50);
    EXPECT_EQ(c.SecondaryHv, 213) << "the point before the one that reached 50";
    EXPECT_EQ(t->plateau.PlateauData.at(4, 3), 0) << "no point after it";
}

// The count at 0 V that opens the search counts the secondary time, not the 1 s the caller left
// in the counting time: waited out as 1 s, the program would stop it at 61 s of its 90.
TEST_F(PlateauRig, SecondaryCountAtZeroVoltsCountsTheSecondaryTime) {
    auto& c = t->config;
    c.HvLimits.secondary = {200, 1500};  // step 13
    c.SecondaryTime = 90;
    c.SecondaryThreshold = 20;  // 20/60 x 90 = 30 counts
    t->counts.MeasuringTime = 1;
    std::vector<std::pair<char, double>> sent;  // code, when
    line.onRequest = [&](const QByteArray& written) {
        sent.emplace_back(written.at(0), t.clock.elapsed());
        // 90 counts from 213 V on: the second point reaches the threshold.
        const int hv = line.sim.state().acoHv;
        line.sim.scenario().secondaryRate = {{0, hv < 213 ? 0.0 : 1.0}};
    };
    FindSecondaryWorkingPoint();
    EXPECT_EQ(t->run.RunState, 0);
    EXPECT_EQ(c.SecondaryHv, 200);
    EXPECT_TRUE(std::none_of(sent.begin(), sent.end(), [](const auto& s) {
        return s.first == '\x06';
    })) << "no count stopped";
    const auto start =
        std::find_if(sent.begin(), sent.end(), [](const auto& s) { return s.first == code(5); });
    ASSERT_NE(start, sent.end());
    const auto transfer =
        std::find_if(start, sent.end(), [](const auto& s) { return s.first == code(7); });
    ASSERT_NE(transfer, sent.end());
    // The end byte 90 s after the start, then 0.25 s before the transfer.
    EXPECT_GE(transfer->second - start->second, 90.25);
    EXPECT_LT(transfer->second - start->second, 91.0);
}

// Not on the rig: a case needs a fresh Program, and only one may live at a time.
TEST(SecondarySearch, FailuresAreReported) {
    struct Case {
        const char* name;
        AutomatConfig::HvRange limits;
        double rate;  // per second at every HV
        QString text;
        int aco;  // the supply afterwards [V]
    };
    const Case cases[] = {
        {"step below 1",
         {300, 350},
         0,
         QStringLiteral("Krok napätia vedlajšieho kanála je príliš malý, zvoľte iné VN-MIN a "
                        "VN-MAX."),
         0},
        {"threshold at the first point",
         {300, 1500},
         100,
         QStringLiteral("Vedlajší kanál dosiahol prah už pri VN-MIN, zvoľte nižšie VN-MIN "
                        "vedlajšieho kanála."),
         0},
        {"never reached", {300, 400}, 0, QStringLiteral("Vedlajší kanál nie je nastavený ..."), 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TestProgram p;
        SimulatedLine sim(p, RigScenario());
        SetRigConfig(p->config);
        p->config.HvLimits.secondary = c.limits;
        p->config.SecondaryTime = 30;
        p->config.SecondaryThreshold = 60;  // 30 counts
        p->config.SecondaryHv = 77;
        sim.onRequest = [&](const QByteArray&) {
            sim.sim.scenario().secondaryRate = {{0, c.rate}};
        };
        FindSecondaryWorkingPoint();
        EXPECT_EQ(p->run.RunState, 2);
        EXPECT_EQ(p->config.SecondaryHv, 77);
        const auto messages = p.dialogs.messages();
        ASSERT_EQ(messages.size(), 1u);
        EXPECT_EQ(messages[0].text, c.text);
        EXPECT_EQ(messages[0].title, QStringLiteral("Pozor..."));
        EXPECT_EQ(sim.sim.state().acoHv, c.aco);
    }
}

TEST_F(PlateauRig, SecondaryStopInsideACountLeavesTheHv) {
    auto& c = t->config;
    c.HvLimits.secondary = {200, 1500};
    c.SecondaryTime = 30;
    c.SecondaryThreshold = 6000;
    line.onRequest = [](const QByteArray&) {};
    line.sim.scenario().secondaryRate = {{0, 0}};
    // About 31 s a point after the count at 0 V: at 100 s the third point (226 V) counts.
    t.clock.at(100.0, [&] { t->run.RunState = 2; });
    FindSecondaryWorkingPoint();
    EXPECT_EQ(t->run.RunState, 2);
    EXPECT_TRUE(t.dialogs.messages().empty());
    EXPECT_EQ(t->plateau.PlateauData.at(3, 3), 226);
    EXPECT_EQ(t->plateau.PlateauData.at(4, 3), 0);
    EXPECT_EQ(line.sim.state().acoHv, 226) << "returns at once";
}

TEST_F(PlateauRig, SecondaryStopAtTheEndOfAPointSetsTheHvBackToZero) {
    auto& c = t->config;
    c.HvLimits.secondary = {200, 1500};
    c.SecondaryTime = 30;
    c.SecondaryThreshold = 6000;
    line.onRequest = [](const QByteArray&) {};
    line.sim.scenario().secondaryRate = {{0, 0}};
    // The stop comes while the interface is served after the second point is shown.
    QObject::connect(&t->plateau.view, &PlateauView::changed, [&] {
        if (!t->plateau.view.cell(2, 4).isEmpty()) {
            t->run.RunState = 2;
        }
    });
    FindSecondaryWorkingPoint();
    EXPECT_EQ(t->run.RunState, 2);
    EXPECT_TRUE(t.dialogs.messages().empty());
    EXPECT_EQ(t->plateau.PlateauData.at(3, 3), 0);
    EXPECT_EQ(line.sim.state().acoHv, 0);
    EXPECT_EQ(t->plateau.AcoHv, 0);
    EXPECT_EQ(line.decoded().back().code, code(2));
    EXPECT_EQ(line.decoded().back().value, 0);
}

TEST(SecondaryDemonstration, PointKShowsKTimesTheDemonstrationCount) {
    TestProgram t;
    auto& c = t->config;
    c.CommPortNumber = 0;
    c.DetectorType = 2;
    c.MethodId = 5;
    c.HvLimits.secondary = {200, 1500};
    c.SecondaryTime = 30;
    c.SecondaryThreshold = 200;  // 100 counts over 30 s
    t->link.LinkUp = 0;
    t.clock.setPumpStep(0.5);
    FindSecondaryWorkingPoint();
    EXPECT_TRUE(t.serial.writes.empty());
    EXPECT_NE(t->run.RunState, 2);
    int k = 1;
    // Demonstration counts are 1 to 10, times the point number.
    for (; t->plateau.PlateauData.at(k, 3) > 0; ++k) {
        const float counts = t->plateau.PlateauData.at(k, 4);
        EXPECT_EQ(std::fmod(counts, static_cast<float>(k)), 0) << k;
        EXPECT_GE(counts, k);
        EXPECT_LE(counts, 10 * k);
        if (counts >= 100) {
            break;
        }
    }
    ASSERT_GT(k, 1);
    EXPECT_GE(t->plateau.PlateauData.at(k, 4), 100);
    EXPECT_EQ(c.SecondaryHv, 200 + 13 * (k - 2));
}
