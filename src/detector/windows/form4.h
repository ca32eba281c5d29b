#pragma once

#include "controls/my_button.h"

#include <QDialog>
#include <QLineEdit>
#include <QRadioButton>

#include <array>

// "Meranie VN": service staff measure a plateau by hand. The chosen detector's HV steps from
// MIN to MAX by a hundredth of the range, counting T seconds at every step; the points fill the
// working-point window and PlateauData (plateau_by_hand.h). STOP ends a measurement at its next
// check. Closing the window while it measures stops the measurement first and closes once it
// has ended, so no point is counted for a window that is gone.
class Form4 : public QDialog {
    Q_OBJECT
public:
    explicit Form4(QWidget* parent = nullptr);

    std::array<QRadioButton*, 2> SSOption1{};  // main, secondary detector
    // MIN, MAX, dU of the main detector; MIN, MAX, dU of the secondary channel [V].
    std::array<QLineEdit*, 6> Text1{};
    QLineEdit* Text2;                     // counting time per point [s]
    std::array<MyButton*, 3> Command1{};  // "&ŠTART", "&Zavrieť", "S&TOP"

    bool measuring() const { return measuring_; }
    void reject() override;

private:
    void selectDetector(int index);
    void start();

    bool measuring_ = false;
    bool closeWhenEnded_ = false;
};

// Opens Form4 modally and returns once it has closed.
void ShowPlateauMeasurementWindow(QWidget* parent);
