/*
 * Checks and rewrites a string one QChar at a time, changing it in place. IsHiddenCharacter
 * decides by Unicode category. ShownText replaces hidden characters with U+FFFD, and SanitizeName
 * replaces forbidden or hidden ones with "_".
 */
#include "core/sanitize_name.h"

namespace {

constexpr QStringView kForbidden = u"<>.,/\\+-%^&@#!?;:*=|'";

bool isForbidden(QChar c) {
    return kForbidden.contains(c) || IsHiddenCharacter(c);
}

}  // namespace

bool IsHiddenCharacter(QChar c) {
    switch (c.category()) {
        case QChar::Other_Control:
        case QChar::Other_Format:
        case QChar::Separator_Line:
        case QChar::Separator_Paragraph:
            return true;
        default:
            return false;
    }
}

QString ShownText(QString text) {
    for (QChar& c : text) {
        if (IsHiddenCharacter(c)) {
            c = QChar::ReplacementCharacter;
        }
    }
    return text;
}

void SanitizeName(QString& name) {
    // The loop walks UTF-16 units, so each half of a surrogate pair is checked by its own
    // category, and neither half is in the hidden set.
    for (QChar& c : name) {
        if (isForbidden(c)) {
            c = u'_';
        }
    }
}

QString SanitizedName(QString name) {
    SanitizeName(name);
    return name;
}
