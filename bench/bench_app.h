#pragma once

#include <QCoreApplication>

// The one application object of the benchmarks program, made by the first benchmark that needs
// the event loop, the clock or the file system through Qt.
inline QCoreApplication& benchApp() {
    static int argc = 1;
    static char name[] = "benchmarks";
    static char* argv[] = {name, nullptr};
    static QCoreApplication instance(argc, argv);
    return instance;
}
