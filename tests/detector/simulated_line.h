#pragma once

#include "automat_simulator.h"
#include "link/command_set.h"
#include "test_program.h"

#include <QByteArray>

#include <functional>
#include <vector>

// The simulated automat on the in-memory line: every write goes to the simulator at the
// virtual clock's time, and its answers arrive on the line when they fall due, also those that
// come long after the request (the end byte of a count, the mechanics status byte).
class SimulatedLine {
public:
    SimulatedLine(TestProgram& t, automatsim::Scenario scenario) : t_(t), sim(std::move(scenario)) {
        t_.serial.responder = [this](const QByteArray& written) {
            if (written != "U") {
                requests.push_back(written);
                if (onRequest) {
                    onRequest(written);
                }
            }
            sim.receive(t_.clock.elapsed(), written);
            scheduleDue();
            return std::vector<FakeSerialLine::Reply>{};
        };
    }

    // Request codes (first bytes) and 16-bit values of the commands written, in order.
    struct Request {
        char code;
        int value;
    };
    std::vector<Request> decoded() const {
        std::vector<Request> out;
        for (const auto& r : requests) {
            const int value =
                r.size() >= 3 ? (static_cast<quint8>(r[1]) << 8) | static_cast<quint8>(r[2]) : 0;
            out.push_back({r[0], value});
        }
        return out;
    }
    static char codeByte(qint16 code) { return findCommand(code)->codeByte; }

    // Count rates that follow the HV: main HV / 10 and secondary HV / 10 per second.
    void ratesFollowHv() {
        onRequest = [this](const QByteArray&) {
            auto& rate = sim.scenario().mainRate;
            rate.clear();
            rate[0] = sim.state().mainHv / 10.0;
            auto& secondary = sim.scenario().secondaryRate;
            secondary.clear();
            secondary[0] = sim.state().acoHv / 10.0;
        };
    }

    // Runs before the simulator hears a request: the place to make counts follow the HV.
    std::function<void(const QByteArray&)> onRequest;
    // What the line reports when the scenario's dropLineInCount pulls its cable out.
    static inline const QString kDroppedLineReason = QStringLiteral("zariadenie zmizlo zo systému");
    std::vector<QByteArray> requests;  // commands only, not the probe's "U"

private:
    TestProgram& t_;

public:
    automatsim::AutomatSimulator sim;

private:
    void scheduleDue() {
        const auto due = sim.nextDueTime();
        if (!due) {
            return;
        }
        t_.clock.at(*due, [this] {
            for (const auto& e : sim.advance(t_.clock.elapsed())) {
                if (e.dropsLine) {
                    t_.serial.vanish(kDroppedLineReason);
                    return;
                }
                t_.serial.deliver(e.bytes);
            }
            scheduleDue();
        });
    }
};
