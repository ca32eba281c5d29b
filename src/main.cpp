#include "app/startup.h"
#include "app/startup_translations.h"
#include "core/program.h"
#include "mainwindow/mdi_automat.h"

#include <QApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("qrv3"));
    QApplication::setApplicationVersion(QStringLiteral(QRV3_VERSION));
    // The process ends at the quit timer's tick after the exit sequence, not when the last
    // window closes.
    QApplication::setQuitOnLastWindowClosed(false);

    // Qt's own Slovak texts for the standard buttons ("Áno", "Nie") and file dialogs.
    QTranslator qtTexts;
    if (qtTexts.load(QLocale(QLocale::Slovak), QStringLiteral("qtbase"), QStringLiteral("_"),
                     QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
        QApplication::installTranslator(&qtTexts);
    }
    StandardButtonTexts buttonTexts(qtTexts);
    QApplication::installTranslator(&buttonTexts);

    Program program(makeSystemPlatform(), resolveDataFolder(QApplication::arguments()));

    MDIautomat window;
    if (const int failure = RunStartup(window); failure != 0) {
        return failure;
    }
    return QApplication::exec();
}
