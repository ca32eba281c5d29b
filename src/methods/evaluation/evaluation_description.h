#pragma once

#include "methods/evaluation/evaluation_steps.h"
#include "methods/evaluation/sample_statistics.h"
#include "platform/dialogs.h"

#include <QStringView>
#include <QtGlobal>

#include <cstddef>
#include <optional>
#include <span>

class Program;
struct AutomatConfig;
struct EvaluationContext;
struct RowValues;

// What one evaluation of subsystem 6 is, for the skeleton (evaluation_skeleton.h) that runs the
// steps E1 to E8 the same way for every method: a row of facts and a few hooks for what is really
// the method's own. Texts are the window's own (Slovak or Czech).

// The dish rows an evaluation reads. The BETA-ALFA window keeps its alpha dishes in rows 1..N and
// its beta dishes in rows N+2..2N+1 (N from the grid itself, AlphaBetaHalf); row N+1 separates
// them and is never read.
enum class RowRange { WholeGrid, AlphaHalf, BetaHalf };

// After the background: standards and samples in row order, so a sample uses the efficiency in
// force when it is reached; or every standard first (Ra-226, whose last standard serves all).
enum class PassLayout { RowOrder, StandardsFirst };

// Who hides the grid around the evaluation: the caller (the "anal" key), the evaluation itself on
// every call, itself only when it evaluates the whole series (flag 0), or nobody.
enum class GridHiding { Caller, Itself, ItselfForWholeSeries, Nobody };

// Repetitions n of a row: 0 stays 0 (the dish is then left out), or below 1 counts as 1 (GEAM,
// Ra-226; applied before a row is taken as measured, so an empty cell counts once), or the number
// in square brackets when the cell has them (ALFA par. 4: "3 [2]" is 2; see
// ReadBracketedRepetitions).
enum class RepetitionRule { ZeroStays, BelowOneIsOne, Bracketed };

// How the efficiency column after a standard finds the sample and standard rows: the whole code
// cell as typed, or its first three characters as typed (BETA-ALFA). Other rows are cleared.
enum class EfficiencyRowMatch { WholeText, FirstThreeAsTyped };

// GoOn; End the evaluation (after a box of the hook's own); PassOver: a standard that gave no
// efficiency (its box shown), passed over with the efficiency in force kept.
enum class Verdict { GoOn, End, PassOver };

struct MessageText {
    QStringView text{};
    QStringView title{};  // empty: the program's title
    MsgIcon icon{};
};

struct EvaluationColumns {
    int code = 1;
    int time = 4;         // t [s]
    int repetitions = 5;  // n
    int counts = 10;      // N
};

// The codes of column 1 the skeleton acts on; an empty one is a row kind the method does not
// have. A spiked code makes samples wait for their spiked row (standard addition).
struct EvaluationCodes {
    QStringView background = u"POZ";
    QStringView standard{};
    QStringView sample = u"VZO";
    QStringView spike{};
};

// After a standard (E4 step 6) and at each sample (E5 step 3), the efficiency goes into this
// column.
struct EfficiencyColumn {
    int column{};
    QStringView pattern{};
    EfficiencyRowMatch match{};
};

// A measured efficiency not above 0 would give negative activities; it is refused with this box
// and the evaluation ends (E4 step 3).
struct EfficiencyRefusal {
    MessageText box{};
    bool configuredToo{};  // also when the configured efficiency is not above 0
    // Non-empty: the refused efficiency follows the text in this pattern (Pb-210, par. 5).
    QStringView valuePattern{};
};

// A cell a sample's results bring with them, emptied with them.
struct ResultCell {
    int column{};
    QStringView pattern{};
};

// The measured efficiency shown beside the configured one by the window's notice mode (E4 steps
// 4 and 5): "Pozor", measuredLine ε, configuredLine configured, lastLine, on four lines.
struct NoticeDescription {
    qint16 AutomatConfig::*mode{};  // EfficiencyNoticeMode, EfficiencyNoticeModePar5
    QStringView measuredLine{};
    QStringView configuredLine{};
    QStringView lastLine{};
};

