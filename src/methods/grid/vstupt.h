#pragma once

#include "controls/my_button.h"

#include <QDialog>
#include <QLabel>
#include <QLineEdit>

// The one-line text input behind AskText. Ok or Enter answers the typed text through
// DialogResult; "&Zavrieť", Esc and the close box answer an empty text (cancel).
class vstupt : public QDialog {
    Q_OBJECT
public:
    explicit vstupt(QWidget* parent = nullptr);

    QLabel* popis;
    QLineEdit* Text1;
    MyButton* MyButton1;
    MyButton* MyButton2;

    void accept() override;
    void reject() override;
};
