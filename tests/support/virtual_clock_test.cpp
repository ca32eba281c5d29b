// A program that waits for what never comes, pumping or sleeping: the test ends once the clock
// passes its bound, naming the bound and what the program was waiting for.
#include "core/conversions.h"
#include "test_program.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

// Each wait ends by itself at twice the bound of 10 s or later, so a bound that does not end
// the test fails as "failed to die" instead of running on for ever.
TEST(VirtualClockDeathTest, AWaitBeyondTheBoundEndsTheTestNamingWhatItWaitedFor) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    const struct {
        const char* name;
        std::function<void(TestProgram&)> wait;
    } cases[] = {
        {"pumping",
         [](TestProgram&) {
             for (int pass = 0; pass < 2'000; ++pass) {  // 10 ms each
                 program().platform.pump->processEventsWaiting(1.0);
             }
         }},
        {"sleeping", [](TestProgram&) { WaitSeconds(20.0f); }},
        // Bytes due a fraction of a microsecond past a whole one: a waiting pass that rounded
        // its wake to the nearer microsecond stopped short of them, and woke there again and
        // again without the clock moving.
        {"for bytes due between two microseconds",
         [](TestProgram& t) {
             t.clock.setWakesOnEvents(true);
             t.serial.open();
             for (int pass = 0; pass < 20; ++pass) {
                 t.serial.readAll();
                 t.serial.deliver("?", 2.0000004);
                 program().platform.pump->processEventsWaiting(5.0);
             }
         }},
    };
    for (const auto& c : cases) {
        EXPECT_DEATH(
            {
                TestProgram t;
                t.clock.setWaitBound(10.0);
                t->statusBar.setText(1, QStringLiteral("Stop merania"));
                c.wait(t);
            },
            "virtual clock passed 10 s; panel 1: Stop merania")
            << c.name;
    }
}

// A waiting pass wakes when a byte on its way has arrived, never short of it: one pass, and
// the byte is there. Most times lie a fraction of a microsecond past a whole one, below its half
// (where a wake rounded to the nearer microsecond came too early) and above it.
TEST(VirtualClock, AWaitingPassWakesWithTheByteOnItsWayArrived) {
    const double dues[] = {2.0000004, 2.0000006, 0.0000001, 7.25};
    for (const double due : dues) {
        TestProgram t;
        t.clock.setWakesOnEvents(true);
        t.serial.open();
        const double start = t.clock.elapsed();
        t.serial.deliver("\x06", due);
        program().platform.pump->processEventsWaiting(10.0);
        EXPECT_EQ(t.serial.bytesWaiting(), 1) << due;
        EXPECT_GE(t.clock.elapsed() - start, due) << due;
        EXPECT_LT(t.clock.elapsed() - start, due + 2e-6) << due;
    }
}

}  // namespace
