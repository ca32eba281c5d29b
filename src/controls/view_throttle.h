#pragma once

#include "platform/clock.h"

#include <functional>
#include <memory>

// Lets a view follow a model that changes faster than the eye can read: the first change after a
// quiet interval shows at once, later ones within the interval are gathered, and the latest
// shows when the interval ends. The last value therefore always shows, at most one interval
// late. Runs on a Clock's alarm, so tests drive it on the virtual clock.
class ViewThrottle {
public:
    ViewThrottle(Clock& clock, double intervalSeconds, std::function<void()> show);

    // The model changed.
    void request();
    // Shows at once, a gathered change with it, for a change that must not wait (a bar that
    // appears or goes away). It does not count against the interval.
    void showNow();
    bool pending() const { return pending_; }

private:
    void showGathered();

    Clock& clock_;
    double interval_;
    std::function<void()> show_;
    std::unique_ptr<ClockAlarm> alarm_;
    double shownAt_ = 0;
    bool shownOnce_ = false;
    bool pending_ = false;
};
