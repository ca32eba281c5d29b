#pragma once

#include "methods/evaluation/evaluation_description.h"

#include <QString>

#include <functional>
#include <optional>
#include <set>
#include <vector>

class DishGrid;

// The steps every evaluation goes through, run from a description:
//   E1 entry: BackgroundCounts and the efficiency carrier 0, the method's own resets;
//   E2 each row read: code, t, n (by the repetition rule), the method's cells, N; a row is
//      measured with n ≥ 1, t ≥ 1 and a count;
//   E3 background: the measured background rows summed (or the method's own background);
//   E4 each measured standard: the method's efficiency, the refusal, the notice or question, the
//      efficiency column; a flag above 0 ends here;
//   E5 each measured sample (or standard-addition pair: the sample and its spiked row directly
//      below it): the carrier's fallback and efficiency column, the method's factors, A, NVA,
//      NDA, NMP;
//   E6 the below-limit text and formats; E7 the end, the grid shown if the evaluation hid it;
//   E8 a run-time error by the method's variant.
// Rows not measured are left out: a sample's result cells are emptied, a standard passed over.
// Without a background no standard is measured and samples get empty results, reported as the
// description says. A row that cannot be worked out gets empty result cells and is named in
// panel 1 (rowsWithoutResultStatus).

// The rows an evaluation reads, first to last: the dishes of the grid evaluated, never the
// program-wide DishCount (another window's series may have set it).
struct RowSpan {
    int first = 1;
    int last = 0;
};
RowSpan RowsOf(RowRange range, const DishGrid& grid);

// What E2 gives of a row: the cells every method reads and those its readInputs hook reads.
struct RowValues {
    QString code;  // upper-cased, three characters
    qint32 t = 0;  // counting time [s]
    qint16 n = 0;  // repetitions
    float N = 0;   // counts
    // A dish with no repetitions or without a counting time (empty, 0 or negative, which the run
    // refuses to count) is one the operator left out; one without counts was not reached by the
    // run. None has anything to contribute.
    bool measured = false;
    // The method's own inputs; a method that reads another adds it here.
    float V = 1;                 // volume, in the window's unit
    float R = 1;                 // residue ratio m2 / m1
    float efficiency = 0;        // the row's own efficiency cell (par. 5, GEAM)
    float standardActivity = 0;  // A(Pb) [Bq] of a Pb-210 standard, Aref [Bq] of a Ra-226 one
    // Whole hours from the precipitation to the start of counting (Ra-226); none when a date
    // cannot be read.
    std::optional<qint64> ingrowthHours;
    float concentration = 0;  // cU [mg/l] of the uranium addition (par. 4)
};

// What kept the evaluation from working out every result.
struct EvaluationReport {
    bool lacksBackground = false;
    // Rows whose cells could not be read, whose formulas failed (under BoxAndGoOn or Silent),
    // that a method's guard left without a result, or an incomplete standard-addition pair.
    std::set<int> rowsWithoutResult;
    bool complete() const { return !lacksBackground && rowsWithoutResult.empty(); }
};

// One evaluation's working state, handed to the hooks.
struct EvaluationContext {
private:
    float ownEfficiency_ = 0;

public:
    EvaluationContext(const EvaluationDescription& description, DishGrid& dishes, Program& state,
                      EvaluationSteps& errorSteps, std::function<void()> showGridForBox);
    EvaluationContext(const EvaluationContext&) = delete;
    EvaluationContext& operator=(const EvaluationContext&) = delete;

    const EvaluationDescription& d;
    DishGrid& grid;
    Program& p;
    AutomatConfig& c;
    EvaluationSteps& steps;
    // Before a box or question of a hook: shows the grid where the description says so.
    std::function<void()> beforeBox;
    RowSpan rows;
    Background background;
    bool hasBackground = false;
    Quantiles quantiles{};
    double s = 0;  // the method's relative uncertainty
    // The efficiency in force: the description's carrier, else a working value of its own.
    float& efficiency;
    // The standard row that gave it; none while it is the configured one.
    std::optional<int> efficiencySource;
    struct Sample {
        int row;
        RowValues values;
        bool paired = false;
    };
    std::optional<Sample> lastSample;  // standard addition: the sample row read last
    std::set<int> unreadableRows;      // read once, reported once
    EvaluationReport report;
};

// A box of the evaluation (its text followed by `tail`), the grid shown first where the
// description says so.
void ShowBox(EvaluationContext& x, const MessageText& box, const QString& tail = {});

// A row that gets no result: its result cells (and the efficiency beside them) emptied, the row
// reported.
void LeaveWithoutResult(EvaluationContext& x, int row);

enum class EvaluationOutcome {
    Complete,    // every row handled, every result worked out
    Incomplete,  // every row handled, some results missing (see EvaluationReport)
    Ended,       // ended early: an error, a refusal, a No, a box of the method, the flag
};

// Runs the evaluation on `grid`: flag 0 the whole series, above 0 up to the first standard where
// the description says so.
EvaluationOutcome Evaluate(const EvaluationDescription& description, DishGrid& grid, qint16 flag);

// Row `row` is counted again: what the evaluation worked out of its earlier counts is emptied,
// so no result stands beside counts it was not worked out from. A standard row loses the
// efficiency it gave (its result cells may hold inputs, such as a standard's activity); any other
// row its results and the u beside them, and a spiked row the results of its pair, which stand
// in the sample's row above. Every row loses the description's `countedCells`. The rows that
// used the row's counts lose theirs the same way: a background row's standards and samples (and
// spiked rows) in the evaluation's rows, a standard row's samples after it, or all of them where
// the standards go first. The efficiency column loses every cell whose sources name a standard
// that lost its efficiency (this one, or every standard when the background goes): the
// evaluation wrote it there, over every sample, above the standard too. A sample that loses its
// efficiency so loses its results as well. What a cell shows decides nothing, so an efficiency
// typed or configured stays whatever its text, in every locale.
void ClearCountedResults(const EvaluationDescription& description, DishGrid& grid, int row);

// A grid read from a file holds no sources. An efficiency a sample or standard row shows is
// taken as a counted standard's when its number (not its text: a file written under a decimal
// comma reads the same) equals the efficiency that standard's row shows, counted as E2 takes it;
// where several counted standards show that number, which no file tells apart, as each one's.
// A standard not counted gave nothing, whatever it shows. Any other efficiency stays as typed.
// The evaluation writes a standard's efficiency in its own pattern into every sample and
// standard whose code the efficiency column takes, so a copy it made is found while its standard
// shows it: one the column does not take ("KCL1", "kcl") shows none, and nothing in a file tells
// its number, so its copies stay untied. A typed value of the same number is taken for a copy,
// which no file can tell.
void MarkStandardEfficiencies(const EvaluationDescription& description, DishGrid& grid);
