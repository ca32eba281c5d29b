/*
 * Decides, for a key or an edit, whether the series being measured would be touched, and when it
 * would, shows the reason through ShowRefusal and answers true. RefusedDuringRun judges by the key
 * and the window, RefusedOverRunningFile by the chosen path against the running window's result
 * file, and RefusedOverHandledDish by the cells of an edit against the run's handled row. Each
 * answers false at once when nothing is measured or the running window is not loaded.
 */
#include "methods/toolbar/series_guard.h"

#include "core/dish_grid.h"
#include "core/method_catalogue.h"
#include "core/method_editors.h"
#include "core/method_layout.h"
#include "core/method_windows.h"
#include "core/program.h"

#include <QFileInfo>

#include <algorithm>

namespace {

// A file the communication log would take for the same (its name differs in letter case only),
// or the same file under another path.
bool sameFile(const QString& a, const QString& b) {
    // An empty path never matches, so a window without a result file is never taken for the
    // running one.
    if (a.isEmpty() || b.isEmpty()) {
        return false;
    }
    const QFileInfo first(a), second(b);
    // canonicalFilePath is empty for a file that does not exist, hence the guard below.
    const QString canonical = first.canonicalFilePath();
    return first.absoluteFilePath().compare(second.absoluteFilePath(), Qt::CaseInsensitive) == 0 ||
           (!canonical.isEmpty() && canonical == second.canonicalFilePath());
}

bool refuse(MethodWindow& window, const QString& reason) {
    ShowRefusal(window, reason);
    return true;
}

}  // namespace

bool RefusedDuringRun(MethodWindow& window, SeriesKey key) {
    if (!SeriesBeingMeasured()) {
        return false;
    }
    if (key == SeriesKey::Start) {
        return refuse(window, QStringLiteral("Meranie už prebieha, ďalší štart nie je možný."));
    }
    // Save and Evaluate are refused only here, in the running window itself.
    const bool ownRun = window.name() == program().run.SeriesWindow;
    const bool refused = key == SeriesKey::NewSeries || key == SeriesKey::Clearing ||
                         key == SeriesKey::Load || ownRun;
    // The short-circuit shows the reason only when the key is refused.
    return refused && refuse(window, QStringLiteral("Počas merania nie je možné meniť sériu."));
}

bool RefusedOverRunningFile(MethodWindow& window, const QString& path) {
    Program& p = program();
    if (!SeriesBeingMeasured() || !p.methodWindows.isLoaded(p.run.SeriesWindow)) {
        return false;
    }
    const QString& running = p.methodWindows.get(p.run.SeriesWindow).resultFile();
    return sameFile(path, running) &&
           refuse(window,
                  QStringLiteral("Súbor meranej série nie je možné počas merania prepísať."));
}

bool RefusedOverHandledDish(const DishGrid& grid, const CellBlock& cells) {
    Program& p = program();
    const QString& name = p.run.SeriesWindow;
    const std::optional<int> handled = HandledRowOf(name);
    if (!handled || !p.methodWindows.isLoaded(name)) {
        return false;
    }
    MethodWindow& window = p.methodWindows.get(name);
    if (&window.grid() != &grid) {
        return false;
    }
    const MethodRow* method = MethodByWindow(name);
    const bool copiesToBetaRow =
        method != nullptr && method->editor != nullptr && method->editor->copiesToBetaRow;
    // Only the cells the grid holds can change.
    const int lastRow = std::min(cells.lastRow, grid.rows() - 1);
    const int lastCol = std::min(cells.lastCol, grid.cols() - 1);
    for (int row = std::max(cells.row, 0); row <= lastRow; ++row) {
        for (int col = std::max(cells.col, 0); col <= lastCol; ++col) {
            // With the handled row 3 and a block of rows 1 to 5, row 3 is met and refused; a block
            // of rows 0 to 100 in a 17-row grid stops at row 16.
            if (row == *handled || (copiesToBetaRow && BetaCopyRow(grid, row, col) == handled)) {
                return refuse(window, HandledDishRefusal(*handled));
            }
        }
    }
    return false;
}
