/*
 * Upper-cases a code cell and, under FirstThree, keeps its first three characters: "ura x" becomes
 * "URA".
 */
#include "methods/runs/run_variant.h"

QString CodeOfCell(const QString& text, CodeReading match) {
    const QString code = text.toUpper();
    return match == CodeReading::FirstThree ? code.left(3) : code;
}
