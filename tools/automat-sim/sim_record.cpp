/*
 * Builds the bytes of the automat's measured-data record and spreads a pulse total over its
 * channels as a peak. buildRecord chooses the short or long size from how many channel counts it
 * is given, zero-fills the whole record, then writes the detector byte, the channels, the
 * secondary and main counts and the time, each big-endian. spreadPeak maps a window onto record
 * channels through recordWindow and fills only those channels.
 */
#include "sim_record.h"

#include <QtEndian>

#include <algorithm>
#include <cmath>

namespace automatsim {

namespace {

// Writes four bytes, most significant first; the caller must have sized `bytes` to hold them.
void putBigEndian32(QByteArray& bytes, int offset, quint32 value) {
    qToBigEndian(value, bytes.data() + offset);
}

}  // namespace

int recordChannelsFor(int channelCount) {
    return channelCount == record::ShortChannels ? record::ShortChannels : record::LongChannels;
}

QByteArray buildRecord(const RecordContent& content) {
    // Up to 256 given counts make a short record and more make a long one, unlike
    // recordChannelsFor, which wants exactly 256; missing channels stay 0 from the fill and counts
    // past 4096 are dropped.
    const int channels = content.channels.size() <= record::ShortChannels ? record::ShortChannels
                                                                          : record::LongChannels;
    QByteArray bytes(record::sizeFor(channels), '\0');
    bytes[record::DetectorOffset] = static_cast<char>(content.detectorType);
    const int given = std::min<int>(channels, static_cast<int>(content.channels.size()));
    for (int k = 0; k < given; ++k) {
        putBigEndian32(bytes, record::ChannelsOffset + 4 * k, content.channels[k]);
    }
    putBigEndian32(bytes, record::secondaryOffset(channels), content.secondary);
    putBigEndian32(bytes, record::mainOffset(channels), content.main);
    // Two bytes for the quint16; the record's final byte keeps the zero fill.
    qToBigEndian(content.quarterSeconds, bytes.data() + record::timeOffset(channels));
    return bytes;
}

ChannelWindow recordWindow(ChannelWindow window, int recordChannels) {
    const int perWindowChannel = recordChannels == record::LongChannels ? 4 : 1;
    // Window {20, 120} gives record channels 77 to 480 in the long record and 20 to 120 in the
    // short one.
    ChannelWindow result{perWindowChannel * (window.low - 1) + 1, perWindowChannel * window.high};
    result.low = std::max(result.low, 1);
    result.high = std::min(result.high, recordChannels);
    return result;
}

std::vector<quint32> spreadPeak(quint32 total, ChannelWindow window, int recordChannels) {
    std::vector<quint32> channels(recordChannels, 0);
    const ChannelWindow span = recordWindow(window, recordChannels);
    // A window that clipping leaves empty, or a zero total, gives all zeros.
    if (span.low > span.high || total == 0) {
        return channels;
    }
    // A Gaussian over the window; rounding the cumulative share keeps the sum exact.
    const int width = span.high - span.low + 1;
    const double middle = (span.low + span.high) / 2.0;
    const double sigma = std::max(width / 5.0, 0.5);
    std::vector<double> weights(width);
    for (int i = 0; i < width; ++i) {
        const double z = (span.low + i - middle) / sigma;
        weights[i] = std::exp(-0.5 * z * z);
    }
    double weightSum = 0;
    for (double w : weights) {
        weightSum += w;
    }
    double cumulative = 0;
    quint64 given = 0;
    for (int i = 0; i < width; ++i) {
        cumulative += weights[i];
        // Each channel takes the step between rounded cumulative targets, and the last one takes
        // the rest, so the sum is exactly total. With total 10 and width 3, sigma is 0.6 and the
        // weights are about 0.249, 1 and 0.249; the targets 2, 8 and 10 give the channels 2, 6 and
        // 2.
        const auto upTo = i + 1 == width ? quint64{total}
                                         : std::max(given, static_cast<quint64>(std::llround(
                                                               total * (cumulative / weightSum))));
        channels[span.low - 1 + i] = static_cast<quint32>(upTo - given);
        given = upTo;
    }
    return channels;
}

}  // namespace automatsim
