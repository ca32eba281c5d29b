#include "methods/evaluation/evaluation_skeleton.h"

#include "core/automat_config.h"
#include "core/dish_grid.h"
#include "core/method_layout.h"
#include "core/numbers.h"
#include "core/program.h"
#include "methods/evaluation/evaluation_arithmetic.h"
#include "methods/evaluation/evaluation_readers.h"

#include <QStringList>

#include <algorithm>
#include <vector>

namespace {

constexpr int kCodeLength = 3;

// E1 and E7: a grid the evaluation hides itself is shown again on every way out.
class GridVisibility {
public:
    GridVisibility(DishGrid& grid, const EvaluationDescription& d, qint16 flag)
        : grid_(grid),
          hides_(d.hiding == GridHiding::Itself ||
                 (d.hiding == GridHiding::ItselfForWholeSeries && flag <= 0)),
          showsForBoxes_(d.showsGridForBoxes) {
        if (hides_) {
            grid_.setVisible(false);
        }
    }
    ~GridVisibility() { show(); }
    GridVisibility(const GridVisibility&) = delete;
    GridVisibility& operator=(const GridVisibility&) = delete;

    void beforeBox() {
        if (showsForBoxes_) {
            show();
        }
    }

private:
    void show() {
        if (hides_ && !grid_.visible) {
            grid_.setVisible(true);
        }
    }

    DishGrid& grid_;
    bool hides_;
    bool showsForBoxes_;
};

// Every row read moves the current cell, and a view that followed each move would scroll to
// each row in turn: the view takes the evaluation's cells and its current cell at once, at the
// end or before a box the operator reads beside the grid.
class ViewBatch {
public:
    explicit ViewBatch(DishGrid& grid) : grid_(grid), drawing_(grid.redraw()) {
        grid_.setRedraw(false);
    }
    ~ViewBatch() { grid_.setRedraw(drawing_); }
    ViewBatch(const ViewBatch&) = delete;
    ViewBatch& operator=(const ViewBatch&) = delete;

