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

LocalTimeCache::LocalTimeCache(std::function<int(qint64 utcMs)> offsetAt)
    : offsetAt_(std::move(offsetAt)) {}

QDateTime LocalTimeCache::at(qint64 utcMs) {
    constexpr qint64 kMinuteMs = 60'000;
    const qint64 minute = utcMs >= 0 ? utcMs / kMinuteMs : (utcMs - kMinuteMs + 1) / kMinuteMs;
    if (!looked_ || minute != minute_) {
        offset_ = offsetAt_(utcMs);
        minute_ = minute;
        looked_ = true;
    }
    return QDateTime::fromMSecsSinceEpoch(utcMs, Qt::OffsetFromUTC, offset_);
}

SystemClock::SystemClock()
    : localTime_([](qint64 utcMs) {
          return QDateTime::fromMSecsSinceEpoch(utcMs, Qt::LocalTime).offsetFromUtc();
      }) {
    started_.start();
}

QDateTime SystemClock::now() const {
    return localTime_.at(QDateTime::currentMSecsSinceEpoch());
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

// One pass of the loop: it handles what is pending, else sleeps until the next event (a byte
// on the port, a key, a timer) or `ms`. Every wake-up costs a context switch, so a wait makes
// as few as it can; the bound is stopped afterwards, so it wakes nobody later.
void QtEventPump::waitForEvents(int ms) {
    wake_.start(std::max(idleMs_, ms));
    QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
    wake_.stop();
}

void QtEventPump::processEvents() {
    if (QCoreApplication::instance() == nullptr) {
        return;
    }
    QCoreApplication::processEvents(QEventLoop::AllEvents);
    waitForEvents(idleMs_);
}

void QtEventPump::processEventsWaiting(double maxWaitSeconds) {
    if (QCoreApplication::instance() == nullptr) {
        return;
    }
    const double ms = std::ceil(std::max(0.0, maxWaitSeconds) * 1000);
    waitForEvents(
        static_cast<int>(std::min(ms, static_cast<double>(std::numeric_limits<int>::max()))));
}

void QtEventPump::processPaintEvents() {
    if (QCoreApplication::instance() == nullptr) {
        return;
    }
    // The window system's events but its input (an uncovered part is exposed and painted), the
    // posted layout and paint requests, and no timer. (The glib event loop serves the port's
    // notification all the same; it only fills the port's buffer.)
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents |
                                    QEventLoop::ExcludeSocketNotifiers |
                                    QEventLoop::X11ExcludeTimers);
}
