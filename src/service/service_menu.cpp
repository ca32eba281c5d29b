#include "service/service_menu.h"

#include "core/config_file.h"
#include "core/helpers.h"
#include "core/method_layout.h"
#include "core/method_windows.h"
#include "core/numbers.h"
#include "core/program.h"
#include "core/program_end.h"
#include "core/typed_value.h"
#include "detector/mca_data.h"
#include "link/held_stop.h"
#include "link/measured_data.h"

#include <algorithm>
#include <initializer_list>

namespace {

const QString kShuttingDown =
    QStringLiteral("Servisný príkaz nebol vyslaný: po výpadku napájania sa program ukončuje.");
const QString kExiting = QStringLiteral("Servisný príkaz nebol vyslaný: program sa ukončuje.");
const QString kRunning = QStringLiteral("Servisný príkaz nebol vyslaný: prebieha meranie.");
const QString kLineBusy = QStringLiteral(
    "Servisný príkaz nebol vyslaný: automat ešte neodpovedal na predchádzajúci príkaz.");
const QString kMethodsDuringRun =
    QStringLiteral("Metódy merania nie je možné meniť, kým prebieha meranie.");
const QString kNotSent = QStringLiteral(", príkaz nebol vyslaný.");

// The value-entry items: the text window's caption, prompt and preset, what the answer sets
// and which command sends it.
struct ValueEntryItem {
    qint16 index;
    const char16_t* title;
    const char16_t* prompt;
    ServiceValue value;
    Command command;
    qint16 (*preset)(const Program&);
    void (*store)(Program&, qint16);
};

constexpr std::array<ValueEntryItem, 4> kValueEntries{{
    {3, u"VN hlavného SCINT. detektora", u"Vysoké napätie [V]", ServiceValue::ScintillationHv,
     Command::SetHvScintillation, [](const Program& p) { return p.config.SlotHvScintillation; },
     [](Program& p, qint16 hv) {
         p.plateau.MainHv = hv;
         p.config.ProposedHv = hv;
         p.config.SlotHvScintillation = hv;
     }},
    {5, u"Čas měření", u"čas merania [s]", ServiceValue::MeasuringTime, Command::SetMeasuringTime,
     [](const Program& p) { return p.config.ServiceMeasuringTime; },
     [](Program& p, qint16 seconds) {
         p.counts.MeasuringTime = seconds;
         p.config.ServiceMeasuringTime = seconds;
     }},
    {8, u"VN hlavného PROPOR. detektora", u"Vysoké napätie [V]", ServiceValue::ProportionalHv,
     Command::SetHvProportional, [](const Program& p) { return p.config.SlotHvProportional; },
     [](Program& p, qint16 hv) {
         p.plateau.MainHv = hv;
         p.config.ProposedHv = hv;
         p.config.SlotHvProportional = hv;
     }},
    // The prompt is Czech here, as the old menu had it.
    {9, u"VN ACO-sondy", u"Vysoké napětí [V]", ServiceValue::SecondaryHv, Command::SetHvSecondary,
     [](const Program& p) { return p.plateau.AcoHv; },
     [](Program& p, qint16 hv) {
         p.plateau.AcoHv = hv;
         p.config.SecondaryHv = hv;
     }},
}};

// How a refusal names the value: the text window's caption and the unit of its prompt
// ("VN ACO-sondy [V]").
QString fieldOf(ServiceValue value) {
    const auto entry = std::find_if(kValueEntries.begin(), kValueEntries.end(),
                                    [value](const ValueEntryItem& e) { return e.value == value; });
    const QStringView prompt(entry->prompt);
    return QString::fromUtf16(entry->title) + u' ' +
           prompt.mid(prompt.lastIndexOf(u'[')).toString();
}

// A series or a start owning the automat, or a plateau measurement.
bool runInProgress(const Program& p) {
    return SeriesBeingMeasured() || p.plateau.PlateauRunActive != 0;
}

constexpr qint16 kStopItem = 7;

bool refusedNow() {
    if (const auto refusal = ServiceCommandRefusal()) {
        ShowRefusal(*refusal);
        return true;
    }
    return false;
}

ServiceOutcome enterValue(const ValueEntryItem& item) {
    if (refusedNow()) {
        return ServiceOutcome::Refused;
    }
    Program& p = program();
    p.DialogTitle = QString::fromUtf16(item.title);
    p.DialogResult = QString::number(item.preset(p));
    p.DialogPrompt = QString::fromUtf16(item.prompt);
    p.DialogAnswer = AskText(p.DialogPrompt, p.DialogTitle, p.DialogResult);
    if (p.DialogAnswer.isEmpty()) {
        return ServiceOutcome::Done;
    }
    // The exit may have been confirmed, the power failed or a series started while the value
    // was asked: a value that would not go out is not stored either.
    if (refusedNow()) {
        return ServiceOutcome::Refused;
    }
    const auto read = ReadServiceValue(p.DialogAnswer, item.value, p.config);
    if (const QString* refusal = std::get_if<QString>(&read)) {
        appDialogs().message(*refusal, QStringLiteral("Pozor"), MsgIcon::Exclamation);
        return ServiceOutcome::Done;
    }
    const qint16 value = std::get<qint16>(read);
    item.store(p, value);
    const CommandValueBytes bytes = commandValueBytes(value);
    return OutcomeOf(SendServiceCommand(item.command, bytes.high, bytes.low));
}

ServiceOutcome transferIntoSpectrumWindow() {
    if (refusedNow()) {
        return ServiceOutcome::Refused;
    }
    Program& p = program();
    for (auto& curve : p.counts.CountsMatrix) {
        curve.fill(0);
    }
    // A long record is held as 1024 channels; the window draws what is held.
    if (p.config.ChannelCount == 4096) {
        p.config.ChannelCount = 1024;
    }
    Ask(p.requests.ShowSpectrumWindow);
    const std::optional<CommandEnd> end = SendServiceCommand(Command::TransferData);
    const MeasuredDataEnd decoded = DecodeMeasuredData();
    p.link.AnswerBuffer.clear();
    // Room for the spectrum: the four alpha/beta windows minimise themselves.
    for (const char* name : kAlphaBetaWindows) {
        if (p.methodWindows.isLoaded(QLatin1String(name))) {
            p.methodWindows.get(QLatin1String(name)).requestClose();
        }
    }
    p.spectrum.SpectrumVisible = {1, 0, 0, 0, 0};
    const SpectrumCopy spectrum = SpectrumCopyOf(p);
    Ask(p.requests.DrawSpectrum, spectrum, SpectrumLabelTexts(spectrum));
    return decoded == MeasuredDataEnd::Failed ? ServiceOutcome::Failed : OutcomeOf(end);
}

ServiceOutcome showLastDishSpectrum() {
    Program& p = program();
    Ask(p.requests.ShowSpectrumWindow);
    const SpectrumCopy spectrum = RepetitionsSpectrum(p.run.ReceivedMatrix, p.counts.MeasuringTime);
    p.spectrum.SpectrumVisible.fill(1);
    Ask(p.requests.DrawSpectrum, spectrum, SpectrumLabelTexts(spectrum));
    return ServiceOutcome::Done;
}

ServiceOutcome startCount() {
    if (refusedNow()) {
        return ServiceOutcome::Refused;
    }
    const std::optional<CommandEnd> end = SendServiceCommand(Command::StartCount);
    if (end) {
        // Whatever the count's outcome: "Stop" sends STOP only in this state.
        program().run.RunState = 1;
    }
    return OutcomeOf(end);
}

// The hull of the usable pairs, never below 0 V. A pair that was never filled in (0 and 0) is
// no range.
std::optional<ValueRange> hull(std::initializer_list<AutomatConfig::HvRange> pairs) {
    std::optional<ValueRange> range;
    for (const AutomatConfig::HvRange& pair : pairs) {
        if (pair.max < pair.min || pair.max <= 0) {
            continue;
        }
        const qint32 low = std::max<qint32>(0, pair.min);
        range = range
                    ? ValueRange{std::min(range->min, low), std::max<qint32>(range->max, pair.max)}
                    : ValueRange{low, pair.max};
    }
    return range;
}

}  // namespace

