#include "controls/long_timer.h"
#include "virtual_clock.h"

#include <QElapsedTimer>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

#include <deque>
#include <memory>
#include <vector>

namespace {

constexpr qint64 kFiveHoursMs = 18'000'000;

TEST(LongTimerSchedule, WaitsInBoundedStepsUpToTheDeadline) {
    LongTimerSchedule s;
    s.start(1'000, kFiveHoursMs);
    EXPECT_EQ(s.deadline(), 1'000 + kFiveHoursMs);
    const struct {
        qint64 now;
        qint64 wait;
    } cases[] = {
        {1'000, LongTimerSchedule::kMaxWaitMs},
        {kFiveHoursMs - 30'000, 31'000},
        {kFiveHoursMs + 1'000, 0},
        {kFiveHoursMs + 9'000, 0},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(s.nextWait(c.now), c.wait) << "now " << c.now;
    }
}

TEST(LongTimerSchedule, ExpiresOnlyAtTheDeadlineAndKeepsThePhase) {
    const struct {
        const char* name;
        qint64 interval;
        std::vector<qint64> wakes;  // [ms] since the start at 0
        std::vector<bool> due;
        qint64 deadlineAfter;
    } cases[] = {
        {"early wake", 100, {99}, {false}, 100},
        {"on time", 100, {100}, {true}, 200},
        {"a little late", 100, {130}, {true}, 200},
        {"late by two and a half intervals: one event", 100, {350, 351}, {true, false}, 400},
        {"periodic", 100, {100, 200, 300}, {true, true, true}, 400},
        {"five hours, late a minute",
         kFiveHoursMs,
         {kFiveHoursMs + 60'000},
         {true},
         2 * kFiveHoursMs},
    };
    for (const auto& c : cases) {
        LongTimerSchedule s;
        s.start(0, c.interval);
        for (size_t i = 0; i < c.wakes.size(); ++i) {
            EXPECT_EQ(s.expire(c.wakes[i]), c.due[i]) << c.name << ", wake " << i;
        }
        EXPECT_EQ(s.deadline(), c.deadlineAfter) << c.name;
    }
}

TEST(LongTimerSchedule, NoIntervalMeansNothingToWaitFor) {
    for (qint64 interval : {0, -1, -18'000'000}) {
        LongTimerSchedule s;
        s.start(500, interval);
        EXPECT_FALSE(s.active()) << interval;
        EXPECT_FALSE(s.expire(1'000'000'000)) << interval;
    }
    LongTimerSchedule s;
    s.start(0, 100);
    s.stop();
    EXPECT_FALSE(s.active());
    EXPECT_FALSE(s.expire(1'000));
}

// Fifteen hours of wake-ups, each a little late as an event loop delivers them: the events
// stay on the five-hour grid and never come early.
TEST(LongTimerSchedule, FiveHoursDoNotDrift) {
    LongTimerSchedule s;
    const qint64 start = 7;
    s.start(start, kFiveHoursMs);
    qint64 now = start;
    std::vector<qint64> events;
    for (int step = 0; events.size() < 3; ++step) {
        const qint64 wait = s.nextWait(now);
        ASSERT_LE(wait, LongTimerSchedule::kMaxWaitMs);
        now += wait + step % 17;  // late by 0 to 16 ms
        if (s.expire(now)) {
            events.push_back(now);
        }
        ASSERT_LT(step, 10'000) << "the schedule does not progress";
    }
    for (size_t k = 0; k < events.size(); ++k) {
        const qint64 due = start + static_cast<qint64>(k + 1) * kFiveHoursMs;
        EXPECT_GE(events[k], due) << "event " << k;
        EXPECT_LE(events[k], due + 16) << "event " << k;
    }
}

// The timer on the virtual clock: a pump pass moves it 10 ms and rings the alarms due, so the
// events' times are exact whatever the machine's load.
class LongTimerTest : public ::testing::Test {
protected:
    LongTimerTest() { clock.setProcessQtEvents(false); }

    // Pumps the clock up to `t` seconds since its start.
    void pumpUntil(double t) {
        while (clock.elapsed() < t - 1e-9) {
            clock.processEvents();
        }
    }
    // The times [s] at which `timer` raises Timer from now on.
    std::vector<double>& recordEvents(LongTimer& timer) {
        auto& at = events_.emplace_back();
        QObject::connect(&timer, &LongTimer::Timer, [this, &at] { at.push_back(clock.elapsed()); });
        return at;
    }
    static void expectTimes(const std::vector<double>& at, const std::vector<double>& expected,
                            const char* what) {
        ASSERT_EQ(at.size(), expected.size()) << what;
        for (std::size_t k = 0; k < at.size(); ++k) {
            EXPECT_NEAR(at[k], expected[k], 1e-9) << what << ", event " << k;
        }
    }

    VirtualClock clock;

private:
    std::deque<std::vector<double>> events_;  // stable addresses for the connections
};

TEST_F(LongTimerTest, FiresOneIntervalAfterTheSetThenPeriodically) {
    LongTimer timer(clock);
    EXPECT_EQ(timer.Interval(), 1000);
    EXPECT_FALSE(timer.Enabled());
    EXPECT_FALSE(timer.isActive());

    const auto& at = recordEvents(timer);
    timer.setInterval(40);
    pumpUntil(0.1);
    EXPECT_TRUE(at.empty()) << "an Interval set while disabled starts nothing";
    timer.setEnabled(true);
    EXPECT_TRUE(timer.isActive());
    pumpUntil(0.23);
    expectTimes(at, {0.14, 0.18, 0.22}, "every 40 ms from the set");
}

TEST_F(LongTimerTest, EverySetRestartsTheCount) {
    const struct {
        const char* name;
        void (*set)(LongTimer&);
    } sets[] = {
        {"Enabled true again", [](LongTimer& t) { t.setEnabled(true); }},
        {"the same Interval", [](LongTimer& t) { t.setInterval(400); }},
    };
    for (const auto& s : sets) {
        LongTimer timer(clock);
        const auto& at = recordEvents(timer);
        const double start = clock.elapsed();
        timer.setInterval(400);
        timer.setEnabled(true);
        pumpUntil(start + 0.05);
        s.set(timer);
        pumpUntil(start + 1.0);
        // None at the old deadline, 0.4 s after the start.
        expectTimes(at, {start + 0.45, start + 0.85}, s.name);
    }
}

TEST_F(LongTimerTest, NothingRunsWithoutAnIntervalOrWhileDisabled) {
    for (qint32 interval : {0, -5}) {
        LongTimer timer(clock);
        const auto& at = recordEvents(timer);
        timer.setEnabled(true);
        timer.setInterval(interval);
        EXPECT_FALSE(timer.isActive()) << interval;
        pumpUntil(clock.elapsed() + 2.0);
        EXPECT_TRUE(at.empty()) << interval;
    }

    LongTimer timer(clock);
    const auto& at = recordEvents(timer);
    const double set = clock.elapsed();
    timer.setInterval(30);
    EXPECT_FALSE(timer.isActive()) << "an Interval set while disabled starts nothing";
    timer.setEnabled(true);
    EXPECT_TRUE(timer.isActive());
    pumpUntil(set + 0.04);
    expectTimes(at, {set + 0.03}, "enabled");
    timer.setEnabled(false);
    EXPECT_FALSE(timer.isActive());
    pumpUntil(set + 2.0);
    EXPECT_EQ(at.size(), 1u) << "none while disabled";
}

TEST_F(LongTimerTest, AHandlerMaySwitchItOff) {
    LongTimer timer(clock);
    int events = 0;
    QObject::connect(&timer, &LongTimer::Timer, [&] {
        ++events;
        timer.setEnabled(false);
    });
    timer.setInterval(20);
    timer.setEnabled(true);
    pumpUntil(1.0);
    EXPECT_EQ(events, 1);
    EXPECT_FALSE(timer.isActive());
}

TEST_F(LongTimerTest, TwoTimersRunApartAndADestroyedOneIsGone) {
    LongTimer fast(clock);
    auto slow = std::make_unique<LongTimer>(clock);
    const auto& fastAt = recordEvents(fast);
    const auto& slowAt = recordEvents(*slow);
    fast.setInterval(30);
    slow->setInterval(70);
    fast.setEnabled(true);
    slow->setEnabled(true);
    pumpUntil(0.07);
    expectTimes(fastAt, {0.03, 0.06}, "fast");
    expectTimes(slowAt, {0.07}, "slow");

    // Its alarm went with it: passes that sleep until the next alarm wake for the fast one
    // alone, not at the destroyed one's next deadline (0.14 s).
    slow.reset();
    clock.setWakesOnEvents(true);
    std::vector<double> wakes;
    while (clock.elapsed() < 0.15 - 1e-9) {
        clock.processEventsWaiting(1.0);
        wakes.push_back(clock.elapsed());
    }
    expectTimes(wakes, {0.09, 0.12, 0.15}, "wake-ups");
    expectTimes(fastAt, {0.03, 0.06, 0.09, 0.12, 0.15}, "fast");
    EXPECT_EQ(slowAt.size(), 1u);
}

// The one check on the system's clock, whose alarms are Qt timers: the events come, none before
// its time. How late they come depends on the machine's load, so nothing bounds that.
TEST(LongTimerOnTheSystemClock, FiresNoEarlierThanItsInterval) {
    LongTimer timer;
    QElapsedTimer elapsed;
    std::vector<qint64> at;  // [ms]
    QObject::connect(&timer, &LongTimer::Timer, [&] { at.push_back(elapsed.elapsed()); });
    timer.setInterval(30);
    elapsed.start();
    timer.setEnabled(true);
    // Only a guard against a timer that never fires, not a bound on its lateness.
    ASSERT_TRUE(QTest::qWaitFor([&] { return at.size() >= 2; }, 60'000));
    EXPECT_GE(at[0], 30);
    EXPECT_GE(at[1], 60);
}

TEST_F(LongTimerTest, FireTimerRaisesTimerAndLeavesTheCount) {
    LongTimer timer;
    QSignalSpy spy(&timer, &LongTimer::Timer);
    timer.FireTimer();
    EXPECT_EQ(spy.count(), 1);
    EXPECT_FALSE(timer.isActive());
}

}  // namespace
