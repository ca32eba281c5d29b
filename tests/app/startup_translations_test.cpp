// Qt's Slovak standard-button texts reach the message boxes.
#include "app/startup_translations.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>

#include <gtest/gtest.h>

namespace {

// StandardButtonTexts should pass on only the QPlatformTheme context of Qt's own Slovak catalogue.
// It returns an empty string for any other context or a null one, so installing it gives the
// message-box buttons Slovak texts and leaves every other qtbase text untranslated.
TEST(StandardButtonTexts, MessageBoxButtonsReadSlovak) {
    QTranslator qtbase;
    if (!qtbase.load(QLocale(QLocale::Slovak), QStringLiteral("qtbase"), QStringLiteral("_"),
                     QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
        // Without the catalogue there is nothing to filter, so the test skips rather than fails.
        GTEST_SKIP() << "Qt's Slovak translation is not installed";
    }
    StandardButtonTexts buttons(qtbase);
    EXPECT_EQ(buttons.translate("QPlatformTheme", "&Yes"), QStringLiteral("Án&o"));
    EXPECT_EQ(buttons.translate("QPlatformTheme", "&No"), QStringLiteral("&Nie"));
    EXPECT_EQ(buttons.translate("QDialogButtonBox", "&No"), QString()) << "only the theme's";
    EXPECT_EQ(buttons.translate(nullptr, "&No"), QString());

    ASSERT_TRUE(QCoreApplication::installTranslator(&buttons));
    EXPECT_EQ(QCoreApplication::translate("QPlatformTheme", "&No"), QStringLiteral("&Nie"));
    QCoreApplication::removeTranslator(&buttons);
}

}  // namespace
