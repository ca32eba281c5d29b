/*
 * Colours dish-grid rows. ColourGridRow resets a row's columns 1 to 20 to black on white and then
 * fills the columns of one scheme. ColourSchemeForCode maps a method code to that scheme index.
 * ColourAlphaBetaHalves paints an alpha half, a cleared separator row and a beta half. Both move
 * the grid's current cell.
 */
#include "core/row_colouring.h"

#include "core/dish_grid.h"

#include <QColor>
#include <QString>

#include <array>
#include <span>

namespace {

constexpr int kLastColouredColumn = 20;
constexpr QRgb kWhite = qRgb(255, 255, 255);
constexpr QRgb kBlack = qRgb(0, 0, 0);
constexpr QRgb kAlphaRows = qRgb(215, 255, 215);
constexpr QRgb kBetaRows = qRgb(255, 255, 215);

struct Scheme {
    QRgb colour;
    std::span<const int> columns;
};

constexpr int kPozColumns[] = {1, 4, 5};
constexpr int kUraColumns[] = {1, 4, 5, 9, 11};
constexpr int kVzoColumns[] = {1, 4, 5, 6, 9};
constexpr int kStaColumns[] = {1, 2, 3};

constexpr std::array<Scheme, 5> kSchemes{{
    {kWhite, {}},
    {qRgb(255, 155, 100), kPozColumns},
    {qRgb(255, 255, 0), kUraColumns},
    {qRgb(255, 200, 255), kVzoColumns},
    {qRgb(150, 150, 255), kStaColumns},
}};

void paintRow(DishGrid& grid, int row, QRgb colour) {
    for (int c = 1; c < grid.cols(); ++c) {
        grid.setCellBackColor(row, c, QColor::fromRgb(colour));
    }
}

}  // namespace

void ColourGridRow(DishGrid& grid, int scheme, int row) {
    // An out-of-range row changes nothing, not even the current cell.
    if (row < 0 || row >= grid.rows()) {
        return;
    }
    grid.setRow(row);
    grid.setCol(0);
    for (int c = 1; c <= kLastColouredColumn; ++c) {
        grid.setCellBackColor(row, c, QColor::fromRgb(kWhite));
        grid.setCellForeColor(row, c, QColor::fromRgb(kBlack));
    }
    // Scheme 0 has no columns, and an index outside 0 to 4 leaves the reset alone, so the row
    // stays plain.
    if (scheme >= 0 && scheme < static_cast<int>(kSchemes.size())) {
        const Scheme& s = kSchemes[static_cast<std::size_t>(scheme)];
        for (const int c : s.columns) {
            grid.setCellBackColor(row, c, QColor::fromRgb(s.colour));
        }
    }
    grid.setCol(1);
}

void ColourAlphaBetaHalves(DishGrid& grid) {
    constexpr int kFixedRows = 1;
    const bool drawing = grid.redraw();
    grid.setRedraw(false);
    const int rowCount = grid.rows();
    const double half = rowCount / 2.0;
    // i is 1-based and row 0 is the fixed row. Example: 8 rows give half 4; rows 1 to 3 are alpha,
    // row 4 is the cleared separator, and rows 5 to 7 are beta. With 7 rows, rows 3 and 4 match no
    // branch and are left as they were.
    for (int i = kFixedRows + 1; i <= rowCount; ++i) {
        const int row = i - 1;
        if (i <= half) {
            paintRow(grid, row, kAlphaRows);
        } else if (i == half + 1) {
            paintRow(grid, row, kWhite);
            for (int c = 1; c < grid.cols(); ++c) {
                grid.setCell(row, c, QString());
            }
        } else if (i >= half + 2) {
            paintRow(grid, row, kBetaRows);
        }
    }
    grid.setRow(1);
    grid.setCol(0);
    // Restores the earlier redraw setting instead of forcing it on.
    grid.setRedraw(drawing);
}

int ColourSchemeForCode(const QString& code) {
    struct CodeScheme {
        QLatin1StringView code;
        int scheme;
    };
    static constexpr CodeScheme kCodes[] = {{QLatin1StringView("POZ"), 1},
                                            {QLatin1StringView("URA"), 2},
                                            {QLatin1StringView("VZO"), 3}};
    for (const CodeScheme& c : kCodes) {
        // The match is exact and case-sensitive, and anything else gets scheme 0. This table
        // yields only schemes 1 to 3.
        if (code == c.code) {
            return c.scheme;
        }
    }
    return 0;
}
