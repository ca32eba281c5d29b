#include "link/command_executor.h"

#include "core/conversions.h"
#include "core/helpers.h"
#include "core/power_status.h"
#include "core/program.h"
#include "core/program_end.h"
#include "link/comm_log.h"
#include "link/demonstration.h"
#include "link/executor_steps.h"
#include "link/held_stop.h"
#include "link/link_probe.h"
#include "link/measured_data.h"
#include "link/start_answer.h"
#include "link/status_byte_wait.h"
#include "platform/logging.h"

#include <QScopeGuard>

#include <algorithm>
#include <limits>
#include <utility>

namespace {

constexpr double kAnswerTimeout = kCommandAnswerSeconds;  // [s] every code but 7
constexpr double kRecordSilenceTimeout = 3.0;  // [s] command 7: no new byte for this long
constexpr int kUnansweredSendsToGiveUp = 3;    // the send whose time-out ends the call

const QString kNoEcho = QStringLiteral("Neprišla odpoveď !");
const QString kStopUnanswered = QStringLiteral("Neprišla odpoveď na príkaz STOP.");
const QString kNoAnswer = QStringLiteral("Nepřišla žiadna odpoveď !");
const QString kFailureText =
    QStringLiteral("Nastala chyba v procedúre komunikácie s automatom QRV3 !");

void showFailureBox(const QString& text) {
    ShowLinkBox(text, QStringLiteral("QRV3"), MsgIcon::Critical);
}

// A short answer is complete once the line has stayed quiet this long after its last byte:
// a few character times (a 16550 UART hands over what it holds after 4 quiet characters) and a
// margin for the scheduler. At 9600,O,8,1 that is about 5.6 ms.
constexpr double kQuietCharacters = 4;
constexpr double kQuietMargin = 0.001;  // [s]

Program& P() {
    return program();
}

void setPanel1(const QString& text) {
    P().statusBar.setText(1, text);
}

// [s] one character on the line at its settings.
double characterSeconds() {
    const SerialSettings s = parseSerialSettings(appSerial().settings()).value_or(SerialSettings{});
    const double bitsPerCharacter = 1 + s.dataBits + (s.parity == 'N' ? 0 : 1) + s.stopBits;
    return bitsPerCharacter / s.baud;
}

double quietGapSeconds() {
    return kQuietCharacters * characterSeconds() + kQuietMargin;
}

// Step 3: LastCommandText, ExpectedAnswerLength, panel 1 and the row's side effects. A code
// without a row builds nothing. False when a value does not fit its byte: the failure exit has
// then run and the call ends without sending.
bool buildCommand(CommandCall& call) {
    const CommandRow* row = call.row;
    if (row == nullptr) {
        return true;
    }
    Program& p = P();
    const std::optional<QByteArray> bytes = commandBytes(*row, call.valueHigh, call.valueLow);
    if (!bytes) {
        const qint16 bad =
            call.valueHigh < 0 || call.valueHigh > 255 ? call.valueHigh : call.valueLow;
        // The old program resumed after this fault and sent whatever stood in
        // LastCommandText; here nothing goes out and the run ends.
        CommandFailureExit(
            call.code, QStringLiteral("Hodnota %1 sa nedá poslať ako bajt (0 až 255).").arg(bad));
        p.run.RunState = 2;
        return false;
    }
    p.link.LastCommandText = *bytes;
    p.link.ExpectedAnswerLength =
        static_cast<qint16>(expectedAnswerLength(*row, p.config.ChannelCount));
    const StatusTextValues values{p.plateau.MainHv, p.plateau.AcoHv, p.counts.MeasuringTime};
    if (const auto text = commandStatusText(*row, call.valueHigh, values)) {
        setPanel1(*text);
    }
    if (call.code == static_cast<qint16>(Command::SetMeasuringTime)) {
        p.counts.SentMeasuringTime = static_cast<qint16>(call.valueHigh << 8 | call.valueLow);
    }
    if (row->rule == AnswerRule::StartAnswer) {
        p.run.RunState = 1;
        // The automat counts the time it was sent last, whatever a stopped count left here.
        if (p.counts.SentMeasuringTime) {
            p.counts.MeasuringTime = *p.counts.SentMeasuringTime;
        }
        p.counts.CountSetTime = p.counts.MeasuringTime;
    } else if (row->rule == AnswerRule::NoAnswer) {
        p.run.RunState = 2;
    }
    if (row->value == CommandValue::DishHigh) {
        p.run.CurrentDishNo = call.valueHigh;
    }
    if (row->rule == AnswerRule::WholeRecord) {
        p.progressBar.setRange(0, p.link.ExpectedAnswerLength);
        p.progressBar.setVisible(true);
    }
    return true;
}

// The supply a high-voltage command sets, if it is one; the exit tells the operator when it
// cannot take down a supply not known to be down.
bool* notKnownDownMark(const CommandCall& call) {
    LinkState& link = P().link;
    switch (static_cast<Command>(call.code)) {
        case Command::SetHvProportional:
        case Command::SetHvScintillation:
            return &link.MainHvNotKnownDown;
        case Command::SetHvSecondary:
            return &link.SecondaryHvNotKnownDown;
        default:
            return nullptr;
    }
}

constexpr qint32 kSafeHv = 10;  // [V] what the exit leaves every supply at

qint32 commandValue(const CommandCall& call) {
    return call.valueHigh << 8 | call.valueLow;
}

// A voltage above 10 V marks its supply as it goes out: the automat may take it whatever becomes
// of the answer.
void noteHighVoltageSent(const CommandCall& call) {
    if (bool* mark = notKnownDownMark(call); mark != nullptr && commandValue(call) > kSafeHv) {
        *mark = true;
    }
}

// A safe voltage is known taken only once the automat has answered its command.
void noteHighVoltageAnswered(const CommandCall& call) {
    if (bool* mark = notKnownDownMark(call); mark != nullptr && commandValue(call) <= kSafeHv) {
        *mark = false;
    }
}

// Step 5.
void countAttempt() {
    Program& p = P();
    ++p.link.AttemptCount;
    setPanel1(p.statusBar.text(1) + QStringLiteral(" (%1)").arg(p.link.AttemptCount));
}

// Command 7's progress bar follows the record at every 256th byte (256 channels) or every
// 128th (1024 or 4096 channels).
void moveTransferBar(qsizetype length) {
    Program& p = P();
    const int step = p.config.ChannelCount == 256                                     ? 256
                     : p.config.ChannelCount == 1024 || p.config.ChannelCount == 4096 ? 128
                                                                                      : 0;
    if (step > 0 && length % step == 0) {
        p.progressBar.setValue(static_cast<int>(length));
    }
}

}  // namespace

