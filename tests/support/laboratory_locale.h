#pragma once

#include "expect_warnings.h"

#include <QChar>
#include <QLocale>
#include <QString>

#include <gtest/gtest.h>

#include <ostream>
#include <string>

// The locales of a laboratory's desktop: the C locale with its decimal point, and the Slovak one
// with its decimal comma. The program shows numbers with the locale's mark and reads back what
// it wrote under either, so what the operator sees is tested under both.
struct LaboratoryLocale {
    const char* name;
    QLocale::Language language;
    QLocale::Territory territory;
    char16_t mark;  // the decimal mark the operator sees
};

inline void PrintTo(const LaboratoryLocale& locale, std::ostream* out) {
    *out << locale.name;
}

inline constexpr LaboratoryLocale kLaboratoryLocales[] = {
    {"C", QLocale::C, QLocale::AnyTerritory, u'.'},
    {"Slovak", QLocale::Slovak, QLocale::Slovakia, u','},
};

// A suite whose cases (TEST_P) run under each laboratory locale, set before the fixture's own
// members are made (a TestProgram, a window) and restored after them:
//   INSTANTIATE_TEST_SUITE_P(Locales, Suite, LaboratoryLocales(), LocaleName);
class InLaboratoryLocale : public ::testing::TestWithParam<LaboratoryLocale> {
protected:
    QChar mark() const { return QChar(GetParam().mark); }
    // A number as the operator is shown it: `pointed` with each point as the locale's mark.
    QString shown(const char* pointed) const {
        return QString::fromUtf8(pointed).replace(u'.', mark());
    }

private:
    LocaleScope locale_{QLocale(GetParam().language, GetParam().territory)};
};

inline auto LaboratoryLocales() {
    return ::testing::ValuesIn(kLaboratoryLocales);
}

inline std::string LocaleName(const ::testing::TestParamInfo<LaboratoryLocale>& info) {
    return info.param.name;
}
