#include "link/link_probe.h"

#include "core/program.h"
#include "core/program_end.h"
#include "link/comm_log.h"
#include "link/executor_steps.h"
#include "link/held_stop.h"
#include "link/start_answer.h"
#include "platform/logging.h"

#include <QScopeGuard>

#include <algorithm>
#include <limits>
#include <vector>

namespace {

constexpr int kProbeSends = 4;
constexpr double kProbeWait = 1.0;  // [s] after each "U"
constexpr double kStopWait = kStopAnswerSeconds;
constexpr int kStopSendsWhileCounting = 3;
// [s] how much later than its 3 s an answer of STOP's that a line held up may still come
constexpr double kLateAnswerMargin = 0.5;
constexpr char kProbeByte = 'U';
constexpr char kStopByte = 0x06;
const QString kStopUnanswered = QStringLiteral("Neprišla odpoveď na príkaz STOP.");

void setPanel1(const QString& text) {
    program().statusBar.setText(1, text);
}

void setMenuState(qint16 mode) {
    SetMenuState(mode);
}

QString probeText(int send) {
    return QStringLiteral("Kontrola komunikácie (%1)").arg(send);
}

// Marks the line as busy for the length of an exchange that is not a command call; restores
// what it found, so that a STOP inside a command's wait leaves the command its mark.
auto lineBusyScope() {
    LinkState& link = program().link;
    const bool before = link.CommandInProgress;
    link.CommandInProgress = true;
    return qScopeGuard([&link, before] { link.CommandInProgress = before; });
}

// The bytes STOP's exchange reads. Ahead of its answer they are judged as every end read of a
// count: the first end byte (0F, 0E) is the count's end (of a count left running, the first that
// can be its end by when it came: `of`); the automat's answer to STOP is its own 06. A STOP sent
// again owes one 06 per send: an answer held up past its send's 3 s comes beside the next send's,
// and each further 06 is STOP's too, never the next exchange's. Once every send has its 06, what
// follows is judged by no one, in the same read as in a later one: STOP has stopped the count, and
// however the line splits the bytes, the count ends the same way. Bytes that were waiting before
// STOP went out are no answer to it, whatever they are. Everything else belongs to no exchange and
// goes.
struct StopBytes {
    CountEndOf of = CountEndOf::Count;
    QByteArray countEnd;  // the count's end byte, or empty
    int sent = 0;         // STOPs gone out
    int answers = 0;      // their 06s read, one per send at most

    bool answered() const { return answers > 0; }