void ShowLinkBox(const QString& text, const QString& title, MsgIcon icon) {
    if (ProgramEndBegun()) {
        qCInfo(lcLink).noquote() << "box not shown, the program is ending:" << title << text;
        return;
    }
    appDialogs().message(text, title, icon);
}

void TakeIntoAnswer(const QByteArray& bytes) {
    LinkState& link = P().link;
    std::vector<double> cameAt = appSerial().lastReadArrivals();
    if (std::cmp_not_equal(cameAt.size(), bytes.size())) {
        cameAt.assign(static_cast<std::size_t>(bytes.size()),
                      -std::numeric_limits<double>::infinity());
    }
    link.AnswerBuffer += bytes;
    link.AnswerArrivals.insert(link.AnswerArrivals.end(), cameAt.begin(), cameAt.end());
}

void WaitForEventsUntil(double until) {
    appPump().processEventsWaiting(until - appClock().monotonicSeconds());
}

bool PollPowerWhenDue(PowerPollSchedule& schedule) {
    if (!schedule.due(appClock().monotonicSeconds())) {
        return false;
    }
    SwitchUpsTimerByPowerSource();
    return true;
}

// A two-byte answer that arrives in two pieces ("05" then "03") is judged whole. A stop does not
// cut it: the rest would come into the next exchange.
void CollectUntilQuiet(double deadline, const std::function<bool(QByteArrayView)>& isWhole) {
    Program& p = P();
    SerialLine& line = appSerial();
    Clock& clock = appClock();
    const double gap = quietGapSeconds();
    deadline = std::min(deadline, LineWaitBound());
    TakeIntoAnswer(line.readAll());
    double lastGrowth = clock.monotonicSeconds();
    PowerPollSchedule power;
    while (!(isWhole && isWhole(p.link.AnswerBuffer))) {
        // Until the next byte or the end of the quiet gap after the last one.
        WaitForEventsUntil(std::min(lastGrowth + gap, deadline));
        PollPowerWhenDue(power);
        const double now = clock.monotonicSeconds();
        if (line.bytesWaiting() > 0) {
            TakeIntoAnswer(line.readAll());
            lastGrowth = now;
        } else if (line.isLost() || now - lastGrowth >= gap) {
            break;
        }
        if (now > deadline) {
            break;
        }
    }
}

double LongestRecordLineSeconds() {
    return static_cast<double>(measuredRecordLength(4096)) * characterSeconds();
}

double ExchangeInFlightSeconds() {
    return LongestRecordLineSeconds() + kRecordSilenceTimeout;
}

void OweAnswer(OwedAnswer owed) {
    qCDebug(lcLink) << "command" << owed.code << "still owes" << owed.bytes << "bytes";
    P().link.OwedAnswers.push_back(owed);
}

// Bytes that came are the answers still owed, in the order they were asked for: a byte goes to
// the first owed answer that can be it (STOP's 06 and a probe's "U" only their own byte). What
// none can be belongs to no exchange.
void TakeAsOwed(QByteArrayView bytes) {
    const double now = appClock().monotonicSeconds();
    std::vector<OwedAnswer>& owed = P().link.OwedAnswers;
    for (const char b : bytes) {
        const auto to = std::ranges::find_if(
            owed, [b](const OwedAnswer& o) { return !o.only || *o.only == b; });
        if (to == owed.end()) {
            continue;
        }
        to->lastByteAt = now;
        if (--to->bytes == 0) {
            qCInfo(lcLink) << "late answer of command" << to->code << "drained";
            owed.erase(to);
        }
    }
}

