/*
 * Turns the measured-data record waiting in the link's answer buffer into the program's count
 * results. DecodeMeasuredData hands the buffer to decodeMeasuredRecord, which checks its length
 * against the configured channel count and reads the big-endian fields. A good record sets the
 * detector type, the main and secondary counts and possibly the measuring time. storeChannels then
 * folds the channels into curve 1 and sums the method's window into Imp_ACO. Without a port, an
 * empty answer is replaced by random demonstration counts; any other refused record sets RunState
 * 2 and puts its reason on panel 1.
 */
#include "link/measured_data.h"

#include "core/method_catalogue.h"
#include "core/numbers.h"
#include "core/program.h"
#include "platform/logging.h"
#include "platform/whole_file.h"

#include <QRandomGenerator>
#include <QtEndian>

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

namespace layout = measured_record;

// The ceiling for every count: readCount and clampCount limit to it, foldToCurve saturates at it,
// and channelWindowSum skips any sum that would pass it.
constexpr qint64 kCountMax = std::numeric_limits<qint32>::max();

// The old program read every field through its hexadecimal conversion, which stops at
// 2147483647; a count of the 32-bit field beyond that reads as the limit.
qint32 readCount(QByteArrayView bytes, int offset) {
    const quint32 raw = qFromBigEndian<quint32>(bytes.data() + offset);
    // The unsigned value is widened to qint64 before the min, so 0x80000000 (2147483648) comes out
    // as 2147483647 rather than as a negative qint32.
    return static_cast<qint32>(std::min<qint64>(raw, kCountMax));
}

// Clamping before the cast matters because converting a double outside the qint32 range is
// undefined behaviour in C++.
qint32 clampCount(double value) {
    return static_cast<qint32>(std::clamp(value,
                                          static_cast<double>(std::numeric_limits<qint32>::min()),
                                          static_cast<double>(kCountMax)));
}

// A sign column, the magnitude and a trailing space: 12 gives " 12 " and -5 gives "-5 ".
QString spectrumNumber(qint64 value) {
    return (value < 0 ? QStringLiteral("-") : QStringLiteral(" ")) +
           QString::number(value < 0 ? -value : value) + QLatin1Char(' ');
}

double uniformRandom() {
    return QRandomGenerator::global()->generateDouble();
}

Program& P() {
    return program();
}

void setPanel1(const QString& text) {
    P().statusBar.setText(1, text);
}

// Returns Failed so that callers can return its result directly; RunState 2 ends the run that
// expected the record.
MeasuredDataEnd failTransfer(const QString& text) {
    qCInfo(lcLink).noquote() << "data record refused:" << text;
    P().run.RunState = 2;
    setPanel1(text);
    return MeasuredDataEnd::Failed;
}

// A spectrum file that cannot be written does not stop the decode; the counts stand.
void writeSpectrumFile(std::span<const qint32> spectrum) {
    const Program& p = P();
    // The file goes to the data folder; a write fault is only logged under the files category.
    const QString path = spectrumFilePath(p.dataFolder);
    const QByteArray bytes =
        spectrumFileBytes(p.counts.MeasuringTime, p.counts.Imp_HLAV, p.counts.Imp_VEDL, spectrum);
    if (const auto fault = WriteWholeFile(path, bytes)) {
        qCWarning(lcFiles).noquote() << "SPEKTRUM.spk not written:" << path << fault->description;
    }
}

// CountsMatrix cleared and curve 1 filled; on the long record also Spectrum4096 and the file.
// Returns the method's window sum.
qint32 storeChannels(std::span<const qint32> channels, bool longRecord) {
    Program& p = P();
    CountResults& counts = p.counts;
    // Every curve is zeroed so that only curve 1 carries this record.
    for (auto& curve : counts.CountsMatrix) {
        curve.fill(0);
    }
    const CountsCurve curve = foldToCurve(channels);
    counts.CountsMatrix[0] = curve;
    if (longRecord) {
        counts.Spectrum4096.assign(channels.begin(), channels.end());
        // A shorter channel list is padded with zeros up to kLongChannels before it is stored and
        // written.
        counts.Spectrum4096.resize(layout::kLongChannels, 0);
        writeSpectrumFile(counts.Spectrum4096);
    }
    return channelWindowSum(curve,
                            methodChannelWindow(p.config.MethodId, longRecord, p.config.RoiBounds));
}

// "256 kanálov (1036 bajtov)", "1024 alebo 4096 kanálov (16396 bajtov)".
QString channelCountsWords(qsizetype length) {
    // When the length maps to a single channel count only that number is printed; for the long
    // length both counts appear, joined by "alebo".
    const RecordChannelCounts counts = recordChannelCounts(length).value_or(RecordChannelCounts{});
    const QString fewest = QString::number(counts.fewest);
    return (counts.fewest == counts.most
                ? fewest
                : fewest + QStringLiteral(" alebo ") + QString::number(counts.most)) +
           QStringLiteral(" kanálov (%1 bajtov)").arg(length);
}

