/*
 * Checks that SanitizeName, which edits a name in place, and SanitizedName, which returns a new
 * one, agree: each forbidden punctuation mark, control character, line or paragraph separator,
 * direction override, zero-width space, soft hyphen and next-line character becomes one
 * underscore, so the length never changes.
 */
#include "core/sanitize_name.h"

#include <gtest/gtest.h>

TEST(SanitizeName, ReplacesForbiddenAndControlCharactersKeepingTheLength) {
    struct Case {
        QString typed;
        QString expected;
    };
    const Case cases[] = {
        {u"run.abm"_qs, u"run_abm"_qs},
        {u"a-b c"_qs, u"a_b c"_qs},
        {u""_qs, u""_qs},
        {u"<>.,/\\+-%^&@#!?;:*=|'"_qs, QString(21, u'_')},
        {u"../../etc/passwd"_qs, u"______etc_passwd"_qs},
        {u"x\ny\tz\r"_qs, u"x_y_z_"_qs},
        {u"Vzorka (A) \"1\" _ž"_qs, u"Vzorka (A) \"1\" _ž"_qs},
        {u"Meranie2026"_qs, u"Meranie2026"_qs},
        // A right-to-left override shows "abc\u202Etxt.exe" as "abcexe.txt"; separators break
        // a line.
        {u"abc\u202Etxt"_qs, u"abc_txt"_qs},
        {u"a\u2028b\u2029c"_qs, u"a_b_c"_qs},
        {u"a\u200Bb\u00ADc\u0085d"_qs, u"a_b_c_d"_qs},
    };
    for (const Case& c : cases) {
        // A copy, so the case's typed text stays intact for the second check and the failure
        // message.
        QString name = c.typed;
        SanitizeName(name);
        EXPECT_EQ(name, c.expected) << c.typed.toStdString();
        EXPECT_EQ(SanitizedName(c.typed), c.expected) << c.typed.toStdString();
    }
}
