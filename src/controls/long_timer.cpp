#include "controls/long_timer.h"

#include <algorithm>

void LongTimerSchedule::start(qint64 nowMs, qint64 intervalMs) {
    intervalMs_ = std::max<qint64>(intervalMs, 0);
    deadlineMs_ = nowMs + intervalMs_;
}

qint64 LongTimerSchedule::nextWait(qint64 nowMs) const {
    return std::clamp<qint64>(deadlineMs_ - nowMs, 0, kMaxWaitMs);
}

bool LongTimerSchedule::expire(qint64 nowMs) {
    if (!active() || nowMs < deadlineMs_) {
        return false;
    }
    const qint64 missed = (nowMs - deadlineMs_) / intervalMs_;
    deadlineMs_ += (missed + 1) * intervalMs_;
    return true;
}

LongTimer::LongTimer(QObject* parent) : QObject(parent) {
    clock_.start();
    wakeUp_.setSingleShot(true);
    wakeUp_.setTimerType(Qt::PreciseTimer);
    connect(&wakeUp_, &QTimer::timeout, this, &LongTimer::wake);
}

void LongTimer::setInterval(qint32 ms) {
    interval_ = ms;
    Reschedule();
}

void LongTimer::setEnabled(bool enabled) {
    enabled_ = enabled;
    Reschedule();
}

void LongTimer::FireTimer() {
    Q_EMIT Timer();
}

void LongTimer::Reschedule() {
    wakeUp_.stop();
    schedule_.stop();
    if (enabled_ && interval_ > 0) {
        schedule_.start(clock_.elapsed(), interval_);
        arm();
    }
}

void LongTimer::wake() {
    const bool due = schedule_.expire(clock_.elapsed());
    // Armed before the event, so a handler that sets Enabled or Interval has the last word.
    arm();
    if (due) {
        FireTimer();
    }
}

void LongTimer::arm() {
    wakeUp_.start(static_cast<int>(schedule_.nextWait(clock_.elapsed())));
}
