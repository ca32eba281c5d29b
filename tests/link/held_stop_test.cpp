// The operator's stop at the moments where a command waits for the automat's answer, on the
// in-memory line and the virtual clock: each stop acts once the answer is there, sends one STOP
// at most, and leaves no answer on the line for the next exchange.
#include "link/held_stop.h"

#include "core/program_end.h"
#include "core/status_bar_model.h"
#include "detector/plateau_by_hand.h"
#include "detector/plateau_tool_bar.h"
#include "link/link_probe.h"
#include "link_fixture.h"
#include "methods/grid/install_method_windows.h"
#include "service/service_menu.h"

#include <functional>
#include <optional>
#include <string>

namespace {

using Answer = LinkRig::Answer;

const QByteArray kStop(1, '\x06');
const QString kHeldText = QStringLiteral("STOP sa vykoná po odpovedi automatu na príkaz č.:%1.");

QByteArray hex(const char* h) {
    return QByteArray::fromHex(h);
}

// The stop keys as the operator has them.
struct StopKey {
    const char* name;
    std::function<void()> press;
};
const StopKey kHandPlateau{"hand plateau", [] { StopPlateauByHand(); }};
const StopKey kWorkingPointWindow{"working-point window",
                                  [] { PlateauToolKey(QStringLiteral("stop")); }};
// The exit's "Áno" (or a power failure): a stop that is not held.
const StopKey kExit{"the exit", [] { program().run.RunState = 2; }};

struct StopRig : LinkRig {
    StopRig() { p->counts.MeasuringTime = 100; }
    // `press` runs `after` seconds after the program has written a request starting with
    // `code`, the first time it does.
    void pressAfter(char code, double after, std::function<void()> press) {
        auto script = p.serial.responder;
        p.serial.responder = [this, script, code, after, press,
                              done = false](const QByteArray& written) mutable {
            if (!done && written.startsWith(code)) {
                done = true;
                p.clock.at(p.clock.elapsed() + after, press);
            }
            return script(written);
        };
    }
    int stopsSent() const {
        return static_cast<int>(std::count(p.serial.writes.begin(), p.serial.writes.end(), kStop));
    }
    // [s] when the first STOP went out, by the clock of the writes.
    std::optional<double> firstStopAt;
    void noteStops() {
        auto script = p.serial.responder;
        p.serial.responder = [this, script](const QByteArray& written) {
            if (written == kStop && !firstStopAt) {
                firstStopAt = p.clock.elapsed();
            }
            return script(written);
        };
    }
};

// A stop while the start command waits for its echo: the count that echo begins is stopped at
// the first poll of its wait, with one STOP, not after its 100 s; a stop key that sends STOP
// itself makes the count's wait send none of its own.
TEST(HeldStop, AStopThroughTheStartsEchoStopsTheCountAtItsFirstPoll) {
    for (const StopKey& key : {kHandPlateau, kWorkingPointWindow}) {
        StopRig r;
        r.answers({{{hex("05"), 0.3}, {hex("0f"), 100.3}}, LinkRig::bytes(kStop)});
        r.noteStops();
        r.pressAfter(0x05, 0.1, key.press);
        EXPECT_EQ(SendAutomatCommand(5, 0, 0), CommandEnd::Stopped) << key.name;
        EXPECT_TRUE(r.panel1.contains(kHeldText.arg(5))) << key.name;
        EXPECT_EQ(r.stopsSent(), 1) << key.name;
        ASSERT_TRUE(r.firstStopAt) << key.name;
        EXPECT_LT(*r.firstStopAt, 1.0) << key.name << ": at the count's first poll";
        EXPECT_EQ(r.p->run.RunState, 2) << key.name;
        EXPECT_EQ(r.p->link.AnswerBuffer, kStop) << key.name << ": STOP read its own answer";
        EXPECT_LT(r.p->counts.MeasuringTime, 2) << key.name << ": the seconds counted";
        EXPECT_EQ(r.p->statusBar.text(1), QStringLiteral("Meranie bolo ukončené príkazom STOP !"))
            << key.name;
    }
}

// Every key that sends STOP itself, pressed at the moments where a count may or may not still
// run. While it may (its start went out, and neither its end byte nor STOP's 06 has come) a press
// sends STOP, held or not, also once an earlier STOP got no answer to any of its three sends; a
// held press sends none once the count is known to have ended (a STOP lost once is sent again and
// answered), and panel 1 then says how it ended; a press that was not held while no count runs
// does what its key always did (par. 4 and BETA-ALFA send STOP, the others only while RunState
// is 1).
TEST(HeldStop, AStopKeySendsStopWhileTheCountMayStillRun) {
    const auto methodKey = [](const char* window) {
        return [window] {
            program().methodWindows.get(QLatin1String(window)).clickToolKey(QStringLiteral("stop"));
        };
    };
    const struct {
        StopKey key;
        bool idleSends;  // not held, no count running, RunState 0
    } keys[] = {
        {{"Mereni1", methodKey("Mereni1")}, true},
        {{"Mereni8", methodKey("Mereni8")}, true},
        {{"service stop", [] { RunServiceItem(7); }}, false},
        {kHandPlateau, false},
    };
    const QString stoppedText = QStringLiteral("Meranie bolo ukončené príkazom STOP !");
    const QString stopAnswered = QStringLiteral("Prišla odpoveď - stav STOP.");
    const QString completed = QStringLiteral("Meranie bolo úspěšne ukončené...");
    const QString brokenOff = QStringLiteral("Meranie bolo preušené ...,");
    const Answer answered = LinkRig::bytes(kStop);
    const Answer late = LinkRig::bytes(kStop, 2.0);
    const Answer lost = LinkRig::silence();
    const Answer noStop;  // the count ends without one
    enum class Moment {
        InStopsWait,        // pressed 30 s into a count of 100 s, again inside STOP's wait
        AtOverrunStop,      // inside the wait of the program's STOP, 70 s into a count of 10 s
        DuringRecordFetch,  // while command 7 fetches the record of a completed count of 10 s
        IdleAfterStop,      // pressed 30 s into a count of 100 s, again once the line is free
        IdleAfterCount,     // once the line is free after a completed count of 10 s
        InStartsWait,       // while the start waits for its answer, 05 0E in one read
    };
    const struct {
        const char* name;
        Moment moment;
        Answer toFirstStops;
        int sendsSoAnswered;   // the first STOPs answered so
        int stops;             // STOPs written; -1: one where the key's idle press sends STOP
        const QString* panel;  // panel 1 at the end; nullptr: not checked
        std::optional<AutomatCount> count = std::nullopt;  // afterwards; empty: not checked
        const QString* box = nullptr;                      // the one box; nullptr: not checked
    } cases[] = {
        {"inside STOP's wait, STOP answered", Moment::InStopsWait, answered, 1, 1, &stoppedText},
        {"inside STOP's wait, STOP answered 2 s late", Moment::InStopsWait, late, 1, 1,
         &stoppedText},
        {"inside STOP's wait, STOP lost once", Moment::InStopsWait, lost, 1, 2, &stoppedText},
        {"inside STOP's wait, STOP lost thrice", Moment::InStopsWait, lost, 3, 4, &stopAnswered},
        {"at the program's overrun STOP, answered", Moment::AtOverrunStop, answered, 1, 1,
         &stoppedText},
        {"at the program's overrun STOP, answered 2 s late", Moment::AtOverrunStop, late, 1, 1,
         &stoppedText},
        {"at the program's overrun STOP, lost once", Moment::AtOverrunStop, lost, 1, 2,
         &stoppedText},
        {"at the program's overrun STOP, lost thrice", Moment::AtOverrunStop, lost, 3, 4,
         &stopAnswered},
        {"during the record fetch after a completed count", Moment::DuringRecordFetch, noStop, 0, 0,
         &completed},
        {"idle, after a count whose STOP was lost thrice", Moment::IdleAfterStop, lost, 3, 4,
         &stopAnswered},
        {"idle, after a completed count", Moment::IdleAfterCount, noStop, 0, -1, nullptr},
        // The automat broke the count off: the program's own STOP after its box is the only one.
        {"in the start's wait, answered 05 0E", Moment::InStartsWait, noStop, 0, 1, &brokenOff,
         AutomatCount::BrokenOff, &brokenOff},
    };
    for (const auto& k : keys) {
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(k.key.name) + ", " + c.name);
            StopRig r;
            InstallWidgetFreeMethodWindows();
            const bool completes =
                c.moment == Moment::DuringRecordFetch || c.moment == Moment::IdleAfterCount;
            const bool overruns = c.moment == Moment::AtOverrunStop;
            r.p->counts.MeasuringTime = completes || overruns ? 10 : 100;
            if (overruns) {
                r.answers({LinkRig::bytes(hex("05"))});
            } else if (c.moment == Moment::InStartsWait) {
                r.answers({LinkRig::bytes(hex("050e"))});
            } else {
                r.answers({{{hex("05"), 0.01}, {hex("0f"), r.p->counts.MeasuringTime + 0.01}}});
            }
            if (c.moment == Moment::DuringRecordFetch) {
                r.answers({LinkRig::bytes(QByteArray(1036, '\x01'), 1.0)});
            } else if (!completes) {
                r.answers(std::vector<Answer>(c.sendsSoAnswered, c.toFirstStops));
            }
            r.answers({LinkRig::bytes(kStop)});
            if (c.moment == Moment::InStopsWait || c.moment == Moment::IdleAfterStop) {
                r.p.clock.at(30.0, k.key.press);
            }
            if (c.moment == Moment::InStopsWait || overruns) {
                r.pressAfter(0x06, 0.005, k.key.press);
            }
            if (c.moment == Moment::DuringRecordFetch) {
                r.pressAfter(0x07, 0.1, k.key.press);
            }
            if (c.moment == Moment::InStartsWait) {
                r.pressAfter(0x05, 0.005, k.key.press);
            }
            SendAutomatCommand(5, 0, 0);
            if (c.moment == Moment::DuringRecordFetch) {
                SendAutomatCommand(7, 0, 0);
            }
            if (c.moment == Moment::IdleAfterStop || c.moment == Moment::IdleAfterCount) {
                r.p->run.RunState = 0;
                k.key.press();
            }
            EXPECT_EQ(r.stopsSent(), c.stops >= 0 ? c.stops : (k.idleSends ? 1 : 0));
            if (c.panel != nullptr) {
                EXPECT_EQ(r.p->statusBar.text(1), *c.panel);
            }
            if (c.count) {
                EXPECT_EQ(r.p->link.Count, *c.count);
            }
            if (c.box != nullptr) {
                const auto boxes = r.p.dialogs.messages();
                ASSERT_EQ(boxes.size(), 1u);
                EXPECT_EQ(boxes[0].text, *c.box);
            }
            EXPECT_TRUE(r.p->link.HeldStops.empty());
            EXPECT_EQ(r.p.serial.bytesWaiting(), 0);
        }
    }
}

