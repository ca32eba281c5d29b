#include "detector/plateau_evaluation.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

// Curves on a scintillation detector stepped by 30 V: W = 120 V, half-width b = (120/30)/2 = 2,
// so every fit window holds rows c-1..c+1 and its slope is (y[c+1] - y[c-1]) / 60.

namespace {

constexpr int kStep = 30;

// HV rows from `firstHv` by 30 V, counts from a start value and per-row increments; rows
// after the last increment stay 0, as rows past the end of a run do.
PlateauEvaluationInput curve(float firstHv, int zeroRows, float firstCounts,
                             const std::vector<float>& increments) {
    PlateauEvaluationInput in;
    in.hvStep = kStep;
    in.detectorType = 1;
    in.methodId = 1;
    in.measuringTime = 100;
    in.slot = 1;
    in.activity = 10;  // kBq
    in.today = QDate(2026, 12, 12);
    in.refDate = QStringLiteral("12.12.2026");
    const int rows = zeroRows + 1 + static_cast<int>(increments.size());
    float counts = firstCounts;
    for (int i = 1; i <= rows; ++i) {
        in.hv[i] = firstHv + static_cast<float>(kStep * (i - 1));
        if (i == zeroRows + 1) {
            in.counts[i] = counts;
        } else if (i > zeroRows + 1) {
            counts += increments[i - zeroRows - 2];
            in.counts[i] = counts;
        }
    }
    return in;
}

// Rows 1-3 empty, row 4 100 counts, rows 5-10 +100 each (3.33/V), rows 11-20 +30 each (1/V),
// rows 21-30 +120 each (4/V); HV 100 V at row 1, so row 10 is 370 V with 700 counts.
PlateauEvaluationInput clearPlateau() {
    std::vector<float> inc(6, 100);
    inc.insert(inc.end(), 10, 30);
    inc.insert(inc.end(), 10, 120);
    return curve(100, 3, 100, inc);
}

}  // namespace

TEST(LinearFit, FitsALineAndLeavesTheOutputsOnAnEmptyRange) {
    std::array<float, 101> x{}, y{};
    for (int i = 1; i <= 4; ++i) {
        x[i] = static_cast<float>(i);
        y[i] = 3.0F + 2.0F * static_cast<float>(i);
    }
    float q = 9, m = 9;
    LinearFit(x, y, q, m, 1, 4);
    EXPECT_FLOAT_EQ(q, 3);
    EXPECT_FLOAT_EQ(m, 2);
    q = 9;
    m = 9;
    LinearFit(x, y, q, m, 3, 2);
    EXPECT_EQ(q, 9) << "no rows: untouched";
    LinearFit(x, y, q, m, 2, 2);
    EXPECT_EQ(q, 0) << "one row: D is 0, outputs 0";
    EXPECT_EQ(m, 0);
}

struct CurveCase {
    const char* name;
    PlateauEvaluationInput in;
    int centre, start, end, working;
    float slope, workingHv, workingCounts, length, fitCounts, efficiency;
    bool tooShort;
};

