/*
 * Holds the tool bar texts of the window families and the helpers that read the per-window layout
 * tables: the lookup of a table by name, the uncertainty header, and the column-0 labels and row
 * arithmetic of the dish grid. MethodLayouts lists the ten tables in menu order, and
 * FindMethodLayout searches that list. The alpha-beta helpers take the number of dishes from the
 * grid's own row count, so WriteRowLabels, BetaCopyRow and DishesInGrid agree with whatever grid
 * they are given.
 */
#include "core/method_layout.h"

#include "core/automat_config.h"
#include "core/dish_grid.h"

#include <algorithm>
#include <array>

constexpr ToolKeyTexts kSlovakToolTexts{
    .start = u"Štart merania",
    .stop = u"Stop merania",
    .novy = u"Nový súbor",
    .nov = u"Nové meranie",
    .opa = u"Opakované meranie",
    .save = u"Uložiť súbor",
    .load = u"Načítať súbor",
    .tisk = u"Tlač výsledkov",
    .anal = u"Analýza dát",
    .exel = u"Do Excela",
};

// Mereni1 has no drop-down items and spells its print key with "Tľ".
constexpr ToolKeyTexts kMereni1ToolTexts{
    .start = u"Štart merania",
    .stop = u"Stop merania",
    .novy = u"Nový súbor",
    .nov = u"",
    .opa = u"",
    .save = u"Uložiť súbor",
    .load = u"Načítať súbor",
    .tisk = u"Tľač výsledkov",
    .anal = u"Analýza dát",
    .exel = u"Do Excela",
};

constexpr ToolKeyTexts kCzechToolTexts{
    .start = u"Start měření",
    .stop = u"Stop měření",
    .novy = u"Nový soubor",
    .nov = u"Nové měření",
    .opa = u"Opakované měření",
    .save = u"Uložit soubor",
    .load = u"Načíst soubor",
    .tisk = u"Tisk výsledků",
    .anal = u"Analýza dat",
    .exel = u"Do Excelu",
};

// Slovak but for a Czech "novy" key and the "Tľ" of the print key, as the old form had it.
constexpr ToolKeyTexts kMereni8ToolTexts{
    .start = u"Štart merania",
    .stop = u"Stop merania",
    .novy = u"Nový soubor",
    .nov = u"Nové meranie",
    .opa = u"Opakované meranie",
    .save = u"Uložiť súbor",
    .load = u"Načítať súbor",
    .tisk = u"Tľač výsledkov",
    .anal = u"Analýza dát",
    .exel = u"Do Excela",
};

// The later Czech windows left their print key without a text.
constexpr ToolKeyTexts kCzechLateToolTexts{
    .start = u"Start měření",
    .stop = u"Stop měření",
    .novy = u"Nový soubor",
    .nov = u"Nové měření",
    .opa = u"Opakované měření",
    .save = u"Uložit soubor",
    .load = u"Načíst soubor",
    .tisk = u"",
    .anal = u"Analýza dat",
    .exel = u"Do Excelu",
};

// A linear search of the layout's own list; with the default kDishTextColumns, columns 0 to 3 are
// text and column 5 is not.
bool MethodLayout::isTextColumn(int col) const {
    return std::ranges::find(textColumns, col) != textColumns.end();
}

std::span<const MethodLayout* const> MethodLayouts() {
    // Built once on the first call; each entry points at the table that its layout function
    // returns.
    static const std::array<const MethodLayout*, 10> kAll{
        &Mereni1Layout(), &Mereni3Layout(), &Mereni4Layout(),  &Mereni6Layout(),  &Mereni7Layout(),
        &Mereni8Layout(), &Mereni9Layout(), &Mereni10Layout(), &Mereni11Layout(), &trasa01Layout(),
    };
    return kAll;
}

const MethodLayout* FindMethodLayout(QStringView name) {
    const auto all = MethodLayouts();
    // An exact, case-sensitive comparison, so "mereni1" finds nothing; the first match wins.
    const auto it = std::find_if(all.begin(), all.end(), [name](const MethodLayout* layout) {
        return layout->name == name;
    });
    return it == all.end() ? nullptr : *it;
}

