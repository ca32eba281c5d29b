/*
 * Drives AutomatSimulator with hex-coded requests on its own clock and checks what it emits: each
 * request's echo after the answer delay, the values it keeps, counts that end with an end byte,
 * the 1036- or 16396-byte record, dish moves with their status bytes, and each scripted fault.
 * receive() takes bytes stamped with a time, and advance() returns the Emission values due by a
 * later time. state(), scenario() and nextDueTime() expose what the simulator holds. The fixture
 * keeps one simulator and a clock t so that requests follow one another in time, and the last test
 * checks countsFor on its own.
 */
#include "automat_simulator.h"

#include <QtEndian>

#include <gtest/gtest.h>

#include <functional>

namespace automatsim {
namespace {

// Every answer is expected exactly this long after its request has arrived; it is taken from a
// default Timing, so the tests follow whatever that default is.
constexpr double Delay = Timing{}.answerDelay;

// Turns a hex literal such as "03003C" into its three bytes.
QByteArray hex(const char* text) {
    return QByteArray::fromHex(text);
}

// Concatenates the bytes of all emissions and drops their times, for checks that care only about
// what went over the line.
QByteArray joined(const std::vector<Emission>& emissions) {
    QByteArray bytes;
    for (const Emission& e : emissions) {
        bytes += e.bytes;
    }
    return bytes;
}

// Fields of a record read at their 0-based offsets, independently of the simulator's constants.
quint32 be32(const QByteArray& record, int offset) {
    return qFromBigEndian<quint32>(record.constData() + offset);
}
quint16 be16(const QByteArray& record, int offset) {
    return qFromBigEndian<quint16>(record.constData() + offset);
}
// Adds up channels first to last inclusive, numbered from 1. With 4 bytes per channel after the
// leading byte, channel 1 is read at offset 1 and channel 256 at offset 1021.
quint64 channelSum(const QByteArray& record, int first, int last) {
    quint64 sum = 0;
    for (int k = first; k <= last; ++k) {
        sum += be32(record, 4 * k - 3);  // channel k at bytes 4k-2..4k+1 counted from 1
    }
    return sum;
}

// A simulator driven on its own clock `t`: each exchange sends at t, then moves t on.
class SimulatorTest : public ::testing::Test {
protected:
    // Sends a request at t, moves the clock on by wait and returns every emission due by then,
    // with its time. The wait must cover the answers the test expects: 0.1 s is enough for a plain
    // echo, while mechanics tests pass 100 s to also get the status byte.
    std::vector<Emission> exchangeTimed(const char* request, double wait = 0.1) {
        sim.receive(t, hex(request));
        t += wait;
        return sim.advance(t);
    }
    QByteArray exchange(const char* request, double wait = 0.1) {
        return joined(exchangeTimed(request, wait));
    }
    // Runs the clock on to `until` and gives what came meanwhile.
    std::vector<Emission> waitUntil(double until) {
        t = until;
        return sim.advance(t);
    }
    // Dish 0 takes the dish in position back without bringing another. The 100 s wait must let
    // both the acknowledgement and the status byte come, or the assertion stops the test.
    void moveDish(int dish) {
        const QByteArray request = QByteArray::fromHex("71") + char(dish) + char(0);
        sim.receive(t, request);
        t += 100;
        ASSERT_EQ(sim.advance(t).size(), 2u) << "acknowledgement and status of dish " << dish;
    }
    // A complete count of `seconds` and the record fetched after it.
    QByteArray countAndFetch(int seconds) {
        // The counting time goes out big-endian after the 03 code, so 300 s would be sent as 03 01
        // 2C.
        const QByteArray setTime = QByteArray::fromHex("03") + char(seconds >> 8) + char(seconds);
        sim.receive(t, setTime);
        t += 0.1;
        EXPECT_EQ(joined(sim.advance(t)), hex("03"));
        // Waiting one second beyond the set time lets the end byte 0F arrive in the same exchange
        // as the start echo 05 at the default speed.
        EXPECT_EQ(exchange("050000", seconds + 1.0), hex("050F"));
        // The record is fetched only after the end byte has come, so it holds the whole count.
        return exchange("070000");
    }

