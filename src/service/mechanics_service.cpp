/*
 * Drives the service dialog's mode and the dish move. switchOn and switchOff send the mode command
 * and change on_ only when LinkUp is 1 afterwards. An unanswered OFF sets offUnanswered_, which
 * lets mayClose ask the operator. fullSet_, read from IsServiceMode at switch-on, unlocks the
 * options that need the service code.
 */
#include "service/mechanics_service.h"

#include "core/program.h"
#include "core/service_mode.h"

bool MechanicsService::optionEnabled(int option) const {
    if (!on_ || option < 0 || option >= static_cast<int>(kMechanicsOptions.size())) {
        return false;
    }
    // For example, option 2 (ArmUp, needs the code) is enabled only with fullSet_, while option 0
    // (DrawerOut) is enabled whenever on_ is set.
    return fullSet_ || !kMechanicsOptions[static_cast<std::size_t>(option)].needsServiceCode;
}

void MechanicsService::switchOn() {
    // A refused send, or an ON the automat did not answer, leaves every flag as it was.
    if (!SendServiceCommand(Command::ServiceModeOn) || program().link.LinkUp != 1) {
        return;
    }
    on_ = true;
    fullSet_ = IsServiceMode();
    offUnanswered_ = false;
}

void MechanicsService::switchOff() {
    if (!SendServiceCommand(Command::ServiceModeOff)) {
        return;
    }
    if (program().link.LinkUp != 1) {
        offUnanswered_ = true;
        return;
    }
    on_ = false;
    offUnanswered_ = false;
}

ServiceOutcome MechanicsService::send(std::optional<int> option) {
    if (!option || !optionEnabled(*option)) {
        return ServiceOutcome::Done;
    }
    return OutcomeOf(
        SendServiceCommand(kMechanicsOptions[static_cast<std::size_t>(*option)].command));
}

bool MechanicsService::mayClose() {
    if (!on_) {
        return true;
    }
    // The dialog is on and no OFF went unanswered, so it stays open until the operator switches
    // off.
    if (!offUnanswered_) {
        return false;
    }
    return appDialogs().message(
               QStringLiteral("Automat nepotvrdil vypnutie servisného módu a môže v ňom zostať. "
                              "Chcete okno napriek tomu zavrieť ?"),
               QStringLiteral("Pozor"), MsgIcon::Exclamation, MsgButtons::YesNo,
               2) == MsgAnswer::Yes;
}

QStringList DishMoveEntries() {
    QStringList entries;
    // The bound is inclusive: MagazineSize 16 gives 17 entries, "0" to "16", so each position
    // equals its dish number.
    for (int dish = 0; dish <= program().config.MagazineSize; ++dish) {
        entries << QString::number(dish);
    }
    return entries;
}

ServiceOutcome MoveDishFromService(int dish) {
    Program& p = program();
    if (dish < 0 || dish > p.config.MagazineSize) {
        p.statusBar.setText(1, QStringLiteral("Miska č.%1 v zásobníku nie je.").arg(dish));
        return ServiceOutcome::Refused;
    }
    const ServiceOutcome outcome =
        OutcomeOf(SendServiceCommand(Command::MoveDish, static_cast<qint16>(dish)));
    // The pointer is reset whether the command was refused, failed or succeeded.
    appDesktop().setWaitPointer(false);
    return outcome;
}
