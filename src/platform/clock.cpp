#include "platform/clock.h"

#include <QCoreApplication>
#include <QEventLoop>

#include <algorithm>
#include <chrono>
#include <thread>

double Clock::secondsSinceMidnight() const {
    return now().time().msecsSinceStartOfDay() / 1000.0;
}

SystemClock::SystemClock() {
    started_.start();
}

QDateTime SystemClock::now() const {
    return QDateTime::currentDateTime();
}

double SystemClock::monotonicSeconds() const {
    return started_.nsecsElapsed() / 1e9;
}

void SystemClock::sleep(double seconds) {
    if (seconds > 0) {
        std::this_thread::sleep_for(std::chrono::duration<double>(seconds));
    }
}

QtEventPump::QtEventPump(int idleMs) : idleMs_(idleMs) {
    wake_.setSingleShot(true);
    wake_.setTimerType(Qt::PreciseTimer);
}

void QtEventPump::processEvents() {
    if (QCoreApplication::instance() == nullptr) {
        return;
    }
    QCoreApplication::processEvents(QEventLoop::AllEvents);
    // The timer bounds the wait; a byte on the port or an input event ends it sooner.
    wake_.start(idleMs_);
    QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
}

void QtEventPump::processEventsWaiting(double maxWaitSeconds) {
    if (QCoreApplication::instance() == nullptr) {
        return;
    }
    // One pass of the loop: it handles what is pending, else sleeps until the next event or
    // the timer. Every wake-up costs a context switch, so the long waits make few of them.
    wake_.start(std::max(idleMs_, static_cast<int>(maxWaitSeconds * 1000)));
    QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
}