    // One simulator and its clock are shared by a test's steps; tests that loop over cases reset
    // both.
    AutomatSimulator sim;
    double t = 0;
};

// Each request code is echoed by its first byte exactly at receipt plus the delay, never earlier.
// A fresh simulator per case keeps one request from affecting the next.
TEST(AutomatSimulator, AnswersEveryRequestByItsCode) {
    const struct {
        const char* request;
        const char* answer;
    } cases[] = {
        {"55", "55"},      // probe "U"
        {"06", "06"},      // STOP
        {"0104B0", "01"},  // HV of a proportional detector
        {"02000A", "02"},  // HV of the secondary probe
        {"03003C", "03"},  // counting time
        {"0404B0", "04"},  // HV of a scintillation detector
        {"050000", "05"},  // start
        {"700000", "70"},  // "p": mechanics initialisation
        {"710100", "71"},  // "q": dish move
        {"720000", "72"}, {"730000", "73"}, {"740000", "74"}, {"750000", "75"},
        {"760000", "76"}, {"770000", "77"}, {"780000", "78"}, {"790000", "79"},
        {"7B0000", "7B"}, {"7C0000", "7C"}, {"7D0000", "7D"},  // service mode on
        {"7E0000", "7E"},  // service mode off, also the mechanics state
    };
    for (const auto& c : cases) {
        AutomatSimulator sim;
        sim.receive(2.0, hex(c.request));
        // Halfway through the delay nothing is due yet.
        EXPECT_TRUE(sim.advance(2.0 + Delay * 0.5).empty()) << c.request;
        const auto answers = sim.advance(2.0 + Delay);
        ASSERT_FALSE(answers.empty()) << c.request;
        // Only the first emission is checked, since the mechanics codes also queue a status byte
        // for later.
        EXPECT_EQ(answers.front(), (Emission{2.0 + Delay, hex(c.answer)})) << c.request;
    }
}

// Both 01 and 04 set mainHv, 02 sets acoHv, 03 takes the full 16-bit range up to 65535, and 7D and
// 7E switch service mode on and off.
TEST_F(SimulatorTest, KeepsTheValuesItIsSent) {
    exchange("0404B0");
    EXPECT_EQ(sim.state().mainHv, 1200);
    exchange("0103E8");
    EXPECT_EQ(sim.state().mainHv, 1000);
    exchange("02000A");
    EXPECT_EQ(sim.state().acoHv, 10);
    exchange("03FFFF");
    EXPECT_EQ(sim.state().countingTime, 65535);
    exchange("7D0000");
    EXPECT_TRUE(sim.state().serviceMode);
    exchange("7E0000");
    EXPECT_FALSE(sim.state().serviceMode);
}

// Once 03 is read, the next two bytes are its value even when they equal the probe 55 or STOP 06.
// So no extra answers come, and the time becomes 0x5506.
TEST_F(SimulatorTest, ValueBytesThatLookLikeProbeOrStopBelongToTheCommand) {
    EXPECT_EQ(exchange("035506"), hex("03"));
    EXPECT_EQ(sim.state().countingTime, 0x5506);
}

// A frame may arrive over separate receives. The echo is timed from the last byte at 0.4 s, and
// 0x003C gives 60 s.
TEST_F(SimulatorTest, CommandBytesMayArriveApart) {
    sim.receive(0.0, hex("03"));
    sim.receive(0.2, hex("00"));
    sim.receive(0.4, hex("3C"));
    EXPECT_EQ(sim.advance(1.0), (std::vector<Emission>{{0.4 + Delay, hex("03")}}));
    EXPECT_EQ(sim.state().countingTime, 60);
}

// The bytes 03 00 lack their third byte. The byte arriving a second later is read as a new
// request, so only the probe is answered, the time stays 0, and a later complete 03 command still
// works.
TEST_F(SimulatorTest, DropsACommandCutShort) {
    sim.receive(0.0, hex("0300"));
    sim.receive(1.0, hex("55"));  // more than the frame time-out later: a new request
    EXPECT_EQ(joined(sim.advance(2.0)), hex("55"));
    EXPECT_EQ(sim.state().countingTime, 0);
    t = 2.0;
    EXPECT_EQ(exchange("03003C"), hex("03"));
}

// Codes outside the request set get no answer and leave the parser ready, as the final probe
// shows.
TEST_F(SimulatorTest, IgnoresBytesThatStartNoRequest) {
    EXPECT_EQ(exchange("00"), QByteArray());
    EXPECT_EQ(exchange("08"), QByteArray());
    EXPECT_EQ(exchange("0E"), QByteArray());
    EXPECT_EQ(exchange("7A"), QByteArray());
    EXPECT_EQ(exchange("FF"), QByteArray());
    EXPECT_EQ(exchange("55"), hex("55"));
}

// Speed divides the set time into line time: 100 s at speed 10 and 600 s at speed 60 each last 10
// s. A set time of 0 ends at once, so its end byte comes at the start echo's time.
TEST(AutomatSimulator, CountEndsWithTheEndByteOnlyAfterTheSetTime) {
    const struct {
        int seconds;
        double speed;
        double lasts;  // [s] on the line's clock
    } cases[] = {
        {100, 1.0, 100.0}, {1, 1.0, 1.0}, {0, 1.0, 0.0}, {100, 10.0, 10.0}, {600, 60.0, 10.0}};
    for (const auto& c : cases) {
        Scenario scenario;
        scenario.timing.speed = c.speed;
        AutomatSimulator sim(scenario);
        const QByteArray setTime =
            QByteArray::fromHex("03") + char(c.seconds >> 8) + char(c.seconds);
        sim.receive(0.0, setTime);
        sim.receive(5.0, hex("050000"));
        const double started = 5.0 + Delay;
        // Just before the start echo, only the earlier 03 echo has come.
        EXPECT_EQ(joined(sim.advance(started - 1e-6)), hex("03")) << c.seconds;
        auto answers = sim.advance(started);
        ASSERT_FALSE(answers.empty());
        EXPECT_EQ(answers.front(), (Emission{started, hex("05")})) << c.seconds;
        answers.erase(answers.begin());
        if (c.lasts > 0) {
            EXPECT_TRUE(answers.empty()) << c.seconds;
            EXPECT_TRUE(sim.state().counting);
            // While the count runs, the next due event is its end byte.
            EXPECT_DOUBLE_EQ(sim.nextDueTime().value_or(-1), started + c.lasts) << c.seconds;
            EXPECT_TRUE(sim.advance(started + c.lasts - 0.001).empty()) << c.seconds;
            answers = sim.advance(started + c.lasts + 0.001);
        }
        // In the zero-time case the end byte is already in the start echo's batch, so this check
        // is reached without a second advance.
        EXPECT_EQ(answers, (std::vector<Emission>{{started + c.lasts, hex("0F")}})) << c.seconds;
        EXPECT_FALSE(sim.state().counting);
        // countedSeconds is in the set time's seconds, not line seconds, so it equals the setting
        // at any speed.
        EXPECT_DOUBLE_EQ(sim.state().countedSeconds, c.seconds);
    }
}

// The count started from the echo of the second exchange, at 0.1 + Delay. It still ends 100 s
// later, even though a probe is answered at 50 s.
TEST_F(SimulatorTest, ProbeDuringACountLeavesTheCountRunning) {
    exchange("030064");
    exchange("050000");
    t = 50;
    EXPECT_EQ(exchange("55"), hex("55"));
    EXPECT_TRUE(sim.state().counting);
    EXPECT_EQ(waitUntil(101), (std::vector<Emission>{{0.1 + Delay + 100, hex("0F")}}));
}

// STOP sent at 30.1 is heard at 30.1 + Delay, which is 30 s after the count began at 0.1 + Delay.
// The record holds those 30 s at the default 1/s, and no end byte follows.
TEST_F(SimulatorTest, StopEndsACountEarly) {
    exchange("030064");  // 100 s
    exchange("050000");  // the count runs from 0.1 + Delay
    t = 30.1;
    EXPECT_EQ(exchangeTimed("06"), (std::vector<Emission>{{30.1 + Delay, hex("06")}}));
    EXPECT_FALSE(sim.state().counting);
    EXPECT_TRUE(waitUntil(1000).empty()) << "no end byte after a stop";

    const QByteArray record = exchange("070000");
    ASSERT_EQ(record.size(), 1036);
    EXPECT_EQ(be16(record, 1033), 120) << "30 s in quarter seconds";
    EXPECT_EQ(be32(record, 1029), 30u) << "the default 1/s for 30 s";
}

// Fixed counts for a stopped count are scaled by the share of the set time that ran: 25 s of 100
// gives 1000 × 25 / 100 = 250.
TEST_F(SimulatorTest, StoppedCountOfFixedCountsGetsItsShare) {
    sim.scenario().mainCounts[0] = 1000;
    exchange("030064");
    exchange("050000");
    t = 25.1;
    exchange("06");
    EXPECT_EQ(be32(exchange("070000"), 1029), 250u);
}

// Each case resets the simulator, optionally brings a dish into position, then counts and checks
// the record's main and secondary totals, the quarter-second time, and that every main pulse lies
// in channels 20 to 120. Index 0 of the rate and count tables serves when no dish is in position,
// and its fixed counts also serve a dish without its own setting. A dish's own rate wins over
// them: 2/s × 60 s = 120, not 777. The defaults give 1/s main and 20 secondary per 100 s.
TEST_F(SimulatorTest, RecordCountsFollowTheScenarioPerDish) {
    const struct {
        const char* what;
        std::function<void(Scenario&)> setUp;
        int dish;  // 0: none brought into position
        int seconds;
        quint32 main;
        quint32 secondary;
    } cases[] = {
        {"defaults", [](Scenario&) {}, 4, 100, 100, 20},
        {"own rates",
         [](Scenario& s) {
             s.mainRate[4] = 50;
             s.secondaryRate[4] = 2;
         },
         4, 100, 5000, 200},
        {"another dish's rate", [](Scenario& s) { s.mainRate[5] = 50; }, 4, 100, 100, 20},
        {"fixed counts", [](Scenario& s) { s.mainCounts[4] = 1234; }, 4, 7, 1234, 1},
        {"no dish in position", [](Scenario& s) { s.mainRate[0] = 3; }, 0, 100, 300, 20},
        {"default counts", [](Scenario& s) { s.mainCounts[0] = 777; }, 4, 60, 777, 12},
        {"own rate over default counts",
         [](Scenario& s) {
             s.mainCounts[0] = 777;
             s.mainRate[4] = 2;
         },
         4, 60, 120, 12},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        sim = AutomatSimulator();
        t = 0;
        c.setUp(sim.scenario());
        if (c.dish > 0) {
            moveDish(c.dish);
        }
        const QByteArray record = countAndFetch(c.seconds);
        ASSERT_EQ(record.size(), 1036);
        EXPECT_EQ(record[0], 1) << "scintillation detector";
        EXPECT_EQ(be32(record, 1029), c.main);
        EXPECT_EQ(be32(record, 1025), c.secondary);
        EXPECT_EQ(be16(record, 1033), 4 * c.seconds);
        EXPECT_EQ(channelSum(record, 20, 120), c.main) << "all main pulses in the peak window";
        EXPECT_EQ(channelSum(record, 1, 256), c.main);
    }
}

// With channelCount 1024 or 4096 and a proportional detector, the record grows to 16396 bytes.
// These are the detector byte, 4096 channels of 4 bytes, then the secondary count at 16385, the
// main count at 16389 and the quarter-second time at 16393. A rate of 10/s over 100 s gives 1000
// main counts and 400 quarter seconds.
TEST_F(SimulatorTest, LongRecordWhenTheProgramUsesMoreChannels) {
    for (int channelCount : {1024, 4096}) {
        sim = AutomatSimulator();
        t = 0;
        sim.scenario().channelCount = channelCount;
        sim.scenario().detectorType = Proportional;
        sim.scenario().mainRate[0] = 10;
        const QByteArray record = countAndFetch(100);
        ASSERT_EQ(record.size(), 16396) << channelCount;
        EXPECT_EQ(record[0], 2);
        EXPECT_EQ(be32(record, 16389), 1000u);
        EXPECT_EQ(be32(record, 16385), 20u);
        EXPECT_EQ(be16(record, 16393), 400);
        // Window channels 20 to 120 stand for record channels 77 to 480.
        EXPECT_EQ(channelSum(record, 77, 480), 1000u);
        EXPECT_EQ(channelSum(record, 1, 4096), 1000u);
    }
}

// Before any count, the record is the scintillation detector byte 1 followed by 1035 zero bytes.
TEST_F(SimulatorTest, RecordBeforeAnyCountHoldsNoCounts) {
    const QByteArray record = exchange("070000");
    ASSERT_EQ(record.size(), 1036);
    EXPECT_EQ(record, QByteArray(1, '\x01') + QByteArray(1035, '\0'));
}

// Each mechanics request is echoed at once, keeps mechanicsBusy set for its run time, and then
// sends status 00 at receipt + Delay + run time. Dish moves are timed from conveyor position 1, so
// dish 5 needs 4 steps plus handling.
TEST(AutomatSimulator, MechanicsSendTheirStatusByteWhenTheOperationEnds) {
    const Timing timing;
    const struct {
        const char* request;
        double seconds;
    } cases[] = {
        {"700000", timing.initSeconds},
        {"710100", timing.handlingSeconds},  // the conveyor starts at position 1
        {"710500", 4 * timing.conveyorStepSeconds + timing.handlingSeconds},
        {"710000", 1.0},  // nothing to put back
        {"720000", 1.5},
        {"730000", 1.5},
        {"740000", 3.0},
        {"750000", 3.0},
        {"760000", 4.0},
        {"770000", 4.0},
        {"780000", 1.0},
        {"790000", 1.0},
        {"7B0000", timing.conveyorStepSeconds},
        {"7C0000", 5.0},
    };
    for (const auto& c : cases) {
        AutomatSimulator sim;
        sim.receive(1.0, hex(c.request));
        const double end = 1.0 + Delay + c.seconds;
        EXPECT_EQ(sim.advance(end - 0.001).size(), 1u) << c.request << ": acknowledgement only";
        EXPECT_TRUE(sim.state().mechanicsBusy) << c.request;
        EXPECT_EQ(sim.advance(end), (std::vector<Emission>{{end, hex("00")}})) << c.request;
        EXPECT_FALSE(sim.state().mechanicsBusy) << c.request;
    }
}

// The steps run on one simulator in order, so each move starts where the previous one left the
// conveyor. moveStatus[3] = 0x40 makes dish 3's move end with status 40 and no dish in position.
TEST_F(SimulatorTest, DishMovesTakeTheirWayAlongTheConveyor) {
    const Timing timing;
    const double step = timing.conveyorStepSeconds;
    const double handling = timing.handlingSeconds;
    sim.scenario().moveStatus[3] = 0x40;
    const struct {
        const char* request;
        const char* status;
        double seconds;
        int inPosition;
    } steps[] = {
        {"710500", "00", 4 * step + handling, 5},
        {"710500", "00", 1.0, 5},                             // already there
        {"710200", "00", handling + 3 * step + handling, 2},  // dish 5 goes back first
        {"710000", "00", handling, 0},
        {"710300", "40", 1 * step + handling, 0},  // not in its position
        {"711100", "81", 1.0, 0},                  // dish 17 of a 16-dish magazine
        {"711000", "00", 13 * step + handling, 16},
        {"700000", "00", timing.initSeconds + handling, 0},  // puts dish 16 back
    };
    // Worked example from the table: going from dish 5 to dish 2 takes one handling to put 5 back,
    // 3 steps from position 5 to 2, and one handling to bring 2. The status time is checked
    // against sent + Delay + that run.
    for (const auto& s : steps) {
        const double sent = t;
        const auto answers = exchangeTimed(s.request, 100);
        ASSERT_EQ(answers.size(), 2u) << s.request;
        EXPECT_EQ(answers[0].bytes, QByteArray(1, hex(s.request)[0])) << s.request;
        EXPECT_EQ(answers[1].bytes, hex(s.status)) << s.request;
        EXPECT_NEAR(answers[1].time, sent + Delay + s.seconds, 1e-9) << s.request;
        EXPECT_EQ(sim.state().dishInPosition, s.inPosition) << s.request;
    }
    // The closing 70 initialisation puts dish 16 back and leaves the conveyor at position 1.
    EXPECT_EQ(sim.state().conveyorPosition, 1);
}

// mainRate[7] = 9 gives 90 counts in 10 s for dish 7. After dish 0 is requested, the default 1/s
// gives 10.
TEST_F(SimulatorTest, CountIsOfTheDishInPosition) {
    sim.scenario().mainRate[7] = 9;
    moveDish(7);
    EXPECT_EQ(be32(countAndFetch(10), 1029), 90u);
    moveDish(0);
    EXPECT_EQ(be32(countAndFetch(10), 1029), 10u);
}

// The 70 initialisation sent at 0 is still under way when 71 01 arrives at 1.0 s. Only one status
// byte follows, one handling time after the 71 echo, so the initialisation's status never comes.
TEST_F(SimulatorTest, NewMechanicsCommandReplacesTheOneUnderWay) {
    exchange("700000", 1.0);
    const auto answers = exchangeTimed("710100", 100);
    EXPECT_EQ(answers,
              (std::vector<Emission>{{1.0 + Delay, hex("71")},
                                     {1.0 + Delay + Timing{}.handlingSeconds, hex("00")}}));
}

// Faults

TEST_F(SimulatorTest, SilenceLosesEveryRequest) {
    // Silence with no byte filter and count -1 loses every request: no echo, no stored value and
    // no mechanics status.
    sim.scenario().faults.line = {{LineFaultKind::Silence, std::nullopt, -1}};
    EXPECT_EQ(exchange("55"), QByteArray());
    EXPECT_EQ(exchange("03003C"), QByteArray());
    EXPECT_EQ(sim.state().countingTime, 0) << "a lost request has no effect";
    EXPECT_EQ(exchange("700000", 100), QByteArray());
}

// Silence limited to the probe byte with count 2 loses only the first two probes. Other codes pass
// meanwhile, and later probes are answered.
TEST_F(SimulatorTest, SilenceCanSpareAllButTheFirstRequestsOfOneKind) {
    sim.scenario().faults.line = {{LineFaultKind::Silence, ProbeByte, 2}};
    EXPECT_EQ(exchange("55"), QByteArray());
    EXPECT_EQ(exchange("03003C"), hex("03"));
    EXPECT_EQ(exchange("55"), QByteArray());
    EXPECT_EQ(exchange("55"), hex("55"));
    EXPECT_EQ(exchange("55"), hex("55"));
}

// WrongEcho flips bit 5 (0x20) of the echo's first byte, so 0x55 becomes 0x75 and 0x70 becomes
// 0x50. A later status byte stays unchanged.
TEST(AutomatSimulator, WrongEchoFlipsBit5OfTheFirstByte) {
    const struct {
        const char* request;
        const char* answer;
    } cases[] = {
        {"55", "75"},  // "U" becomes "u"
        {"06", "26"},     {"03003C", "23"},
        {"700000", "50"},  // "P" for "p"; the status byte comes as usual
        {"710100", "51"}, {"7D0000", "5D"},
    };
    for (const auto& c : cases) {
        AutomatSimulator sim;
        sim.scenario().faults.line = {{LineFaultKind::WrongEcho, std::nullopt, -1}};
        sim.receive(0.0, hex(c.request));
        const auto answers = sim.advance(100.0);
        ASSERT_FALSE(answers.empty()) << c.request;
        EXPECT_EQ(answers.front().bytes, hex(c.answer)) << c.request;
        if (answers.size() > 1) {
            EXPECT_EQ(answers[1].bytes, hex("00")) << c.request;
        }
    }
}

// The wrong echo 25 still starts the 2 s count, and its end byte 0F arrives within the 3 s wait.
TEST_F(SimulatorTest, WrongEchoToAStartStillStartsTheCount) {
    sim.scenario().faults.line = {{LineFaultKind::WrongEcho, std::nullopt, -1}};
    exchange("030002");
    EXPECT_EQ(exchange("050000", 3.0), hex("250F"));
}

// WrongEcho filtered to 07 with count 1 lengthens the first record to 1037 bytes and leaves the
// second at 1036.
TEST_F(SimulatorTest, WrongEchoMakesTheRecordOneByteTooLong) {
    sim.scenario().faults.line = {{LineFaultKind::WrongEcho, 0x07, 1}};
    EXPECT_EQ(exchange("070000").size(), 1037);
    EXPECT_EQ(exchange("070000").size(), 1036);
}

// Each fault keeps its own count: the first two 03 requests get 23 and the first probe is lost.
// After that, both codes are answered plainly.
TEST_F(SimulatorTest, LineFaultsCountTheRequestsTheySpoil) {
    sim.scenario().faults.line = {{LineFaultKind::WrongEcho, 0x03, 2},
                                  {LineFaultKind::Silence, ProbeByte, 1}};
    EXPECT_EQ(exchange("03003C"), hex("23"));
    EXPECT_EQ(exchange("55"), QByteArray());
    EXPECT_EQ(exchange("03003C"), hex("23"));
    EXPECT_EQ(exchange("03003C"), hex("03"));
    EXPECT_EQ(exchange("55"), hex("55"));
}

// SplitAnswer sends a multi-byte answer as two halves splitPause apart. The lid-open refusal 05 05
// comes as single bytes at Delay and Delay + 0.7, and the 1036-byte record comes as 518 + 518.
TEST_F(SimulatorTest, SplitAnswerComesInTwoHalvesWithAPause) {
    Faults& faults = sim.scenario().faults;
    faults.line = {{LineFaultKind::SplitAnswer, std::nullopt, -1}};
    faults.splitPause = 0.7;
    faults.lidOpen = true;

    EXPECT_EQ(exchangeTimed("050000", 2.0),
              (std::vector<Emission>{{Delay, hex("05")}, {Delay + 0.7, hex("05")}}));

    t = 10;
    const auto record = exchangeTimed("070000", 2.0);
    ASSERT_EQ(record.size(), 2u);
    EXPECT_EQ(record[0].bytes.size(), 518);
    EXPECT_EQ(record[1].bytes.size(), 518);
    EXPECT_NEAR(record[1].time - record[0].time, 0.7, 1e-9);

    t = 20;
    EXPECT_EQ(exchangeTimed("55"), (std::vector<Emission>{{20 + Delay, hex("55")}}))
        << "a one-byte answer cannot be split";
}

// A Late fault on the first STOP holds its echo lateBy = 3.2 s beyond the delay, while the stop
// itself takes effect on receipt. The second STOP is answered after the plain delay.
TEST_F(SimulatorTest, ALateAnswerIsHeldUpOnTheLineWhileItsRequestActsAtOnce) {
    Faults& faults = sim.scenario().faults;
    faults.line = {{LineFaultKind::Late, StopByte, 1}};
    faults.lateBy = 3.2;
    EXPECT_EQ(exchange("030064"), hex("03"));
    EXPECT_EQ(exchange("050000"), hex("05"));
    EXPECT_TRUE(sim.state().counting);

    const double stopAt = t;
    EXPECT_TRUE(exchangeTimed("06", 3.0).empty());
    EXPECT_FALSE(sim.state().counting) << "the automat heard STOP at once";
    EXPECT_EQ(waitUntil(stopAt + 5), (std::vector<Emission>{{stopAt + Delay + 3.2, hex("06")}}));
    const double againAt = t;
    EXPECT_EQ(exchangeTimed("06"), (std::vector<Emission>{{againAt + Delay, hex("06")}}))
        << "only the first STOP was late";
}

// With a 1 s set time and one instrument fault per case, the start is answered with 05 and a
// second byte, and no count begins. For an open lid that byte depends on the detector: 05 for
// scintillation, 06 for proportional. In both detectorChange cases it equals the value set.
TEST(AutomatSimulator, StartIsRefusedByTheInstrumentsState) {
    const struct {
        const char* what;
        int detector;
        std::function<void(Faults&)> setUp;
        const char* answer;
    } cases[] = {
        {"lid open, scintillation", Scintillation, [](Faults& f) { f.lidOpen = true; }, "0505"},
        {"lid open, proportional", Proportional, [](Faults& f) { f.lidOpen = true; }, "0506"},
        {"detector removed", Scintillation, [](Faults& f) { f.detectorRemoved = true; }, "0503"},
        {"chamber not evacuated", Scintillation, [](Faults& f) { f.chamberNotEvacuated = true; },
         "0504"},
        {"detector changed", Scintillation, [](Faults& f) { f.detectorChange = 2; }, "0502"},
        {"detector changed to none", Proportional, [](Faults& f) { f.detectorChange = 0; }, "0500"},
    };
    for (const auto& c : cases) {
        Scenario scenario;
        scenario.detectorType = c.detector;
        c.setUp(scenario.faults);
        AutomatSimulator sim(scenario);
        sim.receive(0.0, hex("030001"));
        sim.receive(0.1, hex("050000"));
        EXPECT_EQ(joined(sim.advance(1000)), hex("03") + hex(c.answer)) << c.what;
        EXPECT_FALSE(sim.state().counting) << c.what;
    }
}

// The first start after the change is refused with 0502. The second start runs the 1 s count,
// after which the record and reportedDetector both give the new detector.
TEST_F(SimulatorTest, ChangedDetectorIsReportedOnceAndThenUsed) {
    sim.scenario().faults.detectorChange = Proportional;
    exchange("030001");
    EXPECT_EQ(exchange("050000"), hex("0502"));
    EXPECT_EQ(exchange("050000", 2.0), hex("050F"));
    EXPECT_EQ(exchange("070000")[0], 2);
    EXPECT_EQ(sim.reportedDetector(), Proportional);
}

// The record's first byte follows detectorType, and a removed detector reads as 0 whatever its
// type. The cases share one simulator, and each case overwrites both settings.
TEST_F(SimulatorTest, RecordReportsTheDetector) {
    const struct {
        int type;
        bool removed;
        char reported;
    } cases[] = {{NoDetector, false, 0},
                 {Scintillation, false, 1},
                 {Proportional, false, 2},
                 {Proportional, true, 0}};
    for (const auto& c : cases) {
        sim.scenario().detectorType = c.type;
        sim.scenario().faults.detectorRemoved = c.removed;
        EXPECT_EQ(exchange("070000")[0], c.reported) << c.type << (c.removed ? " removed" : "");
    }
}

// mechanicsErrorBits are ORed into every status byte, so 00 becomes 81 and the 40 of the failed
// dish-3 move becomes C1.
TEST_F(SimulatorTest, MechanicsErrorBitsComeWithEveryStatusByte) {
    sim.scenario().faults.mechanicsErrorBits = 0x81;
    sim.scenario().moveStatus[3] = 0x40;
    EXPECT_EQ(exchange("700000", 100), hex("7081"));
    EXPECT_EQ(exchange("710300", 100), hex("71C1"));
    EXPECT_EQ(sim.state().dishInPosition, 0);
    EXPECT_EQ(exchange("760000", 100), hex("7681"));
}

// Stuck mechanics echo but never finish, so mechanicsBusy stays set and nothing is scheduled.
TEST_F(SimulatorTest, StuckMechanicsNeverSendTheirStatus) {
    sim.scenario().faults.mechanicsStuck = true;
    EXPECT_EQ(exchange("700000", 1000), hex("70"));
    EXPECT_EQ(exchange("710100", 1000), hex("71"));
    EXPECT_TRUE(sim.state().mechanicsBusy);
    EXPECT_EQ(sim.nextDueTime(), std::nullopt);
}

// countNeverEnds keeps a 10 s count running. The counted time runs from 0.1 + Delay to the stop at
// 1000 + Delay, which is 999.9 s or 3999.6 quarter seconds, and the record rounds that to 4000.
TEST_F(SimulatorTest, CountThatNeverEndsIsEndedByStop) {
    sim.scenario().faults.countNeverEnds = true;
    exchange("03000A");
    EXPECT_EQ(exchange("050000", 999.9), hex("05"));  // count from 0.1 + Delay
    EXPECT_TRUE(sim.state().counting);
    EXPECT_EQ(exchange("06"), hex("06"));  // stop at 1000 + Delay
    EXPECT_FALSE(sim.state().counting);
    const QByteArray record = exchange("070000");
    EXPECT_EQ(be16(record, 1033), 4000) << "999.9 s in quarter seconds, rounded";
}

// The drop comes 2.5 s of line time after the count starts, as an Emission with no bytes and
// dropsLine set. The count still ends at started + 10 with 0F, and the option is cleared, so a
// second count keeps the line.
TEST_F(SimulatorTest, TheLineGoesDeadOnceInTheNextCount) {
    sim.scenario().timing.speed = 10;  // the drop follows the line's clock, not the count's
    sim.scenario().faults.dropLineInCount = 2.5;
    exchange("030064");  // 100 s: 10 s on the line
    EXPECT_EQ(exchange("050000", 2.0), hex("05"));
    const double started = 0.1 + Delay;
    EXPECT_DOUBLE_EQ(sim.nextDueTime().value_or(-1), started + 2.5);
    EXPECT_EQ(waitUntil(started + 2.5), (std::vector<Emission>{{started + 2.5, {}, true}}));
    EXPECT_EQ(joined(waitUntil(started + 10.0)), hex("0F"));
    EXPECT_FALSE(sim.scenario().faults.dropLineInCount);
    exchange("050000", 20.0);
    for (const Emission& e : waitUntil(t + 100)) {
        EXPECT_FALSE(e.dropsLine) << "a second count keeps the line";
    }
}

// endBytes replaces the count's end byte, here with 0E.
TEST_F(SimulatorTest, EndByteCanReportAnAbortedCount) {
    sim.scenario().faults.endBytes = QByteArray::fromHex("0e");
    exchange("030001");
    EXPECT_EQ(exchange("050000", 2.0), hex("050E"));
}

// The count's end byte with the start answer, or a few milliseconds after it, whatever the set
// time; the record counts the set time all the same (100 s of 1/s).
TEST(AutomatSimulator, TheEndByteCanComeWithTheStartAnswerOrJustAfterIt) {
    const struct {
        double after;  // [s]
        std::vector<Emission> start;
    } cases[] = {
        {0.0, {{0.1 + Delay, hex("050F")}}},
        {0.003, {{0.1 + Delay, hex("05")}, {0.1 + Delay + 0.003, hex("0F")}}},
    };
    for (const auto& c : cases) {
        AutomatSimulator sim;
        // An endByteAfterStart of 0 joins 0F to the start echo, and 0.003 sends it 3 ms later.
        // Either way, counting is already over by 1.0 s.
        sim.scenario().faults.endByteAfterStart = c.after;
        sim.receive(0, hex("030064"));
        // Advancing past the 03 echo before the start keeps that echo out of the start's
        // emissions.
        sim.advance(0.1);
        sim.receive(0.1, hex("050000"));
        EXPECT_EQ(sim.advance(1.0), c.start) << c.after;
        EXPECT_FALSE(sim.state().counting) << c.after;
        sim.receive(1.0, hex("070000"));
        const QByteArray record = joined(sim.advance(2.0));
        EXPECT_EQ(be16(record, 1033), 400) << c.after << ": the set time in quarter seconds";
        EXPECT_EQ(channelSum(record, 1, 256), 100u) << c.after;
    }
}

// With secondaryHvRefused set, 02 gets the wrong echo 22 and acoHv keeps 300 V, while 01 still
// updates mainHv.
TEST_F(SimulatorTest, ARefusedSecondarySupplyKeepsItsVoltage) {
    exchange("02012C");  // 300 V
    sim.scenario().faults.secondaryHvRefused = true;
    EXPECT_EQ(exchange("02000A"), hex("22")) << "a wrong echo";
    EXPECT_EQ(sim.state().acoHv, 300);
    EXPECT_EQ(exchange("01000A"), hex("01")) << "the main supply still takes its value";
    EXPECT_EQ(sim.state().mainHv, 10);
}

}  // namespace
}  // namespace automatsim