// The operator stops while the program's own STOP (60 s after the set time) waits for its
// answer: the series is stopped, not a count that overran and after which it goes on.
TEST(HeldStop, AStopDuringTheProgramsOwnStopStaysAStop) {
    StopRig r;
    r.p->counts.MeasuringTime = 10;
    r.answers({LinkRig::bytes(hex("05")), LinkRig::bytes(kStop, 0.4)});
    r.pressAfter(0x06, 0.1, kWorkingPointWindow.press);
    EXPECT_EQ(SendAutomatCommand(5, 0, 0), CommandEnd::Stopped);
    EXPECT_EQ(r.p->run.RunState, 2);
    EXPECT_EQ(r.stopsSent(), 1);
    EXPECT_EQ(r.p->counts.MeasuringTime, 70) << "the seconds counted";
}

// The end byte is on its way when the stop comes: STOP goes out, the end byte arrives first and
// is the count's end (logged, its whole time counted: the count completed, and its record is
// owed with the stop standing), STOP's own answer follows it, and the next command's probe reads
// its own echo.
TEST(HeldStop, AnEndByteOnItsWayIsTheCountsEndNotStopsAnswer) {
    StopRig r;
    r.p->counts.MeasuringTime = 10;
    r.answers({{{hex("05"), 0.01}, {hex("0f"), 10.06}},
               LinkRig::bytes(kStop, 0.1),
               LinkRig::bytes(hex("03"))});
    r.p.clock.at(10.02, [] { PlateauToolKey(QStringLiteral("stop")); });
    EXPECT_EQ(SendAutomatCommand(5, 0, 0), CommandEnd::Success);
    EXPECT_EQ(r.stopsSent(), 1);
    EXPECT_EQ(r.p->link.AnswerBuffer, hex("0f"));
    EXPECT_TRUE(r.p->link.RecordOwed);
    EXPECT_EQ(r.p->counts.MeasuringTime, 10);
    EXPECT_EQ(r.p->run.RunState, 2);
    EXPECT_EQ(r.logLinesStarting(QStringLiteral("AUTOMAT -> PC :15 ")), 1);

    r.p->run.RunState = 0;
    EXPECT_EQ(SendAutomatCommand(3, 0, 7), CommandEnd::Success);
    EXPECT_EQ(r.p->link.AnswerBuffer, hex("03"));
}

