#include "beta_series.h"
#include "methods/evaluation/beta_evaluation.h"
#include "methods/grid/dish_grid_model.h"
#include "methods/grid/dish_grid_view.h"
#include "test_program.h"

#include <QCoreApplication>
#include <QSignalSpy>

#include <gtest/gtest.h>

namespace {

// A Mereni4 series of `dishes` rows: the background, the KCl standard, then samples.
DishGrid BetaSeriesOf(int dishes) {
    DishGrid grid = MakeBetaGrid({kBackgroundRow, kStandardRow});
    grid.setRows(dishes + 1);
    for (int row = 3; row <= dishes; ++row) {
        grid.setCell(row, 0, QString::number(row));
        grid.setCell(row, 1, QStringLiteral("VZO"));
        grid.setCell(row, 4, QStringLiteral("500"));
        grid.setCell(row, 5, QStringLiteral("2"));
        grid.setCell(row, 8, QStringLiteral("1"));
        grid.setCell(row, 10, QStringLiteral("1400"));
    }
    return grid;
}

// The view takes an evaluation's cells and its current cell once, however many rows it works
// out; the current cell ends where the evaluation left it, on the last row it read.
TEST(EvaluationView, OneUpdateOfTheCellsAndOneOfTheCurrentCellPerEvaluation) {
    for (const int dishes : {3, 40}) {
        TestProgram t;
        SetBetaSettings(t->config);
        t->config.DishCount = static_cast<qint16>(dishes);
        DishGrid grid = BetaSeriesOf(dishes);
        grid.setRow(1);
        grid.setCol(1);
        DishGridModel model(grid);
        QSignalSpy cells(&model, &QAbstractItemModel::dataChanged);
        QSignalSpy current(&model, &DishGridModel::gridCurrentChanged);

        EXPECT_TRUE(EvaluateBetaSeries(grid, 0)) << dishes;

        EXPECT_EQ(cells.count(), 1) << dishes;
        EXPECT_EQ(current.count(), 1) << dishes;
        EXPECT_EQ(grid.row(), dishes);
        EXPECT_EQ(grid.col(), 1);
        // A = (1400/1000 − 0.2) / 0.25 = 4.8 on every sample row, the last one included.
        EXPECT_EQ(grid.cell(dishes, 11), QStringLiteral("4.800E+00")) << dishes;
        EXPECT_TRUE(grid.redraw());
    }
}

TEST(EvaluationView, TheShownGridScrollsToTheLastRowRead) {
    TestProgram t;
    SetBetaSettings(t->config);
    t->config.DishCount = 60;
    DishGrid grid = BetaSeriesOf(60);
    grid.setRow(1);
    grid.setCol(1);
    DishGridView view(grid);
    view.resize(600, 200);
    view.show();
    QCoreApplication::processEvents();

    EvaluateBetaSeries(grid, 0);
    QCoreApplication::processEvents();

    const QModelIndex current = view.currentIndex();
    EXPECT_EQ(current.row(), 59);  // grid row 60
    EXPECT_TRUE(view.viewport()->rect().intersects(view.visualRect(current)));
    EXPECT_EQ(view.model()->data(view.model()->index(59, 10)).toString(),
              QStringLiteral("4.800E+00"));
}

// A grid whose drawing the caller had switched off stays so, and gets nothing until the caller
// switches it on.
TEST(EvaluationView, ACallersDrawingOffIsKept) {
    TestProgram t;
    SetBetaSettings(t->config);
    t->config.DishCount = 5;
    DishGrid grid = BetaSeriesOf(5);
    DishGridModel model(grid);
    QSignalSpy cells(&model, &QAbstractItemModel::dataChanged);
    grid.setRedraw(false);
    EvaluateBetaSeries(grid, 0);
    EXPECT_FALSE(grid.redraw());
    EXPECT_EQ(cells.count(), 0);
    grid.setRedraw(true);
    EXPECT_EQ(cells.count(), 1);
}

}  // namespace
