#pragma once

#include "controls/my_button.h"

#include <QDialog>
#include <QRadioButton>
#include <QString>

#include <array>
#include <bitset>

// The sample-code list "vstup": ten codes as option buttons, only those of the method enabled.

inline constexpr int kSampleCodeCount = 10;
// Option index 0 to 9: STA STB VZO VZP POZ KCL URA PBB UCA UCB.
QString SampleCodeOfOption(int index);
// The option index of a code, letter case ignored; -1 for any other text.
int OptionOfSampleCode(const QString& code);

// The options enabled for a method id; ids without a window of their own offer every code but
// UCA and UCB. STB is offered in the Pb-210 window as well, whose run measures its standard.
std::bitset<kSampleCodeCount> OfferedSampleCodes(int methodId);
// The option selected on opening: the preset's code, else the method's usual code, else the
// first offered one; never a disabled option.
int PreselectedSampleCode(const QString& preset, int methodId);

// The keyboard works on the selection, as in an option group of the old desktop: the focus
// starts on the selected option, arrow keys select the next enabled option, Enter answers it.
class vstup : public QDialog {
    Q_OBJECT
public:
    // Enables the options of `methodId` and selects the preset's code by the rules above.
    vstup(const QString& preset, int methodId, QWidget* parent = nullptr);

    std::array<QRadioButton*, kSampleCodeCount> Option1{};
    MyButton* MyButton1;
    MyButton* MyButton2;

    void accept() override;  // DialogResult := the selected code
    void reject() override;  // DialogResult := "" (Zavrieť, Esc, the close box)

protected:
    void keyPressEvent(QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // Selects and focuses the next enabled option in `step`'s direction, wrapping round.
    void moveSelection(int from, int step);
};

// Shows the list modally with the title as caption and returns the chosen code, or the empty
// text when the operator cancelled.
QString ChooseSampleCode(const QString& title, const QString& preset, int methodId);
