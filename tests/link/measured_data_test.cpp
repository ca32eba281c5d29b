// The measured-data record: the pure decoder against records laid out from the byte table, the
// channel windows, the demonstration counts, the summary and SPEKTRUM.spk; then
// DecodeMeasuredData on the program state, with and without a port.
#include "link/measured_data.h"

#include "expect_warnings.h"
#include "record_bytes.h"
#include "test_program.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

#include <deque>
#include <numeric>

namespace {

// Turns hex text into raw bytes, so expected record slices can be written compactly and compared
// byte for byte.
QByteArray hex(const char* h) {
    return QByteArray::fromHex(h);
}

// A uniform source that gives the listed numbers in turn, then repeats the last.
std::function<double()> sequence(std::vector<double> values) {
    // The queue sits behind a shared pointer so every copy of the returned std::function draws
    // from the same position instead of restarting at the first value.
    auto queue = std::make_shared<std::deque<double>>(values.begin(), values.end());
    return [queue] {
        const double v = queue->front();
        // The last value is never popped, so it repeats: sequence({0.2, 0.7}) yields 0.2, 0.7,
        // 0.7, 0.7 and so on.
        if (queue->size() > 1) {
            queue->pop_front();
        }
        return v;
    };
}

// ---- The pure decoder ----

TEST(MeasuredRecord, ShortRecordFieldsByTheByteTable) {
    // The ramp puts k % 1000 in channel k, as the checks on channels 2 and 255 show. The first and
    // last channels are overwritten with distinct four-byte patterns so the byte order is visible
    // at both ends of the channel block.
    std::vector<quint32> channels = RecordBytes::ramp(256);
    channels[0] = 0x01020304;
    channels[255] = 0xA0B0C0D;
    // Argument order is detector type, channels, secondary counts, main counts, quarter seconds.
    // The short layout is 1 detector byte, then 256 four-byte channels, then 4 + 4 + 2 bytes of
    // fields.
    const QByteArray bytes =
        RecordBytes::build(RecordBytes::kShort, 2, channels, 0x00112233, 0x00445566, 0x0123);
    // Spot checks of the layout itself: channel 1 right after the detector byte, channel 256
    // ending at byte 1025, the time in bytes 1034 and 1035.
    EXPECT_EQ(bytes.mid(0, 5), hex("0201020304"));
    // Zero-based offset of channel 256 is 1 + 255 * 4 = 1021, so its four bytes end at the 1025th
    // byte.
    EXPECT_EQ(bytes.mid(1021, 4), hex("0a0b0c0d"));
    // Secondary counts, main counts and the two-byte quarter-second time follow the channels in
    // that order, each big-endian.
    EXPECT_EQ(bytes.mid(1025, 10), hex("00112233004455660123"));

    // The result is a variant of either a decoded record or a RecordError, so get_if tells which
    // one was returned.
    const RecordResult result = decodeMeasuredRecord(bytes, 256);
    const auto* record = std::get_if<MeasuredRecord>(&result);
    ASSERT_NE(record, nullptr);
    EXPECT_EQ(record->detectorType, 2);
    ASSERT_EQ(record->channels.size(), 256u);
    EXPECT_FALSE(record->isLong());
    EXPECT_EQ(record->channels[0], 0x01020304);
    EXPECT_EQ(record->channels[1], 2);
    EXPECT_EQ(record->channels[254], 255);
    EXPECT_EQ(record->channels[255], 0x0A0B0C0D);
    EXPECT_EQ(record->secondaryCounts, 0x112233);
    EXPECT_EQ(record->mainCounts, 0x445566);
    EXPECT_EQ(record->quarterSeconds, 0x0123);
}

TEST(MeasuredRecord, LongRecordFieldsByTheByteTable) {
    const std::vector<quint32> channels = RecordBytes::ramp(4096);
    // The long layout has the same shape with 4096 channels: 1 + 4096 * 4 = 16385 bytes before the
    // fields.
    const QByteArray bytes = RecordBytes::build(RecordBytes::kLong, 1, channels, 77, 123456, 40);
    // Zero-based offset of channel 4096 is 1 + 4095 * 4 = 16381; it holds 4096 % 1000 = 96, which
    // is 0x60.
    EXPECT_EQ(bytes.mid(16381, 4), hex("00000060")) << "channel 4096 holds 96";
    // Both 1024 and 4096 configured channels are served by the one 16396-byte layout, and the
    // decoder keeps all 4096 received channels in either case.
    for (int channelCount : {1024, 4096}) {
        const RecordResult result = decodeMeasuredRecord(bytes, channelCount);
        const auto* record = std::get_if<MeasuredRecord>(&result);
        ASSERT_NE(record, nullptr) << channelCount;
        EXPECT_TRUE(record->isLong());
        EXPECT_EQ(record->detectorType, 1);
        ASSERT_EQ(record->channels.size(), 4096u);
        for (int k = 1; k <= 4096; ++k) {
            ASSERT_EQ(record->channels[static_cast<std::size_t>(k - 1)], k % 1000) << k;
        }
        EXPECT_EQ(record->secondaryCounts, 77);
        EXPECT_EQ(record->mainCounts, 123456);
        EXPECT_EQ(record->quarterSeconds, 40);
    }
}

// Fields are big-endian, and any value with the top bit set saturates to 2147483647 rather than
// going negative: 0x80000000 and 0xffffffff both read as the limit.
TEST(MeasuredRecord, FourByteFieldsAreBigEndianAndStopAtTheLongLimit) {
    const struct {
        const char* bytes;
        qint32 value;
    } cases[] = {
        {"00000100", 256},        {"00000001", 1},          {"01000000", 16777216},
        {"7fffffff", 2147483647}, {"80000000", 2147483647}, {"ffffffff", 2147483647},
        {"00000000", 0},
    };
    for (const auto& c : cases) {
        QByteArray bytes = RecordBytes::build(RecordBytes::kShort, 1, {}, 0, 0, 0);
        // The same four bytes go into channel 1 (offset 1) and main counts (offset 1 + 1024 + 4 =
        // 1029), so the channel reader and the field reader are checked against one value.
        bytes.replace(1, 4, hex(c.bytes));     // channel 1
        bytes.replace(1029, 4, hex(c.bytes));  // main counts
        // std::get would throw on an error result, which would fail the test on its own.
        const auto record = std::get<MeasuredRecord>(decodeMeasuredRecord(bytes, 256));
        EXPECT_EQ(record.channels[0], c.value) << c.bytes;
        EXPECT_EQ(record.mainCounts, c.value) << c.bytes;
    }
}

// Only the exact record length is accepted. Zero bytes is reported as Empty rather than
// WrongLength. A length belonging to the other layout is still WrongLength here. An unsupported
// channel count gives NoRecordForChannelCount even when the length matches a layout.
TEST(MeasuredRecord, AnythingButTheWholeRecordIsAnError) {
    const struct {
        int channelCount;
        int length;
        RecordError error;
    } cases[] = {
        {256, 0, RecordError::Empty},
        {256, 1, RecordError::WrongLength},
        {256, 1035, RecordError::WrongLength},
        {256, 1037, RecordError::WrongLength},
        {256, 16396, RecordError::WrongLength},
        {1024, 1036, RecordError::WrongLength},
        {1024, 16395, RecordError::WrongLength},
        {4096, 16397, RecordError::WrongLength},
        {4096, 0, RecordError::Empty},
        {512, 1036, RecordError::NoRecordForChannelCount},
        {0, 16396, RecordError::NoRecordForChannelCount},
        {-1, 1036, RecordError::NoRecordForChannelCount},
    };
    for (const auto& c : cases) {
        const RecordResult result =
            decodeMeasuredRecord(QByteArray(c.length, '\1'), c.channelCount);
        const auto* error = std::get_if<RecordError>(&result);
        ASSERT_NE(error, nullptr) << c.channelCount << " channels, " << c.length << " bytes";
        EXPECT_EQ(*error, c.error) << c.channelCount << " channels, " << c.length << " bytes";
    }
    // Lengths by channel count: 256 channels take 1036 bytes, while 1024 and 4096 share 16396. Any
    // other count gives 0.
    EXPECT_EQ(measuredRecordLength(256), 1036);
    EXPECT_EQ(measuredRecordLength(1024), 16396);
    EXPECT_EQ(measuredRecordLength(4096), 16396);
    EXPECT_EQ(measuredRecordLength(2048), 0);
}

// Quarters are divided by four and ties go to the even second: 6 gives 1.5, which becomes 2; 10
// gives 2.5, which becomes 2; 14 gives 3.5, which becomes 4. 65535 gives 16383.75, which rounds to
// 16384 and still fits a qint16.
TEST(MeasuredRecord, CountedTimeInWholeSecondsHalvesToEven) {
    const struct {
        quint16 quarters;
        qint16 seconds;
    } cases[] = {{0, 0},  {4, 1}, {6, 2}, {10, 2},    {14, 4},
                 {18, 4}, {7, 2}, {9, 2}, {400, 100}, {65535, 16384}};
    for (const auto& c : cases) {
        EXPECT_EQ(countedSeconds(c.quarters), c.seconds) << c.quarters;
    }
}

// A long record replaces the set time at RunState 0 or 2. A short record replaces it only at
// RunState 2. Neither replaces it at RunState 1 or 4.
TEST(MeasuredRecord, WhenTheCountedTimeReplacesTheSetOne) {
    const struct {
        bool longRecord;
        qint16 runState;
        bool replaces;
    } cases[] = {{false, 0, false}, {false, 1, false}, {false, 2, true}, {false, 4, false},
                 {true, 0, true},   {true, 1, false},  {true, 2, true},  {true, 4, false}};
    for (const auto& c : cases) {
        EXPECT_EQ(recordSetsMeasuringTime(c.longRecord, c.runState), c.replaces)
            << (c.longRecord ? "long" : "short") << " RunState " << c.runState;
    }
}

// ---- Channels and windows ----

TEST(MeasuredRecord, TheShortCurveIsTheChannelsAsReceived) {
    // A short record maps one to one onto the first 256 curve entries. The rest of the curve (up
    // to 1024 entries) stays zero.
    const std::vector<qint32> channels(256, 9);
    const CountsCurve curve = foldToCurve(channels);
    EXPECT_EQ(std::accumulate(curve.begin(), curve.begin() + 256, qint64{0}), 256 * 9);
    EXPECT_TRUE(std::all_of(curve.begin() + 256, curve.end(), [](qint32 v) { return v == 0; }));
}

// Long curve entry c is the sum of channels 4c-3 to 4c. With channel k holding k, entry 1 is
// 1+2+3+4 = 10.
TEST(MeasuredRecord, TheLongCurveSumsFourChannels) {
    std::vector<qint32> channels(4096);
    std::iota(channels.begin(), channels.end(), 1);  // channel k holds k
    const CountsCurve curve = foldToCurve(channels);
    for (int c = 1; c <= 1024; ++c) {
        ASSERT_EQ(curve[static_cast<std::size_t>(c - 1)],
                  (4 * c - 3) + (4 * c - 2) + (4 * c - 1) + 4 * c)
            << c;
    }
    // Four channels at the limit would overflow a 32-bit sum; the group sum is held at 2147483647
    // instead.
    std::vector<qint32> full(4096, 2147483647);
    EXPECT_EQ(foldToCurve(full)[0], 2147483647) << "a group sum stays at the limit";
}

// Pair n is set to {10n, 10n+5}, so each expected range shows which pair a method picks. Methods
// 2, 6, 7, 16 and 17 pick differently for short and long records. Methods 9, 14, 18 and unknown
// ids take the whole curve: 1 to 256 when short, 1 to 1024 when long.
TEST(MeasuredRecord, TheWindowOfEachMethod) {
    ChannelWindows windows{};
    for (int pair = 1; pair <= 8; ++pair) {
        windows[static_cast<std::size_t>(pair - 1)] = {static_cast<qint16>(10 * pair),
                                                       static_cast<qint16>(10 * pair + 5)};
    }
    const CurveChannelRange allShort{1, 256};
    const CurveChannelRange allLong{1, 1024};
    const auto pair = [&](int n) {
        return CurveChannelRange{windows[static_cast<std::size_t>(n - 1)][0],
                                 windows[static_cast<std::size_t>(n - 1)][1]};
    };
    const struct {
        qint16 methodId;
        CurveChannelRange shortRange;
        CurveChannelRange longRange;
    } cases[] = {
        {1, pair(1), pair(1)},   {2, pair(2), pair(3)},   {3, pair(3), pair(3)},
        {4, pair(2), pair(2)},   {5, pair(4), pair(4)},   {6, allShort, pair(2)},
        {7, allShort, pair(4)},  {8, pair(3), pair(3)},   {9, allShort, allLong},
        {10, pair(3), pair(3)},  {11, pair(5), pair(5)},  {12, pair(6), pair(6)},
        {13, pair(7), pair(7)},  {14, allShort, allLong}, {15, pair(8), pair(8)},
        {16, allShort, pair(6)}, {17, allShort, pair(8)}, {18, allShort, allLong},
        {0, allShort, allLong},  {-3, allShort, allLong}, {20, allShort, allLong},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(methodChannelWindow(c.methodId, false, windows), c.shortRange)
            << "MethodId " << c.methodId << " short";
        EXPECT_EQ(methodChannelWindow(c.methodId, true, windows), c.longRange)
            << "MethodId " << c.methodId << " long";
    }
}

// Curve entry c holds c, so every expected sum is an arithmetic series. A reversed range sums to
// 0. Bounds are clipped to 1 to 1024, so {-5, 3} sums 1..3, {1020, 4096} sums 1020..1024, and {0,
// 0} sums nothing.
TEST(MeasuredRecord, WindowSums) {
    CountsCurve curve{};
    for (int c = 1; c <= 1024; ++c) {
        curve[static_cast<std::size_t>(c - 1)] = c;
    }
    const auto sumOf = [](int a, int b) { return (a + b) * (b - a + 1) / 2; };
    const struct {
        CurveChannelRange range;
        qint32 sum;
    } cases[] = {
        {{10, 20}, sumOf(10, 20)},
        {{1, 1}, 1},
        {{20, 10}, 0},
        {{1024, 1024}, 1024},
        {{-5, 3}, sumOf(1, 3)},
        {{1020, 4096}, sumOf(1020, 1024)},
        {{1025, 4096}, 0},
        {{-32768, 32767}, sumOf(1, 1024)},
        {{0, 0}, 0},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(channelWindowSum(curve, c.range), c.sum) << c.range.low << " to " << c.range.high;
    }
    // Adding 1000 to 2147483000 would pass the limit, so that channel is skipped rather than
    // clamped. The later 600 still fits, giving 2147483600.
    CountsCurve big{};
    big[0] = 2147483000;
    big[1] = 1000;  // would pass the limit: passed over
    big[2] = 600;
    EXPECT_EQ(channelWindowSum(big, {1, 3}), 2147483600);
}

// ---- Demonstration counts ----

TEST(MeasuredRecord, DemonstrationCountsOfAMethod) {
    const struct {
        const char* sampleCode;
        double r;
        qint32 aco;
    } cases[] = {{"POZ", 0.0, 100},   {"POZ", 0.17, 200},  {"VZO", 0.999, 600},
                 {"KCL", 0.0, 10000}, {"URA", 0.5, 40000}, {"KCL", 0.999, 60000}};
    for (const auto& c : cases) {
        DemonstrationInputs in;
        in.methodId = 5;
        in.measuringTime = 100;
        in.sampleCode = QString::fromLatin1(c.sampleCode);
        in.previousAco = 777;  // not built on outside a plateau run
        const DemonstrationCounts out = demonstrationCounts(in, sequence({c.r, 0.35}));
        EXPECT_EQ(out.aco, c.aco) << c.sampleCode << " r=" << c.r;
        EXPECT_EQ(out.vedl, 4) << "Int(10 * 0.35) + 1";
        EXPECT_EQ(out.hlav, c.aco - 4);
    }
}

// In a plateau run the count builds on the previous value by (Int(6r) + 1) * time. Inside the
// middle third of the voltage span that amount is divided by 5. Example: 901 V with r = 0.34 gives
// Int(2.04) + 1 = 3, so 10 + 300 = 310.
TEST(MeasuredRecord, DemonstrationCountsOfAPlateauStep) {
    // HvStart 500, HvEnd 1100: the middle third is 700 to 900 V.
    const struct {
        qint16 mainHv;
        double r;
        qint32 previous;
        qint32 aco;
    } cases[] = {
        {700, 0.0, 0, 20},       // (1 * 100) / 5
        {900, 0.5, 1000, 1080},  // 1000 + 4 * 100 / 5
        {800, 0.999, 5, 125},    // 5 + 6 * 100 / 5
        {699, 0.0, 1000, 1100},  // below: 1000 + 100
        {901, 0.34, 10, 310},    // above: 10 + 3 * 100
    };
    for (const auto& c : cases) {
        DemonstrationInputs in;
        in.methodId = 15;
        in.measuringTime = 100;
        in.mainHv = c.mainHv;
        in.hvStart = 500;
        in.hvEnd = 1100;
        in.previousAco = c.previous;
        in.sampleCode = QStringLiteral("STA");
        EXPECT_EQ(demonstrationCounts(in, sequence({c.r, 0.0})).aco, c.aco)
            << c.mainHv << " V, r=" << c.r;
    }
    // MethodId 12 is also handled as a plateau step. Example: 7 s at 800 V with r = 0 gives 7 / 5
    // = 1.4 on top of 10, which rounds to 11.
    DemonstrationInputs odd;
    odd.methodId = 12;
    odd.measuringTime = 7;
    odd.mainHv = 800;
    odd.hvStart = 500;
    odd.hvEnd = 1100;
    odd.previousAco = 10;
    EXPECT_EQ(demonstrationCounts(odd, sequence({0.0})).aco, 11) << "10 + 1.4 rounds to 11";
}

// Each channel is Int(10r) + 1, which keeps it within 1 to 10: r = 0.95 gives 9 + 1 = 10, and r =
// 0.05 gives 0 + 1 = 1. The first argument is how many channels to make.
TEST(MeasuredRecord, DemonstrationChannelsLieBetweenOneAndTen) {
    const std::vector<qint32> channels =
        demonstrationChannels(5, sequence({0.0, 0.05, 0.5, 0.95, 0.9999}));
    EXPECT_EQ(channels, (std::vector<qint32>{1, 1, 6, 10, 10}));
}

// ---- Texts and the spectrum file ----

TEST(MeasuredRecord, TheSummaryText) {
    EXPECT_EQ(measuredDataSummary(false, 12345, 67, 12278, 60),
              QStringLiteral("Namerané dáta:   Imp_ACO=12345  Imp_VEDL=67  Imp_HLAV=12278  "
                             "Čas merania=60"));
    EXPECT_EQ(measuredDataSummary(true, 0, 1, -1, 0),
              QStringLiteral("DEMO dáta:   Imp_ACO=0  Imp_VEDL=1  Imp_HLAV=-1  Čas merania=0"));
    EXPECT_EQ(measuredDataSummary(false, 2147483647, 2147483647, 2147483647, 32767),
              QStringLiteral("Namerané dáta:   Imp_ACO=2147483647  Imp_VEDL=2147483647  "
                             "Imp_HLAV=2147483647  Čas merania=32767"));
}

// File order is the time, a rule line, the main counts, the secondary counts, another rule line,
// then all 4096 spectrum values. A non-negative number gets a leading space where a minus would
// go, and every number gets a trailing space.
TEST(MeasuredRecord, TheSpectrumFileBytes) {
    std::vector<qint32> spectrum(4096, 0);
    spectrum[0] = 5;
    spectrum[1] = -7;
    spectrum[4095] = 2147483647;
    const QByteArray bytes = spectrumFileBytes(100, 1234, 56, spectrum);
    QByteArray expected = " 100 \r\n_________\r\n 1234 \r\n 56 \r\n_________\r\n 5 \r\n-7 \r\n";
    // One-based channels 3 to 4095 are zero. Five header lines plus 4096 values make the 4101 line
    // ends counted below.
    for (int k = 3; k <= 4095; ++k) {
        expected += " 0 \r\n";
    }
    expected += " 2147483647 \r\n";
    EXPECT_EQ(bytes.size(), expected.size());
    EXPECT_EQ(bytes, expected);
    EXPECT_EQ(bytes.count("\r\n"), 4101);
}

// ---- DecodeMeasuredData on the program state ----

TEST(MeasuredRecord, TheChannelCountsARecordsLengthTells) {
    const struct {
        qsizetype length;
        std::optional<RecordChannelCounts> counts;
    } cases[] = {
        {1036, RecordChannelCounts{256, 256}},
        {16396, RecordChannelCounts{1024, 4096}},
        {0, std::nullopt},
        {1035, std::nullopt},
        {1037, std::nullopt},
        {4108, std::nullopt},  // 1024 channels of 4 bytes and the 12 bytes around them
        {16395, std::nullopt},
        {16397, std::nullopt},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(recordChannelCounts(c.length), c.counts) << c.length << " bytes";
    }
    // The result is true only when the length is a whole record of the other layout than the
    // expected one. The same layout, a non-record length, or an expected length of 0 all give
    // false.
    const struct {
        qsizetype length;
        qsizetype expected;
        bool other;
    } others[] = {
        {16396, 1036, true},   {1036, 16396, true},  {1036, 1036, false},
        {16396, 16396, false}, {16397, 1036, false}, {1036, 0, false},
    };
    for (const auto& c : others) {
        EXPECT_EQ(isRecordOfOtherChannelCount(c.length, c.expected), c.other)
            << c.length << " bytes for " << c.expected;
    }
}

// Port 1 is set, so records come down the "with a port" paths. MethodId 1 uses pair 1,
// RoiBounds[0] = 10 to 20; MethodId 5 uses pair 4, RoiBounds[3] = 1 to 2. Caption requests are
// counted rather than shown.
class DecodeMeasuredDataTest : public ::testing::Test {
protected:
    DecodeMeasuredDataTest() {
        p->config.CommPortNumber = 1;
        p->config.ChannelCount = 256;
        p->config.MethodId = 1;
        p->config.DetectorType = 1;
        p->config.RoiBounds[0] = {10, 20};
        p->config.RoiBounds[3] = {1, 2};
        p->requests.ShowDetectorCaption = [this] { ++captions; };
    }

