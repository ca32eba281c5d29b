#include "detector/plateau_by_hand.h"

#include "core/config_file.h"
#include "core/conversions.h"
#include "core/method_windows.h"
#include "core/program.h"
#include "core/program_end.h"
#include "core/typed_value.h"
#include "detector/plateau_point.h"
#include "detector/plateau_view_ops.h"
#include "link/command_executor.h"
#include "link/held_stop.h"
#include "link/link_probe.h"
#include "link/measured_data.h"
#include "service/service_menu.h"

#include <QScopeGuard>

#include <optional>

namespace {

bool stopped() {
    return program().run.RunState == 2;
}

// The check between the steps of a point: a stop gives the menus back by detector type.
bool ended() {
    if (!stopped()) {
        return false;
    }
    SetMenuState(program().config.DetectorType == 0 ? 3 : 1);
    return true;
}

// The window's text for wrong limits, with what was wrong on a line of its own.
QString wrongLimitsText(const QString& detail = QString()) {
    QString text = QStringLiteral("Sú zle zadané hranice merania VN !");
    if (!detail.isEmpty()) {
        text += QChar(13) + detail;
    }
    return text;
}

void refuseRange(const QString& detail = QString()) {
    appDialogs().message(wrongLimitsText(detail), QStringLiteral("Pozor"), MsgIcon::Critical);
}

// The HV a detector may be given by hand: within the hull of its pairs in "Hranice VN" when it
// has a usable one, else what its supply delivers. A typed 4500 V must not reach a
// scintillation detector whose limits end at 1000 V.
ValueRange allowedHv(PlateauChannel channel) {
    const AutomatConfig& config = program().config;
    std::optional<ServiceValue> kind;
    if (channel == PlateauChannel::Secondary) {
        kind = ServiceValue::SecondaryHv;
    } else if (config.DetectorType == 1) {
        kind = ServiceValue::ScintillationHv;
    } else if (config.DetectorType == 2) {
        kind = ServiceValue::ProportionalHv;
    }
    std::optional<ValueRange> limits;
    if (kind) {
        limits = AllowedRange(*kind, config);
    }
    return limits.value_or(
        ValueRange{0, channel == PlateauChannel::Secondary ? kHighestSecondaryHv : kHighestMainHv});
}

std::optional<QString> outsideAllowedHv(PlateauChannel channel, const HandPlateauRange& range) {
    const ValueRange allowed = allowedHv(channel);
    if (range.start < allowed.min || range.end > allowed.max) {
        return QStringLiteral("VN musí ležať medzi %1 a %2 V.").arg(allowed.min).arg(allowed.max);
    }
    return std::nullopt;
}

// One point at `volts`, counted `seconds`; false when the measurement ended meanwhile. The main
// detector settles 2 s after its HV and rests 0.5 s after the transfer; the secondary channel
// does neither. A count the program had to stop itself is marked on its row `k`.
bool countPoint(PlateauChannel channel, int k, qint16 volts, qint16 seconds) {
    Program& p = program();
    const bool main = channel == PlateauChannel::Main;
    if (main) {
        p.plateau.MainHv = volts;
        if (const auto command = MainHvCommand(p.config.DetectorType)) {
            SendAutomatCommandValue(*command, volts);
        }
    } else {
        p.plateau.AcoHv = volts;
        SendAutomatCommandValue(Command::SetHvSecondary, volts);
    }
    if (ended()) {
        return false;
    }
    if (main) {
        WaitSeconds(2);
    }
    p.counts.MeasuringTime = seconds;
    SendAutomatCommandValue(Command::SetMeasuringTime, seconds);
    if (ended()) {
        return false;
    }
    WaitSeconds(0.2F);
    const std::optional<qint16> overran = CountPlateauPoint(seconds);
    if (ended()) {
        return false;
    }
    WaitSeconds(0.25F);
    SendAutomatCommand(Command::TransferData);
    if (!main && ended()) {
        return false;
    }
    DecodeMeasuredData();
    if (ended()) {
        return false;
    }
    if (main) {
        WaitSeconds(0.5F);
    }
    p.counts.Imp_ACO = main ? p.counts.Imp_HLAV : p.counts.Imp_VEDL;
    p.counts.MeasuringTime = seconds;
    if (ended()) {
        return false;
    }
    const int hvColumn = main ? 1 : 3;
    PlateauView& view = p.plateau.view;
    view.setCell(k, hvColumn, QString::number(volts));
    view.setCell(k, hvColumn + 1, QString::number(p.counts.Imp_ACO));
    if (overran) {
        MarkOverrunPoint(k, hvColumn + 1, *overran, seconds);
    }
    return true;
}

}  // namespace

