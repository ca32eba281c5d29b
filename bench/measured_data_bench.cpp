// The pure record decoder and the whole DecodeMeasuredData (with SPEKTRUM.spk for the long
// record) on the two record sizes. Not a test: the decode must stay far below the line time of
// the record (1.2 s and 19 s at 9600 baud).
#include "bench_app.h"
#include "core/program.h"
#include "link/measured_data.h"
#include "platform/platform.h"

#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <memory>

namespace {

QByteArray record(int length) {
    QByteArray bytes(length, '\0');
    for (int i = 1; i + 4 <= length; i += 4) {
        bytes[i + 3] = static_cast<char>(i % 97);
    }
    bytes[0] = 1;
    return bytes;
}

void BM_DecodeRecord(benchmark::State& state) {
    const int length = static_cast<int>(state.range(0));
    const QByteArray bytes = record(length);
    const int channelCount = length == 1036 ? 256 : 4096;
    for (auto _ : state) {
        benchmark::DoNotOptimize(decodeMeasuredRecord(bytes, channelCount));
    }
}
BENCHMARK(BM_DecodeRecord)->Arg(1036)->Arg(16396)->Unit(benchmark::kMicrosecond);

void BM_DecodeMeasuredData(benchmark::State& state) {
    benchApp();
    QTemporaryDir folder;
    Platform platform = makeSystemPlatform();
    Program program(std::move(platform), folder.path());
    const int length = static_cast<int>(state.range(0));
    program.config.CommPortNumber = 1;
    program.config.ChannelCount = length == 1036 ? 256 : 4096;
    program.config.MethodId = 5;
    program.config.RoiBounds[3] = {20, 120};
    program.link.AnswerBuffer = record(length);
    for (auto _ : state) {
        if (DecodeMeasuredData() != MeasuredDataEnd::Decoded) {
            state.SkipWithError("the record was not decoded");
            break;
        }
    }
}
BENCHMARK(BM_DecodeMeasuredData)->Arg(1036)->Arg(16396)->Unit(benchmark::kMillisecond);

}  // namespace
