#pragma once

#include "core/method_layout.h"

#include <QString>

class DishGrid;
struct AutomatConfig;

// The set-up of a method window's dish grid when the window is created: DishCount brought
// within the window's rule (program-wide, so later windows start from it), the rows for that
// many dishes, the header row, the labels of column 0, every column's header, width and
// alignment, the uncertainty header by the configuration, the beta-alpha colours, and the
// current cell on the first dish's code. Data cells stay empty and the grid counts as unmodified.
// Also clears CombinedAlphaBetaFlag where the window's table says so.
void BuildMethodGrid(DishGrid& grid, const MethodLayout& layout, AutomatConfig& config);
