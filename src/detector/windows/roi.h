#pragma once

#include "controls/my_button.h"

#include <QDialog>
#include <QLineEdit>

#include <array>

// "Nastaveníe diskriminácie": the eight channel windows (RoiBounds), measurement and plateau
// window of four method groups. Ok takes every box's leading number (halves to even), corrects
// the windows by the configuration reader's rules, so that none reaches outside channels 1 to
// 1024, and writes AUTOMAT.CFG; "&Zavrieť" keeps everything.
class ROI : public QDialog {
    Q_OBJECT
public:
    explicit ROI(QWidget* parent = nullptr);

    // Text1(0) to Text1(15): box 2i the lower, box 2i + 1 the upper level of one window.
    std::array<QLineEdit*, 16> Text1{};
    MyButton* MyButton1;  // "&Ok"
    MyButton* MyButton2;  // "&Zavrieť"

    // The RoiBounds pair (0 to 7) whose levels the boxes 2i and 2i + 1 hold.
    static int pairOfBoxes(int i);

private:
    void confirm();
};

// Opens ROI modally (the service menu's channel windows item).
void ShowRoiDialog();
