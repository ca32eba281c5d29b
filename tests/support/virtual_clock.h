#pragma once

#include "platform/clock.h"

#include <QDateTime>

#include <functional>
#include <map>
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
    // Seconds one pump pass advances the clock (default 0.01).
    void setPumpStep(double seconds) { pumpStepUs_ = toUs(seconds); }
    // Whether a pump pass also handles Qt's own pending events (default true).
    void setProcessQtEvents(bool on) { processQtEvents_ = on; }

    int pumpPasses() const { return pumpPasses_; }
    int paintPasses() const { return paintPasses_; }
    double sleptSeconds() const { return sleptUs_ / 1e6; }
    // Called after every sleep step, to look at the program while it waits without events.
    std::function<void()> onSleep;

private:
    class Alarm;
    static qint64 toUs(double seconds);
    void runDueActions();
    void ringDueAlarms();

    QDateTime start_;
    qint64 elapsedUs_ = 0;
    qint64 sleptUs_ = 0;
    qint64 pumpStepUs_ = 10'000;
    bool processQtEvents_ = true;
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
    void processPaintEvents() override { clock_.processPaintEvents(); }

private:
    VirtualClock& clock_;
};
