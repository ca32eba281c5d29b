#include "link/start_answer.h"

#include "core/numbers.h"
#include "core/program.h"
#include "link/comm_log.h"
#include "link/held_stop.h"
#include "link/link_probe.h"
#include "platform/logging.h"

#include <QScopedValueRollback>

#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>

namespace {

// A refused start answer on one of the first three sends still begins the counting wait; from
// the fourth send on it runs the failure exit.
constexpr int kSendsBeforeStartFailure = 3;
// [s] past the set counting time after which the program stops the count itself.
constexpr double kOverrunSeconds = 60.0;
// [s] bound of the read of the end byte on a line that never falls quiet.
constexpr double kEndByteReadLimit = 5.0;
// The code whose answer a count's end byte is, for its log line.
constexpr qint16 kStartCode = static_cast<qint16>(Command::StartCount);

// [s] after the remaining time has passed a half second: the wait wakes when the new text is
// there to show.
constexpr double kTextChangeMargin = 0.005;

Program& P() {
    return program();
}

void setPanel1(const QString& text) {
    P().statusBar.setText(1, text);
}

// Panel 1 keeps its text when it would not change: the counting wait polls far more often than
// its text changes, and each change repaints the status bar.
void showPanel1(const QString& text) {
    if (P().statusBar.text(1) != text) {
        setPanel1(text);
    }
}

// A start answer that began a count.
void started() {
    setPanel1(QStringLiteral("ŠTART - prišla odpověď."));
    P().link.LinkUp = 1;
    P().run.RunState = 1;
}

void critical(const QString& text, const QString& title) {
    ShowLinkBox(text, title, MsgIcon::Critical);
}

bool quietStart(const CommandCall& call) {
    return call.code == 55;
}

// The end of a refused start: port closed, the default pointer, LinkUp 1.
AttemptVerdict endRefusedStart(qint16 runState) {
    Program& p = P();
    if (appSerial().isOpen()) {
        appSerial().close();
    }
    p.run.RunState = runState;
    appDesktop().setWaitPointer(false);
    p.link.LinkUp = 1;
    return AttemptVerdict::Ended;
}

qint16 countedWholeSeconds(float elapsed) {
    return static_cast<qint16>(
        std::min<double>(RoundHalfEven(elapsed), std::numeric_limits<qint16>::max()));
}

// How long a count may have counted by the time it ended.
enum class CountedUpTo {
    // The automat counts no longer than it was set to: an end read late (a STOP sent again, an
    // end byte held up on the line) does not lengthen the count.
    SetTime,
    // The program's own STOP 60 s past the set time: what the wait counted stands.
    Overrun,
};

// The one rule for MeasuringTime at the end of a count, whoever saw the end: the set time stands
// only when the automat's end byte says the count completed (0F). A count stopped, given up,
// lost with the line, broken off by the automat (0E) or ended by bytes the program does not
// know keeps the seconds the wait counted, for its record and its texts.
void keepTimeOfCountEnd(QByteArrayView endRead, CountedUpTo limit = CountedUpTo::SetTime) {
    CountResults& counts = P().counts;
    if (classifyCountEndByte(endRead) == CountEndByte::Completed) {
        counts.MeasuringTime = counts.CountSetTime;
        return;
    }
    const qint16 counted = countedWholeSeconds(counts.ElapsedTime);
    counts.MeasuringTime =
        limit == CountedUpTo::SetTime ? std::min(counted, counts.CountSetTime) : counted;
}

void pollPowerDuringCount(PowerPollSchedule& schedule) {
    if (PollPowerWhenDue(schedule) && P().config.UpsModeOn == -1) {
        CheckUpsDuringRun();
    }
}

// The line went away during the count: what was counted is kept, nothing is stopped over a
// line that is gone.
AttemptVerdict lostDuringCount(CommandCall& call) {
    Program& p = P();
    qCDebug(lcLink) << "line lost after" << p.counts.ElapsedTime << "s of the count";
    keepTimeOfCountEnd({});
    LostLineExit(call);
    return AttemptVerdict::LineLost;
}

// The count's end as the bytes read at its end tell it (classifyCountEndByte); `answer` is what
// came, already logged.
AttemptVerdict endOfCount(QByteArrayView answer, CountedUpTo limit = CountedUpTo::SetTime) {
    Program& p = P();
    NoteCountEnd(answer);
    keepTimeOfCountEnd(answer, limit);
    switch (classifyCountEndByte(answer)) {
        case CountEndByte::Completed:
            setPanel1(QStringLiteral("Meranie bolo úspěšne ukončené..."));
            p.link.RecordOwed = true;
            // A stop that came while the end byte was read still stands: it ends the series
            // once the completed count's record has come.
            if (p.run.RunState != 2) {
                p.run.RunState = 0;
            }
            return AttemptVerdict::SuccessEnd;
        case CountEndByte::Interrupted:
            critical(QStringLiteral("Meranie bolo preušené ...,"), QStringLiteral("Pozor..."));
            if (p.run.RunState == 1) {
                StopMeasurement();
            }
            p.run.RunState = 2;
            break;
        case CountEndByte::Unknown:
        case CountEndByte::Nothing:
            critical(QStringLiteral("Meranie bylo prerušen0, neznámz stav automatu !"),
                     QStringLiteral("Pozor..."));
            p.run.RunState = 2;
            break;
    }
    CommandSuccessEnd();
    return AttemptVerdict::Ended;
}

AttemptVerdict judgeEndByte(CommandCall& call) {
    LinkState& link = P().link;
    link.AnswerBuffer.clear();
    link.AnswerArrivals.clear();
    CollectUntilQuiet(appClock().monotonicSeconds() + kEndByteReadLimit);
    if (appSerial().isLost()) {
        return lostDuringCount(call);
    }
    qCDebug(lcLink).noquote() << "count end:" << link.AnswerBuffer.toHex(' ');
    LogCommandAnswer(call);
    return endOfCount(link.AnswerBuffer);
}

// At a stop, the bytes that came before the wait saw it, judged as every end read: an end byte
// among them ended the count (a STOP now would be answered after it, for the next exchange to
// read). Bytes without one end no count: they go, and the stop sends its STOP.
QByteArray waitingEndByte(CommandCall& call) {
    const QByteArray end = TakeCountEndWaiting(CountEndOf::Count, &call);
    if (!end.isEmpty()) {
        P().link.AnswerBuffer = end;
    }
    return end;
}

// The seconds counted end where STOP's exchange saw the count end: a STOP that got its answer
// only after a send or two lost on the line stopped the count that much later.
void countUntilStopped(const StopOutcome& stop, double countStart) {
    if (stop.countEndedAt) {
        P().counts.ElapsedTime = static_cast<float>(*stop.countEndedAt - countStart);
    }
}

// A stop during the count, which began at `countStart` [s, monotonic clock]. STOP's exchange may
// read the end byte of a count that ended just before it. A count whose end byte 0F had come,
// waiting at the stop or read by STOP, is complete whatever stop came: SuccessEnd with the stop
// standing (RunState 2), and its record is owed.
AttemptVerdict stopCount(CommandCall& call, double countStart) {
    Program& p = P();
    qCDebug(lcLink) << "count stopped after" << p.counts.ElapsedTime << "s";
    StopOutcome stop;
    stop.countEnd = waitingEndByte(call);
    if (stop.countEnd.isEmpty()) {
        stop = StopMeasurement();
        countUntilStopped(stop, countStart);
    }
    p.run.RunState = 2;
    if (classifyCountEndByte(stop.countEnd) == CountEndByte::Completed) {
        qCDebug(lcLink) << "the count had completed before the stop";
        p.link.AnswerBuffer = stop.countEnd;
        return endOfCount(stop.countEnd);
    }
    // A STOP that got no answer has stopped nothing: its own text stays.
    if (stop.answered || !stop.countEnd.isEmpty()) {
        setPanel1(QStringLiteral("Meranie bolo ukončené príkazom STOP !"));
    }
    keepTimeOfCountEnd(stop.countEnd);
    appDesktop().setWaitPointer(false);
    return AttemptVerdict::Stopped;
}

// No end byte 60 s past the set time: the program stops the count itself. An end byte that
// STOP's exchange reads ahead of its answer ended the count just then: the count is judged by
// it, as by any end byte. A stop of the operator's that acted while STOP waited is a stop, which
// ends the series, not an overrun, after which it goes on; so is a STOP that got no answer to any
// of its sends: the automat may be counting on, and the series must not fetch its record, move
// its dish and start the next count under it.
AttemptVerdict overrun(double countStart) {
    Program& p = P();
    RunVariables& run = p.run;
    CountResults& counts = p.counts;
    qCInfo(lcLink) << "no end byte" << counts.ElapsedTime << "s into a count of"
                   << counts.MeasuringTime << "s: stopped by the program";
    setPanel1(QStringLiteral("Meranie bolo ukončené z PC."));
    const int operatorStops = p.link.OperatorStops;
    StopOutcome stop;
    bool stopSent = false;
    const auto stopTheCount = [&p, &stop, &stopSent, countStart] {
        stopSent = true;
        // STOP waits for its answer: a stop asked for meanwhile is held.
        const QScopedValueRollback ownStop(p.link.CountingWaitTakesStop, false);
        stop = StopMeasurement();
        countUntilStopped(stop, countStart);
    };
    if (run.RunState == 1) {
        stopTheCount();
    }
    // A stop held through it acts in the count, which sends its STOP as at any stop while the
    // automat may still be counting: the program's STOP got no answer. A way out that came while
    // that STOP waited (the exit, a power failure) is a stop just as well.
    ActOnHeldStops();
    const bool stopCame =
        p.link.OperatorStops != operatorStops || (stopSent && stop.stopStood) || ProgramEndBegun();
    if (stopCame && classifyCountEndByte(stop.countEnd) == CountEndByte::Completed) {
        // The count had completed: it keeps its record, owed, with the stop standing.
        run.RunState = 2;
        p.link.AnswerBuffer = stop.countEnd;
        return endOfCount(stop.countEnd, CountedUpTo::Overrun);
    }
    if (stopCame) {
        if (stop.countEnd.isEmpty() && CountMayRun(p.link.Count)) {
            stopTheCount();
        }
        appSerial().close();
        run.RunState = 2;
        keepTimeOfCountEnd(stop.countEnd, CountedUpTo::Overrun);
        return AttemptVerdict::Stopped;
    }
    if (!stop.countEnd.isEmpty()) {
        qCInfo(lcLink).noquote() << "the program's STOP met the count's end byte"
                                 << stop.countEnd.toHex(' ');
        // Its STOP has been answered: the count ended by its end byte, and the 0E box sends none.
        run.RunState = 0;
        p.link.AnswerBuffer = stop.countEnd;
        return endOfCount(stop.countEnd, CountedUpTo::Overrun);
    }
    keepTimeOfCountEnd({}, CountedUpTo::Overrun);
    appSerial().close();
    if (stopSent && !stop.answered && CountMayRun(p.link.Count)) {
        qCInfo(lcLink) << "the program's STOP got no answer: the series ends";
        run.RunState = 2;
        return AttemptVerdict::Stopped;
    }
    run.RunState = 4;
    p.link.RecordOwed = true;
    return AttemptVerdict::CountOverrun;
}

// Waits out the count: until a byte arrives, RunState becomes 2, or the set time plus 60 s
// have passed with neither. Time runs on the monotonic clock, so a count across midnight goes on
// from what it had counted.
AttemptVerdict countingWait(CommandCall& call) {
    Program& p = P();
    RunVariables& run = p.run;
    CountResults& counts = p.counts;
    SerialLine& line = appSerial();
    Clock& clock = appClock();
    const double start = clock.monotonicSeconds();
    const qint16 setTime = counts.CountSetTime;
    counts.ElapsedTime = 0;
    PowerPollSchedule power;
    // A stop acts at once while the count runs, and leaves its STOP to this wait; one held while
    // the start waited for its answer acts at the first poll.
    QScopedValueRollback takesStop(p.link.CountingWaitTakesStop, true);
    for (;;) {
        const double now = clock.monotonicSeconds();
        counts.ElapsedTime = static_cast<float>(now - start);
        const double remaining = setTime - counts.ElapsedTime;
        if (line.bytesWaiting() == 0 && !line.isLost()) {
            ActOnHeldStops();
        }
        // What came while the wait was held (a box left open during the count) is looked at
        // before the clock: an end byte that is waiting ended the count, however late it is
        // read.
        const bool ended = line.bytesWaiting() > 0 || run.RunState == 2 || line.isLost();
        if (!ended && remaining < -kOverrunSeconds) {
            return overrun(start);
        }
        showPanel1(countingStatusText(remaining, run.RepetitionIndex, run.CurrentDishNo));
        if (ended) {
            break;
        }
        // The power poll's interval is longer than a shown second: it is due at one of these
        // wake-ups and needs none of its own.
        pollPowerDuringCount(power);
        // Until the end byte, a key or a timer, and at the latest the next shown second.
        const double overrunAt = start + setTime + kOverrunSeconds;
        WaitForEventsUntil(std::min(now + secondsToNextCountingText(remaining), overrunAt));
    }
    // What follows the count (STOP, the end byte) waits for answers again.
    p.link.CountingWaitTakesStop = false;
    if (line.isLost()) {
        return lostDuringCount(call);
    }
    if (run.RunState == 2) {
        return stopCount(call, start);
    }
    return judgeEndByte(call);
}

}  // namespace

