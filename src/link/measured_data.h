#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

#include <array>
#include <functional>
#include <optional>
#include <span>
#include <variant>
#include <vector>

// The measured-data record that answers command 7, and what the program makes of it: the
// detector type, the counts per channel, the main and secondary counts, the counted time and the
// sum over the method's channel window. The decoding is pure (bytes in, a value or an error out);
// DecodeMeasuredData applies it to the program's count results and writes SPEKTRUM.spk.

// Layout: byte offsets from the record's first byte. Every number is unsigned, most
// significant byte first.
namespace measured_record {
inline constexpr int kDetectorType = 0;  // 1 byte: 0 none, 1 scintillation, 2 proportional
inline constexpr int kChannels = 1;      // 4 bytes per channel, channel 1 first
inline constexpr int kShortChannels = 256;
inline constexpr int kLongChannels = 4096;
inline constexpr int kShortLength = 1036;  // [bytes] with ChannelCount 256
inline constexpr int kLongLength = 16396;  // [bytes] with ChannelCount 1024 or 4096
// After the channels: secondary counts (4), main counts (4), counted time in quarter seconds
// (2), one byte that is not read.
inline constexpr int secondaryOffset(int channels) {
    return kChannels + 4 * channels;
}
inline constexpr int mainOffset(int channels) {
    return secondaryOffset(channels) + 4;
}
inline constexpr int timeOffset(int channels) {
    return mainOffset(channels) + 4;
}
inline constexpr int length(int channels) {
    return timeOffset(channels) + 3;
}
static_assert(length(kShortChannels) == kShortLength && length(kLongChannels) == kLongLength);
}  // namespace measured_record

// Channels of CountsMatrix (1 to 1024 at indices 0 to 1023).
inline constexpr int kCurveChannels = 1024;
using CountsCurve = std::array<qint32, kCurveChannels>;
// The eight channel windows (low, high), pairs 1 to 8 at indices 0 to 7.
using ChannelWindows = std::array<std::array<qint16, 2>, 8>;

struct MeasuredRecord {
    qint16 detectorType = 0;
    // 256 (short record) or 4096 (long record) counts, channel 1 first. A count above
    // 2147483647 reads as 2147483647, as the old program's hexadecimal conversion had it.
    std::vector<qint32> channels;
    qint32 secondaryCounts = 0;  // Imp_VEDL
    qint32 mainCounts = 0;       // Imp_HLAV
    quint16 quarterSeconds = 0;  // counted time [s/4]

    bool isLong() const { return channels.size() == measured_record::kLongChannels; }
};

enum class RecordError {
    NoRecordForChannelCount,  // ChannelCount is none of 256, 1024, 4096
    Empty,                    // nothing came
    WrongLength,              // not exactly the record's length
};
using RecordResult = std::variant<MeasuredRecord, RecordError>;

// The record's length for the configured channel count [bytes]; 0 when it has none.
int measuredRecordLength(int channelCount);

// The channel counts a record of `length` bytes is made for, as far as its length tells: 256 for
// 1036 bytes; 1024 or 4096 for 16396 (both send 4096 channels); nothing for any other length.
struct RecordChannelCounts {
    int fewest = 0;
    int most = 0;
    bool operator==(const RecordChannelCounts&) const = default;
};
std::optional<RecordChannelCounts> recordChannelCounts(qsizetype length);

// Whether `length` is the whole record of another channel count than the one whose record is
// `expectedLength` bytes long: the automat counts with another number of channels than the
// configuration says, which no repeated transfer mends.
bool isRecordOfOtherChannelCount(qsizetype length, qsizetype expectedLength);

// What the operator is told of such a record: what came and what is configured, as channel
// counts and bytes ("Automat poslal dáta pre 1024 alebo 4096 kanálov (16396 bajtov), v
// konfigurácii je 256 kanálov (1036 bajtov)."); and where the count is set.
QString otherChannelCountText(qsizetype length, qsizetype expectedLength);
QString channelCountSettingText();

// The record in `bytes` for `channelCount`: exactly 1036 bytes for 256 channels, exactly 16396
// for 1024 or 4096; anything else is an error and yields no value at all.
RecordResult decodeMeasuredRecord(QByteArrayView bytes, int channelCount);

// Curve 1 of CountsMatrix from the received channels: 256 channels as they came (the rest 0);
// 4096 channels four to a curve channel (channel c holds received 4c-3 to 4c, a sum that would
// pass 2147483647 stays there). Any other number of channels fills what fits.
CountsCurve foldToCurve(std::span<const qint32> channels);

