#pragma once

#include "platform/clock.h"

#include <QObject>

#include <memory>

// When the next event of a long-interval timer is due, on a monotonic clock in milliseconds.
// Deadlines follow each other by exactly one interval from the moment the timer was armed, so
// five hours stay five hours however late each wake-up comes. Kept apart from QTimer so that
// hours of scheduling can be checked without waiting for them.
class LongTimerSchedule {
public:
    // The longest single wait [ms]. Waits of hours lose precision in the event loop (coarse
    // timers may slip by 5 %); short waits re-aimed at the deadline do not.
    static constexpr qint64 kMaxWaitMs = 60'000;

    // The first deadline is one full interval after nowMs. An interval of 0 or less stops.
    void start(qint64 nowMs, qint64 intervalMs);
    void stop() { intervalMs_ = 0; }
    bool active() const { return intervalMs_ > 0; }
    qint64 deadline() const { return deadlineMs_; }

    // How long to wait from nowMs before looking again [ms]: up to the deadline, at most
    // kMaxWaitMs, 0 when it has passed.
    qint64 nextWait(qint64 nowMs) const;

    // True when the deadline has come at nowMs; the deadline then moves on by one interval.
    // Deadlines that passed while the thread was too busy to look are skipped, not made up:
    // one late wake-up gives one event, and the period keeps its phase.
    bool expire(qint64 nowMs);

private:
    qint64 intervalMs_ = 0;
    qint64 deadlineMs_ = 0;
};

// The long-interval timer: every set of Enabled or Interval restarts it, so the next Timer event
// comes one full interval after the set; then it fires every Interval ms until switched off.
// Nothing runs for an interval of 0 or less. Events come from the event loop, so a wait that
// handles no events delays them. Time is the given clock's (the program's, so tests run it on
// the virtual clock), or the system's.
class LongTimer : public QObject {
    Q_OBJECT
public:
    explicit LongTimer(QObject* parent = nullptr);
    explicit LongTimer(Clock& clock, QObject* parent = nullptr);

    qint32 Interval() const { return interval_; }  // [ms]
    void setInterval(qint32 ms);
    bool Enabled() const { return enabled_; }
    void setEnabled(bool enabled);

    // Whether a Timer event is pending: enabled with an interval above 0.
    bool isActive() const { return schedule_.active(); }
    // Raises Timer at once; the count goes on as it was.
    void FireTimer();

Q_SIGNALS:
    void Timer();

private:
    void Reschedule();
    void wake();
    void arm();
    qint64 nowMs() const;

    qint32 interval_ = 1000;
    bool enabled_ = false;
    LongTimerSchedule schedule_;
    std::unique_ptr<Clock> ownClock_;  // without a clock given: the system's
    Clock& clock_;
    std::unique_ptr<ClockAlarm> wakeUp_;
};
