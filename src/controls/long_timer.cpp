#include "controls/long_timer.h"

LongTimer::LongTimer(QObject* parent) : QObject(parent) {
    timer_.setTimerType(Qt::PreciseTimer);
    connect(&timer_, &QTimer::timeout, this, &LongTimer::Timer);
}

void LongTimer::setInterval(qint32 ms) {
    interval_ = ms;
    restart();
}

void LongTimer::setEnabled(bool enabled) {
    enabled_ = enabled;
    restart();
}

void LongTimer::restart() {
    timer_.stop();
    if (enabled_ && interval_ > 0) {
        timer_.start(interval_);
    }
}
