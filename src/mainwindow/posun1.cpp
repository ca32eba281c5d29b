/*
 * Builds the dialog that moves a dish. It holds a combo box of entries from DishMoveEntries, plus
 * Ok and close keys made by DialogKeys and wired to the two click handlers, laid out in a
 * fixed-size grid and centred on the screen. The moving_ flag guards a move: while
 * MoveDishFromService runs, both keys are disabled, and the close key, Esc and a second Ok all
 * return without doing anything.
 */
#include "mainwindow/posun1.h"

#include "dialogs/dialog_keys.h"
#include "dialogs/dialog_placement.h"
#include "service/mechanics_service.h"

#include <QComboBox>
#include <QGridLayout>
#include <QLabel>

Posun1::Posun1(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                          Qt::MSWindowsFixedSizeDialogHint) {
    setObjectName(QStringLiteral("Posun1"));
    setWindowTitle(QStringLiteral("Posun misiek"));

    Label1 = new QLabel(QStringLiteral("Miska č.:"), this);
    Label1->setObjectName(QStringLiteral("Label1_0"));
    Combo1 = new QComboBox(this);
    Combo1->setObjectName(QStringLiteral("Combo1"));
    Combo1->addItems(DishMoveEntries());
    Combo1->setCurrentIndex(0);
    Label1->setBuddy(Combo1);

    const DialogKeys keys(this, &Posun1::MyButton1_Click, &Posun1::MyButton2_Click);
    MyButton1 = keys.ok;
    MyButton2 = keys.close;

    auto* layout = new QGridLayout(this);
    layout->addWidget(Label1, 0, 0);
    layout->addWidget(Combo1, 0, 1);
    layout->addWidget(MyButton1, 1, 0);
    layout->addWidget(MyButton2, 1, 1);
    layout->setSizeConstraint(QLayout::SetFixedSize);

    PlaceOnScreen(*this, CentrePlacement);
}

void Posun1::MyButton1_Click() {
    // A second Ok that arrives while a move is running is ignored instead of starting another
    // move.
    if (moving_) {
        return;
    }
    // The keys stay off until the dish has arrived: the window must not close under its move.
    moving_ = true;
    MyButton1->setEnabled(false);
    MyButton2->setEnabled(false);
    // The combo box's row index is the dish number: row 0 puts the dish back, and row n brings
    // dish n.
    MoveDishFromService(Combo1->currentIndex());
    // The flag is cleared and the keys are turned back on only after the call returns, so the
    // dialog stays open for the next dish.
    moving_ = false;
    MyButton1->setEnabled(true);
    MyButton2->setEnabled(true);
}

void Posun1::MyButton2_Click() {
    if (moving_) {
        return;
    }
    // After the dialog closes, focus goes back to the parent window, if there is one.
    QDialog::reject();
    if (QWidget* main = parentWidget()) {
        main->activateWindow();
        main->setFocus();
    }
}

void Posun1::reject() {
    // The Esc path honours the same guard, so the window cannot close while a dish is moving.
    if (!moving_) {
        QDialog::reject();
    }
}
