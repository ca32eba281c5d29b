#pragma once

#include "controls/my_button.h"
#include "dialogs/settings_boxes.h"

#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QTableWidget>

#include <array>
#include <optional>

// "Konštanty pre výpočet A, NVA a NDA" (Stati): the quantiles of the decision threshold (left
// list, "1-a") and of the detection limit (right list, "1-b"), each chosen by its confidence
// level, and the chemical yield. "Uložiť" or Enter stores them and writes AUTOMAT.CFG;
// "Zavrieť", Esc and the close box store nothing.
//
// A list the operator has not moved keeps the stored quantile, also one that is none of the
// three levels; a typed chemical yield must be one number above 0, else a message refuses it
// and nothing is stored.
class Stati : public QDialog {
    Q_OBJECT
public:
    struct Level {
        QStringView text;   // as the list shows it
        float quantile;     // one-sided quantile u of the standard normal distribution
        QStringView uText;  // beside the lists
    };
    static constexpr std::array<Level, 3> kLevels{{
        {u"0,99      ", 2.326f, u"2,326"},
        {u"0,95      ", 1.645f, u"1,645"},
        {u"0,90      ", 1.282f, u"1,282"},
    }};

    explicit Stati(QWidget* parent = nullptr);

    std::array<QTableWidget*, 2> Grid1{};  // QuantileAlpha, QuantileBeta; rows are the levels
    std::array<QLabel*, 2> Label2{};       // the quantile each list stands for, "0.000"
    QLineEdit* Text1;                      // ChemicalYield
    std::array<MyButton*, 2> Command1{};   // "Uložiť", "Zavrieť"

    // The quantile that saving stores for list 0 or 1.
    float quantile(int list) const;

private:
    void showQuantiles();
    void save();

    std::array<float, 2> stored_{};
    std::array<std::optional<float>, 2> chosen_{};  // set by the operator's row changes only
    ShownNumber yield_;
};
