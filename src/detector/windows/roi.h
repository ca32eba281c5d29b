#pragma once

#include "controls/my_button.h"

#include <QDialog>
#include <QLineEdit>

#include <array>

// "Nastaveníe diskriminácie": the eight channel windows (RoiBounds), measurement and plateau
// window of four method groups. Ok takes every box, one number (halves to even): a lower level
// of 1 to 1024, an upper level from the lower (at least 2) to 1024, so that the decoder sums
// every window as typed and the configuration reader keeps it, and writes AUTOMAT.CFG. A box
// refused is named with its range and nothing is stored. "&Zavrieť" keeps everything.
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
