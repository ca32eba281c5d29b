// SendAutomatCommand with its command table, on the in-memory line and the virtual clock: tables
// per code for the right echo, wrong echoes up to the limit, silence, a wrong echo then silence,
// and a stop during the answer wait; then the mended behaviours.
#include "link/command_executor.h"

#include "core/program_end.h"
#include "link/link_probe.h"
#include "link_fixture.h"

#include <QDateTime>

namespace {

using Answer = LinkRig::Answer;

QByteArray hex(const char* h) {
    return QByteArray::fromHex(h);
}
Answer bytes(QByteArray b, double delay = 0.01) {
    return LinkRig::bytes(std::move(b), delay);
}

const QString kNoAnswer = QStringLiteral("Nepřišla žiadna odpoveď !");
const QString kFailureText =
    QStringLiteral("Nastala chyba v procedúre komunikácie s automatom QRV3 !");

// One command of the table as a caller sends it, with the answer the automat gives when it
// answers right.
struct CodeCase {
    qint16 code;
    qint16 hi;
    qint16 lo;
    QByteArray sent;
    QByteArray rightAnswer;
    QString text;           // panel 1 with the attempt number, as the command is sent
    QString acceptedText;   // panel 1 at the end of the call (empty: the text stays)
    QByteArray followUp{};  // the end byte of a count, the status byte of the mechanics
    bool followUpLogged = false;
};

const QByteArray kRecord256(1036, '\x07');

std::vector<CodeCase> allCodes() {
    return {
        {1, 4, 176, hex("0104b0"), hex("01"),
         QStringLiteral("Nastavenie VN na hlavnom PROPOR. detektore U=1200.0 [V] (1)"),
         QStringLiteral("VN nastavené.")},
        {2, 3, 82, hex("020352"), hex("02"),
         QStringLiteral("Nastavenie VN na ACO sonde U=850.0 [V] (1)"),
         QStringLiteral("VN nastavené.")},
        {3, 3, 232, hex("0303e8"), hex("03"),
         QStringLiteral("Nastavenie času merania  t=1000 [s] (1)"),
         QStringLiteral("Čas nastaven.")},
        {4, 4, 176, hex("0404b0"), hex("04"),
         QStringLiteral("Nastavenie VN na hlavnom SCINTI. detektore U=1200.0 [V] (1)"),
         QStringLiteral("VN nastavené.")},
        // The start answer is followed by the end byte of the count.
        {5, 0, 0, hex("050000"), hex("05"), QStringLiteral("Štart merania (1)"),
         QStringLiteral("Meranie bolo úspěšne ukončené..."), hex("0f"), true},
        {55, 0, 0, hex("050000"), hex("05"), QStringLiteral("Štart merania (1)"),
         QStringLiteral("Meranie bolo úspěšne ukončené..."), hex("0f"), true},
        {7, 0, 0, hex("070000"), kRecord256, QStringLiteral("Prenos dát z automatu do PC (1)"),
         QString()},
        // The acknowledgement of the mechanics is followed by the status byte.
        {8, 0, 0, hex("700000"), "p", QStringLiteral("Inicializácia mechaniky (1)"),
         QStringLiteral("Automat je pripravený."), hex("00"), true},
        {9, 3, 0, hex("710300"), "q", QStringLiteral("Miska č.3 ide do meracej polohy (1)"),
         QStringLiteral("Automat je pripravený."), hex("00"), true},
        {10, 0, 0, hex("7e0000"), hex("4142"), QStringLiteral("Stav mechaniky (1)"), QString()},
        {11, 0, 0, hex("7d0000"), hex("7d7d"), QStringLiteral("Zapnutie servisného módu (1)"),
         QString()},
        {12, 0, 0, hex("7e0000"), hex("00"), QStringLiteral("Vypnutie servisného módu (1)"),
         QString()},
        // The service steps show their status byte after the text, and do not log it.
        {13, 0, 0, hex("760000"), hex("01"), QStringLiteral("Šuplík vysunúť (1)"),
         QStringLiteral("Šuplík vysunúť (1) [00000000]"), hex("00")},
        {14, 0, 0, hex("770000"), hex("02"), QStringLiteral("Šuplík zasunúť (1)"),
         QStringLiteral("Šuplík zasunúť (1) [00000001]"), hex("01")},
        {15, 0, 0, hex("7c0000"), hex("03"), QStringLiteral("Kolotoč (1)"),
         QStringLiteral("Kolotoč (1) [10000000]"), hex("80")},
        {16, 0, 0, hex("720000"), hex("04"), QStringLiteral("Prenašač hore (1)"),
         QStringLiteral("Prenašač hore (1) [01000001]"), hex("41")},
        {17, 0, 0, hex("730000"), hex("05"), QStringLiteral("Prenašač dolu (1)"),
         QStringLiteral("Prenašač dolu (1) [11111111]"), hex("ff")},
        {18, 0, 0, hex("740000"), hex("06"), QStringLiteral("Prenašač k zásobníku (1)"),
         QStringLiteral("Prenašač k zásobníku (1) [00010000]"), hex("10")},
        {19, 0, 0, hex("750000"), hex("07"), QStringLiteral("Prenašač k sonde (1)"),
         QStringLiteral("Prenašač k sonde (1) [00001010]"), hex("0a")},
        {20, 0, 0, hex("790000"), hex("08"), QStringLiteral("Čeluste otvoriť (1)"),
         QStringLiteral("Čeluste otvoriť (1) [00000100]"), hex("04")},
        {21, 0, 0, hex("780000"), hex("ff"), QStringLiteral("Čeluste zovrieť (1)"),
         QStringLiteral("Čeluste zovrieť (1) [00100000]"), hex("20")},
        {22, 0, 0, hex("7b0000"), hex("00"), QStringLiteral("Posun dopravníka o jednu poziciu (1)"),
         QStringLiteral("Posun dopravníka o jednu poziciu (1) [00000010]"), hex("02")},
    };
}

// A rig with the values the status texts show.
struct Rig : LinkRig {
    Rig() {
        p->plateau.MainHv = 1200;
        p->plateau.AcoHv = 850;
        p->counts.MeasuringTime = 1000;
    }
};

// The right answer, and the follow-up byte half a second later.
Answer rightAnswerOf(const CodeCase& c) {
    Answer a = bytes(c.rightAnswer);
    if (!c.followUp.isEmpty()) {
        a.push_back({c.followUp, 0.5});
    }
    return a;
}

TEST(CommandExecutor, RightEchoForEveryCode) {
    for (const CodeCase& c : allCodes()) {
        Rig r;
        r.p.desktop.setWaitPointer(true);
        r.answers({rightAnswerOf(c)});
        const CommandEnd end = SendAutomatCommand(c.code, c.hi, c.lo);
        const std::string name = "code " + std::to_string(c.code);
        EXPECT_EQ(end, CommandEnd::Success) << name;
        EXPECT_EQ(r.p.serial.writes, std::vector<QByteArray>({"U", c.sent})) << name;
        EXPECT_TRUE(r.panel1.contains(c.text)) << name << ": " << r.panel1.join('|').toStdString();
        EXPECT_EQ(r.p->statusBar.text(1), c.acceptedText.isEmpty() ? c.text : c.acceptedText)
            << name;
        EXPECT_EQ(r.p->link.AnswerBuffer, c.followUp.isEmpty() ? c.rightAnswer : c.followUp)
            << name;
        EXPECT_EQ(r.p->link.AttemptCount, 1) << name;
        EXPECT_EQ(r.p->link.ActiveCommand, c.code) << name;
        EXPECT_EQ(r.p->link.LinkUp, 1) << name;
        EXPECT_TRUE(r.linkPicturesUp()) << name;
        EXPECT_FALSE(r.p.serial.isOpen()) << name << ": the success end parks the port";
        EXPECT_FALSE(r.p.desktop.waitPointer()) << name;
        EXPECT_TRUE(r.p.dialogs.messages().empty()) << name;
        EXPECT_EQ(r.p->run.RunState, 0) << name;
        EXPECT_FALSE(r.p->progressBar.isVisible()) << name;
        ASSERT_EQ(r.logLines().size(), c.followUpLogged ? 3 : 2) << name;
        EXPECT_TRUE(r.logLines()[0].startsWith("PC -> AUTOMAT :" + commandByteList(c.sent) + " "))
            << name;
        EXPECT_TRUE(r.logLines()[1].startsWith(
            "AUTOMAT -> PC :" + answerByteList(c.rightAnswer, c.code) + " "))
            << name;
    }
}

TEST(CommandExecutor, RightEchoSideEffects) {
    {
        Rig r;
        r.answers({bytes("q")});
        SendAutomatCommand(9, 0, 0);
        EXPECT_EQ(r.p->run.CurrentDishNo, 0);
        EXPECT_TRUE(r.panel1.contains(QStringLiteral("Miska sa pokladá na dopravník (1)")));
    }
    {
        Rig r;
        r.answers({bytes(kRecord256)});
        SendAutomatCommand(7, 0, 0);
        EXPECT_EQ(r.p->progressBar.minimum(), 0);
        EXPECT_EQ(r.p->progressBar.maximum(), 1036);
        EXPECT_EQ(r.p->progressBar.value(), 1);
        EXPECT_FALSE(r.p->progressBar.isVisible());
    }
}

// Codes whose answer can be refused, with a wrong answer and the attempt limit.
struct WrongCase {
    qint16 code;
    qint16 hi;
    QByteArray wrong;
    int limit;
};

// A byte behind the acknowledgement of 8 and 9 is their status byte, and the one-byte answer of
// 13 to 22 takes any byte: those are refused only by a first byte that is not theirs.
std::vector<WrongCase> wrongCases() {
    return {
        {1, 0, hex("02"), 5}, {1, 0, hex("0101"), 5}, {2, 0, hex("01"), 5},
        {3, 0, hex("30"), 5}, {4, 0, hex("01"), 5},   {8, 0, "Pp", 5},
        {8, 0, "q", 5},       {9, 2, "p", 4},         {9, 2, "Qq", 4},
    };
}

std::string caseName(const WrongCase& c) {
    return "code " + std::to_string(c.code) + " answer " + c.wrong.toHex(' ').toStdString();
}

Answer rightAnswerOf(qint16 code) {
    for (const CodeCase& c : allCodes()) {
        if (c.code == code) {
            return rightAnswerOf(c);
        }
    }
    return {};
}

TEST(CommandExecutor, WrongEchoBelowTheLimitIsSentAgain) {
    for (const WrongCase& c : wrongCases()) {
        Rig r;
        std::vector<Answer> script(static_cast<size_t>(c.limit - 1), bytes(c.wrong));
        script.push_back(rightAnswerOf(c.code));
        r.answers(script);
        EXPECT_EQ(SendAutomatCommand(c.code, c.hi, 0), CommandEnd::Success) << caseName(c);
        EXPECT_EQ(r.commandSends, c.limit) << caseName(c);
        EXPECT_EQ(r.probeWrites(), c.limit) << caseName(c) << ": every attempt probes";
        EXPECT_EQ(r.p.serial.closes, c.limit - 1) << caseName(c) << ": each refused attempt";
        EXPECT_EQ(r.p.serial.parks, 1) << caseName(c) << ": the success end";
        EXPECT_TRUE(r.p.dialogs.messages().empty()) << caseName(c);
        EXPECT_EQ(r.p->run.RunState, 0) << caseName(c);
        EXPECT_EQ(r.p->link.AttemptCount, c.limit) << caseName(c);
        const int statusLines = c.code == 8 || c.code == 9 ? 1 : 0;  // the status byte
        EXPECT_EQ(r.logLinesStarting("AUTOMAT -> PC :"), c.limit + statusLines) << caseName(c);
    }
}

TEST(CommandExecutor, WrongEchoUpToTheLimitRunsTheFailureExitOnce) {
    for (const WrongCase& c : wrongCases()) {
        Rig r;
        r.p->config.MethodId = 5;
        r.p->methodWindows.get("Mereni4").grid().setRows(5);
        r.p->methodWindows.get("Mereni4").grid().setCols(10);
        r.p->methodWindows.get("Mereni4").grid().setRow(2);
        r.p.desktop.setWaitPointer(true);
        r.p->progressBar.setVisible(true);  // as a transfer before may have left it
        r.answers(std::vector<Answer>(10, bytes(c.wrong)));
        EXPECT_EQ(SendAutomatCommand(c.code, c.hi, 0), CommandEnd::FailureExit) << caseName(c);
        EXPECT_EQ(r.commandSends, c.limit) << caseName(c);
        const auto boxes = r.p.dialogs.messages();
        ASSERT_EQ(boxes.size(), 1u) << caseName(c);
        EXPECT_EQ(boxes[0].text, kFailureText + QChar(13)) << "the second line is empty";
        EXPECT_EQ(boxes[0].title, QStringLiteral("QRV3"));
        EXPECT_EQ(boxes[0].icon, MsgIcon::Critical);
        const QString grid = QStringLiteral("PC-QRV 3 (komunikácia - príkaz č.:%1)").arg(c.code);
        EXPECT_EQ(r.p->link.GridMessage, grid) << caseName(c);
        EXPECT_EQ(r.p->methodWindows.get("Mereni4").grid().cell(2, 3), grid) << caseName(c);
        EXPECT_EQ(r.p->methodWindows.get("Mereni4").grid().col(), 3);
        // Mended: a run does not go on after a command the automat kept refusing.
        EXPECT_EQ(r.p->run.RunState, 2) << caseName(c);
        EXPECT_EQ(r.p->link.LinkUp, 1) << "the failure exit leaves LinkUp";
        EXPECT_TRUE(r.linkPicturesDown()) << caseName(c);
        EXPECT_FALSE(r.p.serial.isOpen()) << caseName(c);
        EXPECT_FALSE(r.p.desktop.waitPointer()) << caseName(c);
        EXPECT_FALSE(r.p->progressBar.isVisible()) << caseName(c);
    }
}

TEST(CommandExecutor, AWrongStartAnswerOnTheFirstSendsGoesOnToTheCount) {
    for (qint16 code : {5, 55}) {
        Rig r;
        r.answers({{{hex("07"), 0.01}, {hex("0f"), 3.0}}});
        EXPECT_EQ(SendAutomatCommand(code, 0, 0), CommandEnd::Success) << code;
        EXPECT_EQ(r.commandSends, 1);
        EXPECT_TRUE(r.p.dialogs.messages().empty());
        EXPECT_EQ(r.p->run.RunState, 0);
        EXPECT_GT(r.p.clock.elapsed(), 3.0) << "the count was waited out";
    }
}

TEST(CommandExecutor, SilenceThreeTimesGivesUp) {
    for (const CodeCase& c : allCodes()) {
        Rig r;
        r.p.desktop.setWaitPointer(true);
        r.p->progressBar.setVisible(true);
        const CommandEnd end = SendAutomatCommand(c.code, c.hi, c.lo);
        const std::string name = "code " + std::to_string(c.code);
        EXPECT_EQ(end, CommandEnd::NoAnswer) << name;
        EXPECT_EQ(r.commandSends, 3) << name;
        EXPECT_EQ(r.p->run.RunState, 2) << name;
        EXPECT_EQ(r.p->link.LinkUp, 0) << name;
        EXPECT_TRUE(r.linkPicturesDown()) << name;
        EXPECT_EQ(r.p->statusBar.text(1), kNoAnswer) << name;
        EXPECT_EQ(r.p->link.AnswerTimedOut, 1) << name;
        EXPECT_TRUE(r.p.dialogs.messages().empty()) << name;
        EXPECT_FALSE(r.p.serial.isOpen()) << name;
        EXPECT_FALSE(r.p.desktop.waitPointer()) << name;
        EXPECT_FALSE(r.p->progressBar.isVisible()) << name;
        EXPECT_EQ(r.logLinesStarting("PC -> AUTOMAT :"), 3) << name;
        EXPECT_EQ(r.logLinesStarting("AUTOMAT -> PC :"), 0) << name << ": no answer lines";
        // Each send waits more than 5 s (3 s without a new byte for the record, and one more
        // silence for a record late on the line before it is asked for again), no more.
        const double inAll = c.code == 7 ? 3 * 3.0 + 2 * 3.0 : 3 * 5.0;
        EXPECT_GT(r.p.clock.elapsed(), inAll) << name;
        EXPECT_LT(r.p.clock.elapsed(), inAll + 0.3) << name;
        EXPECT_EQ(r.panel1.count(QStringLiteral("Kontrola komunikácie (1)")), 3) << name;
    }
}

TEST(CommandExecutor, AWrongEchoThenSilenceGivesUpOnTheThirdSend) {
    for (const WrongCase& c : wrongCases()) {
        for (int wrongs : {1, 2}) {
            Rig r;
            r.answers(std::vector<Answer>(static_cast<size_t>(wrongs), bytes(c.wrong)));
            EXPECT_EQ(SendAutomatCommand(c.code, c.hi, 0), CommandEnd::NoAnswer) << caseName(c);
            EXPECT_EQ(r.commandSends, 3) << caseName(c) << " after " << wrongs << " wrong";
            EXPECT_EQ(r.p->run.RunState, 2);
            EXPECT_EQ(r.p->link.LinkUp, 0);
            EXPECT_TRUE(r.p.dialogs.messages().empty()) << "the give-up shows no box";
            EXPECT_EQ(r.p->statusBar.text(1), kNoAnswer);
            EXPECT_EQ(r.logLinesStarting("AUTOMAT -> PC :"), wrongs) << caseName(c);
        }
    }
}

// A stop that is not held (the exit, a power failure) 1 s into the answer wait cuts no answer
// whose request has gone out: left on the line, it would be read as the next exchange's. An
// answer that comes (at 2 s, its status byte half a second later) is judged as any, logged and
// nothing is sent again; the stop stands. One that never comes ends the call at its 5 s. A start
// may have begun a count either way: its STOP goes out (answered at once), as at a stop in the
// counting wait. A record is not cut either (below).
// The end's deadline (no stop) ends the wait by it all the same, and nothing goes out past it:
// neither the command again nor a start's STOP, which the way out's own steps send (the count
// may still run). A wrong answer that comes as the deadline falls is judged and not asked for
// again. An answer of open length whose second piece comes after the deadline ends with its
// first; the second is no answer to the way out's own next command.
TEST(CommandExecutor, AStopDuringTheAnswerWaitLetsTheAnswerComeWithinItsTime) {
    const struct {
        const char* name;
        bool answered;
        bool deadline;  // the end's deadline at 1 s instead of the stop
    } ways[] = {
        {"answered", true, false},
        {"silent", false, false},
        {"silent, the deadline 1 s into the wait", false, true},
    };
    for (const CodeCase& c : allCodes()) {
        if (c.code == 7) {
            continue;
        }
        for (const auto& w : ways) {
            Rig r;
            const bool start = c.code == 5 || c.code == 55;
            const std::string name = "code " + std::to_string(c.code) + ", " + w.name;
            r.p.desktop.setWaitPointer(true);
            Answer answer;
            if (w.answered) {
                answer = bytes(c.rightAnswer, 2.0);
                if (!start && !c.followUp.isEmpty()) {
                    answer.push_back({c.followUp, 2.5});
                }
            }
            r.answers({answer, bytes(hex("06"))});
            if (w.deadline) {
                // Set during the wait: no command goes out whose answer could not come by it.
                r.p.clock.at(0.5, [] { SetEndDeadline(1.0, 9.0); });
            } else {
                r.p.clock.at(1.0, [&r] { r.p->run.RunState = 2; });
            }
            const CommandEnd end = SendAutomatCommand(c.code, c.hi, c.lo);
            EXPECT_EQ(end, w.answered && !start ? CommandEnd::Success : CommandEnd::Stopped)
                << name;
            EXPECT_EQ(r.p->statusBar.text(1),
                      start && w.deadline ? QStringLiteral("Neprišla odpoveď na príkaz STOP.")
                      : start       ? QStringLiteral("Meranie bolo ukončené príkazom STOP !")
                      : !w.answered ? QStringLiteral("STOP !")
                      : c.acceptedText.isEmpty() ? c.text
                                                 : c.acceptedText)
                << name;
            EXPECT_EQ(r.commandSends, start && !w.deadline ? 2 : 1) << name;
            EXPECT_EQ(r.p->run.RunState, 2) << name;
            if (start) {
                EXPECT_EQ(r.p->link.Count,
                          w.deadline ? AutomatCount::StopUnanswered : AutomatCount::Stopped)
                    << name;
            }
            const int logged = w.answered && !start ? (c.followUpLogged ? 2 : 1) : 0;
            EXPECT_EQ(r.logLinesStarting("AUTOMAT -> PC :"), logged) << name;
            EXPECT_EQ(r.p.serial.bytesWaiting(), 0) << name << ": nothing left for the next one";
            EXPECT_FALSE(r.p->progressBar.isVisible()) << name << ": panel 1 is not left covered";
            const double endsAt = w.deadline                      ? 1.0
                                  : !w.answered                   ? 5.0
                                  : start || c.followUp.isEmpty() ? 2.0
                                                                  : 2.5;
            EXPECT_NEAR(r.p.clock.elapsed(), endsAt, 0.1) << name;
            EXPECT_TRUE(r.p.dialogs.messages().empty()) << name;
        }
    }
    // Sent at 0.01 s, the wrong answer comes at 1.995 s, and the deadline falls at 2 s: no time
    // is left for another send.
    for (const WrongCase& c : wrongCases()) {
        Rig r;
        r.answers({bytes(c.wrong, 1.985), bytes(c.wrong)});
        r.p.clock.at(1.0, [] { SetEndDeadline(2.0, 10.0); });
        EXPECT_EQ(SendAutomatCommand(c.code, c.hi, 0), CommandEnd::Stopped) << caseName(c);
        EXPECT_EQ(r.commandSends, 1) << caseName(c);
        EXPECT_EQ(r.probeWrites(), 1) << caseName(c);
        EXPECT_EQ(r.logLinesStarting("AUTOMAT -> PC :"), 1) << caseName(c) << ": judged";
        EXPECT_EQ(r.p->run.RunState, 2) << caseName(c);
        EXPECT_EQ(r.p->link.LinkUp, 1) << caseName(c) << ": no failed probe";
        EXPECT_NEAR(r.p.clock.elapsed(), 2.0, 0.02) << caseName(c);
        EXPECT_TRUE(r.p.dialogs.messages().empty()) << caseName(c);
    }
    {
        // The state of the mechanics (10, any bytes until the line is quiet) sent at 0.01 s:
        // "41" at 0.5001 s, "42" 3 ms later (one answer on the line), the deadline between them.
        Rig r;
        r.p.clock.setPumpStep(0.0005);
        r.answers({{{hex("41"), 0.4901}, {hex("42"), 0.4931}}, bytes(hex("03"))});
        r.p.clock.at(0.3, [] { SetEndDeadline(0.502, 10.0); });
        EXPECT_EQ(SendAutomatCommand(10, 0, 0), CommandEnd::Success);
        EXPECT_EQ(r.p->link.AnswerBuffer, hex("41"));
        EXPECT_LT(r.p.clock.elapsed(), 0.503) << "the quiet gap ends by the deadline";
        // The way out's own steps, a little later.
        r.p.clock.advance(0.1);
        r.p->endDeadline.ownSteps = true;
        const std::size_t writes = r.p.serial.writes.size();
        EXPECT_EQ(SendAutomatCommand(3, 0, 60), CommandEnd::Success);
        EXPECT_EQ(r.p->link.AnswerBuffer, hex("03"));
        EXPECT_EQ(r.p.serial.writes.size(), writes + 2) << "its probe was echoed at once";
    }
}

// A stop that is not held (the exit, a power failure) during a record lets it come: whole, it is
// the answer (a completed count keeps it) and the stop still stands; one that falls silent ends
// the call at its 3 s of silence and is not asked for again; either way nothing of it is left
// coming for the next exchange. A record that an automat or adapter sends below the line's rate
// comes whole down to half that rate; a line that babbles instead of the record holds the wait no
// longer than the record could take at that pace, stop or no stop: twice its line time and 3 s
// from the send, and no longer than the end's deadline, while the rest may still be coming until
// the record's own bound.
TEST(CommandExecutor, AStopDuringARecordLetsItComeWholeOrFallSilent) {
    // From 0.05 s after the send on, in the 64-byte pieces of a USB adapter at 9600 baud, or at
    // `pace` of that rate.
    const auto paced = [](const QByteArray& sent, double pace = 1.0) {
        Answer pieces;
        for (qsizetype from = 0; from < sent.size(); from += 64) {
            const QByteArray piece = sent.mid(from, 64);
            pieces.push_back({piece, 0.05 + double(from + piece.size()) * 11 / 9600 / pace});
        }
        return pieces;
    };
    // A babbling adapter or cable: a byte every 0.1 s for 300 s instead of the record.
    Answer babble;
    for (int k = 0; k < 3000; ++k) {
        babble.push_back({QByteArray(1, '\x41'), 0.05 + k * 0.1});
    }
    const QByteArray record(1036, '\x07');
    const struct {
        const char* name;
        QByteArray sent;  // empty: the babble
        qint16 channels;
        double stopAt;  // [s]
        CommandEnd end;
        double endsAt;  // [s]: 0.1 s quiet after the last byte (1036 bytes may begin a longer
                        // record), 3 s of silence, the longer record's last byte, twice the
                        // longest record's line time (16396 bytes: 18.79 s) and 3 s from the send
        int answerLogged;
        int sends = 1;
        double pace = 1.0;     // of the line's rate
        double deadline = -1;  // [s] the end's lineFreeBy, set before the call; -1: none
        double tailUntil = 0;  // [s] RecordTailUntil of a babble; 0: endsAt
    } cases[] = {
        {"whole at 1.25 s", record, 256, 1.0, CommandEnd::Success, 1.39, 1},
        {"silent after 512 bytes at 0.65 s", record.left(512), 256, 1.0, CommandEnd::Stopped, 3.66,
         0},
        {"of another channel count, whole at 18.85 s", QByteArray(16396, '\x07'), 256, 1.0,
         CommandEnd::Stopped, 18.85, 0},
        {"a babble, 256 channels", {}, 256, 1.0, CommandEnd::Stopped, 40.59, 0},
        {"a babble, 4096 channels", {}, 4096, 5.0, CommandEnd::Stopped, 40.59, 0},
        // Without a stop the wait ends by the same time: a record not whole by then is one that
        // fell silent, asked for again (the automat echoes the probe behind the babble) until
        // the third send's time is out, and the call gives up.
        {"a babble, no stop", {}, 4096, -1, CommandEnd::NoAnswer, 121.78, 0, 3},
        {"a babble, the deadline before the record's own bound",
         {},
         256,
         -1,
         CommandEnd::Stopped,
         10.0,
         0,
         1,
         1.0,
         10.0,
         40.59},
        // 16396 bytes at 0.6 of the rate take 31.31 s, at 0.8 23.48 s.
        {"4096 channels at 0.6 of the line's rate, no stop", QByteArray(16396, '\x07'), 4096, -1,
         CommandEnd::Success, 31.37, 1, 1, 0.6},
        {"4096 channels at 0.8 of the line's rate, a stop", QByteArray(16396, '\x07'), 4096, 1.0,
         CommandEnd::Success, 23.54, 1, 1, 0.8},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Rig r;
        r.p->config.ChannelCount = c.channels;
        r.answers({c.sent.isEmpty() ? babble : paced(c.sent, c.pace), bytes(record)});
        if (c.stopAt >= 0) {
            r.p.clock.at(c.stopAt, [&r] { r.p->run.RunState = 2; });
        }
        if (c.deadline >= 0) {
            SetEndDeadline(c.deadline, c.deadline + 8);
        }
        EXPECT_EQ(SendAutomatCommand(7), c.end);
        if (c.sent.isEmpty()) {
            EXPECT_EQ(r.p->link.AnswerBuffer, QByteArray(r.p->link.AnswerBuffer.size(), '\x41'));
            EXPECT_NEAR(r.p->link.RecordTailUntil, c.tailUntil > 0 ? c.tailUntil : c.endsAt, 0.03)
                << "the next probe drains its tail no longer than it could be coming";
        } else {
            EXPECT_EQ(r.p->link.AnswerBuffer, c.sent);
        }
        EXPECT_NEAR(r.p.clock.elapsed(), c.endsAt, 0.03);
        EXPECT_EQ(r.commandSends, c.sends);
        if (c.stopAt >= 0 || c.end != CommandEnd::Success) {
            EXPECT_EQ(r.p->run.RunState, 2) << "the stop stands for the caller";
        }
        EXPECT_EQ(r.logLinesStarting("AUTOMAT -> PC :"), c.answerLogged);
        EXPECT_FALSE(r.p->progressBar.isVisible()) << "panel 1 is not left covered";
        EXPECT_TRUE(r.p.dialogs.messages().empty());
    }
}

TEST(CommandExecutor, StopKeysAreDisabledDuringTheAnswerWaitOnly) {
    const struct {
        qint16 methodId;
        const char* keyWindow;    // the window whose stop key is switched; nullptr none
        const char* otherWindow;  // a window that must not be made for it
    } cases[] = {{1, "Mereni1", nullptr},   {13, "Mereni3", nullptr}, {5, "Mereni4", nullptr},
                 {16, "Mereni6", nullptr},  {7, "Mereni7", nullptr},  {8, "Mereni8", nullptr},
                 {19, "Mereni9", nullptr},  {2, nullptr, "trasa01"},  {10, nullptr, "Mereni10"},
                 {12, nullptr, "Mereni11"}, {4, nullptr, nullptr},    {20, nullptr, nullptr}};
    for (const auto& c : cases) {
        Rig r;
        r.p->config.MethodId = c.methodId;
        r.p->napeti.loaded = true;
        bool methodKeyDuring = true;
        bool napetiKeyDuring = true;
        r.answers({bytes(hex("03"), 0.5)});
        r.p.clock.at(0.3, [&] {
            if (c.keyWindow != nullptr) {
                methodKeyDuring = r.p->methodWindows.get(c.keyWindow).toolButtonEnabled(2);
            }
            napetiKeyDuring = r.p->napeti.stopKeyEnabled;
        });
        SendAutomatCommand(3, 0, 60);
        EXPECT_FALSE(napetiKeyDuring) << "MethodId " << c.methodId;
        EXPECT_TRUE(r.p->napeti.stopKeyEnabled) << "MethodId " << c.methodId;
        if (c.keyWindow != nullptr) {
            EXPECT_FALSE(methodKeyDuring) << "MethodId " << c.methodId;
            EXPECT_TRUE(r.p->methodWindows.get(c.keyWindow).toolButtonEnabled(2)) << c.methodId;
        }
        if (c.otherWindow != nullptr) {
            EXPECT_FALSE(r.p->methodWindows.isLoaded(c.otherWindow))
                << "no window is made for " << c.methodId;
        }
    }
}

TEST(CommandExecutor, AnUnloadedWorkingPointWindowIsLeftAlone) {
    Rig r;
    r.p->napeti.loaded = false;
    r.p->napeti.stopKeyEnabled = true;
    bool during = false;
    r.answers({bytes(hex("03"), 0.5)});
    r.p.clock.at(0.3, [&] { during = r.p->napeti.stopKeyEnabled; });
    SendAutomatCommand(3, 0, 60);
    EXPECT_TRUE(during);
}

TEST(CommandExecutor, TheFailureExitWritesTheGridOfTheMethodsWindow) {
    const struct {
        qint16 methodId;
        const char* window;  // nullptr: no grid text
        bool loadTrasa;
    } cases[] = {{1, "Mereni1", false}, {3, "Mereni3", false}, {5, "Mereni4", false},
                 {2, "trasa01", true},  {2, nullptr, false},   {6, nullptr, false},
                 {11, nullptr, false},  {15, nullptr, false},  {10, nullptr, false}};
    for (const auto& c : cases) {
        Rig r;
        r.p->config.MethodId = c.methodId;
        auto prepare = [&r](const char* w) {
            DishGrid& g = r.p->methodWindows.get(w).grid();
            g.setRows(3);
            g.setCols(5);
            g.setRow(1);
        };
        if (c.loadTrasa) {
            prepare("trasa01");
        }
        for (const char* w : {"Mereni1", "Mereni3", "Mereni4"}) {
            prepare(w);
        }
        r.answers(std::vector<Answer>(5, bytes(hex("00"))));
        EXPECT_EQ(SendAutomatCommand(3, 0, 1), CommandEnd::FailureExit);
        ASSERT_EQ(r.p.dialogs.messages().size(), 1u) << "MethodId " << c.methodId;
        for (const char* w : {"Mereni1", "Mereni3", "Mereni4", "trasa01"}) {
            if (!r.p->methodWindows.isLoaded(w)) {
                EXPECT_TRUE(c.window == nullptr || qstrcmp(c.window, w) != 0) << w;
                continue;
            }
            const bool expected = c.window != nullptr && qstrcmp(c.window, w) == 0;
            EXPECT_EQ(r.p->methodWindows.get(w).grid().cell(1, 3),
                      expected ? QStringLiteral("PC-QRV 3 (komunikácia - príkaz č.:3)") : QString())
                << "MethodId " << c.methodId << " window " << w;
        }
    }
}

// ---- Mended behaviours ----

// The failure mark does not wipe out what the operator wrote about the sample, and a second
// failure on the same dish does not repeat it.
TEST(CommandExecutor, TheFailureMarkKeepsTheDishDescription) {
    const QString marked =
        QStringLiteral("PC-QRV 3 (komunikácia - príkaz č.:3) Voda Dunaj, Bratislava");
    for (const QString& before : {QStringLiteral("Voda Dunaj, Bratislava"), marked}) {
        Rig r;
        r.p->config.MethodId = 5;
        DishGrid& g = r.p->methodWindows.get("Mereni4").grid();
        g.setRows(3);
        g.setCols(5);
        g.setRow(1);
        g.setCell(1, 3, before);
        r.answers(std::vector<Answer>(5, bytes(hex("00"))));
        EXPECT_EQ(SendAutomatCommand(3, 0, 1), CommandEnd::FailureExit);
        EXPECT_EQ(g.cell(1, 3).toStdString(), marked.toStdString());
    }
}

TEST(CommandExecutor, AProbeThatFailsFourTimesEndsTheSequenceWithRunState2) {
    for (qint16 code : {1, 3, 5, 7, 8, 9, 13}) {
        Rig r;
        r.p->link.LinkUp = 1;
        r.probeAnswers({std::nullopt, std::nullopt, std::nullopt, std::nullopt});
        EXPECT_EQ(SendAutomatCommand(code, 0, 0), CommandEnd::ProbeFailed) << code;
        EXPECT_EQ(r.p->run.RunState, 2) << code << ": the probe's 0 would read as success";
        EXPECT_EQ(r.p->link.LinkUp, 0);
        EXPECT_TRUE(r.linkPicturesDown());
        EXPECT_EQ(r.p->statusBar.text(1), QStringLiteral("Neprišla odpoveď !"));
        EXPECT_EQ(r.probeWrites(), 4);
        EXPECT_TRUE(r.commandWrites().empty()) << "nothing sent";
        EXPECT_FALSE(QFile::exists(r.logPath())) << "nothing logged";
        EXPECT_EQ(r.p->link.AttemptCount, 0);
        EXPECT_TRUE(r.p.dialogs.messages().empty());
    }
}

// The probe's retry marks a count as running (RunState 1), which no count does for a call that
// starts none: that call leaves RunState as it found it; a start's count leaves it as it ended.
TEST(CommandExecutor, AProbeAnsweredOnALaterSendGoesOn) {
    const struct {
        qint16 code;
        qint16 before;
        qint16 after;
    } cases[] = {
        {3, 0, 0},
        {3, 4, 4},
        {8, 0, 0},
        {9, 0, 0},
        {7, 0, 0},
        // A count marked running (the service menu's start) stays marked.
        {9, 1, 1},
        // The count ended by its 0F.
        {5, 4, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE("code " + std::to_string(c.code) + ", RunState " + std::to_string(c.before));
        Rig r;
        r.p->run.RunState = c.before;
        r.probeAnswers({std::nullopt, QByteArray("U")});
        r.answers({rightAnswerOf(c.code)});
        EXPECT_EQ(SendAutomatCommand(c.code, 0, 0), CommandEnd::Success);
        EXPECT_EQ(r.probeWrites(), 2);
        EXPECT_EQ(r.p->run.RunState, c.after);
    }
}

// Not even the probe: its echo would come after the call had ended and be read by the next
// command as its answer.
TEST(CommandExecutor, WhileRunState2NothingGoesOut) {
    Rig r;
    r.p->run.RunState = 2;
    EXPECT_EQ(SendAutomatCommand(3, 0, 60), CommandEnd::ProbeFailed);
    EXPECT_EQ(r.p.serial.writes, std::vector<QByteArray>{});
    EXPECT_EQ(r.p->link.LinkUp, 0);
    EXPECT_TRUE(r.linkPicturesDown());
}

TEST(CommandExecutor, ACommandAskedForDuringAnotherWaitIsRefused) {
    Rig r;
    r.answers({bytes(hex("03"), 1.0)});
    CommandEnd inner = CommandEnd::Success;
    bool probe = true;
    QString refusedText;
    r.p.clock.at(0.5, [&] {
        inner = SendAutomatCommand(1, 4, 176);
        refusedText = r.p->statusBar.text(1);
        probe = CheckAutomatLink();
    });
    EXPECT_EQ(SendAutomatCommand(3, 0, 60), CommandEnd::Success);
    EXPECT_EQ(inner, CommandEnd::Refused);
    EXPECT_FALSE(probe);
    EXPECT_TRUE(refusedText.startsWith(QStringLiteral("Príkaz č.:1 nebol vyslaný")))
        << refusedText.toStdString();
    EXPECT_EQ(r.p.serial.writes, std::vector<QByteArray>({"U", hex("03003c")}))
        << "the refused command and probe put nothing on the line";
    EXPECT_EQ(r.p->link.ActiveCommand, 3);
    EXPECT_EQ(r.p->run.RunState, 0);
    EXPECT_FALSE(r.p->link.CommandInProgress);
    // Once the first has ended, the next goes out.
    r.answers({bytes(hex("01"))});
    EXPECT_EQ(SendAutomatCommand(1, 4, 176), CommandEnd::Success);
}

TEST(CommandExecutor, StopMeasurementMayBeSentDuringAnotherWait) {
    Rig r;
    r.answers({bytes(hex("03"), 2.0), bytes(hex("0f"), 0.01)});
    r.p.clock.at(0.5, [&] { StopMeasurement(); });
    EXPECT_EQ(SendAutomatCommand(3, 0, 60), CommandEnd::Stopped);
    EXPECT_EQ(r.commandWrites(), std::vector<QByteArray>({hex("03003c"), hex("06")}));
    EXPECT_EQ(r.p->run.RunState, 2);
    EXPECT_EQ(r.p->statusBar.text(1), QStringLiteral("STOP !"));
    EXPECT_FALSE(r.p->link.CommandInProgress);
}

TEST(CommandExecutor, StopCountMayBeSentDuringAnotherWaitAndLeavesItItsCounters) {
    Rig r;
    r.answers({Answer{}, Answer{}});
    CommandEnd inner = CommandEnd::Refused;
    r.p.clock.at(7.0, [&] { inner = SendAutomatCommand(6); });
    EXPECT_EQ(SendAutomatCommand(3, 0, 60), CommandEnd::Stopped);
    EXPECT_EQ(inner, CommandEnd::Stopped);
    EXPECT_EQ(r.p->link.AttemptCount, 2) << "the outer call's second attempt";
    EXPECT_EQ(r.p->link.ActiveCommand, 3);
}

TEST(CommandExecutor, ATwoByteAnswerArrivingInPiecesIsJudgedWhole) {
    // The start answer 05 03 (detector removed) with its second byte 3 ms behind the first.
    Rig r;
    r.answers({{{hex("05"), 0.01}, {hex("03"), 0.013}}});
    SendAutomatCommand(5, 0, 0);
    EXPECT_EQ(r.p->link.AnswerBuffer, hex("0503"));
    EXPECT_TRUE(r.logLines()[1].startsWith(QStringLiteral("AUTOMAT -> PC :5 3  ")));
}

TEST(CommandExecutor, AFixedLengthAnswerIsWholeAtItsLastByte) {
    // An echo is judged as soon as it is read: no quiet gap follows it (a second byte 2 ms
    // behind, inside the 5.6 ms gap, would have made it too long). Bytes read with it make it
    // too long; a byte behind it belongs to no answer and is gone before the next probe.
    const struct {
        qint16 code;
        QByteArray echo;
        double secondAfter;  // [s] after the echo
        int sends;
    } cases[] = {{1, hex("01"), 0.002, 1},
                 {3, hex("03"), 0.002, 1},
                 {4, hex("04"), 0.002, 1},
                 {1, hex("01"), 0.0, 2},
                 {3, hex("03"), 0.0, 2}};
    for (const auto& c : cases) {
        Rig r;
        r.p.clock.setPumpStep(0.0005);
        r.answers({{{c.echo, 0.01}, {c.echo, 0.01 + c.secondAfter}}});
        if (c.sends == 2) {
            r.answers({bytes(c.echo)});
        }
        EXPECT_EQ(SendAutomatCommand(c.code, 1, 0), CommandEnd::Success) << c.code;
        EXPECT_EQ(r.commandSends, c.sends) << c.code << " second byte after " << c.secondAfter;
        r.p.clock.advance(0.1);
        const std::size_t writes = r.p.serial.writes.size();
        r.answers({bytes(hex("03"))});
        EXPECT_EQ(SendAutomatCommand(3, 0, 60), CommandEnd::Success) << c.code;
        EXPECT_EQ(r.p.serial.writes.size(), writes + 2)
            << c.code << ": no stray byte is left for the next probe, which is echoed at once";
    }
}

TEST(CommandExecutor, AByteAfterTheLineFellQuietIsNotPartOfTheAnswer) {
    Rig r;
    r.answers({{{hex("01"), 0.01}, {hex("01"), 0.2}}});
    EXPECT_EQ(SendAutomatCommand(1, 4, 176), CommandEnd::Success);
    EXPECT_EQ(r.p->link.AnswerBuffer, hex("01"));
    EXPECT_LT(r.p.clock.elapsed(), 0.1) << "a quiet gap of a few character times, no more";
}

TEST(CommandExecutor, TheQuietGapIsAFewCharacterTimesOfTheLine) {
    // At 9600,O,8,1 a character takes 11/9600 s; the gap is 4 of them and 1 ms (5.6 ms). At
    // 1200 baud it is 37.7 ms. The pump step is made fine enough to see the difference.
    const struct {
        const char* settings;
        double secondByteAfter;  // [s] after the first
        bool oneAnswer;
    } cases[] = {
        {"9600,O,8,1", 0.004, true},  {"9600,O,8,1", 0.009, false}, {"1200,O,8,1", 0.030, true},
        {"1200,O,8,1", 0.045, false}, {"9600,N,8,2", 0.004, true},
    };
    for (const auto& c : cases) {
        Rig r;
        r.p.clock.setPumpStep(0.0005);
        r.p.serial.setSettings(QString::fromLatin1(c.settings));
        r.answers({{{hex("05"), 0.01}, {hex("03"), 0.01 + c.secondByteAfter}}});
        SendAutomatCommand(5, 0, 0);
        // Judged whole, 05 03 is the removed detector; judged alone, 05 starts the count and
        // 03 ends it as an unknown end byte.
        ASSERT_GE(r.logLines().size(), 2);
        EXPECT_TRUE(r.logLines()[1].startsWith(c.oneAnswer ? QStringLiteral("AUTOMAT -> PC :5 3  ")
                                                           : QStringLiteral("AUTOMAT -> PC :5  ")))
            << c.settings << " second byte after " << c.secondByteAfter << " s";
        EXPECT_EQ(r.p->link.AnswerBuffer, c.oneAnswer ? hex("0503") : hex("03"));
    }
}

TEST(CommandExecutor, ALineThatNeverFallsQuietEndsAtTheAnswerTimeout) {
    Rig r;
    Answer babble;
    // A byte every 3 ms for 6 s: each 10 ms pump pass of the virtual clock finds new ones.
    for (int i = 1; i <= 2000; ++i) {
        babble.push_back({hex("aa"), 0.003 * i});
    }
    r.answers({babble});
    EXPECT_EQ(SendAutomatCommand(10, 0, 0), CommandEnd::Success);
    EXPECT_GT(r.p.clock.elapsed(), 5.0);
    EXPECT_LT(r.p.clock.elapsed(), 5.1);
    EXPECT_GT(r.p->link.AnswerBuffer.size(), 400);
}

TEST(CommandExecutor, TheRecordIsCollectedUntilItsLength) {
    Rig r;
    const QByteArray rec(1036, 'r');
    r.answers({{{rec.left(300), 0.1}, {rec.mid(300, 500), 1.5}, {rec.mid(800), 4.0}}});
    EXPECT_EQ(SendAutomatCommand(7, 0, 0), CommandEnd::Success);
    EXPECT_EQ(r.p->link.AnswerBuffer, rec);
    EXPECT_EQ(r.commandSends, 1) << "gaps under 3 s keep the wait going";
}

TEST(CommandExecutor, ARecordLongerThanExpectedEndsUnanswered) {
    Rig r;
    r.answers({bytes(QByteArray(1040, 'r')), bytes(kRecord256)});
    EXPECT_EQ(SendAutomatCommand(7, 0, 0), CommandEnd::Success);
    EXPECT_EQ(r.commandSends, 2);
    EXPECT_GT(r.p.clock.elapsed(), 3.0);
}

// An automat that counts with another number of channels than the configuration says sends the
// same record however often it is asked: one transfer, one box, and the caller's sequence ends.
TEST(CommandExecutor, TheRecordOfAnotherChannelCountIsToldOnceWithoutARetry) {
    const struct {
        qint16 configured;
        int length;
        double lastByteAt;  // [s] after the send
        double endsAfter;   // [s] the call's end, after the send
        const char* text;
    } cases[] = {
        // Whole at its last byte.
        {256, 16396, 1.5, 1.5,
         "Automat poslal dáta pre 1024 alebo 4096 kanálov (16396 bajtov), v konfigurácii je 256 "
         "kanálov (1036 bajtov)."},
        // Told from the start of a long record by the 3 s of silence after it.
        {1024, 1036, 0.5, 3.5,
         "Automat poslal dáta pre 256 kanálov (1036 bajtov), v konfigurácii je 1024 alebo 4096 "
         "kanálov (16396 bajtov)."},
    };
    for (const auto& c : cases) {
        Rig r;
        r.p->config.ChannelCount = c.configured;
        const QByteArray record(c.length, '\x01');
        r.answers({{{record.left(600), 0.1}, {record.mid(600), c.lastByteAt}}, bytes(record)});
        r.p.desktop.setWaitPointer(true);
        EXPECT_EQ(SendAutomatCommand(7, 0, 0), CommandEnd::OtherChannelCount) << c.configured;
        EXPECT_EQ(r.commandSends, 1) << c.configured;
        EXPECT_NEAR(r.p.clock.elapsed(), c.endsAfter, 0.1) << c.configured;
        const QString text = QString::fromUtf8(c.text);
        const auto boxes = r.p.dialogs.messages();
        ASSERT_EQ(boxes.size(), 1u) << c.configured;
        EXPECT_EQ(boxes[0].text,
                  text + QChar(13) +
                      QStringLiteral("Počet kanálov sa nastavuje v menu Systém, Konfigurácia "
                                     "automatu, „Počet kanálov ADC“ (v servisnom režime)."));
        EXPECT_EQ(boxes[0].title, QStringLiteral("Pozor"));
        EXPECT_EQ(boxes[0].icon, MsgIcon::Exclamation);
        EXPECT_EQ(r.p->statusBar.text(1), text);
        EXPECT_EQ(r.p->link.FailureCause, text) << "a run's end names it";
        EXPECT_EQ(r.p->run.RunState, 2) << "the caller's sequence ends";
        EXPECT_EQ(r.p->link.LinkUp, 1) << "the line itself works";
        EXPECT_TRUE(r.linkPicturesUp());
        EXPECT_EQ(r.p->link.AnswerBuffer.size(), c.length);
        EXPECT_EQ(r.logLinesStarting(QStringLiteral("AUTOMAT -> PC :")), 1) << c.configured;
        EXPECT_FALSE(r.p->progressBar.isVisible());
        EXPECT_FALSE(r.p.desktop.waitPointer());
        EXPECT_EQ(r.p->config.ChannelCount, c.configured);
    }
}

// With 256 channels configured, 1036 bytes may be the whole record or the first part of the
// 16396 bytes an automat of 1024 or 4096 channels sends. The record is whole only once the line
// has stayed quiet longer than between its own pieces (at least 0.1 s), so a pause that falls
// at byte 1036 does not cut the long record there, however the line delivers it.
TEST(CommandExecutor, ARecordOfTheConfiguredLengthIsWholeOnceTheLineStaysQuiet) {
    // Pieces of `piece` bytes, each `gaps[k % size]` after the one before it, from 0.05 s on;
    // `pauseAt1036` after byte 1036 instead. An adapter's `gaps` are no gaps but delays: each
    // piece leaves the line when 9600 baud have carried its last byte, and is held back by the
    // next delay (the piece after byte 1036 by `pauseAt1036`), which never add up (as
    // automat-sim's --delay), and never comes before the piece ahead of it.
    const auto paced = [](int length, int piece, std::vector<double> gaps, double pauseAt1036,
                          bool adapter) {
        const QByteArray record(length, '\x01');
        Answer pieces;
        double at = 0.05;
        for (int from = 0, k = 0; from < length; from += piece, ++k) {
            if (adapter) {
                const double delay = from == 1036 ? pauseAt1036 : gaps[k % gaps.size()];
                at = std::max(at, 0.05 + (from + piece) * 11.0 / 9600 + delay);
            }
            pieces.push_back({record.mid(from, piece), at});
            if (!adapter) {
                at += from + piece == 1036 ? pauseAt1036 : gaps[k % gaps.size()];
            }
        }
        return std::make_pair(pieces, pieces.back().delay);
    };
    const struct {
        const char* name;
        int length;
        int piece;
        std::vector<double> gaps;  // [s] between the pieces, or an adapter's delays
        double pauseAt1036;        // [s]
        CommandEnd end;
        double endsAfterLastPiece;  // [s]
        bool adapter = false;
    } cases[] = {
        {"the short record at 9600 baud", 1036, 7, {0.008}, 0.008, CommandEnd::Success, 0.1},
        {"the long one, a pause of 50 ms at byte 1036",
         16396,
         14,
         {0.012},
         0.05,
         CommandEnd::OtherChannelCount,
         0.0},
        // A long line's adapter: pieces held back 20 to 280 ms, which leaves pauses of up to
        // 0.215 s, and the piece after byte 1036 by 400 ms: the longest pause (0.335 s) there.
        {"the long one in bursts",
         16396,
         74,
         {0.02, 0.15, 0.28, 0.05},
         0.4,
         CommandEnd::OtherChannelCount,
         0.0,
         true},
        // Its pauses up to 0.215 s: whole once the line has been quiet for twice that.
        {"the short record in bursts",
         1036,
         74,
         {0.02, 0.15, 0.28, 0.05},
         0,
         CommandEnd::Success,
         0.43,
         true},
    };
    for (const auto& c : cases) {
        Rig r;
        r.p->config.ChannelCount = 256;
        const auto [pieces, lastAt] = paced(c.length, c.piece, c.gaps, c.pauseAt1036, c.adapter);
        r.answers({pieces, bytes(QByteArray(c.length, '\x01'))});
        EXPECT_EQ(SendAutomatCommand(7, 0, 0), c.end) << c.name;
        EXPECT_EQ(r.p->link.AnswerBuffer.size(), c.length) << c.name;
        EXPECT_EQ(r.commandSends, 1) << c.name;
        EXPECT_NEAR(r.p.clock.elapsed(), 0.01 + lastAt + c.endsAfterLastPiece, 0.03) << c.name;
        if (c.adapter) {
            EXPECT_LT(lastAt, 0.05 + c.length * 11.0 / 9600 + 0.29)
                << c.name << ": no slower than the line carries it";
        }
    }
}

// The record of another channel count already waiting when the wait first looks (a wait that
// resumed late): read and told at once, not taken for silence.
TEST(CommandExecutor, ARecordOfAnotherChannelCountAlreadyWaitingIsReadAtOnce) {
    Rig r;
    r.p->config.ChannelCount = 256;
    r.answers({{{QByteArray(16396, '\x01'), 0.0}}});
    EXPECT_EQ(SendAutomatCommand(7, 0, 0), CommandEnd::OtherChannelCount);
    EXPECT_EQ(r.commandSends, 1);
    EXPECT_LT(r.p.clock.elapsed(), 0.05);
}

// A wait held beyond its time-out (a box left open, a busy machine) that finds its answer
// waiting when it resumes: the answer came in time and is taken, nothing is sent again.
TEST(CommandExecutor, AnAnswerWaitingWhenTheWaitResumesLateCameInTime) {
    Rig r;
    r.answers({bytes(hex("03"), 0.1)});
    r.p.clock.at(0.05, [&r] { r.p.clock.advance(10.0); });
    EXPECT_EQ(SendAutomatCommand(3, 0, 60), CommandEnd::Success);
    EXPECT_EQ(r.commandSends, 1);
    EXPECT_EQ(r.p->link.AnswerBuffer, hex("03"));
}

TEST(CommandExecutor, TheRecordOf1024ChannelsMovesTheBarEvery128Bytes) {
    Rig r;
    r.p->config.ChannelCount = 1024;
    const QByteArray rec(16396, 'r');
    Answer pieces;
    for (int at = 0; at < rec.size(); at += 128) {
        pieces.push_back({rec.mid(at, 128), 0.01 + at / 128 * 0.011});
    }
    r.answers({pieces});
    r.p->progressBar.setValue(1);  // where the last transfer left it
    QList<int> values;             // every new value of the bar
    int last = r.p->progressBar.value();
    QObject::connect(&r.p->progressBar, &ProgressBarModel::changed, [&] {
        if (r.p->progressBar.value() != last) {
            last = r.p->progressBar.value();
            values << last;
        }
    });
    EXPECT_EQ(SendAutomatCommand(7, 0, 0), CommandEnd::Success);
    EXPECT_EQ(r.p->progressBar.maximum(), 16396);
    ASSERT_GT(values.size(), 50);
    EXPECT_EQ(values.front(), 0) << "the first poll sets the bar to 0";
    EXPECT_EQ(values.back(), 1);
    for (qsizetype i = 0; i + 1 < values.size(); ++i) {
        EXPECT_EQ(values[i] % 128, 0) << values[i];
    }
}

// ---- Other behaviours of the frame ----

TEST(CommandExecutor, ACodeWithoutARowSendsTheProbesByteAndChecksNothing) {
    Rig r;
    r.p->statusBar.setText(1, QStringLiteral("before"));
    EXPECT_EQ(SendAutomatCommand(23, 0, 0), CommandEnd::Success);
    EXPECT_EQ(r.p.serial.writes, std::vector<QByteArray>({"U", "U"}));
    EXPECT_EQ(r.p->statusBar.text(1), QStringLiteral("Prišla odpoveď. (1)"));
    EXPECT_EQ(r.p->link.ExpectedAnswerLength, 0);
    const QStringList lines = r.logLines();
    ASSERT_EQ(lines.size(), 2);
    EXPECT_TRUE(lines[0].startsWith(QStringLiteral("PC -> AUTOMAT :85  ")));
    EXPECT_TRUE(lines[1].startsWith(QStringLiteral("AUTOMAT -> PC :Nep")));
    EXPECT_TRUE(lines[1].contains(QStringLiteral(".:23 12-12-2026")));
    EXPECT_FALSE(r.p.serial.isOpen());
}

TEST(CommandExecutor, StopCountGoesOutWithoutAProbeAndEndsAtTheStop) {
    Rig r;
    r.answers({bytes(hex("0f"))});
    EXPECT_EQ(SendAutomatCommand(6), CommandEnd::Stopped);
    EXPECT_EQ(r.p.serial.writes, std::vector<QByteArray>{hex("06")});
    EXPECT_EQ(r.p->run.RunState, 2);
    EXPECT_EQ(r.p->statusBar.text(1), QStringLiteral("STOP !"));
    EXPECT_TRUE(r.panel1.contains(QStringLiteral("Stop merania (1)")));
    EXPECT_TRUE(r.p.serial.isOpen());
}

TEST(CommandExecutor, AValueThatIsNoByteRunsTheFailureExitAndSendsNothing) {
    Rig r;
    r.p->progressBar.setVisible(true);
    EXPECT_EQ(SendAutomatCommand(3, 256, 0), CommandEnd::FailureExit);
    EXPECT_FALSE(r.p->progressBar.isVisible());
    EXPECT_TRUE(r.commandWrites().empty());
    const auto boxes = r.p.dialogs.messages();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_TRUE(boxes[0].text.startsWith(kFailureText + QChar(13)));
    EXPECT_GT(boxes[0].text.size(), kFailureText.size() + 1) << "names the fault";
    EXPECT_EQ(r.p->run.RunState, 2);
}

TEST(CommandExecutor, ALogThatCannotBeWrittenIsReportedOnceAndTheCommandGoesOn) {
    Rig r;
    r.p->run.ResultFilePath = r.p.dataFolder() + "/missing/serie.BET";
    r.answers({bytes(hex("03"))});
    EXPECT_EQ(SendAutomatCommand(3, 0, 60), CommandEnd::Success);
    const auto boxes = r.p.dialogs.messages();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_TRUE(boxes[0].text.contains(QStringLiteral("missing/serie.KOM")));
    EXPECT_EQ(r.p->statusBar.text(1), QStringLiteral("Čas nastaven.")) << "the answer still came";
    EXPECT_EQ(r.p->run.RunState, 0);
}

TEST(CommandExecutor, AWriteThatFailsIsReportedAndTheAttemptRepeated) {
    Rig r;
    r.answers({bytes(hex("03"))});
    // The probe's echo arrives at 0.01 s; the command's write right after it fails, and the
    // line is sound again from 0.02 s on.
    r.p.clock.at(0.01, [&r] { r.p.serial.failWrite = true; });
    r.p.clock.at(0.02, [&r] { r.p.serial.failWrite = false; });
    r.p->progressBar.setVisible(true);
    EXPECT_EQ(SendAutomatCommand(3, 0, 60), CommandEnd::Success);
    EXPECT_FALSE(r.p->progressBar.isVisible()) << "the failure exit of the fault hid it";
    EXPECT_EQ(r.p->link.AttemptCount, 2);
    const auto boxes = r.p.dialogs.messages();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text, kFailureText + QChar(13) + QStringLiteral("Port nie je otvorený."));
    EXPECT_EQ(r.p->run.RunState, 0) << "a fault does not end the run";
    EXPECT_EQ(r.logLinesStarting("PC -> AUTOMAT :3 0 60 "), 2);
}

// The UPS timer is armed on battery only in UPS mode: without it a power failure must not end
// the program. The wait polls the power at once and then every 2 s, not on every pass: an
// answer after 4.5 s sees three polls (0, 2 and 4 s).
TEST(CommandExecutor, TheAnswerWaitPollsThePowerSource) {
    for (qint16 upsMode : {-1, 0}) {
        Rig r;
        r.p->config.UpsModeOn = upsMode;
        r.p.power.state = PowerSupply::Battery;
        bool enabledOnBattery = false;
        r.answers({bytes(hex("03"), 4.5)});
        r.p.clock.at(0.5, [&] {
            enabledOnBattery = r.p->UPS.Enabled();
            r.p.power.state = PowerSupply::Mains;
        });
        bool enabledBeforeTheSecondPoll = false;
        r.p.clock.at(1.9, [&] { enabledBeforeTheSecondPoll = r.p->UPS.Enabled(); });
        SendAutomatCommand(3, 0, 60);
        EXPECT_EQ(enabledOnBattery, upsMode == -1) << upsMode;
        EXPECT_EQ(enabledBeforeTheSecondPoll, upsMode == -1) << upsMode;
        EXPECT_FALSE(r.p->UPS.Enabled()) << upsMode;
        EXPECT_EQ(r.p.power.polls, 3) << upsMode;
    }
}

// The answer wait sleeps until the answer's bytes come (the port's notification), not in short
// passes: with the event loop sleeping until its next event, a probe and a command answered
// after 0.3 s take a pass each.
TEST(CommandExecutor, AnAnswerWaitWakesWhenTheAnswerComes) {
    Rig r;
    r.p.clock.setWakesOnEvents(true);
    r.answers({bytes(hex("03"), 0.3)});
    const int passesBefore = r.p.clock.pumpPasses();
    EXPECT_EQ(SendAutomatCommand(3, 0, 60), CommandEnd::Success);
    EXPECT_LE(r.p.clock.pumpPasses() - passesBefore, 3);
    EXPECT_NEAR(r.p.clock.elapsed(), 0.31, 0.005) << "and at once when they come";
}

TEST(CommandExecutor, APowerSourceThatCannotTellCountsAsMains) {
    Rig r;
    r.p.power.state = PowerSupply::Unknown;
    r.p->UPS.setEnabled(true);
    r.answers({bytes(hex("03"))});
    SendAutomatCommand(3, 0, 60);
    EXPECT_FALSE(r.p->UPS.Enabled());
}

TEST(CommandExecutor, AWaitAcrossMidnightLastsItsFullTime) {
    LinkRig r;
    // The TestProgram starts at 10:00; a second one cannot exist beside it, so the clock is
    // moved to just before midnight without running any action.
    r.p.clock.advance(14 * 3600 - 2.0);
    ASSERT_EQ(r.p.clock.now().time().hour(), 23);
    const double start = r.p.clock.elapsed();
    EXPECT_EQ(SendAutomatCommand(3, 0, 60), CommandEnd::NoAnswer);
    const double waited = r.p.clock.elapsed() - start;
    EXPECT_GT(waited, 15.0);
    EXPECT_LT(waited, 15.5);
    EXPECT_EQ(r.commandSends, 3);
    EXPECT_EQ(r.p.clock.now().date(), QDate(2026, 12, 13));
}

TEST(CommandExecutor, AnAnswerOnTheLastSecondIsTakenAndOneJustAfterIsNot) {
    {
        Rig r;
        r.answers({bytes(hex("03"), 4.9)});
        EXPECT_EQ(SendAutomatCommand(3, 0, 60), CommandEnd::Success);
        EXPECT_EQ(r.commandSends, 1);
    }
    {
        Rig r;
        r.answers({bytes(hex("03"), 5.2), bytes(hex("03"))});
        EXPECT_EQ(SendAutomatCommand(3, 0, 60), CommandEnd::Success);
        EXPECT_EQ(r.commandSends, 2);
    }
}

// The old program handed its value bytes by reference and sent them again on every attempt;
// each attempt follows a probe, which leaves its own "U" as the last command text.
TEST(CommandExecutor, EveryAttemptSendsTheValuesItWasGiven) {
    const struct {
        qint16 code;
        qint16 hi;
        qint16 lo;
        QByteArray sent;
        QByteArray wrong;
        qint16 dish;  // CurrentDishNo after the call; -1: not a dish move
    } cases[] = {
        {1, 4, 176, hex("0104b0"), hex("02"), -1},
        {2, 3, 82, hex("020352"), hex("01"), -1},
        {3, 0, 60, hex("03003c"), hex("30"), -1},
        {9, 3, 0, hex("710300"), "p", 3},
    };
    for (const auto& c : cases) {
        Rig r;
        r.p->run.CurrentDishNo = -1;
        // A wrong echo, silence, then the right answer: three sends of one call.
        r.answers({bytes(c.wrong), LinkRig::silence(), rightAnswerOf(c.code)});
        const std::string name = "code " + std::to_string(c.code) + " values " +
                                 std::to_string(c.hi) + ", " + std::to_string(c.lo);
        EXPECT_EQ(SendAutomatCommand(c.code, c.hi, c.lo), CommandEnd::Success) << name;
        EXPECT_EQ(r.p.serial.writes,
                  std::vector<QByteArray>({"U", c.sent, "U", c.sent, "U", c.sent}))
            << name;
        EXPECT_EQ(r.p->link.AttemptCount, 3) << name;
        EXPECT_EQ(r.p->link.ActiveCommand, c.code) << name << ": the code it had at entry";
        EXPECT_EQ(r.p->run.CurrentDishNo, c.dish) << name;
    }
    Rig r;
    r.answers({bytes("p"), LinkRig::silence(), rightAnswerOf(9)});
    SendAutomatCommand(9, 3, 0);
    for (const char* text :
         {"Miska č.3 ide do meracej polohy (1)", "Miska č.3 ide do meracej polohy (2)",
          "Miska č.3 ide do meracej polohy (3)"}) {
        EXPECT_TRUE(r.panel1.contains(QString::fromUtf8(text))) << text;
    }
}

// ---- Demonstration mode (the countdown and the transfer: demonstration_test.cpp) ----

TEST(CommandExecutor, WithoutAPortOnlyTheCommandLineIsLogged) {
    for (const CodeCase& c : allCodes()) {
        if (c.code == 5) {
            continue;  // counts down the set time, and keeps the link up when it ran out
        }
        Rig r;
        r.p->config.CommPortNumber = 0;
        const CommandEnd end = SendAutomatCommand(c.code, c.hi, c.lo);
        const std::string name = "code " + std::to_string(c.code);
        EXPECT_EQ(end, CommandEnd::Demonstration) << name;
        EXPECT_TRUE(r.p.serial.writes.empty()) << name;
        EXPECT_EQ(r.p.serial.opens, 0) << name;
        EXPECT_EQ(r.p->statusBar.text(1), c.text) << name;
        EXPECT_EQ(r.p->link.LinkUp, 0) << name;
        EXPECT_TRUE(r.linkPicturesDown()) << name;
        EXPECT_EQ(r.p->link.AttemptCount, 1) << name;
        EXPECT_FALSE(r.p->progressBar.isVisible()) << name;
        ASSERT_EQ(r.logLines().size(), 1) << name;
        EXPECT_TRUE(r.logLines()[0].startsWith("PC -> AUTOMAT :" + commandByteList(c.sent) + " "))
            << name;
    }
}

TEST(CommandExecutor, WithoutAPortACodeWithoutARowLogsThePreviousBytes) {
    Rig r;
    r.p->config.CommPortNumber = 0;
    SendAutomatCommand(3, 0, 60);
    SendAutomatCommand(23, 0, 0);
    ASSERT_EQ(r.logLines().size(), 2);
    EXPECT_TRUE(r.logLines()[1].startsWith(QStringLiteral("PC -> AUTOMAT :3 0 60  ")));
}

}  // namespace