AttemptVerdict StartAnswerContinuation(CommandCall& call) {
    Program& p = P();
    const QByteArray& answer = p.link.AnswerBuffer;
    const StartAnswer kind = classifyStartAnswer(answer, p.config.DetectorType);
    switch (kind) {
        case StartAnswer::Started:
            started();
            return countingWait(call);
        case StartAnswer::StartedAndEnded: {
            // The count is over already: waiting for an end byte that came would run the count
            // out to its set time + 60 s and stop it. The log holds both bytes as they came.
            started();
            p.counts.ElapsedTime = 0;
            qCDebug(lcLink).noquote() << "start answer and end byte together:" << answer.toHex(' ');
            p.link.AnswerBuffer = answer.sliced(1);
            return endOfCount(p.link.AnswerBuffer);
        }
        case StartAnswer::DetectorRemoved:
            critical(QStringLiteral("Bol odobratý detektor, meranie bude ukončené."),
                     QStringLiteral("Chyba!"));
            return endRefusedStart(2);
        case StartAnswer::DetectorReport: {
            const auto reported = static_cast<qint16>(static_cast<quint8>(answer[1]));
            if (reported == p.config.DetectorType) {
                // The automat asks for the start again; an automat that keeps asking must not
                // hold the program here for ever.
                return p.link.AttemptCount > kSendsBeforeStartFailure
                           ? AttemptVerdict::FailureExit
                           : AttemptVerdict::RepeatAttempt;
            }
            const QString text = QStringLiteral("Bol zmenený detektor, štart musí byť opakovaný.");
            if (quietStart(call)) {
                setPanel1(text);
            } else {
                CloseSplash();
                critical(text, QStringLiteral("Pozor!"));
            }
            p.config.DetectorType = reported;
            return endRefusedStart(2);
        }
        case StartAnswer::Semiconductor:
            p.config.DetectorType = 0;
            setPanel1(
                QStringLiteral("Byl změněn detektor na polovodičový, start nebyl proveden z "
                               "důvodu nevyčerpání komory."));
            // Not 0: every caller reads 0 as a count that ended normally and would fetch data
            // of a count that never ran.
            return endRefusedStart(2);
        case StartAnswer::LidOpen: {
            const QString text = QStringLiteral("Je otvorené víko, meranie nebolo naštartované!");
            if (quietStart(call)) {
                setPanel1(text);
            } else {
                critical(text, QStringLiteral("Pozor..."));
            }
            return endRefusedStart(2);
        }
        case StartAnswer::Unexpected: {
            // Its 05 lost, the answer may be the count's end already (a short count): taken as
            // an answer the program does not know, it would leave the count's wait waiting for
            // an end byte that has come. Judged by when it came, as a left count's end.
            const std::vector<double>& arrivals = p.link.AnswerArrivals;
            const std::span<const double> cameAt = std::cmp_equal(arrivals.size(), answer.size())
                                                       ? std::span<const double>(arrivals)
                                                       : std::span<const double>();
            if (const auto end = countEndByteOf(CountEndOf::LeftCount, answer, cameAt)) {
                qCInfo(lcLink).noquote() << "start answer" << answer.toHex(' ')
                                         << "holds the count's end: its 05 was lost";
                started();
                p.counts.ElapsedTime =
                    static_cast<float>(appClock().monotonicSeconds() - p.link.CountStartedAt);
                p.link.AnswerBuffer = QByteArray(1, *end);
                return endOfCount(p.link.AnswerBuffer);
            }
            if (p.link.AttemptCount > kSendsBeforeStartFailure) {
                return AttemptVerdict::FailureExit;
            }
            return countingWait(call);
        }
    }
    return AttemptVerdict::FailureExit;
}

