#pragma once

#include "service/mechanics_service.h"

#include <QDialog>

#include <array>

class QButtonGroup;
class QLabel;
class QPushButton;
class QRadioButton;

// "SERVISNÍ PŘÍKAZY PRO MECHANIKU QRV3": a borderless window with the title strip "SERVIS QRV3",
// the eleven mechanics options on the left and "Servisný mód ON", "Servisný mód OFF", "Ok" and
// "&Zavrieť" (the default button) on the right. Its state is MechanicsService's; while a command
// runs every key is off, so the window cannot close under its own command.
class frm_servis : public QDialog {
    Q_OBJECT
public:
    explicit frm_servis(QWidget* parent = nullptr);

    QLabel* Label1;
    std::array<QRadioButton*, 11> Option1{};
    std::array<QPushButton*, 3> Command1{};  // ON, OFF, Ok
    QPushButton* Command2;                   // "&Zavrieť"

    const MechanicsService& session() const { return session_; }

    void Command1_Click(int index);
    void Command2_Click();

    // Esc follows "&Zavrieť".
    void reject() override;

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    template <class Step>
    void whileBusy(Step step);
    void refresh();
    std::optional<int> selectedOption() const;

    MechanicsService session_;
    QButtonGroup* options_;
    bool busy_ = false;
    bool closing_ = false;
};
