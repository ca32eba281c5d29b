#include "methods/toolbar/new_series.h"

#include "core/dish_grid.h"
#include "core/helpers.h"
#include "core/method_catalogue.h"
#include "core/method_windows.h"
#include "core/numbers.h"
#include "core/program.h"
#include "core/program_end.h"
#include "core/row_colouring.h"
#include "core/typed_value.h"
#include "methods/runs/run_end_estimate.h"
#include "methods/toolbar/series_guard.h"

#include <algorithm>
#include <variant>

namespace {

constexpr int kGeamEfficiencyColumn = 7;
constexpr int kBetaEfficiencyColumn = 9;
// The count that replaces one below 1, as the old windows had it.
constexpr int kDefaultDishCount = 16;

// MagazineSize is 16 or 32 once the configuration is known; a first start before that asks for it.
int magazineLimit() {
    const qint16 magazine = program().config.MagazineSize;
    return magazine > 0 ? magazine : kDefaultDishCount;
}

// The count a typed number settles: itself when above 0 (halves to even), else the window's
// count; below 1 refused with the window's message; cut to the magazine. Worked out in doubles,
// so no answer overflows the 16-bit count.
int settledCount(double typed, int current, const NewSeriesRule& rule) {
    double count = typed > 0 ? RoundHalfEven(typed) : current;
    if (count < 1) {
        appDialogs().message(rule.tooFewText.toString(), rule.tooFewTitle.toString(),
                             MsgIcon::Question, MsgButtons::Ok);
        count = rule.tooFewMeansMagazine ? magazineLimit() : kDefaultDishCount;
    }
    return static_cast<int>(std::min<double>(count, magazineLimit()));
}

// The rows of a new series of `dishes` dishes: every cell emptied but the ones the rule keeps,
// the numbering and the placeholders written. Formats stay, but for the rows the rule whitens
// and the beta-alpha blocks, which take their colours again.
void rebuildRows(DishGrid& grid, const MethodLayout& layout, const NewSeriesRule& rule,
                 int dishes) {
    const bool blocks = layout.labels == RowLabels::AlphaBetaBlocks;
    grid.setRows(blocks ? 2 * dishes + 2 : dishes + 1);
    for (int row = 1; row < grid.rows(); ++row) {
        if (rule.whitensRows) {
            ColourGridRow(grid, 0, row);
        }
        for (int col = 0; col < grid.cols(); ++col) {
            if (!(rule.keepsSampleNumber && col == DishColumn::SampleNumber)) {
                grid.setCell(row, col, QString());
            }
        }
    }
    if (blocks) {
        WriteRowLabels(grid, RowLabels::AlphaBetaBlocks, dishes, 0);
        ColourAlphaBetaHalves(grid);
    }
    const Program& p = program();
    for (int dish = 1; dish <= dishes && !blocks; ++dish) {
        grid.setCell(dish, DishColumn::Position, QString::number(dish));
        if (rule.labelsLeft) {
            grid.setCellAlignment(dish, DishColumn::Position, DishGrid::Alignment::Left);
        }
        if (!rule.description.isEmpty()) {
            grid.setCell(dish, DishColumn::Description,
                         rule.description.toString() + QString::number(dish));
        }
        if (rule.geamEfficiency) {
            grid.setCell(dish, kGeamEfficiencyColumn,
                         FormatNumber(p.config.GeamEfficiency, u"##0.00##"));
        }
    }
    // A series nobody has measured or typed yet holds nothing to be saved.
    grid.setModified(false);
}

void firstDishCurrent(MethodWindow& window) {
    window.grid().setRow(1);
    window.grid().setCol(1);
    window.focusGrid();
}

}  // namespace

