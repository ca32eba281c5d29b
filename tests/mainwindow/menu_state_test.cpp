// The two menu switches on bare menu items: SetMenuState by mode and method flags, and the full
// or reduced service menu.
#include "mainwindow/menu_state.h"
#include "mainwindow/menu_tables.h"

#include <QAction>

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <set>

namespace {

class Items {
public:
    // Every item starts in the one given state, so a test can tell which items a call switched on
    // or off. The names cover the main menus, their method items and one item per kServiceMenu
    // entry, named by serviceItemName.
    explicit Items(bool enabled) {
        for (const char* name :
             {"men1", "men2", "men3", "men4", "m2_1", "m2_2", "m2_3", "m2_4", "m2_5", "m2_6",
              "m2_7", "m2_8", "m2_10", "m2_11", "m2_12", "m2_13"}) {
            add(QLatin1String(name), enabled);
        }
        for (const ServiceMenuEntry& e : kServiceMenu) {
            add(serviceItemName(e.index), enabled);
        }
    }
    // The returned function captures this, so it is usable only while this Items object lives. A
    // name with no action gives nullptr instead of throwing.
    MenuItemLookup lookup() {
        return [this](const QString& name) -> QAction* {
            const auto found = actions_.find(name);
            return found != actions_.end() ? found->second.get() : nullptr;
        };
    }
    // This collects the whole enabled set so that each expectation checks every item at once,
    // including the ones a call should have left alone.
    std::set<QString> enabled() const {
        std::set<QString> out;
        for (const auto& [name, action] : actions_) {
            if (action->isEnabled()) {
                out.insert(name);
            }
        }
        return out;
    }
    // This gives the indexes of the kServiceMenu entries, not item names, so the expected sets can
    // be written as plain numbers.
    std::set<int> visibleServiceItems() const {
        std::set<int> out;
        for (const ServiceMenuEntry& e : kServiceMenu) {
            if (actions_.at(serviceItemName(e.index))->isVisible()) {
                out.insert(e.index);
            }
        }
        return out;
    }
    // at() throws std::out_of_range for an unknown name, which makes a mistyped item name fail the
    // test loudly.
    QAction& operator[](const QString& name) { return *actions_.at(name); }

private:
    void add(const QString& name, bool enabled) {
        auto action = std::make_unique<QAction>(name);
        action->setEnabled(enabled);
        // Adding a name a second time replaces the earlier action, so a repeated name still leaves
        // only one item.
        actions_[name] = std::move(action);
    }
    std::map<QString, std::unique_ptr<QAction>> actions_;
};

std::set<QString> names(std::initializer_list<const char*> list) {
    std::set<QString> out;
    for (const char* n : list) {
        out.insert(QLatin1String(n));
    }
    return out;
}

// Everything but the named items, of a fully enabled set.
std::set<QString> allBut(const Items& all, std::initializer_list<const char*> off) {
    // Starting from enabled() only yields every item when the Items object was built enabled, as
    // reference is.
    std::set<QString> out = all.enabled();
    for (const char* n : off) {
        out.erase(QLatin1String(n));
    }
    return out;
}

TEST(SetMenuState, SwitchesTheMenusByModeAndMethodFlags) {
    const Items reference(true);
    // The one flags value is written into all four method flags. -1 and 1 both count as on, and 0
    // as off.
    const struct {
        const char* name;
        qint16 mode;
        bool startEnabled;
        qint16 flags;  // GEAM, Pb-210, BETA-ALFA and Po-210 alike
        std::set<QString> enabledAfter;
    } cases[] = {
        {"0 busy", 0, true, 0, allBut(reference, {"men1", "men2", "men3", "men4"})},
        {"1 with every flag off", 1, false, 0,
         names({"men1", "men2", "men3", "men4", "m2_1", "m2_3", "m2_6"})},
        {"1 with every flag on", 1, false, -1,
         names({"men1", "men2", "men3", "men4", "m2_1", "m2_3", "m2_4", "m2_5", "m2_6", "m2_7",
                "m2_8"})},
        {"1: a flag of 1 counts as on", 1, false, 1,
         names({"men1", "men2", "men3", "men4", "m2_1", "m2_3", "m2_4", "m2_5", "m2_6", "m2_7",
                "m2_8"})},
        {"1 turns the hidden method off", 1, true, -1, allBut(reference, {"m2_2"})},
        {"2 with the hidden method", 2, false, 0, names({"men1", "men2", "men3", "men4", "m2_2"})},
        {"3 no detector", 3, true, -1,
         allBut(reference, {"m2_1", "m2_2", "m2_3", "m2_4", "m2_5", "m2_6", "m2_7", "m2_8"})},
        {"7 does nothing", 7, true, 0, reference.enabled()},
    };
    // Each case gets fresh Items in its own start state, so no switch from one case carries into
    // the next.
    for (const auto& c : cases) {
        Items items(c.startEnabled);
        AutomatConfig config;
        config.GeamEnabled = config.Pb210Enabled = config.BetaAlfaEnabled = config.Po210Enabled =
            c.flags;
        ApplyMenuState(items.lookup(), c.mode, config);
        EXPECT_EQ(items.enabled(), c.enabledAfter) << c.name;
    }
}

TEST(SetMenuState, EachFlagSwitchesItsOwnItem) {
    const struct {
        // This is a pointer to a qint16 member, so one loop can clear each flag in turn through
        // config.*f.flag.
        qint16 AutomatConfig::*flag;
        const char* item;
    } flags[] = {
        {&AutomatConfig::GeamEnabled, "m2_4"},
        {&AutomatConfig::Pb210Enabled, "m2_7"},
        {&AutomatConfig::BetaAlfaEnabled, "m2_8"},
        {&AutomatConfig::Po210Enabled, "m2_5"},
    };
    for (const auto& f : flags) {
        Items items(false);
        AutomatConfig config;
        config.GeamEnabled = config.Pb210Enabled = config.BetaAlfaEnabled = config.Po210Enabled =
            -1;
        // Only the selected flag is cleared; the other three stay at -1.
        config.*f.flag = 0;
        ApplyMenuState(items.lookup(), 1, config);
        EXPECT_FALSE(items[QLatin1String(f.item)].isEnabled()) << f.item;
        // Mode 1 with every flag on enables 11 items. Clearing one flag removes just its own item,
        // which leaves 11 - 1 = 10.
        EXPECT_EQ(items.enabled().size(), 10u) << f.item;
    }
}

TEST(SetServiceMenuMode, FullAndReducedServiceMenus) {
    std::set<int> all;
    for (const ServiceMenuEntry& e : kServiceMenu) {
        all.insert(e.index);
    }
    // This is the reduced service menu: 11 indexes out of kServiceMenu.
    const std::set<int> reduced{0, 10, 11, 20, 21, 23, 28, 30, 31, 32, 33};

    // One Items object is reused through the calls below, so each check also covers the change
    // from the previous mode.
    Items items(true);
    ApplyServiceMenuMode(items.lookup(), 1);
    EXPECT_EQ(items.visibleServiceItems(), reduced);
    ApplyServiceMenuMode(items.lookup(), 2);
    EXPECT_EQ(items.visibleServiceItems(), reduced) << "mode 2 changes nothing";
    ApplyServiceMenuMode(items.lookup(), 0);
    EXPECT_EQ(items.visibleServiceItems(), all);
    ApplyServiceMenuMode(items.lookup(), 1);
    EXPECT_EQ(items.visibleServiceItems(), reduced) << "reduced again after full";
}

TEST(SetServiceMenuMode, TheReducedMenuEnablesItsThreeItems) {
    // Starting disabled shows which items the reduced mode enables itself, as opposed to those it
    // only makes visible.
    Items items(false);
    ApplyServiceMenuMode(items.lookup(), 1);
    for (int i : {0, 21, 23}) {
        EXPECT_TRUE(items[serviceItemName(i)].isEnabled()) << i;
    }
    EXPECT_FALSE(items[serviceItemName(33)].isEnabled()) << "shown, its state kept";
}

}  // namespace
