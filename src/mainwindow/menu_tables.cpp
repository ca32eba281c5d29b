/*
 * Finds entries of kMethodMenu by item name, by the index a click passes, or by the window an item
 * shows. Each lookup is a linear search of the table that returns a pointer into it, or nullptr
 * when nothing matches. The file also builds the "m21(i)" service names and maps an entry to its
 * window through the method catalogue.
 */
#include "mainwindow/menu_tables.h"

#include "core/method_catalogue.h"

#include <algorithm>

namespace {

template <typename Predicate>
const MethodMenuEntry* findMethodEntry(Predicate matches) {
    const auto* found = std::find_if(kMethodMenu.begin(), kMethodMenu.end(), matches);
    // The returned pointer points into the constexpr table, so it stays valid for the whole run.
    return found != kMethodMenu.end() ? found : nullptr;
}

}  // namespace

const MethodMenuEntry* methodMenuEntry(QStringView item) {
    return findMethodEntry(
        [item](const MethodMenuEntry& e) { return item == QLatin1String(e.item); });
}

const MethodMenuEntry* methodMenuEntryByIndex(qint16 index) {
    return findMethodEntry([index](const MethodMenuEntry& e) { return e.index == index; });
}

const MethodMenuEntry* methodMenuEntryOfWindow(QStringView window) {
    return findMethodEntry([window](const MethodMenuEntry& e) {
        // An empty query never matches, so items with no window, whose methodMenuWindow is empty,
        // cannot be found this way.
        return !window.isEmpty() && methodMenuWindow(e) == window;
    });
}

QString serviceItemName(int index) {
    return QStringLiteral("m21(%1)").arg(index);
}

QString methodMenuWindow(const MethodMenuEntry& entry) {
    // A methodId of 0 skips the catalogue entirely. Both that case and an id the catalogue does
    // not know give an empty string.
    const MethodRow* method = entry.methodId > 0 ? MethodById(entry.methodId) : nullptr;
    return method != nullptr ? method->window.toString() : QString();
}
