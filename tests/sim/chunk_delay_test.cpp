#include "chunk_delay.h"

#include <gtest/gtest.h>

#include <vector>

namespace automatsim {
namespace {

// Chunk k handed to the line at 0.01 k s, as the pacer hands out a record at 9600 baud.
std::vector<double> arrivals(ChunkDelay::Settings settings, int chunks) {
    ChunkDelay delay(settings);
    std::vector<double> out;
    for (int k = 0; k < chunks; ++k) {
        delay.push(0.01 * k, QByteArray(1, static_cast<char>(k)));
    }
    QByteArray seen;
    while (const auto next = delay.nextTime()) {
        const QByteArray taken = delay.take(*next);
        EXPECT_FALSE(taken.isEmpty());
        for (int i = 0; i < taken.size(); ++i) {
            out.push_back(*next);
        }
        seen += taken;
    }
    for (int k = 0; k < seen.size(); ++k) {
        EXPECT_EQ(seen[k], static_cast<char>(k)) << "chunk " << k << " overtaken";
    }
    return out;
}

TEST(ChunkDelay, HoldsEachChunkWithinItsRangeAndKeepsTheOrder) {
    const std::vector<double> at = arrivals({0.02, 0.3, 7}, 200);
    ASSERT_EQ(at.size(), 200u);
    double longestGap = 0;
    for (int k = 0; k < 200; ++k) {
        EXPECT_GE(at[k], 0.01 * k + 0.02) << "chunk " << k;
        // Held up at most by the longest delay of a chunk ahead of it.
        EXPECT_LE(at[k], 0.01 * k + 0.3 + 1e-9) << "chunk " << k;
        if (k > 0) {
            longestGap = std::max(longestGap, at[k] - at[k - 1]);
        }
    }
    // Over 200 chunks the line falls quiet for far longer than a byte's time.
    EXPECT_GT(longestGap, 0.1);
}

TEST(ChunkDelay, TheSeedRepeatsARunAndNoDelayPassesChunksAtOnce) {
    EXPECT_EQ(arrivals({0.02, 0.3, 7}, 50), arrivals({0.02, 0.3, 7}, 50));
    EXPECT_NE(arrivals({0.02, 0.3, 7}, 50), arrivals({0.02, 0.3, 8}, 50));

    ChunkDelay none;
    EXPECT_FALSE(none.active());
    none.push(1.5, "abc");
    EXPECT_EQ(none.nextTime(), 1.5);
    EXPECT_EQ(none.take(1.5), "abc");
    EXPECT_EQ(none.nextTime(), std::nullopt);
}

}  // namespace
}  // namespace automatsim
