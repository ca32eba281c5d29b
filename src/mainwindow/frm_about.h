#pragma once

#include "controls/my_button.h"

#include <QDialog>
#include <QFrame>
#include <QLabel>

// The about window of the main window's "?": title, version, a line on the program, the support
// address (a click opens the mail program) and the legal warning. Modeless; Ok closes it.
class frmAbout : public QDialog {
    Q_OBJECT
public:
    explicit frmAbout(QWidget* parent = nullptr);

    static QString supportAddress();

    QLabel* picIcon;
    QLabel* lblTitle;
    QLabel* lblVersion;
    QLabel* lblDescription;
    QLabel* Label1;  // the support address
    QLabel* Picture2;
    QFrame* Line1;
    QLabel* lblDisclaimer;
    MyButton* MyButton2;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
};
