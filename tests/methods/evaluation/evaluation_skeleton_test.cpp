/*
 * Exercises the evaluation's building blocks one at a time: EvaluationSteps under each error
 * variant, the checked arithmetic helpers that throw EvaluationError, the cell readers under every
 * laboratory locale, the quantile families, EvaluateSample with and without clamping, and
 * WriteSampleResult's below-limit texts and number formats. Each test builds a TestProgram first,
 * and message boxes are read back from its dialogs. The worked numbers in the comments trace the
 * expected cells.
 */
#include "core/dish_grid.h"
#include "laboratory_locale.h"
#include "methods/evaluation/evaluation_arithmetic.h"
#include "methods/evaluation/evaluation_readers.h"
#include "methods/evaluation/evaluation_steps.h"
#include "methods/evaluation/sample_statistics.h"
#include "test_program.h"

#include <gtest/gtest.h>

#include <tuple>
#include <vector>

// The three error variants over the same three steps, the second of which fails: what is
// shown, which steps run and what the failing step's target keeps.
TEST(EvaluationSteps, Variants) {
    struct Case {
        ErrorVariant variant;
        int boxes;
        bool thirdRuns;
    };
    // BoxAndEnd shows one box and skips the third step, BoxAndGoOn shows one and still runs it,
    // and Silent shows nothing but runs it.
    for (const Case c :
         {Case{ErrorVariant::BoxAndEnd, 1, false}, Case{ErrorVariant::BoxAndGoOn, 1, true},
          Case{ErrorVariant::Silent, 0, true}}) {
        TestProgram t;
        EvaluationSteps steps(c.variant, QStringLiteral("Chyba při vyhodnocení výsledků"));
        float value = 7.0f;
        bool thirdRan = false;
        // value starts at 7 and the first step sets 1. Divide throws before ToSingle returns, so
        // the second step never assigns and value stays 1 under every variant.
        steps.run([&] {
            steps.step([&] { value = 1.0f; });
            steps.step([&] { value = ToSingle(Divide(1.0, 0.0)); });
            steps.step([&] { thirdRan = true; });
        });
        const auto boxes = t.dialogs.messages();
        ASSERT_EQ(static_cast<int>(boxes.size()), c.boxes) << static_cast<int>(c.variant);
        if (c.boxes == 1) {
            // The box text is the text given to EvaluationSteps, a newline, then the failing
            // helper's message.
            EXPECT_EQ(boxes[0].text,
                      QStringLiteral("Chyba při vyhodnocení výsledků\nDelenie nulou."));
            EXPECT_EQ(boxes[0].title, QStringLiteral("Chyba"));
            EXPECT_EQ(boxes[0].icon, MsgIcon::Critical);
        }
        EXPECT_EQ(thirdRan, c.thirdRuns) << static_cast<int>(c.variant);
        EXPECT_EQ(value, 1.0f) << "the failed step keeps the value before it";
    }
}

TEST(EvaluationArithmetic, FailsWhereTheOldRunTimeFailed) {
    EXPECT_THROW(Divide(1.0, 0.0), EvaluationError);
    EXPECT_THROW(Divide(0.0, 0.0), EvaluationError);
    EXPECT_THROW(SquareRoot(-1e-9), EvaluationError);
    // 1e39 is above the largest float, about 3.4e38.
    EXPECT_THROW(ToSingle(1e39), EvaluationError);
    EXPECT_THROW(WholeNumber16(32767.5), EvaluationError);  // rounds to 32768
    EXPECT_EQ(WholeNumber16(32766.5), 32766);               // half to even
    EXPECT_EQ(WholeNumber32(-2.5), -2);
    // 65536 × 32768 = 2³¹, one past the 32-bit maximum. 65536 × 32767 = 2147418112 still fits.
    EXPECT_THROW(Multiply32(65536, 32768), EvaluationError);
    EXPECT_EQ(Multiply32(65536, 32767), 2147418112);
    EXPECT_THROW(Add32(2147483647, 1), EvaluationError);
}

namespace {

// Reading and showing under each laboratory locale: a cell reads the same whatever decimal mark
// it was written with, and the results show the locale's.
class EvaluationCells : public InLaboratoryLocale {};
// Each TEST_P below runs once per locale from LaboratoryLocales, named by LocaleName.
INSTANTIATE_TEST_SUITE_P(Locales, EvaluationCells, LaboratoryLocales(), LocaleName);

}  // namespace