// A channel window in curve channels, both ends included; low above high is empty.
struct CurveChannelRange {
    int low = 1;
    int high = kCurveChannels;
    bool operator==(const CurveChannelRange&) const = default;
};

// The window whose sum is Imp_ACO, by MethodId and record size: one of the eight pairs, or all
// channels (1 to 256 short, 1 to 1024 long) where the method has none.
CurveChannelRange methodChannelWindow(qint16 methodId, bool longRecord,
                                      const ChannelWindows& windows);

// The sum of curve channels low to high; channels outside 1 to 1024 add nothing, and an addition
// that would pass 2147483647 is passed over (the sum keeps its value).
qint32 channelWindowSum(const CountsCurve& curve, CurveChannelRange range);

// The counted time in whole seconds: quarter seconds / 4, a half to the even neighbour.
qint16 countedSeconds(quint16 quarterSeconds);

// Whether the record's counted time replaces MeasuringTime: after a stopped count (RunState 2),
// and on the long record also after a normally ended one (RunState 0).
bool recordSetsMeasuringTime(bool longRecord, qint16 runState);

// What the demonstration counts are made from.
struct DemonstrationInputs {
    qint16 methodId = 0;
    qint16 measuringTime = 0;  // [s]
    qint16 mainHv = 0;         // [V]
    qint16 hvStart = 0;        // [V] first HV of the plateau range
    qint16 hvEnd = 0;          // [V] last HV of the plateau range
    QString sampleCode;
    qint32 previousAco = 0;  // a plateau run builds on the last value
};
struct DemonstrationCounts {
    qint32 aco = 0;
    qint32 vedl = 0;
    qint32 hlav = 0;
};
// Counts that look like a count of `measuringTime` seconds: 1 to 6 pulses a second (a fifth of
// that in the middle third of a plateau's HV range, added to the last value during a plateau
// run, MethodId 11 and above), a hundred times more for a KCL or URA standard. `uniform` gives
// numbers in [0, 1).
DemonstrationCounts demonstrationCounts(const DemonstrationInputs& in,
                                        const std::function<double()>& uniform);
// `count` channels of 1 to 10 pulses each.
std::vector<qint32> demonstrationChannels(int count, const std::function<double()>& uniform);

// Panel 1 after a decode: "Namerané dáta:   Imp_ACO=…" ("DEMO dáta:   Imp_ACO=…" for
// demonstration counts), then Imp_VEDL, Imp_HLAV and "Čas merania".
QString measuredDataSummary(bool demonstration, qint32 aco, qint32 vedl, qint32 hlav,
                            qint16 measuringTime);

// SPEKTRUM.spk: MeasuringTime, "_________", Imp_HLAV, Imp_VEDL, "_________", then the 4096
// channels, each number with a leading blank (or minus) and a trailing blank, lines ended CR LF.
QByteArray spectrumFileBytes(qint16 measuringTime, qint32 hlav, qint32 vedl,
                             std::span<const qint32> spectrum);
QString spectrumFilePath(const QString& programFolder);

// How DecodeMeasuredData ended.
enum class MeasuredDataEnd {
    Decoded,            // a whole record: count results and summary set
    Demonstration,      // no port and nothing received: demonstration counts
    Failed,             // a port is configured and no whole record came: RunState 2, a status text,
                        // every earlier result kept
    OtherChannelCount,  // the whole record of another channel count: DetectorType from it and
                        // the caption, RunState 2, the status text; the counts are not read
    Ignored,            // no port and nothing usable: nothing changed
};

// Turns AnswerBuffer, as command 7 left it, into the program's count results: DetectorType
// (ShowDetectorCaption after a long record), Imp_HLAV, Imp_VEDL, MeasuringTime (see
// recordSetsMeasuringTime), CountsMatrix (cleared, curve 1 filled), Spectrum4096 and SPEKTRUM.spk
// (long record only) and Imp_ACO; then the summary in panel 1. Without a port (CommPortNumber 0)
// an empty answer gives demonstration counts and the channels are random counts of 1 to 10.
// With a port a missing or wrong-length record is a failed transfer: RunState 2, a status text,
// the earlier results untouched. The record of another channel count is one too, but its detector
// type, which both layouts hold in their first byte, is taken and shown in the caption.
MeasuredDataEnd DecodeMeasuredData();
