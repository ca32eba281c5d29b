#pragma once

#include "core/dish_grid.h"
#include "core/program.h"
#include "evaluation_series.h"

#include <QString>

#include <initializer_list>

// A Mereni4 series for the evaluation tests: a grid of the window's 21 columns and the settings
// the hand-worked values below assume.
//   QuantileAlpha 2, QuantileBeta 3 (family A: NVA with 2, NDA with 3² = 9)
//   ChemicalYield Y 0.8, MethodUncertainty slot 3 s 0.1
//   KclMass 2 g × KclSpecificActivity 16 Bq/g = 32 Bq, ConfiguredBetaEfficiency 0.25
struct BetaRowText {
    const char* code;
    const char* t;
    const char* n;
    const char* m2;
    const char* m1;
    const char* V;
    const char* efficiency;
    const char* N;
};

inline void SetBetaSettings(AutomatConfig& c) {
    SetStatistics(c);
    c.MethodUncertainty[2] = 0.1f;
    c.KclMass = 2.0f;
    c.KclSpecificActivity = 16.0f;
    c.ConfiguredBetaEfficiency = 0.25f;
}

inline DishGrid MakeBetaGrid(std::initializer_list<BetaRowText> rows) {
    DishGrid grid(static_cast<int>(rows.size()) + 1, 21);
    int row = 1;
    for (const BetaRowText& r : rows) {
        grid.setCell(row, 0, QString::number(row));
        grid.setCell(row, 1, QString::fromUtf8(r.code));
        grid.setCell(row, 4, QString::fromUtf8(r.t));
        grid.setCell(row, 5, QString::fromUtf8(r.n));
        grid.setCell(row, 6, QString::fromUtf8(r.m2));
        grid.setCell(row, 7, QString::fromUtf8(r.m1));
        grid.setCell(row, 8, QString::fromUtf8(r.V));
        grid.setCell(row, 9, QString::fromUtf8(r.efficiency));
        grid.setCell(row, 10, QString::fromUtf8(r.N));
        ++row;
    }
    return grid;
}

// Background: Nb = 400 counts in tb = 2 × 1000 s, Nb/tb = 0.2 /s.
inline constexpr BetaRowText kBackgroundRow{"POZ", "1000", "2", "", "", "", "old", "400"};
// KCl standard: N/ts = 1020 / 100 = 10.2 /s, net 10.0 /s, ε = 10.0 / 32 = 0.3125.
inline constexpr BetaRowText kStandardRow{"KCL", "100", "1", "", "", "", "", "1020"};
