// The headless sound check as a listener hears it: mkdisc makes the disc,
// build/soundcheck plays it twice, and the WAV file is taken apart codec by
// codec: where each segment lies, its tone and level in both channels, the
// layer III segments against the reference decodes of their stream, no
// underrun, and the hardware voice's loop and stop.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>

#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "Layer3TestSupport.h"
#include "lib/SoundCheckWriter.h"
#include "support/ScratchFolder.h"
#include "support/Sha256.h"

namespace fs = std::filesystem;

namespace {

constexpr double kCheckOutputRate = 32000.0;
constexpr double kCheckFrontGain = 0.707;  // the output plug-in's front channels
constexpr double kCheckMonoUpMix = 0.7071;  // the Rechannel's mono to each front
constexpr long kCheckBlock = 256;          // samples of one mixer block
constexpr long kCheckFrame = 96;           // samples of one host frame
// The output encodes its four channels for a matrix decoder: each front
// passes two all-pass sections on its way out, {a1, a2, b0, b1, b2} each.
constexpr double kCheckFrontPhaseShift[2][5] = {{-1.9162654, 0.9171819, 0.9171819, -1.9162654, 1.0},
                                               {-0.341823, -0.232413, -0.232413, -0.341823, 1.0}};
// The front sections' slowest pole is 0.987: 2000 samples in, a segment
// owes nothing to the one before it.
constexpr long kCheckPhaseShiftSettled = 2000;

std::string ReadWholeFile(const std::string& path)
{
    std::ifstream f(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(f), {});
}

// Runs build/PROGRAM with `args` (through build/run32); its exit status, -1
// when it could not run.
int RunBuiltProgram(const char* program, std::vector<std::string> args, const std::string& log)
{
    // This test program is build/tests/test_audio.
    const fs::path build = fs::read_symlink("/proc/self/exe").parent_path().parent_path();
    args.insert(args.begin(), {(build / "run32").string(), (build / program).string()});
    std::vector<char*> argv;
    for (std::string& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t files;
    posix_spawn_file_actions_init(&files);
    posix_spawn_file_actions_addopen(&files, 1, log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_adddup2(&files, 1, 2);
    pid_t pid = 0;
    const int spawned = posix_spawn(&pid, argv[0], &files, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&files);
    int status = 0;
    if (spawned != 0 || waitpid(pid, &status, 0) != pid || !WIFEXITED(status)) return -1;
    return WEXITSTATUS(status);
}

// The WAV file's samples, one row a channel.
struct CheckMix {
    std::vector<int16_t> left, right;
    long size() const { return long(left.size()); }
    bool Silent(long i) const { return left[size_t(i)] == 0 && right[size_t(i)] == 0; }
    const std::vector<int16_t>& Channel(int c) const { return c ? right : left; }
};

// One segment as the test expects it.
struct ExpectedSegment {
    SoundCheckEntry entry;
    long outputSamples;  // its sample count at the output rate
    bool reference;      // a layer III stream: compared with the reference decode
};

class SoundCheck : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        sScratch = new ScratchFolder();
        ASSERT_TRUE(sScratch->Ok());
        const std::string disc = sScratch->File("disc");
        ASSERT_EQ(RunBuiltProgram("mkdisc", {ZYL_DEMO_DATA_DIR, disc}, sScratch->File("mkdisc.log")), 0)
            << ReadWholeFile(sScratch->File("mkdisc.log"));
        for (const char* name : {"a.wav", "b.wav"}) {
            const std::string log = sScratch->File("soundcheck.log");
            ASSERT_EQ(RunBuiltProgram("soundcheck", {"--disc", disc, "--out", sScratch->File(name)}, log), 0) << ReadWholeFile(log);
        }
        sWav = ReadWholeFile(sScratch->File("a.wav"));
    }
    static void TearDownTestSuite()
    {
        delete sScratch;
        sScratch = nullptr;
    }

    static ScratchFolder* sScratch;
    static std::string sWav;
};
ScratchFolder* SoundCheck::sScratch = nullptr;
std::string SoundCheck::sWav;

uint32_t WavU32(const std::string& s, size_t at)
{
    uint32_t v;
    std::memcpy(&v, s.data() + at, 4);
    return v;
}

CheckMix WavSamples(const std::string& wav)
{
    CheckMix m;
    for (size_t at = 44; at + 4 <= wav.size(); at += 4) {
        int16_t l, r;
        std::memcpy(&l, wav.data() + at, 2);
        std::memcpy(&r, wav.data() + at + 2, 2);
        m.left.push_back(l);
        m.right.push_back(r);
    }
    return m;
}

std::vector<ExpectedSegment> ExpectedCheckSegments()
{
    std::vector<SoundCheckEntry> entries;
    std::string error;
    EXPECT_TRUE(ReadSoundCheckList(std::string(ZYL_DEMO_DATA_DIR) + "/sound/CHECK.json", &entries, &error)) << error;
    std::vector<ExpectedSegment> out;
    for (const SoundCheckEntry& e : entries) {
        const std::vector<uint8_t> file = WriteSoundCheckEntry(e, std::string(ZYL_DEMO_DATA_DIR) + "/sound", &error);
        EXPECT_FALSE(file.empty()) << e.file << ": " << error;
        if (file.size() < 20) continue;
        int32_t samples = 0;
        if (!IsHardwareSoundCheck(e)) std::memcpy(&samples, file.data() + 16, 4);
        out.push_back({e, std::lround(double(samples) * kCheckOutputRate / e.rate), !e.fixture.empty()});
    }
    return out;
}

// The tone's frequency from the zero crossings of [from, to), each placed
// between its two samples.
double CheckCrossingFrequency(const std::vector<int16_t>& x, long from, long to)
{
    double first = -1, last = -1;
    int crossings = 0;
    for (long i = from + 1; i < to; ++i) {
        const double a = x[size_t(i - 1)], b = x[size_t(i)];
        if ((a < 0) != (b < 0)) {
            const double t = double(i - 1) + a / (a - b);
            if (first < 0) first = t;
            last = t;
            ++crossings;
        }
    }
    return crossings > 1 ? (crossings - 1) / 2.0 / ((last - first) / kCheckOutputRate) : 0.0;
}

// The peak of a steady tone from its mean square.
double CheckToneLevel(const std::vector<int16_t>& x, long from, long to)
{
    double sum = 0;
    for (long i = from; i < to; ++i) sum += double(x[size_t(i)]) * x[size_t(i)];
    return std::sqrt(2.0 * sum / double(to - from)) / 32768.0;
}

// The longest run of silence (both channels zero) in [from, to).
long CheckLongestSilence(const CheckMix& m, long from, long to)
{
    long longest = 0, run = 0;
    for (long i = from; i < to; ++i) {
        run = m.Silent(i) ? run + 1 : 0;
        longest = std::max(longest, run);
    }
    return longest;
}

long FirstCheckSound(const CheckMix& m, long from)
{
    while (from < m.size() && m.Silent(from)) ++from;
    return from;
}

// Where a tone segment starts, from where the previous one ended: its
// first sound, or the silent sample before it, where the tone opens at
// phase 0.
long CheckToneStart(const CheckMix& m, long cursor)
{
    const long first = FirstCheckSound(m, cursor);
    return first > cursor && m.Silent(first - 1) ? first - 1 : first;
}

// One channel of a reference decode as the output gives it: through the
// front gain and the front phase shift, from a rest.
std::vector<double> CheckThroughTheFronts(const std::vector<int16_t>& interleaved, int channel)
{
    std::vector<double> x(interleaved.size() / 2);
    for (size_t i = 0; i < x.size(); ++i) x[i] = kCheckFrontGain * interleaved[2 * i + size_t(channel)];
    for (const double* c : kCheckFrontPhaseShift) {
        double x1 = 0, x2 = 0, y1 = 0, y2 = 0;
        for (double& v : x) {
            const double y = c[2] * v + c[3] * x1 + c[4] * x2 - c[0] * y1 - c[1] * y2;
            x2 = x1, x1 = v, y2 = y1, y1 = y;
            v = y;
        }
    }
    return x;
}

// WavSamples of the decoded stream before the reference decode's first.
long CheckReferenceLead(const std::string& codec) { return codec == "QL31" ? -576 : 529; }

TEST_F(SoundCheck, TwoRunsWriteTheSameWavAtTheOutputsFormat)
{
    ASSERT_GT(sWav.size(), 44u);
    EXPECT_EQ(sWav, ReadWholeFile(sScratch->File("b.wav")));
    EXPECT_EQ(sWav.compare(0, 4, "RIFF"), 0);
    EXPECT_EQ(sWav.compare(8, 4, "WAVE"), 0);
    EXPECT_EQ(WavU32(sWav, 22) & 0xFFFF, 2u);  // channels
    EXPECT_EQ(WavU32(sWav, 24), 32000u);
    EXPECT_EQ(WavU32(sWav, 32) >> 16, 16u);  // bits a sample
    EXPECT_EQ(WavU32(sWav, 40), sWav.size() - 44);
    EXPECT_EQ((sWav.size() - 44) % (kCheckFrame * 4), 0u);
    EXPECT_EQ(Sha256Hex(sWav), "25286e6ce87e2144c17bbd5f2d517e7fb26652d69c350df144db3dc99ff5792c");
}

TEST_F(SoundCheck, EachCodecPlaysItsToneInItsPlaceWithoutUnderrun)
{
    const CheckMix m = WavSamples(sWav);
    const std::vector<ExpectedSegment> segments = ExpectedCheckSegments();
    ASSERT_EQ(segments.size(), 13u);
    long cursor = FirstCheckSound(m, 0) - 1;
    std::vector<std::pair<std::string, long>> layer3Starts;
    double previousRate = 0;
    uint32_t previousChannels = 0;
    for (const ExpectedSegment& s : segments) {
        if (IsHardwareSoundCheck(s.entry)) continue;
        SCOPED_TRACE(s.entry.file);
        const SoundCheckEntry& e = s.entry;
        // A layer III segment opens with its decoder's quiet latency: it is
        // placed where the previous one ends and checked against the others.
        long start = cursor;
        if (s.reference) {
            layer3Starts.push_back({e.codec, start});
        } else {
            start = CheckToneStart(m, cursor);
        }
        // A new rate or channel count costs one block without samples.
        const bool formatChange = e.rate != previousRate || e.channels != previousChannels;
        EXPECT_GE(start, cursor);
        EXPECT_LE(start - cursor, formatChange ? 2 * kCheckBlock : kCheckBlock) << "gap before the segment";
        previousRate = e.rate, previousChannels = e.channels;
        const long end = start + s.outputSamples;
        ASSERT_LE(end, m.size());
        EXPECT_LT(CheckLongestSilence(m, FirstCheckSound(m, start), end - kCheckBlock), kCheckFrame) << "an underrun inside the segment";

        if (s.reference) {
            // Sample for sample the reference decode through the fronts,
            // within the decoder's own tolerance for the stream scaled by
            // the front gain, and the output's rounding to 16 bits.
            const std::string stream = fs::path(e.fixture).stem().string();
            const Layer3Fixture* f = FindLayer3Fixture(stream);
            ASSERT_NE(f, nullptr) << stream;
            const std::vector<int16_t> ref = ReadLayer3Reference(stream + ".ref");
            const long lead = CheckReferenceLead(e.codec);
            ASSERT_GT(long(ref.size() / 2), s.outputSamples - kCheckBlock - lead);
            for (int c = 0; c < 2; ++c) {
                const std::vector<double> want = CheckThroughTheFronts(ref, c);
                double worst = 0, signal = 0, noise = 0;
                for (long i = kCheckPhaseShiftSettled; i < s.outputSamples - kCheckBlock; ++i) {
                    const double w = want[size_t(i - lead)];
                    const double err = std::fabs(m.Channel(c)[size_t(start + i)] - w);
                    worst = std::max(worst, err);
                    signal += w * w;
                    noise += err * err;
                }
                EXPECT_LE(worst, f->maxError * kCheckFrontGain + 1.0) << "channel " << c;
                EXPECT_GE(10 * std::log10(signal / std::max(noise, 1e-9)), f->minSnrDb) << "channel " << c;
            }
        } else {
            // The standard up-mix spreads a mono source over both fronts at -3 dB.
            const double wantLevel = e.level * kCheckFrontGain * (e.channels == 1 ? kCheckMonoUpMix : 1.0);
            // Windows of 0.1 s from a block after its start to a block
            // before its end, the last one ending there: a segment a block
            // too short or too long hears its neighbour's tone.
            constexpr long kWindow = 3200;
            std::vector<long> at;
            for (long w = start + kCheckBlock; w + kWindow <= end - kCheckBlock; w += kWindow) at.push_back(w);
            if (!at.empty() && at.back() + kWindow < end - kCheckBlock) at.push_back(end - kCheckBlock - kWindow);
            for (const long w : at)
                for (int c = 0; c < 2; ++c) {
                    EXPECT_NEAR(CheckCrossingFrequency(m.Channel(c), w, w + kWindow), e.frequency, 0.01 * e.frequency)
                        << "channel " << c << " at " << w;
                    EXPECT_NEAR(20 * std::log10(CheckToneLevel(m.Channel(c), w, w + kWindow) / wantLevel), 0.0, 1.0)
                        << "channel " << c << " at " << w;
                }
            EXPECT_GE(at.size(), 4u);
        }
        cursor = end;
    }
    // The four layer III decoders give the same sound through the chain:
    // "QL31" drops the 1105 samples of latency the others keep (its first
    // two blocks carry the join with the previous segment).
    ASSERT_EQ(layer3Starts.size(), 4u);
    for (size_t k = 1; k < layer3Starts.size(); ++k) {
        const long shift = (layer3Starts[k].first == "QL31") - (layer3Starts[0].first == "QL31");
        const long a = layer3Starts[0].second, b = layer3Starts[k].second - 1105 * shift;
        int worst = 0;
        for (long i = 1105 + 2 * kCheckBlock; i < 16000; ++i)  // past the join of "QL31"
            for (int c = 0; c < 2; ++c)
                worst = std::max(worst, std::abs(m.Channel(c)[size_t(a + i)] - m.Channel(c)[size_t(b + i)]));
        EXPECT_LE(worst, 1) << layer3Starts[k].first << " against " << layer3Starts[0].first;
    }
}

TEST_F(SoundCheck, ADamagedFileFailsTheCheckWithItsName)
{
    struct Case {
        const char* file;
        size_t at;  // the bytes written there
        std::vector<uint8_t> bytes;
    };
    const Case cases[] = {
        {"02P6L0.SCK", 20, {0xFF, 0xFF, 0xFF, 0x7F}},  // its first chunk's byte count
        {"13LOOP.SMP", 20, {0xF0, 0xFF, 0xFF, 0x7F}},  // where its data lies, past memory's end
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        const fs::path disc = sScratch->File("damaged"), folder = disc / "SOUND" / "CHECK";
        std::error_code ec;
        fs::remove_all(disc, ec);
        fs::create_directories(folder, ec);
        fs::copy(fs::path(sScratch->File("disc")) / "SOUND" / "CHECK", folder, ec);
        ASSERT_FALSE(ec) << ec.message();
        std::string bytes = ReadWholeFile((folder / c.file).string());
        ASSERT_GE(bytes.size(), c.at + c.bytes.size());
        std::memcpy(bytes.data() + c.at, c.bytes.data(), c.bytes.size());
        std::ofstream((folder / c.file).string(), std::ios::binary) << bytes;
        const std::string log = sScratch->File("damaged.log");
        EXPECT_EQ(RunBuiltProgram("soundcheck", {"--disc", disc.string(), "--out", sScratch->File("damaged.wav")}, log), 1);
        EXPECT_NE(ReadWholeFile(log).find(c.file), std::string::npos) << ReadWholeFile(log);
    }
}

TEST_F(SoundCheck, TheHardwareVoiceLoopsInBothChannelsAndStopsWhenTold)
{
    const CheckMix m = WavSamples(sWav);
    const std::vector<ExpectedSegment> segments = ExpectedCheckSegments();
    ASSERT_FALSE(segments.empty());
    const SoundCheckEntry& e = segments.back().entry;
    ASSERT_TRUE(IsHardwareSoundCheck(e));
    long softwareEnd = 0;
    for (const ExpectedSegment& s : segments) softwareEnd += s.outputSamples;
    // The last sound of the software segments, then the sample.
    long start = FirstCheckSound(m, FirstCheckSound(m, 0) + softwareEnd);
    long last = m.size() - 1;
    while (last > start && m.Silent(last)) --last;
    ASSERT_LT(start, m.size());
    // Played for a second (whole frames), stopped within 16 ms of the stop.
    const long second = (32000 / kCheckFrame + 1) * kCheckFrame;
    EXPECT_GE(last - start, second - 2 * kCheckFrame);
    EXPECT_LE(last - start, second + 512);
    // Nothing after it but the tenth of a second the check runs on.
    EXPECT_GE(m.size() - last, 3200);

    // It repeats at the loop's length: the best lag of the autocorrelation.
    const long loop = std::lround(e.seconds * e.rate) - e.loopStart;
    const long from = start + 3200, span = 16000;
    long bestLag = 0;
    double best = -1;
    for (long lag = loop / 2; lag <= loop * 3 / 2; ++lag) {
        double sum = 0, norm = 0;
        for (long i = from; i < from + span; ++i) {
            sum += double(m.left[size_t(i)]) * m.left[size_t(i + lag)];
            norm += double(m.left[size_t(i + lag)]) * m.left[size_t(i + lag)];
        }
        const double r = sum / std::sqrt(norm);
        if (r > best) best = r, bestLag = lag;
    }
    EXPECT_EQ(bestLag, loop);
    // Both sides carry it through the fold of the main bus.
    for (int c = 0; c < 2; ++c)
        EXPECT_GT(CheckToneLevel(m.Channel(c), from, from + span), 0.2 * e.level) << "channel " << c;
}

}  // namespace
