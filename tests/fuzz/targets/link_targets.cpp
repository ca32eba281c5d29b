// The line's decoders: the measured-data record behind command 7, and the answer checks of the
// command set.
#include "fuzz_program.h"
#include "fuzz_targets.h"

#include "link/command_set.h"
#include "link/measured_data.h"

#include <algorithm>
#include <array>

namespace {

// The channel counts the configuration may hold, and one it must refuse.
constexpr std::array<qint16, 4> kChannelCounts{256, 1024, 4096, 512};

}  // namespace

// Byte 0: channel count (bits 0-1), a port (bit 2), MethodId (bits 3-7); then AnswerBuffer.
void FuzzMeasuredRecord(QByteArrayView input) {
    // The low two bits index kChannelCounts, so 3 picks 512, the count that must be refused. For
    // example, 0x2D (45) gives bits 0-1 = 1 for 1024, bit 2 set for the port, and 45 >> 3 = 5 for
    // MethodId 5.
    const quint8 select = TakeSelector(input);
    const int channelCount = kChannelCounts[select & 3];
    const bool port = (select & 4) != 0;
    const auto methodId = static_cast<qint16>(select >> 3);

    // The pure decoder runs first, and its outcome is kept as the reference that
    // DecodeMeasuredData, run on the same bytes below, is compared with.
    const RecordResult pure = decodeMeasuredRecord(input, channelCount);
    if (const auto* record = std::get_if<MeasuredRecord>(&pure)) {
        const CountsCurve curve = foldToCurve(record->channels);
        ChannelWindows windows{};
        // Window bounds come from channels i and i + 8, so they vary with the input and may be
        // negative or out of order; the sum must still never drop below zero.
        for (std::size_t i = 0; i < windows.size(); ++i) {
            windows[i] = {static_cast<qint16>(record->channels[i] % 2000 - 500),
                          static_cast<qint16>(record->channels[i + 8] % 2000)};
        }
        const CurveChannelRange range = methodChannelWindow(methodId, record->isLong(), windows);
        if (channelWindowSum(curve, range) < 0) {
            FuzzPropertyFailed("a channel window sum below zero");
        }
        // Called only to show that any quarter-second value is survived; the result is not
        // checked.
        countedSeconds(record->quarterSeconds);
    }

    // Imp_HLAV gets a marker value, so a transfer ending in Failed or OtherChannelCount can be
    // shown to leave the counts untouched.
    FuzzProgram p;
    p->config.ChannelCount = static_cast<qint16>(channelCount);
    p->config.CommPortNumber = port ? 1 : 0;
    p->config.MethodId = methodId;
    p->counts.Imp_HLAV = 4711;
    p->link.AnswerBuffer = input.toByteArray();
    const MeasuredDataEnd end = DecodeMeasuredData();
    const bool whole = std::holds_alternative<MeasuredRecord>(pure);
    // Agreement with the pure decoding is required only when the port bit set CommPortNumber to 1;
    // with port 0 only the untouched-counts rule applies.
    if (port && whole != (end == MeasuredDataEnd::Decoded)) {
        FuzzPropertyFailed("DecodeMeasuredData disagrees with the record's decoding");
    }
    if ((end == MeasuredDataEnd::Failed || end == MeasuredDataEnd::OtherChannelCount) &&
        p->counts.Imp_HLAV != 4711) {
        FuzzPropertyFailed("a failed transfer changed the count results");
    }
}

// Byte 0: command code; byte 1: detector type (-2 to 5) and channel count; bytes 2-3: the
// value bytes; then the answer.
void FuzzAnswerChecks(QByteArrayView input) {
    // TakeSelector gives 0 once the input runs out, so short inputs still reach every call, with
    // zeros.
    const auto code = static_cast<qint16>(TakeSelector(input));
    const quint8 select = TakeSelector(input);
    // select & 7 spans 0..7, giving detector types -2..5.
    const auto detectorType = static_cast<qint16>((select & 7) - 2);
    const int channelCount = kChannelCounts[(select >> 3) & 3];
    // The high byte is read signed and multiplied by 4, so valueHigh spans -512..508; byte 0xFF
    // gives -4.
    const auto valueHigh = static_cast<qint16>(static_cast<qint8>(TakeSelector(input)) * 4);
    const auto valueLow = static_cast<qint16>(static_cast<qint8>(TakeSelector(input)));

    // These run for every code, even one without a command row, and their results are not checked.
    MainHvCommand(detectorType);
    failureGridText(code);
    stopKeyWindowForMethod(code);
    failureGridWindowForMethod(code);
    classifyStartAnswer(input, detectorType);

    // A code without a row ends the input here. For the three checked rules, isAnswerAccepted must
    // match an exact test; any other rule is only exercised.
    const CommandRow* row = findCommand(code);
    if (row == nullptr) {
        return;
    }
    const int expected = expectedAnswerLength(*row, channelCount);
    const bool accepted = isAnswerAccepted(*row, input, expected);
    switch (row->rule) {
        case AnswerRule::EchoByte:
            if (accepted != (input.size() == 1 && input.front() == row->answerByte)) {
                FuzzPropertyFailed("an echo check accepts another answer than its byte");
            }
            break;
        case AnswerRule::WholeRecord:
            if (accepted != (input.size() == expected)) {
                FuzzPropertyFailed("a record check accepts another length than the record's");
            }
            break;
        case AnswerRule::AnyOneByte:
            if (accepted != (input.size() == 1)) {
                FuzzPropertyFailed("a one-byte check accepts another length");
            }
            break;
        default:
            break;
    }
    // An absent result from commandBytes is skipped, but an empty byte array counts as a failure.
    if (const auto bytes = commandBytes(*row, valueHigh, valueLow);
        bytes && (bytes->isEmpty() || bytes->front() != row->codeByte)) {
        FuzzPropertyFailed("a command's bytes do not start with its code byte");
    }
    commandStatusText(*row, valueHigh, {valueHigh, valueLow, valueLow});
}