namespace {

// Owed answers whose time is over come no more: later bytes are nobody's.
void forgetOverdue(double now) {
    std::erase_if(P().link.OwedAnswers, [now](const OwedAnswer& o) {
        const bool over =
            now >= o.until || (o.recordTail && now - o.lastByteAt > kRecordSilenceTimeout);
        if (over) {
            qCInfo(lcLink) << "command" << o.code << "owed" << o.bytes << "bytes that did not come";
        }
        return over;
    });
}

bool awaitsAnswers() {
    return std::ranges::any_of(P().link.OwedAnswers, &OwedAnswer::awaited);
}

// [s, monotonic clock] the next moment the time of an answer waited for is over.
double nextOwedEnd() {
    double next = std::numeric_limits<double>::infinity();
    for (const OwedAnswer& o : P().link.OwedAnswers) {
        if (!o.awaited) {
            continue;
        }
        next = std::min(next, o.until);
        if (o.recordTail) {
            next = std::min(next, o.lastByteAt + kRecordSilenceTimeout);
        }
    }
    return next;
}

}  // namespace

QByteArray DrainOwedAnswers(double deadline, bool throughStop, double notBefore) {
    Program& p = P();
    SerialLine& line = appSerial();
    Clock& clock = appClock();
    QByteArray drained;
    for (;;) {
        const double now = clock.monotonicSeconds();
        // The end's bound as it stands now: an owed status byte may be waited for a long while.
        const double until = std::min(deadline, LineWaitBound());
        if (line.bytesWaiting() > 0) {
            const QByteArray read = NoteLeftCountEnd(line.readAll());
            TakeAsOwed(read);
            drained += read;
        }
        forgetOverdue(now);
        // Once the countdown has run out, nothing but a completed count's record waits on the
        // line: a drain for anything else ends, so that the last steps have it sooner.
        const bool awaited = awaitsAnswers();
        if ((!awaited && now >= notBefore) || line.isLost() || now >= until ||
            ((p.run.RunState == 2 || ProgramIsEnding()) && !throughStop)) {
            break;
        }
        const double next = awaited ? nextOwedEnd() : notBefore;
        WaitForEventsUntil(std::min(next, until));
    }
    if (!drained.isEmpty()) {
        qCDebug(lcLink).noquote() << "late bytes drained:" << drained.toHex(' ');
    }
    return drained;
}