// Both layouts begin with the detector type, so the record of another channel count still says
// which detector the automat has; its counts lie elsewhere and are not read.
MeasuredDataEnd otherChannelCountRecord(const QByteArray& answer, int channelCount) {
    Program& p = P();
    // The detector type is read at its offset in this other layout, and the caption is refreshed
    // before the failure text goes to panel 1.
    p.config.DetectorType = static_cast<quint8>(answer[layout::kDetectorType]);
    ShowDetectorCaption();
    failTransfer(otherChannelCountText(answer.size(), measuredRecordLength(channelCount)));
    // Returned in place of failTransfer's Failed, so the caller can tell this case from other bad
    // records.
    return MeasuredDataEnd::OtherChannelCount;
}

}  // namespace

// 1024 and kLongChannels share one record length; any other count gives 0, which
// decodeMeasuredRecord reports as NoRecordForChannelCount.
int measuredRecordLength(int channelCount) {
    switch (channelCount) {
        case layout::kShortChannels:
            return layout::kShortLength;
        case 1024:
        case layout::kLongChannels:
            return layout::kLongLength;
        default:
            return 0;
    }
}

// The reverse of measuredRecordLength: the long length stands for any count from 1024 to
// kLongChannels, and an unknown length gives nullopt.
std::optional<RecordChannelCounts> recordChannelCounts(qsizetype length) {
    switch (length) {
        case layout::kShortLength:
            return RecordChannelCounts{layout::kShortChannels, layout::kShortChannels};
        case layout::kLongLength:
            return RecordChannelCounts{1024, layout::kLongChannels};
        default:
            return std::nullopt;
    }
}

// True only when both lengths are known record lengths and they differ, for example a short record
// arriving while a long one is configured; other wrong lengths stay plain failures.
bool isRecordOfOtherChannelCount(qsizetype length, qsizetype expectedLength) {
    return length != expectedLength && recordChannelCounts(length).has_value() &&
           recordChannelCounts(expectedLength).has_value();
}

QString otherChannelCountText(qsizetype length, qsizetype expectedLength) {
    return QStringLiteral("Automat poslal dáta pre ") + channelCountsWords(length) +
           QStringLiteral(", v konfigurácii je ") + channelCountsWords(expectedLength) +
           QStringLiteral(".");
}

QString channelCountSettingText() {
    return QStringLiteral(
        "Počet kanálov sa nastavuje v menu Systém, Konfigurácia automatu, „Počet kanálov ADC“ "
        "(v servisnom režime).");
}

// The checks run in this order, so an empty answer under an unknown channel count reports
// NoRecordForChannelCount rather than Empty.
RecordResult decodeMeasuredRecord(QByteArrayView bytes, int channelCount) {
    const int length = measuredRecordLength(channelCount);
    if (length == 0) {
        return RecordError::NoRecordForChannelCount;
    }
    if (bytes.isEmpty()) {
        return RecordError::Empty;
    }
    if (bytes.size() != length) {
        return RecordError::WrongLength;
    }
    // The channel count comes from the length: a 1024-channel configuration still reads all
    // kLongChannels channels, four bytes each from kChannels on.
    const int channels =
        length == layout::kShortLength ? layout::kShortChannels : layout::kLongChannels;
    MeasuredRecord record;
    record.detectorType = static_cast<quint8>(bytes[layout::kDetectorType]);
    record.channels.resize(static_cast<std::size_t>(channels));
    for (int k = 0; k < channels; ++k) {
        record.channels[static_cast<std::size_t>(k)] = readCount(bytes, layout::kChannels + 4 * k);
    }
    record.secondaryCounts = readCount(bytes, layout::secondaryOffset(channels));
    record.mainCounts = readCount(bytes, layout::mainOffset(channels));
    // The time field is 16-bit, in quarter seconds, and sits after the channels and both counts.
    record.quarterSeconds = qFromBigEndian<quint16>(bytes.data() + layout::timeOffset(channels));
    return record;
}

CountsCurve foldToCurve(std::span<const qint32> channels) {
    CountsCurve curve{};
    // More channels than the curve holds are folded four to one: channels 0 to 3 sum into
    // curve[0], 4 to 7 into curve[1], and channels past four times the curve's size are dropped by
    // the break.
    const std::size_t perCurveChannel = channels.size() > kCurveChannels ? 4 : 1;
    for (std::size_t i = 0; i < channels.size(); ++i) {
        const std::size_t c = i / perCurveChannel;
        if (c >= curve.size()) {
            break;
        }
        curve[c] = static_cast<qint32>(std::min<qint64>(qint64{curve[c]} + channels[i], kCountMax));
    }
    return curve;
}

