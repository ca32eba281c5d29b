/*
 * Configures the aerosol method's series run as constant tables and hands them to the shared
 * series run. A working-point standard and a settling status are derived at compile time from
 * shared Czech defaults. kAerosolRun references them together with the counted codes and the
 * texts, and Mereni_10 passes it to MeasureSeries.
 */
#include "methods/runs/aerosol_run.h"

#include "methods/runs/run_texts.h"
#include "methods/runs/series_run.h"

namespace {

// Copies kCzechStandard and changes only the fields that differ, so every other Czech default
// carries over unchanged.
constexpr WorkingPointStandardVariant kAerosolStandard = [] {
    WorkingPointStandardVariant v = kCzechStandard;
    v.secondaryChart = {};
    v.plateauSuffix = u".pla";
    v.firstEvaluation = 1;
    v.rejectsHvStart = true;
    v.mainCommand = HvCommand::ProportionalOnly;
    v.noSlotNotice = u"Není definován etalon v konfiguraci automatu.";
    return v;
}();

// Used only after dish 1's set-up, because this run sets no HV on resume (setUp.onResume is
// false).
constexpr HvStatus kSettling{
    .prefix = u"VN na hlavním detektoru U=",
    .shown = ShownHv::MainHv,
    .pattern = u"###0.0",
    .suffix = u" [V] se ustaluje ,čekejte prosím",
    .eventsFirst = true,
    .wait = SettleWait::HvSettleSeconds,
};

}  // namespace

// constinit requires constant initialisation, so the table is complete before any code runs and
// depends on no start-up order.
constinit const RunVariant kAerosolRun{
    .methodId = 10,
    .standardPhaseId = 20,
    .reentryLine = u"Opakovani inic ",
    .codeReading = CodeReading::FirstThree,
    .counted = {u"UCA", u"POZ", u"VZO"},
    .efficiencyCodes = {u"UCA"},
    .plateauCode = u"STA",
    .standard = &kAerosolStandard,
    .setUp = {.onResume = false, .unless = u"STA"},
    .slotHvMain = HvCommand::Proportional,
    .afterDishOneSetUp = kSettling,
    .spectrumSuffix = u".SPA",
    .restartNotice = {.before = u"Měření bylo přerušeno na misce č.:",
                      .after = u"Bude opět odstartováno od 1. misky."},
    .dishInColumn0 = true,
    .seriesQuestion = false,
    .resumeDishAtEndOnly = true,
    .texts = &kCzechRunTexts,
};

bool Mereni_10(MethodWindow& window) {
    return MeasureSeries(window, kAerosolRun);
}