namespace {

// A record of the configured length may still be the first part of the other channel count's
// longer record. It is whole once the line has stayed quiet for longer than it fell quiet between
// the record's own bytes: a USB adapter or a long line delivers a record in bursts, and the one
// that ends at the configured length must not pass for its end.
constexpr double kRecordEndQuiet = 0.1;  // [s] at least
constexpr double kRecordEndGapFactor = 2.0;

// The mechanics commands (8, 9, 13 to 22) answer with one byte and then, when the mechanics are
// done, with their status byte, which comes at once when there is nothing to do. A line that
// delivers in bursts brings both in one piece: the status byte is the status-byte wait's, not
// part of the answer, which would then be refused on every attempt.
bool statusByteFollows(const CommandCall& call) {
    return call.row != nullptr && call.row->after == AfterAnswer::StatusByteWait;
}

// Reads what belongs to the answer of `call`: all that is waiting, or for a command whose
// status byte follows no more than its answer's length.
void readAnswer(const CommandCall& call) {
    LinkState& link = P().link;
    SerialLine& line = appSerial();
    if (statusByteFollows(call)) {
        TakeIntoAnswer(line.read(link.ExpectedAnswerLength - link.AnswerBuffer.size()));
    } else {
        TakeIntoAnswer(line.readAll());
    }
}

// An automat or an adapter need not fill the line (bytes sent with gaps, a slower clock, an
// adapter's buffering): a record paced down to this share of the line's rate comes whole.
constexpr double kSlowestRecordPace = 0.5;

// [s, monotonic clock] the latest moment the record asked for at `sentAt` can still be coming:
// its time at the slowest pace (the other channel count's longer record where that may follow)
// and its silence. A line that babbles holds the wait no longer.
double recordDueBy(double sentAt, int expected) {
    const int longest = isRecordOfOtherChannelCount(measuredRecordLength(4096), expected)
                            ? measuredRecordLength(4096)
                            : expected;
    return sentAt + longest * characterSeconds() / kSlowestRecordPace + kRecordSilenceTimeout;
}

// Step 10. Time is measured on the monotonic clock, so a wait across midnight neither ends
// early nor loses what it had waited (the old program re-based a seconds-since-midnight clock).
// Bytes that are waiting are looked at before the time-out is judged: an answer read late (a
// box left open, a busy machine) came in time all the same. A stop (the exit, a power failure)
// cuts no answer whose request has gone out: left on the line, it would be read as the next
// exchange's. Every wait ends by its own time all the same: an answer by its time-out, a record
// by `recordDue` or as soon as more came than the longest record (a line that babbles holds
// nothing longer), and all by the program's end. What the program's end or a record's silence cut
// short is still owed (OweAnswer).
void answerWait(const CommandCall& call, const double recordDue) {
    Program& p = P();
    LinkState& link = p.link;
    SerialLine& line = appSerial();
    Clock& clock = appClock();
    const bool record = call.row != nullptr && call.row->rule == AnswerRule::WholeRecord;
    const int expected = link.ExpectedAnswerLength;
    const bool longerRecordMayFollow =
        record && isRecordOfOtherChannelCount(measuredRecordLength(4096), expected);
    const double sentAt = clock.monotonicSeconds();
    double lastGrowth = sentAt;
    double longestGap = 0;  // [s] between two pieces of the record so far
    qsizetype lastLength = 0;
    link.AnswerTimedOut = 0;
    link.AnswerBuffer.clear();
    link.AnswerArrivals.clear();
    if (record) {
        moveTransferBar(0);
    }
    int waiting = 0;
    bool timeUp = false;  // a part of an answer has come, and its time is over
    PowerPollSchedule power;
    for (;;) {
        const double now = clock.monotonicSeconds();
        // The end's bound as it stands now: the deadline may be set during the wait.
        const double answerDue = std::min(sentAt + kAnswerTimeout, LineWaitBound());
        const double recordEnd = std::min(recordDue, LineWaitBound());
        double wakeAt = record ? lastGrowth + kRecordSilenceTimeout : answerDue;
        bool whole = false;
        if (record) {
            if (line.bytesWaiting() > 0) {
                TakeIntoAnswer(line.readAll());
            }
            const qsizetype length = link.AnswerBuffer.size();
            if (length != lastLength) {
                if (lastLength > 0) {
                    longestGap = std::max(longestGap, now - lastGrowth);
                }
                moveTransferBar(length);
                lastLength = length;
                lastGrowth = now;
                wakeAt = lastGrowth + kRecordSilenceTimeout;
            }
            if (length == expected && longerRecordMayFollow) {
                // Never beyond the record's silence time, after which no byte belongs to it.
                const double endGap =
                    std::min(kRecordSilenceTimeout,
                             std::max(kRecordEndQuiet, kRecordEndGapFactor * longestGap));
                whole = now - lastGrowth >= endGap;
                wakeAt = lastGrowth + endGap;
            } else {
                // The longer record of another channel count is whole at its last byte too.
                whole = length == expected ||
                        (length > expected && isRecordOfOtherChannelCount(length, expected));
            }
            const bool babble = length > measuredRecordLength(4096);
            if (!whole &&
                (babble || now - lastGrowth > kRecordSilenceTimeout || now >= recordEnd)) {
                link.AnswerTimedOut = 1;
            }
            wakeAt = std::min(wakeAt, recordEnd);
        } else if (now - sentAt > kAnswerTimeout || now >= answerDue) {
            // Past its time an answer is what has come: nothing is none, a part of one is judged
            // as it stands.
            if (line.bytesWaiting() == 0) {
                link.AnswerTimedOut = 1;
            } else {
                timeUp = true;
            }
        }
        PollPowerWhenDue(power);
        waiting = line.bytesWaiting();
        // Bytes of a record that wait on the line are collected by the next pass, not left there.
        const bool goOn = (record ? !whole : waiting < expected && !timeUp) &&
                          link.AnswerTimedOut != 1 && !line.isLost();
        if (!goOn) {
            break;
        }
        // The answer's bytes wake the loop as they come.
        WaitForEventsUntil(std::min(wakeAt, power.next()));
    }
    if (link.AnswerTimedOut == 1 && !line.isLost()) {
        const double now = clock.monotonicSeconds();
        if (record && link.AnswerBuffer.size() < expected && now < recordDue) {
            // A record that fell silent may still be on its way (late on a slow adapter): it is
            // given one more silence before anything goes out, so that it is not read as the
            // answer of what goes out next.
            OweAnswer(OwedAnswer::recordRest(call.code, expected - link.AnswerBuffer.size(),
                                             recordDue, now));
        } else if (!record && now < sentAt + kAnswerTimeout) {
            OweAnswer(OwedAnswer::anyByte(call.code, sentAt + kAnswerTimeout));
        }
    }
    if (!record && waiting > 0 && link.AnswerTimedOut != 1 && !line.isLost() &&
        !statusByteFollows(call)) {
        // Only an answer its rule leaves open waits out the quiet gap; one of fixed length is
        // whole at its last byte.
        const CommandRow* row = call.row;
        CollectUntilQuiet(sentAt + kAnswerTimeout, [row, expected](QByteArrayView answer) {
            return row != nullptr && isAnswerComplete(*row, answer, expected);
        });
    }
}

// Command 7 got the whole record of another channel count: the automat and the configuration
// disagree, and a repeated transfer would bring the same record. Said once; the line is fine.
CommandEnd otherChannelCountEnd(CommandCall& call) {
    Program& p = P();
    LinkState& link = p.link;
    LogCommandAnswer(call);
    const QString text = otherChannelCountText(link.AnswerBuffer.size(), link.ExpectedAnswerLength);
    qCInfo(lcLink).noquote() << "command" << call.code << "ended:" << text;
    link.AnswerTimedOut = 0;
    ShowLinkPictures(true);
    link.LinkUp = 1;
    p.progressBar.setValue(1);
    p.progressBar.setVisible(false);
    setPanel1(text);
    CommandSuccessEnd();
    p.run.RunState = 2;
    link.FailureCause = text;
    // The splash stays on top of every other window.
    CloseSplash();
    ShowLinkBox(text + QChar(13) + channelCountSettingText(), QStringLiteral("Pozor"),
                MsgIcon::Exclamation);
    return CommandEnd::OtherChannelCount;
}

// Step 13 on the last allowed send: the give-up.
void giveUpUnanswered() {
    Program& p = P();
    p.run.RunState = 2;
    ShowLinkPictures(false);
    appDesktop().setWaitPointer(false);
    p.progressBar.setVisible(false);
    if (appSerial().isOpen()) {
        appSerial().close();
    }
    p.link.LinkUp = 0;
    p.link.FailureCause = kNoAnswer;
}

CommandEnd runDemonstration(CommandCall& call) {
    Program& p = P();
    SetLinkUp(true);
    if (!buildCommand(call)) {
        return CommandEnd::FailureExit;
    }
    countAttempt();
    if (auto fault = logCommExchange(CommDirection::ToAutomat, p.link.LastCommandText, call.code)) {
        ReportCommandFault(call, *fault, false);
    }
    if (!DemonstrationBehaviour(call)) {
        SetLinkUp(false);
    }
    return CommandEnd::Demonstration;
}

// A time or a start that went into a count still running would be taken for that count's, and
// its end byte read as their answer: that count is stopped first. Nothing when the command may go
// out; a command that does not go out anyway (a stop stands) needs no STOP.
std::optional<CommandEnd> stopCountLeftRunning(const CommandCall& call) {
    Program& p = P();
    const bool timeOrStart =
        call.row != nullptr && (call.code == static_cast<qint16>(Command::SetMeasuringTime) ||
                                call.row->rule == AnswerRule::StartAnswer);
    if (!timeOrStart || p.run.RunState == 2 || StopCountThatMayRun()) {
        return std::nullopt;
    }
    if (!CountMayRun(p.link.Count)) {
        // The caller's own stop: no link failure to tell.
        p.link.FailureCause.clear();
        return CommandEnd::Stopped;
    }
    qCInfo(lcLink) << "command" << call.code << "not sent: the count left running got no STOP";
    p.link.FailureCause = kStopUnanswered;
    return CommandEnd::CountNotStopped;
}

// A start under a stop, whether its answer came or not: the count it may have begun is stopped
// (a 0F waiting ends it as completed).
CommandEnd stoppedStart(CommandCall& call, double sentAt) {
    if (StartStoppedBeforeItsAnswer(call, sentAt) == AttemptVerdict::SuccessEnd) {
        CommandSuccessEnd();
        return CommandEnd::Success;
    }
    return CommandEnd::Stopped;
}

// [s] the longest the answer of `call` takes once it has gone out: a record's line time at the
// line's rate and its silence, an echo its time-out.
double answerSeconds(const CommandCall& call) {
    if (call.row == nullptr || call.row->rule != AnswerRule::WholeRecord) {
        return kAnswerTimeout;
    }
    const int length = expectedAnswerLength(*call.row, P().config.ChannelCount);
    return length * characterSeconds() + kRecordSilenceTimeout;
}

CommandEnd runCommand(CommandCall& call) {
    Program& p = P();
    LinkState& link = p.link;
    SerialLine& line = appSerial();
    link.AttemptCount = 0;
    link.ActiveCommand = call.code;
    link.ExpectedAnswerLength = 0;
    if (p.config.CommPortNumber <= 0) {
        return runDemonstration(call);
    }
    const bool isStop = call.code == 6;
    // The record of a completed count goes out and comes whole whatever stop stands or comes: the
    // count is the dish's.
    const bool owed = call.code == static_cast<qint16>(Command::TransferData) &&
                      std::exchange(link.RecordOwed, false);
    const double answerTime = answerSeconds(call);
    for (;;) {
        const qint16 runStateBeforeProbe = p.run.RunState;
        if (!isStop && !ProbeAutomatLink(owed, answerTime)) {
            if (line.isLost()) {
                LostLineExit(call);
                return CommandEnd::LineLost;
            }
            SetLinkUp(false);
            if (p.run.RunState != 2) {
                link.FailureCause = kNoEcho;
            }
            // RunState 2, not the probe's 0: every caller reads 0 as success, and 2 ends its
            // sequence before it reads data that never came.
            p.run.RunState = 2;
            return CommandEnd::ProbeFailed;
        }
        // The probe's retry marks a count as running, as the old program's did. No count runs for
        // it: left standing after a call that starts none, the editor, the working-point window,
        // the exit's STOP and the battery check would read it as one. A start sets its own 1.
        if (p.run.RunState == 1 && runStateBeforeProbe != 1) {
            p.run.RunState = runStateBeforeProbe;
        }
        SetLinkUp(true);
        if (!buildCommand(call)) {
            return CommandEnd::FailureExit;
        }
        countAttempt();
        ShowHeldStops();
        if (isStop && !line.isOpen()) {
            // STOP has no probe to open the port for it.
            line.open();
        }
        // No command goes out whose answer could not come before the program's end: it would be
        // judged before its time, and what it brings read by nobody.
        if (appClock().monotonicSeconds() + answerTime > LineWaitBound()) {
            qCInfo(lcLink) << "command" << call.code
                           << "not sent: its answer could not come before the program's end";
            p.progressBar.setVisible(false);
            p.run.RunState = 2;
            return CommandEnd::Stopped;
        }
        qCDebug(lcLink).noquote() << "command" << call.code << "attempt" << link.AttemptCount
                                  << "out:" << link.LastCommandText.toHex(' ');
        if (call.row != nullptr && call.row->rule == AnswerRule::StartAnswer) {
            // From here on the automat may be counting, whatever becomes of the answer. Its count
            // can have begun with the call's first send.
            link.Count = AutomatCount::MayRun;
            link.RecordOwed = false;
            if (link.AttemptCount == 1) {
                link.CountStartedAt = appClock().monotonicSeconds();
            }
        }
        const double sentAt = appClock().monotonicSeconds();
        noteHighVoltageSent(call);
        if (!line.write(link.LastCommandText)) {
            if (line.isLost()) {
                LostLineExit(call);
                return CommandEnd::LineLost;
            }
            ReportCommandFault(call, line.errorString(), true);
        }
        if (auto fault =
                logCommExchange(CommDirection::ToAutomat, link.LastCommandText, call.code)) {
            ReportCommandFault(call, *fault, false);
        }
        const bool record = call.row != nullptr && call.row->rule == AnswerRule::WholeRecord;
        const double recordDue = recordDueBy(sentAt, link.ExpectedAnswerLength);
        SetCommandStopKeysEnabled(false);
        answerWait(call, recordDue);
        SetCommandStopKeysEnabled(true);
        if (line.isLost()) {
            LostLineExit(call);
            return CommandEnd::LineLost;
        }

        const bool stopped = p.run.RunState == 2;
        const bool isStart = call.row != nullptr && call.row->rule == AnswerRule::StartAnswer;
        if (record && !stopped &&
            isRecordOfOtherChannelCount(link.AnswerBuffer.size(), link.ExpectedAnswerLength)) {
            return otherChannelCountEnd(call);
        }
        if (link.AnswerTimedOut == 1) {
            qCDebug(lcLink) << "command" << call.code << "attempt" << link.AttemptCount
                            << "unanswered, collected" << link.AnswerBuffer.size() << "bytes";
            if (record) {
                // The bar lies over panel 1: left up, it would hide every status text to come.
                p.progressBar.setValue(1);
                p.progressBar.setVisible(false);
                // What is left of it is drained no longer than it can be coming.
                link.RecordTailUntil = recordDue;
            }
            // Nothing is sent again under a stop (held or standing) nor when its answer could not
            // come before the end's bound; but the record of a completed count is asked for again
            // whatever stop stands: the count is the dish's.
            if ((!owed && (stopped || !link.HeldStops.empty())) ||
                appClock().monotonicSeconds() + answerTime > LineWaitBound()) {
                setPanel1(QStringLiteral("STOP !"));
                p.run.RunState = 2;
                if (isStart) {
                    return stoppedStart(call, sentAt);
                }
                const QByteArray rest = line.readAll();
                TakeAsOwed(rest);
                link.AnswerBuffer += rest;
                qCDebug(lcLink).noquote()
                    << "command" << call.code
                    << "ended unanswered, read:" << link.AnswerBuffer.toHex(' ');
                return CommandEnd::Stopped;
            }
            setPanel1(kNoAnswer);
            if (link.AttemptCount < kUnansweredSendsToGiveUp) {
                line.close();
                continue;
            }
            giveUpUnanswered();
            return CommandEnd::NoAnswer;
        }

        ShowLinkPictures(true);
        if (stopped && isStart) {
            // The start may have begun a count, which must not run on under the next command;
            // one whose end byte 0F has come is complete.
            setPanel1(QStringLiteral("STOP !"));
            return stoppedStart(call, sentAt);
        }
        const bool wholeRecord = record && link.AnswerBuffer.size() == link.ExpectedAnswerLength;
        if (stopped && ((record && !wholeRecord) ||
                        (call.row != nullptr && call.row->rule == AnswerRule::NoAnswer))) {
            // Nothing to judge: a record of another channel count is no count's under a stop,
            // and STOP sent as a command has its stop for its own.
            setPanel1(QStringLiteral("STOP !"));
            p.progressBar.setVisible(false);
            link.AnswerBuffer += line.readAll();
            return CommandEnd::Stopped;
        }
        if (!record) {
            readAnswer(call);
        }
        qCDebug(lcLink).noquote()
            << "command" << call.code << "attempt" << link.AttemptCount
            << "in:" << link.AnswerBuffer.left(64).toHex(' ')
            << (link.AnswerBuffer.size() > 64
                    ? QStringLiteral("… (%1 bytes)").arg(link.AnswerBuffer.size())
                    : QString());
        LogCommandAnswer(call);

        // An answer that came under a stop is judged as any (a record whole, a command's echo and
        // its status byte), but nothing is sent again.
        const auto again = [&] {
            if ((p.run.RunState == 2 && !owed) ||
                appClock().monotonicSeconds() + answerTime > LineWaitBound()) {
                p.run.RunState = 2;
                return false;
            }
            return true;
        };
        switch (JudgeCommandAnswer(call)) {
            case AttemptVerdict::SuccessEnd:
                CommandSuccessEnd();
                return CommandEnd::Success;
            case AttemptVerdict::NextAttempt:
                line.close();
                if (!again()) {
                    return CommandEnd::Stopped;
                }
                continue;
            case AttemptVerdict::RepeatAttempt:
                if (!again()) {
                    return CommandEnd::Stopped;
                }
                continue;
            case AttemptVerdict::FailureExit:
                CommandFailureExit(call.code, QString());
                // RunState 2: a run must not go on with its voltage or counting time unset.
                p.run.RunState = 2;
                link.FailureCause = kFailureText;
                return CommandEnd::FailureExit;
            case AttemptVerdict::Ended:
                return CommandEnd::EndedByAnswer;
            case AttemptVerdict::Stopped:
                return CommandEnd::Stopped;
            case AttemptVerdict::CountOverrun:
                return CommandEnd::CountOverrun;
            case AttemptVerdict::LineLost:
                return CommandEnd::LineLost;
        }
    }
}

}  // namespace

