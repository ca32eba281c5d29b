// The link probe and STOP on the in-memory line and the virtual clock.
#include "link/link_probe.h"

#include "core/program_end.h"
#include "link_fixture.h"

#include <algorithm>

namespace {

class LinkProbeTest : public LinkFixture {};

using Reply = FakeSerialLine::Reply;

QStringList probeTexts(int sends) {
    QStringList t;
    for (int n = 1; n <= sends; ++n) {
        t << QStringLiteral("Kontrola komunikácie (%1)").arg(n);
    }
    return t;
}

TEST(LinkProbe, EchoOnSendOneToFourAndNone) {
    const std::optional<QByteArray> none;
    const QByteArray u("U");
    const struct {
        int echoOn;  // 0: no echo on any send
        std::vector<std::optional<QByteArray>> echoes;
    } cases[] = {
        {1, {u}},
        {2, {none, u}},
        {3, {none, none, u}},
        {4, {none, none, none, u}},
        {0, {none, none, none, none}},
    };
    for (const auto& c : cases) {
        LinkRig r;
        r.probeAnswers(c.echoes);
        const bool echoed = CheckAutomatLink();
        const int sends = c.echoOn == 0 ? 4 : c.echoOn;
        QStringList expected = probeTexts(sends);
        expected << (c.echoOn == 0 ? QStringLiteral("Neprišla odpoveď !")
                                   : QStringLiteral("Prišla odpoveď."));
        EXPECT_EQ(echoed, c.echoOn != 0) << "echo on send " << c.echoOn;
        EXPECT_EQ(r.panel1, expected) << "echo on send " << c.echoOn;
        EXPECT_EQ(r.p.serial.writes, std::vector<QByteArray>(static_cast<size_t>(sends), "U"));
        // A probe that needed a retry leaves RunState 1; four failed sends leave 0.
        EXPECT_EQ(r.p->run.RunState, c.echoOn == 0 || c.echoOn == 1 ? 0 : 1) << c.echoOn;
        EXPECT_EQ(r.p->link.LinkUp, c.echoOn == 0 ? 0 : 1) << c.echoOn;
        EXPECT_TRUE(r.p.serial.isOpen()) << "the probe leaves the port open";
        EXPECT_EQ(r.p.serial.opens, sends) << "opened again for each retry";
        EXPECT_EQ(r.p->link.LastCommandText, "U");
        // Each unanswered send waits about a second, an answered one until its echo.
        const double expectedTime = c.echoOn == 0 ? 4 * 1.0 : (c.echoOn - 1) * 1.0 + 0.01;
        EXPECT_NEAR(r.p.clock.elapsed(), expectedTime, 0.06) << c.echoOn;
        EXPECT_FALSE(QFile::exists(r.logPath())) << "the probe logs nothing";
    }
}

TEST(LinkProbe, OnlyASingleCapitalUIsAnEcho) {
    for (const QByteArray& wrong :
         {QByteArray("UU"), QByteArray("u"), QByteArray("x"), QByteArray(1, '\0')}) {
        LinkRig r;
        r.probeAnswers({wrong, wrong, wrong, wrong});
        EXPECT_FALSE(CheckAutomatLink()) << wrong.toHex().constData();
        EXPECT_EQ(r.p.serial.writes.size(), 4u);
        EXPECT_EQ(r.p->statusBar.text(1), QStringLiteral("Neprišla odpoveď !"));
        EXPECT_EQ(r.p->link.LinkUp, 0);
        EXPECT_EQ(r.p->run.RunState, 0);
    }
}

TEST_F(LinkProbeTest, AStandingStopSendsNothing) {
    p->run.RunState = 2;
    EXPECT_FALSE(CheckAutomatLink());
    EXPECT_EQ(p.serial.writes, std::vector<QByteArray>{});
    EXPECT_EQ(p->statusBar.text(1), QStringLiteral("Kontrola komunikácie (1)"));
    EXPECT_EQ(p->run.RunState, 2);
}

// Bytes that came after their own wait had ended (an echo of a probe a stop cut short) are not
// taken for this probe's echo.
TEST_F(LinkProbeTest, LateBytesOfAnEarlierExchangeAreNotTheEcho) {
    p.serial.open();
    p.serial.deliver("U");
    probeAnswers({std::nullopt, QByteArray("U")});
    EXPECT_TRUE(CheckAutomatLink());
    EXPECT_EQ(probeWrites(), 2);
}

// The tail of a record whose wait ended before it was whole (2560 bytes still owed, in the pieces
// of a USB adapter over 2.85 s) is drained before the "U" goes out, and the "U" goes out as soon
// as the tail is in, without waiting for the line to fall quiet; a tail that stops short is
// waited for until it has been silent for the record's 3 s. A stop ends the drain at once and
// sends nothing more, but for the record a completed count owes. A line that babbles (a byte
// every 5 ms) gets a "U" a second and the probe gives up after four, or, while the rest of a
// record cut short may still be coming (LinkState::RecordTailUntil), once a probe's second after
// that time is over;
// the power-failure countdown running out ends it at once. The end's deadline ends every drain,
// the owed record's too, and no "U" goes out whose second does not fit before it.
TEST(LinkProbe, ARecordsTailStillComingIsDrainedBeforeTheEcho) {
    const struct {
        const char* name;
        int pieces;        // of 64 bytes, 73 ms apart from 0 s; 0: a babble for 60 s instead
        double stopAt;     // [s]; 0: none
        double tailUntil;  // LinkState::RecordTailUntil [s]; 0: none
        bool echoed;
        int sends;
        double lastSendFrom, lastSendTo;  // [s] the last "U"
        bool throughStop = false;         // the probe of the record a completed count owes
        double endingAt = 0;              // [s] the power-failure countdown runs out; 0: never
        double deadline = -1;  // [s] the end's lineFreeBy, set before the probe; -1: none
        bool echoesBehindTheBabble = false;  // else a babbling line hides every echo
    } cases[] = {
        {"the owed tail from the start", 40, 0, 0, true, 1, 2.847, 2.86},
        {"the owed tail stopping short", 30, 0, 0, true, 1, 5.117, 5.13},
        {"a stop 1.5 s into the tail", 40, 1.5, 0, false, 0, 0, 0},
        // The record a completed count owes comes whatever stop stands: its probe drains the
        // tail through the stop and is echoed once.
        {"a stop 1.5 s into the tail, the owed record's probe", 40, 1.5, 0, true, 1, 2.847, 2.86,
         true},
        {"a line that never falls quiet", 0, 0, 0, false, 4, 3.0, 3.05},
        // The automat answers behind the babble: its echo is taken, the babble's bytes ahead of
        // it are not part of it.
        {"a line that never falls quiet, the automat echoing behind it", 0, 0, 0, true, 1, 0, 0.01,
         false, 0, -1, true},
        {"a babble after a record cut short, its rest due until 5.5 s", 0, 0, 5.5, false, 7, 6.0,
         6.1},
        {"the countdown running out 1.5 s into a babble", 0, 0, 0, false, 2, 1.0, 1.01, false, 1.5},
        {"the owed record's probe, the deadline 1.5 s into a babble", 0, 0, 0, false, 1, 0, 0.01,
         true, 0, 1.5},
        {"the owed record's probe, the deadline already past", 0, 0, 0, false, 0, 0, 0, true, 0,
         0.0},
        // The countdown's deadline lies beyond what the owed record's probe drains.
        {"the countdown run out 1.5 s into the tail, the owed record's probe", 40, 0, 0, true, 1,
         2.847, 2.86, true, 1.5},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        LinkRig r;
        r.p.serial.open();
        r.p->link.RecordTailUntil = c.tailUntil;
        if (c.pieces == 0) {
            if (!c.echoesBehindTheBabble) {
                r.probeAnswers(std::vector<std::optional<QByteArray>>(12, std::nullopt));
            }
            for (int k = 0; k < 12'000; ++k) {
                r.p.serial.deliver(QByteArray(1, '\x41'), k * 0.005);
            }
        } else {
            r.p->link.OwedAnswers.push_back(OwedAnswer::recordRest(7, 40 * 64, 10.0, 0.0));
            for (int k = 0; k < c.pieces; ++k) {
                r.p.serial.deliver(QByteArray(64, '\x01'), k * 0.073);
            }
        }
        std::vector<double> sentAt;
        const auto echo = r.p.serial.responder;
        r.p.serial.responder = [&](const QByteArray& written) {
            sentAt.push_back(r.p.clock.elapsed());
            return echo(written);
        };
        if (c.stopAt > 0) {
            r.p.clock.at(c.stopAt, [&r] { r.p->run.RunState = 2; });
        }
        if (c.endingAt > 0) {
            // As the countdown's run-out leaves it: the program ending, and the end's deadline.
            r.p.clock.at(c.endingAt, [&r] {
                r.p->powerSupervision.end = PowerSupervision::End::Ending;
                const double lineFreeBy = r.p.clock.elapsed() +
                                          PowerSupervision::kOwedRecordProbeSeconds +
                                          ExchangeInFlightSeconds();
                SetEndDeadline(lineFreeBy, lineFreeBy + PowerSupervision::kLastStepsSeconds);
            });
        }
        if (c.deadline >= 0) {
            SetEndDeadline(c.deadline, c.deadline + 8);
        }
        EXPECT_EQ(c.throughStop ? ProbeAutomatLink(true) : CheckAutomatLink(), c.echoed);
        EXPECT_EQ(r.probeWrites(), c.sends);
        if (c.sends > 0) {
            EXPECT_GE(sentAt.back(), c.lastSendFrom);
            EXPECT_LE(sentAt.back(), c.lastSendTo);
        }
        if (c.sends == 0 || c.deadline >= 0) {
            EXPECT_LT(r.p.clock.elapsed(), std::max(c.stopAt, c.deadline) + 0.1)
                << "the stop or the deadline ends the drain";
        }
        if (c.echoed) {
            EXPECT_EQ(r.p.serial.bytesWaiting(), 0);
            EXPECT_EQ(r.p->link.RecordTailUntil, 0) << "the line is clean again";
            EXPECT_TRUE(r.p->link.OwedAnswers.empty());
        }
        if (c.throughStop && c.stopAt > 0) {
            EXPECT_EQ(r.p->run.RunState, 2) << "the stop still stands";
        }
    }
}

// While the rest of a record cut short may still be coming (until 12 s) the automat is busy and
// answers the probe's "U"s only afterwards, all together or in two bursts: the echo is taken with
// the late echoes of the earlier sends, the others are taken right behind it, and the next
// command reads its own answer, sent once.
TEST(LinkProbe, TheLateEchoesOfEarlierSendsAreTakenWithTheEcho) {
    const struct {
        const char* name;
        std::vector<double> burstsAt;  // [s] each with half of the sends' echoes
    } cases[] = {
        {"all together", {12.5, 12.5}},
        {"in two bursts", {12.5, 12.6}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        LinkRig r;
        r.p.serial.open();
        r.p->link.RecordTailUntil = 12.0;
        r.probeAnswers(std::vector<std::optional<QByteArray>>(14, std::nullopt));
        r.answers({LinkRig::bytes(LinkRig::hex("03"))});
        int sends = 0;
        const auto echo = r.p.serial.responder;
        r.p.serial.responder = [&](const QByteArray& written) {
            if (written == "U" && ++sends == 12) {
                for (const double at : c.burstsAt) {
                    r.p.serial.deliver(QByteArray(6, 'U'), at - r.p.clock.elapsed());
                }
            }
            return echo(written);
        };
        EXPECT_TRUE(CheckAutomatLink());
        EXPECT_TRUE(r.p->link.OwedAnswers.empty());
        EXPECT_EQ(SendAutomatCommand(3, 0, 10), CommandEnd::Success);
        EXPECT_EQ(r.commandSends, 1) << "the time sent once, its own echo taken";
        EXPECT_EQ(r.p->link.AnswerBuffer, LinkRig::hex("03"));
        EXPECT_EQ(r.p.serial.bytesWaiting(), 0);
    }
}

// A stop (the exit, a power failure) in the wait for the echo lets the echo come within its
// second and reads it: left on the line, it would pass for the next probe's echo, and that
// one's for the next command's answer, which is then sent again.
TEST(LinkProbe, AStopDuringTheWaitLetsTheEchoComeAndEndsItWithEverythingAsItWas) {
    const struct {
        const char* name;
        double echoAt;  // [s] the second send's echo; 0: none
        double endsAt;  // [s]
    } cases[] = {{"its echo 0.8 s late", 1.8, 1.8}, {"no echo", 0, 2.0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        LinkRig r;
        r.probeAnswers({std::nullopt, std::nullopt});
        r.p->link.LinkUp = 1;
        if (c.echoAt > 0) {
            r.p.serial.deliver("U", c.echoAt);
        }
        r.p.clock.at(1.5, [&r] { r.p->run.RunState = 2; });
        EXPECT_FALSE(CheckAutomatLink());
        EXPECT_EQ(r.probeWrites(), 2);
        EXPECT_EQ(r.p->link.LinkUp, 1);
        EXPECT_EQ(r.p->run.RunState, 2);
        EXPECT_EQ(r.p->statusBar.text(1), QStringLiteral("Kontrola komunikácie (2)"));
        EXPECT_NEAR(r.p.clock.elapsed(), c.endsAt, 0.03);
        EXPECT_EQ(r.p.serial.bytesWaiting(), 0);
    }
}

// The echo waiting when a wait held beyond its second resumes came in time.
TEST_F(LinkProbeTest, AnEchoWaitingWhenTheWaitResumesLateIsTheEcho) {
    probeAnswers({QByteArray("U")});
    p.clock.at(0.005, [this] { p.clock.advance(5.0); });
    EXPECT_TRUE(CheckAutomatLink());
    EXPECT_EQ(probeWrites(), 1);
}

// Also once the program is ending, when a probe keeps trying: a port that will not open has
// nothing to try on.
TEST(LinkProbe, APortThatWillNotOpenFailsFourTimesWithoutWaiting) {
    for (const bool ending : {false, true}) {
        LinkRig r;
        r.p->ExitConfirmed = ending;
        r.p.serial.failOpen = true;
        EXPECT_FALSE(CheckAutomatLink()) << ending;
        EXPECT_EQ(r.panel1, probeTexts(4) << QStringLiteral("Neprišla odpoveď !")) << ending;
        EXPECT_LT(r.p.clock.elapsed(), 0.001) << ending;
        EXPECT_EQ(r.p->link.LinkUp, 0) << ending;
    }
}

TEST_F(LinkProbeTest, AnOpenPortIsUsedAsItIs) {
    p.serial.open();
    EXPECT_TRUE(CheckAutomatLink());
    EXPECT_EQ(p.serial.opens, 1);
}

class StopMeasurementTest : public LinkFixture {};

TEST(StopMeasurement, AnsweredStop) {
    const struct {
        qint16 detector;
        qint16 menuMode;
    } cases[] = {{1, 1}, {2, 1}, {0, 3}};
    for (const auto& c : cases) {
        LinkRig r;
        TestProgram& fresh = r.p;
        const QStringList& texts = r.panel1;
        fresh->config.DetectorType = c.detector;
        fresh->run.RunState = 1;
        fresh.desktop.setWaitPointer(true);
        fresh.serial.queueReply(QByteArray(1, '\x06'), 0.2);
        EXPECT_TRUE(StopMeasurement().countEnd.isEmpty()) << "no count's end byte";
        EXPECT_EQ(fresh.serial.writes, std::vector<QByteArray>{QByteArray(1, '\x06')});
        EXPECT_EQ(texts, QStringList({QStringLiteral("Stop merania"),
                                      QStringLiteral("Prišla odpoveď - stav STOP.")}));
        EXPECT_EQ(fresh->run.RunState, 2);
        EXPECT_EQ(fresh->link.LinkUp, 1);
        EXPECT_TRUE(fresh->statusBar.isVisible(6));
        EXPECT_FALSE(fresh->statusBar.isVisible(7));
        EXPECT_EQ(r.menuModes, std::vector<qint16>{c.menuMode}) << "detector " << c.detector;
        EXPECT_FALSE(fresh.desktop.waitPointer());
        EXPECT_TRUE(fresh.serial.isOpen());
        EXPECT_EQ(fresh->link.AnswerBuffer, QByteArray(1, '\x06'));
        EXPECT_NEAR(fresh.clock.elapsed(), 0.2, 0.02);
        QFile log(fresh.dataFolder() + "/KOMAUTO.KOM");
        ASSERT_TRUE(log.open(QIODevice::ReadOnly));
        EXPECT_EQ(log.readAll(), QByteArray("PC -> AUTOMAT :6  12-12-2026 10:00:00 \r\r\n"))
            << "the answer to STOP is not logged";
    }
}

TEST_F(StopMeasurementTest, UnansweredStop) {
    p.serial.queueSilence();
    p->run.RunState = 1;
    p.desktop.setWaitPointer(true);
    StopMeasurement();
    EXPECT_EQ(panel1, QStringList({QStringLiteral("Stop merania"),
                                   QStringLiteral("Neprišla odpoveď na príkaz STOP.")}));
    EXPECT_NEAR(p.clock.elapsed(), 3.0, 0.02);
    EXPECT_EQ(p->run.RunState, 2);
    EXPECT_EQ(p->link.LinkUp, 1);
    EXPECT_TRUE(menuModes.empty()) << "the menus stay as they were";
    EXPECT_TRUE(p.desktop.waitPointer());
    EXPECT_TRUE(p.serial.isOpen());
    EXPECT_EQ(logLinesStarting(QStringLiteral("PC -> AUTOMAT :6 ")), 1);
}

// A count that ended just before STOP reached the automat sent its end byte first: that byte is
// the count's end, logged as the automat's, and STOP waits on for its own answer, 06. Whether
// the end byte was already waiting or comes after STOP went out, alone or behind a byte of no
// exchange, nothing is left for the next exchange; a byte of no exchange is no answer, nor is
// anything that was waiting before STOP went out.
TEST(StopMeasurement, AnEndByteAheadOfTheAnswerIsTheCountsEnd) {
    const QByteArray stop(1, '\x06');
    const struct {
        const char* name;
        QByteArray waiting;          // on the line before STOP goes out
        std::vector<Reply> replies;  // to STOP
        QByteArray countEnd;         // returned
        bool answered;
        double endsAt;             // [s]
        bool countMayRun = false;  // a STOP lost is sent again, three sends in all
        double deadline = -1;      // [s] the end's lineFreeBy, set before STOP; -1: none
    } cases[] = {
        {"end byte, then the answer", {}, {{"\x0f", 0.05}, {stop, 0.2}}, "\x0f", true, 0.2},
        {"both in one piece", {}, {{QByteArray("\x0e") + stop, 0.1}}, "\x0e", true, 0.1},
        {"end byte waiting", "\x0f", {{stop, 0.1}}, "\x0f", true, 0.1},
        {"stray byte waiting", "q", {{stop, 0.1}}, {}, true, 0.1},
        {"end byte, no answer", {}, {{"\x0f", 0.05}}, "\x0f", false, 3.0},
        {"stray byte and end byte together",
         {},
         {{"\x41\x0f", 0.1}, {stop, 0.2}},
         "\x0f",
         true,
         0.2},
        {"stray byte, end byte, answer apart",
         {},
         {{"\x41", 0.1}, {"\x0f", 0.15}, {stop, 0.2}},
         "\x0f",
         true,
         0.2},
        {"0e waiting, then 0f and the answer: the first end byte",
         "\x0e",
         {{"\x0f", 0.05}, {stop, 0.2}},
         "\x0e",
         true,
         0.2},
        {"0e, then 0f, then the answer, apart",
         {},
         {{"\x0e", 0.05}, {"\x0f", 0.1}, {stop, 0.2}},
         "\x0e",
         true,
         0.2},
        {"a stray byte is no answer", {}, {{"\x41", 0.1}}, {}, false, 3.0},
        {"06 waiting is no answer", stop, {{"\x0f", 0.1}}, "\x0f", false, 3.0},
        {"an end byte after the answer is not judged",
         {},
         {{stop + QByteArray("\x0f"), 0.1}},
         {},
         true,
         0.1},
        // Past the deadline no STOP goes out again: the way out's own steps send theirs.
        {"lost while the count may run, the deadline 1 s after the first STOP",
         {},
         {},
         {},
         false,
         1.0,
         true,
         1.0},
    };
    for (const auto& c : cases) {
        LinkRig r;
        r.p.serial.open();
        r.p.serial.deliver(c.waiting);
        r.p.serial.queueReplies(c.replies);
        r.p->run.RunState = 1;
        if (c.countMayRun) {
            r.p->link.Count = AutomatCount::MayRun;
        }
        if (c.deadline >= 0) {
            // Set once the first STOP has gone out.
            r.p.clock.at(0.1, [&c] { SetEndDeadline(c.deadline, c.deadline + 8); });
        }
        EXPECT_EQ(StopMeasurement().countEnd, c.countEnd) << c.name;
        EXPECT_EQ(r.p.serial.writes, std::vector<QByteArray>{stop}) << c.name << ": one STOP";
        EXPECT_EQ(r.p->link.AnswerBuffer, c.answered ? stop : QByteArray()) << c.name;
        EXPECT_EQ(r.p->statusBar.text(1), c.answered
                                              ? QStringLiteral("Prišla odpoveď - stav STOP.")
                                              : QStringLiteral("Neprišla odpoveď na príkaz STOP."))
            << c.name;
        EXPECT_NEAR(r.p.clock.elapsed(), c.endsAt, 0.02) << c.name;
        EXPECT_EQ(r.p.serial.bytesWaiting(), 0) << c.name << ": nothing left on the line";
        EXPECT_EQ(r.p->run.RunState, 2) << c.name;
        const QString countEndLine =
            QStringLiteral("AUTOMAT -> PC :%1 ").arg(c.countEnd.isEmpty() ? 0 : c.countEnd[0]);
        EXPECT_EQ(r.logLinesStarting(QStringLiteral("AUTOMAT -> PC :")),
                  c.countEnd.isEmpty() ? 0 : 1)
            << c.name;
        if (!c.countEnd.isEmpty()) {
            EXPECT_EQ(r.logLinesStarting(countEndLine), 1) << c.name;
        }
    }
}

TEST_F(StopMeasurementTest, WithoutAPortOnlyTheRunStateAndTheMenus) {
    p->config.CommPortNumber = 0;
    p->config.DetectorType = 0;
    p->run.RunState = 1;
    StopMeasurement();
    EXPECT_EQ(p->run.RunState, 2);
    EXPECT_EQ(menuModes, std::vector<qint16>{1}) << "even with no detector";
    EXPECT_TRUE(p.serial.writes.empty());
    EXPECT_TRUE(panel1.isEmpty());
    EXPECT_FALSE(QFile::exists(logPath()));
}

TEST_F(StopMeasurementTest, APortThatWillNotOpenEndsUnansweredAtOnce) {
    p.serial.failOpen = true;
    StopMeasurement();
    EXPECT_EQ(p->statusBar.text(1), QStringLiteral("Neprišla odpoveď na príkaz STOP."));
    EXPECT_EQ(p->run.RunState, 2);
    EXPECT_LT(p.clock.elapsed(), 0.001);
}

TEST_F(StopMeasurementTest, ALogThatCannotBeWrittenIsPassedOver) {
    p->run.ResultFilePath = p.dataFolder() + "/missing/serie.BET";
    p.serial.queueReply(hex("06"));
    StopMeasurement();
    EXPECT_EQ(p->statusBar.text(1), QStringLiteral("Prišla odpoveď - stav STOP."));
    EXPECT_TRUE(p.dialogs.messages().empty());
}

}  // namespace