AttemptVerdict StartStoppedBeforeItsAnswer(CommandCall& call, double sentAt) {
    Program& p = P();
    p.link.AnswerBuffer.clear();
    p.counts.ElapsedTime = static_cast<float>(appClock().monotonicSeconds() - sentAt);
    return stopCount(call, sentAt);
}

std::optional<char> firstCountEndByte(QByteArrayView bytes) {
    const auto end = std::ranges::find_if(bytes, isCountEndByte);
    if (end == bytes.end()) {
        return std::nullopt;
    }
    return *end;
}

void NoteCountEnd(QByteArrayView endRead) {
    AutomatCount& count = P().link.Count;
    if (!CountMayRun(count)) {
        return;
    }
    switch (classifyCountEndByte(endRead)) {
        case CountEndByte::Completed:
            count = AutomatCount::Completed;
            break;
        case CountEndByte::Interrupted:
            count = AutomatCount::BrokenOff;
            break;
        case CountEndByte::Unknown:
        case CountEndByte::Nothing:
            break;
    }
}

std::optional<char> countEndByteOf(CountEndOf of, QByteArrayView bytes,
                                   std::span<const double> arrivals) {
    if (of == CountEndOf::Count) {
        return firstCountEndByte(bytes);
    }
    const Program& p = P();
    const double setTimeRun = p.link.CountStartedAt + p.counts.CountSetTime;
    for (qsizetype i = 0; i < bytes.size(); ++i) {
        const bool cameAfterSetTime = std::cmp_less(i, arrivals.size()) &&
                                      arrivals[static_cast<std::size_t>(i)] >= setTimeRun;
        if (bytes[i] == kCountEndInterrupted ||
            (bytes[i] == kCountEndCompleted && cameAfterSetTime)) {
            return bytes[i];
        }
    }
    return std::nullopt;
}

