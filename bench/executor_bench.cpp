// The time SendAutomatCommand adds to one command against a line that answers at once: the
// probe, the command's bytes, the two communication-log lines, the answer wait, the answer
// check and the ends, on the real clock and the real event pump. Not a test:
// DESIGN.md's target is a few milliseconds beyond the bytes' time on the line.
#include "bench_app.h"
#include "core/program.h"
#include "link/command_executor.h"
#include "platform/platform.h"

#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <memory>

namespace {

// Answers every write at once: "U" with "U", a command with `answerFor(bytes)`.
class InstantLine final : public SerialLine {
public:
    std::function<QByteArray(const QByteArray&)> answerFor;

    bool open() override {
        open_ = true;
        return true;
    }
    void close() override {
        open_ = false;
        pending_.clear();
    }
    bool isOpen() const override { return open_; }
    bool write(const QByteArray& bytes) override {
        pending_ += bytes == "U" ? bytes : answerFor(bytes);
        return open_;
    }
    int bytesWaiting() override { return static_cast<int>(pending_.size()); }
    QByteArray readAll() override { return std::exchange(pending_, QByteArray()); }
    QByteArray read(qsizetype maxBytes) override {
        const QByteArray out = pending_.left(maxBytes);
        pending_.remove(0, out.size());
        return out;
    }
    QString errorString() const override { return {}; }
    QString lostReason() const override { return {}; }

private:
    bool open_ = false;
    QByteArray pending_;
};

class OnMains final : public PowerSource {
public:
    PowerSupply supply() override { return PowerSupply::Mains; }
};

struct Bench {
    Bench() {
        benchApp();
        Platform platform = makeSystemPlatform();
        auto line = std::make_unique<InstantLine>();
        line->answerFor = [](const QByteArray& bytes) -> QByteArray {
            if (bytes.startsWith('\x07')) {
                return QByteArray(1036, '\x01');
            }
            return bytes.left(1);
        };
        platform.serial = std::move(line);
        platform.power = std::make_unique<OnMains>();
        program = std::make_unique<Program>(std::move(platform), folder.path());
        program->config.CommPortNumber = 1;
        program->config.ChannelCount = 256;
        program->config.MethodId = 5;
    }
    QTemporaryDir folder;
    std::unique_ptr<Program> program;
};

void runCommand(benchmark::State& state, qint16 code, qint16 hi, qint16 lo) {
    Bench b;
    for (auto _ : state) {
        const CommandEnd end = SendAutomatCommand(code, hi, lo);
        if (end != CommandEnd::Success) {
            state.SkipWithError("the command did not succeed");
            break;
        }
    }
}

// SetMeasuringTime (3 03 E8, echo 03): an answer of fixed length, judged at its byte (it waited
// out a quiet gap of about 5.6 ms at 9600,O,8,1 before).
void BM_ShortAnswerCommand(benchmark::State& state) {
    runCommand(state, 3, 3, 232);
}
BENCHMARK(BM_ShortAnswerCommand)->Unit(benchmark::kMillisecond)->UseRealTime();

// TransferData (07 00 00) answered by a whole 1036-byte record: complete at its length, so no
// quiet gap.
void BM_RecordCommand(benchmark::State& state) {
    runCommand(state, 7, 0, 0);
}
BENCHMARK(BM_RecordCommand)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