TEST(EvaluatePlateauCurves, WorkingPointSlopeLengthAndEfficiency) {
    // A flatter window at 13: rows 12-14 hold 760, 790, 775.
    auto flatterEarly = clearPlateau();
    flatterEarly.counts[14] = 775;
    // A point lost in the middle of the plateau (row 15 counted nothing).
    auto gap = clearPlateau();
    gap.counts[15] = 0;
    // Counts 10 (i-3)^2 from row 4: every window steeper than the one before.
    std::vector<float> squares;
    for (int k = 2; k <= 27; ++k) {
        squares.push_back(static_cast<float>(10 * (k * k - (k - 1) * (k - 1))));
    }
    const auto shortPlateau = curve(100, 3, 10, squares);

    const CurveCase cases[] = {
        // Windows 11-19 lie wholly on the 1/V part and tie at slope 1: the last, 19, wins;
        // line hv + 330. Start widens to row 10 (700 on 700; row 9: 600 vs 670 is 10.4 % off);
        // end stays 21 (1120 vs 1030 is 8.7 %, row 22: 17 %). w = 10 + 11/3 = 13: 460 V,
        // 790 counts; length 700 - 370 = 330 V; slope 1/790 = 0.127 %; efficiency
        // 790/100 s / (10 kBq x 1000) = 7.9E-4.
        {"clear plateau, tie to the later window", clearPlateau(), 19, 10, 21, 13, 1, 460, 790, 330,
         790, 7.9e-4F, false},
        // Window 13: (775 - 760)/60 = 0.25, line 0.25 x + 660. Start row 10 (752.5 vs 700,
        // 7 %), end row 15 (790 vs 850, 7.6 %; row 16: 10.3 %). w = 10 + 5/3 = 11: 400 V,
        // 730 counts, fit 760; length 520 - 370 = 150 V.
        {"unique flattest window", flatterEarly, 13, 10, 15, 11, 0.25F, 400, 730, 150, 760, 7.3e-4F,
         false},
        // The gap breaks windows 14-16 but not the widening: the start still reaches row 10.
        {"gap inside the plateau", gap, 19, 10, 21, 13, 1, 460, 790, 330, 790, 7.9e-4F, false},
        // First window 6 (rows 5-7: 40, 90, 160) slope 2, line 2x - 403.3; no other row
        // within 10 %, so s = 4, t = 8, length 310 - 190 = 120 V = W: too short.
        // w = 4 + 4/3 = 5: 220 V, 40 counts, fit 36.67.
        {"too short", shortPlateau, 6, 4, 8, 5, 2, 220, 40, 120, 36.6667F, 4e-5F, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto r = ComputePlateauEvaluation(c.in);
        ASSERT_EQ(r.outcome, PlateauOutcome::Found);
        EXPECT_EQ(r.halfWidth, 2);
        EXPECT_EQ(r.centre, c.centre);
        EXPECT_EQ(r.start, c.start);
        EXPECT_EQ(r.end, c.end);
        EXPECT_EQ(r.workingRow, c.working);
        EXPECT_NEAR(r.slope, c.slope, 1e-4);
        EXPECT_EQ(r.workingHv, c.workingHv);
        EXPECT_EQ(r.workingCounts, c.workingCounts);
        EXPECT_NEAR(r.length, c.length, 1e-3);
        EXPECT_NEAR(r.fitCounts, c.fitCounts, 0.05);
        EXPECT_NEAR(r.slopePercent, c.slope / c.fitCounts * 100, 1e-4);
        EXPECT_NEAR(r.efficiency, c.efficiency, c.efficiency * 1e-5);
        EXPECT_EQ(r.tooShort, c.tooShort);
    }
}

// The minimum plateau width W by detector and method, seen in the fit windows' half-width
// b = (W / HvStep) / 2 at a 10 V step: 300 V for the beta methods on a proportional detector.
TEST(EvaluatePlateauCurves, MinimumWidthByDetectorAndMethod) {
    struct Case {
        int detectorType, methodId;
        int width, halfWidth;
    };
    const Case cases[] = {
        {2, 5, 300, 15},  {2, 7, 300, 15}, {2, 15, 300, 15}, {2, 17, 300, 15},
        {2, 12, 250, 12}, {2, 1, 250, 12}, {2, 3, 250, 12},  {1, 5, 120, 6},
        {1, 1, 120, 6},   {0, 5, 150, 7},  {3, 5, 150, 7},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << "detector " << c.detectorType << ", method " << c.methodId);
        auto in = clearPlateau();
        in.detectorType = c.detectorType;
        in.methodId = c.methodId;
        in.hvStep = 10;
        const auto r = ComputePlateauEvaluation(in);
        EXPECT_EQ(r.minimumWidth, c.width);
        EXPECT_EQ(r.halfWidth, c.halfWidth);
    }
}

