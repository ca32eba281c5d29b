/*
 * Tests ViewThrottle against a VirtualClock with a 0.2 s interval. Each case feeds changes at set
 * times, pumps the clock to 2 s, and compares when the show callback ran and with what value. The
 * callback reads `value` by reference, so each record holds the value current at show time, not at
 * request time.
 */
#include "controls/view_throttle.h"
#include "virtual_clock.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// One run of the show callback: the clock time and the value it saw.
struct Shown {
    double at;  // [s]
    int value;
};

// Pumps the virtual clock (10 ms a pass) up to `t` seconds since its start.
void pumpUntil(VirtualClock& clock, double t) {
    // The 1e-9 margin stops the loop once elapsed is within a hair below t, so a rounded sum of 10
    // ms passes does not get one extra pass.
    while (clock.elapsed() < t - 1e-9) {
        clock.processEvents();
    }
}

struct Change {
    double at;
    int value;
};

// Steady-stream trace: 1 shows at 0. 2, asked at 0.1, waits for 0.2. 3 and 4 gather and 4 shows at
// 0.4. 5, asked at 0.45, shows at 0.6.
TEST(ViewThrottle, ShowsAFewChangesASecondAndAlwaysTheLast) {
    const struct {
        const char* name;
        std::vector<Change> changes;
        std::vector<Shown> shown;
    } cases[] = {
        {"a lone change shows at once", {{0.0, 1}}, {{0.0, 1}}},
        {"a burst shows its first at once and its last when the interval ends",
         {{0.0, 1}, {0.05, 2}, {0.1, 3}, {0.15, 4}},
         {{0.0, 1}, {0.2, 4}}},
        {"changes slower than the interval each show at once",
         {{0.0, 1}, {0.5, 2}, {1.0, 3}},
         {{0.0, 1}, {0.5, 2}, {1.0, 3}}},
        {"a steady stream shows once an interval, the last value included",
         {{0.0, 1}, {0.1, 2}, {0.25, 3}, {0.3, 4}, {0.45, 5}},
         {{0.0, 1}, {0.2, 2}, {0.4, 4}, {0.6, 5}}},
    };
    for (const auto& c : cases) {
        // A fresh clock per case, so every case's times start at zero.
        VirtualClock clock;
        clock.setProcessQtEvents(false);
        int value = 0;
        std::vector<Shown> shown;
        ViewThrottle throttle(clock, 0.2, [&] { shown.push_back({clock.elapsed(), value}); });
        for (const Change& change : c.changes) {
            pumpUntil(clock, change.at);
            value = change.value;
            throttle.request();
        }
        pumpUntil(clock, 2.0);
        ASSERT_EQ(shown.size(), c.shown.size()) << c.name;
        for (std::size_t i = 0; i < shown.size(); ++i) {
            EXPECT_NEAR(shown[i].at, c.shown[i].at, 1e-6) << c.name << ", show " << i;
            EXPECT_EQ(shown[i].value, c.shown[i].value) << c.name << ", show " << i;
        }
        // By 2 s the last change has been shown, so nothing is left waiting.
        EXPECT_FALSE(throttle.pending()) << c.name;
    }
}

TEST(ViewThrottle, AForcedShowTakesTheGatheredChangeAndLeavesTheIntervalAlone) {
    VirtualClock clock;
    clock.setProcessQtEvents(false);
    int value = 1;
    std::vector<int> shown;
    ViewThrottle throttle(clock, 0.2, [&] { shown.push_back(value); });
    throttle.request();  // shows 1
    value = 2;
    throttle.request();  // gathered
    EXPECT_TRUE(throttle.pending());
    value = 3;
    // Value 2 was gathered, but the forced show records 3, the value current now, and clears
    // pending. Pumping a full second then adds no further show.
    throttle.showNow();  // a bar that goes away must not wait
    EXPECT_FALSE(throttle.pending());
    pumpUntil(clock, 1.0);
    EXPECT_EQ(shown, (std::vector<int>{1, 3}));
}

}  // namespace
