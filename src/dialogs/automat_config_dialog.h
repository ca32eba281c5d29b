#pragma once

#include "controls/my_button.h"
#include "dialogs/settings_boxes.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QTableWidget>

#include <array>

// "Konfigurácia automatu" (cfgauto): the instrument's part of the configuration and slots 1 to 4
// of the standards table. It opens for viewing, every field locked; "&Zmeniť" unlocks them and
// becomes "&Uložiť", which takes every field over, writes AUTOMAT.CFG and locks them again.
// Detector, channel count and magazine size unlock only in service mode. "&Ok" (or Esc while
// viewing) closes it and sets the service menu and the working-point window's start key by the
// stored code; it writes nothing. There is no cancel once editing.
//
// The code box "Heslo :" starts empty and never shows the stored code; only what the operator
// types into it replaces the code. Numbers left as shown keep their stored values unrounded; a
// list without a selection keeps its stored value. A typed number must be one number within its
// cell's range, else "&Uložiť" names the cell in a message and takes nothing over: an activity
// above 0, a main HV within the "Hranice VN" of the detector the slot's standard is measured
// with (proportional for slots 1 and 3, scintillation for 2 and 4), a secondary HV within the
// secondary limits, each where set and within what the write keeps (0 to 4500 V, 0 to 1500 V).
class cfgauto : public QDialog {
    Q_OBJECT
public:
    // Grid rows 1 to 4 stand for these slots; row 4 (GEAM) only while GEAM is offered.
    static constexpr int kSlotsShown = 4;
    static constexpr int kGridColumns = 9;

    // While open it answers UnloadCfgautoWithoutSaving: the power-failure shutdown closes it
    // as if cancelled, writing nothing.
    explicit cfgauto(QWidget* parent = nullptr);
    ~cfgauto() override;

    std::array<QCheckBox*, 3> Check2{};      // DetectorType: none, scintillation, proportional
    std::array<QRadioButton*, 2> Option1{};  // ChannelCount: 256, 4096
    QComboBox* Combo2;                       // MagazineSize: "16", "32"
    QComboBox* Combo1;                       // SecondaryTime: "30", "60"
    std::array<QLineEdit*, 2> Text1{};       // DishCount (never shown), SecondaryThreshold
    QCheckBox* Check1;                       // ShowBelowLimit 0 when checked
    QCheckBox* Check3;                       // SaveSpectraFlag
    QTableWidget* Grid1;                     // the standards; table row r - 1 is grid row r
    QLineEdit* Text2;                        // the code, masked, at most 5 characters
    QLineEdit* Text3;                        // the grid's in-cell editor
    std::array<MyButton*, 3> Command1{};  // 0 "&Ok", 2 "&Zmeniť"/"&Uložiť" (1 was never drawn)
    std::array<QLabel*, 8> Label1{};

    bool isEditing() const { return editing_; }
    // The in-cell editor over the current cell, when its column may be edited.
    void openCellEditor();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void fill();
    void Command1_Click(int index);
    void unlock();
    void save();
    void closeWithOk();
    void closeCellEditor(bool keep);
    void setLocked(QWidget& field, bool locked);
    void setLabelUnlocked(int label, bool unlocked);

    QButtonGroup* detectors_;
    QButtonGroup* channels_;
    bool editing_ = false;
    bool codeTyped_ = false;
    int editRow_ = 0;  // the cell under the in-cell editor
    int editColumn_ = 0;
    std::array<std::array<ShownNumber, kGridColumns>, kSlotsShown> shown_{};
};