TEST(EvaluatePlateauCurves, AlphaMethodsSkipWindowsAbove2700V) {
    // From 2000 V: rows 1-3 empty, row 4 100 counts, +30 a row, except a 0.5/V window centred
    // at row 22 (2630 V) and a 0.2/V window at row 32 (2930 V), each fenced by +150 rows so
    // that no neighbour lies within 10 % of its line.
    std::vector<float> inc(36, 30);
    const auto at = [&](int row) -> float& { return inc[row - 5]; };
    at(21) = at(24) = at(31) = at(34) = 150;
    at(22) = at(23) = 15;
    at(32) = at(33) = 6;
    auto in = curve(2000, 3, 100, inc);

    struct Case {
        int methodId, slot, centre, working;
        float slope, hv, counts, efficiency;
    };
    const Case cases[] = {
        // Alpha: window 32 lies above 2700 V; window 22 is taken, w = 20 + 4/3 = 21: 2600 V,
        // 730 counts, 730/100/10000 = 7.3E-4.
        {1, 1, 22, 21, 0.5F, 2600, 730, 7.3e-4F},
        {11, 1, 22, 21, 0.5F, 2600, 730, 7.3e-4F},
        // Beta (and its plateau phase) take window 32: w = 31, 2900 V, 1240 counts; slot 3
        // halves the efficiency: 12.4 / (2 x 10000) = 6.2E-4.
        {5, 3, 32, 31, 0.2F, 2900, 1240, 6.2e-4F},
        {15, 3, 32, 31, 0.2F, 2900, 1240, 6.2e-4F},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.methodId);
        in.methodId = c.methodId;
        in.slot = c.slot;
        const auto r = ComputePlateauEvaluation(in);
        ASSERT_EQ(r.outcome, PlateauOutcome::Found);
        EXPECT_EQ(r.centre, c.centre);
        EXPECT_EQ(r.start, c.centre - 2);
        EXPECT_EQ(r.end, c.centre + 2);
        EXPECT_EQ(r.workingRow, c.working);
        EXPECT_NEAR(r.slope, c.slope, 1e-3);
        EXPECT_EQ(r.workingHv, c.hv);
        EXPECT_EQ(r.workingCounts, c.counts);
        EXPECT_NEAR(r.efficiency, c.efficiency, c.efficiency * 1e-5);
    }
}

TEST(EvaluatePlateauCurves, DecayByTheSlotHalfLife) {
    struct Case {
        int slot;
        QString refDate;
        double activityFactor;  // decayed / reference activity
    };
    const QDate today(2026, 12, 12);
    const auto ago = [&](int days) { return today.addDays(-days).toString(u"dd.MM.yyyy"); };
    const Case cases[] = {
        {1, ago(157753), 0.5},  // 432.2 years
        {2, ago(157753), 0.5},
        {4, ago(157753), 0.5},
        {3, ago(10439), 0.5},  // 28.6 years
        // 3.779 years = 1379.335 days: 1379 days leave 2^(-1379/1379.335) = 0.5000842.
        {5, ago(1379), 0.50008418},
        {3, today.addDays(10439).toString(u"dd/MM/yyyy"), 2.0},  // a date ahead, with slashes
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.slot);
        auto in = clearPlateau();
        in.slot = c.slot;
        in.refDate = c.refDate;
        const auto r = ComputePlateauEvaluation(in);
        ASSERT_EQ(r.outcome, PlateauOutcome::Found);
        EXPECT_NEAR(r.activity, 10 * c.activityFactor, 1e-5);
        const double divisor = (c.slot == 3 ? 2 : 1) * 10 * c.activityFactor * 1000;
        EXPECT_NEAR(r.efficiency, 7.9 / divisor, 1e-9);
    }
}

TEST(EvaluatePlateauCurves, FailuresAndTheirArguments) {
    auto allZero = clearPlateau();
    allZero.counts = {};
    auto coarse = clearPlateau();
    coarse.hvStep = 40;  // b = (120/40)/2 = 1: one-point windows, no slope
    auto noStep = clearPlateau();
    noStep.hvStep = 0;  // b = 0: no window is fitted, argument 3 stays as passed
    noStep.slopeOnEntry = 0.5F;
    auto noSlot = clearPlateau();
    noSlot.slot = 6;
    auto noActivity = clearPlateau();
    noActivity.activity = 0;
    auto badDate = clearPlateau();
    badDate.refDate = QStringLiteral("31.02.2020");
    auto refused = clearPlateau();
    refused.methodId = 8;
    // Alpha, every centre above 2700 V: no window passes, and the last row lies on the line the
    // selection starts from (1,000,000 counts per volt), which must not widen a plateau that
    // does not exist.
    auto aboveBound = clearPlateau();
    for (int i = 1; i <= 100; ++i) {
        aboveBound.hv[i] = static_cast<float>(2800 + kStep * (i - 1));
        aboveBound.counts[i] = static_cast<float>(100 + 10 * i);
    }
    aboveBound.counts[100] = 1.0e6F * aboveBound.hv[100];
    // The working point lies at 40000 + 9 x 30 = 40270 V, beyond a 16-bit HV.
    auto highVoltage = clearPlateau();
    highVoltage.methodId = 5;
    for (int i = 1; i <= 30; ++i) {
        highVoltage.hv[i] += 39900;
    }

    struct Case {
        const char* name;
        PlateauEvaluationInput in;
        PlateauOutcome outcome;
    };
    const Case cases[] = {
        {"all counts 0", allZero, PlateauOutcome::NoWorkingPoint},
        {"step 40 V", coarse, PlateauOutcome::NoWorkingPoint},
        {"step 0 with a positive slope passed in", noStep, PlateauOutcome::CannotDetermine},
        {"slot outside 1-5", noSlot, PlateauOutcome::NoActivity},
        {"no activity", noActivity, PlateauOutcome::NoActivity},
        {"unreadable date", badDate, PlateauOutcome::UnreadableDate},
        {"BETA-ALFA method", refused, PlateauOutcome::Refused},
        {"every centre above 2700 V", aboveBound, PlateauOutcome::NoWorkingPoint},
        {"working point beyond 16 bits", highVoltage, PlateauOutcome::NoWorkingPoint},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(ComputePlateauEvaluation(c.in).outcome, c.outcome);
    }
}

