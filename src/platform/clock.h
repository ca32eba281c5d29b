#pragma once

#include <QDateTime>
#include <QElapsedTimer>
#include <QTimer>

#include <functional>
#include <memory>

// Every wait of the program is written against these two interfaces, so tests can run a
// ten-minute wait on a virtual clock in microseconds and press "stop" at a chosen moment.

// A call that a clock makes from the event loop once its monotonic time has come: what the
// program's own timers (the UPS timer, the shutdown countdown, the power poll) stand on, so that
// tests run hours of them on the virtual clock, whose pump passes make the calls that fall due.
class ClockAlarm {
public:
    virtual ~ClockAlarm() = default;
    // Calls the alarm's action once, from the event loop, when monotonicSeconds() has reached
    // `at` [s]; replaces a call set before. A time already past calls at the next pass.
    virtual void set(double at) = 0;
    virtual void cancel() = 0;
};

class Clock {
public:
    virtual ~Clock() = default;
    // Local date and time. The system clock gives it with the local offset from UTC of its
    // minute (Qt::OffsetFromUTC): date, time and texts are local; a time worked out from it
    // across a change of the offset (summer time) is to be turned into local time first.
    virtual QDateTime now() const = 0;
    // Seconds since an arbitrary start, never going back; every elapsed time is measured on it.
    virtual double monotonicSeconds() const = 0;
    // Blocks the thread for about `seconds` without handling any event.
    virtual void sleep(double seconds) = 0;

    // An alarm that calls `action`; destroying it cancels the call. The clock outlives it.
    virtual std::unique_ptr<ClockAlarm> makeAlarm(std::function<void()> action) = 0;

    // Seconds since local midnight with fractions [s], as the status texts and logs show time.
    double secondsSinceMidnight() const;
};

class EventPump {
public:
    virtual ~EventPump() = default;
    // Lets the interface process its pending events once. May wait a moment for new ones
    // (a byte on the line, a key, a timer), so that a polling loop does not spin a core.
    virtual void processEvents() = 0;
    // As processEvents, but may wait up to `maxWaitSeconds` for new events. For every wait that
    // has nothing to do until a byte on the line (the port's own notification), a key or a
    // timer comes: any event ends the wait at once, and the wait costs next to no CPU. The
    // bound is the wait's next own moment (a time-out, the next shown second), not a poll.
    virtual void processEventsWaiting(double maxWaitSeconds) {
        Q_UNUSED(maxWaitSeconds);
        processEvents();
    }
    // Keeps the window painted and handles little else: the widgets' layout and paint
    // requests, the window system's exposures (a part uncovered by another window) and the
    // program's own posted calls, but no operator input and no timer. A byte on the line may
    // be taken into the port's buffer; nothing reads it from there. For the pauses that handle
    // no event, so the window does not look hung meanwhile; input stays queued until the pause
    // ends.
    virtual void processPaintEvents() {}
};

// Delivers the widgets' pending layout and paint requests only (what a paint pass of the
// virtual clock does; the window system's exposures need the event loop).
void DeliverPaintRequests();

// Local time from the system time and a UTC offset looked up once a minute. Looking the offset
// up reads the system's time-zone file; the zones change their offsets on whole minutes.
class LocalTimeCache {
public:
    // `offsetAt` [s east of UTC] for a moment [ms since 1970 UTC].
    explicit LocalTimeCache(std::function<int(qint64 utcMs)> offsetAt);
    QDateTime at(qint64 utcMs);

private:
    std::function<int(qint64)> offsetAt_;
    qint64 minute_ = 0;
    bool looked_ = false;
    int offset_ = 0;
};

class SystemClock final : public Clock {
public:
    SystemClock();
    QDateTime now() const override;
    double monotonicSeconds() const override;
    void sleep(double seconds) override;
    std::unique_ptr<ClockAlarm> makeAlarm(std::function<void()> action) override;

private:
    QElapsedTimer started_;
    mutable LocalTimeCache localTime_;
};

// Processes pending events, then waits up to `idleMs` for more before returning.
class QtEventPump final : public EventPump {
public:
    explicit QtEventPump(int idleMs = 2);
    void processEvents() override;
    void processEventsWaiting(double maxWaitSeconds) override;
    void processPaintEvents() override;

private:
    void waitForEvents(int ms);

    int idleMs_;
    QTimer wake_;
};
