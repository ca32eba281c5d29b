#include "mainwindow/form5.h"

#include "core/program.h"
#include "dialogs/dialog_placement.h"

#include <QApplication>
#include <QCloseEvent>
#include <QVBoxLayout>

namespace {
const QColor kLightYellow(255, 255, 192);
const QColor kBlue(0, 0, 255);
const QColor kDarkRed(128, 0, 0);
}  // namespace

// Over every other window of the desktop, the program's dialogs and menus included: the
// countdown must stay readable to its end.
Form5::Form5(QWidget* parent)
    : QWidget(parent, (kToolWindowFlags & ~Qt::WindowCloseButtonHint) | Qt::WindowStaysOnTopHint) {
    setObjectName(QStringLiteral("Form5"));
    setWindowTitle(QStringLiteral("Ukončení programu"));
    setWindowModality(Qt::ApplicationModal);
    setAutoFillBackground(true);
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, kLightYellow);
    setPalette(palette);

    Label1 = new QLabel(this);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label1->setAlignment(Qt::AlignCenter);
    QFont big = DesignFont(QStringLiteral("Arial"), 18, true);
    big.setItalic(true);
    Label1->setFont(big);
    QPalette blue = Label1->palette();
    blue.setColor(QPalette::WindowText, kBlue);
    Label1->setPalette(blue);
    // As wide as the design text, so the window keeps its place while the seconds count down.
    Label1->setMinimumWidth(
        QFontMetrics(big).horizontalAdvance(program().powerSupervision.Label1()) + 8);

    logFault = new QLabel(this);
    logFault->setObjectName(QStringLiteral("logFault"));
    logFault->setAlignment(Qt::AlignCenter);
    logFault->setWordWrap(true);
    QPalette red = logFault->palette();
    red.setColor(QPalette::WindowText, kDarkRed);
    logFault->setPalette(red);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(32, 24, 32, 24);
    layout->addWidget(Label1);
    layout->addWidget(logFault);
    layout->setSizeConstraint(QLayout::SetFixedSize);

    connect(&program().powerSupervision, &PowerSupervision::changed, this, &Form5::follow);
    follow();
    PlaceOnScreen(*this, CentrePlacement);
}

void Form5::follow() {
    const PowerSupervision& s = program().powerSupervision;
    Label1->setText(s.Label1());
    logFault->setText(s.logFault());
    logFault->setVisible(!s.logFault().isEmpty());
    adjustSize();
}

void Form5::closeEvent(QCloseEvent* event) {
    event->ignore();
}

void ShowForm5(QWidget* parent) {
    auto* form = parent->findChild<Form5*>(QString(), Qt::FindDirectChildrenOnly);
    if (form == nullptr) {
        form = new Form5(parent);
    }
    // A menu left open (the service menu opens itself again after its items) would lie over it.
    while (QWidget* popup = QApplication::activePopupWidget()) {
        popup->close();
    }
    form->show();
    form->raise();
    form->activateWindow();
}
