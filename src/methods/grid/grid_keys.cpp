#include "methods/grid/grid_keys.h"

#include "core/dish_grid.h"
#include "core/program.h"
#include "core/row_colouring.h"
#include "methods/grid/dish_cell_editor.h"
#include "methods/toolbar/series_guard.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QRegularExpression>

#include <array>
#include <cstdlib>

namespace {

constexpr int kKeyC = 67, kKeyV = 86, kKeyX = 88, kKeyEnter = 13, kKeyDelete = 46, kKeyTab = 9;
constexpr int kRa226MethodId = 2;

// Shift states a row accepts: exactly Ctrl, anything but exactly Ctrl, or any.
enum class Shift { CtrlOnly, NotCtrlOnly, Any };

struct KeyRow {
    int keyCode;
    Shift shift;
    GridKeyAction action;
};
constexpr std::array<KeyRow, 6> kKeys{{
    {kKeyC, Shift::CtrlOnly, GridKeyAction::Copy},
    {kKeyV, Shift::CtrlOnly, GridKeyAction::Paste},
    {kKeyX, Shift::CtrlOnly, GridKeyAction::Swallow},
    {kKeyEnter, Shift::NotCtrlOnly, GridKeyAction::Edit},
    {kKeyDelete, Shift::Any, GridKeyAction::Clear},
    {kKeyTab, Shift::CtrlOnly, GridKeyAction::Swallow},
}};

bool shiftMatches(Shift rule, int shift) {
    switch (rule) {
        case Shift::CtrlOnly:
            return shift == kCtrlBit;
        case Shift::NotCtrlOnly:
            return shift != kCtrlBit;
        case Shift::Any:
            return true;
    }
    return false;
}

// Every kind of line break a clipboard may carry (CR LF, LF, vertical tab, form feed, NEL, the
// Unicode line and paragraph separators) as the grid's CR between rows.
QString normalisedLineBreaks(QString text) {
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\r"));
    static const QRegularExpression breaks(
        QStringLiteral("[\\n\\v\\f\\x{0085}\\x{2028}\\x{2029}]"));
    text.replace(breaks, QStringLiteral("\r"));
    return text;
}

// A single selected cell stands for a block of the remembered size with its top-left there.
bool widenSingleCell(DishGrid& grid, const CopyBlock& block) {
    if (grid.row() != grid.rowSel() || grid.col() != grid.colSel()) {
        return false;
    }
    grid.setRowSel(grid.row() + std::abs(block.ClipRowSel - block.ClipRow));
    grid.setColSel(grid.col() + std::abs(block.ClipColSel - block.ClipCol));
    return true;
}

// A paste or a clear whose rows (a single cell widened to the remembered block) hold the dish
// the run handles is refused.
bool refusedOverBlock(const DishGrid& grid, const CopyBlock& block) {
    const bool single = grid.row() == grid.rowSel() && grid.col() == grid.colSel();
    const int last =
        single ? grid.row() + std::abs(block.ClipRowSel - block.ClipRow) : grid.rowSel();
    return RefusedOverHandledDish(grid, grid.row(), last);
}

// The Ra-226 rows take their colour from their codes again after a paste.
void recolourRa226(DishGrid& keyGrid) {
    MethodWindows& windows = program().methodWindows;
    if (program().config.MethodId != kRa226MethodId ||
        !windows.isLoaded(QStringLiteral("trasa01"))) {
        return;
    }
    DishGrid& ra226 = windows.get(QStringLiteral("trasa01")).grid();
    const bool drawing = keyGrid.redraw();
    keyGrid.setRedraw(false);
    ra226.setRedraw(false);
    for (int row = 1; row < std::min(keyGrid.rows(), ra226.rows()); ++row) {
        ColourGridRow(ra226, ColourSchemeForCode(ra226.cell(row, 1)), row);
    }
    ra226.setRedraw(true);
    keyGrid.setRedraw(drawing);
}

}  // namespace

GridKeyAction GridKeyActionOf(int keyCode, int shift) {
    for (const KeyRow& row : kKeys) {
        if (row.keyCode == keyCode && shiftMatches(row.shift, shift)) {
            return row.action;
        }
    }
    return GridKeyAction::None;
}

