// The one-second count that learns the detector, and the caption and keys that name it; every
// path that sets a counting time or starts a count, after a count left running.
#include "app/detector_identification.h"
#include "mainwindow/detector_caption.h"

#include "app/exit_sequence.h"
#include "automat_double.h"
#include "core/program.h"
#include "detector/plateau_by_hand.h"
#include "link/command_executor.h"
#include "link/held_stop.h"
#include "methods/runs/detector_check.h"
#include "methods/runs/measure_dish.h"
#include "service/mechanics_service.h"
#include "service/service_menu.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

namespace {

struct IdentifyRig {
    IdentifyRig() : automat(p) {
        p->config.CommPortNumber = 1;
        p->config.DetectorType = 1;
        p->config.ChannelCount = 256;
        p.serial.setPortNumber(1);
        p->requests.SetMenuState = [this](qint16 mode) { menuModes.push_back(mode); };
    }
    TestProgram p;
    AutomatDouble automat;
    std::vector<qint16> menuModes;
};

TEST(IdentifyDetector, ACountOfOneSecondLeavesTheReportedType) {
    for (int reported : {0, 1, 2}) {
        IdentifyRig r;
        r.automat.detector = reported;
        r.p->counts.MeasuringTime = 30;
        EXPECT_TRUE(IdentifyDetector()) << reported;
        EXPECT_EQ(r.p->config.DetectorType, reported);
        EXPECT_EQ(r.p->counts.MeasuringTime, 30) << "put back after success";
        const std::vector<QByteArray> sent = r.automat.commandWrites();
        ASSERT_EQ(sent.size(), 3u);
        EXPECT_EQ(sent[0], QByteArray::fromHex("030001"));
        EXPECT_EQ(sent[1].at(0), 5);
        EXPECT_EQ(sent[2].at(0), 7);
        EXPECT_TRUE(r.menuModes.empty());
        EXPECT_GE(r.p.clock.sleptSeconds(), 0.25) << "the pause before the transfer";
    }
}

TEST(IdentifyDetector, AFailedStepSkipsTheRestAndSetsTheMenusByTheHeldType) {
    const struct {
        const char* name;
        char refused;
        qint16 heldType;
        std::vector<char> sent;
        qint16 menuMode;
    } cases[] = {
        {"no answer to the time", 3, 1, {3, 3, 3}, 1},
        {"no answer to the start", 5, 2, {3, 5, 5, 5}, 1},
        {"no record", 7, 0, {3, 5, 7, 7, 7}, 3},
    };
    for (const auto& c : cases) {
        IdentifyRig r;
        r.automat.refuse = {c.refused};
        r.p->config.DetectorType = c.heldType;
        r.p->counts.MeasuringTime = 30;
        EXPECT_FALSE(IdentifyDetector()) << c.name;
        EXPECT_EQ(r.automat.commands(), c.sent) << c.name;
        EXPECT_EQ(r.p->counts.MeasuringTime, 1) << c.name;
        EXPECT_EQ(r.p->config.DetectorType, c.heldType) << c.name;
        ASSERT_FALSE(r.menuModes.empty()) << c.name;
        EXPECT_EQ(r.menuModes.back(), c.menuMode) << c.name;
    }
}

// The paths that set a counting time or start a count.
enum class StartPath {
    Identify,      // the detector identification at start-up
    RunCheck,      // the check before a run
    DishCount,     // a dish's count in a series (its second repetition: no dish move)
    HandPlateau,   // "Meranie VN", main detector; the operator stops it at the second point's HV
    ServiceTime,   // "&5-Nastavenie času merania"
    ServiceStart,  // "&6-Štart"
};

// What comes while the STOP sent for a count left running waits for its answer.
enum class Meanwhile {
    None,
    StopKey,      // a stop key that sends no STOP itself (BETA's)
    KeyWithStop,  // a stop key that sends STOP itself (par. 4's)
    Exit,         // the exit, answered "Yes"
    ExitAtStart,  // the exit, answered "Yes", while the start waits for its answer
    StrayByte,    // a 0F comes 1 ms after the first STOP
};

// Who left the count of 20 s running.
enum class LeftBy {
    Hand,           // the test: LinkState::Count, its start at 0 s
    Program,        // the program's start 100 s in, stopped 1 s after its answer, STOP lost
    ProgramResent,  // the same, the start sent again after its first answer was lost
};

// What the program does between the count's end and the path.
enum class Before {
    Nothing,
    DishMove,  // the service menu's dish move; its status byte 0.5 s after its echo
};

// Bytes of the automat that come on the line, [s] after the count's start.
struct Arrival {
    const char* hex;
    double at;
};

// A count of 20 s the program starts 100 s in, as LeftBy says, and stops 1 s after its answer
// with every STOP lost: it may run on. Returns when its start first went out.
double leaveCountRunning(IdentifyRig& r, LeftBy leftBy) {
    struct Sends {
        int starts = 0;
        double first = 0;
    };
    auto sends = std::make_shared<Sends>();
    const auto answer = r.p.serial.responder;
    r.p.serial.responder = [&r, answer, sends,
                            lost = leftBy == LeftBy::ProgramResent](const QByteArray& w) {
        if (w.at(0) == 6) {
            return std::vector<FakeSerialLine::Reply>{};
        }
        if (w.at(0) != 5) {
            return answer(w);
        }
        if (++sends->starts == 1) {
            sends->first = r.p.clock.elapsed();
            if (lost) {
                return std::vector<FakeSerialLine::Reply>{};
            }
        }
        r.p.clock.at(r.p.clock.elapsed() + 1.0, [] { program().run.RunState = 2; });
        return std::vector<FakeSerialLine::Reply>{{QByteArray("\x05"), 0.01}};
    };
    r.p.clock.advance(100);
    EXPECT_EQ(SendAutomatCommand(Command::SetMeasuringTime, 0, 20), CommandEnd::Success);
    EXPECT_EQ(SendAutomatCommand(Command::StartCount, 0, 0), CommandEnd::Stopped);
    EXPECT_EQ(r.p->link.Count, AutomatCount::StopUnanswered);
    r.p.serial.responder = answer;
    r.p.serial.writes.clear();
    r.p->run.RunState = 0;
    return sends->first;
}

// `action` runs 1 ms after the `nth` write that begins with `code`, while it waits for its
// answer.
void atWrite(IdentifyRig& r, char code, int nth, std::function<void()> action) {
    auto answer = r.p.serial.responder;
    r.p.serial.responder = [&r, answer, code, nth, action, seen = 0](const QByteArray& w) mutable {
        if (w.at(0) == code && ++seen == nth) {
            r.p.clock.at(r.p.clock.elapsed() + 0.001, action);
        }
        return answer(w);
    };
}

const char* pathName(StartPath path) {
    switch (path) {
        case StartPath::Identify:
            return "the identification";
        case StartPath::RunCheck:
            return "the run's check";
        case StartPath::DishCount:
            return "a dish's count";
        case StartPath::HandPlateau:
            return "the hand plateau";
        case StartPath::ServiceTime:
            return "the service menu's time";
        case StartPath::ServiceStart:
            return "the service menu's start";
    }
    return "";
}

// Runs `path`; true when it went on to count.
bool runPath(StartPath path, IdentifyRig& r) {
    Program& p = *r.p;
    switch (path) {
        case StartPath::Identify:
            return IdentifyDetector();
        case StartPath::RunCheck:
            p.run.RowMeasuringTime = 1;
            p.run.RunState = 1;
            CheckDetectorBeforeRun();
            return p.run.RunState != 2;
        case StartPath::DishCount:
            p.run.RowMeasuringTime = 1;
            p.run.RepetitionIndex = 2;
            p.run.CurrentDishNo = 1;
            return MeasureDish(2, QString()) == DishOutcome::Counted;
        case StartPath::HandPlateau:
            // A proportional detector: its HV is command 1.
            p.config.DetectorType = 2;
            r.automat.detector = 2;
            atWrite(r, 1, 2, [] { StopPlateauByHand(); });
            MeasurePlateauByHand(PlateauChannel::Main, HandPlateauRangeOf(500, 1000), 1);
            return p.plateau.view.cell(1, 1) == QStringLiteral("500");
        case StartPath::ServiceTime:
            p.requests.AskText = [](const QString&, const QString&, const QString&, int) {
                return QStringLiteral("1");
            };
            return RunServiceItem(5) == ServiceOutcome::Done;
        case StartPath::ServiceStart:
            return RunServiceItem(6) == ServiceOutcome::Done;
    }
    return false;
}

// A count left running by a STOP that got no answer would take a time, a start or an HV for its
// own, and its end byte would come as their answer: every path that sets a time or starts a count
// sends STOP first, and goes on only once the automat has stopped. A stop that comes while that
// STOP waits is the path's stop: nothing more goes out, and a key that sends STOP itself sends
// none of its own inside the exchange, nor after it once the count has stopped. The count's end
// byte waiting on the line has ended it already: no STOP, whose answer would come into the next
// command's wait, also when it came while the line was parked between commands; a 0F before the
// count's set time has run since its start is not its end (a stray byte, a mechanics status of
// 0x0F), however late it is read: it is judged by when it came, and the count's start is its
// first send. The count's end byte read by another command (a dish move's probe) has ended it
// too. A start whose answer the exit leaves unread may have begun a count: STOP.
TEST(StartPaths, ACountThatMayStillRunIsStoppedFirst) {
    using P = StartPath;
    using M = Meanwhile;
    const AutomatCount left = AutomatCount::StopUnanswered, mayRun = AutomatCount::MayRun;
    const bool answered = true, lost = false;
    const struct {
        const char* name;
        StartPath path;
        AutomatCount count;
        bool stopAnswered;
        Meanwhile meanwhile;
        std::vector<char> sent;
        bool wentOn;
        const char* waiting = "";  // on the open line before the path begins
        double sinceStart = 0;     // [s] since the count of 20 s left running went out, if known
        bool parked = false;       // the line parked when those bytes came
        std::vector<Arrival> arrivals = {};
        LeftBy leftBy = LeftBy::Hand;
        Before before = Before::Nothing;
    } cases[] = {
        {"no count", P::Identify, AutomatCount::None, answered, M::None, {3, 5, 7}, true},
        {"a count stopped", P::Identify, AutomatCount::Stopped, answered, M::None, {3, 5, 7}, true},
        {"STOP answered", P::Identify, left, answered, M::None, {6, 3, 5, 7}, true},
        {"STOP lost three times", P::Identify, left, lost, M::None, {6, 6, 6}, false},
        {"a start unanswered, STOP lost", P::Identify, mayRun, lost, M::None, {6, 6, 6}, false},
        {"a stop key meanwhile", P::Identify, left, answered, M::StopKey, {6}, false},
        {"a key sending STOP meanwhile", P::Identify, left, answered, M::KeyWithStop, {6}, false},
        {"a stop key meanwhile", P::RunCheck, left, answered, M::StopKey, {6}, false},
        {"a key sending STOP meanwhile", P::RunCheck, left, answered, M::KeyWithStop, {6}, false},
        {"the exit meanwhile", P::RunCheck, left, answered, M::Exit, {6}, false},
        {"STOP answered", P::DishCount, left, answered, M::None, {6, 3, 5, 7}, true},
        {"STOP answered", P::HandPlateau, left, answered, M::None, {6, 1, 3, 5, 7, 1}, true},
        {"STOP lost three times", P::HandPlateau, left, lost, M::None, {6, 6, 6}, false},
        {"STOP answered", P::ServiceTime, left, answered, M::None, {6, 3}, true},
        {"STOP answered", P::ServiceStart, left, answered, M::None, {6, 5}, true},
        {"STOP lost three times", P::ServiceStart, left, lost, M::None, {6, 6, 6}, false},
        {"the count's 0F waiting", P::Identify, left, answered, M::None, {3, 5, 7}, true, "0f"},
        {"the count's 0E waiting", P::DishCount, left, answered, M::None, {3, 5, 7}, true, "410e"},
        {"the count's 0F waiting",
         P::HandPlateau,
         left,
         answered,
         M::None,
         {1, 3, 5, 7, 1},
         true,
         "0f"},
        {"the count's 0F waiting", P::ServiceStart, left, answered, M::None, {5}, true, "0f"},
        {"a byte of no count waiting",
         P::ServiceStart,
         left,
         answered,
         M::None,
         {6, 5},
         true,
         "41"},
        {"a stray 0F 1 s into the count's 20 s",
         P::ServiceStart,
         left,
         answered,
         M::None,
         {6, 5},
         true,
         "0f",
         1},
        {"a stray 0F 1 s into the count's 20 s",
         P::HandPlateau,
         left,
         answered,
         M::None,
         {6, 1, 3, 5, 7, 1},
         true,
         "0f",
         1},
        {"a stray 0F 1 s into the count's 20 s",
         P::RunCheck,
         left,
         lost,
         M::None,
         {6, 6, 6},
         false,
         "0f",
         1},
        {"a stray 0F inside the first STOP's wait",
         P::Identify,
         left,
         lost,
         M::StrayByte,
         {6, 6, 6},
         false,
         "",
         1},
        {"the count's 0F, come while the line was parked",
         P::Identify,
         left,
         answered,
         M::None,
         {3, 5, 7},
         true,
         "0f",
         25,
         true},
        {"the count's 0F, come while the line was parked",
         P::ServiceStart,
         left,
         answered,
         M::None,
         {5},
         true,
         "0f",
         21,
         true},
        {"the exit in the start's answer wait",
         P::DishCount,
         AutomatCount::None,
         answered,
         M::ExitAtStart,
         {3, 5, 6},
         false},
        {"a stray 0F 12 s into the program's count of 20 s",
         P::ServiceStart,
         AutomatCount::None,
         answered,
         M::None,
         {6, 5},
         true,
         "",
         20.05,
         false,
         {{"0f", 12}},
         LeftBy::Program},
        {"the count's 0F, its start sent again after the first answer was lost",
         P::ServiceStart,
         AutomatCount::None,
         answered,
         M::None,
         {5},
         true,
         "",
         21,
         true,
         {{"0f", 20.01}},
         LeftBy::ProgramResent},
        {"a stray 0F parked at 12 s, the count's own at 20.2 s, STOP lost",
         P::ServiceStart,
         left,
         lost,
         M::None,
         {6, 5},
         true,
         "",
         20.05,
         true,
         {{"0f", 12}, {"0f", 20.2}}},
        {"a stray 0F at 12 s on the open line, the count's own at 20.2 s, STOP lost",
         P::ServiceStart,
         left,
         lost,
         M::None,
         {6, 5},
         true,
         "",
         20.05,
         false,
         {{"0f", 12}, {"0f", 20.2}}},
        {"a stray 0F parked at 12 s, the count's own at 20.2 s, STOP lost",
         P::Identify,
         left,
         lost,
         M::None,
         {6, 3, 5, 7},
         true,
         "",
         20.05,
         true,
         {{"0f", 12}, {"0f", 20.2}}},
        {"the count's 0F parked, read by a dish move's probe",
         P::ServiceStart,
         left,
         answered,
         M::None,
         {0x71, 5},
         true,
         "",
         21,
         true,
         {{"0f", 20.01}},
         LeftBy::Hand,
         Before::DishMove},
        {"the count's 0F on the open line, drained by a dish move's probe",
         P::ServiceStart,
         left,
         answered,
         M::None,
         {0x71, 5},
         true,
         "",
         21,
         false,
         {{"0f", 20.01}},
         LeftBy::Hand,
         Before::DishMove},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(pathName(c.path)) + ", " + c.name);
        IdentifyRig r;
        ExitSequence exit;
        r.p->link.Count = c.count;
        if (!c.stopAnswered) {
            r.automat.refuse = {6};
        }
        switch (c.meanwhile) {
            case Meanwhile::None:
                break;
            case Meanwhile::StopKey:
                atWrite(r, 6, 1, [] { RequestStop([] { program().run.RunState = 2; }); });
                break;
            case Meanwhile::KeyWithStop:
                atWrite(r, 6, 1, [] {
                    PressStopKey(IdleStopKey::SendsStop, [] { program().run.RunState = 2; });
                });
                break;
            case Meanwhile::Exit:
                r.p.dialogs.answer(MsgAnswer::Yes);
                atWrite(r, 6, 1, [&exit] { exit.ConfirmExit(); });
                break;
            case Meanwhile::ExitAtStart:
                r.p.dialogs.answer(MsgAnswer::Yes);
                atWrite(r, 5, 1, [&exit] { exit.ConfirmExit(); });
                break;
            case Meanwhile::StrayByte:
                atWrite(r, 6, 1, [&r] { r.p.serial.deliver(QByteArray::fromHex("0f")); });
                break;
        }
        double countStart = 0;  // [s]
        if (c.leftBy != LeftBy::Hand) {
            countStart = leaveCountRunning(r, c.leftBy);
        } else if (c.sinceStart > 0) {
            r.p->counts.CountSetTime = 20;
            r.p->link.CountStartedAt = 0;
        }
        if (!c.arrivals.empty()) {
            if (!r.p.serial.isOpen()) {
                r.p.serial.open();
            }
            if (c.parked) {
                r.p.serial.park();
            }
            for (const Arrival& a : c.arrivals) {
                r.p.serial.deliver(QByteArray::fromHex(a.hex),
                                   countStart + a.at - r.p.clock.elapsed());
            }
        }
        if (c.sinceStart > 0) {
            r.p.clock.advance(countStart + c.sinceStart - r.p.clock.elapsed());
        }
        if (*c.waiting != '\0') {
            r.p.serial.open();
            if (c.parked) {
                r.p.serial.park();
            }
            r.p.serial.deliver(QByteArray::fromHex(c.waiting));
        }
        if (c.before == Before::DishMove) {
            const auto answer = r.p.serial.responder;
            r.p.serial.responder = [answer](const QByteArray& w) {
                return w.at(0) == 0x71 ? std::vector<FakeSerialLine::Reply>{{"q", 0.01},
                                                                            {QByteArray(1, 0), 0.5}}
                                       : answer(w);
            };
            EXPECT_EQ(MoveDishFromService(0), ServiceOutcome::Done);
            EXPECT_FALSE(CountMayRun(r.p->link.Count)) << "the move read the count's end";
        }
        EXPECT_EQ(runPath(c.path, r), c.wentOn);
        EXPECT_EQ(r.automat.commands(), c.sent);
        EXPECT_EQ(CountMayRun(r.p->link.Count), !c.stopAnswered && !c.wentOn);
        if (!c.wentOn && c.path == StartPath::Identify) {
            ASSERT_FALSE(r.menuModes.empty());
            EXPECT_EQ(r.menuModes.back(), 1) << "the menus by the type held";
        }
    }
}

