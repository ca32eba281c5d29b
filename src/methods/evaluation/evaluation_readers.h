#pragma once

#include <QDateTime>
#include <QString>

#include <optional>

class DishGrid;

// How every evaluation reads a dish row's cells. A row beyond the grid, or a whole number beyond
// its width, throws EvaluationError like the old run time's errors.

// Makes the row current; a row the grid does not have is an error.
void MakeCurrentRow(DishGrid& grid, int row);

// The code upper-cased, cut or blank-padded to three characters ("VZO", "POZ", "ER ").
QString ReadSampleCode(const DishGrid& grid, int row, int col);

// The leading number of the cell (a comma ends it).
double ReadLeadingNumber(const DishGrid& grid, int row, int col);

// Counting time t [s]: whole number (32-bit). Below 1 the dish has no counting time: the runs
// refuse to count such a dish, so the evaluations leave it out rather than take it as 1 s, which
// would make up a result from counts typed without a time.
qint32 ReadCountingTime(const DishGrid& grid, int row, int col);

// Repetitions n: whole number (16-bit); 0 stays 0.
qint16 ReadRepetitions(const DishGrid& grid, int row, int col);
// The same of the text between the first "[" and the first "]" after it when the cell has a "["
// ("3 [2]" is 2); without a "]" after it, of the rest of the text.
qint16 ReadBracketedRepetitions(const DishGrid& grid, int row, int col);

// Writes the cell back with its commas turned into points, so that a typed decimal comma holds
// a point after the evaluation, and returns its number in single precision. The cell keeps its
// sources (DishGrid::cellSources): the value is the same.
float ReadNormalisedNumber(DishGrid& grid, int row, int col);
void NormaliseCell(DishGrid& grid, int row, int col);
// The same, the cell written back with the locale's decimal mark in place of a comma or point:
// for a column the evaluation also fills with numbers shown to the operator (an efficiency), so
// that the column keeps one mark and a second evaluation writes what the first did.
float ReadShownNumber(DishGrid& grid, int row, int col);
// A volume, normalised: exactly 0 (an empty cell) is 1 in the window's unit; a negative one stays.
float ReadVolume(DishGrid& grid, int row, int col);

// The cell's number read with a decimal comma, the cell keeping its text.
float ReadDecimalCommaNumber(const DishGrid& grid, int row, int col);

// Whether the row's count cell holds anything: a dish the run never reached has none.
bool HasCounts(const DishGrid& grid, int row, int col);

// A date and time of day as the run and the cell editor write them, "dd.mm.yyyy hh:nn" (seconds
// and single-digit day, month and hour also read; a date alone is its midnight), else in the
// system's short format. Nothing for a text that is no date.
std::optional<QDateTime> ReadDateTime(const QString& text);
