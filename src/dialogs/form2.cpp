/*
 * Builds the notice window: an information icon beside a framed, word-wrapped label whose text is
 * set from outside through Label1, placed at the screen centre.
 */
#include "dialogs/form2.h"

#include "dialogs/dialog_keys.h"
#include "dialogs/dialog_placement.h"

#include <QHBoxLayout>
#include <QStyle>

Form2::Form2(QWidget* parent) : QWidget(parent, kToolWindowFlags) {
    setObjectName(QStringLiteral("Form2"));
    setWindowTitle(QStringLiteral("Správa"));
    // With delete-on-close off, close only hides the window, so the same object and its Label1 can
    // be shown again.
    setAttribute(Qt::WA_DeleteOnClose, false);
    setFixedSize(420, 120);

    auto* picture = new QLabel(this);
    picture->setPixmap(style()->standardIcon(QStyle::SP_MessageBoxInformation).pixmap(48, 48));
    picture->setFixedSize(48, 48);
    Label1 = new QLabel(this);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label1->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    Label1->setAlignment(Qt::AlignCenter);
    Label1->setWordWrap(true);

    MyButton2 = MakeOkKey(*this, QStringLiteral("MyButton2"));

    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(16, 16, 16, 16);
    layout->setSpacing(16);
    layout->addWidget(picture, 0, Qt::AlignVCenter);
    layout->addWidget(Label1, 1);
    // The Ok key stays out of the layout, below the visible area: the window offers no key.
    MyButton2->setGeometry(170, 130, 80, 24);

    connect(MyButton2, &MyButton::Click, this, &QWidget::close);

    PlaceOnScreen(*this, CentrePlacement);
}
