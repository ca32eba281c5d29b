#pragma once

class DishGrid;
class QString;

// Colours one row by a scheme (the Ra-226 window, whose rows take their colour from the sample
// code): columns 1 to 20 white with black text, then the scheme's columns in its colour. 0 any
// other code, 1 "POZ", 2 "URA", 3 "VZO", 4 "STA"; any other number leaves the row white. Column 0
// never changes. Leaves the current cell at (row, 1); a row outside the grid changes nothing.
void ColourGridRow(DishGrid& grid, int scheme, int row);

// Colours the beta-alpha grid by its blocks, columns 1 to the last: the alpha rows light green,
// the separator row white with its texts emptied, the beta rows light yellow. The separator is
// taken to be the row after half the row count, so with an odd row count no row is one and the
// rows about the middle keep their colours. Leaves the current cell at (1, 0).
void ColourAlphaBetaHalves(DishGrid& grid);

// The sample code that selects a ColourGridRow scheme: "POZ" 1, "URA" 2, "VZO" 3, else 0.
int ColourSchemeForCode(const QString& code);
