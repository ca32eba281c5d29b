#pragma once

#include "link/command_set.h"
#include "service/service_menu.h"

#include <QStringList>

#include <array>
#include <optional>

// The mechanics service dialog (frm_servis) and the dish move (Posun1) apart from their windows.

// The dialog's options, top to bottom, with the command Ok sends (value bytes 0, 0). The
// movements that can harm the mechanics need the service code as well.
struct MechanicsOption {
    const char16_t* caption;
    Command command;
    bool needsServiceCode;
};
inline constexpr std::array<MechanicsOption, 11> kMechanicsOptions{{
    {u"šuplík vysunúť", Command::DrawerOut, false},
    {u"šuplík zasunúť", Command::DrawerIn, false},
    {u"prenášač hore", Command::ArmUp, true},
    {u"přenášač dolu", Command::ArmDown, true},
    {u"přenášač k zásobníku", Command::ArmToMagazine, false},
    {u"přenášač k sonde", Command::ArmToProbe, false},
    {u"čelusti otvoriť", Command::JawsOpen, false},
    {u"čelusti zatvoriť", Command::JawsClose, false},
    {u"otočiť zásobník o 1 pozíciu", Command::ConveyorStep, true},
    {u"kolotoč", Command::Carousel, true},
    {u"inicializácia dopravníka", Command::InitMechanics, true},
}};

// The automat's service mode as the dialog sees it. It starts off whatever the automat's real
// state, and changes only when the automat answered ON or OFF (LinkUp 1 after the command).
// Off: every option disabled, ON and "Zavrieť" enabled. On: the options enabled (those that
// need it only with the service code), OFF and Ok enabled, "Zavrieť" disabled until an OFF the
// automat did not answer, so the dialog has a way out when the automat stops answering.
class MechanicsService {
public:
    bool serviceModeOn() const { return on_; }
    bool optionEnabled(int option) const;
    bool onEnabled() const { return !on_; }
    bool offEnabled() const { return on_; }
    bool okEnabled() const { return on_; }
    bool closeEnabled() const { return !on_ || offUnanswered_; }

    void switchOn();
    void switchOff();
    // Ok: the command of the selected option; nothing without one. The dialog stays open.
    ServiceOutcome send(std::optional<int> option);
    // Whether "Zavrieť" may close the dialog now. After an unanswered OFF the operator is warned
    // that the automat may still be in service mode and decides. RunState is left alone.
    bool mayClose();

private:
    bool on_ = false;
    bool fullSet_ = false;  // the service code unlocked every option
    bool offUnanswered_ = false;
};

// The dish numbers Posun1 offers, the list position equal to the number: "0" (the dish in the
// measuring position back onto the conveyor) to MagazineSize.
QStringList DishMoveEntries();
// Posun1's Ok: CurrentDishNo := dish, then MoveDish with it; the wait pointer back to the
// arrow. A dish outside 0 to MagazineSize is refused in panel 1 and nothing is sent.
ServiceOutcome MoveDishFromService(int dish);