CommandEnd SendAutomatCommand(qint16 code, qint16 valueHigh, qint16 valueLow) {
    Program& p = P();
    LinkState& link = p.link;
    // The power-failure countdown puts the dish back itself; a run unwinding out of its closed
    // boxes stops here, but for the record of a count that has completed, which is the dish's.
    // Past the end's bound nothing goes out at all.
    const bool owedRecord = code == static_cast<qint16>(Command::TransferData) && link.RecordOwed;
    if ((ProgramIsEnding() && !owedRecord) || LineWaitOver()) {
        qCInfo(lcLink) << "command" << code << "not sent: the program is ending";
        p.run.RunState = 2;
        return CommandEnd::Stopped;
    }
    const bool nested = link.CommandInProgress;
    if (nested && code != 6) {
        qCInfo(lcLink) << "command" << code << "refused: command" << link.ActiveCommand
                       << "is still waiting for its answer";
        setPanel1(QStringLiteral("Príkaz č.:%1 nebol vyslaný, automat ešte neodpovedal na "
                                 "predchádzajúci príkaz.")
                      .arg(code));
        return CommandEnd::Refused;
    }
    CommandCall call{code, valueHigh, valueLow, findCommand(code)};
    if (!nested) {
        if (const std::optional<CommandEnd> end = stopCountLeftRunning(call)) {
            return *end;
        }
    }
    // A STOP sent from inside another command's wait leaves that command its counters.
    const qint16 outerAttempts = link.AttemptCount;
    const qint16 outerCommand = link.ActiveCommand;
    const qint16 outerLength = link.ExpectedAnswerLength;
    link.CommandInProgress = true;
    // A command asked for during a stop does not go out and leaves the cause of the failure
    // that ended the sequence.
    if (!nested && p.run.RunState != 2) {
        link.FailureCause.clear();
    }
    CommandEnd end = CommandEnd::Success;
    {
        const auto restore = qScopeGuard([&] {
            if (nested) {
                link.AttemptCount = outerAttempts;
                link.ActiveCommand = outerCommand;
                link.ExpectedAnswerLength = outerLength;
            } else {
                link.CommandInProgress = false;
            }
        });
        end = runCommand(call);
    }
    // The command has its answer: a stop the operator asked for meanwhile acts now, and the
    // caller finds RunState 2 as after any stop.
    ActOnHeldStops();
    return end;
}

