#pragma once

#include <QString>
#include <QtGlobal>

#include <variant>

// The plateau measured by hand from the plateau measurement window "Meranie VN", outside any
// run: the chosen detector's HV steps over the typed range by a hundredth of it, counting at
// every step, whatever stands in the measuring position. The points land in PlateauData and the
// working-point window's view as they come: main HV and counts in columns 1 and 2, the
// secondary channel's in columns 3 and 4, so an evaluation or a plateau file never takes a
// secondary curve for the main one.

enum class PlateauChannel { Main, Secondary };

// The HV range to step over [V], and the step (end - start) / 100 truncated towards zero.
struct HandPlateauRange {
    qint16 start = 0;
    qint16 end = 0;
    qint16 step = 0;
};
HandPlateauRange HandPlateauRangeOf(qint16 start, qint16 end);

// What the window's boxes hold, each read by the rule for typed numbers (one number, halves to
// even), or the message that refuses the box, naming it and its range. MIN and MAX [V] within
// the HV the detector may take (from 0 V, within the "Hranice VN" pairs of its kind when any
// is usable), the message opening with the window's own text for wrong limits; the counting
// time T [s] 1 to 16382.
enum class HandPlateauLimit { Min, Max };
std::variant<qint16, QString> ReadHandPlateauHv(PlateauChannel channel, HandPlateauLimit limit,
                                                const QString& typed);
std::variant<qint16, QString> ReadHandPlateauTime(const QString& typed);

// True, and the operator told why in the status bars (RefusedDuringSeries, never a box, which
// would hold the run), while a series or a start owns the automat: the HV and the counting time are
// its own (a plateau by hand, the working-point window's "anal" and "nastav"), and a plateau by
// hand's STOP would end its count.
bool RefusedHvDuringSeries();

// Measures the plateau; refused first, before it touches anything, once the program is ending
// (RefusedAsProgramEnds) and while a series or a start owns the automat
// (RefusedHvDuringSeries). A step below 1, or a range outside the HV the detector
// may take (from 0 V, within the "Hranice VN" pairs of its kind when any is usable), is refused
// with a message: nothing goes to the automat and the plateau held, its view, its range and
// RunState stay. Every point is counted `seconds` (1 to 16382); a point whose count the program had
// to stop (no end byte by its time + 60 s) is marked in its counts cell and in panel 1. RunState is
// 2 on return after a measurement, a stop or an instrument failure; the HV stays at the last point.
// A count that may still run is stopped before the first HV; a STOP that gets no answer again ends
// it there, the plateau held kept.
void MeasurePlateauByHand(PlateauChannel channel, const HandPlateauRange& range, qint16 seconds);

// The window's STOP: a count in progress is stopped on the automat; the measurement ends at
// its next check.
void StopPlateauByHand();
