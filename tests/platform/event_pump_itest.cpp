// The real event pump's long pass: it sleeps until an event comes, never longer than asked;
// and its paint pass, which keeps a window on the screen and handles nothing else.
#include "platform/clock.h"

#include <QElapsedTimer>
#include <QTimer>
#include <QWidget>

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

// A pause's paint pass: a window shown just before it comes onto the screen and is painted (the
// window system's exposure), while a timer that is due stays for after the pause.
TEST(QtEventPump, APaintPassPaintsAnExposedWindowButFiresNoTimer) {
    class Counted : public QWidget {
    public:
        int paints = 0;

    protected:
        void paintEvent(QPaintEvent*) override { ++paints; }
    };
    QtEventPump pump;
    Counted window;
    window.resize(200, 100);
    bool timerFired = false;
    QTimer timer;  // a timer of the event loop, due at once
    timer.setSingleShot(true);
    QObject::connect(&timer, &QTimer::timeout, [&] { timerFired = true; });
    timer.start(0);
    window.show();

    for (int pass = 0; pass < 20 && window.paints == 0; ++pass) {
        pump.processPaintEvents();
    }
    EXPECT_GT(window.paints, 0) << "the exposed window is painted during the pause";
    EXPECT_FALSE(timerFired);

    for (int pass = 0; pass < 20 && !timerFired; ++pass) {
        pump.processEvents();
    }
    EXPECT_TRUE(timerFired) << "after the pause";
}

}  // namespace