namespace automatsim {

// The plateau option: the main counts climb the knee and rise 1 % per 100 V beyond it; the
// secondary channel counts from its threshold on. 100/s main, 2/s secondary, 10 s counted.
TEST(SimScenario, APlateauScalesTheMainRateByTheHvAndGatesTheSecondaryChannel) {
    Scenario s;
    s.mainRate = {{0, 100}};
    s.secondaryRate = {{0, 2}};
    // Worked from the cases with Plateau {600, 1000, 450}. Main HV 500 is below the knee and gives
    // 0, 800 is halfway up it and gives half of 1000, 1000 gives all, and 1500 is 500 V past it,
    // so +5 % gives 1050. Secondary HV 400 is under the 450 threshold and gives 0, while 450 gives
    // 2/s × 10 s = 20.
    s.plateau = Scenario::Plateau{600, 1000, 450};
    const struct {
        int mainHv, secondaryHv;
        quint32 main, secondary;
    } cases[] = {{500, 400, 0, 0}, {800, 450, 500, 20}, {1000, 500, 1000, 20}, {1500, 0, 1050, 0}};
    for (const auto& c : cases) {
        const DishCounts counts = countsFor(s, 1, 10, 10, c.mainHv, c.secondaryHv);
        EXPECT_EQ(counts.main, c.main) << c.mainHv;
        EXPECT_EQ(counts.secondary, c.secondary) << c.secondaryHv;
    }
    // Without a plateau, HV 0 still gives 100/s × 10 s.
    s.plateau.reset();
    EXPECT_EQ(countsFor(s, 1, 10, 10, 0, 0).main, 1000u) << "without a plateau the HV is no matter";
}

}  // namespace automatsim
