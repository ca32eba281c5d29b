#pragma once

#include "core/plateau_view.h"

#include <QtGlobal>

#include <array>
#include <optional>

// The plateau a detector set-up works on, and the working point taken from it. Rows and
// columns count from 1 as the plateau file does; index 0 is unused.
inline constexpr int kPlateauRows = 256;
inline constexpr int kPlateauFileRows = 100;  // rows a plateau file and the evaluation hold

struct PlateauTable {
    // Columns: 1 main HV [V], 2 main counts, 3 secondary HV [V], 4 secondary counts, 5 unused.
    std::array<std::array<float, 6>, kPlateauRows + 1> cells{};
    float& at(int row, int column) { return cells.at(row).at(column); }
    float at(int row, int column) const { return cells.at(row).at(column); }
    void clear() { cells = {}; }
    // Whether any point holds a value: a plateau measured or read that a new window must keep.
    bool holdsPoints() const {
        for (int row = 1; row <= kPlateauRows; ++row) {
            for (int column = 1; column <= 4; ++column) {
                if (at(row, column) != 0) {
                    return true;
                }
            }
        }
        return false;
    }
    // A point never measured (a plateau stopped early, or a file's rows past its end) holds 0 V
    // and 0 counts; it is no point of the curve.
    bool measured(int row) const { return at(row, 1) != 0 || at(row, 2) != 0; }
};

// An HV range of plateau rows [V]: the first, the last and the step between two rows.
struct PlateauRange {
    qint16 start = 0;
    qint16 end = 0;
    qint16 step = 0;
};

// A plateau read only to be looked at while a series is measured: its file's proposal and
// secondary HV and the range its view was laid out over. The series counts with the
// configuration's voltages and the program's range; the working-point window's selector, its
// evaluation and its save work on these while this plateau is shown.
struct LookedAtPlateau {
    qint16 proposedHv = 0;   // [V]
    qint16 secondaryHv = 0;  // [V]
    PlateauRange range;
};

// Written by the detector set-up (the plateau procedures, the working-point window, the HV
// set-up of the runs) and read by the runs and the link.
struct PlateauState {
    PlateauTable PlateauData;
    // -1 while a run's plateau measurement steps the HV; the working-point window then keeps its
    // view when activated.
    qint16 PlateauRunActive = 0;
    qint16 MainHv = 0;            // [V] last sent to the main detector
    qint16 AcoHv = 0;             // [V] last sent to the secondary channel
    qint16 HvStart = 0;           // [V] first HV of the plateau range
    qint16 HvEnd = 0;             // [V] last HV of the plateau range
    qint16 HvStep = 0;            // [V] between two plateau rows
    qint16 PlateauCountTime = 0;  // counting time of a plateau point [s]
    qint16 PlateauSelectedRow = 0;
    qint16 CalibrationSlot = 1;  // slot 1-5 of the standards table

    // The working point of the last evaluation.
    float WorkingPointCounts = 0;
    qint16 WorkingPointHv = 0;         // [V]; 0: none found
    float WorkingPointEfficiency = 0;  // [1/(Bq.s)]
    float WorkingPointIntercept = 0;
    float WorkingPointFitCounts = 0;

    qint16 SavedMeasuringTime = 0;  // [s] kept over the secondary-channel search

    // The plateau shown was read during a series only to be looked at; none once another
    // plateau replaces it (every view reset).
    std::optional<LookedAtPlateau> LookedAt;

    // HvStart, HvEnd and HvStep together.
    PlateauRange range() const { return {HvStart, HvEnd, HvStep}; }
    void setRange(const PlateauRange& r) {
        HvStart = r.start;
        HvEnd = r.end;
        HvStep = r.step;
    }

    // What the working-point window shows; the procedures write here, the window draws it.
    PlateauView view;
};
