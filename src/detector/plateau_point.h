#pragma once

#include <QtGlobal>

#include <optional>

// What the plateau measurements (a run's and the one by hand) share for one point.

// Starts the count of a point and waits it out. MeasuringTime is set to the point's `seconds`
// first: an earlier point that overran left the seconds it counted there, and they must not
// become this point's time. Gives the seconds counted when the program had to stop the count
// itself (no end byte by its time + 60 s), nothing otherwise.
std::optional<qint16> CountPlateauPoint(qint16 seconds);

// Point `row` counted `countedSeconds` instead of its `seconds`: its counts cell in column
// `countsColumn` of the working-point window says for how long, and so does panel 1.
void MarkOverrunPoint(int row, int countsColumn, qint16 countedSeconds, qint16 seconds);
