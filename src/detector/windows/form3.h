#pragma once

#include "controls/my_button.h"

#include <QDialog>
#include <QLineEdit>

#include <array>

// "Hranice VN": the ten HV limits, MIN over MAX, in three frames. Ok takes every box, one number
// (halves to even) within what the next configuration read keeps as it is (a MAX not below its
// MIN; "GEAN" any 16-bit value), and writes AUTOMAT.CFG; a box refused is named with its range
// and nothing is stored. "Zavrieť" keeps everything.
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
