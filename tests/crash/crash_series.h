#pragma once

#include <QString>

#include <array>

// What the crash driver writes, known to the test that checks the files it leaves: the dishes
// of its BETA series, the configuration field and the plateau file that change with each pass.
namespace crash_series {

struct Dish {
    const char* code;
    quint32 counts;  // main counts of a complete count, all inside the window
};
inline constexpr std::array<Dish, 3> kDishes{{{"POZ", 100}, {"KCL", 5000}, {"VZO", 300}}};
inline constexpr int kCountingSeconds = 10;
inline constexpr const char* kSeriesName = "crash";
inline constexpr const char* kPlateauName = "crash.plb";
inline constexpr int kActivitySlot = 4;  // StandardActivity[kActivitySlot] holds the pass number

// Plateau point k (1-100) of pass `pass`: HV and main counts.
inline float plateauHv(int pass, int k) {
    return static_cast<float>(500 + 12 * (k - 1) + pass);
}
inline float plateauCounts(int pass, int k) {
    return static_cast<float>(1000 * pass + k);
}

}  // namespace crash_series
