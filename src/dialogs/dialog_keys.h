#pragma once

#include "controls/my_button.h"

#include <QImage>
#include <QObject>
#include <QString>

#include <optional>

// The captions of a pair whose dialog names its keys otherwise ("Uložiť", "&Storno").
struct DialogKeyCaptions {
    QString ok = QStringLiteral("&Ok");
    QString close = QStringLiteral("&Zavrieť");
};

// The keys that end the program's dialogs: "&Ok" with the green tick confirms, "&Zavrieť" with
// the red cross closes, both with the pointing hand, as the old dialogs drew them. They are
// children of the dialog itself, so its own placement (a layout or designed places) puts them.
// They answer by Click only: Enter elsewhere, Esc and the close box stay the dialog's own rules.
class DialogKeys {
public:
    using Captions = DialogKeyCaptions;

    // The designed size of one key [twips]: 81 x 25 pixels at 96 dpi.
    static constexpr int kWidthTwips = 1215;
    static constexpr int kHeightTwips = 375;

    // Makes "&Ok" (MyButton1) and "&Zavrieť" (MyButton2) on the dialog; their Click runs onOk
    // and onClose with the dialog as context, so nothing runs once the dialog is gone.
    template <class Dialog, class OnOk, class OnClose>
    DialogKeys(Dialog* dialog, OnOk onOk, OnClose onClose, const Captions& captions = {});

    // The keys of the dish dialogs, as designed: one above the other at `leftTwips`, 120 and 600
    // twips from the top, in Arial 8.25 pt (the weight stays the dialog's).
    void placeInColumn(int leftTwips) const;

    MyButton* const ok;
    MyButton* const close;
};

// "&Ok" alone, for the windows that only confirm; objectName is the one the window gives it.
MyButton* MakeOkKey(QWidget& window, const QString& objectName);

// A key of the same look with a caption and picture of its own (none: caption only).
MyButton* MakeDialogKey(QWidget& window, const QString& caption, const QString& objectName,
                        std::optional<QImage> picture);

template <class Dialog, class OnOk, class OnClose>
DialogKeys::DialogKeys(Dialog* dialog, OnOk onOk, OnClose onClose, const Captions& captions)
    : ok(MakeDialogKey(*dialog, captions.ok, QStringLiteral("MyButton1"), MyButton::tickPicture())),
      close(MakeDialogKey(*dialog, captions.close, QStringLiteral("MyButton2"),
                          MyButton::crossPicture())) {
    QObject::connect(ok, &MyButton::Click, dialog, onOk);
    QObject::connect(close, &MyButton::Click, dialog, onClose);
}
