/*
 * Drives the automat through the main detector's plateau measurement and the secondary channel's
 * working-point search. MeasurePlateau steps the main HV from HvStart to HvEnd in hundredths of
 * the range. At each point it counts for a fixed time and fills PlateauData columns 1-2 and the
 * view's table and chart. FindSecondaryWorkingPoint steps the secondary HV, filling columns 3-4,
 * until the count reaches a threshold, and keeps the step before it as SecondaryHv. Both check
 * RunState for 2 after each command or wait, and unwind as soon as the run is stopped.
 */
#include "detector/measure_plateau.h"

#include "core/conversions.h"
#include "core/numbers.h"
#include "core/program.h"
#include "detector/plateau_point.h"
#include "detector/plateau_view_ops.h"
#include "link/command_executor.h"
#include "link/measured_data.h"

#include <cmath>
#include <optional>

namespace {

// RunState 2 means the run was stopped; it is checked after every step that may block.
bool stopped() {
    return program().run.RunState == 2;
}

void setPanel1(const QString& text) {
    program().statusBar.setText(1, text);
}

// The main detector's HV command by detector type; none without a detector.
void setMainHv(qint16 volts) {
    Program& p = program();
    p.plateau.MainHv = volts;
    // Without a command for the detector type, only MainHv is recorded.
    if (const auto command = MainHvCommand(p.config.DetectorType)) {
        SendAutomatCommandValue(*command, volts);
    }
}

// From 500 to 1500 V the step is 10 V; from 500 to 540 V, 0.4 rounds to 0 and the caller rejects
// it.
qint16 hundredthRounded(int from, int to) {
    return static_cast<qint16>(RoundHalfEven((to - from) / 100.0));
}

// Menus back after a plateau run that did not finish.
void leavePlateau(bool stepping) {
    Program& p = program();
    SetMenuState(p.config.DetectorType != 0 ? 1 : 3);
    // PlateauRunActive is set to -1 only once stepping has begun, so only then is it cleared here.
    if (stepping) {
        p.plateau.PlateauRunActive = 0;
    }
}

// How a point's count went: the seconds counted when the program had to stop it itself.
struct PointCount {
    std::optional<qint16> overran;
};

// Counts the standard at the HV just set for `seconds`; nothing when the run ended meanwhile.
std::optional<PointCount> measurePoint(qint16 seconds) {
    Program& p = program();
    // The settling wait depends on the detector: 2 s for type 2; for type 1, except with MethodId
    // 2, MeasureInterval seconds, and only when a comm port is set.
    if (p.config.DetectorType == 2) {
        WaitSeconds(2);
    } else if (p.config.DetectorType == 1 && p.config.MethodId != 2) {
        setPanel1(QStringLiteral("Čekejte prosím, VN se ustaluje na hlavním detektoru: "));
        appPump().processEvents();
        if (p.config.CommPortNumber > 0) {
            WaitSeconds(p.config.MeasureInterval);
        }
    }
    // CountPlateauPoint's result fills overran, which is set only when the program had to stop the
    // count itself.
    const PointCount count{CountPlateauPoint(seconds)};
    if (stopped()) {
        return std::nullopt;
    }
    WaitSeconds(0.25F);
    // The counts are transferred and then decoded, which fills Imp_ACO and the other count values.
    SendAutomatCommand(Command::TransferData);
    DecodeMeasuredData();
    if (stopped()) {
        return std::nullopt;
    }
    WaitSeconds(0.5F);
    if (stopped()) {
        return std::nullopt;
    }
    return count;
}

bool responseTooHigh(const Program& p) {
    // Pulses per second of the time counted: 15000 pulses in 10 s is 1500/s, above both 666.7
    // (type 1) and 1333.3 (type 2).
    const float rate =
        static_cast<float>(p.counts.Imp_ACO) / static_cast<float>(p.counts.MeasuringTime);
    // The counter saturates above 20000 pulses per 30 s (scintillation) or per 15 s.
    return (p.config.DetectorType == 1 && rate >= 20000.0F / 30.0F) ||
           (p.config.DetectorType == 2 && rate >= 20000.0F / 15.0F);
}

}  // namespace

