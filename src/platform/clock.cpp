#include "platform/clock.h"

#include <QCoreApplication>
#include <QEventLoop>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <limits>
#include <thread>

namespace {

// A precise single-shot QTimer aimed at the alarm's time; a wake-up that comes early (the event
// loop rounds) is aimed again at what remains, so the action never runs before its time.
class QtClockAlarm final : public ClockAlarm {
public:
    QtClockAlarm(const Clock& clock, std::function<void()> action)
        : clock_(clock), action_(std::move(action)) {
        timer_.setSingleShot(true);
        timer_.setTimerType(Qt::PreciseTimer);
        QObject::connect(&timer_, &QTimer::timeout, &timer_, [this] { wake(); });
    }
    void set(double at) override {
        at_ = at;
        aim();
    }
    void cancel() override { timer_.stop(); }

private:
    void aim() {
        const double ms = std::ceil((at_ - clock_.monotonicSeconds()) * 1000);
        timer_.start(static_cast<int>(
            std::clamp(ms, 0.0, static_cast<double>(std::numeric_limits<int>::max()))));
    }
    void wake() {
        if (clock_.monotonicSeconds() < at_) {
            aim();
            return;
        }
        action_();
    }

    const Clock& clock_;
    std::function<void()> action_;
    double at_ = 0;
    QTimer timer_;
};

}  // namespace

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

std::unique_ptr<ClockAlarm> SystemClock::makeAlarm(std::function<void()> action) {
    return std::make_unique<QtClockAlarm>(*this, std::move(action));
}

void DeliverPaintRequests() {
    if (QCoreApplication::instance() == nullptr) {
        return;
    }
    // A changed text asks for a new layout first; the paint request then draws the result.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::UpdateRequest);
}

QtEventPump::QtEventPump(int idleMs) : idleMs_(idleMs) {
    wake_.setSingleShot(true);
    wake_.setTimerType(Qt::PreciseTimer);
}

void QtEventPump::processEvents() {
    if (QCoreApplication::instance() == nullptr) {
        return;
    }
    QCoreApplication::processEvents(QEventLoop::AllEvents);
    // The timer bounds the wait; a byte on the port or an input event ends it sooner.
    wake_.start(idleMs_);
    QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
}

void QtEventPump::processEventsWaiting(double maxWaitSeconds) {
    if (QCoreApplication::instance() == nullptr) {
        return;
    }
    // One pass of the loop: it handles what is pending, else sleeps until the next event or
    // the timer. Every wake-up costs a context switch, so the long waits make few of them.
    wake_.start(std::max(idleMs_, static_cast<int>(maxWaitSeconds * 1000)));
    QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
}

void QtEventPump::processPaintEvents() {
    DeliverPaintRequests();
}
