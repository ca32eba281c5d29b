#pragma once

#include <QKeyCombination>
#include <QString>
#include <QStringView>

#include <array>

// The main window's menus as tables. Item names are those the rest of the program uses to
// reach an item ("m2_4", "m21(37)", "men1"); captions are UTF-8 and exact, "&" marking the
// access key; a shortcut of 0 means none.

inline constexpr int kNoShortcut = 0;

// "&Metódy merania": the method items in menu order. `index` is what the item passes to
// m2_Click; `methodId` 0 leaves MethodId unchanged.
struct MethodMenuEntry {
    const char* item;
    const char* caption;
    int shortcut;
    qint16 index;
    qint16 methodId;  // 0: the item shows no window
    bool hidden;
};

inline constexpr std::array<MethodMenuEntry, 11> kMethodMenu{{
    {"m2_1", "Metóda ALFA - STN 75 7611 (odsek č.4)", QKeyCombination(Qt::Key_F4).toCombined(), 1,
     1, false},
    {"m2_2", "Metóda ALFA - EK", QKeyCombination(Qt::Key_F5).toCombined(), 2, 0, true},
    {"m2_3", "Metóda ALFA - STN 75 7611 (odsek č.5)", QKeyCombination(Qt::Key_F6).toCombined(), 3,
     3, false},
    {"m2_4", "Metóda ALFA - DIAMO GEAM", QKeyCombination(Qt::Key_F7).toCombined(), 4, 6, false},
    {"m2_5", "Metóda ALFA - ČSN 75 7626 (Po-210)", QKeyCombination(Qt::Key_F11).toCombined(), 9, 9,
     false},
    {"m2_6", "Metóda BETA - STN 75 7612", QKeyCombination(Qt::Key_F8).toCombined(), 6, 5, false},
    {"m2_7", "Metóda BETA - Pb-210", QKeyCombination(Qt::Key_F9).toCombined(), 7, 7, false},
    {"m2_8", "Metóda BETA - ALFA", QKeyCombination(Qt::Key_F12).toCombined(), 8, 8, false},
    // The separator M2_ODD stands here.
    {"m2_11", "Metóda merania aerosólov ALFA", (Qt::CTRL | Qt::Key_F12).toCombined(), 10, 10,
     false},
    {"m2_12", "Metóda BETA ČSN 75 7613", (Qt::CTRL | Qt::Key_F8).toCombined(), 11, 12, false},
    {"m2_13", "Metóda QRV3 - Ra-226", (Qt::CTRL | Qt::Key_F7).toCombined(), 12, 2, false},
}};
inline constexpr std::size_t kMethodSeparatorBefore = 8;  // M2_ODD precedes kMethodMenu[8]

// The ten method windows in the order in which m2_Click minimises and hides them.
inline constexpr std::array<const char*, 10> kMethodWindowOrder{
    "Mereni1", "Mereni6", "Mereni3",  "Mereni4",  "Mereni7",
    "Mereni8", "Mereni9", "Mereni10", "Mereni11", "trasa01"};

const MethodMenuEntry* methodMenuEntry(QStringView item);
const MethodMenuEntry* methodMenuEntryByIndex(qint16 index);
// The method item whose window is `window` ("Mereni4" -> m2_6); nullptr for none.
const MethodMenuEntry* methodMenuEntryOfWindow(QStringView window);
// The window an item shows ("Mereni4"); empty for an item without one.
QString methodMenuWindow(const MethodMenuEntry& entry);

// "S&ervis": the control array m21 by index; a caption of nullptr is a separator.
struct ServiceMenuEntry {
    qint16 index;
    const char* caption;
    int shortcut;
    bool checked;  // carries a check mark at design
};

