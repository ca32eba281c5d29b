#pragma once

#include "sim_scenario.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

#include <functional>
#include <optional>
#include <vector>

namespace automatsim {

// Answer bytes and the moment they are due on the line [s, the caller's clock].
struct Emission {
    double time = 0;
    QByteArray bytes;
    bool dropsLine = false;  // no bytes: the line goes dead at `time` (Faults::dropLineInCount)
    bool operator==(const Emission&) const = default;
};

// What the instrument is doing, for tests and the trace.
struct AutomatState {
    int mainHv = 0;        // [V] set by command 1 or 4
    int acoHv = 0;         // [V] set by command 2
    int countingTime = 0;  // [s] set by command 3
    bool counting = false;
    double countStart = 0;      // [s, caller's clock] when the running or last count began
    double countedSeconds = 0;  // [s, instrument time] of the last count, or so far
    int countedDish = 0;        // dish in the measuring position when the count began
    int dishInPosition = 0;     // 0: none
    int conveyorPosition = 1;
    bool mechanicsBusy = false;
    bool serviceMode = false;
};

// The automat's side of the serial protocol as a pure state machine: requests go in with the
// time they arrived, answers come out stamped with the time they are due. Time is whatever
// clock the caller drives it with (seconds, never going back), so tests need no real waiting.
//
// Requests: "U" (probe, echoed), 06 (STOP, echoed), and three-byte commands whose first byte is
// the code: 01 02 04 high voltage, 03 counting time, 05 start, 07 data record, 70 mechanics
// initialisation, 71 dish move, 72..79 7B 7C single mechanics steps, 7D 7E service mode. Other
// bytes outside a command are ignored.
// Answers: every request but 07 is echoed by its first byte ("p" for 70, "q" for 71); a refused
// start adds the reason (lid, detector); an accepted start is followed by the end byte once the
// counting time has passed, a mechanics command by its status byte once the movement is done;
// 07 is answered by the data record of the last or running count.
class AutomatSimulator {
public:
    explicit AutomatSimulator(Scenario scenario = {});

    // Bytes from the program that arrived at `now`; their answers are scheduled.
    void receive(double now, QByteArrayView bytes);
    // Everything due up to `now`, oldest first; later answers stay scheduled.
    std::vector<Emission> advance(double now);
    // When the next scheduled answer is due.
    std::optional<double> nextDueTime() const;

    Scenario& scenario() { return scenario_; }
    const Scenario& scenario() const { return scenario_; }
    const AutomatState& state() const { return state_; }
    // The detector type the automat reports now (0 while it is removed).
    int reportedDetector() const;

    // Told of requests it ignores or loses, for the trace.
    std::function<void(const QString&)> note;

private:
    enum class Tag { Answer, CountEnd, Mechanics, LineDrop };
    struct Event {
        double time = 0;
        Tag tag = Tag::Answer;
        QByteArray bytes;
        // Runs when the event falls due; takes the simulator so that copies stay sound.
        std::function<void(AutomatSimulator&)> effect;
    };

    void runDueEvents(double now);
    void handleByte(double now, quint8 byte);
    void handleRequest(double now, const QByteArray& request);
    std::optional<LineFaultKind> takeLineFault(quint8 request);
    void answer(double at, QByteArray bytes, std::optional<LineFaultKind> fault);
    void schedule(Event event);
    void cancel(Tag tag);

    void start(double at, QByteArray& reply);
    void stop(double at);
    QByteArray dataRecord(double at) const;
    double countedSoFar(double now) const;
    void moveDish(double at, int dish);
    void initMechanics(double at);
    void serviceStep(double at, quint8 code);
    // Schedules the status byte of a mechanics operation; `effect` gets the byte sent.
    void finishMechanics(double at, quint8 status,
                         std::function<void(AutomatSimulator&, quint8)> effect);
    // Line-clock seconds that an instrument duration takes at the scenario's speed.
    double instrumentSeconds(double seconds) const;

    Scenario scenario_;
    AutomatState state_;
    std::vector<Event> events_;  // by time; equal times in the order scheduled
    std::vector<Emission> due_;
    std::vector<Event> followUps_;  // set going by the request being handled
    QByteArray frame_;
    double frameTime_ = 0;
};

}  // namespace automatsim
