/*
 * Tests DishGrid's row and column sizes, alignment lookup, modified and data checks, copying,
 * per-cell sources and the change notices it sends through onChange. Recorder collects those
 * notices so a test can check which kinds arrive, and how many, after a series of edits. With
 * redraw off the grid holds notices back and reports them merged when redraw comes back on. Row 0
 * holds headers and column 0 row labels, and several tests show that edits there count as neither
 * data nor a modification.
 */
#include "core/dish_grid.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using Kind = DishGrid::Change::Kind;

// Replaces the grid's onChange with a callback that appends each Change; the callback keeps this
// recorder's address, so the recorder must stay alive for every grid change it is meant to see.
struct Recorder {
    explicit Recorder(DishGrid& grid) {
        grid.onChange = [this](const DishGrid::Change& c) { changes.push_back(c); };
    }
    std::vector<DishGrid::Change> changes;
};

}  // namespace

TEST(DishGridAdditions, RowHeightsAndEdges) {
    DishGrid grid(4, 4);
    // A row never sized reports the default height.
    EXPECT_EQ(grid.rowHeight(2), DishGrid::kDefaultRowHeight);
    grid.setRowHeight(0, 600);
    grid.setColWidth(0, 300);
    grid.setColWidth(1, 0);
    grid.setColWidth(2, 500);
    EXPECT_EQ(grid.rowPos(0), 0);
    // Positions add the sizes of everything before the index: rowPos(2) is 600 plus the default,
    // and colPos(3) is 300 + 0 + 500 = 800.
    EXPECT_EQ(grid.rowPos(2), 600 + DishGrid::kDefaultRowHeight);
    EXPECT_EQ(grid.colPos(3), 800) << "a hidden column adds nothing";
    // Raising the row count keeps heights already set and gives new rows the default; an index
    // past the last row reads as 0.
    grid.setRows(6);
    EXPECT_EQ(grid.rowHeight(0), 600) << "kept when rows are added";
    EXPECT_EQ(grid.rowHeight(5), DishGrid::kDefaultRowHeight);
    EXPECT_EQ(grid.rowHeight(6), 0) << "outside";
}

TEST(DishGridAdditions, CellAlignmentOverridesTheColumn) {
    DishGrid grid(3, 3);
    grid.setColAlignment(1, DishGrid::Alignment::Left);
    // Lookup goes cell first, then column, then General; a cell outside the grid reads General.
    grid.setCellAlignment(0, 1, DishGrid::Alignment::Center);
    EXPECT_EQ(grid.cellAlignment(0, 1), DishGrid::Alignment::Center);
    EXPECT_EQ(grid.cellAlignment(1, 1), DishGrid::Alignment::Left);
    EXPECT_EQ(grid.cellAlignment(1, 2), DishGrid::Alignment::General);
    EXPECT_EQ(grid.cellAlignment(5, 5), DishGrid::Alignment::General);
}

TEST(DishGridAdditions, ModifiedCountsDataCellsOnly) {
    struct Case {
        const char* what;
        void (*change)(DishGrid&);
        bool modified;
    };
    const Case cases[] = {
        {"header text", [](DishGrid& g) { g.setCell(0, 2, QStringLiteral("KSN [Bq/l]")); }, false},
        {"row label", [](DishGrid& g) { g.setCell(2, 0, QStringLiteral("2")); }, false},
        {"same text again", [](DishGrid& g) { g.setCell(1, 1, QStringLiteral("VZO")); }, false},
        {"colour", [](DishGrid& g) { g.setCellBackColor(1, 1, Qt::red); }, false},
        {"data cell", [](DishGrid& g) { g.setCell(2, 2, QStringLiteral("5")); }, true},
        {"paste",
         [](DishGrid& g) {
             g.setRow(1);
             g.setCol(2);
             g.setClip(QStringLiteral("a"));
         },
         true},
    };
    // Each case starts from a fresh 3x3 grid whose one data cell was written and the flag then
    // cleared, so only the case's own change can set modified. Writes to row 0 or column 0,
    // rewriting the same text and colouring leave it false; writing a data cell or pasting into
    // (1, 2) sets it.
    for (const Case& c : cases) {
        DishGrid grid(3, 3);
        grid.setCell(1, 1, QStringLiteral("VZO"));
        grid.setModified(false);
        c.change(grid);
        EXPECT_EQ(grid.modified(), c.modified) << c.what;
    }
}

TEST(DishGridAdditions, HasDataLooksPastHeadersAndLabels) {
    // Text in the header row and the label column alone is not data; a single data cell is.
    DishGrid grid(3, 3);
    grid.setCell(0, 1, QStringLiteral("Kód"));
    grid.setCell(1, 0, QStringLiteral("1"));
    EXPECT_FALSE(grid.hasData());
    grid.setCell(2, 2, QStringLiteral("x"));
    EXPECT_TRUE(grid.hasData());
}

