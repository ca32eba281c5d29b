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
    MyButton1 = new QPushButton(QStringLiteral("&Ok"), this);
    MyButton1->setObjectName(QStringLiteral("MyButton1"));
    MyButton1->setDefault(true);
    MyButton2 = new QPushButton(QStringLiteral("&Zavrieť"), this);
    MyButton2->setObjectName(QStringLiteral("MyButton2"));
    MyButton2->setAutoDefault(false);

    auto* layout = new QGridLayout(this);
    layout->addWidget(popis, 0, 0, 1, 2);
    layout->addWidget(Text1, 1, 0, 1, 2);
    layout->addWidget(MyButton1, 2, 0);
    layout->addWidget(MyButton2, 2, 1);
    setMinimumWidth(360);

    connect(MyButton1, &QPushButton::clicked, this, &vstupt::accept);
    connect(MyButton2, &QPushButton::clicked, this, &vstupt::reject);
}

void vstupt::accept() {
    program().DialogResult = Text1->text();
    QDialog::accept();
}

void vstupt::reject() {
    program().DialogResult.clear();
    QDialog::reject();
}
