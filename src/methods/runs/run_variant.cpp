#include "methods/runs/run_variant.h"

QString CodeOfCell(const QString& text, CodeMatch match) {
    const QString code = text.toUpper();
    return match == CodeMatch::FirstThree ? code.left(3) : code;
}