    void show() {
        if (drawing_) {
            grid_.setRedraw(true);
            grid_.setRedraw(false);
        }
    }

private:
    DishGrid& grid_;
    bool drawing_;
};

qint16 readRepetitions(const EvaluationDescription& d, const DishGrid& grid, int row) {
    const qint16 n = d.repetitions == RepetitionRule::Bracketed
                         ? ReadBracketedRepetitions(grid, row, d.columns.repetitions)
                         : ReadRepetitions(grid, row, d.columns.repetitions);
    return d.repetitions == RepetitionRule::BelowOneIsOne && n < 1 ? qint16{1} : n;
}

bool isMeasured(const EvaluationDescription& d, const DishGrid& grid, int row, qint16 n, qint32 t) {
    return n >= 1 && t >= 1 && HasCounts(grid, row, d.columns.counts);
}

// E2; nothing when the method's own cells ended the evaluation.
std::optional<RowValues> readRow(EvaluationContext& x, int row) {
    const EvaluationColumns& col = x.d.columns;
    DishGrid& grid = x.grid;
    RowValues r;
    r.code = ReadSampleCode(grid, row, col.code);
    r.t = ReadCountingTime(grid, row, col.time);
    r.n = readRepetitions(x.d, grid, row);
    if (x.d.hooks->readInputs != nullptr && x.d.hooks->readInputs(x, row, r) == Verdict::End) {
        return std::nullopt;
    }
    r.N = ToSingle(ReadLeadingNumber(grid, row, col.counts));
    r.measured = isMeasured(x.d, grid, row, r.n, r.t);
    return r;
}

// As E2 takes it; a number beyond its cell's width is no count the evaluation could have used.
bool measuredRow(const EvaluationDescription& d, const DishGrid& grid, int row) {
    try {
        return isMeasured(d, grid, row, readRepetitions(d, grid, row),
                          ReadCountingTime(grid, row, d.columns.time));
    } catch (const EvaluationError&) {
        return false;
    }
}

DishGrid::SourceRows efficiencySources(const EvaluationContext& x) {
    return x.efficiencySource ? DishGrid::SourceRows{*x.efficiencySource} : DishGrid::SourceRows{};
}

// E2 of every row, each handed on to `handle`; false when a read or the handler ended the
// evaluation. Under BoxAndGoOn and Silent a row that cannot be read (a number beyond its width)
// is passed over without a result rather than read with the row before's values; a row beyond
// the grid ends the evaluation.
template <typename Handle>
bool eachRow(EvaluationContext& x, Handle&& handle) {
    for (int row = x.rows.first; row <= x.rows.last; ++row) {
        if (x.unreadableRows.contains(row)) {
            continue;
        }
        MakeCurrentRow(x.grid, row);
        std::optional<RowValues> r;
        bool ended = false;
        const bool read = x.steps.step([&] {
            r = readRow(x, row);
            ended = !r;
        });
        if (!read) {
            x.unreadableRows.insert(row);
            LeaveWithoutResult(x, row);
            continue;
        }
        if (ended || !handle(row, *r)) {
            return false;
        }
    }
    return true;
}

// E3; false when the method's own background ended the evaluation.
bool readBackground(EvaluationContext& x) {
    if (x.d.hooks->background != nullptr) {
        const std::optional<Background> own = x.d.hooks->background(x);
        if (!own) {
            return false;
        }
        x.background = *own;
    } else {
        int backgroundRows = 0;
        const bool read = eachRow(x, [&x, &backgroundRows](int, const RowValues& r) {
            if (r.code != x.d.codes.background) {
                return true;
            }
            ++backgroundRows;
            if (r.measured) {
                x.background.counts = ToSingle(double{x.background.counts} + r.N);
                x.background.time = Add32(x.background.time, Multiply32(r.n, r.t));
            }
            return true;
        });
        if (!read) {
            return false;
        }
        if (x.d.hooks->settleBackground != nullptr &&
            x.d.hooks->settleBackground(x, backgroundRows) == Verdict::End) {
            return false;
        }
    }
    x.p.evaluation.BackgroundCounts = x.background.counts;
    x.hasBackground = x.background.time >= 1;
    return true;
}

bool refused(const EvaluationContext& x) {
    const std::optional<EfficiencyRefusal>& refusal = x.d.refusal;
    if (!refusal) {
        return false;
    }
    return (refusal->configuredToo && !(x.d.configuredEfficiency(x.c) > 0)) || !(x.efficiency > 0);
}

bool hasCode(const QString& cell, QStringView code, EfficiencyRowMatch match) {
    if (code.isEmpty()) {
        return false;
    }
    return match == EfficiencyRowMatch::WholeText ? cell == code
                                                  : QStringView(cell).left(kCodeLength) == code;
}

// E4 step 6: the sample and standard rows show the efficiency, marked as the standard's, the
// other rows nothing.
void writeEfficiencyColumn(EvaluationContext& x) {
    const EfficiencyColumn& column = *x.d.efficiencyColumn;
    const QString text = FormatNumber(x.efficiency, column.pattern);
    for (int row = x.rows.first; row <= x.rows.last; ++row) {
        const QString code = x.grid.cell(row, x.d.columns.code);
        const bool carries = hasCode(code, x.d.codes.sample, column.match) ||
                             hasCode(code, x.d.codes.standard, column.match);
        if (carries) {
            x.grid.setCellFrom(row, column.column, text, efficiencySources(x));
        } else {
            x.grid.setCell(row, column.column, QString());
        }
    }
}

// E4 of a measured standard with a background; false when the evaluation ends.
bool measureStandard(EvaluationContext& x, int row, const RowValues& r) {
    const EvaluationDescription& d = x.d;
    const Verdict verdict = d.hooks->measureStandard(x, row, r);
    if (verdict != Verdict::GoOn) {
        return verdict == Verdict::PassOver;
    }
    if (refused(x)) {
        const EfficiencyRefusal& refusal = *d.refusal;
        ShowBox(x, refusal.box,
                refusal.valuePattern.isEmpty() ? QString()
                                               : FormatNumber(x.efficiency, refusal.valuePattern));
        return false;
    }
    if (d.notice) {
        x.beforeBox();
        const NoticeDescription& notice = *d.notice;
        const QString text =
            MeasuredBesideConfigured(notice.measuredLine, x.efficiency, notice.configuredLine,
                                     d.configuredEfficiency(x.c), notice.lastLine);
        if (!ConfirmMeasuredEfficiency(text, x.c.*(d.notice->mode))) {
            return false;
        }
    }
    x.efficiencySource = row;
    if (d.efficiencyColumn) {
        writeEfficiencyColumn(x);
    }
    return true;
}

// A measured standard row; false when the evaluation ends with it.
bool standardRow(EvaluationContext& x, int row, const RowValues& r, qint16 flag) {
    if (!x.hasBackground) {
        x.report.lacksBackground = true;
    } else if (!measureStandard(x, row, r)) {
        return false;
    }
    return !(x.d.efficiencyOnlyFlag && flag > 0);
}

void clearResult(EvaluationContext& x, int row) {
    ClearSampleResult(x.grid, row, x.d.results.columns);
    if (x.d.efficiencyResult) {
        x.grid.setCell(row, x.d.efficiencyResult->column, QString());
    }
}

// E5 and E6 of the sample `r`, whose results go into `row` (its own, or a pair's).
void evaluateSample(EvaluationContext& x, int row, const RowValues& r) {
    const EvaluationDescription& d = x.d;
    if (!r.measured || !x.hasBackground) {
        x.report.lacksBackground = x.report.lacksBackground || r.measured;
        clearResult(x, row);
        return;
    }
    x.p.evaluation.SampleCounts = r.N;
    qint32 ts = 0;
    if (!x.steps.step([&] { ts = Multiply32(r.n, r.t); })) {
        LeaveWithoutResult(x, row);
        return;
    }
    if (d.efficiencyCarrier != nullptr) {
        if (x.efficiency == 0) {
            x.efficiency = d.configuredEfficiency(x.c);
            x.efficiencySource.reset();
        }
        if (d.efficiencyColumn) {
            x.grid.setCellFrom(row, d.efficiencyColumn->column,
                               FormatNumber(x.efficiency, d.efficiencyColumn->pattern),
                               efficiencySources(x));
        }
    }
    const std::optional<SampleFactors> factors = d.hooks->sampleFactors(x, row, r);
    if (!factors) {
        LeaveWithoutResult(x, row);
        return;
    }
    SampleResult result;
    const FailedFormulas failed = EvaluateSample(x.steps, {r.N, ts, *factors, x.s}, x.background,
                                                 x.quantiles, d.clampActivity, result);
    if (std::ranges::find(failed, true) != failed.end()) {
        // A formula after a failed one would work with its kept value.
        LeaveWithoutResult(x, row);
        return;
    }
    WriteSampleResult(x.grid, row, d.results, result, x.c.ShowBelowLimit != 0);
    if (d.efficiencyResult) {
        x.grid.setCell(row, d.efficiencyResult->column,
                       FormatNumber(x.efficiency, d.efficiencyResult->pattern));
    }
    if (d.currentColumnAfterSample >= 0) {
        x.grid.setCol(d.currentColumnAfterSample);
    }
    if (d.hooks->afterSample != nullptr) {
        d.hooks->afterSample(x, row, r);
    }
}

// A sample that no spiked row followed: its cells would show the results of a pair it no longer
// has.
void settleLastSample(EvaluationContext& x) {
    if (x.lastSample && !x.lastSample->paired) {
        clearResult(x, x.lastSample->row);
        if (x.lastSample->values.measured) {
            x.report.rowsWithoutResult.insert(x.lastSample->row);
        }
    }
}

// A spiked row: the pair with the sample directly above it; false when the evaluation ends. The
// old program wrote the pair's results into whatever row stood above the spiked row, the header
// row for a spiked row in row 1, with the values of the last sample further up.
bool spikedRow(EvaluationContext& x, int row, const RowValues& spiked) {
    if (!x.lastSample || x.lastSample->row != row - 1) {
        if (spiked.measured) {
            x.report.rowsWithoutResult.insert(row);
        }
        return true;
    }
    EvaluationContext::Sample& sample = *x.lastSample;
    sample.paired = true;
    if (!sample.values.measured || !spiked.measured || !x.hasBackground) {
        RowValues left = sample.values;
        left.measured = left.measured && spiked.measured;
        evaluateSample(x, sample.row, left);
        return true;
    }
    Verdict verdict = Verdict::GoOn;
    const bool computed =
        x.steps.step([&] { verdict = x.d.hooks->spikedEfficiency(x, sample.values, spiked); });
    if (verdict == Verdict::End) {
        return false;
    }
    // An addition that shows no effect gives no efficiency: the old program took 1 in its place.
    if (!computed || !(x.efficiency > 0)) {
        LeaveWithoutResult(x, sample.row);
        return true;
    }
    evaluateSample(x, sample.row, sample.values);
    return true;
}

enum class Pass { StandardsAndSamples, Standards, Samples };

// E4 to E6 over the rows; false when the evaluation ended early.
bool walk(EvaluationContext& x, qint16 flag, Pass pass) {
    const EvaluationCodes& codes = x.d.codes;
    const bool pairs = !codes.spike.isEmpty();
    const bool walked = eachRow(x, [&](int row, const RowValues& r) {
        if (r.code == codes.standard) {
            return pass == Pass::Samples || !r.measured || standardRow(x, row, r, flag);
        }
        if (pass == Pass::Standards) {
            return true;
        }
        if (r.code == codes.sample) {
            if (pairs) {
                settleLastSample(x);
                x.lastSample = EvaluationContext::Sample{row, r};
            } else {
                evaluateSample(x, row, r);
            }
        } else if (pairs && r.code == codes.spike) {
            return spikedRow(x, row, r);
        }
        return true;
    });
    if (walked && pairs) {
        settleLastSample(x);
    }
    return walked;
}

void report(Program& p, const QString& text) {
    p.statusBar.setText(1, text);
    p.evaluation.StatusText = text;
}

QString dishLabels(const EvaluationContext& x) {
    QStringList labels;
    for (int row : x.report.rowsWithoutResult) {
        const QString label = x.grid.cell(row, DishColumn::Position).trimmed();
        labels << (label.isEmpty() ? QString::number(row) : label);
    }
    return labels.join(QStringLiteral(", "));
}

}  // namespace