TEST(DetectorCaption, NamesTheType) {
    const std::pair<qint16, const char*> cases[] = {
        {0, "QRV3-SK - detektor: BEZ DETEKTORA"},  {1, "QRV3-SK - detektor: scintilačný"},
        {2, "QRV3-SK - detektor: proporcionálny"}, {3, "QRV3-SK - detektor: BEZ DETEKTORA"},
        {9, "QRV3-SK - detektor: BEZ DETEKTORA"},  {-1, "QRV3-SK - detektor: "},
    };
    for (const auto& [type, caption] : cases) {
        EXPECT_EQ(DetectorCaption(type), QString::fromUtf8(caption)) << type;
    }
}

TEST(DetectorCaption, StopAndSaveKeysFollowTheType) {
    const struct {
        qint16 type;
        bool before;
        bool after;
    } cases[] = {
        {1, false, true},  {2, false, true}, {3, true, false},
        {0, false, false}, {0, true, true},  {-2, true, true},
    };
    for (const auto& c : cases) {
        TestProgram p;
        for (const char* name : kAlphaBetaWindows) {
            MethodWindow& w = p->methodWindows.get(QLatin1String(name));
            w.setToolButtonEnabled(2, c.before);
            w.setToolButtonEnabled(4, c.before);
        }
        ApplyDetectorKeys(c.type);
        for (const char* name : kAlphaBetaWindows) {
            MethodWindow& w = p->methodWindows.get(QLatin1String(name));
            EXPECT_EQ(w.toolButtonEnabled(2), c.after) << c.type << " " << name;
            EXPECT_EQ(w.toolButtonEnabled(4), c.after) << c.type << " " << name;
            EXPECT_TRUE(w.toolButtonEnabled(1)) << c.type << " " << name;
        }
    }
}

}  // namespace
