// The real event pump's long pass: it sleeps until an event comes, never longer than asked.
#include "platform/clock.h"

#include <QElapsedTimer>
#include <QTimer>

#include <gtest/gtest.h>

namespace {

TEST(QtEventPump, ALongPassEndsAtTheFirstEvent) {
    QtEventPump pump;
    bool fired = false;
    QObject timerOwner;  // a timer left over must not fire into a later test
    QTimer::singleShot(20, &timerOwner, [&] { fired = true; });
    QElapsedTimer timer;
    timer.start();
    while (!fired && timer.elapsed() < 2000) {
        pump.processEventsWaiting(1.0);
    }
    EXPECT_TRUE(fired);
    EXPECT_LT(timer.elapsed(), 500) << "the timer's event ended the wait, not its bound";
}

TEST(QtEventPump, ALongPassWithoutEventsLastsItsBound) {
    QtEventPump pump;
    QElapsedTimer timer;
    timer.start();
    while (timer.elapsed() < 100) {
        pump.processEvents();  // what is pending from the start of the test program
    }
    timer.restart();
    for (int pass = 0; pass < 4; ++pass) {
        pump.processEventsWaiting(0.05);
    }
    EXPECT_GE(timer.elapsed(), 150);
    EXPECT_LT(timer.elapsed(), 1000);
}

}  // namespace
