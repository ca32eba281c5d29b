#pragma once

#include <QString>

#include <optional>
#include <variant>

class DishGrid;

// The result grid as a spreadsheet file (.xlsx): the visible columns packed from column A on,
// in the grid's order, the headings in row 1 and dish row n in row n + 1.

// A column of 1 twip or less is hidden and left out.
inline constexpr int kHiddenColumnTwips = 1;
// The dish's position, code and sample number stay texts (a sample number "007" keeps its zeros).
inline constexpr int kFirstNumberColumn = 3;

using SheetValue = std::variant<QString, double>;

// What a cell becomes: from column 3 on, a dish row's cell whose whole text, blanks around it
// left out and a decimal comma read as a point, is a finite number becomes that number; every
// other cell, and every heading, stays its text.
SheetValue ExportedValue(int row, int col, const QString& text);

// Writes the sheet to `path`. The error's description when the file cannot be written; no file
// is left behind then.
std::optional<QString> ExportGridToXlsx(const DishGrid& grid, const QString& path);