QByteArray NoteCountEndAmong(CountEndOf of, QByteArrayView bytes, std::span<const double> arrivals,
                             CommandCall* call) {
    if (bytes.isEmpty() || !CountMayRun(P().link.Count)) {
        return {};
    }
    const std::optional<char> end = countEndByteOf(of, bytes, arrivals);
    qCDebug(lcLink).noquote() << "read while the count may run:" << bytes.toByteArray().toHex(' ')
                              << (end ? "holds its end" : "ends it not");
    if (!end) {
        return {};
    }
    const QByteArray endByte(1, *end);
    LogCountEnd(endByte, call);
    return endByte;
}

void LogCountEnd(QByteArrayView endByte, CommandCall* call) {
    if (const auto fault = logCommExchange(CommDirection::FromAutomat, endByte, kStartCode)) {
        if (call != nullptr) {
            ReportCommandFault(*call, *fault, false);
        } else {
            qCInfo(lcLink) << "count end not logged:" << *fault;
        }
    }
    NoteCountEnd(endByte);
}

QByteArray TakeCountEndWaiting(CountEndOf of, CommandCall* call) {
    SerialLine& line = appSerial();
    const QByteArray waiting = !line.isOpen()            ? line.readParked()
                               : line.bytesWaiting() > 0 ? line.readAll()
                                                         : QByteArray();
    return NoteCountEndAmong(of, waiting, line.lastReadArrivals(), call);
}

