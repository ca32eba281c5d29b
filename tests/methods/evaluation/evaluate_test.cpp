#include "core/dish_grid.h"
#include "core/method_catalogue.h"
#include "laboratory_locale.h"
#include "methods/evaluation/aerosol_evaluation.h"
#include "methods/evaluation/alpha_beta_evaluation.h"
#include "methods/evaluation/alpha_par4_evaluation.h"
#include "methods/evaluation/alpha_par5_evaluation.h"
#include "methods/evaluation/beta7613_evaluation.h"
#include "methods/evaluation/beta_evaluation.h"
#include "methods/evaluation/evaluation_arithmetic.h"
#include "methods/evaluation/evaluation_readers.h"
#include "methods/evaluation/evaluation_skeleton.h"
#include "methods/evaluation/evaluations.h"
#include "methods/evaluation/geam_evaluation.h"
#include "methods/evaluation/pb210_evaluation.h"
#include "methods/evaluation/po210_evaluation.h"
#include "methods/evaluation/ra226_evaluation.h"
#include "test_program.h"

#include <gtest/gtest.h>

#include <utility>

// The skeleton's seams that the BETA evaluation does not use, on a small made-up method:
// columns code 1, t 2, n 3, N 4, a factor R 5, results 6 to 9, efficiency 10. Its standard (STD)
// has the efficiency net rate / 4; a sample's K = ε × R; s = 0, QuantileAlpha 2, QuantileBeta 3.
//
// Hand-worked with the background POZ 100 counts in 100 s (1 /s) and a sample of 200 counts in
// 100 s (net 1 /s): A = 1/K, NVA = 2 √(100 × 2) / (100 K) = 0.28284271/K,
// NDA = 9 / (100 K) + 2 NVA = 0.65568542/K, NMP = √(200/100² + 100/100²) / K = 0.17320508/K.

