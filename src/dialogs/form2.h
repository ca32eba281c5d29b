#pragma once

#include "controls/my_button.h"

#include <QLabel>
#include <QWidget>

// The notice window "Správa": a picture and a framed, centred text. It offers no key: its Ok
// lies below the visible area and the window closes by itself.
class Form2 : public QWidget {
    Q_OBJECT
public:
    explicit Form2(QWidget* parent = nullptr);

    QLabel* Label1;
    MyButton* MyButton2;
};