void MeasurePlateau() {
    Program& p = program();
    PlateauView& view = p.plateau.view;
    view.strip.visible = false;
    view.selector.enabled = false;
    view.gridVisible = false;
    // The grid is hidden while the view is reset, then shown again with the empty plot.
    ResetPlateauView();
    view.gridVisible = true;
    view.notify();
    SetMenuState(0);
    appPump().processEvents();

    setMainHv(0);
    if (stopped()) {
        return leavePlateau(false);
    }
    if (p.config.DetectorType == 1) {
        setPanel1(QStringLiteral("Čekejte prosím, Ustaluje se VN na hlavním detektoru"));
        appPump().processEvents();
        WaitSeconds(p.config.HvSettleSeconds);
    } else if (p.config.DetectorType == 2) {
        WaitSeconds(2);
    }
    // A dish number outside 1..MagazineSize falls back to dish 1.
    if (p.run.CurrentDishNo < 1 || p.run.CurrentDishNo > p.config.MagazineSize) {
        p.run.CurrentDishNo = 1;
    }
    SendAutomatCommand(Command::MoveDish, p.run.CurrentDishNo, 0);
    if (stopped()) {
        return leavePlateau(false);
    }
    WaitSeconds(0.5F);
    // A counting time below 1 s becomes 10 s, and this time is also kept as PlateauCountTime.
    if (p.counts.MeasuringTime < 1) {
        p.counts.MeasuringTime = 10;
    }
    p.plateau.PlateauCountTime = p.counts.MeasuringTime;
    SendAutomatCommandValue(Command::SetMeasuringTime, p.counts.MeasuringTime);
    if (stopped()) {
        return leavePlateau(false);
    }
    WaitSeconds(0.25F);
    // RunState is set to 0 once the setup commands have gone through, before the points are
    // counted.
    p.run.RunState = 0;
    p.plateau.PlateauData.clear();

    p.plateau.HvStep = hundredthRounded(p.plateau.HvStart, p.plateau.HvEnd);
    if (p.plateau.HvStep < 1) {
        appDialogs().message(
            QStringLiteral("Krok napětí je příliž malý, zvolte jiné VN-MIN  a VN-MAX."),
            QStringLiteral("Pozor"), MsgIcon::Critical);
        // RunState stays 0: the caller's evaluation finds no working point in the empty
        // plateau and ends the run with its own message.
        return leavePlateau(false);
    }

    // -1 marks the stepping as running; each exit from the loop sets it back to 0 through
    // leavePlateau or directly.
    p.plateau.PlateauRunActive = -1;
    // The range as it stood at the start: a resize of the working-point window recomputes the
    // program's range meanwhile.
    const int hvEnd = p.plateau.HvEnd;
    const int hvStep = p.plateau.HvStep;
    // Every point is counted this long (the automat keeps the time set above), whatever an
    // earlier point's count became; the plateau file and the evaluation take it as the points'.
    const qint16 seconds = p.counts.MeasuringTime;
    int k = 1;
    // At most kPlateauFileRows points are counted, even when the HV range has more steps.
    for (int u = p.plateau.HvStart; u <= hvEnd && k <= kPlateauFileRows; u += hvStep, ++k) {
        appPump().processEvents();
        view.setCell(k, 0, QString::number(k));
        view.setCell(k, 1, QString::number(u));
        view.notify();
        setMainHv(static_cast<qint16>(u));
        // A stop before the count skips the count and unwinds like a failed one.
        const std::optional<PointCount> count = stopped() ? std::nullopt : measurePoint(seconds);
        if (!count) {
            return leavePlateau(true);
        }
        const qint32 counts = p.counts.Imp_ACO;
        view.setCell(k, 2, QString::number(counts));
        if (count->overran) {
            // The cell of a count the program had to stop itself is marked with the seconds it
            // actually ran.
            MarkOverrunPoint(k, 2, *count->overran, seconds);
        }
        p.plateau.PlateauData.at(k, 1) = static_cast<float>(u);
        p.plateau.PlateauData.at(k, 2) = static_cast<float>(counts);
        // The response over the seconds this point really counted.
        const bool tooHigh = responseTooHigh(p);
        // The decode may have changed MeasuringTime; the set time is put back for later points and
        // for the plateau file.
        p.counts.MeasuringTime = seconds;
        if (tooHigh) {
            view.notify();
            appDialogs().message(
                QStringLiteral("Měření plata je přerušeno, odezva je velmi vysoká."),
                applicationTitle(), MsgIcon::Critical);
            // The stop is set here and the function returns directly, without calling
            // leavePlateau.
            p.run.RunState = 2;
            p.plateau.PlateauRunActive = 0;
            return;
        }
        auto& point = view.point(k);
        point.label = GeneralText(p.plateau.PlateauData.at(k, 1));
        // Only the first series value is set, the main channel's counts; the other two stay empty.
        point.series = {p.plateau.PlateauData.at(k, 2), std::nullopt, std::nullopt};
        view.notify();
    }
    p.plateau.PlateauRunActive = 0;
}

