#pragma once

#include "core/method_editors.h"

#include <QString>
#include <QStringView>

#include <span>
#include <string_view>

class DishGrid;
class MethodWindow;

// The dish-cell editor of the method windows ("grid_DblClick"): a double click or Enter on a
// cell opens the input of its column (code list, standard choice, text line, repetition review),
// proposes a value, writes the answer back, keeps counting time and repetitions within their
// limits and fills the entries that follow (descriptions, the mass ratio, the beta row of a
// beta-alpha dish). Each window differs only by its row of settings below.
//
// Refused while a count runs (RunState 1). While a run is active it leaves MethodId, the
// standard slot and the high voltages alone, so an edit cannot change a running series.

// The proposal for a sample number after `previous`: empty stays empty, a number is stepped by
// one, a text ending in digits has that number stepped when `stepText`, any other text repeats.
QString NextSampleNumber(const QString& previous, bool stepText);

// The proposal the editor hands the input of cell (row, col).
QString ProposeCellText(const DishGrid& grid, const DishEditorRow& def, int row, int col);

// Runs the editor on the window's current cell. False when the cell belongs to the dish the run
// handles, its count running or not, or once the program is ending (RefusedAsProgramEnds):
// nothing opens, and the reason stands in the window's status bar. A text asked while the
// program began to end is not written.
bool EditDishCell(MethodWindow& window);
