#pragma once

#include "automat_simulator.h"
#include "link/command_set.h"
#include "test_program.h"

#include <QByteArray>

#include <algorithm>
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
    // The answers carried at this speed [baud, 11 bits a byte as at 9600,O,8,1], one after the
    // other, in pieces of 64 bytes as a USB adapter hands them over: a 4096-channel record takes
    // about 19 s at 9600 baud. 0: every answer arrives whole at its time.
    int pacedBaud = 0;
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
                deliver(e.bytes);
            }
            scheduleDue();
        });
    }

    void deliver(const QByteArray& bytes) {
        if (pacedBaud <= 0) {
            t_.serial.deliver(bytes);
            return;
        }
        constexpr qsizetype kPiece = 64;
        const double byteSeconds = 11.0 / pacedBaud;
        const double now = t_.clock.elapsed();
        lineFree_ = std::max(lineFree_, now);
        for (qsizetype from = 0; from < bytes.size(); from += kPiece) {
            const QByteArray piece = bytes.mid(from, kPiece);
            lineFree_ += static_cast<double>(piece.size()) * byteSeconds;
            t_.serial.deliver(piece, lineFree_ - now);
        }
    }

    double lineFree_ = 0;  // [s] when the last answer handed to the line has left it
};
