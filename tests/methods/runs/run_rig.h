#pragma once

#include "core/program.h"
#include "detector/simulated_line.h"
#include "methods/grid/install_method_windows.h"
#include "core/method_windows.h"
#include "test_program.h"

#include <QStringList>

#include <vector>

// A program on the simulated automat (proportional detector, short record, every channel
// window over the whole record) with the widget-free method windows and a recorded menu state.
struct RunRig {
    explicit RunRig(automatsim::Scenario scenario = defaultScenario())
        : line(t, std::move(scenario)) {
        t.clock.setProcessQtEvents(false);
        auto& c = t->config;
        c.CommPortNumber = 1;
        c.ChannelCount = 256;
        c.DetectorType = 2;
        c.MethodId = 5;
        c.MeasureInterval = 3;
        c.MagazineSize = 16;
        c.ConfiguredBetaEfficiency = 0.5f;
        for (auto& pair : c.RoiBounds) {
            pair = {1, 256};
        }
        InstallWidgetFreeMethodWindows();
        // The windows the program makes at start-up; made later they would lower DishCount.
        for (const char* name : {"Mereni1", "Mereni3", "Mereni4", "Mereni6", "Mereni7"}) {
            t->methodWindows.get(QLatin1String(name));
        }
        t->requests.SetMenuState = [this](qint16 mode) { menuStates.push_back(mode); };
        window = &t->methodWindows.get(QStringLiteral("Mereni4"));
    }

    static automatsim::Scenario defaultScenario() {
        automatsim::Scenario s;
        s.detectorType = automatsim::Proportional;
        s.timing.handlingSeconds = 1;
        s.timing.initSeconds = 2;
        s.timing.conveyorStepSeconds = 0.1;
        return s;
    }

    DishGrid& grid() { return window->grid(); }

    // Rows of (code, counting time, repetitions); DishCount follows.
    void fill(const std::vector<std::array<QString, 3>>& rows) {
        grid().setRows(static_cast<int>(rows.size()) + 1);
        t->config.DishCount = static_cast<qint16>(rows.size());
        for (int r = 0; r < static_cast<int>(rows.size()); ++r) {
            const auto& row = rows[static_cast<std::size_t>(r)];
            grid().setCell(r + 1, 1, row[0]);
            grid().setCell(r + 1, 4, row[1]);
            grid().setCell(r + 1, 5, row[2]);
        }
    }

    // The command codes written, as text ("3 5 7 9"), probe excluded.
    QString codes() const {
        QStringList out;
        for (const auto& r : line.requests) {
            out << QString::number(codeOf(static_cast<quint8>(r[0])));
        }
        return out.join(QLatin1Char(' '));
    }
    static int codeOf(quint8 byte) {
        for (qint16 code : {1, 2, 3, 4, 5, 6, 7, 8, 9}) {
            if (static_cast<quint8>(SimulatedLine::codeByte(code)) == byte) {
                return code;
            }
        }
        return -byte;
    }

    TestProgram t;
    SimulatedLine line;
    std::vector<qint16> menuStates;
    MethodWindow* window = nullptr;
};