    // Earlier results that a refused record must leave alone.
    void setEarlierResults() {
        CountResults& c = p->counts;
        c.Imp_ACO = 11;
        c.Imp_VEDL = 22;
        c.Imp_HLAV = 33;
        c.MeasuringTime = 44;
        for (auto& curve : c.CountsMatrix) {
            curve.fill(55);
        }
        std::fill(c.Spectrum4096.begin(), c.Spectrum4096.end(), 66);
        p->statusBar.setText(1, QStringLiteral("earlier"));
    }
    // The detector type defaults to the fixture's 1. Callers pass 2 where the record's detector
    // byte is still taken even though its counts are refused.
    void expectEarlierResults(const std::string& name, qint16 detectorType = 1) {
        const CountResults& c = p->counts;
        EXPECT_EQ(c.Imp_ACO, 11) << name;
        EXPECT_EQ(c.Imp_VEDL, 22) << name;
        EXPECT_EQ(c.Imp_HLAV, 33) << name;
        EXPECT_EQ(c.MeasuringTime, 44) << name;
        for (const auto& curve : c.CountsMatrix) {
            EXPECT_TRUE(std::all_of(curve.begin(), curve.end(), [](qint32 v) { return v == 55; }))
                << name;
        }
        EXPECT_TRUE(std::all_of(c.Spectrum4096.begin(), c.Spectrum4096.end(), [](qint32 v) {
            return v == 66;
        })) << name;
        EXPECT_EQ(p->config.DetectorType, detectorType) << name;
    }
    QString spectrumPath() const { return spectrumFilePath(p.dataFolder()); }