std::optional<QString> ServiceCommandRefusal() {
    const Program& p = program();
    if (ProgramEndBegun()) {
        return ShutdownBegun() ? kShuttingDown : kExiting;
    }
    if (runInProgress(p)) {
        return kRunning;
    }
    if (p.link.CommandInProgress) {
        return kLineBusy;
    }
    return std::nullopt;
}

std::optional<CommandEnd> SendServiceCommand(Command command, qint16 valueHigh, qint16 valueLow) {
    if (refusedNow()) {
        return std::nullopt;
    }
    Program& p = program();
    if (p.run.RunState == 2) {
        p.run.RunState = 0;
    }
    if (command == Command::MoveDish) {
        p.run.CurrentDishNo = valueHigh;
    }
    return SendAutomatCommand(command, valueHigh, valueLow);
}

ServiceOutcome OutcomeOf(std::optional<CommandEnd> end) {
    if (!end) {
        return ServiceOutcome::Refused;
    }
    switch (*end) {
        case CommandEnd::Success:
        case CommandEnd::Demonstration:
        case CommandEnd::Stopped:
            return ServiceOutcome::Done;
        default:
            return ServiceOutcome::Failed;
    }
}

std::optional<ValueRange> AllowedRange(ServiceValue value, const AutomatConfig& config) {
    const auto& limits = config.HvLimits;
    switch (value) {
        case ServiceValue::ScintillationHv:
            return hull({limits.scintAlfa4, limits.scintGean});
        case ServiceValue::ProportionalHv:
            return hull({limits.propAlfa5, limits.propBeta});
        case ServiceValue::SecondaryHv:
            return hull({limits.secondary});
        case ServiceValue::MeasuringTime:
            return kServiceTimeRange;
    }
    return std::nullopt;
}

