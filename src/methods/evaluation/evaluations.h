#pragma once

#include <QtGlobal>

class DishGrid;
struct EvaluationDescription;

// The evaluation of each method by MethodId: what the "anal" key and the runs call.
struct EvaluationEntry {
    qint16 methodId;
    // Flag 0 evaluates the whole series; above 0 stops after the first standard where the method
    // does (the runs, right after counting one). True when every result could be worked out.
    bool (*evaluate)(DishGrid& grid, qint16 flag);
    const EvaluationDescription* description;
    // Whether the caller (the "anal" key) hides the grid around the call; an evaluation that
    // hides it itself shows it again on every way out.
    bool callerHidesGrid() const;
};

// The method's evaluation; nullptr while it has none.
const EvaluationEntry* EvaluationOf(qint16 methodId);

// Row `row` of the method's grid is counted again: what its evaluation worked out of the
// earlier counts is emptied, in that row and in the rows that used it (a background's, a
// standard's; ClearCountedResults of the skeleton; in the BETA-ALFA grid by the half the row
// lies in). Nothing for a method without an evaluation.
void ClearCountedResults(qint16 methodId, DishGrid& grid, int row);

// A series the method's window read from a file (its load key): the efficiencies its counted
// standards gave the samples are taken as theirs (MarkStandardEfficiencies of the skeleton, in
// the BETA-ALFA grid for each half), so that counting a standard or background again empties
// them as after an evaluation. Nothing for a method without an evaluation.
void MarkLoadedEfficiencies(qint16 methodId, DishGrid& grid);