CurveChannelRange methodChannelWindow(qint16 methodId, bool longRecord,
                                      const ChannelWindows& windows) {
    // Pair 0 means the method has no window, so the whole curve counts; pair n uses windows[n-1],
    // whose bounds are 1-based and inclusive.
    const CurveChannelRange all{1, longRecord ? kCurveChannels : layout::kShortChannels};
    const ChannelPairs pairs = ChannelPairsOfMethodId(methodId);
    const int pair = longRecord ? pairs.longRecord : pairs.shortRecord;
    if (pair == 0) {
        return all;
    }
    const auto& bounds = windows[static_cast<std::size_t>(pair - 1)];
    return {bounds[0], bounds[1]};
}

qint32 channelWindowSum(const CountsCurve& curve, CurveChannelRange range) {
    // A window from a damaged configuration may reach far beyond the curve.
    const int low = std::max(range.low, 1);
    const int high = std::min(range.high, kCurveChannels);
    // An addition that would leave the qint32 range is skipped rather than clamped, so the sum
    // keeps its last in-range value and later channels still add to it.
    qint64 sum = 0;
    for (int c = low; c <= high; ++c) {
        const qint64 next = sum + curve[static_cast<std::size_t>(c - 1)];
        if (next <= kCountMax && next >= std::numeric_limits<qint32>::min()) {
            sum = next;
        }
    }
    return static_cast<qint32>(sum);
}

qint16 countedSeconds(quint16 quarterSeconds) {
    // 1203 quarters are 300.75 s, which rounds to 301; even 65535 quarters give 16384, which fits
    // qint16.
    return static_cast<qint16>(RoundHalfEven(quarterSeconds / 4.0));
}

// A stopped run (RunState 2), or a long record with RunState 0, takes its time from the record;
// otherwise the set MeasuringTime stands.
bool recordSetsMeasuringTime(bool longRecord, qint16 runState) {
    return runState == 2 || (longRecord && runState == 0);
}

DemonstrationCounts demonstrationCounts(const DemonstrationInputs& in,
                                        const std::function<double()>& uniform) {
    const double t = in.measuringTime;
    // generateDouble is in [0, 1), so pulses is a whole number from 1 to 6.
    const double pulses = std::floor(6 * uniform()) + 1;  // per second, 1 to 6
    double aco = pulses * t;
    if (in.methodId > 10) {
        // A plateau run steps the HV; its counts rise steeply in the lower and upper third of
        // the range and by a fifth as much in the middle third.
        const double span = in.hvEnd - in.hvStart;
        const double lower = in.hvStart + span / 3;
        const double upper = in.hvStart + 2 * span / 3;
        if (lower <= in.mainHv && in.mainHv <= upper) {
            // For example, with t 60 and 3 pulses, the middle third adds 36 to the previous
            // Imp_ACO and the outer thirds add 180; the bounds are inclusive.
            aco = RoundHalfEven(in.previousAco + pulses * t / 5);
        } else {
            aco = in.previousAco + pulses * t;
        }
    }
    if (in.sampleCode == QStringLiteral("KCL") || in.sampleCode == QStringLiteral("URA")) {
        aco *= 100;
    }
    DemonstrationCounts out;
    out.aco = clampCount(aco);
    // vedl is 1 to 10 and hlav is aco less vedl: aco 180 and vedl 7 give hlav 173.
    out.vedl = static_cast<qint32>(std::floor(10 * uniform()) + 1);
    out.hlav = clampCount(static_cast<double>(out.aco) - out.vedl);
    return out;
}

std::vector<qint32> demonstrationChannels(int count, const std::function<double()>& uniform) {
    // A negative count gives an empty list; each channel holds 1 to 10.
    std::vector<qint32> channels(static_cast<std::size_t>(std::max(count, 0)));
    for (qint32& c : channels) {
        c = static_cast<qint32>(std::floor(10 * uniform()) + 1);
    }
    return channels;
}

QString measuredDataSummary(bool demonstration, qint32 aco, qint32 vedl, qint32 hlav,
                            qint16 measuringTime) {
    return (demonstration ? QStringLiteral("DEMO dáta:   Imp_ACO=")
                          : QStringLiteral("Namerané dáta:   Imp_ACO=")) +
           FormatNumber(aco, u"##########0") + QStringLiteral("  Imp_VEDL=") +
           FormatNumber(vedl, u"#########0") + QStringLiteral("  Imp_HLAV=") +
           FormatNumber(hlav, u"##########0") + QStringLiteral("  Čas merania=") +
           FormatNumber(measuringTime, u"####0.##");
}