CommandValueBytes commandValueBytes(qint16 value) {
    QString hex = QString::number(static_cast<quint16>(value), 16).toUpper();
    PadHex4(hex);
    return {static_cast<qint16>(HexToLong(QStringView(hex).left(2))),
            static_cast<qint16>(HexToLong(QStringView(hex).mid(2, 2)))};
}

CommandEnd SendAutomatCommand(Command command, qint16 valueHigh, qint16 valueLow) {
    return SendAutomatCommand(static_cast<qint16>(command), valueHigh, valueLow);
}

CommandEnd SendAutomatCommandValue(Command command, qint16 value) {
    const CommandValueBytes bytes = commandValueBytes(value);
    return SendAutomatCommand(command, bytes.high, bytes.low);
}

void SetLinkUp(bool up) {
    P().link.LinkUp = up ? 1 : 0;
    ShowLinkPictures(up);
}

void ShowLinkPictures(bool up) {
    StatusBarModel& bar = P().statusBar;
    bar.setVisible(6, up);
    bar.setVisible(7, !up);
}

void SetCommandStopKeysEnabled(bool enabled) {
    Program& p = P();
    const std::optional<QString> window = stopKeyWindowForMethod(p.config.MethodId);
    if (!enabled && p.napeti.loaded) {
        p.napeti.stopKeyEnabled = false;
    }
    if (window) {
        p.methodWindows.get(*window).setToolButtonEnabled(2, enabled);
    }
    if (enabled && p.napeti.loaded) {
        p.napeti.stopKeyEnabled = true;
    }
}

