#include "beta_series.h"
#include "methods/evaluation/beta_evaluation.h"
#include "methods/grid/dish_grid_model.h"
#include "methods/grid/dish_grid_view.h"
#include "test_program.h"

#include <QCoreApplication>
#include <QSignalSpy>

#include <gtest/gtest.h>

namespace {

// A Mereni4 series of `dishes` rows: the background, the KCl standard if asked for, then samples.
DishGrid BetaSeriesOf(int dishes, bool withStandard = true) {
    DishGrid grid = withStandard ? MakeBetaGrid({kBackgroundRow, kStandardRow})
                                 : MakeBetaGrid({kBackgroundRow});
    grid.setRows(dishes + 1);
    for (int row = withStandard ? 3 : 2; row <= dishes; ++row) {
        grid.setCell(row, 0, QString::number(row));
        grid.setCell(row, 1, QStringLiteral("VZO"));
        grid.setCell(row, 4, QStringLiteral("500"));
        grid.setCell(row, 5, QStringLiteral("2"));
        grid.setCell(row, 8, QStringLiteral("1"));
        grid.setCell(row, 10, QStringLiteral("1400"));
    }
    return grid;
}

// The view takes an evaluation's cells and its current cell at the end, however many rows it
// works out, and once more where the operator may be shown a notice (the measured standard);
// the current cell ends where the evaluation left it, on the last row it read.
TEST(EvaluationView, TheViewIsUpdatedAtTheEndNotPerRow) {
    const struct {
        const char* name;
        int dishes;
        bool withStandard;
        int updates;
    } cases[] = {
        {"3 dishes, no standard", 3, false, 1},
        {"40 dishes, no standard", 40, false, 1},
        {"3 dishes with the standard", 3, true, 2},
        {"40 dishes with the standard", 40, true, 2},
    };
    for (const auto& c : cases) {
        TestProgram t;
        SetBetaSettings(t->config);
        DishGrid grid = BetaSeriesOf(c.dishes, c.withStandard);
        grid.setRow(1);
        grid.setCol(1);
        DishGridModel model(grid);
        QSignalSpy cells(&model, &QAbstractItemModel::dataChanged);
        QSignalSpy current(&model, &DishGridModel::gridCurrentChanged);

        EvaluateBetaSeries(grid, 0);

        EXPECT_EQ(cells.count(), c.updates) << c.name;
        EXPECT_EQ(current.count(), c.updates) << c.name;
        EXPECT_EQ(grid.row(), c.dishes) << c.name;
        EXPECT_EQ(grid.col(), 1) << c.name;
        EXPECT_FALSE(grid.cell(c.dishes, 11).isEmpty()) << c.name;
        EXPECT_TRUE(grid.redraw()) << c.name;
    }
}

TEST(EvaluationView, TheShownGridScrollsToTheLastRowRead) {
    TestProgram t;
    SetBetaSettings(t->config);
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
