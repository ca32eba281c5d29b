/*
 * Builds the one-line input dialog: a wrapping prompt label above a text field, with Ok and close
 * buttons side by side below, in a grid layout. Both buttons, and Enter in the field, end in the
 * overridden accept or reject. These leave the answer in the program's DialogResult and then close
 * the dialog.
 */
#include "methods/grid/vstupt.h"

#include "app/program.h"

#include <QGridLayout>

vstupt::vstupt(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("vstupt"));
    setWindowTitle(QStringLiteral("Vstup"));
    popis = new QLabel(this);
    popis->setObjectName(QStringLiteral("popis"));
    popis->setWordWrap(true);
    Text1 = new QLineEdit(this);
    Text1->setObjectName(QStringLiteral("Text1"));
    MyButton1 = new MyButton(QStringLiteral("&Ok"), this);
    MyButton1->setObjectName(QStringLiteral("MyButton1"));
    MyButton1->setPicture(MyButton::tickPicture());
    MyButton1->setCursor(Qt::PointingHandCursor);
    MyButton2 = new MyButton(QStringLiteral("&Zavrieť"), this);
    MyButton2->setObjectName(QStringLiteral("MyButton2"));
    MyButton2->setPicture(MyButton::crossPicture());
    MyButton2->setCursor(Qt::PointingHandCursor);

    auto* layout = new QGridLayout(this);
    layout->addWidget(popis, 0, 0, 1, 2);
    layout->addWidget(Text1, 1, 0, 1, 2);
    layout->addWidget(MyButton1, 2, 0);
    layout->addWidget(MyButton2, 2, 1);
    setMinimumWidth(360);

    connect(MyButton1, &MyButton::Click, this, &vstupt::accept);
    connect(MyButton2, &MyButton::Click, this, &vstupt::reject);
    // Enter in the line answers like Ok; the skinned keys are no default buttons.
    connect(Text1, &QLineEdit::returnPressed, this, &vstupt::accept);
}

void vstupt::accept() {
    // The text is stored before QDialog::accept, so a caller that reads DialogResult after the
    // dialog returns sees the typed text.
    program().DialogResult = Text1->text();
    QDialog::accept();
}

void vstupt::reject() {
    // Cleared so that an earlier answer is not read as this one; a cancel therefore reads as an
    // empty text.
    program().DialogResult.clear();
    QDialog::reject();
}