int KeyCodeOf(const QKeyEvent& event) {
    const int key = event.key();
    if (key >= Qt::Key_A && key <= Qt::Key_Z) {
        return 'A' + (key - Qt::Key_A);
    }
    if (key >= Qt::Key_0 && key <= Qt::Key_9) {
        return '0' + (key - Qt::Key_0);
    }
    switch (key) {
        case Qt::Key_Return:
        case Qt::Key_Enter:
            return kKeyEnter;
        case Qt::Key_Delete:
            return kKeyDelete;
        case Qt::Key_Tab:
        case Qt::Key_Backtab:
            return kKeyTab;
        case Qt::Key_Left:
            return 37;
        case Qt::Key_Up:
            return 38;
        case Qt::Key_Right:
            return 39;
        case Qt::Key_Down:
            return 40;
        default:
            return 0;
    }
}

int ShiftStateOf(Qt::KeyboardModifiers modifiers) {
    return (modifiers.testFlag(Qt::ShiftModifier) ? kShiftBit : 0) |
           (modifiers.testFlag(Qt::ControlModifier) ? kCtrlBit : 0) |
           (modifiers.testFlag(Qt::AltModifier) ? kAltBit : 0);
}

QString CopyGridBlock(DishGrid& grid, CopyBlock& block) {
    block.ClipCol = static_cast<qint16>(grid.col());
    block.ClipColSel = static_cast<qint16>(grid.colSel());
    block.ClipRow = static_cast<qint16>(grid.row());
    block.ClipRowSel = static_cast<qint16>(grid.rowSel());
    return grid.clip();
}

void PasteGridBlock(DishGrid& grid, const CopyBlock& block, const QString& text) {
    const QString lines = normalisedLineBreaks(text);
    if (widenSingleCell(grid, block)) {
        grid.setClip(lines);
    } else if (block.ClipColSel == block.ClipCol) {
        // One value down the column; a TAB or line break in a cell would break the result file.
        QString value = lines;
        value.replace(QRegularExpression(QStringLiteral("[\t\r]")), QStringLiteral(" "));
        for (int row = grid.row(); row <= grid.rowSel(); ++row) {
            grid.setCell(row, grid.col(), value);
        }
    }
}

void ClearGridSelection(DishGrid& grid) {
    for (int col = grid.col(); col <= grid.colSel(); ++col) {
        for (int row = grid.row(); row <= grid.rowSel(); ++row) {
            grid.setCell(row, col, QString());
        }
    }
}

void GridMenuCopy(DishGrid& grid) {
    if (QClipboard* clipboard = QGuiApplication::clipboard()) {
        clipboard->clear();
        clipboard->setText(CopyGridBlock(grid, program().clipBlock));
    }
}

void GridMenuPaste(DishGrid& grid) {
    if (refusedOverBlock(grid, program().clipBlock)) {
        return;
    }
    if (QClipboard* clipboard = QGuiApplication::clipboard()) {
        PasteGridBlock(grid, program().clipBlock, clipboard->text());
    }
    recolourRa226(grid);
}

void GridMenuClear(DishGrid& grid) {
    if (refusedOverBlock(grid, program().clipBlock)) {
        return;
    }
    widenSingleCell(grid, program().clipBlock);
    const int r0 = std::min(grid.row(), grid.rowSel()), r1 = std::max(grid.row(), grid.rowSel());
    const int c0 = std::min(grid.col(), grid.colSel()), c1 = std::max(grid.col(), grid.colSel());
    for (int row = r0; row <= r1; ++row) {
        for (int col = c0; col <= c1; ++col) {
            grid.setCell(row, col, QString());
        }
    }
}

void GridKeyCommand(MethodWindow& window, qint16& keyCode, qint16 shift) {
    DishGrid& grid = window.grid();
    const GridKeyAction action = GridKeyActionOf(keyCode, shift);
    switch (action) {
        case GridKeyAction::Copy:
            GridMenuCopy(grid);
            break;
        case GridKeyAction::Paste:
            GridMenuPaste(grid);
            break;
        case GridKeyAction::Edit:
            EditDishCell(window);
            break;
        case GridKeyAction::Clear:
            if (!RefusedOverHandledDish(grid, grid.row(), grid.rowSel())) {
                ClearGridSelection(grid);
            }
            break;
        case GridKeyAction::Swallow:
        case GridKeyAction::None:
            break;
    }
    if (action != GridKeyAction::None) {
        keyCode = 0;
    }
    Ask(program().requests.ShowRunEndEstimate, window);
}
