/*
 * Holds the automat's command table, one constant row per command code, and the pure functions
 * that read a row. They build a command's line bytes, make its status text, and judge whether an
 * answer is accepted and whether it is complete. They also sort the start answer of codes 5 and 55
 * and map codes and method ids to failure texts and windows. Nothing here keeps state: each
 * function reads only its arguments and the table, so callers may use them in any order.
 */
#include "link/command_set.h"

#include "core/method_catalogue.h"

#include "core/numbers.h"

#include <algorithm>
#include <array>
#include <utility>

namespace {

using V = CommandValue;
using T = CommandText;
using R = AnswerRule;
using A = AfterAnswer;

// Shared as the accepted text of rows 1, 2 and 4, so all three HV commands end with the same panel
// text.
constexpr const char16_t* kHvSet = u"VN nastavené.";

// The command table. Codes 10 and 12 put the same bytes on the line; only their
// texts and checks differ.
constexpr std::array<CommandRow, 23> kCommands{{
    {1, "SetHvProportional", 0x01, V::HighLow, T::MainHv,
     u"Nastavenie VN na hlavnom PROPOR. detektore U=", R::EchoByte, 0x01, A::SuccessEnd, 5, true,
     kHvSet},
    {2, "SetHvAco", 0x02, V::HighLow, T::AcoHv, u"Nastavenie VN na ACO sonde U=", R::EchoByte, 0x02,
     A::SuccessEnd, 5, true, kHvSet},
    {3, "SetMeasuringTime", 0x03, V::HighLow, T::MeasuringTime, u"Nastavenie času merania  t=",
     R::EchoByte, 0x03, A::SuccessEnd, 5, true, u"Čas nastaven."},
    {4, "SetHvScintillation", 0x04, V::HighLow, T::MainHv,
     u"Nastavenie VN na hlavnom SCINTI. detektore U=", R::EchoByte, 0x04, A::SuccessEnd, 5, true,
     kHvSet},
    // A refused start answer runs the failure exit from the fourth send on (start_answer.cpp).
    {5, "StartCount", 0x05, V::Zero, T::Fixed, u"Štart merania", R::StartAnswer, 0x05,
     A::StartAnswerContinuation, 4, false, nullptr},
    {55, "StartCountQuiet", 0x05, V::Zero, T::Fixed, u"Štart merania", R::StartAnswer, 0x05,
     A::StartAnswerContinuation, 4, false, nullptr},
    {6, "StopCount", 0x06, V::None, T::Fixed, u"Stop merania", R::NoAnswer, 0, A::SuccessEnd, 0,
     false, nullptr},
    {7, "TransferData", 0x07, V::Zero, T::Fixed, u"Prenos dát z automatu do PC", R::WholeRecord, 0,
     A::SuccessEnd, 5, true, nullptr},
    {8, "InitMechanics", 0x70, V::Zero, T::Fixed, u"Inicializácia mechaniky", R::EchoByte, 'p',
     A::StatusByteWait, 5, true, u"Prišla odpoveď."},
    {9, "MoveDish", 0x71, V::DishHigh, T::Dish, u" ide do meracej polohy", R::EchoByte, 'q',
     A::StatusByteWait, 4, false, nullptr},
    {10, "MechanicsState", 0x7E, V::Zero, T::Fixed, u"Stav mechaniky", R::NotExamined, 0,
     A::SuccessEnd, 0, false, nullptr},
    {11, "ServiceModeOn", 0x7D, V::Zero, T::Fixed, u"Zapnutie servisného módu", R::AnyBytes, 0,
     A::SuccessEnd, 5, true, nullptr},
    {12, "ServiceModeOff", 0x7E, V::Zero, T::Fixed, u"Vypnutie servisného módu", R::AnyBytes, 0,
     A::SuccessEnd, 5, true, nullptr},
    {13, "DrawerOut", 0x76, V::Zero, T::Fixed, u"Šuplík vysunúť", R::AnyOneByte, 0,
     A::StatusByteWait, 5, true, nullptr},
    {14, "DrawerIn", 0x77, V::Zero, T::Fixed, u"Šuplík zasunúť", R::AnyOneByte, 0,
     A::StatusByteWait, 5, true, nullptr},
    {15, "Carousel", 0x7C, V::Zero, T::Fixed, u"Kolotoč", R::AnyOneByte, 0, A::StatusByteWait, 5,
     true, nullptr},
    {16, "ArmUp", 0x72, V::Zero, T::Fixed, u"Prenašač hore", R::AnyOneByte, 0, A::StatusByteWait, 5,
     true, nullptr},
    {17, "ArmDown", 0x73, V::Zero, T::Fixed, u"Prenašač dolu", R::AnyOneByte, 0, A::StatusByteWait,
     5, true, nullptr},
    {18, "ArmToMagazine", 0x74, V::Zero, T::Fixed, u"Prenašač k zásobníku", R::AnyOneByte, 0,
     A::StatusByteWait, 5, true, nullptr},
    {19, "ArmToProbe", 0x75, V::Zero, T::Fixed, u"Prenašač k sonde", R::AnyOneByte, 0,
     A::StatusByteWait, 5, true, nullptr},
    {20, "JawsOpen", 0x79, V::Zero, T::Fixed, u"Čeluste otvoriť", R::AnyOneByte, 0,
     A::StatusByteWait, 5, true, nullptr},
    {21, "JawsClose", 0x78, V::Zero, T::Fixed, u"Čeluste zovrieť", R::AnyOneByte, 0,
     A::StatusByteWait, 5, true, nullptr},
    {22, "ConveyorStep", 0x7B, V::Zero, T::Fixed, u"Posun dopravníka o jednu poziciu",
     R::AnyOneByte, 0, A::StatusByteWait, 5, true, nullptr},
}};

// Checks only `code`, not `codeByte`: 5 and 55 share 0x05 and 10 and 12 share 0x7E, and both pairs
// pass.
constexpr bool codesAreUnique() {
    for (std::size_t i = 0; i < kCommands.size(); ++i) {
        for (std::size_t j = i + 1; j < kCommands.size(); ++j) {
            if (kCommands[i].code == kCommands[j].code) {
                return false;
            }
        }
    }
    return true;
}
// A duplicate code added to the table fails the build, so findCommand's first match is always the
// only match.
static_assert(codesAreUnique());

constexpr int kRecordLength256 = 1036;     // [bytes] data record with 256 channels
constexpr int kRecordLengthLarge = 16396;  // [bytes] with 1024 or 4096 channels

// Any argument outside 0 to 255 gives nothing, which commandBytes turns into no bytes at all
// rather than a truncated value; for example 300 or -1 is refused.
std::optional<char> toByte(qint16 value) {
    if (value < 0 || value > 255) {
        return std::nullopt;
    }
    return static_cast<char>(value);
}

}  // namespace

