/*
 * Builds the look shared by the dialogs' keys: MakeDialogKey gives a MyButton child its caption,
 * object name, picture and pointing-hand cursor, MakeOkKey adds the tick to "&Ok", and
 * placeInColumn sets a pair's font and designed places.
 */
#include "dialogs/dialog_keys.h"

#include "dialogs/dialog_placement.h"

MyButton* MakeDialogKey(QWidget& window, const QString& caption, const QString& objectName,
                        std::optional<QImage> picture) {
    auto* key = new MyButton(caption, &window);
    key->setObjectName(objectName);
    key->setPicture(std::move(picture));
    key->setCursor(Qt::PointingHandCursor);
    return key;
}

MyButton* MakeOkKey(QWidget& window, const QString& objectName) {
    return MakeDialogKey(window, QStringLiteral("&Ok"), objectName, MyButton::tickPicture());
}

void DialogKeys::placeInColumn(int leftTwips) const {
    const QFont font = DesignFont(QStringLiteral("Arial"), 8.25);
    ok->setFont(font);
    close->setFont(font);
    // Both keys share the column and size, and 600 − 120 = 480 twips leaves a 105-twip gap below
    // the 375-twip Ok key.
    PlaceChild(*ok, leftTwips, 120, kWidthTwips, kHeightTwips);
    PlaceChild(*close, leftTwips, 600, kWidthTwips, kHeightTwips);
}