void CommandSuccessEnd() {
    // The old program closed the port here; parked, the next command of the sequence does not
    // pay for an open, and what a close would have discarded is discarded all the same.
    appSerial().park();
    appDesktop().setWaitPointer(false);
}

void CommandFailureExit(qint16 code, const QString& faultDescription, bool closePort) {
    Program& p = P();
    ShowLinkPictures(false);
    appDesktop().setWaitPointer(false);
    p.progressBar.setVisible(false);
    if (closePort && appSerial().isOpen()) {
        appSerial().close();
    }
    p.link.GridMessage = failureGridText(code);
    if (const auto window = failureGridWindowForMethod(p.config.MethodId)) {
        // trasa01 discards its grid when closed; a closed one is not brought back for this.
        if (*window != QStringLiteral("trasa01") || p.methodWindows.isLoaded(*window)) {
            DishGrid& grid = p.methodWindows.get(*window).grid();
            // The dish the run handles, not a row the operator has clicked meanwhile.
            const int row = HandledRowOf(*window).value_or(grid.row());
            grid.setCol(3);
            // The mark goes in front of the operator's description, which stays readable; a
            // dish marked already keeps its text.
            const QString description = grid.cell(row, 3);
            if (description.isEmpty()) {
                grid.setCell(row, 3, p.link.GridMessage);
            } else if (!description.startsWith(p.link.GridMessage)) {
                grid.setCell(row, 3, p.link.GridMessage + u' ' + description);
            }
        }
    }
    qCInfo(lcLink) << "failure exit, command" << code << faultDescription;
    const QString text = kFailureText + QChar(13) + faultDescription;
    if (p.link.HeldFailureBoxes) {
        p.link.HeldFailureBoxes->append(text);
        return;
    }
    showFailureBox(text);
}

