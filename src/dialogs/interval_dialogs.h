#pragma once

#include "controls/my_button.h"

#include <QCheckBox>
#include <QDialog>
#include <QLineEdit>

#include <array>

// The two timing dialogs of the service menu.

// "Časové intervaly" (ZnS): the interval between measurements and the wait after the HV has
// been set [s]. Opening turns a value above 1000 into 10 in the configuration itself. Ok or
// Enter takes both boxes into memory only, each one number of 0 to 1000 s (what a read keeps),
// halves to even: the file gets them with its next write. A box refused is named with its range
// and nothing is taken. "&Storno", Esc and the close box change nothing more.
class ZnS : public QDialog {
    Q_OBJECT
public:
    explicit ZnS(QWidget* parent = nullptr);

    std::array<QLineEdit*, 2> Text1{};  // MeasureInterval, HvSettleSeconds
    MyButton* Command1_0;               // "&Ok"
    MyButton* Command1_1;               // "&Storno"

private:
    void confirm();
};

// "UPS" (UPS_p): UPS mode and the minutes on battery before the shutdown. Ok or Enter stores
// both (the minutes one number of 1 to 300, which start-up lets stand, halves to even), hides
// the power panels when the mode is off, gives the UPS timer the new interval (a running timer
// starts its count anew) and writes AUTOMAT.CFG. Minutes refused are named with their range and
// nothing is stored. The close box and Esc change nothing.
class UPS_p : public QDialog {
    Q_OBJECT
public:
    explicit UPS_p(QWidget* parent = nullptr);

    QCheckBox* Check1;  // "Režim UPS zapnutý"
    QLineEdit* Text1;   // minutes; digits and "." only, at most 4 characters
    MyButton* MyButton1;

private:
    void confirm();
};
