#pragma once

#include "controls/my_button.h"

#include <QDialog>

class QComboBox;
class QLabel;

// "Posun misiek": brings the chosen dish of the magazine into the measuring position, or with
// dish 0 puts the dish there back onto the conveyor. Ok moves and stays open for the next dish;
// "&Zavrieť" closes and gives the main window the focus; Esc closes. The list offers 0 to
// MagazineSize as it stands when the window opens; typing picks an entry, so Ok always has one.
class Posun1 : public QDialog {
    Q_OBJECT
public:
    explicit Posun1(QWidget* parent = nullptr);

    QLabel* Label1;
    QComboBox* Combo1;
    MyButton* MyButton1;  // "&Ok"
    MyButton* MyButton2;  // "&Zavrieť"

    void MyButton1_Click();
    void MyButton2_Click();
    // Esc: closes, unless a dish is moving.
    void reject() override;

private:
    bool moving_ = false;
};
