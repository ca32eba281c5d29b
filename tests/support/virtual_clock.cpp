#include "virtual_clock.h"

#include "fail_at_once.h"

#include <QCoreApplication>

#include <algorithm>
#include <cmath>
#include <string>

class VirtualClock::Alarm final : public ClockAlarm {
public:
    Alarm(VirtualClock& clock, std::function<void()> action)
        : clock_(clock), action(std::move(action)) {
        clock_.alarms_.insert(this);
    }
    ~Alarm() override { clock_.alarms_.erase(this); }
    void set(double at) override {
        dueUs = toUs(at);
        order = ++clock_.alarmsSet_;
        armed = true;
    }
    void cancel() override { armed = false; }

    VirtualClock& clock_;
    std::function<void()> action;
    qint64 dueUs = 0;
    qint64 order = 0;  // alarms due at one time ring in the order they were set
    bool armed = false;
};

VirtualClock::VirtualClock(QDateTime start) : start_(std::move(start)) {}

std::unique_ptr<ClockAlarm> VirtualClock::makeAlarm(std::function<void()> action) {
    return std::make_unique<Alarm>(*this, std::move(action));
}

void VirtualClock::ringDueAlarms() {
    // One at a time, earliest first: an action may set, cancel or destroy any alarm.
    for (;;) {
        Alarm* next = nullptr;
        for (Alarm* a : alarms_) {
            if (a->armed && a->dueUs <= elapsedUs_ &&
                (next == nullptr ||
                 std::pair(a->dueUs, a->order) < std::pair(next->dueUs, next->order))) {
                next = a;
            }
        }
        if (next == nullptr) {
            return;
        }
        next->armed = false;
        const auto action = next->action;  // the alarm may not outlive its own call
        action();
    }
}

qint64 VirtualClock::toUs(double seconds) {
    return std::max<qint64>(0, std::llround(seconds * 1e6));
}

QDateTime VirtualClock::now() const {
    return start_.addMSecs(elapsedUs_ / 1000);
}

double VirtualClock::monotonicSeconds() const {
    return elapsed();
}

// A program that waits for what never comes (a stop that nests, a wait that never ends) would
// run the clock on forever.
void VirtualClock::waited(qint64 us) {
    waitedUs_ += us;
    if (waitedUs_ <= waitBoundUs_) {
        return;
    }
    std::string message = "virtual clock passed " +
                          QString::number(static_cast<double>(waitBoundUs_) / 1e6).toStdString() +
                          " s";
    if (describeWait) {
        message += "; " + describeWait().toStdString();
    }
    FailTestAtOnce(message);
}

void VirtualClock::sleep(double seconds) {
    const qint64 step = std::max<qint64>(1, toUs(seconds));
    elapsedUs_ += step;
    sleptUs_ += step;
    waited(step);
    if (onSleep) {
        onSleep();
    }
}

void VirtualClock::advance(double seconds) {
    elapsedUs_ += toUs(seconds);
}

void VirtualClock::at(double t, std::function<void()> action) {
    actions_.emplace(toUs(t), std::move(action));
}

void VirtualClock::runDueActions() {
    while (!actions_.empty() && actions_.begin()->first <= elapsedUs_) {
        auto action = std::move(actions_.begin()->second);
        actions_.erase(actions_.begin());
        action();
    }
}

void VirtualClock::processPaintEvents() {
    ++paintPasses_;
    if (processQtEvents_) {
        DeliverPaintRequests();
    }
}

void VirtualClock::pass() {
    ++pumpPasses_;
    runDueActions();
    ringDueAlarms();
    if (processQtEvents_ && QCoreApplication::instance() != nullptr) {
        QCoreApplication::processEvents();
    }
}

void VirtualClock::processEvents() {
    elapsedUs_ += pumpStepUs_;
    waited(pumpStepUs_);
    pass();
}

void VirtualClock::processEventsWaiting(double maxWaitSeconds) {
    if (!wakesOnEvents_) {
        processEvents();
        return;
    }
    // As QtEventPump: at least a short idle wait when nothing is due at once.
    constexpr qint64 kIdleUs = 2'000;
    qint64 wake = elapsedUs_ + std::max(kIdleUs, toUs(maxWaitSeconds));
    if (!actions_.empty()) {
        wake = std::min(wake, actions_.begin()->first);
    }
    for (const Alarm* a : alarms_) {
        if (a->armed) {
            wake = std::min(wake, a->dueUs);
        }
    }
    if (nextArrival) {
        if (const std::optional<double> at = nextArrival()) {
            // The bytes are still on their way, so the clock must move for them, and a time
            // between two microseconds is reached only at the later one: a wake rounded down
            // would find them not yet arrived and wake there again and again.
            const auto arrived = static_cast<qint64>(std::ceil(*at * 1e6));
            wake = std::min(wake, std::max(elapsedUs_ + 1, arrived));
        }
    }
    if (wake > elapsedUs_) {
        waited(wake - elapsedUs_);
        elapsedUs_ = wake;
    }
    pass();
}
