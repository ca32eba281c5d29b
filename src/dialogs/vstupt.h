#pragma once

#include "controls/my_button.h"

#include <QDialog>
#include <QLabel>
#include <QLineEdit>

// The one-line text input behind AskText. Ok or Enter answers the typed text through
// DialogResult; "&Zavrieť", Esc and the close box answer an empty text (cancel). Typed
// characters outside the accepted set are dropped without a sound; a paste is filtered alike.
class vstupt : public QDialog {
    Q_OBJECT
public:
    explicit vstupt(QWidget* parent = nullptr);

    QLabel* popis;
    QLineEdit* Text1;
    MyButton* MyButton1;
    MyButton* MyButton2;

    // The most characters that may be typed; 0 for no limit. A longer preset stays whole.
    void setLengthLimit(int characters);
    // The prompt above the line; a CR of the old texts breaks it into lines.
    void setPrompt(const QString& prompt);

    void accept() override;
    void reject() override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    int lengthLimit_ = 0;
};

// Whether the input line takes the character: every letter that Windows-1250 holds (all the
// Slovak and Czech ones among them, ä ô ľ ĺ ň ť ď ó too), Backspace, Tab, space, ( ) , - . / : _
// and the digits. Other signs and characters the result files cannot hold are refused.
bool IsAcceptedInputChar(QChar c);

// The most characters a dish cell's text dialog takes in a grid column: sample number 10,
// description 100, counting time 5, repetitions 1, column 9 six; 0 (no limit) elsewhere.
int CellTextLimit(int column);
