#include "dialogs/form2.h"

#include "dialogs/dialog_keys.h"

#include <QApplication>
#include <QScreen>
#include <QStyle>

Form2::Form2(QWidget* parent)
    : QWidget(parent, Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                          Qt::WindowCloseButtonHint) {
    setObjectName(QStringLiteral("Form2"));
    setWindowTitle(QStringLiteral("Správa"));
    setAttribute(Qt::WA_DeleteOnClose, false);
    setFixedSize(420, 120);

    auto* picture = new QLabel(this);
    picture->setPixmap(style()->standardIcon(QStyle::SP_MessageBoxInformation).pixmap(48, 48));
    picture->setGeometry(16, 36, 48, 48);

    Label1 = new QLabel(this);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label1->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    Label1->setAlignment(Qt::AlignCenter);
    Label1->setWordWrap(true);
    Label1->setGeometry(80, 16, 324, 88);

    MyButton2 = MakeOkKey(*this, QStringLiteral("MyButton2"));
    MyButton2->setGeometry(170, 130, 80, 24);  // below the visible area
    connect(MyButton2, &MyButton::Click, this, &QWidget::close);

    if (const QScreen* screen = QApplication::primaryScreen()) {
        move(screen->availableGeometry().center() - rect().center());
    }
}
