// A program that waits for what never comes, pumping or sleeping: the test ends once the clock
// passes its bound, naming the bound and what the program was waiting for.
#include "core/conversions.h"
#include "test_program.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

TEST(VirtualClockDeathTest, AWaitBeyondTheBoundEndsTheTestNamingWhatItWaitedFor) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    const struct {
        const char* name;
        std::function<void()> wait;
    } cases[] = {
        {"pumping",
         [] {
             for (;;) {
                 program().platform.pump->processEventsWaiting(1.0);
             }
         }},
        {"sleeping", [] { WaitSeconds(1e9f); }},
    };
    for (const auto& c : cases) {
        EXPECT_DEATH(
            {
                TestProgram t;
                t.clock.setWaitBound(10.0);
                t->statusBar.setText(1, QStringLiteral("Stop merania"));
                c.wait();
            },
            "virtual clock passed 10 s; panel 1: Stop merania")
            << c.name;
    }
}

}  // namespace
