#pragma once

#include <QString>
#include <QtGlobal>

// "QRV3-SK - detektor: " and the type: "scintilačný", "proporcionálny", "BEZ DETEKTORA" for 0
// and for 3 and above, nothing more for a negative type.
QString DetectorCaption(qint16 detectorType);
