#include "methods/toolbar/series_guard.h"

#include "core/method_windows.h"
#include "core/program.h"

#include <QFileInfo>

#include <algorithm>

namespace {

// A file the communication log would take for the same (its name differs in letter case only),
// or the same file under another path.
bool sameFile(const QString& a, const QString& b) {
    if (a.isEmpty() || b.isEmpty()) {
        return false;
    }
    const QFileInfo first(a), second(b);
    const QString canonical = first.canonicalFilePath();
    return first.absoluteFilePath().compare(second.absoluteFilePath(), Qt::CaseInsensitive) == 0 ||
           (!canonical.isEmpty() && canonical == second.canonicalFilePath());
}

bool refuse(MethodWindow& window, const QString& reason) {
    program().statusBar.setText(1, reason);
    window.setStatusText(reason);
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
    const bool ownRun = window.name() == program().run.SeriesWindow;
    const bool refused = key == SeriesKey::NewSeries || key == SeriesKey::Clearing ||
                         key == SeriesKey::Load || ownRun;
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

bool RefusedOverHandledDish(const DishGrid& grid, int first, int last) {
    Program& p = program();
    const QString& name = p.run.SeriesWindow;
    const std::optional<int> row = HandledRowOf(name);
    if (!row || !p.methodWindows.isLoaded(name)) {
        return false;
    }
    MethodWindow& window = p.methodWindows.get(name);
    const auto [low, high] = std::minmax(first, last);
    return &window.grid() == &grid && *row >= low && *row <= high &&
           refuse(window, HandledDishRefusal(*row));
}
