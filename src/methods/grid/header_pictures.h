#pragma once

#include "core/method_layout.h"

#include <QImage>

// The small picture a header cell may carry: the symbol rho with subscript U (19 x 34 pixels)
// over Mereni1's uranium concentration. Empty without a GUI application, which draws text.
QImage HeaderPictureImage(HeaderPicture picture);
