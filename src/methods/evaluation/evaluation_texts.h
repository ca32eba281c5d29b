#pragma once

#include <QStringView>

// Status texts the evaluations of one language share (panel 1 of the main window).

inline constexpr QStringView kSlovakMissingBackground =
    u"Chýba meranie pozadia (POZ): účinnosť a aktivity vzoriek nie je možné vypočítať.";
inline constexpr QStringView kCzechMissingBackground =
    u"Chybí měření pozadí (POZ): účinnost a aktivity vzorků nelze vypočítat.";

// Followed by the labels of the dishes whose results are empty.
inline constexpr QStringView kSlovakRowsWithoutResult =
    u"Výsledky nie je možné vypočítať pre misky: ";
inline constexpr QStringView kCzechRowsWithoutResult = u"Výsledky nelze vypočítat pro misky: ";
