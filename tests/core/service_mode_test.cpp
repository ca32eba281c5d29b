/*
 * Tests IsServiceMode, which compares the configured ServiceCodeField with a service code taken
 * from the environment through ServiceCodeVariable or, when that holds none, from the first line
 * of a code file in the data folder. The file counts only when its owner alone may read or write
 * it; group or other access makes the check refuse it. A field matches the code as typed or
 * blank-padded to five characters, while other case, leading blanks or extra characters do not
 * match.
 */
#include "core/service_mode.h"

#include "expect_warnings.h"
#include "service_code_variable.h"
#include "test_program.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

#include <optional>

namespace {

// ASSERT inside this void helper ends only the helper, so a failed write still lets the calling
// test run on.
void writeCodeFile(const TestProgram& t, const QByteArray& content,
                   QFile::Permissions permissions) {
    QFile f(QDir(t.dataFolder()).filePath(QString::fromLatin1(kServiceCodeFileName)));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    ASSERT_EQ(f.write(content), content.size());
    f.close();
    ASSERT_TRUE(f.setPermissions(permissions));
}

// The one permission set the service code file is accepted with in these tests.
constexpr QFile::Permissions kOwnerOnly = QFile::ReadOwner | QFile::WriteOwner;

TEST(ServiceMode, OffWithoutAConfiguredCode) {
    TestProgram t;
    // With no code from the environment and no file yet, no field, not even a plausible one, turns
    // service mode on.
    ServiceCodeVariable unset(std::nullopt);
    for (const QString& field : {QStringLiteral("     "), QString(), QStringLiteral("SERV1")}) {
        t->config.ServiceCodeField = field;
        EXPECT_FALSE(IsServiceMode()) << '"' << field.toStdString() << '"';
    }
    writeCodeFile(t, "\n", kOwnerOnly);  // an empty code is no code
    t->config.ServiceCodeField = QString();
    EXPECT_FALSE(IsServiceMode());
}

TEST(ServiceMode, ComparesTheFieldWithTheCodeFromTheEnvironment) {
    TestProgram t;
    ServiceCodeVariable code("K7x2");
    const struct {
        const char* field;
        bool on;
    } cases[] = {
        {"K7x2 ", true},  // as the file holds it: blank-padded to five
        {"K7x2", true},  {"k7x2 ", false}, {"K7x", false}, {" K7x2", false}, {"K7x29", false},
    };
    for (const auto& c : cases) {
        t->config.ServiceCodeField = QString::fromLatin1(c.field);
        EXPECT_EQ(IsServiceMode(), c.on) << '"' << c.field << '"';
    }
}

TEST(ServiceMode, TakesTheCodeFromAFileOnlyItsOwnerCanRead) {
    TestProgram t;
    ServiceCodeVariable unset(std::nullopt);
    t->config.ServiceCodeField = QStringLiteral("Q9Z  ");

    writeCodeFile(t, "Q9Z\nsecond line is ignored\n", kOwnerOnly);
    EXPECT_EQ(ConfiguredServiceCode(), QStringLiteral("Q9Z"));
    EXPECT_TRUE(IsServiceMode());

    // Each set adds one access beyond the owner, and each alone is enough to refuse the file.
    const QFile::Permissions shared[] = {kOwnerOnly | QFile::ReadGroup,
                                         kOwnerOnly | QFile::ReadOther,
                                         kOwnerOnly | QFile::WriteOther};
    for (const auto permissions : shared) {
        writeCodeFile(t, "Q9Z\n", permissions);
        ExpectWarnings refused;
        EXPECT_FALSE(IsServiceMode()) << "permissions 0x" << std::hex << permissions.toInt();
    }
}

TEST(ServiceMode, EnvironmentComesBeforeTheFile) {
    TestProgram t;
    ServiceCodeVariable code("ENV01");
    writeCodeFile(t, "FILE1", kOwnerOnly);
    t->config.ServiceCodeField = QStringLiteral("FILE1");
    // The file's code is never consulted while the environment holds one.
    EXPECT_FALSE(IsServiceMode());
    t->config.ServiceCodeField = QStringLiteral("ENV01");
    EXPECT_TRUE(IsServiceMode());
}

}  // namespace
