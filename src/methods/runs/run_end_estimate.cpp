#include "methods/runs/run_end_estimate.h"

#include "core/dish_grid.h"
#include "core/method_catalogue.h"
#include "core/method_windows.h"
#include "core/numbers.h"
#include "core/program.h"

#include <QtNumeric>

namespace {

constexpr int kCode = 1, kTime = 4, kRepetitions = 5;
constexpr qint64 kPlateauPeriods = 100;
constexpr qint64 kMarginSeconds = 300;

// Whole days, hours and minutes ahead of `now`; the leftover seconds are dropped.
QString endTimeText(const QDateTime& now, qint64 seconds) {
    const qint64 days = seconds / 86400;
    const qint64 hours = seconds / 3600 - 24 * days;
    const qint64 minutes = (seconds % 3600) / 60;
    // In local time, so an end beyond a change to or from summer time shows the clock's hour.
    return now.toLocalTime()
        .addDays(days)
        .addSecs(hours * 3600 + minutes * 60)
        .toString(QStringLiteral("dd.MM.yyyy hh:mm"));
}

}  // namespace

QString RunEndEstimateText(const DishGrid& grid, qint16 methodId, const QDateTime& now) {
    const MethodRow* method = MethodById(methodId);
    if (method == nullptr || !method->runEndEstimate) {
        return {};
    }
    QString text;
    qint64 total = 0;
    // A term or a sum beyond 64 bits (a damaged file) leaves the series without an estimate.
    const auto add = [&total](double seconds) {
        const auto term = ToWholeNumber<qint64>(seconds);
        return term && !qAddOverflow(total, *term, &total);
    };
    for (int row = 1; row < grid.rows(); ++row) {
        const QString code = grid.cell(row, kCode);
        const double t = LeadingNumber(grid.cell(row, kTime));
        if (code == QStringLiteral("STA") || code == QStringLiteral("STB")) {
            if (!add(kPlateauPeriods * t)) {
                return {};
            }
            text = QStringLiteral(" Čas ukončenia merania plata : ") + endTimeText(now, total);
        } else if (!add(t * LeadingNumber(grid.cell(row, kRepetitions)))) {
            return {};
        }
    }
    if (total <= 0) {
        return {};
    }
    return text + QStringLiteral(" Predpokladaný komiec merania je : ") +
           endTimeText(now, total + kMarginSeconds);
}

void ShowRunEndEstimate(MethodWindow& window) {
    if (window.resumeDish() < 1) {
        window.setResumeDish(1);
    }
    window.setStatusText(
        RunEndEstimateText(window.grid(), program().config.MethodId, appClock().now()));
}
