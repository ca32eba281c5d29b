/*
 * Switches the main window's menu items on and off, or shows and hides them, according to a mode
 * number. Each item is reached through the caller's lookup function, and any name it cannot
 * resolve is skipped. ApplyMenuState works on the four top-level menus and the method items m2_1
 * to m2_8, and in mode 1 it also reads the configuration flags listed in kMethodSwitches.
 * ApplyServiceMenuMode shows or hides inclusive spans of service items, whose names come from
 * serviceItemName. Neither function keeps any state, so a call changes only the items its mode
 * names and leaves every other item as it was.
 */
#include "mainwindow/menu_state.h"

#include "core/program.h"
#include "mainwindow/menu_tables.h"
#include "service/service_menu.h"

#include <QAction>

#include <algorithm>
#include <initializer_list>
#include <utility>

namespace {

// ApplyMenuState switches these four as a group: mode 0 turns them off, and modes 1 to 3 turn them
// on.
constexpr const char* kTopMenus[] = {"men1", "men2", "men3", "men4"};
// m2_1 to m2_8 in menu order.
constexpr const char* kFirstMethodItems[] = {"m2_1", "m2_2", "m2_3", "m2_4",
                                             "m2_5", "m2_6", "m2_7", "m2_8"};

// Inclusive ranges of service item indices.
using Ranges = std::initializer_list<std::pair<int, int>>;

// When the lookup returns nullptr, the name is passed over without any effect.
void setEnabled(const MenuItemLookup& items, const char* name, bool enabled) {
    if (QAction* a = items(QLatin1String(name))) {
        a->setEnabled(enabled);
    }
}

// Both ends of each pair are included, so {21, 23} visits m21(21), m21(22) and m21(23). An index
// that has no item, such as 24 to 27, gets nullptr from the lookup and is skipped.
void forServiceItems(const MenuItemLookup& items, Ranges ranges,
                     const std::function<void(QAction&)>& apply) {
    for (const auto& [first, last] : ranges) {
        for (int i = first; i <= last; ++i) {
            if (QAction* a = items(serviceItemName(i))) {
                apply(*a);
            }
        }
    }
}

void enableTopMenus(const MenuItemLookup& items, bool enabled) {
    for (const char* menu : kTopMenus) {
        setEnabled(items, menu, enabled);
    }
}

}  // namespace

void ApplyMenuState(const MenuItemLookup& items, qint16 mode, const AutomatConfig& config) {
    switch (mode) {
        case 0:
            enableTopMenus(items, false);
            break;
        case 1:
            for (const char* item : kFirstMethodItems) {
                setEnabled(items, item, true);
            }
            // The method switches of these items (GEAM, Pb-210, BETA-ALFA, Po-210); the later
            // methods' items keep what their switches gave them.
            for (const MethodSwitch& m : kMethodSwitches) {
                // Only switches whose item is one of m2_1 to m2_8 act here, and a switch for any
                // other item is ignored.
                const bool firstItem = std::any_of(
                    std::begin(kFirstMethodItems), std::end(kFirstMethodItems),
                    [&m](const char* item) { return qstrcmp(item, m.methodItem) == 0; });
                // The flag is read through a pointer to a member of AutomatConfig. The item is
                // turned off only when the flag is exactly 0; any other value leaves it on, as the
                // loop above set it.
                if (firstItem && config.*m.flag == 0) {
                    setEnabled(items, m.methodItem, false);
                }
            }
            // m2_2 ends up off in mode 1 whatever its flag says, and only mode 2 turns it on.
            setEnabled(items, "m2_2", false);
            enableTopMenus(items, true);
            break;
        case 2:
            setEnabled(items, "m2_2", true);
            enableTopMenus(items, true);
            break;
        case 3:
            enableTopMenus(items, true);
            // The top-level menus are turned on before the method items are turned off, so the
            // menus stay usable while every method item is greyed out.
            for (const char* item : kFirstMethodItems) {
                setEnabled(items, item, false);
            }
            break;
        default:
            break;
    }
}

void ApplyServiceMenuMode(const MenuItemLookup& items, qint16 mode) {
    const auto show = [](QAction& a) { a.setVisible(true); };
    const auto hide = [](QAction& a) { a.setVisible(false); };
    switch (mode) {
        case 0:
            // Mode 0 makes the items visible but leaves their enabled state unchanged. Items 11,
            // 30 and 32 are touched by neither mode.
            forServiceItems(items, {{0, 9}, {21, 23}, {33, 43}}, show);
            break;
        case 1:
            // This hide pass also hides 21 and 23, so the next call must run after it. Taken
            // together, mode 1 leaves 0, 21, 23 and 33 visible and hides 1 to 9, 22 and 34 to 43.
            forServiceItems(items, {{1, 9}, {21, 23}, {34, 43}}, hide);
            forServiceItems(items, {{0, 0}, {21, 21}, {23, 23}}, [](QAction& a) {
                a.setVisible(true);
                a.setEnabled(true);
            });
            forServiceItems(items, {{33, 33}}, show);
            break;
        default:
            break;
    }
}