HoldFailureBoxes::HoldFailureBoxes() : outer_(!P().link.HeldFailureBoxes) {
    if (outer_) {
        P().link.HeldFailureBoxes.emplace();
    }
}

HoldFailureBoxes::~HoldFailureBoxes() {
    release();
}

void HoldFailureBoxes::release() {
    if (!outer_) {
        return;
    }
    outer_ = false;
    const QStringList held =
        std::exchange(P().link.HeldFailureBoxes, std::nullopt).value_or(QStringList());
    for (const QString& text : held) {
        showFailureBox(text);
    }
}

void LostLineExit(CommandCall& call) {
    Program& p = P();
    SerialLine& line = appSerial();
    // Read before the failure exit closes the port, which clears them.
    const QString device = line.deviceName();
    const QString reason = line.lostReason();
    qCInfo(lcLink).noquote() << "command" << call.code << "ended: the line" << device
                             << "is lost:" << reason;
    const QString cause =
        QStringLiteral("Spojenie s automatom cez %1 bolo prerušené !").arg(device);
    setPanel1(cause);
    call.faultReported = true;
    CommandFailureExit(
        call.code,
        QStringLiteral("Spojenie s automatom cez %1 bolo prerušené: %2.").arg(device, reason));
    if (line.isOpen()) {
        line.close();
    }
    p.run.RunState = 2;
    SetLinkUp(false);
    p.link.FailureCause = cause;
}

void ReportCommandFault(CommandCall& call, const QString& faultDescription, bool closePort) {
    if (!call.faultReported) {
        call.faultReported = true;
        CommandFailureExit(call.code, faultDescription, closePort);
        return;
    }
    qCInfo(lcLink) << "command" << call.code << "fault (reported before):" << faultDescription;
    if (closePort && appSerial().isOpen()) {
        appSerial().close();
    }
}

void LogCommandAnswer(CommandCall& call) {
    if (auto fault =
            logCommExchange(CommDirection::FromAutomat, P().link.AnswerBuffer, call.code)) {
        ReportCommandFault(call, *fault, false);
    }
}

AttemptVerdict JudgeCommandAnswer(CommandCall& call) {
    const CommandRow* row = call.row;
    if (row == nullptr) {
        return AttemptVerdict::SuccessEnd;
    }
    Program& p = P();
    LinkState& link = p.link;
    if (row->rule == AnswerRule::StartAnswer) {
        return StartAnswerContinuation(call);
    }
    if (!isAnswerAccepted(*row, link.AnswerBuffer, link.ExpectedAnswerLength)) {
        return row->attemptLimit > 0 && link.AttemptCount >= row->attemptLimit
                   ? AttemptVerdict::FailureExit
                   : AttemptVerdict::NextAttempt;
    }
    noteHighVoltageAnswered(call);
    if (row->linkUpOnAccept) {
        link.LinkUp = 1;
    }
    if (row->acceptedText != nullptr) {
        setPanel1(QString::fromUtf16(row->acceptedText));
    }
    if (row->rule == AnswerRule::WholeRecord) {
        p.progressBar.setValue(1);
        p.progressBar.setVisible(false);
    }
    if (row->after == AfterAnswer::StatusByteWait) {
        return StatusByteWait(call);
    }
    return AttemptVerdict::SuccessEnd;
}