    TestProgram p;
    int captions = 0;
};

// Imp_ACO is the sum of ramp channels 10 to 20, which is 165. VEDL and HLAV come from the
// secondary and main fields. The 240 quarters (60 s) are ignored, because a short record at
// RunState 0 keeps the set time.
TEST_F(DecodeMeasuredDataTest, AShortRecord) {
    setEarlierResults();
    p->run.RunState = 0;
    p->link.AnswerBuffer =
        RecordBytes::build(RecordBytes::kShort, 2, RecordBytes::ramp(256), 7, 9000, 240);
    EXPECT_EQ(DecodeMeasuredData(), MeasuredDataEnd::Decoded);
    const CountResults& c = p->counts;
    EXPECT_EQ(c.Imp_ACO, (10 + 20) * 11 / 2) << "channels 10 to 20 as received";
    EXPECT_EQ(c.Imp_VEDL, 7);
    EXPECT_EQ(c.Imp_HLAV, 9000);
    EXPECT_EQ(c.MeasuringTime, 44) << "a short record after a normal end keeps the set time";
    EXPECT_EQ(p->config.DetectorType, 2);
    EXPECT_EQ(captions, 0) << "the short record does not renew the caption";
    for (int k = 1; k <= 1024; ++k) {
        ASSERT_EQ(c.CountsMatrix[0][static_cast<std::size_t>(k - 1)], k <= 256 ? k % 1000 : 0) << k;
    }
    // Only the first curve receives the channels. The other four curves, preset to 55, must come
    // back zero.
    for (int curve = 1; curve < 5; ++curve) {
        EXPECT_TRUE(std::all_of(c.CountsMatrix[static_cast<std::size_t>(curve)].begin(),
                                c.CountsMatrix[static_cast<std::size_t>(curve)].end(),
                                [](qint32 v) { return v == 0; }))
            << "curve " << curve + 1 << " cleared";
    }
    EXPECT_EQ(c.Spectrum4096[0], 66) << "the short record leaves the spectrum";
    EXPECT_FALSE(QFile::exists(spectrumPath()));
    EXPECT_EQ(p->statusBar.text(1),
              QStringLiteral("Namerané dáta:   Imp_ACO=165  Imp_VEDL=7  Imp_HLAV=9000  "
                             "Čas merania=44"));
    EXPECT_EQ(p->run.RunState, 0);
    EXPECT_TRUE(p.desktop.beeps.empty());
}

// Method 5 uses pair 4, curve channels 1 to 2, which fold received channels 1 to 8 into 36. 242
// quarters is 60.5 s, which halves to the even 60. A long record also asks once for the detector
// caption.
TEST_F(DecodeMeasuredDataTest, ALongRecordWritesTheSpectrumFile) {
    p->config.ChannelCount = 1024;
    p->config.MethodId = 5;
    p->run.RunState = 0;
    p->counts.MeasuringTime = 60;
    p->link.AnswerBuffer = RecordBytes::build(RecordBytes::kLong, 1, RecordBytes::ramp(4096), 17,
                                              4321, 242);  // 60.5 s
    EXPECT_EQ(DecodeMeasuredData(), MeasuredDataEnd::Decoded);
    const CountResults& c = p->counts;
    EXPECT_EQ(c.Imp_ACO, 1 + 2 + 3 + 4 + 5 + 6 + 7 + 8) << "pair 4 = 1 to 2: received 1 to 8";
    EXPECT_EQ(c.MeasuringTime, 60) << "60.5 s halves to the even 60";
    EXPECT_EQ(captions, 1);
    for (int k = 1; k <= 4096; ++k) {
        ASSERT_EQ(c.Spectrum4096[static_cast<std::size_t>(k - 1)], k % 1000) << k;
    }
    EXPECT_EQ(c.CountsMatrix[0][1], 5 + 6 + 7 + 8);
    QFile file(spectrumPath());
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray bytes = file.readAll();
    // The file carries the counted 60 s, main 4321, secondary 17, then the raw 4096 channels,
    // which end with 4095 % 1000 and 4096 % 1000.
    EXPECT_TRUE(
        bytes.startsWith(" 60 \r\n_________\r\n 4321 \r\n 17 \r\n_________\r\n 1 \r\n 2 \r\n"));
    EXPECT_TRUE(bytes.endsWith("\r\n 95 \r\n 96 \r\n"));
    EXPECT_EQ(bytes.count("\r\n"), 4101);
}

// 100 quarters is 25 s. Each row follows the recordSetsMeasuringTime table, since the time is
// reset to 44 before every decode.
TEST_F(DecodeMeasuredDataTest, TheCountedTimeByRunStateAndRecord) {
    const struct {
        int channelCount;
        qint16 runState;
        qint16 time;
    } cases[] = {{256, 0, 44},  {256, 2, 25},  {256, 4, 44},
                 {4096, 0, 25}, {4096, 2, 25}, {4096, 4, 44}};
    for (const auto& c : cases) {
        p->config.ChannelCount = static_cast<qint16>(c.channelCount);
        p->counts.MeasuringTime = 44;
        p->run.RunState = c.runState;
        p->link.AnswerBuffer = RecordBytes::build(
            c.channelCount == 256 ? RecordBytes::kShort : RecordBytes::kLong, 1, {}, 0, 0, 100);
        DecodeMeasuredData();
        EXPECT_EQ(p->counts.MeasuringTime, c.time) << c.channelCount << " RunState " << c.runState;
    }
}

// With a port, a missing or wrong-length record ends as a failed transfer. Nothing is decoded,
// RunState becomes 2, and the status panel states the bytes received against the bytes expected.
TEST_F(DecodeMeasuredDataTest, WithAPortAMissingOrWrongRecordIsAFailedTransfer) {
    const struct {
        int channelCount;
        int length;
        const char* text;
    } cases[] = {
        {256, 0, "Prenos dát zlyhal: z automatu neprišli žiadne dáta."},
        {256, 1035, "Prenos dát zlyhal: prišlo 1035 bajtov namiesto 1036."},
        {256, 1037, "Prenos dát zlyhal: prišlo 1037 bajtov namiesto 1036."},
        {1024, 16395, "Prenos dát zlyhal: prišlo 16395 bajtov namiesto 16396."},
        {4096, 16397, "Prenos dát zlyhal: prišlo 16397 bajtov namiesto 16396."},
        {512, 1036, "Prenos dát zlyhal: počet kanálov 512 nie je 256, 1024 ani 4096."},
    };
    for (const auto& c : cases) {
        const std::string name =
            std::to_string(c.channelCount) + " channels, " + std::to_string(c.length) + " bytes";
        setEarlierResults();
        p->config.ChannelCount = static_cast<qint16>(c.channelCount);
        p->run.RunState = 0;
        p->link.AnswerBuffer = QByteArray(c.length, '\2');
        EXPECT_EQ(DecodeMeasuredData(), MeasuredDataEnd::Failed) << name;
        expectEarlierResults(name);
        EXPECT_EQ(p->run.RunState, 2) << name;
        EXPECT_EQ(p->statusBar.text(1), QString::fromUtf8(c.text)) << name;
        EXPECT_TRUE(p.desktop.beeps.empty()) << name << ": no beep, no random numbers";
        EXPECT_FALSE(QFile::exists(spectrumPath())) << name;
    }
}

// Both layouts begin with the detector type: the record of another channel count still names the
// detector, though none of its counts is read.
TEST_F(DecodeMeasuredDataTest, TheRecordOfAnotherChannelCountGivesItsDetectorOnly) {
    const struct {
        int channelCount;
        RecordBytes::Table record;
        const char* text;
    } cases[] = {
        {4096, RecordBytes::kShort,
         "Automat poslal dáta pre 256 kanálov (1036 bajtov), v konfigurácii je 1024 alebo 4096 "
         "kanálov (16396 bajtov)."},
        {256, RecordBytes::kLong,
         "Automat poslal dáta pre 1024 alebo 4096 kanálov (16396 bajtov), v konfigurácii je 256 "
         "kanálov (1036 bajtov)."},
    };
    // The record's detector byte (2) is taken and the caption renewed. The counts stay at their
    // earlier values, RunState becomes 2, and the configured channel count is not switched to the
    // record's.
    for (const auto& c : cases) {
        const std::string name = std::to_string(c.channelCount) + " channels configured";
        setEarlierResults();
        captions = 0;
        p->config.ChannelCount = static_cast<qint16>(c.channelCount);
        p->run.RunState = 0;
        p->link.AnswerBuffer =
            RecordBytes::build(c.record, 2, RecordBytes::ramp(c.record.channels), 7, 9000, 240);
        EXPECT_EQ(DecodeMeasuredData(), MeasuredDataEnd::OtherChannelCount) << name;
        expectEarlierResults(name, 2);
        EXPECT_EQ(captions, 1) << name;
        EXPECT_EQ(p->run.RunState, 2) << name;
        EXPECT_EQ(p->statusBar.text(1), QString::fromUtf8(c.text)) << name;
        EXPECT_FALSE(QFile::exists(spectrumPath())) << name;
        EXPECT_EQ(p->config.ChannelCount, c.channelCount) << name;
    }
}

// Without a port an empty answer yields demonstration counts: a total of 1 to 6 steps, VEDL of 1
// to 10, one 500 Hz beep of 100 ms, and 256 random first-curve channels of 1 to 10.
TEST_F(DecodeMeasuredDataTest, WithoutAPortAnEmptyAnswerGivesDemonstrationCounts) {
    const struct {
        const char* sampleCode;
        qint32 step;  // Imp_ACO is a multiple of it, 1 to 6 times
    } cases[] = {{"POZ", 100}, {"KCL", 10000}, {"URA", 10000}};
    for (const auto& c : cases) {
        p->config.CommPortNumber = 0;
        p->config.MethodId = 5;
        p->counts.MeasuringTime = 100;
        p->run.RunState = 1;
        p->run.SampleCode = QString::fromLatin1(c.sampleCode);
        p->link.AnswerBuffer.clear();
        p.desktop.beeps.clear();
        for (auto& curve : p->counts.CountsMatrix) {
            curve.fill(55);
        }
        EXPECT_EQ(DecodeMeasuredData(), MeasuredDataEnd::Demonstration) << c.sampleCode;
        const CountResults& counts = p->counts;
        EXPECT_EQ(counts.Imp_ACO % c.step, 0) << counts.Imp_ACO;
        EXPECT_GE(counts.Imp_ACO, c.step);
        EXPECT_LE(counts.Imp_ACO, 6 * c.step);
        EXPECT_GE(counts.Imp_VEDL, 1);
        EXPECT_LE(counts.Imp_VEDL, 10);
        EXPECT_EQ(counts.Imp_HLAV, counts.Imp_ACO - counts.Imp_VEDL);
        EXPECT_EQ(counts.MeasuringTime, 100);
        EXPECT_EQ(p->config.DetectorType, 1);
        EXPECT_TRUE(p->statusBar.text(1).startsWith(QStringLiteral("DEMO dáta:   Imp_ACO=")));
        ASSERT_EQ(p.desktop.beeps.size(), 1u);
        EXPECT_EQ(p.desktop.beeps[0].frequencyHz, 500);
        EXPECT_EQ(p.desktop.beeps[0].durationMs, 100);
        for (int k = 1; k <= 1024; ++k) {
            const qint32 v = counts.CountsMatrix[0][static_cast<std::size_t>(k - 1)];
            if (k <= 256) {
                ASSERT_TRUE(v >= 1 && v <= 10) << k << ": " << v;
            } else {
                ASSERT_EQ(v, 0) << k;
            }
        }
        EXPECT_EQ(counts.CountsMatrix[1][0], 0) << "the other curves are cleared";
    }
}

// Method 15 at 1000 V is above the middle third (700 to 900 V), so the total grows by 1 to 6 times
// 10 s on the previous 1000. No real record was read, so no caption is requested.
TEST_F(DecodeMeasuredDataTest, WithoutAPortTheLongPathWritesARandomSpectrum) {
    p->config.CommPortNumber = 0;
    p->config.ChannelCount = 4096;
    p->config.MethodId = 15;
    p->counts.MeasuringTime = 10;
    p->counts.Imp_ACO = 1000;
    p->plateau.MainHv = 1000;
    p->plateau.HvStart = 500;
    p->plateau.HvEnd = 1100;
    p->link.AnswerBuffer.clear();
    EXPECT_EQ(DecodeMeasuredData(), MeasuredDataEnd::Demonstration);
    EXPECT_GE(p->counts.Imp_ACO, 1010) << "a plateau step builds on the last value";
    EXPECT_LE(p->counts.Imp_ACO, 1060);
    EXPECT_TRUE(std::all_of(p->counts.Spectrum4096.begin(), p->counts.Spectrum4096.end(),
                            [](qint32 v) { return v >= 1 && v <= 10; }));
    EXPECT_EQ(captions, 0);
    QFile file(spectrumPath());
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray bytes = file.readAll();
    EXPECT_TRUE(bytes.startsWith(" 10 \r\n_________\r\n"));
    EXPECT_EQ(bytes.count("\r\n"), 4101);
}

// Without a port a wrong non-empty length is ignored outright. Unlike the port path, RunState and
// the status text are left as they were.
TEST_F(DecodeMeasuredDataTest, WithoutAPortAWrongLengthChangesNothing) {
    for (int length : {1, 1035, 1037}) {
        setEarlierResults();
        p->config.CommPortNumber = 0;
        p->run.RunState = 0;
        p->link.AnswerBuffer = QByteArray(length, '\3');
        EXPECT_EQ(DecodeMeasuredData(), MeasuredDataEnd::Ignored) << length;
        expectEarlierResults(std::to_string(length));
        EXPECT_EQ(p->statusBar.text(1), QStringLiteral("earlier"));
        EXPECT_EQ(p->run.RunState, 0);
    }
}

// The record's fields are used (main 900; 40 quarters = 10 s, applied at RunState 2), but the
// 5000-pulse channels are replaced by random 1 to 10. So the 11 channels of pair 1 sum to between
// 11 and 110.
TEST_F(DecodeMeasuredDataTest, WithoutAPortAWholeRecordKeepsItsFieldsButNotItsChannels) {
    p->config.CommPortNumber = 0;
    p->run.RunState = 2;
    p->link.AnswerBuffer =
        RecordBytes::build(RecordBytes::kShort, 2, std::vector<quint32>(256, 5000), 8, 900, 40);
    EXPECT_EQ(DecodeMeasuredData(), MeasuredDataEnd::Decoded);
    EXPECT_EQ(p->counts.Imp_HLAV, 900);
    EXPECT_EQ(p->counts.MeasuringTime, 10);
    EXPECT_LE(p->counts.Imp_ACO, 11 * 10) << "channels 10 to 20 of 1 to 10 pulses each";
    EXPECT_GE(p->counts.Imp_ACO, 11);
}

// Each curve entry folds four ones into 4. Method 9 sums all 1024 entries for 4096. Pair 1 of -100
// to 4096 clips to the same range, while pair 4 of 1000 to 32767 clips to 1000 to 1024: 25 entries
// times 4 is 100.
TEST_F(DecodeMeasuredDataTest, AWindowBeyondTheCurveIsBoundedTo1024Channels) {
    // A damaged configuration: 4096 channels and windows reaching to 4096 and beyond.
    p->config.ChannelCount = 4096;
    p->config.MethodId = 9;
    p->run.RunState = 0;
    p->link.AnswerBuffer =
        RecordBytes::build(RecordBytes::kLong, 1, std::vector<quint32>(4096, 1), 0, 0, 4);
    EXPECT_EQ(DecodeMeasuredData(), MeasuredDataEnd::Decoded);
    EXPECT_EQ(p->counts.Imp_ACO, 4096) << "all 1024 curve channels of four each";
    for (qint16 method : {1, 5}) {
        p->config.MethodId = method;
        p->config.RoiBounds[0] = {-100, 4096};
        p->config.RoiBounds[3] = {1000, 32767};
        DecodeMeasuredData();
        EXPECT_EQ(p->counts.Imp_ACO, method == 1 ? 4096 : 4 * 25) << method;
    }
}

// A directory sitting at the spectrum path makes the file write fail. The decode still returns
// Decoded with 1024 entries of 4 * 2, which is 8192, and still fills the spectrum.
TEST_F(DecodeMeasuredDataTest, ASpectrumFileThatCannotBeWrittenDoesNotStopTheDecode) {
    ExpectWarnings warnings;
    QDir().mkpath(spectrumPath());  // a folder in the file's place
    p->config.ChannelCount = 1024;
    p->config.MethodId = 9;
    p->link.AnswerBuffer =
        RecordBytes::build(RecordBytes::kLong, 1, std::vector<quint32>(4096, 2), 3, 4, 8);
    EXPECT_EQ(DecodeMeasuredData(), MeasuredDataEnd::Decoded);
    EXPECT_EQ(p->counts.Imp_ACO, 8192);
    EXPECT_EQ(p->counts.Spectrum4096[4095], 2);
}

}  // namespace