    // `arrivals`: when each of `bytes` can have come at the earliest.
    void take(QByteArrayView bytes, std::span<const double> arrivals, bool beforeStop) {
        if (beforeStop) {
            noteCountEnd(bytes, arrivals);
            return;
        }
        while (!bytes.isEmpty() && answers < sent) {
            const qsizetype answerAt = bytes.indexOf(kStopByte);
            noteCountEnd(answerAt < 0 ? bytes : bytes.first(answerAt), arrivals);
            if (answerAt < 0) {
                return;
            }
            arrivals =
                arrivals.subspan(std::min(arrivals.size(), static_cast<std::size_t>(answerAt + 1)));
            if (++answers > 1) {
                qCInfo(lcLink) << "STOP: answer" << answers << "of" << sent
                               << "sends read as STOP's own";
            }
            bytes = bytes.sliced(answerAt + 1);
            if (answers >= sent) {
                if (!bytes.isEmpty()) {
                    qCDebug(lcLink).noquote() << "STOP: bytes after its answer not judged:"
                                              << bytes.toByteArray().toHex(' ');
                }
                return;
            }
        }
    }

private:
    void noteCountEnd(QByteArrayView bytes, std::span<const double> arrivals) {
        if (countEnd.isEmpty()) {
            const std::optional<char> end = countEndByteOf(of, bytes, arrivals);
            if (end) {
                countEnd = QByteArray(1, *end);
            }
        }
    }
};

QString stopText(int send) {
    const QString text = QStringLiteral("Stop merania");
    return send == 1 ? text : text + QStringLiteral(" (%1)").arg(send);
}

// STOP's exchange: the byte 06, its log line and the wait for its answer. A count that ended
// just before STOP reached the automat has sent its end byte first, maybe behind a byte of no
// exchange: that byte is the count's end (logged as the automat's), and STOP waits on for its
// own answer. While the count may still run, a STOP lost on the line is sent again: the automat
// would count on, and its end byte would come in the middle of the next exchange.
StopOutcome sendStop(CountEndOf of) {
    Program& p = program();
    LinkState& link = p.link;
    SerialLine& line = appSerial();
    Clock& clock = appClock();
    // What came while the line was parked, which the open discards, may be the end of a count
    // nobody waited for.
    NoteLeftCountEnd(line.readParked());
    if (!line.isOpen() && !line.open()) {
        qCDebug(lcLink) << "STOP: port not open:" << line.errorString();
    }
    StopOutcome outcome;
    StopBytes came;
    came.of = of;
    std::optional<double> endByteAt;  // [s] when the count's end byte was read
    std::vector<double> sentAt;       // [s] each send
    const auto take = [&](QByteArrayView bytes, bool beforeStop) {
        came.take(bytes, line.lastReadArrivals(), beforeStop);
        if (!came.countEnd.isEmpty() && !endByteAt) {
            endByteAt = clock.monotonicSeconds();
        }
    };
    if (line.bytesWaiting() > 0) {
        const QByteArray waiting = line.readAll();
        qCDebug(lcLink).noquote() << "STOP: waiting before it:" << waiting.toHex(' ');
        take(waiting, true);
    }
    const int sends = CountMayRun(link.Count) ? kStopSendsWhileCounting : 1;
    const QByteArray stop(1, kStopByte);
    // Reads until `answers` 06s have come, the line is lost or `until` [s] has passed.
    const auto awaitAnswers = [&](int answers, double until) {
        for (;;) {
            if (line.bytesWaiting() > 0) {
                const QByteArray bytes = line.readAll();
                qCDebug(lcLink).noquote() << "STOP in:" << bytes.toHex(' ');
                take(bytes, false);
            }
            // The end's bound as it stands now: the deadline may be set during the wait.
            const double end = std::min(until, LineWaitBound());
            if (came.answers >= answers || line.isLost() || clock.monotonicSeconds() > end) {
                return;
            }
            WaitForEventsUntil(end);
        }
    };
    for (;;) {
        if (clock.monotonicSeconds() + kStopWait > LineWaitBound()) {
            qCInfo(lcLink) << "STOP not sent: its answer could not come before the program's end";
            break;
        }
        const int send = ++came.sent;
        SetLinkUp(true);
        setPanel1(stopText(send));
        qCDebug(lcLink).noquote() << "STOP" << send << "out:" << stop.toHex(' ');
        line.write(stop);  // a failed send is passed over: no answer follows
        sentAt.push_back(clock.monotonicSeconds());
        if (const auto fault = logCommExchange(CommDirection::ToAutomat, stop, 6)) {
            // A stop must not wait on the log: it goes on without its line.
            qCInfo(lcLink) << "STOP not logged:" << *fault;
        }
        if (!line.isOpen()) {
            break;
        }
        // A lost port is left open, so the next command's probe reports it.
        awaitAnswers(1, sentAt.back() + kStopWait);
        if (came.answered()) {
            if (send > 1) {
                // The answers the earlier sends still owe come within this send's 3 s, or a
                // little later: the first came after its own send's 3 s, and a line that holds
                // one answer up holds the next alike. A 06 left coming would be read as the next
                // command's answer or status byte.
                awaitAnswers(send, sentAt.back() + kStopWait + kLateAnswerMargin);
            }
            break;
        }
        // An end byte has ended the count: nothing is left for a STOP to stop.
        if (!came.countEnd.isEmpty() || line.isLost() || send == sends) {
            break;
        }
        qCInfo(lcLink) << "STOP" << send << "got no answer: sent again";
    }
    // The answers of the sends that got none may still come after the wait: the automat answers
    // the sends it heard in order, so the later sends are the ones still owed.
    for (std::size_t send = static_cast<std::size_t>(came.answers); send < sentAt.size(); ++send) {
        const double until = sentAt[send] + kStopWait + kLateAnswerMargin;
        if (until > clock.monotonicSeconds()) {
            OweAnswer(OwedAnswer::oneByte(6, kStopByte, until));
        }
    }
    link.AnswerBuffer = came.answered() ? stop : QByteArray();
    outcome.answered = came.answered();
    outcome.countEnd = came.countEnd;
    // An end byte decides the count at the moment it came, whatever came before it or in the
    // same read. Otherwise the automat answers each STOP it hears: k answers to n sends prove k
    // sends heard, so the count had stopped by send n - k + 1 at the latest.
    if (endByteAt) {
        outcome.countEndedAt = endByteAt;
    } else if (came.answered()) {
        outcome.countEndedAt = sentAt[static_cast<std::size_t>(came.sent - came.answers)];
    }
    if (!came.countEnd.isEmpty()) {
        LogCountEnd(came.countEnd);
    }
    if (CountMayRun(link.Count)) {
        link.Count = came.answered() ? AutomatCount::Stopped : AutomatCount::StopUnanswered;
    }
    outcome.stopStood = p.run.RunState == 2;
    p.run.RunState = 2;
    if (!came.answered()) {
        ++link.UnansweredStops;
        setPanel1(kStopUnanswered);
        return outcome;
    }
    setPanel1(QStringLiteral("Prišla odpoveď - stav STOP."));
    setMenuState(p.config.DetectorType != 0 ? 1 : 3);
    appDesktop().setWaitPointer(false);
    return outcome;
}

int owedEchoes() {
    return static_cast<int>(std::ranges::count_if(
        program().link.OwedAnswers, [](const OwedAnswer& o) { return o.only == kProbeByte; }));
}

// The echo is a single "U"; an automat that answers late sends the echoes of earlier sends it
// heard with it, one "U" for each.
bool isEcho(QByteArrayView answer) {
    const qsizetype echoes = answer.count(kProbeByte);
    return echoes == answer.size() && echoes >= 1 && echoes <= owedEchoes() + 1;
}

// The echoes of earlier sends that the automat heard come right behind this one's: taken within
// a probe's second, so that none is read as the next command's answer.
void takeLateEchoes() {
    SerialLine& line = appSerial();
    Clock& clock = appClock();
    const double until = std::min(clock.monotonicSeconds() + kProbeWait, LineWaitBound());
    while (owedEchoes() > 0 && !line.isLost()) {
        if (line.bytesWaiting() > 0) {
            TakeAsOwed(NoteLeftCountEnd(line.readAll()));
            continue;
        }
        if (clock.monotonicSeconds() >= until) {
            break;
        }
        WaitForEventsUntil(until);
    }
}

}  // namespace

