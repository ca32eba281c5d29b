/*
 * Drives GridKeyCommand and GridMenuClear against method windows held by a TestProgram. The tests
 * check what each key code reads back as, which cells change, what reaches the clipboard and the
 * program's clipBlock, and how often the run-end estimate hook fires. KeyRig installs the
 * widget-free windows and records each estimate request by window name. The MethodForm test
 * instead installs real windows and sends Qt mouse and key events through the grid view. Dialog
 * answers are queued on p.dialogs before the action that opens the editor.
 */
#include "methods/grid/grid_keys.h"

#include "methods/grid/dish_grid_view.h"
#include "methods/grid/install_method_windows.h"
#include "methods/grid/method_form.h"
#include "test_program.h"

#include <QApplication>
#include <QClipboard>
#include <QTest>

#include <gtest/gtest.h>

namespace {

struct KeyRig {
    TestProgram p;
    std::vector<QString> estimates;
    KeyRig() {
        InstallWidgetFreeMethodWindows();
        // Each call appends the window's name, so estimates.size() counts the presses that
        // refreshed the estimate.
        p->requests.ShowRunEndEstimate = [this](MethodWindow& w) { estimates.push_back(w.name()); };
    }
    MethodWindow& window(const QString& name) { return p->methodWindows.get(name); }
    // Returns the code as GridKeyCommand left it, so a handled key reads back as 0 and a key that
    // is passed on keeps its value.
    qint16 press(MethodWindow& w, int key, int shift) {
        auto code = static_cast<qint16>(key);
        GridKeyCommand(w, code, static_cast<qint16>(shift));
        return code;
    }
};

}  // namespace

TEST(GridKeyCommand, HandledKeysComeBackAsZeroAndEveryKeyRefreshesTheEstimate) {
    KeyRig rig;
    MethodWindow& w = rig.window(u"Mereni4"_qs);
    DishGrid& grid = w.grid();
    grid.setCell(2, 3, u"keep"_qs);
    grid.setRow(2);
    grid.setCol(3);
    struct Case {
        int key;
        int shift;
        int after;
    };
    // Ctrl+X and Ctrl+Tab are consumed and come back as 0. Ctrl+Shift+C, Ctrl+Alt+V, Ctrl+Enter
    // and plain 40 come back unchanged. None of them may touch cell (2,3) or open a dialog.
    const Case cases[] = {
        {88, kCtrlBit, 0},
        {9, kCtrlBit, 0},
        {67, kCtrlBit | kShiftBit, 67},
        {86, kCtrlBit | kAltBit, 86},
        {13, kCtrlBit, 13},
        {40, 0, 40},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(rig.press(w, c.key, c.shift), c.after) << c.key << " shift " << c.shift;
        EXPECT_EQ(grid.cell(2, 3), u"keep"_qs) << c.key;
    }
    // One estimate refresh per press, whether the key was handled or not.
    EXPECT_EQ(rig.estimates.size(), std::size(cases));
    EXPECT_TRUE(rig.p.dialogs.calls.empty());

    // The answer is queued first, because the Shift+Enter below opens the editor and takes it.
    rig.p.dialogs.answerText(u"new"_qs);
    EXPECT_EQ(rig.press(w, 13, kShiftBit), 0);
    EXPECT_EQ(grid.cell(2, 3), u"new"_qs) << "Shift+Enter opens the editor";
    EXPECT_EQ(rig.press(w, 46, kCtrlBit), 0);
    EXPECT_EQ(grid.cell(2, 3), QString()) << "Ctrl+Delete clears like Delete";
}

