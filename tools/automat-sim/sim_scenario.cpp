/*
 * Turns a scenario's per-dish tables into the main and secondary counts of a count. Lookups fall
 * back from the dish's own entry to dish 0, and fixed main counts are tried before a main rate.
 * The result is scaled by the plateau's HV share when a plateau is set, and clamped into quint32.
 */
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
    // Negative values give 0 and values past the quint32 range give its maximum; the rest round to
    // nearest.
    return static_cast<quint32>(std::llround(std::clamp(value, 0.0, max)));
}

}  // namespace

// The share of the full main rate at `hv` on the scenario's plateau.
double plateauShare(const Scenario::Plateau& plateau, int hv) {
    if (hv < plateau.kneeStart) {
        return 0.0;
    }
    if (hv < plateau.kneeEnd) {
        // With kneeStart 1000 and kneeEnd 1200, 1100 V gives 0.5; when the two are equal this line
        // is never reached.
        return double(hv - plateau.kneeStart) / (plateau.kneeEnd - plateau.kneeStart);
    }
    // 1400 V with kneeEnd 1200 gives 1.02.
    return 1.0 + 0.01 * (hv - plateau.kneeEnd) / 100.0;
}

DishCounts countsFor(const Scenario& scenario, int dish, double counted, int set, int mainHv,
                     int secondaryHv) {
    // A dish's own entry wins over the defaults of dish 0, whichever kind either is.
    const auto rate = [&](int key) { return entry(scenario.mainRate, key); };
    const auto fixed = [&](int key) { return entry(scenario.mainCounts, key); };
    // A dish's own rate beats dish 0's fixed counts, because dish 0 is consulted only when the
    // dish has neither entry.
    std::optional<quint32> fixedMain = fixed(dish);
    std::optional<double> mainRate = fixedMain ? std::nullopt : rate(dish);
    if (!fixedMain && !mainRate) {
        fixedMain = fixed(0);
        mainRate = fixedMain ? std::nullopt : rate(0);
    }

    const double hvShare = scenario.plateau ? plateauShare(*scenario.plateau, mainHv) : 1.0;
    const bool secondaryOn =
        !scenario.plateau || secondaryHv >= scenario.plateau->secondaryThreshold;

    DishCounts counts;
    if (fixedMain) {
        // A stopped count gets counted/set of the fixed counts, capped at 1: 4000 counts, 25 s of
        // 100 s gives 1000; set 0 gives all.
        const double share = set > 0 ? std::min(1.0, counted / set) : 1.0;
        counts.main = toCount(*fixedMain * share * hvShare);
    } else {
        counts.main = toCount(mainRate.value_or(0.0) * counted * hvShare);
    }
    const auto secondary = entry(scenario.secondaryRate, dish);
    // The dish's entry, else dish 0's, else no secondary counts.
    const double secondaryRate = secondary.value_or(entry(scenario.secondaryRate, 0).value_or(0.0));
    counts.secondary = secondaryOn ? toCount(secondaryRate * counted) : 0;
    return counts;
}

}  // namespace automatsim