// A stop while bytes wait for the count's wait, 30 s into a count of 100 s: only a count's end
// byte, the first among them, has ended the count, which then needs no STOP, and counted its
// whole set time only when it completed (0F): a completed count, whose record is owed, with the
// stop standing. The automat's break-off (0E) counted what the wait measured. Bytes without an
// end byte end no count: STOP goes out as for every stop and reads its own answer. The same
// whether the stop key sends STOP itself or only stops. So too where the start's answer 05 was
// lost and only the end byte of its count (of 1 s) came: that byte is the count's end, not a
// start answer the automat does not know (whose count the exit at 1.5 s would find running and
// stop), and the call has ended with the count completed before the exit comes.
TEST(HeldStop, AtAStopOnlyAnEndByteHasEndedTheCount) {
    const struct {
        const char* waiting;
        const StopKey& key;
        int stops;
        qint16 measuringTime;
        const char* countEndLogged;  // the log's answer line of the count's end, if any
        AutomatCount count;          // what the link knows of the count afterwards
        bool startAnswerLost = false;
        qint16 runState = 2;  // afterwards
    } cases[] = {
        {"0f", kExit, 0, 1, "15", AutomatCount::Completed, true, 0},
        {"0f", kWorkingPointWindow, 0, 100, "15", AutomatCount::Completed},
        {"0e", kWorkingPointWindow, 0, 30, "14", AutomatCount::BrokenOff},
        {"41", kWorkingPointWindow, 1, 30, nullptr, AutomatCount::Stopped},
        {"0f", kHandPlateau, 0, 100, "15", AutomatCount::Completed},
        {"0e", kHandPlateau, 0, 30, "14", AutomatCount::BrokenOff},
        {"41", kHandPlateau, 1, 30, nullptr, AutomatCount::Stopped},
        {"410f", kWorkingPointWindow, 0, 100, "15", AutomatCount::Completed},
        {"0e0f", kWorkingPointWindow, 0, 30, "14", AutomatCount::BrokenOff},
        {"4142", kWorkingPointWindow, 1, 30, nullptr, AutomatCount::Stopped},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.key.name) + ", waiting " + c.waiting);
        StopRig r;
        if (c.startAnswerLost) {
            r.p->counts.MeasuringTime = 1;
            r.answers({{{hex(c.waiting), 1.01}}, LinkRig::bytes(kStop, 0.1)});
            r.pressAfter(0x05, 1.5, c.key.press);
        } else {
            r.answers({{{hex("05"), 0.01}, {hex(c.waiting), 30.0}}, LinkRig::bytes(kStop, 0.1)});
            // The stop comes in the poll that finds the byte.
            r.pressAfter(0x05, 30.0, c.key.press);
        }
        const bool completed = c.count == AutomatCount::Completed;
        EXPECT_EQ(SendAutomatCommand(5, 0, 0),
                  completed ? CommandEnd::Success : CommandEnd::Stopped);
        EXPECT_EQ(r.p->link.RecordOwed, completed);
        EXPECT_EQ(r.stopsSent(), c.stops);
        EXPECT_EQ(r.p->counts.MeasuringTime, c.measuringTime);
        EXPECT_EQ(r.p->link.Count, c.count);
        EXPECT_EQ(r.p->run.RunState, c.runState);
        EXPECT_EQ(r.p->statusBar.text(1),
                  completed ? QStringLiteral("Meranie bolo úspěšne ukončené...")
                            : QStringLiteral("Meranie bolo ukončené príkazom STOP !"));
        EXPECT_EQ(r.logLinesStarting(QStringLiteral("AUTOMAT -> PC :65 ")), 0)
            << "a byte that ends no count is no count's end";
        if (c.countEndLogged != nullptr) {
            EXPECT_EQ(
                r.logLinesStarting(
                    QStringLiteral("AUTOMAT -> PC :%1 ").arg(QLatin1String(c.countEndLogged))),
                1);
        }
        if (c.stops > 0) {
            EXPECT_EQ(r.p->link.AnswerBuffer, kStop) << "STOP read its own answer";
        }
        EXPECT_EQ(r.p.serial.bytesWaiting(), 0);
    }
}