// Line order: measuring time, rule, main count, secondary count, rule, then one line per channel,
// each ending in CR LF and encoded as Latin-1.
QByteArray spectrumFileBytes(qint16 measuringTime, qint32 hlav, qint32 vedl,
                             std::span<const qint32> spectrum) {
    const QString rule = QStringLiteral("_________");
    QString text;
    text.reserve(static_cast<qsizetype>(spectrum.size()) * 8 + 64);
    const auto line = [&text](const QString& s) { text += s + QStringLiteral("\r\n"); };
    line(spectrumNumber(measuringTime));
    line(rule);
    line(spectrumNumber(hlav));
    line(spectrumNumber(vedl));
    line(rule);
    for (qint32 v : spectrum) {
        line(spectrumNumber(v));
    }
    return text.toLatin1();
}

QString spectrumFilePath(const QString& programFolder) {
    return programFolder + QStringLiteral("/SPEKTRUM.spk");
}

MeasuredDataEnd DecodeMeasuredData() {
    Program& p = P();
    CountResults& counts = p.counts;
    // No configured port means demonstration mode.
    const bool demonstration = p.config.CommPortNumber <= 0;
    const int channelCount = p.config.ChannelCount;
    const QByteArray& answer = p.link.AnswerBuffer;
    const RecordResult result = decodeMeasuredRecord(answer, channelCount);

    if (const auto* error = std::get_if<RecordError>(&result)) {
        // Only an empty answer in demonstration mode yields random counts; the record's type
        // follows the configured channel count.
        if (*error == RecordError::Empty && demonstration) {
            const bool longRecord = channelCount != layout::kShortChannels;
            appDesktop().beep(500, 100);
            const DemonstrationCounts demo = demonstrationCounts(
                {p.config.MethodId, counts.MeasuringTime, p.plateau.MainHv, p.plateau.HvStart,
                 p.plateau.HvEnd, p.run.SampleCode, counts.Imp_ACO},
                uniformRandom);
            counts.Imp_ACO = demo.aco;
            counts.Imp_VEDL = demo.vedl;
            counts.Imp_HLAV = demo.hlav;
            setPanel1(measuredDataSummary(true, counts.Imp_ACO, counts.Imp_VEDL, counts.Imp_HLAV,
                                          counts.MeasuringTime));
            // The window sum of the random channels is not kept: Imp_ACO stays the
            // demonstration value.
            storeChannels(
                demonstrationChannels(longRecord ? layout::kLongChannels : layout::kShortChannels,
                                      uniformRandom),
                longRecord);
            return MeasuredDataEnd::Demonstration;
        }
        // In demonstration mode every other refused record is passed over without touching
        // RunState or panel 1.
        if (demonstration) {
            return MeasuredDataEnd::Ignored;
        }
        switch (*error) {
            case RecordError::NoRecordForChannelCount:
                return failTransfer(
                    QStringLiteral("Prenos dát zlyhal: počet kanálov %1 nie je 256, 1024 ani 4096.")
                        .arg(channelCount));
            case RecordError::Empty:
                return failTransfer(
                    QStringLiteral("Prenos dát zlyhal: z automatu neprišli žiadne dáta."));
            case RecordError::WrongLength:
                if (isRecordOfOtherChannelCount(answer.size(),
                                                measuredRecordLength(channelCount))) {
                    return otherChannelCountRecord(answer, channelCount);
                }
                return failTransfer(
                    QStringLiteral("Prenos dát zlyhal: prišlo %1 bajtov namiesto %2.")
                        .arg(answer.size())
                        .arg(measuredRecordLength(channelCount)));
        }
        // Reached only for an error value the switch does not list.
        return MeasuredDataEnd::Ignored;
    }

    MeasuredRecord record = std::get<MeasuredRecord>(result);
    const bool longRecord = record.isLong();
    // The detector type is always taken from the record, but the caption is refreshed only for a
    // long record.
    p.config.DetectorType = record.detectorType;
    if (longRecord) {
        ShowDetectorCaption();
    }
    counts.Imp_HLAV = record.mainCounts;
    counts.Imp_VEDL = record.secondaryCounts;
    if (recordSetsMeasuringTime(longRecord, p.run.RunState)) {
        counts.MeasuringTime = countedSeconds(record.quarterSeconds);
    }
    // A demonstration run that still got a well-formed record keeps its counts and time but gets
    // random channels.
    if (demonstration) {
        record.channels =
            demonstrationChannels(static_cast<int>(record.channels.size()), uniformRandom);
    }
    // Imp_ACO is not a record field: it is the method's window sum over curve 1.
    counts.Imp_ACO = storeChannels(record.channels, longRecord);
    setPanel1(measuredDataSummary(false, counts.Imp_ACO, counts.Imp_VEDL, counts.Imp_HLAV,
                                  counts.MeasuringTime));
    return MeasuredDataEnd::Decoded;
}
