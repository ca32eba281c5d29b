#include "sim_scenario.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace automatsim {

namespace {

template <typename T>
std::optional<T> entry(const std::map<int, T>& table, int dish) {
    if (const auto it = table.find(dish); it != table.end()) {
        return it->second;
    }
    return std::nullopt;
}

quint32 toCount(double value) {
    constexpr double max = std::numeric_limits<quint32>::max();
    return static_cast<quint32>(std::llround(std::clamp(value, 0.0, max)));
}

}  // namespace

DishCounts countsFor(const Scenario& scenario, int dish, double counted, int set) {
    // A dish's own entry wins over the defaults of dish 0, whichever kind either is.
    const auto rate = [&](int key) { return entry(scenario.mainRate, key); };
    const auto fixed = [&](int key) { return entry(scenario.mainCounts, key); };
    std::optional<quint32> fixedMain = fixed(dish);
    std::optional<double> mainRate = fixedMain ? std::nullopt : rate(dish);
    if (!fixedMain && !mainRate) {
        fixedMain = fixed(0);
        mainRate = fixedMain ? std::nullopt : rate(0);
    }

    DishCounts counts;
    if (fixedMain) {
        const double share = set > 0 ? std::min(1.0, counted / set) : 1.0;
        counts.main = toCount(*fixedMain * share);
    } else {
        counts.main = toCount(mainRate.value_or(0.0) * counted);
    }
    const auto secondary = entry(scenario.secondaryRate, dish);
    counts.secondary =
        toCount(secondary.value_or(entry(scenario.secondaryRate, 0).value_or(0.0)) * counted);
    return counts;
}

}  // namespace automatsim