namespace {

// One secondary-channel count at `volts`; nothing when the run ended meanwhile.
std::optional<PointCount> countSecondaryAt(qint16 volts) {
    Program& p = program();
    // AcoHv records the secondary HV just commanded.
    p.plateau.AcoHv = volts;
    SendAutomatCommandValue(Command::SetHvSecondary, volts);
    if (stopped()) {
        return std::nullopt;
    }
    SendAutomatCommandValue(Command::SetMeasuringTime, p.config.SecondaryTime);
    if (stopped()) {
        return std::nullopt;
    }
    WaitSeconds(0.2F);
    const PointCount count{CountPlateauPoint(p.config.SecondaryTime)};
    if (stopped()) {
        return std::nullopt;
    }
    WaitSeconds(0.25F);
    SendAutomatCommand(Command::TransferData);
    if (stopped()) {
        return std::nullopt;
    }
    DecodeMeasuredData();
    // MeasuringTime becomes SecondaryTime after the decode; FindSecondaryWorkingPoint restores it
    // afterwards.
    p.counts.MeasuringTime = p.config.SecondaryTime;
    WaitSeconds(0.2F);
    if (stopped()) {
        return std::nullopt;
    }
    return count;
}

void secondaryFailure(const QString& text) {
    Program& p = program();
    CloseSplash();
    appDialogs().message(text, QStringLiteral("Pozor..."), MsgIcon::Critical);
    p.run.RunState = 2;
}

void findSecondary() {
    Program& p = program();
    PlateauView& view = p.plateau.view;
    // The changer moves to dish position 0 for the secondary search.
    p.run.CurrentDishNo = 0;
    SendAutomatCommand(Command::MoveDish, 0, 0);
    if (stopped()) {
        return;
    }
    WaitSeconds(0.2F);
    p.run.RepetitionIndex = 1;
    // The secondary counting time is at least 30 s, and this raised value is kept in the
    // configuration.
    if (p.config.SecondaryTime < 30) {
        p.config.SecondaryTime = 30;
    }
    SendAutomatCommandValue(Command::SetMeasuringTime, p.config.SecondaryTime);
    if (stopped()) {
        return;
    }
    WaitSeconds(0.2F);
    p.run.RunState = 0;
    // A first count at 0 V, whose counts are not stored.
    if (!countSecondaryAt(0)) {
        return;
    }

    const auto& limits = p.config.HvLimits.secondary;
    const qint16 step = hundredthRounded(limits.min, limits.max);
    if (step < 1) {
        secondaryFailure(
            QStringLiteral("Krok napätia vedlajšieho kanála je príliš malý, zvoľte "
                           "iné VN-MIN a VN-MAX."));
        return;
    }
    // The threshold is per minute, scaled to the counting time: 600 per minute over 30 s gives 300
    // counts.
    const double threshold =
        static_cast<double>(p.config.SecondaryThreshold) / 60.0 * p.config.SecondaryTime;
    int k = 1;
    // At most kPlateauRows steps, in columns 3 and 4 beside the main plateau's columns 1 and 2.
    for (int u = limits.min; u <= limits.max && k <= kPlateauRows; u += step, ++k) {
        appPump().processEvents();
        view.setCell(k, 3, QString::number(u));
        p.plateau.PlateauData.at(k, 3) = static_cast<float>(u);
        const std::optional<PointCount> count = countSecondaryAt(static_cast<qint16>(u));
        if (!count) {
            return;
        }
        if (p.link.LinkUp == 0) {
            p.counts.Imp_VEDL *= k;  // demonstration counts rise from point to point
        }
        view.setCell(k, 4, QString::number(p.counts.Imp_VEDL));
        if (count->overran) {
            MarkOverrunPoint(k, 4, *count->overran, p.config.SecondaryTime);
        }
        p.plateau.PlateauData.at(k, 4) = static_cast<float>(p.counts.Imp_VEDL);
        view.notify();
        appPump().processEvents();
        if (p.counts.Imp_VEDL >= threshold) {
            // Reaching the threshold at the first step leaves no lower HV to take, so the HV is
            // set back to 0 and the search fails.
            if (k == 1) {
                p.plateau.AcoHv = 0;
                SendAutomatCommandValue(Command::SetHvSecondary, 0);
                secondaryFailure(
                    QStringLiteral("Vedlajší kanál dosiahol prah už pri VN-MIN, "
                                   "zvoľte nižšie VN-MIN vedlajšieho kanála."));
                return;
            }
            setPanel1(QStringLiteral("Meranie pracovného bodu vedlejšieho kanála je ukončené ..."));
            appPump().processEvents();
            // SecondaryHv becomes the step before the threshold: a threshold first reached at row
            // 5 gives row 4's HV.
            p.config.SecondaryHv = static_cast<qint16>(p.plateau.PlateauData.at(k - 1, 3));
            return;
        }
        if (stopped()) {
            break;
        }
    }
    // Reached when the HV range ran out or the run was stopped: the secondary HV goes back to 0 in
    // both cases.
    p.plateau.AcoHv = 0;
    const qint16 runState = p.run.RunState;
    if (runState == 2) {
        p.run.RunState = 0;  // the HV still goes back to 0 after a stop
    }
    SendAutomatCommandValue(Command::SetHvSecondary, 0);
    // After a stop, RunState is set back to 2 so the caller sees the stop, and no failure message
    // is shown.
    if (runState == 2) {
        p.run.RunState = 2;
        return;
    }
    secondaryFailure(QStringLiteral("Vedlajší kanál nie je nastavený ..."));
}

}  // namespace

void FindSecondaryWorkingPoint() {
    Program& p = program();
    // findSecondary sets MeasuringTime to SecondaryTime; saving it here and restoring it below
    // covers every return path.
    p.plateau.SavedMeasuringTime = p.counts.MeasuringTime;
    findSecondary();
    p.counts.MeasuringTime = p.plateau.SavedMeasuringTime;
}
