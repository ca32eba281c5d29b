#pragma once

// While one exists, warnings from the program's own categories do not fail the test.
class ExpectWarnings {
public:
    ExpectWarnings() { ++depth(); }
    ~ExpectWarnings() { --depth(); }
    ExpectWarnings(const ExpectWarnings&) = delete;
    ExpectWarnings& operator=(const ExpectWarnings&) = delete;
    static bool active() { return depth() > 0; }

private:
    static int& depth() {
        static int d = 0;
        return d;
    }
};

// Runs a block with the default locale set to another one, then restores it.
#include <QLocale>
class LocaleScope {
public:
    explicit LocaleScope(const QLocale& locale) : saved_(QLocale()) { QLocale::setDefault(locale); }
    ~LocaleScope() { QLocale::setDefault(saved_); }
    LocaleScope(const LocaleScope&) = delete;
    LocaleScope& operator=(const LocaleScope&) = delete;

private:
    QLocale saved_;
};
