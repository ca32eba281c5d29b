#include "dialogs/dialog_keys.h"

#include "dialogs/dialog_placement.h"

namespace {

MyButton* makeKey(QWidget& dialog, const QString& caption, const QString& objectName,
                  const QImage& picture) {
    auto* key = new MyButton(caption, &dialog);
    key->setObjectName(objectName);
    key->setPicture(picture);
    key->setCursor(Qt::PointingHandCursor);
    return key;
}

}  // namespace

MyButton* MakeOkKey(QWidget& window, const QString& objectName) {
    return makeKey(window, QStringLiteral("&Ok"), objectName, MyButton::tickPicture());
}

MyButton* DialogKeys::makeCloseKey(QWidget& dialog) {
    return makeKey(dialog, QStringLiteral("&Zavrieť"), QStringLiteral("MyButton2"),
                   MyButton::crossPicture());
}

void DialogKeys::placeInColumn(int leftTwips) const {
    const QFont font = DesignFont(QStringLiteral("Arial"), 8.25);
    ok->setFont(font);
    close->setFont(font);
    PlaceChild(*ok, leftTwips, 120, kWidthTwips, kHeightTwips);
    PlaceChild(*close, leftTwips, 600, kWidthTwips, kHeightTwips);
}