TEST(EvaluatePlateauCurves, ReferenceDatesWithDotsOrSlashes) {
    EXPECT_EQ(ReadStandardDate(QStringLiteral("01.02.2020")), QDate(2020, 2, 1));
    EXPECT_EQ(ReadStandardDate(QStringLiteral("01/02/2020")), QDate(2020, 2, 1));
    EXPECT_EQ(ReadStandardDate(QStringLiteral("1.2.2020  ")), QDate(2020, 2, 1));
    for (const char* bad : {"", "  .  .    ", "2020-02-01", "32.01.2020", "01.02.20"}) {
        EXPECT_FALSE(ReadStandardDate(QString::fromLatin1(bad))) << bad;
    }
}

TEST(EvaluatePlateauCurves, SecondaryChannelTakesThePointBeforeTheThreshold) {
    auto in = clearPlateau();
    in.methodId = 5;
    in.secondaryTime = 30;
    in.secondaryThreshold = 100;  // 100/60 x 30 = 50 counts
    const int counts[] = {0, 10, 20, 49, 50, 80};
    for (int row = 1; row <= 5; ++row) {
        in.secondaryCells[row] = {QString::number(200 + 13 * (row - 1)),
                                  QString::number(counts[row])};
    }
    auto r = ComputePlateauEvaluation(in);
    EXPECT_EQ(r.secondaryHv, 226) << "row 4 reaches 50: the HV of row 3";
    EXPECT_EQ(r.secondaryRow, 3);
    EXPECT_EQ(r.lastSecondaryCounts, 50);

    in.secondaryThreshold = 1000;  // 500 counts: never reached
    r = ComputePlateauEvaluation(in);
    EXPECT_EQ(r.secondaryHv, 0);
    EXPECT_EQ(r.secondaryRow, 100);

    // Cells beyond the HV's 16 or the counts' 32 bits end the search without a working point.
    in.secondaryThreshold = 100;
    for (const auto& [hvText, countsText] :
         {std::pair{"40000", "80"}, {"-40000", "80"}, {"239", "1E10"}, {"239", "-3E9"}}) {
        SCOPED_TRACE(std::string(hvText) + " " + countsText);
        in.secondaryCells[4] = {QString::fromLatin1(hvText), QString::fromLatin1(countsText)};
        in.secondaryCells[5] = {QStringLiteral("252"), QStringLiteral("80")};
        r = ComputePlateauEvaluation(in);
        EXPECT_EQ(r.secondaryHv, 0);
        EXPECT_EQ(r.secondaryRow, 100);
    }
}

TEST(EvaluatePlateauCurves, ResultsText) {
    auto in = clearPlateau();
    in.methodId = 5;
    const auto r = ComputePlateauEvaluation(in);
    const QString expected = QStringLiteral(
        "Parametry plata:\r\rPočátek plata\t: 370  [V] \rKonec plata\t: 700  [V] \r"
        "Délka plata\t: 330  [V] \rVN  plata\t\t: 460  [V] \rStoupání plata\t: 0.1266  [%]\r"
        "Účinnost\t\t: 0.0008  [1/(Bq.s)]\rVN ved.detektoru\t: 0  [V] \r\r"
        "Chcete vypočítané parametry zapsat do CFG ?");
    EXPECT_EQ(PlateauResultsText(in, r).toStdString(), expected.toStdString());
}
