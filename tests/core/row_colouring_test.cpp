/*
 * Tests the row colouring helpers on DishGrid. ColourGridRow paints one row in a numbered scheme,
 * ColourSchemeForCode picks a scheme from a sample code, and ColourAlphaBetaHalves colours the
 * upper and lower halves of the rows. The checks cover which columns each scheme paints, which
 * cells and rows stay untouched, where the cursor ends, and that out-of-range rows change nothing.
 */
#include "core/row_colouring.h"
#include "core/dish_grid.h"

#include <gtest/gtest.h>

#include <QColor>
#include <QString>

#include <set>
#include <vector>

namespace {

// kGreen and kYellow are the two half colours of ColourAlphaBetaHalves; kWhite is the base every
// coloured row starts from.
const QColor kWhite(255, 255, 255);
const QColor kBlack(0, 0, 0);
const QColor kGreen(215, 255, 215);
const QColor kYellow(255, 255, 215);

// Builds the cell position text appended to failure messages.
std::string at(int row, int col) {
    return "row " + std::to_string(row) + " col " + std::to_string(col);
}

}  // namespace

// ColourGridRow sets columns 1 to 20 to a white background with black text, then paints only the
// scheme's columns. Schemes 0, 7 and -1 leave the row plain white. It also moves the cursor to the
// coloured row at column 1.
TEST(ColourGridRow, SchemesColourTheirColumnsOverAWhiteRow) {
    struct Case {
        int scheme;
        std::set<int> columns;
        QColor colour;
    };
    const std::vector<Case> cases{
        {0, {}, kWhite},
        {1, {1, 4, 5}, QColor(255, 155, 100)},
        {2, {1, 4, 5, 9, 11}, QColor(255, 255, 0)},
        {3, {1, 4, 5, 6, 9}, QColor(255, 200, 255)},
        {4, {1, 2, 3}, QColor(150, 150, 255)},
        {7, {}, kWhite},
        {-1, {}, kWhite},
    };
    for (const Case& c : cases) {
        DishGrid grid(5, 21);
        // A previous colour on the row must not survive.
        for (int col = 0; col < 21; ++col) {
            grid.setCellBackColor(2, col, Qt::red);
            grid.setCellForeColor(2, col, Qt::blue);
        }
        grid.setRow(4);
        grid.setCol(7);
        ColourGridRow(grid, c.scheme, 2);
        for (int col = 1; col <= 20; ++col) {
            const QColor expected = c.columns.count(col) != 0 ? c.colour : kWhite;
            EXPECT_EQ(grid.cellBackColor(2, col), expected) << "scheme " << c.scheme << at(2, col);
            EXPECT_EQ(grid.cellForeColor(2, col), kBlack) << "scheme " << c.scheme << at(2, col);
        }
        EXPECT_EQ(grid.cellBackColor(2, 0), QColor(Qt::red)) << "column 0 never changes";
        EXPECT_FALSE(grid.cellBackColor(1, 1).isValid()) << "other rows untouched";
        EXPECT_EQ(grid.row(), 2) << c.scheme;
        EXPECT_EQ(grid.col(), 1) << c.scheme;
    }
}

// Row 3 in a three-row grid and row -1 both lie outside the grid; neither paints a cell nor moves
// the cursor.
TEST(ColourGridRow, RowOutsideTheGridChangesNothing) {
    DishGrid grid(3, 21);
    grid.setRow(1);
    grid.setCol(5);
    ColourGridRow(grid, 2, 3);
    ColourGridRow(grid, 2, -1);
    EXPECT_EQ(grid.row(), 1);
    EXPECT_EQ(grid.col(), 5);
    EXPECT_FALSE(grid.cellBackColor(2, 1).isValid());
}