std::variant<qint16, QString> ReadServiceValue(const QString& answer, ServiceValue value,
                                               const AutomatConfig& config) {
    const std::optional<ValueRange> range = AllowedRange(value, config);
    if (!range) {
        const QString whose =
            value == ServiceValue::ScintillationHv  ? QStringLiteral("scintilačný detektor")
            : value == ServiceValue::ProportionalHv ? QStringLiteral("proporcionálny detektor")
                                                    : QStringLiteral("vedľajší kanál");
        return QStringLiteral("Hranice VN pre %1 nie sú nastavené (Servis - Hranice VN)")
                   .arg(whose) +
               kNotSent;
    }
    const auto read =
        ReadTypedValue(answer, fieldOf(value),
                       {double(range->min), double(range->max), false, TypedStorage::Whole});
    if (const QString* refusal = std::get_if<QString>(&read)) {
        return *refusal + QStringLiteral(" Príkaz nebol vyslaný.");
    }
    return static_cast<qint16>(std::get<double>(read));
}

std::optional<ServiceOutcome> RunServiceItem(qint16 index) {
    const auto entry = std::find_if(kValueEntries.begin(), kValueEntries.end(),
                                    [index](const ValueEntryItem& e) { return e.index == index; });
    if (entry != kValueEntries.end()) {
        return enterValue(*entry);
    }
    switch (index) {
        case 1:
            return OutcomeOf(SendServiceCommand(Command::InitMechanics));
        case 4:
            return transferIntoSpectrumWindow();
        case 6:
            return startCount();
        case kStopItem: {
            // Also inside a running count's wait: this is the item that stops it. Inside
            // another exchange (a probe, an answer, a record, STOP's own wait) its STOP would
            // read that exchange's bytes as its answer: it is held until the answer is there.
            // A series or a start is stopped wherever the press finds it, between its counts
            // (RunState 0 then) and after an exchange it was held through alike.
            PressStopKey(IdleStopKey::SendsWhileRunning, [] {
                if (SeriesBeingMeasured()) {
                    program().run.RunState = 2;
                }
            });
            return ServiceOutcome::Done;
        }
        case 30:
            return showLastDishSpectrum();
        default:
            return std::nullopt;
    }
}

bool ServiceItemRefusedAsProgramEnds(qint16 index) {
    return index != kStopItem && ProgramEndBegun() && refusedNow();
}

void SetEfficiencyNoticeWaits(bool waits) {
    AutomatConfig& config = program().config;
    config.EfficiencyNoticeMode = waits ? -1 : 0;
    config.EfficiencyNoticeModePar5 = config.EfficiencyNoticeMode;
    ConfigFileIO(kConfigWrite);
}

const MethodSwitch* MethodSwitchOfItem(qint16 serviceItem) {
    const auto found =
        std::find_if(kMethodSwitches.begin(), kMethodSwitches.end(),
                     [serviceItem](const MethodSwitch& m) { return m.serviceItem == serviceItem; });
    return found != kMethodSwitches.end() ? &*found : nullptr;
}

bool SetMethodOffered(const MethodSwitch& method, bool offered) {
    Program& p = program();
    // A run writes into its window and finds its keys by MethodId: neither may change under it.
    if (runInProgress(p)) {
        ShowRefusal(kMethodsDuringRun);
        return false;
    }
    if (!offered) {
        const QString window = QLatin1String(method.window);
        if (p.methodWindows.isLoaded(window)) {
            p.methodWindows.get(window).requestClose();
            const MethodLayout* layout = FindMethodLayout(window);
            const bool unloads = layout == nullptr || layout->closing == Closing::Unload;
            if (unloads && p.methodWindows.isLoaded(window)) {
                return false;
            }
        }
        p.config.MethodId = 1;
    }
    p.config.*method.flag = offered ? -1 : 0;
    ConfigFileIO(kConfigWrite);
    return true;
}
