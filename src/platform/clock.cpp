#include "platform/clock.h"

#include <QCoreApplication>
#include <QEventLoop>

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

QtEventPump::QtEventPump(int idleMs) {
    wake_.setSingleShot(true);
    wake_.setTimerType(Qt::PreciseTimer);
    wake_.setInterval(idleMs);
}

void QtEventPump::processEvents() {
    if (QCoreApplication::instance() == nullptr) {
        return;
    }
    QCoreApplication::processEvents(QEventLoop::AllEvents);
    // The timer bounds the wait; a byte on the port or an input event ends it sooner.
    wake_.start();
    QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
}