TEST(GridKeyCommand, CopyInOneWindowPastesInAnotherAndRecoloursRa226) {
    KeyRig rig;
    MethodWindow& beta = rig.window(u"Mereni4"_qs);
    MethodWindow& ra226 = rig.window(u"trasa01"_qs);
    beta.grid().setCell(1, 1, u"POZ"_qs);
    beta.grid().setCell(2, 1, u"URA"_qs);
    beta.grid().setRow(1);
    beta.grid().setCol(1);
    // The selection spans rows 1..2 of column 1, so the copied text is two lines joined by a bare
    // \r and ClipRowSel records row 2.
    beta.grid().setRowSel(2);
    EXPECT_EQ(rig.press(beta, 67, kCtrlBit), 0);
    EXPECT_EQ(QApplication::clipboard()->text(), u"POZ\rURA"_qs);
    EXPECT_EQ(rig.p->clipBlock.ClipRowSel, 2);

    // Set before the paste; the background colours below are checked under this setting.
    rig.p->config.MethodId = 2;
    ra226.grid().setCell(4, 1, u"poz"_qs);
    // The cursor is at row 5 with no selection, so the remembered two-row block lands on rows 5
    // and 6, and row 4 keeps its lowercase value.
    ra226.grid().setRow(5);
    ra226.grid().setCol(1);
    EXPECT_EQ(rig.press(ra226, 86, kCtrlBit), 0);
    EXPECT_EQ(ra226.grid().cell(5, 1), u"POZ"_qs);
    EXPECT_EQ(ra226.grid().cell(6, 1), u"URA"_qs);
    EXPECT_EQ(ra226.grid().cellBackColor(5, 1), QColor(255, 155, 100)) << "scheme 1";
    EXPECT_EQ(ra226.grid().cellBackColor(6, 1), QColor(255, 255, 0)) << "scheme 2";
    EXPECT_EQ(ra226.grid().cellBackColor(4, 1), QColor(255, 255, 255)) << "lower case is scheme 0";
    EXPECT_TRUE(ra226.grid().redraw());
}

TEST(MethodFormEditing, DoubleClickAndEnterReachTheEditorAndCtrlXIsSwallowed) {
    TestProgram p;
    InstallMethodWindows();
    auto& form = static_cast<MethodForm&>(p->methodWindows.get(u"Mereni4"_qs));
    DishGridView* view = form.gridView();
    ASSERT_NE(view, nullptr);
    form.widget()->show();
    DishGrid& grid = form.grid();
    grid.setRow(1);
    grid.setCol(3);

    p.dialogs.answerText(u"pivo"_qs);
    // The view's model counts rows and columns from 0, one less than the grid's numbering.
    const QModelIndex cell = view->model()->index(0, 2);  // row 1, column 3
    const QPoint centre = view->visualRect(cell).center();
    // A single click first makes the cell current; the double click then opens the editor with the
    // queued answer.
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, centre);
    QTest::mouseDClick(view->viewport(), Qt::LeftButton, {}, centre);
    EXPECT_EQ(grid.cell(1, 3), u"pivo"_qs);

    p.dialogs.answerText(u"voda"_qs);
    QTest::keyClick(view, Qt::Key_Return);
    EXPECT_EQ(grid.cell(1, 3), u"voda"_qs);
    // No answer is left in the script, which shows that the Enter opened the editor exactly once.
    EXPECT_EQ(p.dialogs.scriptLeft(), 0U) << "one Enter, one editor";

    // Ctrl+X is swallowed with no effect; the Delete that follows clears the current cell.
    QTest::keyClick(view, Qt::Key_X, Qt::ControlModifier);
    QTest::keyClick(view, Qt::Key_Delete);
    EXPECT_EQ(grid.cell(1, 3), QString());
}

// With no selection, GridMenuClear empties a block the size of clipBlock, measured from the
// cursor. Here {2,3,1,2} gives two rows by two columns, so cells (1..2, 1..2) clear while (3,1)
// and (1,3) keep "x".
TEST(GridMenu, ZrusitEmptiesTheSelectionOrABlockOfTheRememberedSize) {
    KeyRig rig;
    DishGrid& grid = rig.window(u"trasa01"_qs).grid();
    for (int r = 1; r <= 6; ++r) {
        for (int c = 1; c <= 4; ++c) {
            grid.setCell(r, c, u"x"_qs);
        }
    }
    rig.p->clipBlock = {2, 3, 1, 2};  // two rows, two columns
    grid.setRow(1);
    grid.setCol(1);
    GridMenuClear(grid);
    EXPECT_EQ(grid.cell(1, 1) + grid.cell(1, 2) + grid.cell(2, 1) + grid.cell(2, 2), QString());
    EXPECT_EQ(grid.cell(3, 1), u"x"_qs);
    EXPECT_EQ(grid.cell(1, 3), u"x"_qs);

    // Unlike ClearGridSelection on a reversed selection, the menu clear still empties this block:
    // corners (5,3) and (6,4) go blank while row 4 keeps "x".
    grid.setRow(6);
    grid.setCol(4);
    grid.setRowSel(5);
    grid.setColSel(3);  // dragged up and to the left
    GridMenuClear(grid);
    EXPECT_EQ(grid.cell(5, 3) + grid.cell(6, 4), QString());
    EXPECT_EQ(grid.cell(4, 4), u"x"_qs);
    EXPECT_TRUE(rig.estimates.empty()) << "the menu refreshes no estimate";
}
