/*
 * Loads the active method's calibration slot into the config's slot voltages and picks ProposedHv
 * by the installed detector type.
 */
#include "methods/runs/select_standard.h"

#include "core/method_catalogue.h"
#include "core/program.h"

namespace {

constexpr qint16 kScintillation = 1, kProportional = 2;

}  // namespace

void SelectStandardForMethod() {
    Program& p = program();
    AutomatConfig& config = p.config;
    if (const MethodRow* method = MethodById(config.MethodId);
        method != nullptr && method->standardSlot > 0) {
        // Slots are numbered from 1, so slot 3 reads table index 2.
        const auto index = static_cast<std::size_t>(method->standardSlot - 1);
        config.SlotHvProportional = config.MainHvTable[index];
        config.SlotHvScintillation = config.MainHvTable[index];
        config.SecondaryHv = config.SecondaryHvTable[index];
        if (config.DetectorType == method->refusedDetector) {
            appDialogs().message(
                QStringLiteral("Pozor, inštalovaný detektor nie je vhodný pre meranie touto "
                               "metódou, v meraní nie je možné pokračovať !"),
                QString(), MsgIcon::Critical);
            // The voltages above and ProposedHv are still set; the refusal shows only as RunState
            // 2.
            p.run.RunState = 2;
        }
    }
    // Any other detector type leaves ProposedHv as it was.
    if (config.DetectorType == kScintillation) {
        config.ProposedHv = config.SlotHvScintillation;
    } else if (config.DetectorType == kProportional) {
        config.ProposedHv = config.SlotHvProportional;
    }
}
