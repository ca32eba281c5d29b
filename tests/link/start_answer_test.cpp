// The start commands 5 and 55 after their answer wait: the start answers, the counting wait with
// its texts, the end bytes, the operator's stop and the program's own stop 60 s after the set
// time; on the in-memory line and the virtual clock.
#include "link/start_answer.h"

#include "core/program_end.h"
#include "link_fixture.h"

#include <string>

namespace {

using Answer = LinkRig::Answer;

QByteArray hex(const char* h) {
    return QByteArray::fromHex(h);
}
Answer bytes(QByteArray b, double delay = 0.01) {
    return LinkRig::bytes(std::move(b), delay);
}

const QString kStarted = QStringLiteral("ŠTART - prišla odpověď.");
const QString kCompleted = QStringLiteral("Meranie bolo úspěšne ukončené...");
const QString kStoppedByOperator = QStringLiteral("Meranie bolo ukončené príkazom STOP !");
const QString kStoppedByProgram = QStringLiteral("Meranie bolo ukončené z PC.");

// A rig for counts: 10 s set, repetition 2 of dish 7, method window Mereni4.
struct CountRig : LinkRig {
    CountRig() {
        p->counts.MeasuringTime = 10;
        p->run.RepetitionIndex = 2;
        p->run.CurrentDishNo = 7;
        p->requests.closeSplash = [this] { ++splashCloses; };
    }
    // The start answer, then `tail` (the end byte) `after` seconds after the start.
    static Answer start(QByteArray answer, QByteArray tail = {}, double after = 0) {
        Answer a{{std::move(answer), 0.01}};
        if (!tail.isEmpty()) {
            a.push_back({std::move(tail), after});
        }
        return a;
    }
    std::vector<LinkRig::Answer> stopAnswered() { return {bytes(hex("06"))}; }
    int stopsSent() const {
        return static_cast<int>(
            std::count(p.serial.writes.begin(), p.serial.writes.end(), QByteArray(1, '\x06')));
    }
    // The remaining-time texts, each once, in the order shown.
    QStringList countingTexts() const {
        QStringList out;
        for (const QString& t : panel1) {
            if (t.startsWith(QStringLiteral("Prebieha meranie")) &&
                (out.isEmpty() || out.back() != t)) {
                out << t;
            }
        }
        return out;
    }
    int splashCloses = 0;
};

QString counting(int remaining, int repetition = 2, int dish = 7) {
    return QStringLiteral(
               "Prebieha meranie, zostávajúci čas:%1 s    Opakované meranie č.:%2   "
               "Miska č.%3")
        .arg(remaining)
        .arg(repetition)
        .arg(dish);
}

// ---- Pure parts ----

TEST(StartAnswer, CountingText) {
    EXPECT_EQ(countingStatusText(10, 2, 7), counting(10));
    EXPECT_EQ(countingStatusText(9.4, 1, 16), counting(9, 1, 16));
    EXPECT_EQ(countingStatusText(9.5, 1, 16), counting(10, 1, 16)) << "shown rounded";
    EXPECT_EQ(countingStatusText(-0.3, 5, 0), counting(0, 5, 0)) << "no minus before a zero";
    EXPECT_EQ(countingStatusText(-24, 1, 3), counting(0, 1, 3)) << "past its time: nothing left";
    EXPECT_EQ(countingStatusText(-59.6, 3, 12), counting(0, 3, 12));
    EXPECT_EQ(countingStatusText(32767, 0, -1), counting(32767, 0, -1));
}

// The counting wait sleeps until the shown second changes: where the remaining time passes a
// half second (shown rounded, a half away from zero), 5 ms later.
TEST(StartAnswer, TheNextCountingTextComesWhenTheShownSecondChanges) {
    const struct {
        double remaining;  // [s]
        double wait;       // [s] worked out by hand
        bool changes;      // false: the text stays at 0 s once the time is up
    } cases[] = {
        {10.0, 0.505, true}, {9.7, 0.205, true},  {9.5, 0.005, true},
        {9.4, 0.905, true},  {0.3, 0.805, false}, {-59.6, 0.905, false},
    };
    for (const auto& c : cases) {
        const double wait = secondsToNextCountingText(c.remaining);
        EXPECT_NEAR(wait, c.wait, 1e-9) << c.remaining;
        EXPECT_EQ(
            countingStatusText(c.remaining - wait, 1, 1) != countingStatusText(c.remaining, 1, 1),
            c.changes)
            << c.remaining;
        EXPECT_EQ(countingStatusText(c.remaining - wait + 0.01, 1, 1),
                  countingStatusText(c.remaining, 1, 1))
            << c.remaining << ": no change is slept over";
    }
}

TEST(StartAnswer, EndBytes) {
    const struct {
        const char* bytes;
        CountEndByte end;
    } cases[] = {
        {"0f", CountEndByte::Completed},     {"0e", CountEndByte::Interrupted},
        {"00", CountEndByte::Unknown},       {"05", CountEndByte::Unknown},
        {"ff", CountEndByte::Unknown},       {"", CountEndByte::Nothing},
        {"0f0f", CountEndByte::Completed},   {"0e0e", CountEndByte::Interrupted},
        {"0e0f", CountEndByte::Interrupted}, {"0f0e", CountEndByte::Completed},
        {"410e", CountEndByte::Interrupted}, {"410f", CountEndByte::Completed},
        {"0e00", CountEndByte::Interrupted}, {"4142", CountEndByte::Unknown},
        {"0606", CountEndByte::Unknown},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(classifyCountEndByte(hex(c.bytes)), c.end) << c.bytes;
    }
}

// ---- The start answers ----

TEST(StartAnswer, RefusedStarts) {
    const struct {
        qint16 code;
        qint16 detector;
        const char* answer;
        const char* boxText;  // nullptr: no message box
        const char* boxTitle;
        const char* panel;  // panel 1 at the end; nullptr: not checked
        qint16 detectorAfter;
        bool splashClosed;
    } cases[] = {
        {5, 1, "0503", "Bol odobratý detektor, meranie bude ukončené.", "Chyba!", nullptr, 1,
         false},
        {55, 2, "0503", "Bol odobratý detektor, meranie bude ukončené.", "Chyba!", nullptr, 2,
         false},
        {5, 1, "0502", "Bol zmenený detektor, štart musí byť opakovaný.", "Pozor!", nullptr, 2,
         true},
        {5, 2, "0500", "Bol zmenený detektor, štart musí byť opakovaný.", "Pozor!", nullptr, 0,
         true},
        {55, 1, "0502", nullptr, nullptr, "Bol zmenený detektor, štart musí byť opakovaný.", 2,
         false},
        {55, 0, "0501", nullptr, nullptr, "Bol zmenený detektor, štart musí byť opakovaný.", 1,
         false},
        {5, 1, "0504", nullptr, nullptr,
         "Byl změněn detektor na polovodičový, start nebyl proveden z důvodu nevyčerpání komory.",
         0, false},
        {55, 2, "0504", nullptr, nullptr,
         "Byl změněn detektor na polovodičový, start nebyl proveden z důvodu nevyčerpání komory.",
         0, false},
        {5, 0, "0504", nullptr, nullptr,
         "Byl změněn detektor na polovodičový, start nebyl proveden z důvodu nevyčerpání komory.",
         0, false},
        {5, 1, "0505", "Je otvorené víko, meranie nebolo naštartované!", "Pozor...", nullptr, 1,
         false},
        {5, 2, "0506", "Je otvorené víko, meranie nebolo naštartované!", "Pozor...", nullptr, 2,
         false},
        {55, 1, "0505", nullptr, nullptr, "Je otvorené víko, meranie nebolo naštartované!", 1,
         false},
    };
    for (const auto& c : cases) {
        CountRig r;
        const std::string name = "code " + std::to_string(c.code) + " detector " +
                                 std::to_string(c.detector) + " answer " + c.answer;
        r.p->config.DetectorType = c.detector;
        r.p.desktop.setWaitPointer(true);
        r.answers({bytes(hex(c.answer))});
        EXPECT_EQ(SendAutomatCommand(c.code, 0, 0), CommandEnd::EndedByAnswer) << name;
        EXPECT_EQ(r.commandSends, 1) << name << ": not repeated";
        const auto boxes = r.p.dialogs.messages();
        if (c.boxText != nullptr) {
            ASSERT_EQ(boxes.size(), 1u) << name;
            EXPECT_EQ(boxes[0].text, QString::fromUtf8(c.boxText)) << name;
            EXPECT_EQ(boxes[0].title, QString::fromUtf8(c.boxTitle)) << name;
            EXPECT_EQ(boxes[0].icon, MsgIcon::Critical) << name;
        } else {
            EXPECT_TRUE(boxes.empty()) << name;
        }
        if (c.panel != nullptr) {
            EXPECT_EQ(r.p->statusBar.text(1), QString::fromUtf8(c.panel)) << name;
        }
        // Every refused start ends the caller's sequence: 05 04 too, whose count never ran.
        EXPECT_EQ(r.p->run.RunState, 2) << name;
        EXPECT_EQ(r.p->config.DetectorType, c.detectorAfter) << name;
        EXPECT_EQ(r.splashCloses, c.splashClosed ? 1 : 0) << name;
        EXPECT_EQ(r.p->link.LinkUp, 1) << name;
        EXPECT_FALSE(r.p.serial.isOpen()) << name;
        EXPECT_FALSE(r.p.desktop.waitPointer()) << name;
        EXPECT_FALSE(r.panel1.contains(kStarted)) << name;
        EXPECT_EQ(r.stopsSent(), 0) << name;
    }
}

TEST(StartAnswer, TheKnownDetectorAsksForTheStartAgain) {
    CountRig r;
    r.p->config.DetectorType = 1;
    r.answers(
        {bytes(hex("0501")), bytes(hex("0501")), CountRig::start(hex("05"), hex("0f"), 10.5)});
    EXPECT_EQ(SendAutomatCommand(5, 0, 0), CommandEnd::Success);
    EXPECT_EQ(r.commandSends, 3);
    EXPECT_EQ(r.probeWrites(), 3) << "each repetition probes again";
    EXPECT_EQ(r.p.serial.portEvents, std::vector<QString>({"open", "park"}))
        << "the port stays open between the repetitions";
    EXPECT_EQ(r.p->link.AttemptCount, 3);
    EXPECT_EQ(r.p->run.RunState, 0);
    EXPECT_TRUE(r.panel1.contains(QStringLiteral("Štart merania (3)")));
}

TEST(StartAnswer, AStartThatKeepsAskingAgainEndsAtTheAttemptLimit) {
    for (qint16 code : {5, 55}) {
        CountRig r;
        r.p->config.DetectorType = 2;
        r.p->config.MethodId = 5;
        r.p->methodWindows.get("Mereni4").grid().setRows(3);
        r.p->methodWindows.get("Mereni4").grid().setCols(5);
        r.p->methodWindows.get("Mereni4").grid().setRow(1);
        r.answers(std::vector<Answer>(20, bytes(hex("0502"))));
        EXPECT_EQ(SendAutomatCommand(code, 0, 0), CommandEnd::FailureExit) << code;
        EXPECT_EQ(r.commandSends, 4) << code;
        const auto boxes = r.p.dialogs.messages();
        ASSERT_EQ(boxes.size(), 1u);
        EXPECT_EQ(boxes[0].title, QStringLiteral("QRV3"));
        EXPECT_EQ(r.p->methodWindows.get("Mereni4").grid().cell(1, 3),
                  QStringLiteral("PC-QRV 3 (štart)"));
        EXPECT_EQ(r.p->run.RunState, 2);
        EXPECT_FALSE(r.p.serial.isOpen());
    }
}

TEST(StartAnswer, AnUnexpectedAnswerCountsOnTheFirstThreeSendsOnly) {
    // With a proportional detector 05 05 is no lid report but an unexpected answer; 05 02
    // before it makes the start go out again.
    for (int unexpectedOnSend : {1, 3, 4}) {
        CountRig r;
        r.p->config.DetectorType = 2;
        std::vector<Answer> script(static_cast<std::size_t>(unexpectedOnSend - 1),
                                   bytes(hex("0502")));
        script.push_back(CountRig::start(hex("0505"), hex("0f"), 10.5));
        r.answers(script);
        const CommandEnd end = SendAutomatCommand(5, 0, 0);
        EXPECT_EQ(r.commandSends, unexpectedOnSend);
        if (unexpectedOnSend <= 3) {
            EXPECT_EQ(end, CommandEnd::Success) << unexpectedOnSend;
            EXPECT_EQ(r.p->run.RunState, 0) << unexpectedOnSend;
            EXPECT_FALSE(r.panel1.contains(kStarted)) << "no start text for an unexpected answer";
            EXPECT_TRUE(r.panel1.contains(counting(10)));
            EXPECT_TRUE(r.p.dialogs.messages().empty());
        } else {
            EXPECT_EQ(end, CommandEnd::FailureExit) << unexpectedOnSend;
            EXPECT_EQ(r.p->run.RunState, 2);
            EXPECT_EQ(r.p.dialogs.messages().size(), 1u);
        }
    }
}

// ---- The counting wait ----

// The start answer and the end byte in one read ("05 0F": a short count, or a read that came
// late), or the end byte a few milliseconds after the start answer: the count has ended, and
// the wait ends at once, as after an end byte that came on its own.
TEST(CountingWait, AnEndByteWithTheStartAnswerEndsTheCountAtOnce) {
    const struct {
        const char* name;
        Answer start;
        const char* box;  // nullptr: none
        qint16 runState;
        int stops;
        CommandEnd end;
        const char* logged;    // the answer lines of the log, as they came
        qint16 measuringTime;  // the set time when the count completed, else the seconds counted
    } cases[] = {
        {"05 0F in one read", CountRig::start(hex("050f")), nullptr, 0, 0, CommandEnd::Success,
         "5 15 ", 1},
        {"0F 3 ms after 05", CountRig::start(hex("05"), hex("0f"), 0.013), nullptr, 0, 0,
         CommandEnd::Success, "5 15 ", 1},
        {"0F 40 ms after 05", CountRig::start(hex("05"), hex("0f"), 0.05), nullptr, 0, 0,
         CommandEnd::Success, "5 |15 ", 1},
        {"05 0E in one read", CountRig::start(hex("050e")), "Meranie bolo preušené ...,", 2, 1,
         CommandEnd::EndedByAnswer, "5 14 ", 0},
        // A count's end read of several bytes behind 05: its first end byte decides, as 05 0F and
        // 05 0E above.
        {"05 0F 0F in one read", CountRig::start(hex("050f0f")), nullptr, 0, 0, CommandEnd::Success,
         "5 15 15 ", 1},
        {"05 41 0F in one read", CountRig::start(hex("05410f")), nullptr, 0, 0, CommandEnd::Success,
         "5 65 15 ", 1},
        {"05 0E 0E in one read", CountRig::start(hex("050e0e")), "Meranie bolo preušené ...,", 2, 1,
         CommandEnd::EndedByAnswer, "5 14 14 ", 0},
        {"05 41 0E in one read", CountRig::start(hex("05410e")), "Meranie bolo preušené ...,", 2, 1,
         CommandEnd::EndedByAnswer, "5 65 14 ", 0},
        {"05 0E 0F in one read", CountRig::start(hex("050e0f")), "Meranie bolo preušené ...,", 2, 1,
         CommandEnd::EndedByAnswer, "5 14 15 ", 0},
        {"05 0F 41 in one read", CountRig::start(hex("050f41")), nullptr, 0, 0, CommandEnd::Success,
         "5 15 65 ", 1},
        {"05 0E 41 in one read", CountRig::start(hex("050e41")), "Meranie bolo preušené ...,", 2, 1,
         CommandEnd::EndedByAnswer, "5 14 65 ", 0},
    };
    for (const auto& c : cases) {
        CountRig r;
        r.p->counts.MeasuringTime = 1;
        r.answers({c.start});
        r.answers(r.stopAnswered());
        EXPECT_EQ(SendAutomatCommand(5, 0, 0), c.end) << c.name;
        EXPECT_LT(r.p.clock.elapsed(), 0.5) << c.name << ": no wait for another end byte";
        EXPECT_EQ(r.p->run.RunState, c.runState) << c.name;
        EXPECT_EQ(r.stopsSent(), c.stops) << c.name;
        EXPECT_EQ(r.p->counts.MeasuringTime, c.measuringTime) << c.name;
        EXPECT_TRUE(r.panel1.contains(kStarted)) << c.name;
        const auto boxes = r.p.dialogs.messages();
        ASSERT_EQ(boxes.size(), c.box != nullptr ? 1u : 0u) << c.name;
        if (c.box != nullptr) {
            EXPECT_EQ(boxes[0].text, QString::fromUtf8(c.box)) << c.name;
        } else {
            EXPECT_EQ(r.p->statusBar.text(1), kCompleted) << c.name;
        }
        QStringList answers;
        for (const QString& line : r.logLines()) {
            if (line.startsWith(QStringLiteral("AUTOMAT -> PC :")) && !line.contains(":6 ")) {
                answers << line.mid(15).section(QStringLiteral("  "), 0, 0) + QLatin1Char(' ');
            }
        }
        EXPECT_EQ(answers.join(QLatin1Char('|')), QString::fromUtf8(c.logged)) << c.name;
        EXPECT_FALSE(r.p.serial.isOpen()) << c.name;
    }
}

// Another window writes MeasuringTime meanwhile (a plateau file read): the count runs on the time
// it was set to.
TEST(CountingWait, ShowsTheRemainingTimeAndEndsOnTheEndByte) {
    CountRig r;
    r.p.desktop.setWaitPointer(true);
    r.answers({CountRig::start(hex("05"), hex("0f"), 10.3)});
    r.p.clock.at(2.0, [&r] { r.p->counts.MeasuringTime = 1; });
    EXPECT_EQ(SendAutomatCommand(5, 0, 0), CommandEnd::Success);
    EXPECT_TRUE(r.panel1.contains(kStarted));
    QStringList expected;
    for (int s = 10; s >= 0; --s) {
        expected << counting(s);
    }
    EXPECT_EQ(r.countingTexts(), expected);
    EXPECT_EQ(r.p->statusBar.text(1), kCompleted);
    EXPECT_EQ(r.p->run.RunState, 0);
    EXPECT_EQ(r.p->counts.MeasuringTime, 10);
    EXPECT_EQ(r.p->link.AnswerBuffer, hex("0f"));
    EXPECT_NEAR(r.p->counts.ElapsedTime, 10.3, 0.05);
    EXPECT_FALSE(r.p.serial.isOpen());
    EXPECT_FALSE(r.p.desktop.waitPointer());
    EXPECT_TRUE(r.p.dialogs.messages().empty());
    const QStringList log = r.logLines();
    ASSERT_EQ(log.size(), 3);
    EXPECT_TRUE(log[1].startsWith(QStringLiteral("AUTOMAT -> PC :5  ")));
    EXPECT_TRUE(log[2].startsWith(QStringLiteral("AUTOMAT -> PC :15  ")));
}

// The end read 2 s into a count of 10 s, in one read. Its first end byte decides, whatever stands
// around it; bytes without one are a state the program does not know. Only a count that
// completed (0F) keeps its set time; every other end keeps the seconds counted. A babble behind
// the end byte holds the end read no longer than the end's deadline.
TEST(CountingWait, EndBytes) {
    const char* const interrupted = "Meranie bolo preušené ...,";
    const char* const unknown = "Meranie bylo prerušen0, neznámz stav automatu !";
    const struct {
        const char* bytes;
        const char* box;  // nullptr: none
        qint16 runState;
        int stops;  // STOP sent
        CommandEnd end;
        qint16 measuringTime;
        // [s] the end's lineFreeBy, set during the count, with a byte every 5 ms behind the end
        // read; 0: neither
        double deadline = 0;
    } cases[] = {
        {"0f", nullptr, 0, 0, CommandEnd::Success, 10},
        {"0e", interrupted, 2, 1, CommandEnd::EndedByAnswer, 2},
        {"00", unknown, 2, 0, CommandEnd::EndedByAnswer, 2},
        {"05", unknown, 2, 0, CommandEnd::EndedByAnswer, 2},
        {"0f0f", nullptr, 0, 0, CommandEnd::Success, 10},
        {"0f0e", nullptr, 0, 0, CommandEnd::Success, 10},
        {"410f", nullptr, 0, 0, CommandEnd::Success, 10},
        {"0e0e", interrupted, 2, 1, CommandEnd::EndedByAnswer, 2},
        {"0e0f", interrupted, 2, 1, CommandEnd::EndedByAnswer, 2},
        {"410e", interrupted, 2, 1, CommandEnd::EndedByAnswer, 2},
        {"4142", unknown, 2, 0, CommandEnd::EndedByAnswer, 2},
        {"0f", nullptr, 0, 0, CommandEnd::Success, 10, 3.0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.deadline > 0 ? "a babble behind, the deadline 1 s into it" : "");
        CountRig r;
        Answer answer = CountRig::start(hex("05"), hex(c.bytes), 2.0);
        if (c.deadline > 0) {
            for (int k = 1; k <= 2000; ++k) {
                answer.push_back({hex("41"), 2.0 + k * 0.005});
            }
            r.p.clock.at(1.0, [&c] { SetEndDeadline(c.deadline, c.deadline + 8); });
        }
        r.answers({answer});
        r.answers(r.stopAnswered());
        EXPECT_EQ(SendAutomatCommand(5, 0, 0), c.end) << c.bytes;
        const auto boxes = r.p.dialogs.messages();
        if (c.box != nullptr) {
            ASSERT_EQ(boxes.size(), 1u) << c.bytes;
            EXPECT_EQ(boxes[0].text, QString::fromUtf8(c.box));
            EXPECT_EQ(boxes[0].title, QStringLiteral("Pozor..."));
            EXPECT_EQ(boxes[0].icon, MsgIcon::Critical);
        } else {
            EXPECT_TRUE(boxes.empty()) << c.bytes;
        }
        EXPECT_EQ(r.p->run.RunState, c.runState) << c.bytes;
        EXPECT_EQ(r.stopsSent(), c.stops) << c.bytes;
        const QByteArray& read = r.p->link.AnswerBuffer;
        EXPECT_EQ(c.deadline > 0 ? read.left(1) : read, c.stops > 0 ? hex("06") : hex(c.bytes))
            << c.bytes;
        EXPECT_EQ(r.p->counts.MeasuringTime, c.measuringTime) << c.bytes;
        EXPECT_FALSE(r.p.serial.isOpen()) << c.bytes;
        EXPECT_EQ(r.logLinesStarting(QStringLiteral("AUTOMAT -> PC :")), 2) << c.bytes;
        if (c.deadline > 0) {
            EXPECT_NEAR(r.p.clock.elapsed(), c.deadline, 0.02);
        }
    }
}

TEST(CountingWait, TheOperatorsStop) {
    CountRig r;
    r.p->config.MethodId = 5;
    r.p.desktop.setWaitPointer(true);
    r.answers({CountRig::start(hex("05"), hex("0f"), 10.5)});
    r.answers(r.stopAnswered());
    bool stopKeyEnabled = false;
    r.p.clock.at(4.0, [&] {
        stopKeyEnabled = r.p->methodWindows.get("Mereni4").toolButtonEnabled(2);
        r.p->run.RunState = 2;  // the stop key
    });
    EXPECT_EQ(SendAutomatCommand(5, 0, 0), CommandEnd::Stopped);
    EXPECT_TRUE(stopKeyEnabled) << "the stop key works during the count";
    EXPECT_EQ(r.stopsSent(), 1);
    EXPECT_EQ(r.p->statusBar.text(1), kStoppedByOperator);
    // The texts of STOP come first, then the count's own.
    const qsizetype stopText = r.panel1.indexOf(QStringLiteral("Prišla odpoveď - stav STOP."));
    ASSERT_GE(stopText, 0);
    EXPECT_EQ(r.panel1.lastIndexOf(kStoppedByOperator), r.panel1.size() - 1);
    EXPECT_LT(stopText, r.panel1.size() - 1);
    EXPECT_EQ(r.p->run.RunState, 2);
    EXPECT_EQ(r.p->counts.MeasuringTime, 4) << "the seconds counted";
    EXPECT_LT(r.p.clock.elapsed(), 4.1) << "ends at the next poll";
    EXPECT_TRUE(r.p.serial.isOpen()) << "left as STOP left it";
    EXPECT_FALSE(r.p.desktop.waitPointer());
    EXPECT_TRUE(r.p.dialogs.messages().empty());
    EXPECT_EQ(r.logLinesStarting(QStringLiteral("AUTOMAT -> PC :")), 1) << "no end byte logged";
}

// The operator's stop 4 s into a count of 10 s over a line that may lose STOP. While the count may
// still run, STOP goes out again 3 s after a send that got no answer, three sends at most, each
// logged. The count's text says what STOP got: "ukončené príkazom STOP !" only after its answer or
// an end byte. The seconds counted run up to the earliest send the answers prove heard (n sends, k
// answers: send n - k + 1), or up to the end byte when one came, and never beyond the set time.
// The exchange ends once every send has its answer, else after the last send's 3 s. The exit
// (RunState 2 at once, not held) 1 ms after the start went out, before its answer: the count it
// may have begun is stopped as well.
TEST(CountingWait, AStopThatGetsNoAnswerIsSentAgainAndPanelOneSaysWhatItGot) {
    const QString unanswered = QStringLiteral("Neprišla odpoveď na príkaz STOP.");
    const struct {
        const char* name;
        std::vector<LinkRig::Answer> toStops;
        int stops;
        const QString& panel;
        qint16 measuringTime;
        AutomatCount count;
        double endsBy;        // [s] the exchange, and the call, has ended
        double stopAt = 4.0;  // [s]; the start goes out at 0.01 s, its answer comes at 0.02 s
    } cases[] = {
        {"answered",
         {LinkRig::bytes(hex("06"))},
         1,
         kStoppedByOperator,
         4,
         AutomatCount::Stopped,
         4.1},
        {"lost once",
         {LinkRig::silence(), LinkRig::bytes(hex("06"))},
         2,
         kStoppedByOperator,
         7,
         AutomatCount::Stopped,
         10.6},
        {"lost twice",
         {LinkRig::silence(), LinkRig::silence(), LinkRig::bytes(hex("06"))},
         3,
         kStoppedByOperator,
         10,
         AutomatCount::Stopped,
         13.6},
        // The automat broke the count off as STOP went out: nothing is left to stop.
        {"lost, the end byte 0E ahead of it",
         {LinkRig::bytes(hex("0e"), 0.1)},
         1,
         kStoppedByOperator,
         4,
         AutomatCount::BrokenOff,
         7.1},
        {"lost thrice",
         {LinkRig::silence(), LinkRig::silence(), LinkRig::silence(), LinkRig::bytes(hex("06"))},
         3,
         unanswered,
         4,
         AutomatCount::StopUnanswered,
         13.1},
        // The first answer held up past its 3 s: both answers are STOP's, and the count stopped
        // at the first send. Once the owed answer has come, nothing more is waited for.
        {"first answer 3.05 s late",
         {LinkRig::bytes(hex("06"), 3.05), LinkRig::bytes(hex("06"))},
         2,
         kStoppedByOperator,
         4,
         AutomatCount::Stopped,
         7.1},
        // Every answer held up 3.05 s: the second send's comes half a second past its 3 s, and is
        // STOP's all the same, not the next command's.
        {"every answer 3.05 s late",
         {LinkRig::bytes(hex("06"), 3.05), LinkRig::bytes(hex("06"), 3.05)},
         2,
         kStoppedByOperator,
         4,
         AutomatCount::Stopped,
         10.1},
        // Once one send was lost, an owed answer is waited for half a second past the last send's
        // 3 s: a line may hold answers up as well as lose them.
        {"first answer late, the second lost",
         {LinkRig::bytes(hex("06"), 3.05), LinkRig::silence()},
         2,
         kStoppedByOperator,
         7,
         AutomatCount::Stopped,
         10.6},
        {"first answer late in one piece with the second",
         {LinkRig::silence(), LinkRig::bytes(hex("0606"), 0.5)},
         2,
         kStoppedByOperator,
         4,
         AutomatCount::Stopped,
         7.6},
        // Two answers to three sends: the second or the first was heard, the count stopped by
        // the second at 7 s.
        {"lost once, the second answer late beside the third",
         {LinkRig::silence(), LinkRig::bytes(hex("06"), 3.05), LinkRig::bytes(hex("06"))},
         3,
         kStoppedByOperator,
         7,
         AutomatCount::Stopped,
         13.6},
        // The end byte after the second send's answer, in a read of its own 0.6 s after the send:
        // it decides the count (broken off at 7.6 s), as it would in one read with the 06.
        {"lost once, the end byte 0E after the second answer",
         {LinkRig::silence(), {{hex("06"), 0.01}, {hex("0e"), 0.6}}},
         2,
         kStoppedByOperator,
         8,
         AutomatCount::BrokenOff,
         10.6},
        {"at 9 s, lost once",
         {LinkRig::silence(), LinkRig::bytes(hex("06"))},
         2,
         kStoppedByOperator,
         10,
         AutomatCount::Stopped,
         15.6,
         9.0},
        {"at 9 s, lost once, the end byte 0E after the second answer",
         {LinkRig::silence(), {{hex("06"), 0.01}, {hex("0e"), 0.6}}},
         2,
         kStoppedByOperator,
         10,
         AutomatCount::BrokenOff,
         15.6,
         9.0},
        {"the exit before the start's answer",
         {LinkRig::bytes(hex("06"))},
         1,
         kStoppedByOperator,
         0,
         AutomatCount::Stopped,
         0.1,
         0.011},
        {"the exit before the start's answer, STOP lost thrice",
         {LinkRig::silence(), LinkRig::silence(), LinkRig::silence()},
         3,
         unanswered,
         0,
         AutomatCount::StopUnanswered,
         9.1,
         0.011},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        CountRig r;
        r.answers({CountRig::start(hex("05"))});
        r.answers(c.toStops);
        r.p.clock.at(c.stopAt, [&r] { r.p->run.RunState = 2; });
        EXPECT_EQ(SendAutomatCommand(5, 0, 0), CommandEnd::Stopped);
        EXPECT_LT(r.p.clock.elapsed(), c.endsBy);
        EXPECT_GT(r.p.clock.elapsed(), c.endsBy - 0.2);
        EXPECT_EQ(r.stopsSent(), c.stops);
        EXPECT_EQ(r.logLinesStarting(QStringLiteral("PC -> AUTOMAT :6 ")), c.stops);
        QStringList stopTexts;
        for (const QString& text : r.panel1) {
            if (text.startsWith(QStringLiteral("Stop merania"))) {
                stopTexts << text;
            }
        }
        EXPECT_EQ(stopTexts,
                  QStringList({QStringLiteral("Stop merania"), QStringLiteral("Stop merania (2)"),
                               QStringLiteral("Stop merania (3)")})
                      .first(c.stops))
            << "each send says which it is";
        EXPECT_EQ(r.p->statusBar.text(1).toStdString(), c.panel.toStdString());
        EXPECT_EQ(r.p->counts.MeasuringTime, c.measuringTime);
        EXPECT_EQ(r.p->link.Count, c.count);
        EXPECT_EQ(r.p->run.RunState, 2);
        EXPECT_EQ(r.p.serial.bytesWaiting(), 0) << "nothing left for the next command";
        EXPECT_FALSE(r.p.serial.nextArrival()) << "nothing owed to the next command";
    }
}

TEST(CountingWait, TheProgramStopsTheCount60SecondsAfterTheSetTime) {
    CountRig r;
    r.p->counts.MeasuringTime = 100;
    r.answers({CountRig::start(hex("05"))});
    r.answers(r.stopAnswered());
    r.p.clock.at(5.0, [&r] { r.p->counts.MeasuringTime = 10; });  // not the time counted
    EXPECT_EQ(SendAutomatCommand(5, 0, 0), CommandEnd::CountOverrun);
    EXPECT_EQ(r.p->run.RunState, 4);
    EXPECT_EQ(r.p->counts.MeasuringTime, 160);
    EXPECT_EQ(r.stopsSent(), 1);
    EXPECT_TRUE(r.panel1.contains(kStoppedByProgram));
    EXPECT_EQ(r.countingTexts().back(), counting(0)) << "the last minute reads 0, never below";
    for (const QString& text : r.countingTexts()) {
        EXPECT_FALSE(text.contains(QStringLiteral(":-"))) << text.toStdString();
    }
    EXPECT_GT(r.p.clock.elapsed(), 160.0);
    EXPECT_LT(r.p.clock.elapsed(), 160.2);
    EXPECT_FALSE(r.p.serial.isOpen());
    EXPECT_TRUE(r.p.dialogs.messages().empty());
}

// The program's own STOP, 60 s past a set time of 10 s, meets the count's end byte on its way
// (0.1 s after STOP, maybe behind a byte of no exchange; STOP's answer 0.2 s after STOP): the
// count ended by its end byte and is judged as any end byte. 0F: the set time counted and the
// series goes on; 0E: the automat broke the count off, which its box says, and the seconds
// counted stand. Never an overrun, and STOP waits on for its own answer.
TEST(CountingWait, TheProgramsOwnStopThatMeetsTheEndByteEndsTheCountByIt) {
    const struct {
        const char* name;
        Answer toStop;
        CommandEnd end;
        qint16 runState;
        qint16 measuringTime;
        const char* box;
        int endLogged;  // the end byte's value in the log's answer line
    } cases[] = {
        {"0F", {{hex("0f"), 0.1}, {hex("06"), 0.2}}, CommandEnd::Success, 0, 10, nullptr, 15},
        {"0E",
         {{hex("0e"), 0.1}, {hex("06"), 0.2}},
         CommandEnd::EndedByAnswer,
         2,
         70,
         "Meranie bolo preušené ...,",
         14},
        {"41 0F together",
         {{hex("410f"), 0.1}, {hex("06"), 0.2}},
         CommandEnd::Success,
         0,
         10,
         nullptr,
         15},
        {"41, 0F, 06 apart",
         {{hex("41"), 0.1}, {hex("0f"), 0.15}, {hex("06"), 0.2}},
         CommandEnd::Success,
         0,
         10,
         nullptr,
         15},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        CountRig r;
        r.answers({CountRig::start(hex("05")), c.toStop});
        EXPECT_EQ(SendAutomatCommand(5, 0, 0), c.end);
        EXPECT_EQ(r.p->run.RunState, c.runState);
        EXPECT_EQ(r.p->counts.MeasuringTime, c.measuringTime);
        EXPECT_EQ(r.stopsSent(), 1);
        EXPECT_EQ(r.logLinesStarting(QStringLiteral("AUTOMAT -> PC :%1 ").arg(c.endLogged)), 1);
        EXPECT_EQ(r.logLinesStarting(QStringLiteral("AUTOMAT -> PC :65 ")), 0)
            << "a byte of no exchange is not logged";
        if (c.box == nullptr) {
            EXPECT_EQ(r.p->statusBar.text(1), kCompleted);
            EXPECT_TRUE(r.p.dialogs.messages().empty());
        } else {
            ASSERT_EQ(r.p.dialogs.messages().size(), 1u);
            EXPECT_EQ(r.p.dialogs.messages()[0].text, QString::fromUtf8(c.box));
        }
        EXPECT_GT(r.p.clock.elapsed(), 70.2) << "STOP waited for its own answer";
        EXPECT_EQ(r.p.serial.bytesWaiting(), 0);
    }
}

// STOP's exchange, the program's own 60 s past a set time of 10 s or the operator's at 4 s, reads
// two bytes 0.1 s after STOP: in one read, or in two 50 ms apart. Either way the count ends the
// same: ahead of STOP's 06 the first end byte is the count's end (a 0F completed it, also under
// the operator's stop, which stands); what follows the 06 is judged by no one, so the count ends
// as STOP left it.
TEST(CountingWait, StopsAnswerEndsTheCountTheSameHoweverTheLineSplitsIt) {
    const char* const interrupted = "Meranie bolo preušené ...,";
    const struct {
        const char* bytes;
        bool operatorStop;  // at 4 s; else the program's own STOP
        CommandEnd end;
        qint16 runState;
        qint16 measuringTime;
        const char* box;     // nullptr: none
        int endLogged;       // the count's end in the log's answer lines; 0: none
        AutomatCount count;  // what the link knows of the count afterwards
    } cases[] = {
        {"060f", false, CommandEnd::CountOverrun, 4, 70, nullptr, 0, AutomatCount::Stopped},
        {"060e", false, CommandEnd::CountOverrun, 4, 70, nullptr, 0, AutomatCount::Stopped},
        {"0f06", false, CommandEnd::Success, 0, 10, nullptr, 15, AutomatCount::Completed},
        {"0e06", false, CommandEnd::EndedByAnswer, 2, 70, interrupted, 14, AutomatCount::BrokenOff},
        {"060f", true, CommandEnd::Stopped, 2, 4, nullptr, 0, AutomatCount::Stopped},
        {"0f06", true, CommandEnd::Success, 2, 10, nullptr, 15, AutomatCount::Completed},
        {"0e06", true, CommandEnd::Stopped, 2, 4, nullptr, 14, AutomatCount::BrokenOff},
    };
    for (const auto& c : cases) {
        const QByteArray bytes = hex(c.bytes);
        for (const bool apart : {false, true}) {
            SCOPED_TRACE(std::string(c.bytes) + (apart ? " apart" : " together") +
                         (c.operatorStop ? ", the operator's stop" : ", the program's stop"));
            CountRig r;
            const Answer toStop = apart ? Answer{{bytes.first(1), 0.1}, {bytes.sliced(1), 0.15}}
                                        : Answer{{bytes, 0.1}};
            r.answers({CountRig::start(hex("05")), toStop});
            if (c.operatorStop) {
                r.p.clock.at(4.0, [&] { r.p->run.RunState = 2; });
            }
            EXPECT_EQ(SendAutomatCommand(5, 0, 0), c.end);
            EXPECT_EQ(r.p->run.RunState, c.runState);
            EXPECT_EQ(r.p->counts.MeasuringTime, c.measuringTime);
            EXPECT_EQ(r.p->link.Count, c.count);
            EXPECT_EQ(r.stopsSent(), 1);
            QStringList boxes;
            for (const auto& box : r.p.dialogs.messages()) {
                boxes << box.text;
            }
            EXPECT_EQ(boxes,
                      c.box != nullptr ? QStringList{QString::fromUtf8(c.box)} : QStringList{});
            EXPECT_EQ(r.logLinesStarting(QStringLiteral("AUTOMAT -> PC :")),
                      c.endLogged != 0 ? 2 : 1);
            if (c.endLogged != 0) {
                EXPECT_EQ(r.logLinesStarting(QStringLiteral("AUTOMAT -> PC :%1 ").arg(c.endLogged)),
                          1);
            }
        }
    }
}

// Something held the wait longer than the overrun allows (a box left open during the count):
// what came meanwhile ends the count as it says, not as an overrun; the end byte is logged. A count
// of 10 s, its end byte at 10.5 s; the wait held from 5 s to 105 s.
TEST(CountingWait, AWaitResumedLateJudgesWhatCameMeanwhile) {
    const struct {
        const char* name;
        bool stopKey;  // pressed while the wait was held
        CommandEnd end;
        qint16 runState;
        qint16 measuringTime;
        int stops;
        const QString& panel;
    } cases[] = {
        {"the end byte", false, CommandEnd::Success, 0, 10, 0, kCompleted},
        // The end byte waiting when the stop is seen: the count has completed, no STOP is sent
        // (its answer would come after the end byte and be read by the next exchange); the run
        // stops all the same, once the count's record has come.
        {"the stop key", true, CommandEnd::Success, 2, 10, 0, kCompleted},
    };
    for (const auto& c : cases) {
        CountRig r;
        r.answers({CountRig::start(hex("05"), hex("0f"), 10.5)});
        r.answers(r.stopAnswered());
        r.p.clock.at(5.0, [&] {
            r.p.clock.advance(100.0);
            if (c.stopKey) {
                r.p->run.RunState = 2;
            }
        });
        EXPECT_EQ(SendAutomatCommand(5, 0, 0), c.end) << c.name;
        EXPECT_EQ(r.p->run.RunState, c.runState) << c.name;
        EXPECT_EQ(r.p->counts.MeasuringTime, c.measuringTime) << c.name;
        EXPECT_EQ(r.stopsSent(), c.stops) << c.name;
        EXPECT_EQ(r.p->statusBar.text(1), c.panel) << c.name;
        EXPECT_FALSE(r.panel1.contains(kStoppedByProgram)) << c.name;
        EXPECT_LT(r.p.clock.elapsed(), 106.0) << c.name << ": ended at the first poll after";
        EXPECT_EQ(r.logLinesStarting(QStringLiteral("AUTOMAT -> PC :15 ")), 1) << c.name;
    }
}

TEST(CountingWait, ACountAcrossMidnightGoesOnFromWhatItHadCounted) {
    CountRig r;
    r.p.clock.advance(14 * 3600 - 4.0);  // 23:59:56
    r.answers({CountRig::start(hex("05"), hex("0f"), 10.3)});
    EXPECT_EQ(SendAutomatCommand(5, 0, 0), CommandEnd::Success);
    QStringList expected;
    for (int s = 10; s >= 0; --s) {
        expected << counting(s);
    }
    EXPECT_EQ(r.countingTexts(), expected);
    EXPECT_EQ(r.p.clock.now().date(), QDate(2026, 12, 13));
}

TEST(CountingWait, PollsThePowerAndWithUpsModeMarksTheRunningRow) {
    for (qint16 upsMode : {0, -1}) {
        CountRig r;
        r.p->config.UpsModeOn = upsMode;
        DishGrid& grid = r.runningGrid();
        r.p.power.state = PowerSupply::Battery;
        bool armed = false;
        r.p.clock.at(5.0, [&] {
            armed = r.p->UPS.Enabled();
            r.p.power.state = PowerSupply::Mains;
        });
        r.answers({CountRig::start(hex("05"), hex("0f"), 10.3)});
        SendAutomatCommand(5, 0, 0);
        EXPECT_EQ(armed, upsMode == -1) << upsMode;
        EXPECT_FALSE(r.p->UPS.Enabled()) << upsMode;
        const std::vector<int> marked =
            upsMode == -1 ? std::vector<int>{1, 2, 3, 4, 5} : std::vector<int>{};
        EXPECT_EQ(CountRig::batteryColumns(grid, 2), marked) << upsMode;
        EXPECT_TRUE(CountRig::batteryColumns(grid, 1).empty()) << upsMode;
        EXPECT_EQ(grid.col(), 3) << "the current cell stays where the run left it";
        EXPECT_TRUE(r.p->statusBar.isVisible(4)) << "mains again";
    }
}

// With the event loop sleeping until its next event, a minute's count wakes once a shown second
// (the power poll, every 2 s, at one of those), not ten times a second, and each second shows
// at once.
TEST(CountingWait, WakesWhenTheShownSecondChangesNotOnAPollingStep) {
    CountRig r;
    r.p.clock.setWakesOnEvents(true);
    r.p->counts.MeasuringTime = 60;
    r.answers({CountRig::start(hex("05"), hex("0f"), 60.3)});
    std::vector<std::pair<QString, double>> shown;  // each counting text and when it came
    QObject::connect(&r.p->statusBar, &StatusBarModel::changed, [&](int panel) {
        const QString text = r.p->statusBar.text(1);
        if (panel == 1 && text.startsWith(QStringLiteral("Prebieha"))) {
            shown.emplace_back(text, r.p.clock.elapsed());
        }
    });
    const int passesBefore = r.p.clock.pumpPasses();
    EXPECT_EQ(SendAutomatCommand(5, 0, 0), CommandEnd::Success);
    const int passes = r.p.clock.pumpPasses() - passesBefore;
    EXPECT_GE(passes, 61);
    EXPECT_LE(passes, 70) << "61 shown seconds and a few for the answers and the end byte";
    ASSERT_EQ(shown.size(), 61u) << "every second shown once";
    const double start = shown.front().second;
    for (int s = 59; s >= 0; --s) {
        const auto& [text, at] = shown[static_cast<std::size_t>(60 - s)];
        EXPECT_EQ(text, counting(s));
        // Shown rounded: s as soon as the remaining time is below s + 0.5.
        EXPECT_GE(at - start, 59.5 - s) << s;
        EXPECT_LE(at - start, 59.5 - s + 0.01) << s;
    }
    EXPECT_EQ(r.p->statusBar.text(1), kCompleted);
}

TEST(CountingWait, TheQuietStartCountsTheSameWay) {
    CountRig r;
    r.answers({CountRig::start(hex("05"), hex("0f"), 3.0)});
    r.p->counts.MeasuringTime = 3;
    EXPECT_EQ(SendAutomatCommand(55, 0, 0), CommandEnd::Success);
    EXPECT_EQ(r.p->statusBar.text(1), kCompleted);
    EXPECT_EQ(r.countingTexts().front(), counting(3));
}

}  // namespace
