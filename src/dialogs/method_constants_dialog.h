#pragma once

#include "controls/my_button.h"
#include "dialogs/settings_boxes.h"

#include <QDialog>
#include <QLineEdit>

#include <array>
#include <vector>

// "Parametre pro jednotlivé metódy merania" (Kon_m): the constants the evaluations read, in
// seven frames, and the relative uncertainty s of six methods. "&Ok" or Enter takes every box
// back, titles the uncertainty columns of the method windows "KSN" or "NMP" and writes
// AUTOMAT.CFG; "&Zavrieť", Esc and the close box take nothing. A box left as shown keeps its
// stored value unrounded. A typed text must be one number (a decimal comma is a point) within
// the box's range: efficiencies, masses and activities above 0, background counts, times and
// rates not below 0, and no more than the eight-character box shows. A box that is not so is
// named in a message, gets the focus, and nothing is stored.
class Kon_m : public QDialog {
    Q_OBJECT
public:
    explicit Kon_m(QWidget* parent = nullptr);

    // The boxes under their old names; Text2(0) and Text4 are never shown.
    std::array<QLineEdit*, 6> Text2{};
    std::array<QLineEdit*, 3> Text3{};
    QLineEdit* Text4 = nullptr;
    std::array<QLineEdit*, 14> Text5{};
    MyButton* MyButton1;  // "&Ok"
    MyButton* MyButton2;  // "&Zavrieť"

private:
    void confirm();

    struct Box {
        QLineEdit* edit;
        ShownNumber shown;
    };
    std::vector<Box> boxes_;  // in the order of the table of boxes
};