void NewSeries(MethodWindow& window) {
    const MethodRow* method = MethodByWindow(window.name());
    if (method == nullptr || method->newSeries == nullptr ||
        RefusedDuringRun(window, SeriesKey::NewSeries)) {
        return;
    }
    const NewSeriesRule& rule = *method->newSeries;
    Program& p = program();
    DishGrid& grid = window.grid();

    window.setCaption(rule.caption.toString());
    if (rule.resumeBeforePrompt) {
        window.setResumeDish(1);
    }
    const int current = DishesInGrid(grid, method->layout->labels);
    const QString answer = AskText(rule.prompt.toString(), rule.promptTitle.toString(),
                                   FormatNumber(static_cast<double>(current), u"###0"));
    // The program may have begun to end while the count was asked: no box, the series stays.
    if (answer.isEmpty() || RefusedAsProgramEnds(window)) {
        return;
    }
    // A text that is no number ("1 6" is two) ends the key as a cancelled prompt does: read by
    // its leading digits it would build a series the operator never asked for.
    const auto typed = ReadPromptNumber(answer, rule.promptTitle,
                                        {1, double(magazineLimit()), false, TypedStorage::Whole});
    if (const QString* refusal = std::get_if<QString>(&typed)) {
        appDialogs().message(*refusal, QStringLiteral("Pozor"), MsgIcon::Exclamation);
        return;
    }
    const int dishes = settledCount(std::get<double>(typed), current, rule);
    p.config.DishCount = static_cast<qint16>(dishes);
    // A new series has no file yet, as its caption says.
    window.setResumeDish(1);
    window.setResultFile(QString());

    grid.setVisible(false);
    rebuildRows(grid, *method->layout, rule, dishes);
    SendKeysToActive(QStringLiteral("{HOME}{PGUP}"), 0);
    grid.setRow(1);
    grid.setCol(1);
    grid.setVisible(true);
    window.focusGrid();

    if (rule.preparesCombinedBeta && p.config.CombinedAlphaBetaFlag == 1) {
        PrepareCombinedBetaWindow(p.methodWindows.get(QStringLiteral("Mereni4")), dishes);
    }
    if (rule.estimateAfterNew) {
        ShowRunEndEstimate(window);
    }
}

void ClearSeries(MethodWindow& window, Clearing clearing) {
    const MethodRow* method = MethodByWindow(window.name());
    if (method == nullptr || method->newSeries == nullptr ||
        RefusedDuringRun(window, SeriesKey::Clearing)) {
        return;
    }
    const NewSeriesRule& rule = *method->newSeries;
    window.setResumeDish(1);
    DishGrid& grid = window.grid();
    // Every dish row of this grid (both blocks and the separator of the beta-alpha grid).
    const int lastRow = grid.rows() - 1;
    const int lastCol = grid.cols() - 1;
    for (int row = 1; row <= lastRow; ++row) {
        if (clearing == Clearing::NewMeasurement) {
            switch (rule.clearingLabels) {
                case ClearingLabels::Number:
                    grid.setCell(row, DishColumn::Position, QString::number(row));
                    break;
                case ClearingLabels::NumberAlfa:
                    grid.setCell(row, DishColumn::Position,
                                 QString::number(row) + QStringLiteral(" alfa"));
                    grid.setCellAlignment(row, DishColumn::Position, DishGrid::Alignment::Left);
                    break;
                case ClearingLabels::Keep:
                    break;
            }
        }
        const int firstCol = clearing == Clearing::NewMeasurement ? 1 : rule.repeatFrom;
        for (int col = firstCol; col <= lastCol; ++col) {
            if (clearing == Clearing::NewMeasurement || col != rule.repeatKeeps) {
                grid.setCell(row, col, QString());
            }
        }
    }
    if (clearing == Clearing::NewMeasurement) {
        grid.setModified(false);
    }
    firstDishCurrent(window);
    if (rule.estimateAfterClearing) {
        ShowRunEndEstimate(window);
    }
}

void PrepareCombinedBetaWindow(MethodWindow& beta, int dishCount) {
    const MethodRow* method = MethodByWindow(beta.name());
    if (method == nullptr || method->newSeries == nullptr) {
        return;
    }
    beta.setCaption(QStringLiteral("Stanovenie celkovej objemovej aktivity BETA"));
    beta.setResumeDish(1);
    beta.setResultFile(QString());
    DishGrid& grid = beta.grid();
    rebuildRows(grid, *method->layout, *method->newSeries, dishCount);
    const QString efficiency =
        FormatNumber(program().config.ConfiguredBetaEfficiency, u"###0.0000");
    for (int dish = 1; dish <= dishCount; ++dish) {
        grid.setCell(dish, kBetaEfficiencyColumn, efficiency);
    }
    grid.setModified(false);
    firstDishCurrent(beta);
}

void ConnectNewSeriesKeys(MethodWindow& window) {
    const MethodRow* method = MethodByWindow(window.name());
    if (method == nullptr || method->newSeries == nullptr) {
        return;
    }
    window.setToolKeyHandler(QStringLiteral("novy"), [&window] { NewSeries(window); });
    window.setToolKeyHandler(QStringLiteral("nov"),
                             [&window] { ClearSeries(window, Clearing::NewMeasurement); });
    window.setToolKeyHandler(QStringLiteral("opa"),
                             [&window] { ClearSeries(window, Clearing::RepeatedMeasurement); });
}
