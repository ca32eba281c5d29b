#pragma once

#include "core/automat_config.h"
#include "core/dish_grid.h"

#include <QString>
#include <QStringList>

#include <gtest/gtest.h>

#include <initializer_list>

// Series for the evaluation tests, written cell by cell, and their expected cells.

// The statistics the hand-worked values assume: QuantileAlpha 2, QuantileBeta 3 (family A: NVA
// with 2, NDA with 3² = 9; family B: NVA with 3, NDA with 2² = 4), chemical yield Y 0.8, the
// below-limit texts on, and no efficiency notice (the notices have tests of their own).
inline void SetStatistics(AutomatConfig& c) {
    c.QuantileAlpha = 2.0f;
    c.QuantileBeta = 3.0f;
    c.ChemicalYield = 0.8f;
    c.ShowBelowLimit = 0;
    c.EfficiencyNoticeMode = 1;
    c.EfficiencyNoticeModePar5 = 1;
}

struct CellText {
    int col;
    const char* text;
};
using RowCells = std::initializer_list<CellText>;

// Row r + 1 holds rows[r]; column 0 the dish label r + 1, as the magazine numbers them.
inline DishGrid MakeSeries(int cols, std::initializer_list<RowCells> rows) {
    DishGrid grid(static_cast<int>(rows.size()) + 1, cols);
    int row = 1;
    for (const RowCells& cells : rows) {
        grid.setCell(row, 0, QString::number(row));
        for (const CellText& cell : cells) {
            grid.setCell(row, cell.col, QString::fromUtf8(cell.text));
        }
        ++row;
    }
    return grid;
}

struct Expected {
    int row;
    int col;
    const char* text;
};

// Each cell as expected, its points shown as `mark`.
inline void ExpectCells(const DishGrid& grid, std::initializer_list<Expected> cells,
                        QChar mark = u'.') {
    for (const Expected& e : cells) {
        QString text = QString::fromUtf8(e.text);
        text.replace(u'.', mark);
        EXPECT_EQ(grid.cell(e.row, e.col), text) << "row " << e.row << ", column " << e.col;
    }
}

// The four result cells of a row as one text, "|" between them.
inline QString ResultCells(const DishGrid& grid, int row, int firstColumn) {
    QStringList cells;
    for (int col = firstColumn; col < firstColumn + 4; ++col) {
        cells << grid.cell(row, col);
    }
    return cells.join(u'|');
}