// The match is exact and case-sensitive: "poz", an empty code and "STA" all give scheme 0.
TEST(ColourGridRow, SchemeOfTheSampleCode) {
    EXPECT_EQ(ColourSchemeForCode(QStringLiteral("POZ")), 1);
    EXPECT_EQ(ColourSchemeForCode(QStringLiteral("URA")), 2);
    EXPECT_EQ(ColourSchemeForCode(QStringLiteral("VZO")), 3);
    EXPECT_EQ(ColourSchemeForCode(QStringLiteral("STA")), 0);
    EXPECT_EQ(ColourSchemeForCode(QString()), 0);
    EXPECT_EQ(ColourSchemeForCode(QStringLiteral("poz")), 0);
}

// Ten rows split at 10 / 2 = 5: rows 1 to 4 turn green, row 5 becomes a white separator with its
// text cleared, and rows 6 to 9 turn yellow. Column 0 keeps its text and gets no background. The
// counter allows at most three onChange calls for well over a hundred coloured cells. Redraw is
// back on at the end, with the cursor at row 1, column 0.
TEST(ColourAlphaBetaHalves, FourDishesGreenSeparatorYellow) {
    DishGrid grid(10, 21);  // header, 4 alpha rows, separator, 4 beta rows
    for (int r = 1; r < 10; ++r) {
        for (int c = 0; c < 21; ++c) {
            grid.setCell(r, c, QStringLiteral("x"));
        }
    }
    int changes = 0;
    grid.onChange = [&](const DishGrid::Change&) { ++changes; };
    ColourAlphaBetaHalves(grid);
    EXPECT_LE(changes, 3) << "drawing stays off while colouring";
    for (int r = 1; r <= 9; ++r) {
        const QColor expected = r <= 4 ? kGreen : r == 5 ? kWhite : kYellow;
        for (int c = 1; c < 21; ++c) {
            EXPECT_EQ(grid.cellBackColor(r, c), expected) << at(r, c);
            EXPECT_EQ(grid.cell(r, c), r == 5 ? QString() : QStringLiteral("x")) << at(r, c);
        }
        EXPECT_FALSE(grid.cellBackColor(r, 0).isValid()) << at(r, 0);
        EXPECT_EQ(grid.cell(r, 0), QStringLiteral("x")) << "labels stay, " << at(r, 0);
    }
    EXPECT_EQ(grid.row(), 1);
    EXPECT_EQ(grid.col(), 0);
    EXPECT_TRUE(grid.redraw());
}

TEST(ColourAlphaBetaHalves, OddRowCountHasNoSeparator) {
    DishGrid grid(9, 4);  // R / 2 = 4.5: rows 1-3 green, rows 4 and 5 as they were, 6-8 yellow
    // Row 4 is seeded with red and text, to show that the middle rows of an odd count are left
    // alone.
    for (int c = 1; c < 4; ++c) {
        grid.setCellBackColor(4, c, Qt::red);
        grid.setCell(4, c, QStringLiteral("kept"));
    }
    ColourAlphaBetaHalves(grid);
    for (int c = 1; c < 4; ++c) {
        for (int r = 1; r <= 3; ++r) {
            EXPECT_EQ(grid.cellBackColor(r, c), kGreen) << at(r, c);
        }
        EXPECT_EQ(grid.cellBackColor(4, c), QColor(Qt::red)) << at(4, c);
        EXPECT_EQ(grid.cell(4, c), QStringLiteral("kept")) << at(4, c);
        EXPECT_FALSE(grid.cellBackColor(5, c).isValid()) << at(5, c);
        for (int r = 6; r <= 8; ++r) {
            EXPECT_EQ(grid.cellBackColor(r, c), kYellow) << at(r, c);
        }
    }
}

// With two rows the only dish row is 2 / 2 = 1, so it becomes the white separator and loses its
// text; no row turns green or yellow.
TEST(ColourAlphaBetaHalves, NoDishesLeavesTheSeparatorWhite) {
    DishGrid grid(2, 21);
    grid.setCell(1, 3, QStringLiteral("x"));
    ColourAlphaBetaHalves(grid);
    EXPECT_EQ(grid.cellBackColor(1, 1), kWhite);
    EXPECT_EQ(grid.cell(1, 3), QString());
}
