/*
 * Delays each pushed chunk by a seeded uniform draw and releases chunks in push order once they
 * have arrived.
 */
#include "chunk_delay.h"

#include <algorithm>

namespace automatsim {

// maxSeconds is raised to minSeconds if it is lower, so the range is valid.
ChunkDelay::ChunkDelay(Settings settings)
    : settings_(settings),
      random_(settings.seed),
      delay_(settings.minSeconds, std::max(settings.minSeconds, settings.maxSeconds)) {}

void ChunkDelay::push(double now, QByteArray bytes) {
    if (bytes.isEmpty()) {
        return;
    }
    // No draw is made while inactive, so random numbers are used only for real delays.
    const double delay = active() ? delay_(random_) : 0.0;
    // A line delays but never reorders: a chunk held longer holds up those behind it.
    lastArrival_ = std::max(lastArrival_, now + delay);
    queue_.push_back({lastArrival_, std::move(bytes)});
}

// Stops at the first chunk not yet arrived; arrival times do not decrease along the queue.
QByteArray ChunkDelay::take(double now) {
    QByteArray out;
    while (!queue_.empty() && queue_.front().arrival <= now) {
        out += queue_.front().bytes;
        queue_.pop_front();
    }
    return out;
}

std::optional<double> ChunkDelay::nextTime() const {
    if (queue_.empty()) {
        return std::nullopt;
    }
    return queue_.front().arrival;
}

}  // namespace automatsim