// A stop while the probe waits for its echo: the echo is the probe's, the command goes out and
// is answered, and then the stop acts; panel 1 tells the operator meanwhile and no longer once
// the stop has acted.
TEST(HeldStop, AStopThroughTheProbesEchoActsWhenTheCommandHasItsAnswer) {
    StopRig r;
    r.probeAnswers({});
    r.answers({LinkRig::bytes(hex("03"))});
    auto script = r.p.serial.responder;
    r.p.serial.responder = [&r, script](const QByteArray& written) {
        if (written == "U") {
            r.p.clock.at(r.p.clock.elapsed() + 0.1, [] { StopPlateauByHand(); });
            return std::vector<FakeSerialLine::Reply>{{"U", 0.4}};
        }
        return script(written);
    };
    SendAutomatCommand(3, 0, 7);
    EXPECT_EQ(r.p.serial.writes, (std::vector<QByteArray>{"U", hex("030007")}));
    EXPECT_TRUE(r.panel1.contains(kHeldText.arg(3)));
    EXPECT_EQ(r.p->link.AnswerBuffer, hex("03"));
    EXPECT_EQ(r.p->run.RunState, 2) << "the stop has acted";
    EXPECT_EQ(r.p->statusBar.text(1), QStringLiteral("STOP !"));
    EXPECT_EQ(r.p.serial.bytesWaiting(), 0);
}

