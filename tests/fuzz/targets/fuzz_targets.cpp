/*
 * Holds the table of fuzz targets by name, plus the two helpers every target shares: taking the
 * selector byte off the input, and aborting on a failed property. FindFuzzTarget searches the
 * table in order and returns nullptr for an unknown name.
 */
#include "fuzz_targets.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstdlib>

namespace {

// The size 9 must equal the entries listed; with fewer, the rest would have an empty name and a
// null run.
constexpr std::array<FuzzTarget, 9> kTargets{{
    {"measured_record", FuzzMeasuredRecord},
    {"answer_checks", FuzzAnswerChecks},
    {"automat_cfg", FuzzAutomatConfig},
    {"grid_file", FuzzGridFile},
    {"record_files", FuzzRecordFiles},
    {"plateau_file", FuzzPlateauFile},
    {"mass_correction", FuzzMassCorrection},
    {"numbers", FuzzNumbers},
    {"dish_mca", FuzzDishSpectrum},
}};

}  // namespace

std::span<const FuzzTarget> FuzzTargets() {
    return kTargets;
}

const FuzzTarget* FindFuzzTarget(std::string_view name) {
    const auto* at = std::find_if(kTargets.begin(), kTargets.end(),
                                  [&](const FuzzTarget& t) { return t.name == name; });
    return at == kTargets.end() ? nullptr : at;
}

quint8 TakeSelector(QByteArrayView& input) {
    if (input.isEmpty()) {
        return 0;
    }
    // The byte is consumed so the payload never includes the selector; an empty input gives 0 and
    // stays empty.
    const auto b = static_cast<quint8>(input.front());
    input = input.sliced(1);
    return b;
}

void FuzzPropertyFailed(const char* what) {
    std::fprintf(stderr, "fuzz property failed: %s\n", what);
    std::abort();
}