TEST_P(EvaluationCells, ReadersCellRules) {
    DishGrid grid(3, 10);
    grid.setCell(1, 1, QStringLiteral("vz"));
    grid.setCell(1, 2, QStringLiteral("kcl-2"));
    grid.setCell(1, 4, QStringLiteral(" 1 000"));  // blanks skipped anywhere
    grid.setCell(1, 5, QStringLiteral("0"));
    grid.setCellFrom(1, 6, QStringLiteral("0,25 l"), {2});  // a standard's, as row 2 wrote it
    grid.setCell(1, 7, QStringLiteral("1,5"));
    grid.setCellFrom(1, 8, QStringLiteral("2,5"), {2});
    // Codes come back upper-cased and three characters long: "vz" is padded with a blank, and
    // "kcl-2" is cut to "KCL".
    EXPECT_EQ(ReadSampleCode(grid, 1, 1), QStringLiteral("VZ "));
    EXPECT_EQ(ReadSampleCode(grid, 1, 2), QStringLiteral("KCL"));
    EXPECT_EQ(ReadCountingTime(grid, 1, 4), 1000);
    EXPECT_EQ(ReadCountingTime(grid, 1, 5), 0) << "0 s stays 0: no counting time";
    EXPECT_EQ(ReadRepetitions(grid, 1, 5), 0);
    EXPECT_FLOAT_EQ(ReadNormalisedNumber(grid, 1, 6), 0.25f);
    // ReadNormalisedNumber also rewrites the cell with a point, and because the value is unchanged
    // the cell keeps row 2 as its source.
    EXPECT_EQ(grid.cell(1, 6), QStringLiteral("0.25 l"));
    EXPECT_EQ(grid.cellSources(1, 6), std::vector<int>{2})
        << "the same value: still the standard's";
    NormaliseCell(grid, 1, 8);
    EXPECT_EQ(grid.cell(1, 8), QStringLiteral("2.5"));
    EXPECT_EQ(grid.cellSources(1, 8), std::vector<int>{2});
    EXPECT_FLOAT_EQ(ReadDecimalCommaNumber(grid, 1, 7), 1.5f);
    // ReadDecimalCommaNumber accepts the comma but leaves the cell as typed, unlike
    // ReadNormalisedNumber.
    EXPECT_EQ(grid.cell(1, 7), QStringLiteral("1,5")) << "kept";
    EXPECT_DOUBLE_EQ(ReadLeadingNumber(grid, 1, 7), 1.0) << "a comma ends the number";
    grid.setCell(2, 1, QStringLiteral("2,0208"));
    grid.setCell(2, 2, QStringLiteral("2.0208"));
    // A comma and a point in the same place give the same float.
    EXPECT_EQ(ReadDecimalCommaNumber(grid, 2, 1), ReadDecimalCommaNumber(grid, 2, 2));
    EXPECT_FLOAT_EQ(ReadDecimalCommaNumber(grid, 2, 1), 2.0208f);
    EXPECT_FALSE(HasCounts(grid, 1, 9));
    // A grid made with 3 rows has no row 3, so it throws; row 2 becomes current.
    EXPECT_THROW(MakeCurrentRow(grid, 3), EvaluationError);
    MakeCurrentRow(grid, 2);
    EXPECT_EQ(grid.row(), 2);
}

TEST(SampleStatistics, QuantileFamiliesSwapTheQuantiles) {
    AutomatConfig c;
    c.QuantileAlpha = 2.0f;
    c.QuantileBeta = 3.0f;
    // Family A takes QuantileAlpha as the threshold and squares QuantileBeta (9). Family B swaps
    // them: 3 and 2² = 4.
    const Quantiles a = QuantilesOf(QuantileFamily::A, c);
    const Quantiles b = QuantilesOf(QuantileFamily::B, c);
    EXPECT_DOUBLE_EQ(a.threshold, 2.0);
    EXPECT_DOUBLE_EQ(a.limitSquared, 9.0);
    EXPECT_DOUBLE_EQ(b.threshold, 3.0);
    EXPECT_DOUBLE_EQ(b.limitSquared, 4.0);
}