bool ProbeAutomatLink(bool throughStop, double answerSeconds) {
    Program& p = program();
    LinkState& link = p.link;
    SerialLine& line = appSerial();
    Clock& clock = appClock();
    link.LastCommandText = QByteArray(1, kProbeByte);
    setPanel1(probeText(1));
    // Once the countdown has run out nothing but a completed count's record waits on the line.
    const auto stopped = [&p, throughStop] {
        return (p.run.RunState == 2 || ProgramIsEnding()) && !throughStop;
    };
    // A stop that came during a probe it does not end still stands afterwards.
    const auto keepStop = [&p](qint16 runState) {
        if (p.run.RunState != 2) {
            p.run.RunState = runState;
        }
    };
    const auto noAnswer = [&] {
        setPanel1(QStringLiteral("Neprišla odpoveď !"));
        link.LinkUp = 0;
        keepStop(0);
        return false;
    };
    // Once the program is ending the automat may still answer (silent a while, busy with a move or
    // with a record the adapter dropped): the probe keeps trying while what follows it still has
    // its time before the end, not four sends only.
    const auto lastTry = [answerSeconds] { return ProbeKeepsTryingUntil(answerSeconds); };
    if (stopped()) {
        // A stop stands: an echo sent for would come after the probe had given up and be read
        // by the next exchange as its own answer.
        qCDebug(lcLink) << "probe not sent: a stop stands";
        return false;
    }
    // What came while the line was parked, which the open discards, may be a count's end.
    NoteLeftCountEnd(line.readParked());
    // A send whose answer was no echo is followed by the next once its second is over, as one
    // without an answer is: a line that babbles gets no more "U"s.
    double nextSendFrom = -std::numeric_limits<double>::infinity();
    for (int send = 1;; ++send) {
        if (!line.isOpen() && !line.open()) {
            qCDebug(lcLink) << "probe" << send << "port not open:" << line.errorString();
        }
        // What earlier exchanges still owe comes first; what nobody owes goes.
        DrainOwedAnswers(lastTry(), throughStop, nextSendFrom);
        if (stopped()) {
            qCDebug(lcLink) << "probe" << send << "ended by a stop";
            return false;
        }
        const double beforeSend = clock.monotonicSeconds();
        if (beforeSend + kProbeWait > LineWaitBound() || beforeSend > lastTry()) {
            qCInfo(lcLink) << "probe" << send << "not sent: the program is ending";
            return noAnswer();
        }
        // A failed send is passed over: no echo follows.
        const bool sent = line.write(link.LastCommandText);
        bool timedOut = false;
        QByteArray read;  // what came after the "U"
        // A port that would not open has nothing to wait for: the wait ends at its first poll.
        if (line.isOpen()) {
            const double start = clock.monotonicSeconds();
            const double until = std::min(start + kProbeWait, LineWaitBound());
            for (;;) {
                // An echo that is waiting came in time, however late the wait looks. A stop
                // (the exit, a power failure) lets the echo come within its second: left on the
                // line, it would pass for the next probe's and that one's echo for the next
                // command's answer. Bytes of a line that babbles may come before the echo.
                if (line.bytesWaiting() > 0) {
                    read += NoteLeftCountEnd(line.readAll());
                    if (read.contains(kProbeByte)) {
                        break;
                    }
                    continue;
                }
                if (line.isLost()) {
                    break;
                }
                if (clock.monotonicSeconds() - start > kProbeWait || LineWaitOver()) {
                    timedOut = true;
                    break;
                }
                WaitForEventsUntil(until);
            }
        }
        if (stopped() && !line.isLost()) {
            read += NoteLeftCountEnd(line.readAll());
            qCDebug(lcLink).noquote()
                << "probe" << send << "ended by a stop, its echo read:" << read.toHex(' ');
            return false;
        }
        if (line.isLost()) {
            // No echo comes back over a line that has gone; the executor names the device.
            qCDebug(lcLink) << "probe" << send << "found the line lost:" << line.lostReason();
            return noAnswer();
        }
        read += NoteLeftCountEnd(line.readAll());
        qCDebug(lcLink).noquote() << "probe" << send << "in:" << read.toHex(' ')
                                  << (timedOut ? "(timed out)" : "");
        // Bytes ahead of the echo that nobody owes (the drain took what was) are the strays of a
        // line that babbles, not part of it.
        if (const qsizetype echoAt = read.indexOf(kProbeByte); echoAt > 0) {
            read.remove(0, echoAt);
        }
        link.AnswerBuffer = read;
        if (!timedOut && isEcho(link.AnswerBuffer)) {
            // The last "U" is this send's echo; those before it are earlier sends' late ones.
            TakeAsOwed(link.AnswerBuffer.chopped(1));
            takeLateEchoes();
            link.LinkUp = 1;
            link.AnsweredSinceStart = true;
            link.RecordTailUntil = 0;
            // The automat answers in order: nothing asked for before is still coming.
            link.OwedAnswers.clear();
            setPanel1(QStringLiteral("Prišla odpoveď."));
            return true;
        }
        TakeAsOwed(link.AnswerBuffer);
        // Its echo may still come: while the rest of a record cut short may still be coming, the
        // automat is busy sending it and answers afterwards.
        const double now = clock.monotonicSeconds();
        if (sent) {
            if (!link.AnswerBuffer.contains(kProbeByte)) {
                OweAnswer(OwedAnswer::oneByte(
                    0, kProbeByte, std::max(beforeSend, link.RecordTailUntil) + kProbeWait));
            }
            nextSendFrom = beforeSend + kProbeWait;
        }
        // The busy automat's answers may come up to a probe's second after the record's rest.
        const double busyUntil = link.RecordTailUntil > 0 ? link.RecordTailUntil + kProbeWait : 0;
        // A port that would not open has nothing to keep trying on.
        const bool giveUp =
            ProgramEndBegun() && sent ? now >= lastTry() : send >= kProbeSends && now >= busyUntil;
        if (giveUp || LineWaitOver()) {
            return noAnswer();
        }
        setPanel1(probeText(send + 1));
        keepStop(1);
        if (line.isOpen()) {
            line.close();
        }
    }
}