void ShowBox(EvaluationContext& x, const MessageText& box, const QString& tail) {
    x.beforeBox();
    appDialogs().message(box.text.toString() + tail, box.title.toString(), box.icon);
}

void LeaveWithoutResult(EvaluationContext& x, int row) {
    clearResult(x, row);
    x.report.rowsWithoutResult.insert(row);
}

void ClearCountedResults(const EvaluationDescription& d, DishGrid& grid, int row) {
    const auto codeOf = [&](int r) { return ReadSampleCode(grid, r, d.columns.code); };
    const auto is = [](const QString& code, QStringView kind) {
        return !kind.isEmpty() && code == kind;
    };
    const auto clearResults = [&](int r) {
        ClearSampleResult(grid, r, d.results.columns);
        if (d.efficiencyResult) {
            grid.setCell(r, d.efficiencyResult->column, QString());
        }
    };
    // What a count of row `r` gave: a standard's efficiency (its result cells may hold inputs),
    // any other row's results and the u beside them; every row's counted cells.
    const auto clearRow = [&](int r) {
        if (is(codeOf(r), d.codes.standard)) {
            if (d.efficiencyColumn) {
                grid.setCell(r, d.efficiencyColumn->column, QString());
            }
        } else {
            clearResults(r);
        }
        for (int col : d.countedCells) {
            grid.setCell(r, col, QString());
        }
    };
    const QString code = codeOf(row);
    const bool background = is(code, d.codes.background);
    const bool standard = is(code, d.codes.standard);
    const RowSpan rows = RowsOf(d.rows, grid);
    clearRow(row);
    if (is(code, d.codes.spike) && row > 1 && is(codeOf(row - 1), d.codes.sample)) {
        clearRow(row - 1);
    }
    if (!background && !standard) {
        return;
    }
    // The rows whose results were worked out with this one's counts lose them as well: the
    // background served every standard and sample, a standard's efficiency the samples after it
    // (all of them where the standards go first). A later standard may have taken over, or not
    // (one not counted passes the efficiency on); its samples are emptied all the same.
    const int first = background || d.passes == PassLayout::StandardsFirst ? rows.first : row + 1;
    for (int r = first; r <= rows.last; ++r) {
        const QString other = codeOf(r);
        const bool used = is(other, d.codes.sample) || is(other, d.codes.spike) ||
                          (background && is(other, d.codes.standard));
        if (r != row && used) {
            clearRow(r);
        }
    }
    // The efficiencies that go with the counts: this standard's, or every standard's when the
    // background they were measured against goes. Where the column is the sample's own input,
    // one left behind would be taken for a typed one; a result beside an emptied one would
    // name an efficiency no longer shown.
    if (!d.efficiencyColumn) {
        return;
    }
    const int column = d.efficiencyColumn->column;
    for (int r = rows.first; r <= rows.last; ++r) {
        const DishGrid::SourceRows sources = grid.cellSources(r, column);
        if (sources.empty() ||
            !(background || std::binary_search(sources.begin(), sources.end(), row))) {
            continue;
        }
        grid.setCell(r, column, QString());
        if (!is(codeOf(r), d.codes.standard)) {
            clearResults(r);
        }
    }
}

