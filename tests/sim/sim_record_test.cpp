/*
 * Checks the byte layout of simulated measurement records and the helpers that size them and place
 * a peak in them. golden builds the expected bytes from hex fields at given offsets. The two
 * layout tests compare buildRecord against it for a 256-channel and a 4096-channel record. Further
 * tests cover which record size a channel count gets, how a window maps into record channels, and
 * the sum and shape of the peak spreadPeak produces.
 */
#include "sim_record.h"

#include <gtest/gtest.h>

#include <numeric>

namespace automatsim {
namespace {

// Bytes written at 0-based offsets into a zero-filled record of `size` bytes.
QByteArray golden(int size, std::initializer_list<std::pair<int, const char*>> fields) {
    QByteArray bytes(size, '\0');
    for (const auto& [offset, hex] : fields) {
        const QByteArray value = QByteArray::fromHex(hex);
        // Replacing exactly value.size() bytes overwrites them in place, so the record keeps its
        // zero-filled length.
        bytes.replace(offset, value.size(), value);
    }
    return bytes;
}

TEST(SimRecord, ShortRecordMatchesTheLayout) {
    // The size is 1 type byte + 256×4 channel bytes + 4 secondary + 4 main + 2 time + 1 spare =
    // 1036. Channel 256 starts at 1 + 255×4 = 1021.
    RecordContent content;
    content.detectorType = 2;
    content.channels.assign(256, 0);
    content.channels[0] = 0x01020304;
    content.channels[1] = 0x00000100;
    content.channels[255] = 0xA0B0C0D0;
    content.secondary = 0x11223344;
    content.main = 0x55667788;
    content.quarterSeconds = 0x1234;

    // Channel k at bytes 4k-2..4k+1 counted from 1; then secondary, main, time, one spare.
    const QByteArray expected = golden(1036, {{0, "02"},
                                              {1, "01020304"},
                                              {5, "00000100"},
                                              {1021, "A0B0C0D0"},
                                              {1025, "11223344"},
                                              {1029, "55667788"},
                                              {1033, "1234"}});
    // Comparing hex strings turns a mismatch into readable text.
    EXPECT_EQ(buildRecord(content).toHex(), expected.toHex());
}

TEST(SimRecord, LongRecordMatchesTheLayout) {
    RecordContent content;
    content.detectorType = 1;
    content.channels.assign(4096, 0);
    content.channels[0] = 7;
    content.channels[4095] = 0xFFFFFFFF;
    content.secondary = 20;
    content.main = 0x00010000;
    content.quarterSeconds = 400;

    // The size is 1 + 4096×4 + 4 + 4 + 2 + 1 = 16396. Secondary 20 is 0x14, and 400 quarter
    // seconds is 0x0190, written high byte first.
    const QByteArray expected = golden(16396, {{0, "01"},
                                               {1, "00000007"},
                                               {16381, "FFFFFFFF"},
                                               {16385, "00000014"},
                                               {16389, "00010000"},
                                               {16393, "0190"}});
    const QByteArray record = buildRecord(content);
    // Checking the size first stops the test before a byte comparison whose lengths differ.
    ASSERT_EQ(record.size(), 16396);
    EXPECT_EQ(record, expected);
}

TEST(SimRecord, RecordSizeFollowsTheProgramsChannelCount) {
    const struct {
        int channelCount;
        int recordChannels;
    } cases[] = {{256, 256}, {1024, 4096}, {4096, 4096}};
    for (const auto& c : cases) {
        EXPECT_EQ(recordChannelsFor(c.channelCount), c.recordChannels) << c.channelCount;
    }
}

TEST(SimRecord, WindowChannelsMapToRecordChannels) {
    const struct {
        ChannelWindow window;
        int recordChannels;
        ChannelWindow expected;
    } cases[] = {
        {{20, 120}, 256, {20, 120}},  {{200, 300}, 256, {200, 256}},  // clipped to the short record
        {{20, 120}, 4096, {77, 480}},  // window channel c is record channels 4c-3..4c
        {{1, 1024}, 4096, {1, 4096}}, {{1, 2}, 4096, {1, 8}},
    };
    // With the 4096-channel record, window channel c covers record channels 4c−3 to 4c. Channel 20
    // maps to 77 and channel 120 to 480. The short record clips 300 to 256.
    for (const auto& c : cases) {
        EXPECT_EQ(recordWindow(c.window, c.recordChannels), c.expected)
            << c.window.low << "-" << c.window.high << " of " << c.recordChannels;
    }
}

TEST(SimRecord, PeakSumsExactlyToTheTotalInsideItsWindow) {
    const struct {
        quint32 total;
        ChannelWindow window;
        int recordChannels;
    } cases[] = {
        {5000, {20, 120}, 256}, {1, {20, 120}, 256},       {0, {20, 120}, 256},
        {999, {7, 7}, 256},     {123456, {20, 120}, 4096}, {4294967295u, {1, 256}, 256},
        {17, {1, 1024}, 4096},  {1000, {250, 256}, 256},
    };
    // The cases include totals of 0 and 1, a single-channel window, a window reaching the last
    // channel, and the largest quint32.
    for (const auto& c : cases) {
        const auto channels = spreadPeak(c.total, c.window, c.recordChannels);
        ASSERT_EQ(static_cast<int>(channels.size()), c.recordChannels);
        const ChannelWindow span = recordWindow(c.window, c.recordChannels);
        // 64-bit sums keep 4294967295 spread over many channels from wrapping.
        quint64 inside = 0;
        quint64 outside = 0;
        // Channels are counted from 1, so channel k sits at index k − 1.
        for (int k = 1; k <= c.recordChannels; ++k) {
            (k >= span.low && k <= span.high ? inside : outside) += channels[k - 1];
        }
        EXPECT_EQ(inside, c.total) << c.total << " over " << c.window.low << "-" << c.window.high;
        EXPECT_EQ(outside, 0u) << c.total;
    }
}

TEST(SimRecord, PeakIsHighestInTheMiddleOfItsWindow) {
    const auto channels = spreadPeak(10000, {20, 120}, 256);
    // Window 20–120 has its middle at 70; indices are 0-based.
    EXPECT_GT(channels[69], channels[29]);   // channel 70 against channel 30
    EXPECT_GT(channels[69], channels[109]);  // and channel 110
    const auto highest = std::max_element(channels.begin(), channels.end()) - channels.begin() + 1;
    // std::max_element returns the first highest channel, and the test allows it one channel
    // either side of 70.
    EXPECT_NEAR(highest, 70, 1);
}

}  // namespace
}  // namespace automatsim
