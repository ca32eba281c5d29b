#pragma once

#include "core/config_file.h"
#include "test_program.h"

#include <QDir>
#include <QFile>

#include <optional>

// AUTOMAT.CFG in the test's program folder as the file holds it, no read rule applied; nothing
// when the file was never written.
inline std::optional<AutomatConfig> StoredConfig(const TestProgram& t) {
    QFile file(QDir(t.dataFolder()).filePath(QStringLiteral("AUTOMAT.CFG")));
    if (!file.open(QIODevice::ReadOnly)) {
        return std::nullopt;
    }
    return decodeConfig(file.readAll());
}
