#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QtGlobal>

#include <optional>
#include <span>

// The command set of the automat: for each command code the bytes on the line, the
// status text, the answer it waits for and accepts, the attempt limit and what follows an
// accepted answer. Pure data and pure functions; the executor (command_executor.h) ties them to
// the line, the clock and the retries.

// The automat's command codes: every call names its command by one of these.
enum class Command : qint16 {
    SetHvProportional = 1,   // main HV of a proportional detector [V]
    SetHvSecondary = 2,      // HV of the secondary (ACO) channel [V]
    SetMeasuringTime = 3,    // [s]
    SetHvScintillation = 4,  // main HV of a scintillation detector [V]
    StartCount = 5,          // waits out the counting time and reads the end byte
    StopCount = 6,
    TransferData = 7,  // the measured-data record
    InitMechanics = 8,
    MoveDish = 9,  // dish 0 puts the dish in position back onto the conveyor
    MechanicsState = 10,
    ServiceModeOn = 11,
    ServiceModeOff = 12,
    DrawerOut = 13,
    DrawerIn = 14,
    Carousel = 15,
    ArmUp = 16,
    ArmDown = 17,
    ArmToMagazine = 18,
    ArmToProbe = 19,
    JawsOpen = 20,
    JawsClose = 21,
    ConveyorStep = 22,
    StartCountQuiet = 55,  // a start without the counting texts (the detector check)
};

// The main detector's HV command by detector type: 4 for a scintillation detector, 1 for a
// proportional one, none without a detector.
std::optional<Command> MainHvCommand(qint16 detectorType);

// The value bytes that follow the code byte.
enum class CommandValue {
    None,      // a single byte on the line (STOP, 06)
    Zero,      // two zero bytes, whatever the arguments hold
    HighLow,   // value high, value low
    DishHigh,  // the dish number as value high, then a zero byte (value low is not used)
};

// How the status text is made.
enum class CommandText {
    Fixed,          // `text` as it stands
    MainHv,         // `text` + MainHv "###0.0" + " [V]"
    AcoHv,          // `text` + AcoHv "###0.0" + " [V]"
    MeasuringTime,  // `text` + MeasuringTime "######" + " [s]"
    Dish,           // dish > 0: "Miska č." + dish "#0" + `text`; 0: the put-back text; < 0: none
};

// Which answers a command accepts.
enum class AnswerRule {
    NoAnswer,     // STOP: the wait ends at the stop; nothing is checked
    EchoByte,     // exactly the one byte `answerByte`
    StartAnswer,  // 5, 55: the start answers (classifyStartAnswer)
    WholeRecord,  // 7: exactly the expected length (1036 or 16396 bytes)
    AnyBytes,     // 11, 12: one byte or more
    AnyOneByte,   // 13 to 22: exactly one byte, any value
    NotExamined,  // 10: whatever came
};

// What follows an accepted answer.
enum class AfterAnswer {
    SuccessEnd,
    StartAnswerContinuation,  // the start answer's effects, then the counting wait
    StatusByteWait,           // the mechanics status byte: 360 s for 8 and 9, 30 s for 13 to 22
};

struct CommandRow {
    qint16 code;
    const char* name;  // the command's name, for logs
    char codeByte;     // first byte on the line
    CommandValue value;
    CommandText textKind;
    const char16_t* text;  // status text or its leading part
    AnswerRule rule;
    char answerByte;  // for EchoByte
    AfterAnswer after;
    int attemptLimit;              // the send whose refused answer runs the failure exit; 0 none
    bool linkUpOnAccept;           // LinkUp := 1 on an accepted answer
    const char16_t* acceptedText;  // panel 1 on an accepted answer; nullptr leaves it
};

// The table, one row per command code.
std::span<const CommandRow> commandTable();
// The row of a code, or nullptr for a code without a row (it builds nothing and is not checked).
const CommandRow* findCommand(qint16 code);

// ExpectedAnswerLength of a row [bytes]: 1, or for command 7 1036 with 256 channels and 16396
// with 1024 or 4096 (any other channel count is taken as 256, as the old program's test was).
int expectedAnswerLength(const CommandRow& row, int channelCount);

// The bytes on the line; nothing when a value byte that goes out lies outside 0 to 255.
std::optional<QByteArray> commandBytes(const CommandRow& row, qint16 valueHigh, qint16 valueLow);

// Program-wide values the status texts show as they stand at the call.
struct StatusTextValues {
    qint16 MainHv = 0;         // [V]
    qint16 AcoHv = 0;          // [V]
    qint16 MeasuringTime = 0;  // [s]
};
// Panel 1's text for the command, before the attempt number; nothing where the row sets none
// (a negative dish).
std::optional<QString> commandStatusText(const CommandRow& row, qint16 valueHigh,
                                         const StatusTextValues& values);

// Whether the answer is accepted by the row (for StartAnswer: only the plain start, row 1).
bool isAnswerAccepted(const CommandRow& row, QByteArrayView answer, int expectedLength);

// Whether `received` is the whole answer by the row's rule: true once no further byte could
// belong to it (its fixed length reached, or bytes that no longer answer of the rule begins
// with); false while it may still grow (a start answer's "05" before its second byte, the
// open-ended answers of 10, 11 and 12, nothing yet). Only an answer that may grow is worth the
// line's quiet gap.
bool isAnswerComplete(const CommandRow& row, QByteArrayView received, int expectedLength);

// The end bytes of a count: ended normally, broken off by the automat.
inline constexpr char kCountEndCompleted = 0x0F;
inline constexpr char kCountEndInterrupted = 0x0E;
// Whether `byte` ends a count: the one test of the counting wait, STOP and the start answer.
constexpr bool isCountEndByte(char byte) {
    return byte == kCountEndCompleted || byte == kCountEndInterrupted;
}

// The start answers, tested in this order; the first match wins.
enum class StartAnswer {
    Started,          // 05
    DetectorRemoved,  // 05 03
    DetectorReport,   // 05 00, 05 01, 05 02: the second byte is the detector type
    Semiconductor,    // 05 04
    LidOpen,          // 05 followed by DetectorType + 4
    StartedAndEnded,  // 05 and the end byte (0F or 0E) in one read, or 05 and more than one
                      // byte with an end byte among them: the count is already over
    Unexpected,       // anything else
};
StartAnswer classifyStartAnswer(QByteArrayView answer, qint16 detectorType);

// GridMessage of the failure exit: "PC-QRV 3 (prenos)" for 7, "PC-QRV 3 (štart)" for 5 and 55,
// else "PC-QRV 3 (komunikácia - príkaz č.:" + code + ")".
QString failureGridText(qint16 code);

// The method window whose stop key the command waits disable, by MethodId (the id plus 10 is
// the same window in its working-point phase); nothing for the ids without one.
std::optional<QString> stopKeyWindowForMethod(qint16 methodId);
// The method window whose grid the failure exit writes into, by MethodId: Mereni1, Mereni3 and
// Mereni4 for 1, 3 and 5, and trasa01 for 2, the Ra-226 window, like the others.
std::optional<QString> failureGridWindowForMethod(qint16 methodId);
