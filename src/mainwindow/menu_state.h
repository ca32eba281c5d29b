#pragma once

#include "core/automat_config.h"

#include <QString>

#include <functional>

class QAction;

// The main window's menu items as the two switching procedures see them, found by name
// ("men1", "m2_4", "m21(37)"); nullptr for an item that does not exist, which is passed over.
using MenuItemLookup = std::function<QAction*(const QString& name)>;

// SetMenuState: 0 busy (the four top-level menus off), 1 normal (method items m2_1..m2_8 by the
// GEAM, Pb-210, BETA-ALFA and Po-210 flags, a flag being off only at 0), 2 with the hidden
// method, 3 no detector (every method item m2_1..m2_8 off). Any other mode does nothing. It never
// touches "S&ervis" and its items, nor m2_11, m2_12 and m2_13, whose state start-up and the
// service menu's method switches own.
void ApplyMenuState(const MenuItemLookup& items, qint16 mode, const AutomatConfig& config);

// SetServiceMenuMode: 0 the full service menu, 1 the reduced one for the laboratory operator.
// Any other mode does nothing.
void ApplyServiceMenuMode(const MenuItemLookup& items, qint16 mode);
