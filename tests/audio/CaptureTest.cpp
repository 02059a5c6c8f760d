// The sample capture's deliveries and the AIFF writer's files.
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "EffectTestSupport.h"
#include "audio/plugins/AiffWriter.h"
#include "audio/plugins/SampleCapture.h"
#include "host/hio/HIO2.h"

namespace {

using namespace audiotest;

// Copies each delivered buffer at the moment of the call, so a test can check the bytes later
// whatever has since happened to the capture's own buffer. The user pointer must be the address of
// a Deliveries: CaptureTest::Start passes its own member as the fifth start parameter, and Take
// casts it back.
struct Deliveries {
    std::vector<std::vector<uint8_t>> calls;
    static void Take(void* buffer, uint32_t bytes, void* user)
    {
        auto* d = static_cast<Deliveries*>(user);
        const auto* b = static_cast<const uint8_t*>(buffer);
        d->calls.emplace_back(b, b + bytes);
    }
    // Does nothing with a delivery. Its address just has to differ from Take's, so that mCallback
    // shows which of two starts won.
    static void Other(void*, uint32_t, void*) {}
};

struct CaptureTest : EffectPlugIns {
    // The parameters are read by position: rate, channels, a 0, the callback, then the pointer
    // handed back to it. The defaults give mono at 48000, where a block of 256 samples makes 256 *
    // 2 = 512 bytes.
    void Start(SampleCapture* c, void (*callback)(void*, uint32_t, void*), float channels = 1.0f, float rate = 48000.0f)
    {
        Param p[5] = {FloatParam(rate), FloatParam(channels), FloatParam(0.0f),
                      PointerTo(reinterpret_cast<void*>(callback)), PointerTo(&deliveries)};
        Send(c, SampleCapture::EVENT_START, p);
    }
    Deliveries deliveries;
};

TEST_F(CaptureTest, SampleCaptureDeliversEachFrameAndKeepsTimeWhenTheVoiceIsSilent)
{
    auto* c = Make<SampleCapture>(1);
    ASSERT_NE(c, nullptr);
    Send(c, SampleCapture::EVENT_STOP, nullptr);  // harmless without a capture
    EXPECT_EQ(c->mAttribute[SampleCapture::ATTRIBUTE_ISRECORDING].mSafeFloat.value, 0.0f);
    Start(c, &Deliveries::Take);
    EXPECT_EQ(c->mAttribute[SampleCapture::ATTRIBUTE_ISRECORDING].mSafeFloat.value, 1.0f);
    Start(c, &Deliveries::Other);  // ignored while capturing
    EXPECT_EQ(c->mCallback, &Deliveries::Take);
    EXPECT_EQ(c->mSizeOfBuffer, 512u);

    std::vector<float> in(256);
    // The ramp stays below 1.0, so the 2.0 at index 10 is the one sample that has to clip.
    for (int i = 0; i < 256; ++i) in[size_t(i)] = i == 10 ? 2.0f : float(i) / 256.0f;
    Block(&SampleCapture::Process, c, in);
    // Counted after the block has been processed but before the tick that delivers it, so the two
    // ticks below account for exactly two calls and any earlier ones don't matter.
    const size_t before = deliveries.calls.size();
    system->ExecuteCommands();  // delivers the block
    system->ExecuteCommands();  // a frame without a block: a zeroed full buffer
    ASSERT_EQ(deliveries.calls.size(), before + 2);
    const std::vector<uint8_t>& taken = deliveries.calls[before];
    ASSERT_EQ(taken.size(), 512u);
    // Little-endian; at the mix rate the block is taken without resampling.
    auto sample = [&](size_t i) { return int16_t(taken[2 * i] | taken[2 * i + 1] << 8); };
    // The ramp is 128 / 256 = 0.5 here, and 0.5 * 32767 = 16383.5 is cut to 16383, not rounded up.
    EXPECT_EQ(sample(128), int16_t(0.5f * 32767.0f));
    EXPECT_EQ(sample(10), 32767) << "clipped";
    const std::vector<uint8_t>& silent = deliveries.calls[before + 1];
    ASSERT_EQ(silent.size(), 512u);
    for (uint8_t b : silent) ASSERT_EQ(b, 0);
    Send(c, SampleCapture::EVENT_STOP, nullptr);
    EXPECT_EQ(c->mAttribute[SampleCapture::ATTRIBUTE_ISRECORDING].mSafeFloat.value, 0.0f);
    // Taken after the stop, so a last delivery made by the stop itself would not count against it.
    // What is tested is that a further tick adds nothing.
    const size_t stopped = deliveries.calls.size();
    system->ExecuteCommands();
    EXPECT_EQ(deliveries.calls.size(), stopped);
}

TEST_F(CaptureTest, HalfTheMixRateTakesEveryOtherSampleAndKeepsTheRestAsHistory)
{
    auto* c = Make<SampleCapture>(1);
    ASSERT_NE(c, nullptr);
    Start(c, &Deliveries::Take, 1.0f, 24000.0f);
    std::vector<float> in(256);
    // Neighbouring inputs end up about 64 steps apart as 16-bit values, so a delivered sample
    // tells which input index it came from.
    for (int i = 0; i < 256; ++i) in[size_t(i)] = float(i) / 512.0f;
    for (int block = 0; block < 2; ++block) {
        Block(&SampleCapture::Process, c, in);
        // The first block yields (256 - 2) / 2 = 127 samples, or 254 bytes. The second has 2 + 256
        // inputs to draw on and again leaves two behind, which gives 128 samples, or 256 bytes. In
        // the second block, output 0 is old input 254, output 1 is new input 0 and output 5 is new
        // input 8.
        const size_t before = deliveries.calls.size();
        system->ExecuteCommands();
        ASSERT_EQ(deliveries.calls.size(), before + 1);
        const std::vector<uint8_t>& taken = deliveries.calls.back();
        // Two samples stay behind as history: 127 outputs from the first
        // block, then 128 from the history and the next.
        ASSERT_EQ(taken.size(), block == 0 ? 254u : 256u) << block;
        auto sample = [&](size_t i) { return int16_t(taken[2 * i] | taken[2 * i + 1] << 8); };
        // The second block starts on the two kept samples, so its input runs two behind.
        const float first = block == 0 ? 0.0f : 254.0f, fifth = block == 0 ? 10.0f : 8.0f;
        EXPECT_EQ(sample(0), int16_t(first / 512.0f * 32767.0f)) << block;
        EXPECT_EQ(sample(5), int16_t(fifth / 512.0f * 32767.0f)) << block;
    }
}

// Gives the writer a real folder of its own. The process id in the name keeps test processes
// running at the same time from sharing files, and the host's output directory must be set before
// a test starts a writer.
struct AiffTest : EffectPlugIns {
    void SetUp() override
    {
        EffectPlugIns::SetUp();
        folder = std::filesystem::temp_directory_path() / ("aiff-" + std::to_string(::getpid()));
        std::filesystem::create_directories(folder);
        HIOHostSetOutputDir(folder.string().c_str());
    }
    // The base goes first, so the folder still exists while the plug-ins and the audio system are
    // taken down.
    void TearDown() override
    {
        EffectPlugIns::TearDown();
        std::filesystem::remove_all(folder);
    }
    // Stores the bare pointer, so the name has to stay valid while the event is handled. The
    // callers pass string literals.
    void Start(AiffWriter* w, const char* name)
    {
        Param p;
        p.mSafePString = {Param::TAG_PSTRING, name};
        Send(w, AiffWriter::EVENT_START, &p);
    }
    std::filesystem::path folder;
};

// Reads a big-endian number, the byte order of AIFF. The casts come before the shifts because a
// byte of 0x80 or more shifted by 24 would not fit a signed int. Nothing checks the range: at + 3
// must lie inside f.
uint32_t Be32(const std::vector<uint8_t>& f, size_t at)
{
    return uint32_t(f[at]) << 24 | uint32_t(f[at + 1]) << 16 | uint32_t(f[at + 2]) << 8 | f[at + 3];
}

TEST_F(AiffTest, AStoppedFileHasItsSizesRateAndClippedSamples)
{
    auto* w = Make<AiffWriter>(2);
    ASSERT_NE(w, nullptr);
    Start(w, "C:\\take.aif");
    ASSERT_NE(w->mFp, nullptr);
    std::vector<float> in(256, 0.5f);
    // One value above and one below full scale, placed next to each other so that both clip
    // directions are checked in frames 1 and 2.
    in[1] = 1.5f, in[2] = -7.0f;
    Block(&AiffWriter::Process, w, in, 2);  // its frame is appended on the next tick
    system->ExecuteCommands();
    system->ExecuteCommands();  // a tick without a block appends silence
    Send(w, AiffWriter::EVENT_STOP, nullptr);
    EXPECT_EQ(w->mFp, nullptr);

    std::ifstream s(folder / "take.aif", std::ios::binary);
    // The extra parentheses around the first iterator keep this from being parsed as a function
    // declaration. The file is read after the stop, when the writer has let go of it.
    const std::vector<uint8_t> f((std::istreambuf_iterator<char>(s)), std::istreambuf_iterator<char>());
    const uint32_t frames = 4 * 256, data = frames * 2 * 2;  // the stop comes after one more tick
    // An assertion, because the reads below index f without checks. With 1024 frames of two 16-bit
    // channels, data is 4096 and the file 4178 bytes. The FORM size leaves out its own 8-byte
    // header, hence 74 + data, and the SSND size counts 8 bytes that come before the samples.
    ASSERT_EQ(f.size(), 82u + data);
    EXPECT_EQ(std::memcmp(f.data(), "FORM", 4), 0);
    EXPECT_EQ(Be32(f, 4), 74 + data);
    EXPECT_EQ(Be32(f, 22), frames);
    const uint8_t rate[10] = {0x40, 0x0E, 0xBB, 0x80, 0, 0, 0, 0, 0, 0};
    EXPECT_EQ(std::memcmp(f.data() + 28, rate, 10), 0);
    EXPECT_EQ(std::memcmp(f.data() + 66, "SSND", 4), 0);
    EXPECT_EQ(Be32(f, 70), 8 + data);
    // The second tick's frame holds the block: 0.5, then the clipped pair.
    const size_t block = 82 + 256 * 4;
    auto sample = [&](size_t frame, size_t ch) {
        return int16_t(f[block + frame * 4 + ch * 2] << 8 | f[block + frame * 4 + ch * 2 + 1]);
    };
    EXPECT_EQ(sample(0, 1), int16_t(0.5f * 32767.0f));
    EXPECT_EQ(sample(1, 0), 32767);
    // The lower limit is -32767 and not -32768, since the sample is clipped to -1.0 and then
    // scaled by 32767.
    EXPECT_EQ(sample(2, 1), -32767);
    for (size_t i = 82 + 2 * 256 * 4; i < f.size(); ++i) ASSERT_EQ(f[i], 0) << "silence at " << i;
}

TEST_F(AiffTest, NamesThatLeaveTheOutputFolderAreRefused)
{
    auto* w = Make<AiffWriter>(1);
    // An absolute path, a parent, a subfolder, the parent alone, and a parent behind a drive
    // prefix. The test above shows that "C:\\" in front of a plain name is accepted, so the last
    // case makes sure that what follows the prefix is checked as well.
    for (const char* name : {"/tmp/escape.aif", "../escape.aif", "sub/escape.aif", "..", "C:\\..\\escape.aif"}) {
        Start(w, name);
        EXPECT_EQ(w->mFp, nullptr) << name;
    }
    EXPECT_FALSE(std::filesystem::exists(folder.parent_path() / "escape.aif"));
}

TEST(AiffHeader, RatesAreStoredAsExtendedNumbers)
{
    struct Case {
        uint32_t value;
        uint8_t bytes[10];
    };
    // Two bytes of exponent, biased by 0x3FFF, then a mantissa whose top bit is set. For 32000 =
    // 0x7D00 the highest bit is bit 14, so the exponent is 0x3FFF + 14 = 0x400D, and the number
    // moved up until its top bit is set begins 0xFA00.
    const Case cases[] = {
        {48000, {0x40, 0x0E, 0xBB, 0x80, 0, 0, 0, 0, 0, 0}},
        {44100, {0x40, 0x0E, 0xAC, 0x44, 0, 0, 0, 0, 0, 0}},
        {32000, {0x40, 0x0D, 0xFA, 0x00, 0, 0, 0, 0, 0, 0}},
        {1, {0x3F, 0xFF, 0x80, 0, 0, 0, 0, 0, 0, 0}},
    };
    for (const Case& c : cases) {
        uint8_t out[10];
        qv::audio::core::IntToExtended(out, c.value);
        EXPECT_EQ(std::memcmp(out, c.bytes, 10), 0) << c.value;
    }
}

}  // namespace
