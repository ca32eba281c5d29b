#include "core/sanitize_name.h"

namespace {

constexpr QStringView kForbidden = u"<>.,/\\+-%^&@#!?;:*=|'";

bool isForbidden(QChar c) {
    return kForbidden.contains(c) || c.category() == QChar::Other_Control;
}

}  // namespace

void SanitizeName(QString& name) {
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
