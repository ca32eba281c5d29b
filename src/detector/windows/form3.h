#pragma once

#include "controls/my_button.h"

#include <QDialog>
#include <QLineEdit>

#include <array>

// "Hranice VN": the ten HV limits, MIN over MAX, in three frames. Ok takes every box's leading
// number (halves to even) and writes AUTOMAT.CFG; "Zavrieť" keeps everything. The dialog checks
// nothing beyond its key filter: the next configuration read corrects what is out of range.
class Form3 : public QDialog {
    Q_OBJECT
public:
    explicit Form3(QWidget* parent = nullptr);

    std::array<QLineEdit*, 10> Text1{};  // Text1(0) to Text1(9), indexed as the limits
    MyButton* MyButton1;                 // "&Ok"
    MyButton* MyButton2;                 // "&Zavrieť"

    // Whether a typed character gets into a box: digits, Backspace, "(", ")", "-", ".", "=",
    // "p". Pasted text is not filtered.
    static bool acceptsTypedCharacter(QChar c);

private:
    void confirm();
};

// Opens Form3 modally (the service menu's "HV limits" item).
void ShowHvLimitsDialog();
