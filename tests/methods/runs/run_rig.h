#pragma once

#include "core/method_windows.h"
#include "core/program.h"
#include "detector/plateau_file_io.h"
#include "detector/simulated_line.h"
#include "methods/evaluation/beta_series.h"
#include "methods/grid/install_method_windows.h"
#include "methods/runs/series_run.h"
#include "test_program.h"

#include <QDir>
#include <QFile>
#include <QStringList>

#include <algorithm>
#include <functional>
#include <vector>

// A program on the simulated automat (proportional detector, short record, every channel
// window over the whole record) with the widget-free method windows and a recorded menu state.
struct RunRig {
    RunRig() : RunRig(defaultScenario()) {}
    explicit RunRig(automatsim::Scenario scenario) : line(t, std::move(scenario)) {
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

    // The automat with a proportional (2) or scintillation (1) detector.
    static automatsim::Scenario defaultScenario(qint16 detector = 2) {
        automatsim::Scenario s;
        s.detectorType = detector == 1 ? automatsim::Scintillation : automatsim::Proportional;
        s.timing.handlingSeconds = 1;
        s.timing.initSeconds = 2;
        s.timing.conveyorStepSeconds = 0.1;
        return s;
    }

    DishGrid& grid() { return window->grid(); }

    // Keys 1 to 8 of the window's tool bar all enabled, as the end of a run leaves them.
    bool keysRestored() const {
        for (int key = 1; key <= 8; ++key) {
            if (!window->toolButtonEnabled(key)) {
                return false;
            }
        }
        return true;
    }

    // Rows of (code, counting time, repetitions).
    void fill(const std::vector<std::array<QString, 3>>& rows) {
        grid().setRows(static_cast<int>(rows.size()) + 1);
        for (int r = 0; r < static_cast<int>(rows.size()); ++r) {
            const auto& row = rows[static_cast<std::size_t>(r)];
            grid().setCell(r + 1, 1, row[0]);
            grid().setCell(r + 1, 4, row[1]);
            grid().setCell(r + 1, 5, row[2]);
        }
    }

    // Counts that follow the HV like a detector's plateau: rising from 500 V to 800 V, nearly
    // flat to 1300 V, rising again beyond; the secondary channel counts 20/s from 500 V on, 1/s
    // below, against `secondaryThreshold` [1/min]. HV range 500-1700 V; every slot's standard has
    // 10 kBq. `onMove` runs at every command 9.
    void countsFollowPlateau(qint16 secondaryThreshold, std::function<void()> onMove = {}) {
        auto& c = t->config;
        for (std::size_t s = 0; s < 5; ++s) {
            c.StandardActivity[s] = 10;
            c.StandardRefDate[s] = QStringLiteral("12/12/2026");
        }
        c.HvLimits.secondary.min = 100;
        c.HvLimits.secondary.max = 1100;
        c.SecondaryTime = 30;
        c.SecondaryThreshold = secondaryThreshold;
        t->plateau.HvStart = 500;
        t->plateau.HvEnd = 1700;
        line.onRequest = [this, onMove](const QByteArray& bytes) {
            if (bytes[0] == SimulatedLine::codeByte(9) && onMove) {
                onMove();
            }
            const auto& state = line.sim.state();
            const double hv = state.mainHv;
            const double rate = hv < 800    ? std::max(0.0, (hv - 500) * 0.5)
                                : hv < 1300 ? 150 + (hv - 800) * 0.01
                                            : 155 + (hv - 1300) * 0.5;
            line.sim.scenario().mainRate = {{0, rate}};
            line.sim.scenario().secondaryRate = {{0, state.acoHv >= 500 ? 20.0 : 1.0}};
        };
    }

    // A plateau file at `path` as a proportional beta detector gives it: 10-s points from 500 V
    // by 12 V, rising to 800 V, nearly flat to 1300 V; shifted to begin at `firstHv`. Stored for
    // slot 1 under MethodId and DetectorType as they stand.
    void storePlateau(const QString& path, double firstHv = 500) {
        auto& data = t->plateau.PlateauData;
        for (int k = 1; k <= 100; ++k) {
            const double hv = 500 + 12 * (k - 1);
            const double rate = hv < 800    ? (hv - 500) * 0.5
                                : hv < 1300 ? 150 + (hv - 800) * 0.01
                                            : 155 + (hv - 1300) * 0.5;
            data.at(k, 1) = static_cast<float>(hv - 500 + firstHv);
            data.at(k, 2) = static_cast<float>(std::round(rate * 10));
        }
        t->counts.MeasuringTime = 10;
        t->plateau.CalibrationSlot = 1;
        PlateauFileIO(path, kPlateauWrite);
        data.clear();
    }

    // The series' result file in the program folder, as the start key names it: the window's
    // own (its run writes it) and ResultFilePath (the communication log's name).
    void useResultFile(const QString& name) {
        const QString path = QDir(t.dataFolder()).filePath(name);
        t->run.ResultFilePath = path;
        window->setResultFile(path);
    }
    const QString& resultFile() const { return window->resultFile(); }

    // A BETA series from dish 1 at 1650 V / 800 V, written to `name` in the program folder.
    void useBetaSeries(const QString& name = QStringLiteral("serie.BET")) {
        SetBetaSettings(t->config);
        t->config.MainHvTable[2] = 1650;
        t->config.SecondaryHvTable[2] = 800;
        useResultFile(name);
        window->setResumeDish(1);
    }

    // The resume dish as the result file holds it; empty without a file.
    QString savedResumeDish() {
        QFile file(window->resultFile());
        if (!file.open(QIODevice::ReadOnly)) {
            return {};
        }
        return QString::fromLatin1(file.readAll()).split(QStringLiteral("\r\n")).value(2).trimmed();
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

struct Evaluation {
    qint16 flag;
    int row;  // the row the run was at
    bool operator==(const Evaluation&) const = default;
};

// The run with its evaluations recorded, not run: they belong to the evaluations' floor, and
// which of them exists must not change what the run tests see.
class RecordingRun final : public SeriesRun {
public:
    using SeriesRun::SeriesRun;
    std::vector<Evaluation> evaluations;

protected:
    bool evaluate(qint16 flag) override {
        evaluations.push_back({flag, i_});
        return true;
    }
};
