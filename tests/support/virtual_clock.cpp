#include "virtual_clock.h"

#include <QCoreApplication>

#include <cmath>

VirtualClock::VirtualClock(QDateTime start) : start_(std::move(start)) {}

qint64 VirtualClock::toUs(double seconds) {
    return std::max<qint64>(0, std::llround(seconds * 1e6));
}

QDateTime VirtualClock::now() const {
    return start_.addMSecs(elapsedUs_ / 1000);
}

double VirtualClock::monotonicSeconds() const {
    return elapsed();
}

void VirtualClock::sleep(double seconds) {
    const qint64 step = std::max<qint64>(1, toUs(seconds));
    elapsedUs_ += step;
    sleptUs_ += step;
    if (onSleep) {
        onSleep();
    }
}

void VirtualClock::advance(double seconds) {
    elapsedUs_ += toUs(seconds);
}

void VirtualClock::at(double t, std::function<void()> action) {
    actions_.emplace(toUs(t), std::move(action));
}

void VirtualClock::runDueActions() {
    while (!actions_.empty() && actions_.begin()->first <= elapsedUs_) {
        auto action = std::move(actions_.begin()->second);
        actions_.erase(actions_.begin());
        action();
    }
}

void VirtualClock::processEvents() {
    ++pumpPasses_;
    elapsedUs_ += pumpStepUs_;
    runDueActions();
    if (processQtEvents_ && QCoreApplication::instance() != nullptr) {
        QCoreApplication::processEvents();
    }
}