namespace {

constexpr int kFactor = 5;
constexpr int kEfficiency = 10;
constexpr int kColumns = 11;

struct RowText {
    const char* code;
    const char* t;
    const char* n;
    const char* N;
    const char* R;
};

constexpr RowText kBackground{"POZ", "100", "1", "100", ""};
constexpr RowText kSample{"VZO", "100", "1", "200", "1"};

// Row r of `rows` is grid row r + 1; every result and efficiency cell starts as "old".
DishGrid makeGrid(std::initializer_list<RowText> rows) {
    DishGrid grid(static_cast<int>(rows.size()) + 1, kColumns);
    int row = 1;
    for (const RowText& r : rows) {
        const char* cells[] = {r.code, r.t, r.n, r.N, r.R};
        for (int col = 1; col <= 5; ++col) {
            grid.setCell(row, col, QString::fromUtf8(cells[col - 1]));
        }
        for (int col = 6; col <= kEfficiency; ++col) {
            grid.setCell(row, col, QStringLiteral("old"));
        }
        ++row;
    }
    return grid;
}

std::vector<QString> results(const DishGrid& grid, int row) {
    return {grid.cell(row, 6), grid.cell(row, 7), grid.cell(row, 8), grid.cell(row, 9)};
}
std::vector<QString> texts(std::initializer_list<const char*> cells) {
    std::vector<QString> out;
    for (const char* c : cells) {
        out.push_back(QString::fromUtf8(c));
    }
    return out;
}
const std::vector<QString> kResultsK1 = texts({"1.000E+00", "2.828E-01", "6.557E-01", "1.732E-01"});
const std::vector<QString> kResultsK2 = texts({"5.000E-01", "1.414E-01", "3.278E-01", "8.660E-02"});
const std::vector<QString> kResultsKHalf =
    texts({"2.000E+00", "5.657E-01", "1.311E+00", "3.464E-01"});
const std::vector<QString> kOld = texts({"old", "old", "old", "old"});

Verdict readFactor(EvaluationContext& x, int row, RowValues& r) {
    r.R = ReadDecimalCommaNumber(x.grid, row, kFactor);
    return Verdict::GoOn;
}
Verdict standardEfficiency(EvaluationContext& x, int, const RowValues& r) {
    x.efficiency = ToSingle(NetRate(r.N, Multiply32(r.n, r.t), x.background) / 4.0);
    return Verdict::GoOn;
}
std::optional<SampleFactors> factorsOf(EvaluationContext& x, int, const RowValues& r) {
    const double K = double{x.efficiency} * r.R;
    return SampleFactors{K, K, K};
}
// Standard addition: u = (net spiked − net sample) / 2.
Verdict pairEfficiency(EvaluationContext& x, const RowValues& sample, const RowValues& spiked) {
    x.efficiency = ToSingle((NetRate(spiked.N, Multiply32(spiked.n, spiked.t), x.background) -
                             NetRate(sample.N, Multiply32(sample.n, sample.t), x.background)) /
                            2.0);
    return Verdict::GoOn;
}
std::optional<Background> configuredBackground(EvaluationContext&) {
    return Background{100, 100};
}

constexpr EvaluationHooks kHooks{.readInputs = readFactor,
                                 .measureStandard = standardEfficiency,
                                 .sampleFactors = factorsOf,
                                 .spikedEfficiency = pairEfficiency};
constexpr EvaluationHooks kConfiguredBackground{
    .readInputs = readFactor, .background = configuredBackground, .sampleFactors = factorsOf};

// The made-up method; each test changes what it is about.
EvaluationDescription madeUp() {
    return {
        .window = u"Test",
        .codes = {.standard = u"STD"},
        .columns = {.time = 2, .repetitions = 3, .counts = 4},
        .quantiles = QuantileFamily::A,
        .uncertaintyIndex = 0,
        .results = {.columns = {6, 7, 8, 9}, .belowLimit = BelowLimitText::None},
        // The carrier falls back to the configured efficiency 1.
        .efficiencyCarrier = [](Program& p) -> float& { return p.config.MeasuredEfficiency; },
        .configuredEfficiency = [](const AutomatConfig& c) { return c.ConfiguredBetaEfficiency; },
        .errors = ErrorVariant::BoxAndEnd,
        .errorBoxText = u"Chyba",
        .hiding = GridHiding::Caller,
        .efficiencyOnlyFlag = true,
        .hooks = &kHooks,
    };
}

// The skeleton's steps under each laboratory locale: the results show its decimal mark.
class EvaluationSkeleton : public InLaboratoryLocale {
protected:
    std::vector<QString> shownCells(std::vector<QString> pointed) const {
        for (QString& cell : pointed) {
            cell.replace(u'.', mark());
        }
        return pointed;
    }
};
INSTANTIATE_TEST_SUITE_P(Locales, EvaluationSkeleton, LaboratoryLocales(), LocaleName);

EvaluationOutcome evaluate(TestProgram& t, const EvaluationDescription& d, DishGrid& grid,
                           qint16 flag = 0) {
    t->config.QuantileAlpha = 2.0f;
    t->config.QuantileBeta = 3.0f;
    t->config.ConfiguredBetaEfficiency = 1.0f;
    t->config.ShowBelowLimit = -1;
    return Evaluate(d, grid, flag);
}

}  // namespace

// In row order a sample takes the efficiency of the standard above it (ε 0.5, then 1); with the
// standards first every sample takes the last one's.
TEST_P(EvaluationSkeleton, PassLayouts) {
    for (const auto& [layout, row3] : {std::pair{PassLayout::RowOrder, kResultsKHalf},
                                       {PassLayout::StandardsFirst, kResultsK1}}) {
        TestProgram t;
        EvaluationDescription d = madeUp();
        d.passes = layout;
        DishGrid grid = makeGrid({kBackground,
                                  {"STD", "100", "1", "300", ""},  // net 2: ε 0.5
                                  kSample,
                                  {"STD", "100", "1", "500", ""},  // net 4: ε 1
                                  kSample});
        EXPECT_EQ(evaluate(t, d, grid), EvaluationOutcome::Complete);
        EXPECT_EQ(results(grid, 3), shownCells(row3)) << static_cast<int>(layout);
        EXPECT_EQ(results(grid, 5), shownCells(kResultsK1)) << static_cast<int>(layout);
    }
}

