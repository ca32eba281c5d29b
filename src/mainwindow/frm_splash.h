#pragma once

#include "platform/dialogs.h"

#include <QFrame>
#include <QLabel>
#include <QTimer>

// The splash window: title and version above everything while the program starts. lblCompany is
// start-up's status line. The window closes itself Timer1's 3000 ms after it was made, on a
// click anywhere on it, or when another part closes it; closing releases it.
class frmSplash : public QFrame {
    Q_OBJECT
public:
    static constexpr int kShowMs = 3000;

    explicit frmSplash(QWidget* parent = nullptr);

    QLabel* lblProductName;
    QLabel* lblVersion;
    QLabel* lblCompany;
    QLabel* lblComments;  // the comments of the version information: none in this program
    QTimer* Timer1;

    // The fixed line that every resize puts into lblCompany.
    static QString companyLine();

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
};

// "Verze: major.minor.revision", as both windows show it beside applicationTitle().
QString versionText();
