#pragma once

#include "controls/my_button.h"

#include <QDialog>
#include <QRadioButton>
#include <QString>

#include <array>

// The standard choice "vstupe": the names of calibration slots 1 to 4, of which only the slot
// of the method is enabled and selected; Ok answers that slot's 20-character name.

inline constexpr int kStandardOptionCount = 4;
// The option (slot - 1) of a method id; -1 when the method has none, which leaves every option
// disabled and the first one selected.
int StandardOptionOfMethod(int methodId);

class vstupe : public QDialog {
    Q_OBJECT
public:
    explicit vstupe(int methodId, QWidget* parent = nullptr);

    std::array<QRadioButton*, kStandardOptionCount> Option1{};
    MyButton* MyButton1;
    MyButton* MyButton2;

    void accept() override;  // DialogResult := the selected slot's name, all 20 characters
    void reject() override;  // DialogResult := "" ("Zavrieť", the close box)

protected:
    void keyPressEvent(QKeyEvent* event) override;
};

// Shows the choice modally with the title as caption; returns the chosen slot's name, or the
// empty text when the operator cancelled.
QString ChooseStandard(const QString& title, int methodId);