inline constexpr std::array<ServiceMenuEntry, 31> kServiceMenu{{
    {0, "&0-Stanovenie pracovného bodu", (Qt::CTRL | Qt::Key_N).toCombined(), false},
    {1, "&1-Inicializácia dopravníka", kNoShortcut, false},
    {2, "&2-Posun dopravníka", kNoShortcut, false},
    {3, "&3-VN scintilačnej sondy", kNoShortcut, false},
    {4, "&4-Prenos dát do PC", (Qt::CTRL | Qt::Key_P).toCombined(), false},
    {5, "&5-Nastavenie času merania", kNoShortcut, false},
    {6, "&6-Štart", kNoShortcut, false},
    {7, "&7-Stop", kNoShortcut, false},
    {8, "&8-VN proporcionálneho detektora", kNoShortcut, false},
    {9, "&9 VN ACO-sondy", kNoShortcut, false},
    {10, nullptr, kNoShortcut, false},
    {11, "Servisné príkazy pre QRV3", (Qt::CTRL | Qt::Key_M).toCombined(), false},
    {20, nullptr, kNoShortcut, false},
    {21, "&L-Intervaly pri nastavovaní VN ", kNoShortcut, false},
    {22, "&M-Nastavenie spodnej a hornej diskriminácie", kNoShortcut, false},
    {23, "&N-konštanty pre rôzne metódy", (Qt::CTRL | Qt::Key_K).toCombined(), false},
    {28, nullptr, kNoShortcut, false},
    {30, "Zobraz spektrum", (Qt::CTRL | Qt::Key_S).toCombined(), false},
    {31, nullptr, kNoShortcut, false},
    {32, "Štatistika", (Qt::CTRL | Qt::SHIFT | Qt::Key_F12).toCombined(), false},
    {33, "Čakanie ALFA / BETA", kNoShortcut, true},
    {34, "Hranice VN", kNoShortcut, false},
    {35, "Čas režimu UPS", kNoShortcut, false},
    {36, nullptr, kNoShortcut, false},
    {37, "GEAM", kNoShortcut, true},
    {38, "Pb210", kNoShortcut, true},
    {39, "BETA-ALFA metóda", kNoShortcut, true},
    {40, "Po210", kNoShortcut, true},
    {41, "Aerosoly BETA a ALFA", kNoShortcut, true},
    {42, "Metóda BETA - rychlá", kNoShortcut, true},
    {43, "Metóda QRV-3R", kNoShortcut, true},
}};

// The name of service item i: "m21(i)".
QString serviceItemName(int index);

// Captions of the other menus.
struct SimpleMenuEntry {
    const char* item;
    const char* caption;
    int shortcut;
};

// "&Systém": `index` is what the item passes to m1_Click; 0 for an item without an action.
struct SystemMenuEntry {
    const char* item;
    const char* caption;
    int shortcut;
    qint16 index;
};

inline constexpr std::array<SystemMenuEntry, 6> kSystemMenu{{
    {"m12", "&Nastavenia tlačiarne", kNoShortcut, 2},
    {"m13", "&Konfigurácia automatu", (Qt::CTRL | Qt::Key_A).toCombined(), 3},
    {"m14", "&Voľlba portu RS232", kNoShortcut, 4},
    {"m15", "&Ovládací panel", (Qt::CTRL | Qt::Key_O).toCombined(), 0},
    {"m16", nullptr, kNoShortcut, 0},
    {"m17", "&Ukončenie programu", (Qt::CTRL | Qt::Key_X).toCombined(), 7},
}};

// "&Okná", the control array m3 (1 cascade, 2 tile horizontally, 3 tile vertically).
inline constexpr std::array<SimpleMenuEntry, 3> kWindowMenu{{
    {"m3(1)", "&Kaskáda", (Qt::SHIFT | Qt::Key_F5).toCombined()},
    {"m3(2)", "&Dlaždice", (Qt::SHIFT | Qt::Key_F4).toCombined()},
    {"m3(3)", "&Usporiadať ikony", kNoShortcut},
}};

// The pop-ups of the plateau chart ("Graf", g1(1..3)) and of the Ra-226 grid ("Grid"). Their
// shortcuts are only shown: Ctrl+C in a grid belongs to the grid.
inline constexpr std::array<SimpleMenuEntry, 3> kChartPopup{{
    {"g1(1)", "Tisk grafu", kNoShortcut},
    {"g1(2)", "LOG Y-ová osa", kNoShortcut},
    {"g1(3)", "LIN Y-ová osa", kNoShortcut},
}};
inline constexpr std::array<SimpleMenuEntry, 3> kGridPopup{{
    {"gr1", "Kopírovať", (Qt::CTRL | Qt::Key_C).toCombined()},
    {"gr2", "Vložiť", (Qt::CTRL | Qt::Key_V).toCombined()},
    {"gr3", "Zrušiť", (Qt::CTRL | Qt::Key_D).toCombined()},
}};