TEST_P(EvaluationCells, BelowLimitTexts) {
    TestProgram t;
    const ResultColumns cols{1, 2, 3, 4};
    // NVA 0.1 < A 0.2 < NDA 0.3.
    const SampleResult r{0.2f, 0.1f, 0.3f, 0.05f};
    struct Case {
        BelowLimitText rule;
        bool show;
        const char* activity;
    };
    // A is 0.2, between NVA 0.1 and NDA 0.3. DetectionLimit writes "< NDA" as a number unless show
    // is set, and FixedNva keeps the value because A is not below NVA.
    for (const Case c : {Case{BelowLimitText::DetectionLimit, false, "< 3.00E-01"},
                         Case{BelowLimitText::DetectionLimit, true, "2.000E-01"},
                         Case{BelowLimitText::FixedNva, false, "2.000E-01"}}) {
        DishGrid grid(2, 5);
        WriteSampleResult(grid, 1, cols, r, c.rule, c.show);
        EXPECT_EQ(grid.cell(1, 1), shown(c.activity));
        EXPECT_EQ(grid.cell(1, 2), shown("1.000E-01"));
        EXPECT_EQ(grid.cell(1, 4), shown("5.000E-02"));
    }
    DishGrid grid(2, 5);
    // A 0.05 is below NVA 0.1, so FixedNva writes the fixed text "< NVA".
    WriteSampleResult(grid, 1, cols, SampleResult{0.05f, 0.1f, 0.3f, 0.0f},
                      BelowLimitText::FixedNva, false);
    EXPECT_EQ(grid.cell(1, 1), QStringLiteral("< NVA"));
    // Clearing empties all four result columns.
    ClearSampleResult(grid, 1, cols);
    EXPECT_EQ(grid.cell(1, 1) + grid.cell(1, 2) + grid.cell(1, 3) + grid.cell(1, 4), QString());
}

// N 50 in 100 s against Nb 100 in 100 s: net −0.5 /s; K 0.5, K_L 2, Ku 1, s 0.1, family A.
//   A = −1 (0 when clamped); NVA = 2 √(100 × 2) / (2 × 100) = 0.14142136;
//   NDA = 9 / (2 × 100) + 2 NVA = 0.32784271; NMP = √((0.1 A)² + 50/100² + 100/100²):
//   √0.025 = 0.15811388 with A −1, √0.015 = 0.12247449 with A 0.
TEST(SampleStatistics, ClampAndLimitFactor) {
    TestProgram t;
    EvaluationSteps steps(ErrorVariant::BoxAndEnd, QString());
    // N 50 counts in ts 100 s, factors K 0.5, K_L 2 and Ku 1, s 0.1, against a background of 100
    // counts in 100 s with quantiles 2 and 9.
    const SampleInput sample{50, 100, SampleFactors{0.5, 2.0, 1.0}, 0.1};
    // Clamping only changes A (−1 to 0), and through it NMP, whose (0.1 A)² term drops from 0.01
    // to 0, taking 0.025 down to 0.015.
    for (const auto& [clamp, A, NMP] :
         {std::tuple{false, -1.0f, 0.15811388f}, std::tuple{true, 0.0f, 0.12247449f}}) {
        SampleResult r;
        const FailedFormulas failed =
            EvaluateSample(steps, sample, Background{100, 100}, Quantiles{2, 9}, clamp, r);
        // An empty FailedFormulas means every formula succeeded.
        EXPECT_EQ(failed, FailedFormulas{}) << clamp;
        EXPECT_FLOAT_EQ(r.A, A) << clamp;
        EXPECT_FLOAT_EQ(r.NVA, 0.14142136f) << clamp;
        EXPECT_FLOAT_EQ(r.NDA, 0.32784271f) << clamp;
        EXPECT_FLOAT_EQ(r.NMP, NMP) << clamp;
    }
}

TEST_P(EvaluationCells, ResultFormats) {
    TestProgram t;
    // NVA 0.1 < NDA 0.3; A −0.2 below both; NMP written negative to see the absolute value.
    const SampleResult r{-0.2f, 0.1f, 0.3f, -0.05f};
    struct Case {
        ResultFormat format;
        bool show;
        const char* activity;
        const char* uncertainty;
    };
    const ResultColumns cols{1, 2, 3, 4};
    // FixedNda writes " < NDA " for A −0.2 even with show set. None writes A as it is. A format
    // text together with the true flag gives the uncertainty as an absolute value with two
    // decimals, while the activity and NDA keep four.
    const Case cases[] = {
        {{cols, BelowLimitText::FixedNda}, true, " < NDA ", "-5.000E-02"},
        {{cols, BelowLimitText::None}, false, "-2.000E-01", "-5.000E-02"},
        {{cols, BelowLimitText::None, u"0.00E+00", true}, false, "-2.000E-01", "5.00E-02"},
    };
    for (const Case& c : cases) {
        DishGrid grid(2, 5);
        WriteSampleResult(grid, 1, c.format, r, c.show);
        EXPECT_EQ(grid.cell(1, 1), shown(c.activity)) << c.activity;
        EXPECT_EQ(grid.cell(1, 4), shown(c.uncertainty)) << c.uncertainty;
        EXPECT_EQ(grid.cell(1, 3), shown("3.000E-01"));
    }
}
