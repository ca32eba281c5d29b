/*
 * Passes lookups made under "QPlatformTheme" to Qt's loaded translation under "QDialogButtonBox";
 * any other context gets an empty string.
 */
#include "app/startup_translations.h"

#include <cstring>

QString StandardButtonTexts::translate(const char* context, const char* sourceText,
                                       const char* disambiguation, int n) const {
    if (context == nullptr || std::strcmp(context, "QPlatformTheme") != 0) {
        return {};
    }
    return qtbase_.translate("QDialogButtonBox", sourceText, disambiguation, n);
}
