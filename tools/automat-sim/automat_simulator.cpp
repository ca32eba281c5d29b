/*
 * Simulates the automat's side of the serial link as a queue of timed events driven by the
 * caller's clock. receive first runs events due by `now`, then handleByte assembles the bytes into
 * one-byte requests or three-byte commands. handleRequest takes a line fault, updates state_ and
 * hands the echo or reply to answer, which schedules it at `now` plus the answer delay. Anything a
 * request sets going (count end, mechanics status, line drop) waits in followUps_ and is scheduled
 * after the answer, so it sorts behind the answer at equal times. runDueEvents applies effects and
 * moves due bytes into due_, which advance hands out and empties.
 */
#include "automat_simulator.h"

#include "sim_record.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <utility>

namespace automatsim {

namespace {

// First bytes of the three-byte commands; startsCommand also admits the codes listed in
// ServiceSteps.
enum Code : quint8 {
    SetHvProportional = 0x01,
    SetHvAco = 0x02,
    SetCountingTime = 0x03,
    SetHvScintillation = 0x04,
    Start = 0x05,
    SendRecord = 0x07,
    InitMechanics = 0x70,
    MoveDish = 0x71,
    ServiceModeOn = 0x7D,
    ServiceModeOff = 0x7E,  // also "state of the mechanics": the same bytes
    ConveyorStep = 0x7B,
};

// Start answers: 05, then what kept the count from starting.
constexpr quint8 StartAccepted = 0x05;
// Second bytes of a refused start, sent after StartAccepted.
constexpr quint8 ReportDetectorRemoved = 0x03;
constexpr quint8 ReportChamberNotEvacuated = 0x04;
constexpr int LidReportOffset = 4;  // lid open: detector type + 4

// A wrong echo: bit 5 of the answer's first byte flipped ("U" becomes "u").
constexpr quint8 WrongEchoBit = 0x20;

// Status bits of the mechanics.
constexpr quint8 StatusCritical = 0x80;
// Sent together with StatusCritical when moveDish is asked for a dish beyond the magazine size.
constexpr quint8 StatusMagazinePosition = 0x01;

// Single mechanics steps of the service dialog: code and duration [s].
struct ServiceStep {
    quint8 code;
    double seconds;
};
// Looked up by findServiceStep; serviceStep does not read the table's duration for ConveyorStep
// and takes the scenario's timing instead.
constexpr std::array<ServiceStep, 10> ServiceSteps{{
    {0x72, 1.5},          // arm up
    {0x73, 1.5},          // arm down
    {0x74, 3.0},          // arm to the magazine
    {0x75, 3.0},          // arm to the probe
    {0x76, 4.0},          // drawer out
    {0x77, 4.0},          // drawer in
    {0x78, 1.0},          // jaws close
    {0x79, 1.0},          // jaws open
    {ConveyorStep, 0.0},  // conveyorStepSeconds of the scenario
    {0x7C, 5.0},          // carousel
}};

// A dish already in the measuring position only reports.
constexpr double AlreadyThereSeconds = 1.0;

// Linear search; returns nullptr for any code not in the table, and startsCommand relies on that
// as its test.
const ServiceStep* findServiceStep(quint8 code) {
    const auto it = std::find_if(ServiceSteps.begin(), ServiceSteps.end(),
                                 [code](const ServiceStep& s) { return s.code == code; });
    return it == ServiceSteps.end() ? nullptr : &*it;
}

// Decides whether a byte seen outside a frame opens a three-byte command; handleByte deals with
// the probe and STOP bytes before calling this.
bool startsCommand(quint8 byte) {
    switch (byte) {
        case SetHvProportional:
        case SetHvAco:
        case SetCountingTime:
        case SetHvScintillation:
        case Start:
        case SendRecord:
        case InitMechanics:
        case MoveDish:
        case ServiceModeOn:
        case ServiceModeOff:
            return true;
        default:
            return findServiceStep(byte) != nullptr;
    }
}

// Upper-case hex with a space between bytes, for the note messages: bytes 70 and 05 give "70 05".
QString hex(QByteArrayView bytes) {
    return QString::fromLatin1(bytes.toByteArray().toHex(' ').toUpper());
}

QByteArray bytesOf(std::initializer_list<quint8> values) {
    QByteArray bytes;
    for (quint8 v : values) {
        bytes.append(static_cast<char>(v));
    }
    return bytes;
}

}  // namespace

AutomatSimulator::AutomatSimulator(Scenario scenario) : scenario_(std::move(scenario)) {}

// While the removed-detector fault is set, NoDetector replaces the configured type; dataRecord
// writes this value into each record.
int AutomatSimulator::reportedDetector() const {
    return scenario_.faults.detectorRemoved ? NoDetector : scenario_.detectorType;
}

// Due events run before the new bytes, so requests see the state those events left (a finished
// count, mechanics no longer busy); every byte of the call is handled with the same arrival time.
void AutomatSimulator::receive(double now, QByteArrayView bytes) {
    runDueEvents(now);
    for (char byte : bytes) {
        handleByte(now, static_cast<quint8>(byte));
    }
}

// Returns the collected emissions and leaves due_ empty, so each emission is handed out once.
std::vector<Emission> AutomatSimulator::advance(double now) {
    runDueEvents(now);
    return std::exchange(due_, {});
}

// Returns the oldest emission not yet taken if there is one, otherwise the earliest pending event;
// nullopt when both are empty.
std::optional<double> AutomatSimulator::nextDueTime() const {
    if (!due_.empty()) {
        return due_.front().time;
    }
    if (!events_.empty()) {
        return events_.front().time;
    }
    return std::nullopt;
}

// Events leave in time order, and each effect runs before its bytes are queued. A LineDrop becomes
// an emission with no bytes and dropsLine set; other events without bytes apply only their effect.
void AutomatSimulator::runDueEvents(double now) {
    while (!events_.empty() && events_.front().time <= now) {
        Event event = std::move(events_.front());
        events_.erase(events_.begin());
        if (event.effect) {
            event.effect(*this);
        }
        if (event.tag == Tag::LineDrop) {
            due_.push_back({event.time, {}, true});
        } else if (!event.bytes.isEmpty()) {
            due_.push_back({event.time, event.bytes});
        }
    }
}

// A frame is exactly three bytes: the code and a 16-bit value. frameTime_ is refreshed by every
// byte, so the timeout counts from the last byte received, not from the first.
void AutomatSimulator::handleByte(double now, quint8 byte) {
    // A command cut short on the line must not swallow the next request.
    if (!frame_.isEmpty() && now - frameTime_ > scenario_.timing.frameTimeout) {
        if (note) {
            note(QStringLiteral("incomplete command dropped: %1").arg(hex(frame_)));
        }
        frame_.clear();
    }
    // Outside a frame, probe and STOP are complete one-byte requests, a command code opens a
    // frame, and any other byte is only noted.
    if (frame_.isEmpty()) {
        if (byte == ProbeByte || byte == StopByte) {
            handleRequest(now, QByteArray(1, static_cast<char>(byte)));
        } else if (startsCommand(byte)) {
            frame_.append(static_cast<char>(byte));
            frameTime_ = now;
        } else if (note) {
            note(QStringLiteral("unknown byte ignored: %1")
                     .arg(hex(QByteArray(1, static_cast<char>(byte)))));
        }
        return;
    }
    frame_.append(static_cast<char>(byte));
    frameTime_ = now;
    // std::exchange empties frame_ before handleRequest runs, so the next byte starts a new frame.
    if (frame_.size() == 3) {
        handleRequest(now, std::exchange(frame_, {}));
    }
}

// Takes the first fault in scenario order whose request matches this code or that has no code. A
// positive `times` counts down to 0, after which the fault is skipped; a negative `times` matches
// every time. For example, times 2 affects the next two matching requests.
std::optional<LineFaultKind> AutomatSimulator::takeLineFault(quint8 request) {
    for (LineFault& fault : scenario_.faults.line) {
        if (fault.times != 0 && (!fault.request || *fault.request == request)) {
            if (fault.times > 0) {
                --fault.times;
            }
            return fault.kind;
        }
    }
    return std::nullopt;
}

void AutomatSimulator::handleRequest(double now, const QByteArray& request) {
    const auto code = static_cast<quint8>(request[0]);
    const auto fault = takeLineFault(code);
    // A silenced request changes no state, gets no answer, and schedules nothing it would have set
    // going.
    if (fault == LineFaultKind::Silence) {
        if (note) {
            note(QStringLiteral("request lost: %1").arg(hex(request)));
        }
        return;
    }
    const double at = now + scenario_.timing.answerDelay;
    // The value bytes are read high byte first: 01 0B B8 gives 0x0BB8 = 3000. One-byte requests
    // get 0.
    const int value = request.size() == 3
                          ? static_cast<quint8>(request[1]) * 256 + static_cast<quint8>(request[2])
                          : 0;
    // The default reply is the echo of the code; the cases below may replace it (start, data
    // record) or flip it.
    QByteArray reply(1, static_cast<char>(code));
    switch (code) {
        case ProbeByte:
            break;
        case StopByte:
            stop(at);
            break;
        case SetHvProportional:
        case SetHvScintillation:
            state_.mainHv = value;
            break;
        case SetHvAco:
            if (scenario_.faults.secondaryHvRefused) {
                // The refusal shows only as a flipped echo, and acoHv keeps its earlier value.
                reply[0] = static_cast<char>(code ^ WrongEchoBit);
                if (note) {
                    note(QStringLiteral("secondary HV refused: %1 V not taken").arg(value));
                }
            } else {
                state_.acoHv = value;
            }
            break;
        case SetCountingTime:
            state_.countingTime = value;
            break;
        case Start:
            start(at, reply);
            break;
        case SendRecord:
            reply = dataRecord(at);
            break;
        case InitMechanics:
            initMechanics(at);
            break;
        case MoveDish:
            // The dish number is taken from the first value byte alone.
            moveDish(at, static_cast<quint8>(request[1]));
            break;
        case ServiceModeOn:
            state_.serviceMode = true;
            break;
        case ServiceModeOff:
            state_.serviceMode = false;
            break;
        // Only codes from ServiceSteps reach this case, because startsCommand admits no other
        // codes beyond the cases above.
        default:
            serviceStep(at, code);
            break;
    }
    answer(at, reply, fault);
    // What the request set going (end byte, status byte) follows its answer.
    for (Event& event : std::exchange(followUps_, {})) {
        schedule(std::move(event));
    }
}

// Applies the taken fault before scheduling. WrongEcho adds a trailing zero byte to answers of at
// least record::ShortSize bytes and flips bit 5 of the first byte of shorter ones. Late shifts the
// time by lateBy. SplitAnswer sends a 5-byte answer as 2 bytes at `at` and 3 bytes splitPause
// later.
void AutomatSimulator::answer(double at, QByteArray bytes, std::optional<LineFaultKind> fault) {
    if (fault == LineFaultKind::WrongEcho) {
        if (bytes.size() >= record::ShortSize) {
            bytes.append('\0');
        } else {
            bytes[0] = static_cast<char>(bytes[0] ^ WrongEchoBit);
        }
    }
    if (fault == LineFaultKind::Late) {
        at += scenario_.faults.lateBy;
    }
    if (fault == LineFaultKind::SplitAnswer && bytes.size() >= 2) {
        const auto half = bytes.size() / 2;
        schedule({at, Tag::Answer, bytes.first(half), {}});
        schedule({at + scenario_.faults.splitPause, Tag::Answer, bytes.sliced(half), {}});
        return;
    }
    schedule({at, Tag::Answer, std::move(bytes), {}});
}

// upper_bound places the event after every event with the same time, so equal times leave in
// scheduling order, and front() stays the earliest for nextDueTime.
void AutomatSimulator::schedule(Event event) {
    const auto position =
        std::upper_bound(events_.begin(), events_.end(), event.time,
                         [](double time, const Event& other) { return time < other.time; });
    events_.insert(position, std::move(event));
}

// Drops every pending event of the tag, so that a new count or mechanics command replaces the one
// not yet due.
void AutomatSimulator::cancel(Tag tag) {
    std::erase_if(events_, [tag](const Event& e) { return e.tag == tag; });
}

// Maps instrument time onto the line clock: at speed 10, a 100 s count ends 10 s after its start.
double AutomatSimulator::instrumentSeconds(double seconds) const {
    return seconds / scenario_.timing.speed;
}

// The refusal checks go in this order, and the first one that applies decides the reply. A refused
// start changes no counting state. A detector change is used once and answered with the new type
// as the second byte.
void AutomatSimulator::start(double at, QByteArray& reply) {
    Faults& faults = scenario_.faults;
    if (faults.detectorChange) {
        scenario_.detectorType = *std::exchange(faults.detectorChange, std::nullopt);
        reply = bytesOf({StartAccepted, static_cast<quint8>(scenario_.detectorType)});
        return;
    }
    if (faults.detectorRemoved) {
        reply = bytesOf({StartAccepted, ReportDetectorRemoved});
        return;
    }
    if (faults.chamberNotEvacuated) {
        reply = bytesOf({StartAccepted, ReportChamberNotEvacuated});
        return;
    }
    if (faults.lidOpen) {
        reply =
            bytesOf({StartAccepted, static_cast<quint8>(scenario_.detectorType + LidReportOffset)});
        return;
    }
    // Any end of an earlier count still pending is dropped, so only this count's end byte is sent.
    cancel(Tag::CountEnd);
    state_.counting = true;
    state_.countStart = at;
    state_.countedSeconds = 0;
    state_.countedDish = state_.dishInPosition;
    // The line drop is one-shot: the option is emptied as it is read, and the drop is timed from
    // the start.
    if (faults.dropLineInCount) {
        const double after = *std::exchange(faults.dropLineInCount, std::nullopt);
        followUps_.push_back({at + after, Tag::LineDrop, {}, [](AutomatSimulator& sim) {
                                  if (sim.note) {
                                      sim.note(QStringLiteral("the line goes dead"));
                                  }
                              }});
    }
    // The count stays running with no end event, so stop and dataRecord see the time counted so
    // far.
    if (faults.countNeverEnds) {
        return;
    }
    const int set = state_.countingTime;
    const QByteArray endByte = faults.endBytes;
    // A zero or negative end delay appends the end byte to the start reply and finishes the count
    // at once, with the full set time counted.
    if (faults.endByteAfterStart && *faults.endByteAfterStart <= 0) {
        reply += endByte;
        state_.counting = false;
        state_.countedSeconds = set;
        return;
    }
    // The override delay is used in line-clock seconds as given; the set counting time is scaled
    // by the speed.
    const double end =
        faults.endByteAfterStart ? at + *faults.endByteAfterStart : at + instrumentSeconds(set);
    // When the end falls due, countedSeconds becomes exactly the set time, not the elapsed time.
    followUps_.push_back({end, Tag::CountEnd, endByte, [set](AutomatSimulator& sim) {
                              sim.state_.counting = false;
                              sim.state_.countedSeconds = set;
                          }});
}

// A STOP outside a count is only echoed. During a count it freezes the time counted so far and
// drops the pending end byte.
void AutomatSimulator::stop(double at) {
    if (!state_.counting) {
        return;
    }
    state_.countedSeconds = countedSoFar(at);
    state_.counting = false;
    cancel(Tag::CountEnd);
}

// Converts elapsed line time back to instrument seconds: at speed 2, 3 s after countStart gives 6.
// Clamped at 0 for a `now` before the start.
double AutomatSimulator::countedSoFar(double now) const {
    if (!state_.counting) {
        return state_.countedSeconds;
    }
    return std::max(0.0, (now - state_.countStart) * scenario_.timing.speed);
}

// Counts come from the dish held at the count's start and the current voltages. The time is sent
// in quarter seconds, rounded and held to 16 bits: 12.6 s gives 50, and anything past 16383.75 s
// gives 0xFFFF.
QByteArray AutomatSimulator::dataRecord(double at) const {
    const int channels = recordChannelsFor(scenario_.channelCount);
    const double counted = countedSoFar(at);
    const DishCounts counts = countsFor(scenario_, state_.countedDish, counted, state_.countingTime,
                                        state_.mainHv, state_.acoHv);
    RecordContent content;
    content.detectorType = static_cast<quint8>(reportedDetector());
    content.channels = spreadPeak(counts.main, scenario_.peak, channels);
    content.secondary = counts.secondary;
    content.main = counts.main;
    content.quarterSeconds =
        static_cast<quint16>(std::clamp<long long>(std::llround(counted * 4), 0, 0xFFFF));
    return buildRecord(content);
}

// Replaces any status byte still pending and marks the mechanics busy. With the stuck fault
// nothing is scheduled to clear busy. The scenario's error bits are ORed into the status, and the
// effect receives that combined byte.
void AutomatSimulator::finishMechanics(double at, quint8 status,
                                       std::function<void(AutomatSimulator&, quint8)> effect) {
    cancel(Tag::Mechanics);
    state_.mechanicsBusy = true;
    if (scenario_.faults.mechanicsStuck) {
        if (note) {
            note(QStringLiteral("mechanics stuck: no status byte"));
        }
        return;
    }
    status |= scenario_.faults.mechanicsErrorBits;
    followUps_.push_back({at, Tag::Mechanics, QByteArray(1, static_cast<char>(status)),
                          [status, effect = std::move(effect)](AutomatSimulator& sim) {
                              sim.state_.mechanicsBusy = false;
                              effect(sim, status);
                          }});
}

// Takes initSeconds, plus handlingSeconds if a dish is in position. When it ends, no dish is in
// position and the conveyor stands at 1, whatever status was sent.
void AutomatSimulator::initMechanics(double at) {
    const Timing& timing = scenario_.timing;
    const double seconds =
        timing.initSeconds + (state_.dishInPosition > 0 ? timing.handlingSeconds : 0.0);
    finishMechanics(at + instrumentSeconds(seconds), 0, [](AutomatSimulator& sim, quint8) {
        sim.state_.dishInPosition = 0;
        sim.state_.conveyorPosition = 1;
    });
}

// Example: holding dish 2 with the conveyor at 2, moving to dish 5 takes handling + 3 conveyor
// steps + handling. Dish 0 only returns the held dish.
void AutomatSimulator::moveDish(double at, int dish) {
    const Timing& timing = scenario_.timing;
    const int held = state_.dishInPosition;
    if (dish > scenario_.magazineSize) {
        // No such place on the conveyor: the magazine cannot be set to it.
        finishMechanics(at + instrumentSeconds(AlreadyThereSeconds),
                        StatusCritical | StatusMagazinePosition, [](AutomatSimulator&, quint8) {});
        return;
    }
    double seconds = 0;
    if (dish == held) {
        seconds = AlreadyThereSeconds;
    } else {
        if (held > 0) {
            seconds += timing.handlingSeconds;  // the dish held goes back first
        }
        if (dish > 0) {
            seconds += std::abs(dish - state_.conveyorPosition) * timing.conveyorStepSeconds +
                       timing.handlingSeconds;
        }
    }
    // A per-dish status from the scenario applies only to dishes above 0; dish 0 starts from
    // status 0 before the error bits are added.
    const auto own = scenario_.moveStatus.find(dish);
    const quint8 status = dish > 0 && own != scenario_.moveStatus.end() ? own->second : 0;
    finishMechanics(at + instrumentSeconds(seconds), status,
                    [dish](AutomatSimulator& sim, quint8 result) {
                        AutomatState& state = sim.state_;
                        if (dish > 0) {
                            state.conveyorPosition = dish;
                            // A dish that reported an error is not taken as placed.
                            state.dishInPosition = result == 0 ? dish : 0;
                        } else if (result == 0) {
                            state.dishInPosition = 0;
                        }
                    });
}

// Only the conveyor step changes state: it moves the conveyor one place and wraps from
// magazineSize to 1 (6 of 6 gives 1). The other steps only keep the mechanics busy for their
// duration.
void AutomatSimulator::serviceStep(double at, quint8 code) {
    const bool conveyor = code == ConveyorStep;
    const double seconds =
        conveyor ? scenario_.timing.conveyorStepSeconds : findServiceStep(code)->seconds;
    finishMechanics(at + instrumentSeconds(seconds), 0, [conveyor](AutomatSimulator& sim, quint8) {
        if (conveyor) {
            sim.state_.conveyorPosition =
                sim.state_.conveyorPosition % sim.scenario_.magazineSize + 1;
        }
    });
}

}  // namespace automatsim