void MarkStandardEfficiencies(const EvaluationDescription& d, DishGrid& grid) {
    if (!d.efficiencyColumn) {
        return;
    }
    const int column = d.efficiencyColumn->column;
    const RowSpan rows = RowsOf(d.rows, grid);
    const auto codeOf = [&](int r) { return ReadSampleCode(grid, r, d.columns.code); };
    struct Shown {
        int row;
        float efficiency;
    };
    // Only a standard with counts gave an efficiency: the evaluation shows it in every
    // standard's row, also in one not counted yet, whose recount takes nothing of it.
    std::vector<Shown> standards;
    for (int r = rows.first; r <= rows.last; ++r) {
        const float efficiency = ReadDecimalCommaNumber(grid, r, column);
        // The evaluation writes no efficiency that is not above 0.
        if (codeOf(r) == d.codes.standard && efficiency > 0 && measuredRow(d, grid, r)) {
            standards.push_back({r, efficiency});
        }
    }
    for (int r = rows.first; r <= rows.last && !standards.empty(); ++r) {
        const QString code = codeOf(r);
        if (code != d.codes.sample && code != d.codes.standard) {
            continue;
        }
        const float efficiency = ReadDecimalCommaNumber(grid, r, column);
        DishGrid::SourceRows sources;
        for (const Shown& standard : standards) {
            if (standard.efficiency == efficiency) {
                sources.push_back(standard.row);
            }
        }
        if (!sources.empty()) {
            grid.setCellFrom(r, column, grid.cell(r, column), std::move(sources));
        }
    }
}

