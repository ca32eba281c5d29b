#pragma once

#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

// The one-line text input behind AskText. Ok or Enter answers the typed text through
// DialogResult; "&Zavrieť", Esc and the close box answer an empty text (cancel).
class vstupt : public QDialog {
    Q_OBJECT
public:
    explicit vstupt(QWidget* parent = nullptr);

    QLabel* popis;
    QLineEdit* Text1;
    QPushButton* MyButton1;
    QPushButton* MyButton2;

    void accept() override;
    void reject() override;
};
