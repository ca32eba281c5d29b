#include "methods/runs/select_standard.h"

#include "core/program.h"

#include <array>

namespace {

constexpr qint16 kScintillation = 1, kProportional = 2;

struct MethodSlot {
    int methodId;
    int slot;  // 1 to 5
    qint16 refusedDetector;
};
constexpr std::array<MethodSlot, 8> kSlots{{
    {1, 2, kProportional},
    {2, 2, kProportional},
    {3, 1, kScintillation},
    {5, 3, kScintillation},
    {6, 4, kProportional},
    {7, 3, kScintillation},
    {9, 2, kProportional},
    {10, 1, kScintillation},
}};

}  // namespace

void SelectStandardForMethod() {
    Program& p = program();
    AutomatConfig& config = p.config;
    for (const MethodSlot& row : kSlots) {
        if (row.methodId != config.MethodId) {
            continue;
        }
        const auto index = static_cast<std::size_t>(row.slot - 1);
        config.SlotHvProportional = config.MainHvTable[index];
        config.SlotHvScintillation = config.MainHvTable[index];
        config.SecondaryHv = config.SecondaryHvTable[index];
        if (config.DetectorType == row.refusedDetector) {
            appDialogs().message(
                QStringLiteral("Pozor, inštalovaný detektor nie je vhodný pre meranie touto "
                               "metódou, v meraní nie je možné pokračovať !"),
                QString(), MsgIcon::Critical);
            p.run.RunState = 2;
        }
        break;
    }
    if (config.DetectorType == kScintillation) {
        config.ProposedHv = config.SlotHvScintillation;
    } else if (config.DetectorType == kProportional) {
        config.ProposedHv = config.SlotHvProportional;
    }
}
