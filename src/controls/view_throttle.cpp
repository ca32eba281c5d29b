/*
 * Shows a request at once after a quiet interval, else arms the alarm for the interval's end; only
 * showGathered stamps the show time, so a direct showNow leaves the interval running.
 */
#include "controls/view_throttle.h"

ViewThrottle::ViewThrottle(Clock& clock, double intervalSeconds, std::function<void()> show)
    : clock_(clock),
      interval_(intervalSeconds),
      show_(std::move(show)),
      alarm_(clock.makeAlarm([this] { showGathered(); })) {}

void ViewThrottle::request() {
    if (pending_) {
        return;
    }
    if (!shownOnce_ || clock_.monotonicSeconds() - shownAt_ >= interval_) {
        showGathered();
        return;
    }
    pending_ = true;
    // With an interval of 0.5 s last shown at 10.0, a request at 10.2 fires the alarm at 10.5.
    alarm_->set(shownAt_ + interval_);
}

void ViewThrottle::showGathered() {
    shownAt_ = clock_.monotonicSeconds();
    shownOnce_ = true;
    showNow();
}

void ViewThrottle::showNow() {
    // Cancelling stops the alarm from showing the same gathered change a second time.
    if (pending_) {
        alarm_->cancel();
        pending_ = false;
    }
    show_();
}
