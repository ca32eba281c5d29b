#pragma once

#include "core/program.h"
#include "link/comm_log.h"
#include "link/command_executor.h"
#include "test_program.h"

#include <QFile>
#include <QObject>
#include <QStringList>

#include <gtest/gtest.h>

#include <deque>
#include <optional>
#include <vector>

// A program on the in-memory line and the virtual clock, with an automat played by a script:
// each "U" is echoed (or not, per probe send), each command gets the next scripted answer.
// One exists at a time (one Program at a time); table tests make one per case.
class LinkRig {
public:
    using Reply = FakeSerialLine::Reply;
    // One answer to one command send: pieces at their delays; empty = silence.
    using Answer = std::vector<Reply>;

    LinkRig() {
        p->config.CommPortNumber = 1;
        p->config.MethodId = 5;
        p->config.ChannelCount = 256;
        p->config.DetectorType = 1;
        QObject::connect(&p->statusBar, &StatusBarModel::changed, [this](int panel) {
            if (panel == 1) {
                panel1.push_back(p->statusBar.text(1));
            }
        });
        p.serial.responder = [this](const QByteArray& written) { return respond(written); };
        p->requests.SetMenuState = [this](qint16 mode) { menuModes.push_back(mode); };
    }

    static Answer bytes(QByteArray b, double delay = 0.01) { return {{std::move(b), delay}}; }
    static Answer silence() { return {}; }
    static QByteArray hex(const char* h) { return QByteArray::fromHex(h); }

    // The next probe sends are answered so; after the list, each "U" is echoed.
    void probeAnswers(std::vector<std::optional<QByteArray>> echoes) {
        probeEchoes_.assign(echoes.begin(), echoes.end());
    }
    // The next command sends are answered so; after the list, commands meet silence.
    void answers(std::vector<Answer> list) {
        for (auto& a : list) {
            answers_.push_back(std::move(a));
        }
    }

    // Bytes written as commands (every write that is not the probe's "U").
    std::vector<QByteArray> commandWrites() const {
        std::vector<QByteArray> out;
        for (const auto& w : p.serial.writes) {
            if (w != "U") {
                out.push_back(w);
            }
        }
        return out;
    }
    // Mereni4's grid as a run leaves it during a count: dish 2 current, at column 3.
    DishGrid& runningGrid() {
        DishGrid& grid = p->methodWindows.get(QStringLiteral("Mereni4")).grid();
        grid.setRows(4);
        grid.setCols(6);
        grid.setRow(2);
        grid.setCol(3);
        return grid;
    }
    // The columns of `row` in the colour of a dish counted on battery, RGB(255, 155, 155).
    static std::vector<int> batteryColumns(const DishGrid& grid, int row) {
        std::vector<int> out;
        for (int col = 0; col < grid.cols(); ++col) {
            if (grid.cellBackColor(row, col) == QColor(255, 155, 155)) {
                out.push_back(col);
            }
        }
        return out;
    }

    int probeWrites() const {
        return static_cast<int>(std::count(p.serial.writes.begin(), p.serial.writes.end(), "U"));
    }

    QString logPath() const { return p.dataFolder() + QStringLiteral("/KOMAUTO.KOM"); }
    QByteArray logBytes() const {
        QFile f(logPath());
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    // The records of the log as text, without their CR LF.
    QStringList logLines() const {
        const QByteArray all = logBytes();
        QStringList lines;
        for (const QByteArray& r : all.split('\n')) {
            if (!r.isEmpty()) {
                lines << QString::fromLatin1(r).chopped(1);
            }
        }
        return lines;
    }
    int logLinesStarting(const QString& prefix) const {
        int n = 0;
        for (const QString& l : logLines()) {
            n += l.startsWith(prefix) ? 1 : 0;
        }
        return n;
    }

    bool linkPicturesUp() { return p->statusBar.isVisible(6) && !p->statusBar.isVisible(7); }
    bool linkPicturesDown() { return !p->statusBar.isVisible(6) && p->statusBar.isVisible(7); }

    TestProgram p;
    QStringList panel1;             // every text panel 1 showed, in order
    std::vector<qint16> menuModes;  // every SetMenuState, in order
    int commandSends = 0;

private:
    std::vector<Reply> respond(const QByteArray& written) {
        if (written == "U") {
            std::optional<QByteArray> echo = QByteArray("U");
            if (!probeEchoes_.empty()) {
                echo = probeEchoes_.front();
                probeEchoes_.pop_front();
            }
            return echo ? std::vector<Reply>{{*echo, 0.01}} : std::vector<Reply>{};
        }
        ++commandSends;
        if (answers_.empty()) {
            return {};
        }
        Answer a = std::move(answers_.front());
        answers_.pop_front();
        return a;
    }

    std::deque<std::optional<QByteArray>> probeEchoes_;
    std::deque<Answer> answers_;
};

class LinkFixture : public ::testing::Test, public LinkRig {};