bool CheckAutomatLink() {
    if (ProgramIsEnding()) {
        return false;
    }
    if (program().link.CommandInProgress) {
        qCInfo(lcLink) << "probe refused: command" << program().link.ActiveCommand
                       << "is still waiting for its answer";
        setPanel1(
            QStringLiteral("Kontrola komunikácie nebola vykonaná, automat ešte neodpovedal "
                           "na predchádzajúci príkaz."));
        return false;
    }
    bool answered = false;
    {
        const auto busy = lineBusyScope();
        answered = ProbeAutomatLink();
        if (appSerial().isLost()) {
            // Nobody reports the device here (start-up, the exit, the link status): the next
            // command's probe finds it gone when it cannot open the port again.
            qCInfo(lcLink) << "probe: the line is lost:" << appSerial().lostReason();
            appSerial().close();
        }
    }
    ActOnHeldStops();
    return answered;
}

namespace {

StopOutcome stopMeasurement(CountEndOf of) {
    Program& p = program();
    if (ProgramIsEnding()) {
        // The power-failure countdown sends its own STOP while the count may still run.
        p.run.RunState = 2;
        return {};
    }
    if (p.config.CommPortNumber <= 0) {
        p.run.RunState = 2;
        setMenuState(1);
        return {};
    }
    if (p.link.CountingWaitTakesStop) {
        // A stop inside a count's wait: the wait sends STOP at its next poll, so that the end
        // byte STOP's exchange may read ends the count there.
        qCDebug(lcLink) << "STOP left to the count's wait";
        p.run.RunState = 2;
        return {};
    }
    StopOutcome outcome;
    {
        const auto busy = lineBusyScope();
        outcome = sendStop(of);
    }
    ActOnHeldStops();
    return outcome;
}

}  // namespace