// The span views the static array, so it stays valid for the whole program.
std::span<const CommandRow> commandTable() {
    return kCommands;
}

// A linear search over the 23 rows; a code without a row, such as 23 or 0, gives nullptr.
const CommandRow* findCommand(qint16 code) {
    for (const CommandRow& c : kCommands) {
        if (c.code == code) {
            return &c;
        }
    }
    return nullptr;
}

// Only command 7's rule is WholeRecord; every other row expects a single byte. A channel count of
// 512, for example, falls through to the 256-channel length of 1036.
int expectedAnswerLength(const CommandRow& row, int channelCount) {
    if (row.rule != AnswerRule::WholeRecord) {
        return 1;
    }
    return channelCount == 1024 || channelCount == 4096 ? kRecordLengthLarge : kRecordLength256;
}

// The code byte always goes first, then 0 or 2 value bytes by the row's `value`. For example, code
// 3 with high 2 and low 88 gives 03 02 58, code 6 gives 06 alone, and code 9 with dish 7 gives 71
// 07 00, ignoring `valueLow`.
std::optional<QByteArray> commandBytes(const CommandRow& row, qint16 valueHigh, qint16 valueLow) {
    QByteArray bytes(1, row.codeByte);
    switch (row.value) {
        case CommandValue::None:
            break;
        case CommandValue::Zero:
            bytes.append(2, '\0');
            break;
        case CommandValue::HighLow: {
            const auto hi = toByte(valueHigh);
            const auto lo = toByte(valueLow);
            if (!hi || !lo) {
                return std::nullopt;
            }
            bytes.append(*hi).append(*lo);
            break;
        }
        case CommandValue::DishHigh: {
            const auto dish = toByte(valueHigh);
            if (!dish) {
                return std::nullopt;
            }
            bytes.append(*dish).append('\0');
            break;
        }
    }
    return bytes;
}

// The HV and time texts read the program-wide values passed in, not `valueHigh`; only the Dish
// kind uses `valueHigh`, and a negative dish makes no text.
std::optional<QString> commandStatusText(const CommandRow& row, qint16 valueHigh,
                                         const StatusTextValues& values) {
    const QString text = QString::fromUtf16(row.text);
    switch (row.textKind) {
        case CommandText::Fixed:
            return text;
        case CommandText::MainHv:
            return text + FormatNumber(values.MainHv, u"###0.0") + QStringLiteral(" [V]");
        case CommandText::AcoHv:
            return text + FormatNumber(values.AcoHv, u"###0.0") + QStringLiteral(" [V]");
        case CommandText::MeasuringTime:
            return text + FormatNumber(values.MeasuringTime, u"######") + QStringLiteral(" [s]");
        case CommandText::Dish:
            if (valueHigh > 0) {
                return QStringLiteral("Miska č.") + FormatNumber(valueHigh, u"#0") + text;
            }
            if (valueHigh == 0) {
                return QStringLiteral("Miska sa pokladá na dopravník");
            }
            return std::nullopt;
    }
    // Reached only by an enum value outside the listed kinds.
    return std::nullopt;
}

