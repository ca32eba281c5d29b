#pragma once

#include <QByteArray>

#include <deque>
#include <optional>
#include <random>

namespace automatsim {

// How long each chunk of the automat's answers is held back on its way [s], drawn from a
// generator seeded with `seed`, so a run can be repeated exactly.
struct ChunkDelaySettings {
    double minSeconds = 0;
    double maxSeconds = 0;  // 0: no delay
    unsigned seed = 1;
    bool operator==(const ChunkDelaySettings&) const = default;
};

// What a USB adapter or a long line does to the automat's answers: each chunk handed to the
// line arrives a random while later, never before the chunk ahead of it.
class ChunkDelay {
public:
    using Settings = ChunkDelaySettings;

    ChunkDelay() : ChunkDelay(Settings{}) {}
    explicit ChunkDelay(Settings settings);

    bool active() const { return settings_.maxSeconds > 0; }
    // Bytes handed to the line at `now` [s].
    void push(double now, QByteArray bytes);
    // The bytes that have arrived by `now`, in the order they were pushed.
    QByteArray take(double now);
    // When take() next has something, if anything is on its way.
    std::optional<double> nextTime() const;

private:
    struct Chunk {
        double arrival;
        QByteArray bytes;
    };

    Settings settings_;
    std::mt19937 random_;
    std::uniform_real_distribution<double> delay_;
    std::deque<Chunk> queue_;
    double lastArrival_ = 0;
};

}  // namespace automatsim
