#pragma once

#include <QPointF>
#include <QRectF>
#include <QString>

#include <vector>

class DishGrid;
class QPagedPaintDevice;
class QPainter;

// The result grid as a ruled table on landscape pages: every cell a box at 0.82 of its size in
// the grid, the first columns' headings shortened. Lengths are twips from the page's printable
// top-left corner.

inline constexpr double kGridPrintScale = 0.82;
// The first page holds rows 0 to 35; every further page the next 32 rows, starting at the place
// of row 4 with the heights of its own rows.
inline constexpr int kRowsOnFirstPage = 36;
inline constexpr int kRowsPerFurtherPage = 32;

struct PrintedCell {
    int page = 0;  // from 0
    int row = 0;
    int col = 0;
    QRectF box;      // [twips]; width 0 for a hidden column
    QString text;    // empty for a hidden column, which gets its box only
    QPointF textAt;  // top-left corner of the text [twips]
};

// A heading of row 0 as it prints: "č.", "Kód" and "č.v." for the first three columns, the
// efficiency heading of the Slovak windows "u [1/(s.Bq)]", the two-line "NMP" "KSN" in one line.
QString PrintedHeading(int col, const QString& heading);

// Where every cell of the grid goes, row by row and column by column.
std::vector<PrintedCell> LayOutGridPrint(const DishGrid& grid);

// Draws the grid onto the painter's open job on `pages`, starting new pages as the layout says.
// False when a page cannot be added; what was drawn stays.
bool PrintGrid(const DishGrid& grid, QPainter& painter, QPagedPaintDevice& pages);

// The print key's job: a landscape page, the window's caption at 100, 100 twips in 10 pt, the
// grid below it. False when the job cannot start, a page cannot be added or the job cannot be
// finished (a file that cannot be written).
bool PrintGridJob(const QString& caption, const DishGrid& grid, QPagedPaintDevice& pages);