// A sample whose K is 0 fails all four formulas; the rows around it are worked out. Where the
// evaluation goes on, the failed row's cells are empty, never the row before's values.
TEST_P(EvaluationSkeleton, ErrorVariantsOfTheFormulas) {
    struct Case {
        ErrorVariant variant;
        std::size_t boxes;
        EvaluationOutcome outcome;
        std::vector<QString> row3;
        std::vector<QString> row4;
    };
    const std::vector<QString> empty = texts({"", "", "", ""});
    const Case cases[] = {
        {ErrorVariant::BoxAndEnd, 1, EvaluationOutcome::Ended, kOld, kOld},
        {ErrorVariant::BoxAndGoOn, 4, EvaluationOutcome::Incomplete, empty, kResultsK2},
        {ErrorVariant::Silent, 0, EvaluationOutcome::Incomplete, empty, kResultsK2},
    };
    for (const Case& c : cases) {
        TestProgram t;
        EvaluationDescription d = madeUp();
        d.errors = c.variant;
        d.rowsWithoutResultStatus = u"Bez výsledku: ";
        DishGrid grid = makeGrid({kBackground,
                                  kSample,
                                  {"VZO", "100", "1", "200", "0"},
                                  {"VZO", "100", "1", "200", "2"}});
        grid.setCell(3, 0, QStringLiteral("3"));
        const int variant = static_cast<int>(c.variant);
        EXPECT_EQ(evaluate(t, d, grid), c.outcome) << variant;
        EXPECT_EQ(t.dialogs.messages().size(), c.boxes) << variant;
        EXPECT_EQ(results(grid, 2), shownCells(kResultsK1)) << variant;
        EXPECT_EQ(results(grid, 3), shownCells(c.row3)) << variant;
        EXPECT_EQ(results(grid, 4), shownCells(c.row4)) << variant;
        if (c.variant != ErrorVariant::BoxAndEnd) {
            EXPECT_EQ(t->statusBar.text(1), QStringLiteral("Bez výsledku: 3")) << variant;
        }
    }
}

// A row whose cell cannot be read (repetitions beyond 16 bits): under the go-on variants it
// gets empty results and the rows below are worked out; it is reported once, although both
// passes meet it.
TEST_P(EvaluationSkeleton, UnreadableRowGetsNoResult) {
    for (const auto& [variant, boxes] :
         {std::pair{ErrorVariant::BoxAndGoOn, 1u}, {ErrorVariant::Silent, 0u}}) {
        TestProgram t;
        EvaluationDescription d = madeUp();
        d.errors = variant;
        DishGrid grid = makeGrid({kBackground, {"VZO", "100", "40000", "200", "1"}, kSample});
        EXPECT_EQ(evaluate(t, d, grid), EvaluationOutcome::Incomplete);
        EXPECT_EQ(t.dialogs.messages().size(), std::size_t{boxes});
        EXPECT_EQ(results(grid, 2), texts({"", "", "", ""}));
        EXPECT_EQ(results(grid, 3), shownCells(kResultsK1));
    }
}

// A sample pairs with the spiked row directly below it; the pair's results and efficiency go
// into the sample's row. What pairs with nothing gets empty cells and is reported: a spiked row
// without its sample right above (in row 1 there is only the header), a second spiked row, a
// sample without its spiked row, and a pair whose addition shows no rise (u = 0). A pair not
// counted yet is left out without a report.
TEST_P(EvaluationSkeleton, StandardAdditionPairs) {
    TestProgram t;
    EvaluationDescription d = madeUp();
    d.codes.spike = u"VZP";
    d.efficiencyResult = ResultCell{kEfficiency, u"0.000"};
    d.rowsWithoutResultStatus = u"Bez výsledku: ";
    constexpr RowText kSpiked{"VZP", "100", "1", "400", ""};  // net 3: u = (3 − 1) / 2 = 1
    DishGrid grid = makeGrid({kSpiked,
                              kBackground,
                              kSample,
                              kSpiked,
                              kSpiked,
                              kSample,
                              kSample,
                              {"VZP", "100", "1", "200", ""},  // no rise: u 0
                              kSample,
                              {"VZP", "100", "1", "", ""}});  // not counted yet
    for (int row = 1; row < grid.rows(); ++row) {
        grid.setCell(row, 0, QString::number(row));
    }
    EXPECT_EQ(evaluate(t, d, grid), EvaluationOutcome::Incomplete);
    EXPECT_EQ(grid.cell(0, 6), QString()) << "nothing in the header row";
    EXPECT_EQ(results(grid, 1), kOld) << "a spiked row gets no results of its own";
    EXPECT_EQ(results(grid, 3), shownCells(kResultsK1));
    EXPECT_EQ(grid.cell(3, kEfficiency), shown("1.000"));
    EXPECT_EQ(results(grid, 5), kOld);
    for (int row : {6, 7, 9}) {
        EXPECT_EQ(results(grid, row), texts({"", "", "", ""})) << row;
        EXPECT_EQ(grid.cell(row, kEfficiency), QString()) << row;
    }
    EXPECT_EQ(t->statusBar.text(1), QStringLiteral("Bez výsledku: 1, 5, 6, 7"));
}