QString UncertaintyHeader(const MethodLayout& layout, const AutomatConfig& config) {
    const UncertaintyColumn& u = layout.uncertainty;
    // No column, or an entry outside the configured list, gives an empty header instead of an
    // index past the end of MethodUncertainty.
    if (u.col < 0 || u.entry < 0 || u.entry >= static_cast<int>(config.MethodUncertainty.size())) {
        return {};
    }
    // Any value other than exactly 0, negative ones included, picks the relative form.
    const bool relative = config.MethodUncertainty[static_cast<std::size_t>(u.entry)] != 0.0f;
    return (relative ? QStringLiteral("KSN ") : QStringLiteral("NMP ")) + u.unit.toString();
}

// With dishesPerPass 3, rows 1 to 3 read "1 alfa" to "3 alfa", row 4 is the empty separator, and
// rows 5 to 7 read "1 beta" to "3 beta".
QString AlphaBetaRowLabel(int row, int dishesPerPass) {
    if (row <= dishesPerPass) {
        return QString::number(row) + QStringLiteral(" alfa");
    }
    if (row == dishesPerPass + 1) {
        return {};
    }
    return QString::number(row - dishesPerPass - 1) + QStringLiteral(" beta");
}

void WriteRowLabels(DishGrid& grid, RowLabels labels, int dishCount, int magazineSize) {
    switch (labels) {
        case RowLabels::MagazinePosition: {
            // The counter runs over all rows: with magazineSize 4 and 6 dishes, rows 1 to 6 read
            // 1, 2, 3, 4, 1, 2.
            int position = 0;
            for (int r = 1; r <= dishCount; ++r) {
                // A magazine size not known yet (a first start asks for it later) restarts nothing.
                if (++position > magazineSize && magazineSize > 0) {
                    position = 1;
                }
                grid.setCell(r, 0, QString::number(position));
            }
            break;
        }
        case RowLabels::RowNumber:
            for (int r = 1; r <= dishCount; ++r) {
                grid.setCell(r, 0, QString::number(r));
            }
            break;
        case RowLabels::AlphaBetaBlocks:
            // Covers both blocks and the separator between them; the separator row is skipped, so
            // it keeps what it held. With dishCount 3, rows 1 to 3 and 5 to 7 are written.
            for (int r = 1; r <= 2 * dishCount + 1; ++r) {
                if (r != dishCount + 1) {
                    grid.setCell(r, 0, AlphaBetaRowLabel(r, dishCount));
                }
            }
            break;
    }
}

int AlphaBetaHalf(const DishGrid& grid) {
    // Rows minus the header and the separator, halved: 8 rows give 3. For a grid of 0 or 1 rows
    // the quotient is -1 or 0, and max keeps the result at 0.
    return std::max(0, (grid.rows() - 2) / 2);
}

int BetaRowOfDish(const DishGrid& grid, int dish) {
    // The beta rows start after the N alpha rows and the separator: with N 3, dish 1 lies on row
    // 5.
    return AlphaBetaHalf(grid) + 1 + dish;
}

std::optional<int> BetaCopyRow(const DishGrid& grid, int row, int col) {
    // Only the alpha rows and the columns from the code column up to column 8 have a beta copy.
    constexpr int kLastCopiedCol = 8;
    if (row < 1 || row > AlphaBetaHalf(grid) || col < DishColumn::Code || col > kLastCopiedCol) {
        return std::nullopt;
    }
    const int betaRow = BetaRowOfDish(grid, row);
    return betaRow < grid.rows() ? std::optional(betaRow) : std::nullopt;
}

int DishesInGrid(const DishGrid& grid, RowLabels labels) {
    // For the other labels every row below the header is a dish: a grid of 11 rows holds 10.
    return labels == RowLabels::AlphaBetaBlocks ? AlphaBetaHalf(grid)
                                                : std::max(0, grid.rows() - 1);
}
