#pragma once

#include "platform/clock.h"

#include <QDateTime>

#include <algorithm>
#include <functional>
#include <map>
#include <optional>
#include <set>

// A clock that moves only when told: each pass of the event pump advances it by one pump step
// and then runs the actions scheduled up to the new time ("press stop at t = 12 s"); sleeping
// advances it without running anything, as a wait that handles no event must.
class VirtualClock final : public Clock, public EventPump {
public:
    explicit VirtualClock(QDateTime start = QDateTime(QDate(2026, 12, 12), QTime(10, 0)));

    QDateTime now() const override;
    double monotonicSeconds() const override;
    void sleep(double seconds) override;
    void processEvents() override;
    // One pump pass; with wakesOnEvents() it sleeps as the real event loop does: until the next
    // action, alarm or arrival on the line (nextArrival), at most `maxWaitSeconds`.
    void processEventsWaiting(double maxWaitSeconds) override;
    // Handles Qt's pending paint requests (when Qt's events are processed at all) and nothing
    // else: no action and no alarm is due, the clock does not move.
    void processPaintEvents() override;
    // Alarms ring at the first pump pass at or after their time, after the actions due then.
    std::unique_ptr<ClockAlarm> makeAlarm(std::function<void()> action) override;

    // Time since the clock's start [s]; the moment t of at().
    double elapsed() const { return elapsedUs_ / 1e6; }
    // Moves the clock without running any action.
    void advance(double seconds);
    // Runs `action` at the first pump pass at or after t seconds since the start.
    void at(double t, std::function<void()> action);
    // Seconds one pump pass advances the clock (default 0.01); at least a microsecond, so that
    // a pass never leaves the clock where it was.
    void setPumpStep(double seconds) { pumpStepUs_ = std::max<qint64>(1, toUs(seconds)); }
    // Whether a pump pass also handles Qt's own pending events (default true).
    void setProcessQtEvents(bool on) { processQtEvents_ = on; }
    // Whether a waiting pass sleeps until its next event instead of one pump step (default
    // false), to count how often a wait wakes.
    void setWakesOnEvents(bool on) { wakesOnEvents_ = on; }
    // The time of the next byte on its way to the program (seconds since the start), for the
    // waiting passes; the test program points it at its line.
    std::function<std::optional<double>()> nextArrival;

    int pumpPasses() const { return pumpPasses_; }
    int paintPasses() const { return paintPasses_; }
    double sleptSeconds() const { return sleptUs_ / 1e6; }
    // Called after every sleep step, to look at the program while it waits without events.
    std::function<void()> onSleep;

    // The virtual time the program may wait (pump passes and sleeps, not the test's advance())
    // before the test fails at once [s]; one day unless a test needs more.
    void setWaitBound(double seconds) { waitBoundUs_ = toUs(seconds); }
    // What the program is waiting for, named when the bound is passed; the test program points
    // it at panel 1 of the status bar.
    std::function<QString()> describeWait;

private:
    class Alarm;
    static qint64 toUs(double seconds);
    void runDueActions();
    void ringDueAlarms();
    void pass();
    void waited(qint64 us);

    QDateTime start_;
    qint64 elapsedUs_ = 0;
    qint64 sleptUs_ = 0;
    qint64 waitedUs_ = 0;
    qint64 waitBoundUs_ = 86'400'000'000;
    qint64 pumpStepUs_ = 10'000;
    bool processQtEvents_ = true;
    bool wakesOnEvents_ = false;
    int pumpPasses_ = 0;
    int paintPasses_ = 0;
    std::multimap<qint64, std::function<void()>> actions_;
    std::set<Alarm*> alarms_;
    qint64 alarmsSet_ = 0;
};

// The pump half of a VirtualClock, for the Program's separate pump slot.
class VirtualPump final : public EventPump {
public:
    explicit VirtualPump(VirtualClock& clock) : clock_(clock) {}
    void processEvents() override { clock_.processEvents(); }
    void processEventsWaiting(double maxWaitSeconds) override {
        clock_.processEventsWaiting(maxWaitSeconds);
    }
    void processPaintEvents() override { clock_.processPaintEvents(); }

private:
    VirtualClock& clock_;
};