// For StartAnswer the detector type passed does not matter, because Started needs a one-byte
// answer "05" and is decided before any comparison with the type.
bool isAnswerAccepted(const CommandRow& row, QByteArrayView answer, int expectedLength) {
    switch (row.rule) {
        case AnswerRule::NoAnswer:
        case AnswerRule::NotExamined:
            return true;
        case AnswerRule::EchoByte:
            return answer.size() == 1 && answer[0] == row.answerByte;
        case AnswerRule::StartAnswer:
            return classifyStartAnswer(answer, 0) == StartAnswer::Started;
        case AnswerRule::WholeRecord:
            return answer.size() == expectedLength;
        case AnswerRule::AnyBytes:
            return !answer.isEmpty();
        case AnswerRule::AnyOneByte:
            return answer.size() == 1;
    }
    return false;
}

// An empty buffer is never complete. AnyBytes and NotExamined are never complete here, so their
// answers end only when the line falls quiet.
bool isAnswerComplete(const CommandRow& row, QByteArrayView received, int expectedLength) {
    if (received.empty()) {
        return false;
    }
    switch (row.rule) {
        case AnswerRule::NoAnswer:
        case AnswerRule::EchoByte:
        case AnswerRule::AnyOneByte:
            return true;
        case AnswerRule::StartAnswer:
            // Every start answer is "05" or "05" and one byte more.
            return received.size() >= 2 || received[0] != 0x05;
        // For example, "05" alone may still grow, while "05 03", or anything whose first byte is
        // not 05, is already whole.
        case AnswerRule::WholeRecord:
            return received.size() >= expectedLength;
        case AnswerRule::AnyBytes:
        case AnswerRule::NotExamined:
            return false;
    }
    return false;
}

// The order matters: 03 is tested before 00 to 02, 04 before the lid test, and the end byte last.
// With detector type 0 the lid value would be 4, which is already Semiconductor. With type 2, "05
// 06" is LidOpen.
StartAnswer classifyStartAnswer(QByteArrayView answer, qint16 detectorType) {
    if (answer.empty() || answer[0] != 0x05) {
        return StartAnswer::Unexpected;
    }
    if (answer.size() == 1) {
        return StartAnswer::Started;
    }
    // For example, "05 03 0F" counts as StartedAndEnded, but "05 03 01" is Unexpected.
    if (answer.size() > 2) {
        // The rest of the read is a count's end read of several bytes: any end byte among them
        // has ended the count, which the end read's own rule judges.
        return std::ranges::any_of(answer.sliced(1), isCountEndByte) ? StartAnswer::StartedAndEnded
                                                                     : StartAnswer::Unexpected;
    }
    // Read as unsigned so that second bytes above 0x7F compare as 128 to 255, not as negative
    // values.
    const int second = static_cast<unsigned char>(answer[1]);
    if (second == 3) {
        return StartAnswer::DetectorRemoved;
    }
    if (second <= 2) {
        return StartAnswer::DetectorReport;
    }
    if (second == 4) {
        return StartAnswer::Semiconductor;
    }
    if (second == detectorType + 4) {
        return StartAnswer::LidOpen;
    }
    // An automat whose count was short, or a reader that came late, brings the end byte with
    // the start answer.
    if (isCountEndByte(answer[1])) {
        return StartAnswer::StartedAndEnded;
    }
    return StartAnswer::Unexpected;
}

// Code 55 shares 5's start text. Any other code, for example 9, is named by its number.
QString failureGridText(qint16 code) {
    if (code == 7) {
        return QStringLiteral("PC-QRV 3 (prenos)");
    }
    if (code == 5 || code == 55) {
        return QStringLiteral("PC-QRV 3 (štart)");
    }
    return QStringLiteral("PC-QRV 3 (komunikácia - príkaz č.:%1)").arg(code);
}

// For example, method id 13 looks up 3. Id 10 is not above 10 and is looked up as it stands.
std::optional<QString> stopKeyWindowForMethod(qint16 methodId) {
    // The id plus 10 is the working-point phase of the same window.
    const qint16 id = methodId > 10 ? static_cast<qint16>(methodId - 10) : methodId;
    const MethodRow* method = MethodById(id);
    if (method == nullptr || !method->stopKeyInAnswerWaits) {
        return std::nullopt;
    }
    return method->window.toString();
}

// Unlike stopKeyWindowForMethod, the id is not reduced, so an id above 10 is looked up only under
// its own value.
std::optional<QString> failureGridWindowForMethod(qint16 methodId) {
    const MethodRow* method = MethodById(methodId);
    if (method == nullptr || !method->failureGridText) {
        return std::nullopt;
    }
    return method->window.toString();
}

// Type 1 gives code 4 and type 2 gives code 1. Every other type, 0 included, gives nothing, so no
// HV command is chosen.
std::optional<Command> MainHvCommand(qint16 detectorType) {
    switch (detectorType) {
        case 1:
            return Command::SetHvScintillation;
        case 2:
            return Command::SetHvProportional;
        default:
            return std::nullopt;
    }
}