// What really differs between the methods; a null hook is the skeleton's common step or nothing.
struct EvaluationHooks {
    // E1: program-wide values the method sets to 0 at entry besides BackgroundCounts and the
    // efficiency carrier.
    void (*resetOutputs)(Program& p) = nullptr;
    // E2 after code, t and n and before N: the method's own cells in its order (masses and R,
    // volume, efficiency cell, standard activity, dates). End only after a box of its own.
    Verdict (*readInputs)(EvaluationContext& x, int row, RowValues& r) = nullptr;
    // E3 when it is not the sum of the measured background rows (GEAM's configured background).
    // Nothing: the evaluation ends, its box shown.
    std::optional<Background> (*background)(EvaluationContext& x) = nullptr;
    // E3 after the measured background rows were summed into x.background: `backgroundRows` rows
    // carried the background code, measured or not. The method may replace the sum (Ra-226's
    // configured background without POZ rows) or offer to store it. End only after a box.
    Verdict (*settleBackground)(EvaluationContext& x, int backgroundRows) = nullptr;
    // E4: the efficiency of a measured standard row, with a background, into x.efficiency (the
    // method's carrier). End after a box of its own (a standard activity not given); PassOver a
    // standard the method cannot use (Ra-226's dates).
    Verdict (*measureStandard)(EvaluationContext& x, int row, const RowValues& r) = nullptr;
    // E5: K, K_L and Ku of the sample `r`, whose results go into `row`, from x.efficiency;
    // nothing: the row gets no result (a guard of the method, such as Ra-226's dates, which
    // tells the operator why in a box of its own).
    std::optional<SampleFactors> (*sampleFactors)(EvaluationContext& x, int row,
                                                  const RowValues& r) = nullptr;
    // E5 and E6: a sample row's cells besides the results (u, Kt).
    void (*afterSample)(EvaluationContext& x, int row, const RowValues& r) = nullptr;
    // Standard addition: the efficiency of a pair, the sample and its spiked row directly below
    // it, both measured, into x.efficiency. End after a box of the method's own. The pair's
    // results go into the sample's row; an efficiency not above 0 gives none.
    Verdict (*spikedEfficiency)(EvaluationContext& x, const RowValues& sample,
                                const RowValues& spiked) = nullptr;
};

struct EvaluationDescription {
    QStringView window{};  // "Mereni4"
    RowRange rows = RowRange::WholeGrid;
    PassLayout passes = PassLayout::RowOrder;
    EvaluationCodes codes{};
    EvaluationColumns columns{};
    RepetitionRule repetitions = RepetitionRule::ZeroStays;
    QuantileFamily quantiles{};
    std::size_t uncertaintyIndex{};  // into MethodUncertainty: the method's slot − 1
    ResultFormat results{};
    // The efficiency a sample's results were worked out with, beside them (the u of standard
    // addition).
    std::optional<ResultCell> efficiencyResult{};
    // Further cells of a row worked out of its counts or of the time it was counted (Ra-226's u
    // and Kt), emptied with its results when the dish is counted again.
    std::span<const int> countedCells{};
    int currentColumnAfterSample = -1;  // the grid's current column after a sample's results
    bool clampActivity = false;         // A below 0 is 0, before NMP
    // The program-wide value that carries a measured efficiency from the standard to the samples
    // (MeasuredEfficiency): 0 at entry, the configured efficiency once a sample finds it 0.
    // Null: the evaluation's own working value, which the hooks set per row.
    float& (*efficiencyCarrier)(Program& p) = nullptr;
    // The efficiency configured for the method: the notice's second line, the refusal's test
    // and the carrier's fallback.
    float (*configuredEfficiency)(const AutomatConfig& c) = nullptr;
    std::optional<EfficiencyColumn> efficiencyColumn{};
    std::optional<EfficiencyRefusal> refusal{};
    std::optional<NoticeDescription> notice{};
    // Under BoxAndGoOn and Silent a row whose cells cannot be read, or whose formulas fail, gets
    // empty result cells: never the value a failed step kept from the row before.
    ErrorVariant errors{};
    QStringView errorBoxText{};
    GridHiding hiding{};
    bool showsGridForBoxes = false;  // the grid it hid is shown before any box or notice
    // A flag above 0 ends the evaluation after the first measured standard row (the runs call it
    // so right after counting one).
    bool efficiencyOnlyFlag{};
    // Without a background, samples and standards get no result and panel 1 says why; a method
    // with a box instead ends with it before any standard or sample.
    QStringView missingBackgroundStatus{};
    std::optional<MessageText> missingBackgroundBox{};
    // Panel 1 when some rows got no result (their cells unreadable, a formula failed, a pair
    // incomplete or without efficiency), followed by their dish labels.
    QStringView rowsWithoutResultStatus{};
    const EvaluationHooks* hooks{};
};