TEST(DishGridAdditions, DrawingOffGathersChanges) {
    DishGrid grid(5, 5);
    Recorder r(grid);
    // With redraw off nothing is reported; on re-enable the three cell edits come out as one Cells
    // range spanning rows 1 to 3 and columns 1 to 4, followed by one Current notice for the cursor
    // move.
    grid.setRedraw(false);
    grid.setCell(1, 1, QStringLiteral("a"));
    grid.setCell(3, 2, QStringLiteral("b"));
    grid.setCellBackColor(2, 4, Qt::green);
    grid.setRow(2);
    EXPECT_TRUE(r.changes.empty());
    grid.setRedraw(true);
    ASSERT_EQ(r.changes.size(), 2u);
    EXPECT_EQ(r.changes[0].kind, Kind::Cells);
    EXPECT_EQ(r.changes[0].row0, 1);
    EXPECT_EQ(r.changes[0].col0, 1);
    EXPECT_EQ(r.changes[0].row1, 3);
    EXPECT_EQ(r.changes[0].col1, 4);
    EXPECT_EQ(r.changes[1].kind, Kind::Current);

    r.changes.clear();
    // A row-count change made while redraw is off swallows the width and cell changes gathered
    // with it into a single Layout notice.
    grid.setRedraw(false);
    grid.setColWidth(1, 0);
    grid.setRows(7);
    grid.setCell(1, 1, QStringLiteral("c"));
    grid.setRedraw(true);
    ASSERT_EQ(r.changes.size(), 1u) << "a reshape tells everything at once";
    EXPECT_EQ(r.changes[0].kind, Kind::Layout);
}

TEST(DishGridAdditions, FormatChangesKeepTheShape) {
    DishGrid grid(3, 3);
    Recorder r(grid);
    // With redraw on, each call reports at once; a zero column width here is a Format change, not
    // a Layout one, as the row and column counts stay the same.
    grid.setColWidth(1, 0);
    grid.setColAlignment(1, DishGrid::Alignment::Left);
    grid.setRowHeight(0, 500);
    grid.setEnabled(false);
    ASSERT_EQ(r.changes.size(), 4u);
    for (const DishGrid::Change& c : r.changes) {
        EXPECT_EQ(c.kind, Kind::Format);
    }
    EXPECT_FALSE(grid.enabled);
}

TEST(DishGridAdditions, CopyCarriesTheNewProperties) {
    DishGrid grid(3, 3);
    grid.setRowHeight(0, 500);
    grid.setCellAlignment(0, 1, DishGrid::Alignment::Center);
    // A filled, non-null image, so the copied picture is compared against real pixels.
    QImage picture(2, 2, QImage::Format_ARGB32);
    picture.fill(Qt::black);
    grid.setCellPicture(0, 2, picture);
    grid.fontName = QStringLiteral("Arial CE");
    grid.setCell(1, 1, QStringLiteral("x"));
    // Copy construction and assignment must both carry the row height, cell alignment, picture,
    // font name and modified flag.
    const DishGrid copy(grid);
    EXPECT_EQ(copy.rowHeight(0), 500);
    EXPECT_EQ(copy.cellAlignment(0, 1), DishGrid::Alignment::Center);
    EXPECT_EQ(copy.cellPicture(0, 2), picture);
    EXPECT_EQ(copy.fontName, QStringLiteral("Arial CE"));
    EXPECT_TRUE(copy.modified());
    DishGrid assigned;
    assigned = grid;
    EXPECT_EQ(assigned.rowHeight(0), 500);
    EXPECT_TRUE(assigned.modified());
}

// A cell's sources last while only their writer rewrites it: any other write takes them away,
// also one of the same text (the operator typing what the cell shows), a paste over it, and a
// copy of the grid keeps them.
TEST(DishGridAdditions, AWriteTakesTheSourceAway) {
    struct Case {
        const char* what;
        void (*write)(DishGrid&);
        bool kept;
    };
    const Case cases[] = {
        {"nothing", [](DishGrid&) {}, true},
        {"the writer again",
         [](DishGrid& g) {
             g.setCellFrom(1, 2, QStringLiteral("0.5"), {5, 3});
         },
         true},
        {"another cell", [](DishGrid& g) { g.setCell(1, 1, QStringLiteral("0,5")); }, true},
        {"the same text", [](DishGrid& g) { g.setCell(1, 2, QStringLiteral("0,5")); }, false},
        {"another text", [](DishGrid& g) { g.setCell(1, 2, QStringLiteral("0.6")); }, false},
        {"typed into the current cell",
         [](DishGrid& g) {
             g.setRow(1);
             g.setCol(2);
             g.setText(QStringLiteral("0,5"));
         },
         false},
        {"pasted, the same text",
         [](DishGrid& g) {
             g.setRow(1);
             g.setCol(1);
             g.setColSel(2);
             g.setClip(QStringLiteral("VZO\t0,5"));
         },
         false},
        {"a copy", [](DishGrid& g) { g = DishGrid(g); }, true},
    };
    for (const Case& c : cases) {
        DishGrid grid(3, 3);
        // The writer's list {5, 3, 5} is reported as {3, 5}, sorted and without the duplicate;
        // after a rewrite by setCellFrom with {5, 3} and new text the cell still reports {3, 5}.
        grid.setCellFrom(1, 2, QStringLiteral("0,5"), {5, 3, 5});
        c.write(grid);
        const std::vector<int> kept{3, 5};
        EXPECT_EQ(grid.cellSources(1, 2), c.kept ? kept : std::vector<int>()) << c.what;
        // The neighbouring cell never gains sources, also when text is written into it.
        EXPECT_EQ(grid.cellSources(1, 1), std::vector<int>{}) << c.what;
    }
    DishGrid grid(2, 2);
    // setCellFrom on a cell outside the grid stores nothing.
    grid.setCellFrom(5, 5, QStringLiteral("x"), {1});
    EXPECT_EQ(grid.cellSources(5, 5), std::vector<int>{}) << "outside";
}