StopOutcome StopMeasurement() {
    return stopMeasurement(CountEndOf::Count);
}

bool StopCountThatMayRun() {
    Program& p = program();
    const LinkState& link = p.link;
    // Its end byte waiting on the line (open, or parked since the last command) has ended it: a
    // STOP now would be answered after it, into the next command's answer wait.
    if (p.config.CommPortNumber <= 0 || !CountMayRun(link.Count) ||
        !TakeCountEndWaiting(CountEndOf::LeftCount).isEmpty()) {
        return true;
    }
    const qint16 runState = p.run.RunState;
    const int operatorStops = link.OperatorStops;
    const StopOutcome stop = stopMeasurement(CountEndOf::LeftCount);
    // A stop asked for while STOP waited (a held stop key, the exit, a power failure) is a stop
    // of the caller's, not of the count left running.
    if (CountMayRun(link.Count) || link.OperatorStops != operatorStops ||
        (stop.stopStood && runState != 2)) {
        return false;
    }
    // That STOP stopped the count left running, not what the caller goes on with.
    p.run.RunState = runState;
    return true;
}

int UnansweredStopMark() {
    return program().link.UnansweredStops;
}

void ShowUnansweredStop(int mark) {
    const LinkState& link = program().link;
    if (link.Count == AutomatCount::StopUnanswered && link.UnansweredStops != mark) {
        setPanel1(kStopUnanswered);
    }
}