// A stop during the transfer of a record, or through the probe before it: the bar that lies
// over panel 1 stays away, so the operator reads while the record comes that the stop was taken;
// the record is read whole, then the stop acts. A record that falls silent is not asked for
// again; the end's deadline ends its wait before its 3 s of silence.
TEST(HeldStop, WhileARecordComesPanelOneSaysTheStopWasTaken) {
    const struct {
        const char* name;
        char pressedAfter;
        qsizetype comes;  // [bytes] of the record
        double deadline;  // [s] the end's lineFreeBy, set before the call; 0: none
    } cases[] = {
        {"through the probe", 'U', 1036, 0},
        {"during the record", '\x07', 1036, 0},
        {"during a record falling silent after 500 bytes, the deadline at 2 s", '\x07', 500, 2.0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        StopRig r;
        const QByteArray record(1036, '\x01');
        LinkRig::Answer pieces{{record.left(500), 0.2}};
        if (c.comes > 500) {
            pieces.push_back({record.mid(500), 1.0});
        }
        r.answers({pieces});
        if (c.deadline > 0) {
            // Set once the record has been asked for: the end's deadline comes during its wait.
            r.p.clock.at(0.1, [&c] { SetEndDeadline(c.deadline, c.deadline + 8); });
        }
        r.pressAfter(c.pressedAfter, 0.005, [] { StopPlateauByHand(); });
        bool barWhileHeld = true;
        QString panelWhileHeld;
        r.pressAfter(0x07, 0.5, [&r, &barWhileHeld, &panelWhileHeld] {
            barWhileHeld = r.p->progressBar.isVisible();
            panelWhileHeld = r.p->statusBar.text(1);
        });
        SendAutomatCommand(7, 0, 0);
        EXPECT_FALSE(barWhileHeld);
        EXPECT_EQ(panelWhileHeld, kHeldText.arg(7));
        EXPECT_EQ(r.p->link.AnswerBuffer, record.left(c.comes));
        EXPECT_EQ(r.commandWrites(), std::vector<QByteArray>{hex("070000")});
        EXPECT_EQ(r.p->run.RunState, 2);
        EXPECT_EQ(r.p->statusBar.text(1), QStringLiteral("STOP !"));
        if (c.deadline > 0) {
            EXPECT_NEAR(r.p.clock.elapsed(), c.deadline, 0.02);
        }
    }
}

}  // namespace
