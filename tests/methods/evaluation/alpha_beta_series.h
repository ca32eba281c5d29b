#pragma once

#include "core/automat_config.h"
#include "core/dish_grid.h"
#include "evaluation_series.h"

// Mereni8 with 3 dishes per pass: alpha rows 1 to 3, the empty row 4, beta rows 5 to 7. Code 1,
// t 4, n 5, V 6, m1 7, m2 8, ε 9, N 10, results 11 to 14, R 20. Settings: the common statistics
// (Y 0.8), s 0.1 in slots 2 and 3, KCl 2 g × 16 Bq/g and uranium 2 g × 16 Bq/g, both 32 Bq.

inline constexpr int kAlphaBetaColumns = 21;

inline void SetAlphaBetaSettings(AutomatConfig& c) {
    SetStatistics(c);
    c.MethodUncertainty[1] = 0.1f;
    c.MethodUncertainty[2] = 0.1f;
    c.KclMass = 2.0f;
    c.KclSpecificActivity = 16.0f;
    c.ConfiguredBetaEfficiency = 0.4f;
    c.ConfiguredAlphaPar5Efficiency = 0.25f;
    c.UraniumStandardMass = 2.0f;
    c.UraniumStandardSpecificActivity = 16.0f;
}

// URA: N/ts 10.2, net 10.0 over 32 Bq: εU = 0.3125 (R = 1 / 0.5 = 2 is shown, not divided by).
inline constexpr RowCells kUraniumRow{{1, "URA"}, {4, "100"}, {5, "1"},
                                      {7, "0,5"}, {8, "1"},   {10, "1020"}};
// KCL: N/ts 6.5, net 6.5 − 0.1 = 6.4 over 32 Bq: ε = 0.2.
inline constexpr RowCells kKclRow{{1, "KCL"}, {4, "100"}, {5, "1"}, {10, "650"}};

inline DishGrid AlphaBetaSeries(RowCells uranium = kUraniumRow, RowCells kcl = kKclRow) {
    return MakeSeries(
        kAlphaBetaColumns,
        {
            {{1, "POZ"}, {4, "1000"}, {5, "2"}, {10, "400"}},
            uranium,
            {{1, "VZO"}, {4, "500"}, {5, "2"}, {6, "2"}, {7, "0.6"}, {8, "0.3"}, {10, "1400"}},
            {},
            {{1, "POZ"}, {4, "1000"}, {5, "1"}, {10, "100"}},
            kcl,
            {{1, "VZO"}, {4, "1000"}, {5, "2"}, {6, "0,5"}, {7, "2"}, {8, "1"}, {10, "2200"}},
        });
}

// Alpha row 3 (family B, Nb 400 in tb 2000): ε 0.3125, V 2: K = εVY 0.5, Ku 0.625, net 1.2.
//   A = 2.4; NVA = 3 × √1200 / (0.5 × 2000) = 0.1039230; NDA = 4 / 500 + 0.2078461 = 0.2158461;
//   NMP = √(0.24² + 0.0015 / 0.390625) = √0.06144 = 0.2478709.
inline constexpr const char* kAlphaSampleResults = "2.400E+00|1.039E-01|2.158E-01|2.48E-01";
// Beta row 7 (family A, its own background Nb 100 in tb 1000): ε 0.2, V 0.5, R = 1 / 2 = 0.5:
//   K = εVYR 0.04, Ku = εVR 0.05; ts 2000, net 1.1 − 0.1 = 1.0. A = 25;
//   NVA = 2 × √(100 × 1.5) / (0.04 × 1000) = 0.6123724; NDA = 9 / 80 + 1.2247449 = 1.3372449;
//   NMP = √(2.5² + (2200 / 4E6 + 100 / 1E6) / 0.0025) = √6.51 = 2.5514702.
inline constexpr const char* kBetaSampleResults = "2.500E+01|6.124E-01|1.337E+00|2.551E+00";