QByteArray NoteLeftCountEnd(QByteArray read) {
    NoteCountEndAmong(CountEndOf::LeftCount, read, appSerial().lastReadArrivals());
    return read;
}

CountEndByte classifyCountEndByte(QByteArrayView bytes) {
    if (bytes.isEmpty()) {
        return CountEndByte::Nothing;
    }
    const std::optional<char> end = firstCountEndByte(bytes);
    if (!end) {
        return CountEndByte::Unknown;
    }
    return *end == kCountEndCompleted ? CountEndByte::Completed : CountEndByte::Interrupted;
}

double secondsToNextCountingText(double remainingSeconds) {
    // The shown whole seconds change where the remaining time passes a half second.
    const double halfSecond = std::floor(remainingSeconds - 0.5) + 0.5;
    return remainingSeconds - halfSecond + kTextChangeMargin;
}

QString countingStatusText(double remainingSeconds, qint16 repetition, qint16 dish) {
    // Past its time a count has nothing left; a negative remainder only confused the operator.
    return QStringLiteral("Prebieha meranie, zostávajúci čas:") +
           FormatNumber(std::max(0.0, remainingSeconds), u"#####0") +
           QStringLiteral(" s    Opakované meranie č.:") + FormatNumber(repetition, u"###0") +
           QStringLiteral("   Miska č.") + FormatNumber(dish, u"#0");
}