// Panel 1 names what an evaluation could not work out until the next evaluation, which takes
// back its text (not a text someone else has put there since).
TEST_P(EvaluationSkeleton, PanelOneReportLastsUntilTheNextEvaluation) {
    TestProgram t;
    EvaluationDescription d = madeUp();
    d.errors = ErrorVariant::Silent;
    d.rowsWithoutResultStatus = u"Bez výsledku: ";
    DishGrid failing = makeGrid({kBackground, {"VZO", "100", "1", "200", "0"}});
    DishGrid fine = makeGrid({kBackground, kSample});
    evaluate(t, d, failing);
    EXPECT_EQ(t->statusBar.text(1), QStringLiteral("Bez výsledku: 2"));
    evaluate(t, d, fine);
    EXPECT_EQ(t->statusBar.text(1), QString());
    evaluate(t, d, failing);
    t->statusBar.setText(1, QStringLiteral("Meranie je ukončené"));
    evaluate(t, d, fine);
    EXPECT_EQ(t->statusBar.text(1), QStringLiteral("Meranie je ukončené"));
}

// The BETA-ALFA beta half: rows N+2..2N+1 only (N = 4), neither the alpha rows nor the separator
// row. The efficiency column after its standard matches the first three characters as typed.
TEST_P(EvaluationSkeleton, BetaHalfReadsOnlyItsRows) {
    TestProgram t;
    EvaluationDescription d = madeUp();
    d.rows = RowRange::BetaHalf;
    d.efficiencyColumn =
        EfficiencyColumn{kEfficiency, u"0.0000", EfficiencyRowMatch::FirstThreeAsTyped};
    DishGrid grid = makeGrid({{"POZ", "100", "1", "100000", ""},  // alpha: not in the background
                              kSample,
                              {"", "", "", "", ""},
                              {"", "", "", "", ""},
                              {"VZO", "100", "1", "200", "1"},  // separator row: never read
                              kBackground,
                              {"STD", "100", "1", "300", ""},  // ε 0.5
                              kSample,
                              {"STDx", "", "", "", ""}});
    EXPECT_EQ(evaluate(t, d, grid), EvaluationOutcome::Complete);
    EXPECT_EQ(results(grid, 8), shownCells(kResultsKHalf));
    EXPECT_EQ(results(grid, 2), kOld);
    EXPECT_EQ(results(grid, 5), kOld);
    EXPECT_EQ(grid.cell(9, kEfficiency), shown("0.5000"));
    EXPECT_EQ(grid.cell(6, kEfficiency), QString());
    EXPECT_EQ(grid.cell(2, kEfficiency), QStringLiteral("old"));
    EXPECT_EQ(RowsOf(RowRange::AlphaHalf, grid).last, 4);
}

// GEAM and Ra-226: a background of the method's own (background rows are then not read), and
// repetitions below 1 counted once.
TEST_P(EvaluationSkeleton, OwnBackgroundAndRepetitionsBelowOne) {
    TestProgram t;
    EvaluationDescription d = madeUp();
    d.hooks = &kConfiguredBackground;
    d.repetitions = RepetitionRule::BelowOneIsOne;
    DishGrid grid = makeGrid({{"POZ", "100", "1", "900", ""}, {"VZO", "100", "", "200", "1"}});
    EXPECT_EQ(evaluate(t, d, grid), EvaluationOutcome::Complete);
    EXPECT_EQ(results(grid, 2), shownCells(kResultsK1));
    EXPECT_FLOAT_EQ(t->evaluation.BackgroundCounts, 100.0f);
}

