#pragma once

#include <QString>

#include <optional>
#include <variant>

class DishGrid;
struct MethodLayout;

// The result grid as a spreadsheet file (.xlsx): the visible columns packed from column A on,
// in the grid's order, the headings in row 1 and dish row n in row n + 1.

// A column of 1 twip or less is hidden and left out.
inline constexpr int kHiddenColumnTwips = 1;

using SheetValue = std::variant<QString, double>;

// What a cell becomes: in a column of numbers by the window's layout, a dish row's cell whose
// whole text, blanks around it left out and a decimal comma read as a point, is a finite number
// becomes that number; every other cell, a text column's whatever it spells ("007"), and every
// heading stays its text.
SheetValue ExportedValue(const MethodLayout& layout, int row, int col, const QString& text);

// The spreadsheet's number format that shows a number as its cell's text does: as many decimals,
// in exponent form where the text has one ("6.457E-01" "0.000E+00", "12,5" "0.0", "600" "0").
// The value itself is the text's decimal number (ExportedValue); the spreadsheet puts its own
// decimal mark in.
QString ShownNumberFormat(const QString& text);

// Writes the sheet to `path`, a number in its cell's ShownNumberFormat, whatever the process's
// numeric locale. The error's description when the file cannot be written; no file is left
// behind then.
std::optional<QString> ExportGridToXlsx(const DishGrid& grid, const MethodLayout& layout,
                                        const QString& path);
