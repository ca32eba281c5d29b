#include "app/program.h"

#include <QApplication>
#include <QDir>
#include <QLabel>
#include <QLibraryInfo>
#include <QLocale>
#include <QMainWindow>
#include <QStatusBar>
#include <QTranslator>

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("qrv3"));
    QApplication::setApplicationVersion(QStringLiteral(QRV3_VERSION));

    // Qt's own Slovak texts for the standard buttons ("Áno", "Nie") and file dialogs.
    QTranslator qtTexts;
    if (qtTexts.load(QLocale(QLocale::Slovak), QStringLiteral("qtbase"), QStringLiteral("_"),
                     QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
        QApplication::installTranslator(&qtTexts);
    }

    Program program(makeSystemPlatform(), resolveDataFolder(QApplication::arguments()));
    QDir().mkpath(program.dataFolder);

    QMainWindow window;
    window.setWindowTitle(QStringLiteral("QRV3-SK"));
    window.resize(1024, 720);
    window.statusBar()->showMessage(program.dataFolder);
    window.show();
    return QApplication::exec();
}
