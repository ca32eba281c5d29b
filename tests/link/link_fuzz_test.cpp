// Random bytes and lengths (a seeded generator, so a failure replays) fed to the record decoder,
// to every answer check, and to whole commands on the in-memory line: nothing crashes, nothing is
// stored from a record of the wrong length, and every check accepts only what its rule says.
#include "link/command_set.h"
#include "link/measured_data.h"
#include "link/status_byte_wait.h"
#include "link_fixture.h"

#include <bit>
#include <random>

namespace {

// Every test offsets this seed by its own number, so each test draws its own stream and a failing
// case replays exactly.
constexpr std::uint32_t kSeed = 20261212;

// All draws go through below(), so the bytes of a case depend only on the seed and on how many
// draws came before; adding a draw anywhere shifts every later case.
class Bytes {
public:
    explicit Bytes(std::uint32_t seed) : rng_(seed) {}

    // Uniform over [0, n-1], so n must be at least 1.
    int below(int n) { return std::uniform_int_distribution<int>(0, n - 1)(rng_); }
    QByteArray random(int length) {
        QByteArray b(length, '\0');
        for (char& c : b) {
            // Values 0..255 become the char's bit pattern, so bytes 0x80..0xFF are drawn too.
            c = static_cast<char>(below(256));
        }
        return b;
    }
    // Mostly short answers, often the lengths that matter, now and then anything.
    int answerLength() {
        // 1035..1037 and 16395..16397 bracket the two record lengths, 1036 and 16396, by one byte
        // on each side; 0..3 are the short answer lengths.
        static constexpr int kEdges[] = {0, 1, 2, 3, 1035, 1036, 1037, 16395, 16396, 16397};
        // One draw in four picks an edge, one in four any length below 17000, and two in four a
        // length of 0..4.
        switch (below(4)) {
            case 0:
                return kEdges[below(std::size(kEdges))];
            case 1:
                return below(17000);
            default:
                return below(5);
        }
    }
    // A short answer built from the bytes the checks look at, or any byte.
    QByteArray answer() {
        // The bytes the checks below compare against, among them 0x05 for a start, 0x0E/0x0F as
        // end bytes and 0x40/0x80 as status bits.
        static constexpr char kInteresting[] = {0x00, 0x01, 0x02, 0x03, 0x04, 0x05,      0x06,
                                                0x0E, 0x0F, 'p',  'q',  0x40, char(0x80)};
        const int length = answerLength();
        // Answers longer than 4 bytes are always random; a short one is random half the time and
        // otherwise built from kInteresting, e.g. length 2 may give 05 0E.
        if (length > 4 || below(2) == 0) {
            return random(length);
        }
        QByteArray b;
        for (int i = 0; i < length; ++i) {
            b.append(kInteresting[below(std::size(kInteresting))]);
        }
        return b;
    }

private:
    std::mt19937 rng_;
};

// A copy of the stored counts and detector type, so a decode's effect can be compared field by
// field; only the fields named in operator== count.
struct CountsSnapshot {
    explicit CountsSnapshot(const Program& p) : counts(p.counts), detector(p.config.DetectorType) {}
    bool operator==(const CountsSnapshot& o) const {
        return counts.Imp_ACO == o.counts.Imp_ACO && counts.Imp_VEDL == o.counts.Imp_VEDL &&
               counts.Imp_HLAV == o.counts.Imp_HLAV &&
               counts.MeasuringTime == o.counts.MeasuringTime &&
               counts.CountsMatrix == o.counts.CountsMatrix &&
               counts.Spectrum4096 == o.counts.Spectrum4096 && detector == o.detector;
    }
    CountResults counts;
    qint16 detector;
};

// Whether `length` bytes are the whole record of the other layout than `channelCount` has: the
// long one (16396) for 256 channels, the short one (1036) for 1024 or 4096.
bool otherLayoutsRecord(qsizetype length, int channelCount) {
    // For example, 16396 bytes with 256 channels and 1036 bytes with 1024 give true, while 1036
    // bytes with 256 channels is that count's own layout and gives false.
    return (length == 16396 && channelCount == 256) ||
           (length == 1036 && (channelCount == 1024 || channelCount == 4096));
}

// What a decode that stores nothing leaves: the counts as before; from the record of the other
// layout only its detector type, the first byte.
CountsSnapshot afterRefusal(CountsSnapshot before, const QByteArray& answer, int channelCount) {
    // answer[0] is read only for a length of 1036 or 16396, never for an empty answer.
    if (otherLayoutsRecord(answer.size(), channelCount)) {
        before.detector = static_cast<quint8>(answer[0]);
    }
    return before;
}

TEST(LinkFuzz, TheRecordDecoder) {
    Bytes gen(kSeed);
    // 0, 512, -5 and 32767 are channel counts with no layout; the assertion below then expects no
    // record, since it requires a non-zero length.
    static constexpr int kChannelCounts[] = {256, 1024, 4096, 0, 512, -5, 32767};
    for (int i = 0; i < 3000; ++i) {
        const int channelCount = kChannelCounts[gen.below(std::size(kChannelCounts))];
        const QByteArray bytes = gen.random(gen.answerLength());
        const RecordResult result = decodeMeasuredRecord(bytes, channelCount);
        const int length = measuredRecordLength(channelCount);
        const auto* record = std::get_if<MeasuredRecord>(&result);
        ASSERT_EQ(record != nullptr, length != 0 && bytes.size() == length)
            << "case " << i << ": " << channelCount << " channels, " << bytes.size() << " bytes";
        if (record != nullptr) {
            // A 1036-byte record carries 256 channels, any other accepted one 4096.
            ASSERT_EQ(record->channels.size(), length == 1036 ? 256u : 4096u) << i;
            ASSERT_TRUE(std::all_of(record->channels.begin(), record->channels.end(), [](qint32 v) {
                return v >= 0;
            })) << i;
            ASSERT_GE(record->mainCounts, 0) << i;
            ASSERT_GE(record->secondaryCounts, 0) << i;
            ASSERT_LE(record->detectorType, 255) << i;
        }
    }
}

TEST(LinkFuzz, NothingIsStoredFromARecordOfTheWrongLength) {
    Bytes gen(kSeed + 1);
    TestProgram p;
    p->config.CommPortNumber = 1;
    static constexpr qint16 kChannelCounts[] = {256, 1024, 4096, 2048};
    for (int i = 0; i < 2000; ++i) {
        p->config.ChannelCount = kChannelCounts[gen.below(std::size(kChannelCounts))];
        // MethodId runs from -2 to 22 and the ROI bounds from -35000 to 34999, so the qint16 cast
        // also wraps out-of-range values.
        p->config.MethodId = static_cast<qint16>(gen.below(25) - 2);
        for (auto& window : p->config.RoiBounds) {
            window = {static_cast<qint16>(gen.below(70000) - 35000),
                      static_cast<qint16>(gen.below(70000) - 35000)};
        }
        // RunState is drawn from 0..4 before each decode; the refusal branch below requires that a
        // refused decode always leaves it at 2.
        p->run.RunState = static_cast<qint16>(gen.below(5));
        p->link.AnswerBuffer = gen.random(gen.answerLength());
        const CountsSnapshot before(*p);
        const MeasuredDataEnd end = DecodeMeasuredData();
        const bool whole =
            p->link.AnswerBuffer.size() == measuredRecordLength(p->config.ChannelCount) &&
            !p->link.AnswerBuffer.isEmpty();
        ASSERT_EQ(end == MeasuredDataEnd::Decoded, whole) << "case " << i;
        if (!whole) {
            const int channelCount = p->config.ChannelCount;
            ASSERT_EQ(end, otherLayoutsRecord(p->link.AnswerBuffer.size(), channelCount)
                               ? MeasuredDataEnd::OtherChannelCount
                               : MeasuredDataEnd::Failed)
                << "case " << i;
            ASSERT_TRUE(CountsSnapshot(*p) ==
                        afterRefusal(before, p->link.AnswerBuffer, channelCount))
                << "case " << i;
            ASSERT_EQ(p->run.RunState, 2) << "case " << i;
            ASSERT_TRUE(p.desktop.beeps.empty()) << "case " << i;
        }
    }
}

TEST(LinkFuzz, EveryAnswerCheckAcceptsOnlyWhatItsRuleSays) {
    Bytes gen(kSeed + 2);
    for (int i = 0; i < 4000; ++i) {
        const QByteArray answer = gen.answer();
        for (const CommandRow& row : commandTable()) {
            // Each row's expected length is drawn anew for 256 or 4096 channels, so WholeRecord is
            // checked against both layouts.
            const int expected = expectedAnswerLength(row, gen.below(2) == 0 ? 256 : 4096);
            const bool accepted = isAnswerAccepted(row, answer, expected);
            bool byRule = true;
            switch (row.rule) {
                case AnswerRule::NoAnswer:
                case AnswerRule::NotExamined:
                    byRule = true;
                    break;
                case AnswerRule::EchoByte:
                    byRule = answer.size() == 1 && answer[0] == row.answerByte;
                    break;
                case AnswerRule::StartAnswer:
                    byRule = answer == QByteArray(1, '\x05');
                    break;
                case AnswerRule::WholeRecord:
                    byRule = answer.size() == expected;
                    break;
                case AnswerRule::AnyBytes:
                    byRule = !answer.isEmpty();
                    break;
                case AnswerRule::AnyOneByte:
                    byRule = answer.size() == 1;
                    break;
            }
            ASSERT_EQ(accepted, byRule) << "case " << i << " code " << row.code << " answer "
                                        << answer.left(8).toHex(' ').constData();
        }
        const auto detector = static_cast<qint16>(gen.below(5) - 1);
        const StartAnswer start = classifyStartAnswer(answer, detector);
        // second stays -1 unless the answer is exactly two bytes starting 05; for 05 03, second is
        // 3 and only DetectorRemoved may be returned.
        const bool two = answer.size() == 2 && answer[0] == 0x05;
        const int second = two ? static_cast<quint8>(answer[1]) : -1;
        ASSERT_EQ(start == StartAnswer::Started, answer == QByteArray(1, '\x05')) << i;
        ASSERT_EQ(start == StartAnswer::DetectorRemoved, second == 3) << i;
        ASSERT_EQ(start == StartAnswer::DetectorReport, second >= 0 && second <= 2) << i;
        ASSERT_EQ(start == StartAnswer::Semiconductor, second == 4) << i;
        // detector runs from -1 to 3, so LidOpen is possible only for a second byte of 5..7 that
        // equals detector + 4.
        ASSERT_EQ(start == StartAnswer::LidOpen, second > 4 && second == detector + 4) << i;
        // A longer read behind 05 is a count's end read, which the start-answer tables judge.
        if (answer.size() <= 2 || answer[0] != 0x05) {
            // For 05 0E with detector 1, second is 14 and detector + 4 is 5, so StartedAndEnded is
            // expected.
            ASSERT_EQ(start == StartAnswer::StartedAndEnded,
                      (second == 0x0E || second == 0x0F) && second != detector + 4)
                << i;
        }
    }
}

TEST(LinkFuzz, EveryStatusByte) {
    // All 256 bytes: e.g. 0x83 gives "10000011", two commas for its two low bits and the "Chyba :"
    // prefix for bit 7.
    for (int byte = 0; byte < 256; ++byte) {
        const QString bits = statusBitsText(static_cast<quint8>(byte));
        ASSERT_EQ(bits.size(), 8) << byte;
        ASSERT_EQ(bits.toInt(nullptr, 2), byte) << byte;
        const QString text = mechanicsErrorText(bits);
        ASSERT_EQ(text.count(u','), std::popcount(static_cast<unsigned>(byte & 0x7F))) << byte;
        ASSERT_EQ(text.startsWith(QStringLiteral("Chyba :")), (byte & 0x80) != 0) << byte;
        // Only 0x00 and 0x40 count as non-critical.
        ASSERT_EQ(isCriticalMechanicsError(bits), byte != 0 && byte != 0x40) << byte;
    }
}

// Whole commands against an automat that answers random bytes at random moments: every call
// ends, with a RunState the callers know, and a transfer's bytes are stored only when whole.
TEST(LinkFuzz, CommandsAgainstAnAutomatThatAnswersAnything) {
    Bytes gen(kSeed + 3);
    // Every command in the table except code 6, the byte StopMeasurement writes.
    std::vector<qint16> codes;
    for (const CommandRow& row : commandTable()) {
        if (row.code != 6) {
            codes.push_back(row.code);
        }
    }
    for (int i = 0; i < 150; ++i) {
        // A fresh rig per case, since only one Program exists at a time and SendAutomatCommand
        // works on it.
        LinkRig r;
        // The virtual clock then moves in 0.05 s steps while waits pump it.
        r.p.clock.setPumpStep(0.05);
        r.p->counts.MeasuringTime = static_cast<qint16>(gen.below(3));
        r.p->config.ChannelCount = gen.below(2) == 0 ? 256 : 1024;
        r.p->config.DetectorType = static_cast<qint16>(gen.below(3));
        std::vector<LinkRig::Answer> script;
        for (int k = 0; k < 6; ++k) {
            LinkRig::Answer a;
            const int pieces = gen.below(4);
            for (int n = 0; n < pieces; ++n) {
                // Up to three pieces per answer, each due 0.01..4.00 s later; after the six
                // scripted answers every further command meets silence.
                a.push_back({gen.answer(), 0.01 + gen.below(400) / 100.0});
            }
            script.push_back(a);
        }
        r.answers(script);
        const qint16 code =
            codes[static_cast<std::size_t>(gen.below(static_cast<int>(codes.size())))];
        const auto dish = static_cast<qint16>(gen.below(20));
        SendAutomatCommand(code, dish, 0);
        const qint16 state = r.p->run.RunState;
        // Whatever the answers, a call must end with RunState 0, 1, 2 or 4 and no command still
        // marked in progress.
        ASSERT_TRUE(state == 0 || state == 1 || state == 2 || state == 4)
            << "case " << i << " code " << code << " RunState " << state;
        ASSERT_FALSE(r.p->link.CommandInProgress) << i;
        // Only code 7's answer is decoded here: its leftover AnswerBuffer must change the counts
        // only when it is a whole record.
        if (code == 7) {
            const CountsSnapshot before(*r.p);
            const MeasuredDataEnd end = DecodeMeasuredData();
            const bool whole =
                r.p->link.AnswerBuffer.size() == measuredRecordLength(r.p->config.ChannelCount);
            ASSERT_EQ(end == MeasuredDataEnd::Decoded, whole) << "case " << i;
            if (!whole) {
                ASSERT_TRUE(CountsSnapshot(*r.p) ==
                            afterRefusal(before, r.p->link.AnswerBuffer, r.p->config.ChannelCount))
                    << "case " << i;
            }
        }
    }
}

}  // namespace
