#include "controls/long_timer.h"

#include <QElapsedTimer>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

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

// The real timer on short intervals [ms].
class LongTimerTest : public ::testing::Test {
protected:
    // Milliseconds from now until `timer` raises its next Timer, or -1 within `limit`.
    static qint64 msUntilTimer(LongTimer& timer, int limit = 2'000) {
        QElapsedTimer clock;
        clock.start();
        QSignalSpy spy(&timer, &LongTimer::Timer);
        return spy.wait(limit) ? clock.elapsed() : -1;
    }
};

TEST_F(LongTimerTest, FiresOneIntervalAfterTheSetThenPeriodically) {
    LongTimer timer;
    EXPECT_EQ(timer.Interval(), 1000);
    EXPECT_FALSE(timer.Enabled());
    EXPECT_FALSE(timer.isActive());

    QElapsedTimer clock;
    QSignalSpy spy(&timer, &LongTimer::Timer);
    std::vector<qint64> at;
    QObject::connect(&timer, &LongTimer::Timer, [&] { at.push_back(clock.elapsed()); });
    timer.setInterval(40);
    clock.start();
    timer.setEnabled(true);
    EXPECT_TRUE(timer.isActive());
    ASSERT_TRUE(QTest::qWaitFor([&] { return at.size() >= 3; }, 2'000));
    for (size_t k = 0; k < 3; ++k) {
        EXPECT_GE(at[k], 40 * static_cast<qint64>(k + 1)) << "event " << k << " came early";
    }
}

TEST_F(LongTimerTest, EverySetRestartsTheCount) {
    const struct {
        const char* name;
        void (*set)(LongTimer&);
    } sets[] = {
        {"Enabled true again", [](LongTimer& t) { t.setEnabled(true); }},
        {"the same Interval", [](LongTimer& t) { t.setInterval(400); }},
    };
    // The interval leaves a loaded machine ample time to make the set before the old deadline.
    for (const auto& s : sets) {
        LongTimer timer;
        timer.setInterval(400);
        timer.setEnabled(true);
        QSignalSpy spy(&timer, &LongTimer::Timer);
        QTest::qWait(50);
        s.set(timer);
        const qint64 next = msUntilTimer(timer);
        EXPECT_GE(next, 400) << s.name;
        EXPECT_EQ(spy.count(), 1) << s.name << ": an event at the old deadline";
    }
}

TEST_F(LongTimerTest, NothingRunsWithoutAnIntervalOrWhileDisabled) {
    for (qint32 interval : {0, -5}) {
        LongTimer timer;
        timer.setEnabled(true);
        timer.setInterval(interval);
        EXPECT_FALSE(timer.isActive()) << interval;
        QSignalSpy spy(&timer, &LongTimer::Timer);
        QTest::qWait(40);
        EXPECT_EQ(spy.count(), 0) << interval;
    }

    LongTimer timer;
    timer.setInterval(30);
    EXPECT_FALSE(timer.isActive()) << "an Interval set while disabled starts nothing";
    timer.setEnabled(true);
    EXPECT_TRUE(timer.isActive());
    EXPECT_GE(msUntilTimer(timer), 30);
    timer.setEnabled(false);
    EXPECT_FALSE(timer.isActive());
    QSignalSpy spy(&timer, &LongTimer::Timer);
    QTest::qWait(60);
    EXPECT_EQ(spy.count(), 0);
}

TEST_F(LongTimerTest, AHandlerMaySwitchItOff) {
    LongTimer timer;
    int events = 0;
    QObject::connect(&timer, &LongTimer::Timer, [&] {
        ++events;
        timer.setEnabled(false);
    });
    timer.setInterval(20);
    timer.setEnabled(true);
    QTest::qWait(120);
    EXPECT_EQ(events, 1);
    EXPECT_FALSE(timer.isActive());
}

TEST_F(LongTimerTest, TwoTimersRunApartAndADestroyedOneIsGone) {
    LongTimer fast;
    auto slow = std::make_unique<LongTimer>();
    QSignalSpy fastSpy(&fast, &LongTimer::Timer);
    QSignalSpy slowSpy(slow.get(), &LongTimer::Timer);
    fast.setInterval(20);
    slow->setInterval(70);
    fast.setEnabled(true);
    slow->setEnabled(true);
    ASSERT_TRUE(slowSpy.wait(1'000));
    EXPECT_GE(fastSpy.count(), 2) << "the fast timer fired no more often than the slow one";

    slow.reset();
    const int before = fastSpy.count();
    QTest::qWait(100);
    EXPECT_GT(fastSpy.count(), before);
}

TEST_F(LongTimerTest, FireTimerRaisesTimerAndLeavesTheCount) {
    LongTimer timer;
    QSignalSpy spy(&timer, &LongTimer::Timer);
    timer.FireTimer();
    EXPECT_EQ(spy.count(), 1);
    EXPECT_FALSE(timer.isActive());
}

}  // namespace
