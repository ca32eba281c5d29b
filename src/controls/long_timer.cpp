/*
 * Runs LongTimer on a LongTimerSchedule and one clock alarm. Each set of Enabled or Interval
 * cancels the alarm and restarts the schedule from now. arm sets the alarm at most a minute ahead,
 * and wake checks the deadline, re-arms, and emits Timer only when the deadline has passed. Long
 * intervals are thus reached through several short wake-ups.
 */
#include "controls/long_timer.h"

#include <algorithm>
#include <cmath>

void LongTimerSchedule::start(qint64 nowMs, qint64 intervalMs) {
    // A negative interval becomes 0, which leaves the schedule inactive.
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
    // active() guarantees a positive interval here. Interval 1000, deadline 5000, now 7300: missed
    // is 2, the deadline becomes 8000, and one event fires.
    const qint64 missed = (nowMs - deadlineMs_) / intervalMs_;
    deadlineMs_ += (missed + 1) * intervalMs_;
    return true;
}

LongTimer::LongTimer(QObject* parent)
    : QObject(parent), ownClock_(std::make_unique<SystemClock>()), clock_(*ownClock_) {
    wakeUp_ = clock_.makeAlarm([this] { wake(); });
}

LongTimer::LongTimer(Clock& clock, QObject* parent) : QObject(parent), clock_(clock) {
    wakeUp_ = clock_.makeAlarm([this] { wake(); });
}

qint64 LongTimer::nowMs() const {
    return std::llround(clock_.monotonicSeconds() * 1000);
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
    wakeUp_->cancel();
    schedule_.stop();
    if (enabled_ && interval_ > 0) {
        schedule_.start(nowMs(), interval_);
        arm();
    }
}

void LongTimer::wake() {
    const bool due = schedule_.expire(nowMs());
    // Armed before the event, so a handler that sets Enabled or Interval has the last word.
    arm();
    if (due) {
        FireTimer();
    }
}

void LongTimer::arm() {
    if (!schedule_.active()) {
        return;
    }
    const qint64 now = nowMs();
    wakeUp_->set(static_cast<double>(now + schedule_.nextWait(now)) / 1000);
}