// Who hides the grid, and whether a box of the evaluation (here the missing background's) comes
// before the grid is shown again or after.
TEST_P(EvaluationSkeleton, GridHiding) {
    struct Case {
        GridHiding hiding;
        qint16 flag;
        bool showsForBoxes;
        bool hides;
        std::size_t boxesWhenShown;
    };
    const Case cases[] = {
        {GridHiding::Caller, 0, false, false, 0},
        {GridHiding::Itself, 1, false, true, 1},
        {GridHiding::Itself, 0, true, true, 0},
        {GridHiding::ItselfForWholeSeries, 0, false, true, 1},
        {GridHiding::ItselfForWholeSeries, 1, false, false, 0},
        {GridHiding::Nobody, 0, true, false, 0},
    };
    for (const Case& c : cases) {
        TestProgram t;
        EvaluationDescription d = madeUp();
        d.hiding = c.hiding;
        d.showsGridForBoxes = c.showsForBoxes;
        d.missingBackgroundBox =
            MessageText{u"Pozor, nebylo stanoveno POZADÍ", u"", MsgIcon::Critical};
        DishGrid grid = makeGrid({kSample});
        bool hidden = false;
        std::size_t boxesWhenShown = 0;
        grid.onChange = [&](const DishGrid::Change&) {
            hidden = hidden || !grid.visible;
            if (grid.visible) {
                boxesWhenShown = t.dialogs.messages().size();
            }
        };
        const int what = static_cast<int>(c.hiding);
        EXPECT_EQ(evaluate(t, d, grid, c.flag), EvaluationOutcome::Ended) << what;
        EXPECT_EQ(hidden, c.hides) << what;
        EXPECT_TRUE(grid.visible) << what;
        EXPECT_EQ(boxesWhenShown, c.boxesWhenShown) << what;
        ASSERT_EQ(t.dialogs.messages().size(), 1u) << what;
        EXPECT_EQ(t.dialogs.messages()[0].text, QStringLiteral("Pozor, nebylo stanoveno POZADÍ"));
        EXPECT_EQ(results(grid, 1), kOld) << what;
        EXPECT_EQ(t->statusBar.text(1), QString()) << "the box instead of panel 1";
    }
}

// Every method with an evaluation finds it by its id, with who hides the grid; the uncertainty
// s it reads is the slot its window titles KSN by.
TEST(Evaluations, ByMethodId) {
    using Evaluation = bool (*)(DishGrid&, qint16);
    struct Case {
        qint16 id;
        Evaluation evaluate;
        bool callerHides;
    };
    const Case cases[] = {
        {1, EvaluateAlphaPar4Series, false},
        {3, EvaluateAlphaPar5Series, false},
        {5, static_cast<Evaluation>(EvaluateBetaSeries), true},
        {6, EvaluateGeamSeries, false},
        {7, Vyhodnoceni_7, true},
        {2, Vyhodnoceni_3R, false},
        {9, Vyhodnoceni_9, false},
        {12, Vyhodnoceni_11, false},
        {8, EvaluateAlphaBetaSeries, false},
        {10, Vyhodnoceni_10A, false},
    };
    for (const Case& c : cases) {
        const EvaluationEntry* entry = EvaluationOf(c.id);
        ASSERT_NE(entry, nullptr) << c.id;
        EXPECT_EQ(entry->evaluate, c.evaluate) << c.id;
        EXPECT_EQ(entry->callerHidesGrid(), c.callerHides) << c.id;
        const MethodRow* method = MethodById(c.id);
        ASSERT_NE(method, nullptr) << c.id;
        EXPECT_EQ(entry->description->window, method->window) << c.id;
        // Mereni11 and trasa01 never retitle their column 14.
        if (method->layout->uncertainty.col >= 0) {
            EXPECT_EQ(static_cast<std::size_t>(method->layout->uncertainty.entry),
                      entry->description->uncertaintyIndex)
                << c.id;
        }
    }
    EXPECT_EQ(EvaluationOf(4), nullptr) << "the method without a window";
    EXPECT_EQ(EvaluationOf(15), nullptr) << "a plateau phase has no evaluation";
}
