#pragma once

#include "sim_scenario.h"

#include <QByteArray>

#include <vector>

// The measured-data record the automat sends after a count, in its two sizes. Every number in
// it is unsigned, most significant byte first.
namespace automatsim {

namespace record {
// Offsets from the record's first byte (0).
inline constexpr int DetectorOffset = 0;
inline constexpr int ChannelsOffset = 1;  // 4 bytes per channel, channel 1 first
inline constexpr int ShortChannels = 256;
inline constexpr int LongChannels = 4096;
inline constexpr int ShortSize = 1036;
inline constexpr int LongSize = 16396;
// After the channels: secondary counts (4), main counts (4), counted time in quarter
// seconds (2), one byte the program does not read.
inline constexpr int secondaryOffset(int channels) {
    return ChannelsOffset + 4 * channels;
}
inline constexpr int mainOffset(int channels) {
    return secondaryOffset(channels) + 4;
}
inline constexpr int timeOffset(int channels) {
    return mainOffset(channels) + 4;
}
inline constexpr int sizeFor(int channels) {
    return timeOffset(channels) + 3;
}
static_assert(sizeFor(ShortChannels) == ShortSize && sizeFor(LongChannels) == LongSize);
}  // namespace record

struct RecordContent {
    quint8 detectorType = 0;
    std::vector<quint32> channels;  // 256 or 4096 counts
    quint32 secondary = 0;
    quint32 main = 0;
    quint16 quarterSeconds = 0;  // counted time [s/4]
};

// The record's bytes; channels other than 256 or 4096 are padded or cut to the nearer size.
QByteArray buildRecord(const RecordContent& content);

// Channels of the record (256 or 4096) that the automat sends for the program's channel count.
int recordChannelsFor(int channelCount);

// `total` pulses spread over the record's channels as a bell-shaped peak filling `window`
// (window channels, as recordWindow maps them); the sum is exactly total, and channels outside
// the window stay 0.
std::vector<quint32> spreadPeak(quint32 total, ChannelWindow window, int recordChannels);

// The record channels (1-based, inclusive) that a window of window channels covers: the same
// channels in the short record, four record channels per window channel in the long one;
// clipped to the record.
ChannelWindow recordWindow(ChannelWindow window, int recordChannels);

}  // namespace automatsim