RowSpan RowsOf(RowRange range, const DishGrid& grid) {
    if (range == RowRange::WholeGrid) {
        return {1, grid.rows() - 1};
    }
    const int dishes = AlphaBetaHalf(grid);
    if (range == RowRange::BetaHalf) {
        return {BetaRowOfDish(grid, 1), BetaRowOfDish(grid, dishes)};
    }
    return {AlphaRowOfDish(1), AlphaRowOfDish(dishes)};
}

EvaluationContext::EvaluationContext(const EvaluationDescription& description, DishGrid& dishes,
                                     Program& state, EvaluationSteps& errorSteps,
                                     std::function<void()> showGridForBox)
    : d(description),
      grid(dishes),
      p(state),
      c(state.config),
      steps(errorSteps),
      beforeBox(std::move(showGridForBox)),
      rows(RowsOf(description.rows, dishes)),
      efficiency(description.efficiencyCarrier != nullptr ? description.efficiencyCarrier(state)
                                                          : ownEfficiency_) {}

EvaluationOutcome Evaluate(const EvaluationDescription& d, DishGrid& grid, qint16 flag) {
    Program& p = program();
    GridVisibility visibility(grid, d, flag);
    ViewBatch batch(grid);
    const auto beforeBox = [&visibility, &batch] {
        visibility.beforeBox();
        batch.show();
    };
    EvaluationSteps steps(d.errors, d.errorBoxText.toString(), beforeBox);
    EvaluationContext x(d, grid, p, steps, beforeBox);
    // What an earlier evaluation said about its dishes would stand beside this one's results.
    if (!p.evaluation.StatusText.isEmpty() && p.statusBar.text(1) == p.evaluation.StatusText) {
        p.statusBar.setText(1, QString());
    }
    p.evaluation.StatusText.clear();
    bool finished = false;
    steps.run([&] {
        p.evaluation.BackgroundCounts = 0;
        x.efficiency = 0;
        if (d.hooks->resetOutputs != nullptr) {
            d.hooks->resetOutputs(p);
        }
        if (!readBackground(x)) {
            return;
        }
        x.quantiles = QuantilesOf(d.quantiles, x.c);
        Q_ASSERT(d.uncertaintyIndex < x.c.MethodUncertainty.size());
        x.s = x.c.MethodUncertainty[d.uncertaintyIndex];
        if (!x.hasBackground && d.missingBackgroundBox) {
            x.report.lacksBackground = true;
            ShowBox(x, *d.missingBackgroundBox);
            return;
        }
        if (d.passes == PassLayout::StandardsFirst && !walk(x, flag, Pass::Standards)) {
            return;
        }
        finished = walk(
            x, flag,
            d.passes == PassLayout::StandardsFirst ? Pass::Samples : Pass::StandardsAndSamples);
    });
    if (x.report.lacksBackground && !d.missingBackgroundStatus.isEmpty()) {
        report(p, d.missingBackgroundStatus.toString());
    } else if (!x.report.rowsWithoutResult.empty() && !d.rowsWithoutResultStatus.isEmpty()) {
        report(p, d.rowsWithoutResultStatus.toString() + dishLabels(x));
    }
    if (!finished) {
        return EvaluationOutcome::Ended;
    }
    return x.report.complete() ? EvaluationOutcome::Complete : EvaluationOutcome::Incomplete;
}
