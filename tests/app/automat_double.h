#pragma once

#include "core/config_file.h"
#include "link/measured_data.h"
#include "test_program.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

#include <functional>
#include <vector>

// An automat on the in-memory line, enough for start-up and exit: it echoes the probe, answers
// each command with its code byte, a start with 05 and the end byte 0F one counting second
// later, command 7 with a short record that reports `detector`, and STOP with 06. `silent` makes
// it answer nothing at all; `refuse` lists command codes it meets with silence, `wrongEcho`
// those it echoes with bit 5 flipped; `silentProbe` says which probes (counted from 1) it leaves
// unanswered.
class AutomatDouble {
public:
    explicit AutomatDouble(TestProgram& p) : p_(p) {
        p.serial.responder = [this](const QByteArray& w) { return respond(w); };
    }

    int detector = 1;
    bool silent = false;
    std::vector<char> refuse;
    std::vector<char> wrongEcho;
    int probesWithoutEcho = 0;  // the next probes that go unanswered
    std::function<bool(int probe)> silentProbe;

    // Every command written, as its first byte, the probe left out.
    std::vector<char> commands() const {
        std::vector<char> out;
        for (const QByteArray& w : p_.serial.writes) {
            if (w != "U") {
                out.push_back(w.at(0));
            }
        }
        return out;
    }
    // The writes of the commands, whole, the probe left out.
    std::vector<QByteArray> commandWrites() const {
        std::vector<QByteArray> out;
        for (const QByteArray& w : p_.serial.writes) {
            if (w != "U") {
                out.push_back(w);
            }
        }
        return out;
    }

    static QByteArray shortRecord(int detectorType) {
        QByteArray record(measured_record::kShortLength, '\0');
        record[measured_record::kDetectorType] = static_cast<char>(detectorType);
        const int time = measured_record::timeOffset(measured_record::kShortChannels);
        record[time + 1] = 4;  // one second in quarter seconds
        return record;
    }

private:
    std::vector<FakeSerialLine::Reply> respond(const QByteArray& written) {
        if (silent) {
            return {};
        }
        if (written == "U") {
            ++probes_;
            if (silentProbe && silentProbe(probes_)) {
                return {};
            }
            if (probesWithoutEcho > 0) {
                --probesWithoutEcho;
                return {};
            }
            return {{"U", 0.01}};
        }
        const char code = written.at(0);
        if (std::find(refuse.begin(), refuse.end(), code) != refuse.end()) {
            return {};
        }
        if (std::find(wrongEcho.begin(), wrongEcho.end(), code) != wrongEcho.end()) {
            return {{QByteArray(1, static_cast<char>(code ^ 0x20)), 0.01}};
        }
        switch (code) {
            case 0x05:
                return {{QByteArray("\x05"), 0.01}, {QByteArray("\x0F"), 1.05}};
            case 0x07:
                return {{shortRecord(detector), 0.05}};
            default:
                return {{QByteArray(1, code), 0.01}};
        }
    }

    TestProgram& p_;
    int probes_ = 0;
};

// AUTOMAT.CFG in the test's program folder, from a configuration in memory.
inline void WriteConfigFile(const TestProgram& p, const AutomatConfig& config) {
    QFile file(QDir(p.dataFolder()).filePath(QStringLiteral("AUTOMAT.CFG")));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    const QByteArray bytes = encodeConfig(config);
    ASSERT_EQ(file.write(bytes), bytes.size());
}

// The configuration start-up tests begin from: a magazine of 16, channel count 256.
inline AutomatConfig StartConfig(qint16 port, qint16 detector, qint16 methodId) {
    AutomatConfig c;
    c.CommPortNumber = port;
    c.DetectorType = detector;
    c.MethodId = methodId;
    c.MagazineSize = 16;
    c.ChannelCount = 256;
    return c;
}