HandPlateauRange HandPlateauRangeOf(qint16 start, qint16 end) {
    return {start, end, static_cast<qint16>((end - start) / 100)};
}

std::variant<qint16, QString> ReadHandPlateauHv(PlateauChannel channel, HandPlateauLimit limit,
                                                const QString& typed) {
    const ValueRange allowed = allowedHv(channel);
    const QString field =
        (channel == PlateauChannel::Main ? QStringLiteral("VN hlavného detektora, ")
                                         : QStringLiteral("VN vedlajšieho detektora, ")) +
        (limit == HandPlateauLimit::Min ? QStringLiteral("MIN [V]") : QStringLiteral("MAX [V]"));
    const auto read = ReadTypedValue(
        typed, field, {double(allowed.min), double(allowed.max), false, TypedStorage::Whole});
    if (const QString* refusal = std::get_if<QString>(&read)) {
        return wrongLimitsText(*refusal);
    }
    return static_cast<qint16>(std::get<double>(read));
}

std::variant<qint16, QString> ReadHandPlateauTime(const QString& typed) {
    const auto read = ReadTypedValue(
        typed, u"Čas měření, T [s]",
        {double(kServiceTimeRange.min), double(kServiceTimeRange.max), false, TypedStorage::Whole});
    if (const QString* refusal = std::get_if<QString>(&read)) {
        return *refusal;
    }
    return static_cast<qint16>(std::get<double>(read));
}

bool RefusedHvDuringSeries() {
    return RefusedDuringSeries(QStringLiteral(
        "Počas merania série nie je možné meniť VN ani čas merania, plato je možné len prezerať."));
}

void MeasurePlateauByHand(PlateauChannel channel, const HandPlateauRange& range, qint16 seconds) {
    if (RefusedAsProgramEnds() || RefusedHvDuringSeries()) {
        return;
    }
    Program& p = program();
    PlateauState& plateau = p.plateau;
    PlateauView& view = plateau.view;
    // A refused start measures nothing, so the plateau on screen, its range and RunState stay.
    if (range.step <= 0) {
        return refuseRange();
    }
    if (const auto outside = outsideAllowedHv(channel, range)) {
        return refuseRange(*outside);
    }
    p.run.RunState = 0;
    // However the plateau ends, a STOP left unanswered stays in panel 1: the automat may still
    // be counting.
    const auto atEnd = qScopeGuard([mark = UnansweredStopMark()] { ShowUnansweredStop(mark); });
    // The first HV goes out before the time and the start, which stop a count left running: it
    // would go into that count, whose end byte could then come as its answer.
    if (!StopCountThatMayRun()) {
        ended();
        return;
    }
    plateau.HvStart = range.start;
    plateau.HvEnd = range.end;
    plateau.HvStep = range.step;
    view.gridVisible = false;
    ResetPlateauView();
    view.gridVisible = true;
    view.notify();

    p.run.CountPartIndex = 1;
    // Every point is counted this long, whatever an earlier point's count became; the points
    // are counts per this time, which the evaluation and "nastav" divide by.
    p.counts.MeasuringTime = seconds;
    plateau.PlateauCountTime = seconds;

    const int points = std::min((range.end - range.start) / range.step + 1, kPlateauRows);
    view.setPointCount(points);
    view.setRowCount(points + 1);
    view.labelSpacing = 10;
    view.notify();

    const int hvColumn = channel == PlateauChannel::Main ? 1 : 3;
    int k = 1;
    for (int u = range.start; u <= range.end && k <= points; u += range.step, ++k) {
        appPump().processEvents();
        if (stopped()) {
            return;
        }
        view.setCell(k, 0, QString::number(k));
        p.counts.Imp_ACO = 0;
        if (!countPoint(channel, k, static_cast<qint16>(u), seconds)) {
            return;
        }
        const qint32 counts = p.counts.Imp_ACO;
        plateau.PlateauData.at(k, hvColumn) = static_cast<float>(u);
        plateau.PlateauData.at(k, hvColumn + 1) = static_cast<float>(counts);
        auto& point = view.point(k);
        point.label = QString::number(u);
        point.series = {static_cast<float>(counts), std::nullopt, std::nullopt};
        view.notify();
        if (stopped()) {
            return;
        }
    }
    p.run.RunState = 2;
}

void StopPlateauByHand() {
    PressStopKey(IdleStopKey::SendsWhileRunning, [] { program().run.RunState = 2; });
}
