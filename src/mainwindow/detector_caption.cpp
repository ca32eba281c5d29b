/*
 * Appends a name to a fixed caption prefix according to the detector type; a negative type falls
 * through every branch and leaves only the prefix.
 */
#include "mainwindow/detector_caption.h"

QString DetectorCaption(qint16 detectorType) {
    QString caption = QStringLiteral("QRV3-SK - detektor: ");
    if (detectorType == 1) {
        caption += QStringLiteral("scintilačný");
    } else if (detectorType == 2) {
        caption += QStringLiteral("proporcionálny");
    } else if (detectorType == 0 || detectorType >= 3) {
        caption += QStringLiteral("BEZ DETEKTORA");
    }
    return caption;
}
