// The audio mixer: DSP-ADPCM decoding, looping and ending, rate conversion,
// the effect callbacks and the stereo output, voice stealing, the WAV sink
// and reads outside the arenas.
#include "host/ax/AX.h"

#include <gtest/gtest.h>
#include <time.h>

#include <atomic>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "host/ax/AXHost.h"
#include "host/os/OSArena.h"
#include "host/os/OSInterrupt.h"
#include "host/os/OSThread.h"
#include "host/os/OSTime.h"
#include "host/os/OSReport.h"
#include "host/vi/VI.h"
#include "lib/DspAdpcmWriter.h"

namespace fs = std::filesystem;

namespace {

constexpr u16 kUnity = 0x8000;  // exact 1.0 for volume and levels

// What the aux-A callback saw of its first buffer (the AL channel), frame after frame.
std::vector<s32> gAuxA;
// One letter for each effect callback run, so a test can check their order.
std::string gCalls;
// The callback gets an array of channel buffer pointers. Each frame appends one buffer's worth, so
// sample i of frame n lies at n * AX_FRAME_SAMPLES + i.
void RecordAuxA(void* data, void*)
{
    s32** buffers = static_cast<s32**>(data);
    gAuxA.insert(gAuxA.end(), buffers[0], buffers[0] + AX_FRAME_SAMPLES);
    gCalls += "A";
}

// Gives each test a fresh mixer and empty arenas. Tests that loop over cases call SetUp again by
// hand, so it must work on a mixer already in use; without the clearing of gAuxA, a later case
// would compare the samples of the first.
struct AXMixer : ::testing::Test {
    void SetUp() override
    {
        AXHostReset();
        OSHostResetArenas();
        AXInit();
        gAuxA.clear();
        gCalls.clear();
        AXRegisterAuxACallback(RecordAuxA, nullptr);
    }
    void TearDown() override
    {
        AXHostReset();
        OSHostResetArenas();
    }

    // Copies frames into MEM2 and returns their first nibble's physical address.
    static u32 Place(const std::vector<u8>& frames)
    {
        // The 32 extra bytes keep a later allocation from starting directly behind the last frame.
        void* p = OSAllocFromMEM2ArenaLo(static_cast<u32>(frames.size()) + 32, 32);
        std::memcpy(p, frames.data(), frames.size());
        // Voice addresses count nibbles, two to a byte, so byte address 0x10000000 becomes
        // 0x20000000.
        return OSCachedToPhysical(p) * 2;
    }

    // A running voice that sends its samples, unscaled, to the aux-A left channel.
    static AXVPB* Play(u32 start, const AXPBADPCM& adpcm, u32 endNibble, u32 ratio = 0x10000,
                       const AXPBADPCMLOOP* loop = nullptr, u32 loopNibble = 2)
    {
        AXVPB* v = AXAcquireVoice(15, nullptr, nullptr);
        // All positions are nibbles relative to the start of the first frame. Playing begins at
        // nibble 2, behind the header byte, which is why the header has to reach the voice through
        // pred_scale.
        AXPBADDR addr{static_cast<u16>(loop ? 1 : 0), AX_PB_FORMAT_ADPCM, start + loopNibble, start + endNibble, start + 2};
        AXSetVoiceAddr(v, &addr);
        AXSetVoiceAdpcm(v, &adpcm);
        AXPBADPCMLOOP none{};
        AXSetVoiceAdpcmLoop(v, loop ? loop : &none);
        AXSetVoiceSrcType(v, AX_SRC_TYPE_LINEAR);
        // The ratio is given in 16.16 fixed point: 0x8000 / 65536 is 0.5, half an input sample for
        // each output sample.
        AXSetVoiceSrcRatio(v, ratio / 65536.0f);
        AXPBVE ve{kUnity, 0};
        AXSetVoiceVe(v, &ve);
        // All other volumes stay zero, so the voice is heard on no bus but aux A, and gAuxA holds
        // its samples unscaled.
        AXPBMIX mix{};
        mix.vol[AX_MIX_AL] = kUnity;
        AXSetVoiceMix(v, &mix);
        AXSetVoiceState(v, AX_PB_STATE_RUN);
        return v;
    }

    // Sample index of a nibble address relative to `start`.
    static u32 SampleAt(u32 nibble, u32 start)
    {
        const u32 n = nibble - start;
        // A frame is 16 nibbles: two of header, then 14 samples. Nibble 24 gives 1 * 14 + 6 = 20.
        // A header nibble counts as the first sample of its frame, so 16, 17 and 18 all give 14.
        return n / 16 * 14 + (n % 16 < 2 ? 0 : n % 16 - 2);
    }
};

TEST_F(AXMixer, HandMadeFramesDecodeToTheirSamples)
{
    struct Case {
        const char* what;
        // The high nibble picks the coefficient pair, the low nibble is the shift applied to each
        // code.
        u8 header;
        u8 codes[7];
        // yn1 is the newest sample of the history and yn2 the one before it. With pair 3, 100 and
        // 50 give 2 * 100 - 50 = 150.
        s16 yn1, yn2;
        s16 expected[14];
    };
    // Pair 0 is {0, 0}; pair 1 is {2048, 0} (the last sample again); pair 3
    // is {4096, -2048} (the line through the last two).
    const Case cases[] = {
        {"scale 0, no prediction", 0x00, {0x12, 0x34, 0x56, 0x7F, 0xED, 0xCB, 0xA9}, 0, 0,
         {1, 2, 3, 4, 5, 6, 7, -1, -2, -3, -4, -5, -6, -7}},
        {"scale 4, no prediction", 0x04, {0x17, 0x8F, 0x00, 0x00, 0x00, 0x00, 0x00}, 0, 0,
         {16, 112, -128, -16, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}},
        {"scale 12, no prediction", 0x0C, {0x78, 0x10, 0x00, 0x00, 0x00, 0x00, 0x00}, 0, 0,
         {28672, -32768, 4096, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}},
        {"scale 4, the last sample again", 0x14, {0x11, 0x11, 0x11, 0x11, 0x11, 0x11, 0x11}, 0, 0,
         {16, 32, 48, 64, 80, 96, 112, 128, 144, 160, 176, 192, 208, 224}},
        {"scale 0, a line through the history", 0x30, {0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00}, 100, 50,
         {150, 200, 250, 300, 350, 400, 450, 500, 550, 600, 650, 700, 750, 800}},
        // Pair 5 {3584, -1536}: the half rounds up (281600 / 2048 = 137.5).
        {"scale 0, rounding", 0x50, {0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00}, 100, 50,
         {138, 167, 189, 206, 219, 229, 237, 243, 248, 252, 255, 257, 259, 261}},
        // Pair 7 {2560, -768}, every code from -8 to 7.
        {"scale 4, every code", 0x74, {0x3E, 0x78, 0x01, 0xF5, 0xB2, 0xD4, 0xC6}, -3000, 2000,
         {-4452, -4472, -3808, -3211, -2586, -2012, -1561, -1117, -891, -663, -543, -366, -318, -164}},
    };
    // Each sample is the shifted code plus the prediction, whose coefficients are in 2048ths. In
    // the last case the first code is 3, so 3 * 16 = 48, and the prediction is (2560 * -3000 - 768
    // * 2000) / 2048 = -4500, together -4452. That result becomes yn1 for the next code, -2, which
    // gives -4472.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SetUp();
        std::vector<u8> frame(std::begin(c.codes), std::end(c.codes));
        // The header byte leads the frame, making 8 bytes with the seven code bytes.
        frame.insert(frame.begin(), c.header);
        const u32 start = Place(frame);
        AXPBADPCM adpcm{};
        std::memcpy(adpcm.a, kDspAdpcmCoefficients, sizeof(adpcm.a));
        adpcm.pred_scale = c.header;  // the first frame's header comes with the voice
        adpcm.yn1 = c.yn1, adpcm.yn2 = c.yn2;
        // Nibble 15 is the last of the single frame, so the end address is inclusive.
        Play(start, adpcm, 15);
        AXHostRunFrames(1);
        ASSERT_EQ(gAuxA.size(), AX_FRAME_SAMPLES);
        // The voice ends after 14 samples; the rest of the output frame is not compared.
        EXPECT_EQ(std::vector<s32>(gAuxA.begin(), gAuxA.begin() + 14), std::vector<s32>(c.expected, c.expected + 14));
    }
}

TEST_F(AXMixer, LoopedVoiceReturnsWithItsLoopStateUnloopedOneStops)
{
    // 42 samples fill three frames of 14 exactly.
    std::vector<s16> pcm(42);
    // The rise of 40 a sample keeps the pattern of 7 from repeating exactly: source samples 7
    // apart differ by 280, so a loop that lands a whole pattern off does not match.
    for (size_t i = 0; i < pcm.size(); ++i) pcm[i] = static_cast<s16>((i % 7) * 900 - 2000 + i * 40);
    // Looping back to sample 14, the start of the second frame's samples
    // but not of its header: the loop state carries the header and history.
    for (long loopAt : {14L, 20L}) {
        SCOPED_TRACE(loopAt);
        SetUp();
        const DspAdpcmSample s = DspAdpcmEncode(pcm.data(), pcm.size(), loopAt);
        const std::vector<s16> decoded = DspAdpcmDecode(s, pcm.size());
        const u32 start = Place(s.data);
        AXVPB* v = Play(start, s.adpcm, s.endNibble, 0x10000, &s.loop, s.loopNibble);
        AXHostRunFrames(1);
        EXPECT_EQ(v->pb.state, AX_PB_STATE_RUN);
        for (u32 i = 0; i < AX_FRAME_SAMPLES; ++i) {
            const u32 period = 42 - loopAt;
            // The first pass plays all 42 samples, later ones only those from loopAt on. For
            // loopAt 14 the period is 28, so outputs 42 and 70 are both sample 14; for loopAt 20
            // it is 22, so outputs 42 and 64 are both sample 20.
            const u32 source = i < 42 ? i : loopAt + (i - 42) % period;
            ASSERT_EQ(gAuxA[i], decoded[source]) << "output sample " << i;
        }
    }

    SetUp();
    const DspAdpcmSample s = DspAdpcmEncode(pcm.data(), pcm.size());
    const u32 start = Place(s.data);
    AXVPB* v = Play(start, s.adpcm, s.endNibble);
    AXHostRunFrames(1);
    EXPECT_EQ(v->pb.state, AX_PB_STATE_STOP);
    // A voice that ran out stays at its end address and does not go back to the start.
    EXPECT_EQ(v->pb.addr.currentAddress, start + s.endNibble);
    const std::vector<s16> decoded = DspAdpcmDecode(s, pcm.size());
    for (u32 i = 0; i < 40; ++i) ASSERT_EQ(gAuxA[i], decoded[i]) << i;
    AXHostRunFrames(1);
    // The effect callback still runs with no voice playing, so a second buffer arrives, all zero.
    ASSERT_EQ(gAuxA.size(), 2 * AX_FRAME_SAMPLES);
    for (u32 i = AX_FRAME_SAMPLES; i < gAuxA.size(); ++i) ASSERT_EQ(gAuxA[i], 0);  // a stopped voice no longer mixes
}

TEST_F(AXMixer, RateConverterConsumesRatioTimesTheFrame)
{
    std::vector<s16> pcm(2000);
    for (size_t i = 0; i < pcm.size(); ++i) pcm[i] = static_cast<s16>(i * 13 % 3000);
    const DspAdpcmSample s = DspAdpcmEncode(pcm.data(), pcm.size());
    const std::vector<s16> decoded = DspAdpcmDecode(s, pcm.size());
    struct Case {
        u32 ratio;
        // Input samples used up by one output frame of 96: 96 * 0.5, 96 * 1 and 96 * 1.5.
        u32 perFrame;
    } cases[] = {{0x8000, 48}, {0x10000, 96}, {0x18000, 144}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.ratio);
        SetUp();
        const u32 start = Place(s.data);
        AXVPB* v = Play(start, s.adpcm, s.endNibble, c.ratio);
        AXHostRunFrames(1);
        // Measured from the end of the first frame to the end of the second, so that samples the
        // converter reads ahead at the start cancel out.
        const u32 before = SampleAt(v->pb.addr.currentAddress, start);
        AXHostRunFrames(1);
        EXPECT_EQ(SampleAt(v->pb.addr.currentAddress, start) - before, c.perFrame);
        // At 0x10000 the output is the input, sample for sample.
        if (c.ratio == 0x10000) {
            for (u32 i = 0; i < 2 * AX_FRAME_SAMPLES; ++i) ASSERT_EQ(gAuxA[i], decoded[i]) << i;
        }
    }
    // At 0x8000 every second output sample lies halfway between two inputs.
    SetUp();
    Play(Place(s.data), s.adpcm, s.endNibble, 0x8000);
    AXHostRunFrames(1);
    for (u32 i = 0; i < 40; ++i) {
        const s32 a = decoded[i / 2], b = decoded[i / 2 + 1];
        // Even outputs are input i / 2 itself, odd ones the midpoint to the next. The shift rounds
        // the half step down: for a = 13 and b = 26 it gives 13 + 6 = 19.
        ASSERT_EQ(gAuxA[i], i % 2 ? a + ((b - a) >> 1) : a) << i;
    }
}

// Channel first, then sample. The test fills rows 0 and 1, left and right.
s32 gAuxBValues[4][AX_FRAME_SAMPLES];
void FillAuxB(void* data, void*)
{
    s32** buffers = static_cast<s32**>(data);
    gCalls += "B";
    for (u32 c = 0; c < 2; ++c)
        for (u32 i = 0; i < AX_FRAME_SAMPLES; ++i) buffers[c][i] = gAuxBValues[c][i];
    // The callback works in place. The buffers it does not fill are zeroed so that they add
    // nothing to the stereo output.
    for (u32 c = 2; c < 4; ++c) std::memset(buffers[c], 0, AX_FRAME_SAMPLES * sizeof(s32));
}

TEST_F(AXMixer, AuxBFrontPairReachesTheOutputSaturated)
{
    // Both ramps pass the 16-bit range at each end: the left runs from -50000 to 45000, the right
    // from 70000 down to -72500. On the left, sample 17 (-33000) is clipped and sample 18 (-32000)
    // is not.
    for (u32 i = 0; i < AX_FRAME_SAMPLES; ++i) {
        gAuxBValues[0][i] = static_cast<s32>(i * 1000) - 50000;
        gAuxBValues[1][i] = 70000 - static_cast<s32>(i * 1500);
    }
    AXRegisterAuxBCallback(FillAuxB, nullptr);
    AXHostRunFrames(3);
    // In each frame aux A runs before aux B. No voice plays here, so the output is what FillAuxB
    // wrote.
    EXPECT_EQ(gCalls, "ABABAB");
    const s16* out = AXHostLastFrame();
    for (u32 i = 0; i < AX_FRAME_SAMPLES; ++i) {
        const s32 l = gAuxBValues[0][i], r = gAuxBValues[1][i];
        // The output is interleaved, left at 2 * i and right at 2 * i + 1, and values out of range
        // stop at the limit and do not wrap.
        ASSERT_EQ(out[2 * i], l < -32768 ? -32768 : l > 32767 ? 32767 : l) << i;
        ASSERT_EQ(out[2 * i + 1], r < -32768 ? -32768 : r > 32767 ? 32767 : r) << i;
    }
}

TEST_F(AXMixer, MainBusFoldsToStereoWithTheEncoderGains)
{
    std::vector<s16> pcm(200, 10000);
    const DspAdpcmSample s = DspAdpcmEncode(pcm.data(), pcm.size());
    // The gains are read off a constant input, so the encoder must reproduce 10000 exactly;
    // otherwise the expected values below would be off.
    ASSERT_EQ(DspAdpcmDecode(s, 200)[50], 10000);
    struct Case {
        AXMixChannel channel;
        // Outputs for an input of 10000, so 7070 is a gain of about 0.707. The negative values
        // round down: 3464 and a fraction becomes 3464, but its negative becomes -3465.
        s32 left, right;
    } cases[] = {
        {AX_MIX_L, 7070, 0}, {AX_MIX_R, 0, 7070}, {AX_MIX_S, -6166, 3464}, {AX_MIX_CL, -3465, 6165},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.channel);
        SetUp();
        AXVPB* v = Play(Place(s.data), s.adpcm, s.endNibble);
        // Replaces the aux-A mix that Play set, leaving the channel under test as the only one
        // with volume.
        AXPBMIX mix{};
        mix.vol[c.channel] = kUnity;
        AXSetVoiceMix(v, &mix);
        AXHostRunFrames(1);
        const s16* out = AXHostLastFrame();
        EXPECT_EQ(out[2 * 50], c.left);
        EXPECT_EQ(out[2 * 50 + 1], c.right);
    }
}

AXVPB* gDropped = nullptr;
// The callback gets the voice that was taken, not the user context given to AXAcquireVoice.
void Dropped(void* voice) { gDropped = static_cast<AXVPB*>(voice); }

TEST_F(AXMixer, HigherPriorityStealsTheLowestVoiceEqualGetsNone)
{
    std::vector<AXVPB*> held;
    // Takes every voice. They are handed out in rising order, so the last one is voice 95.
    for (u32 i = 0; i < AX_MAX_VOICES; ++i) held.push_back(AXAcquireVoice(10, Dropped, &held));
    ASSERT_EQ(held.back(), AXHostVoice(95));
    gDropped = nullptr;
    // A caller must have a higher priority than a held voice to take it. At an equal 10 it gets
    // null and no holder is told.
    EXPECT_EQ(AXAcquireVoice(10, nullptr, nullptr), nullptr);
    EXPECT_EQ(gDropped, nullptr);
    AXVPB* first = AXAcquireVoice(20, nullptr, nullptr);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(gDropped, first);  // its holder heard of it
    // Now held[40] at 5 is below all others, which are at 10 or, for the one just stolen, at 20.
    AXSetVoicePriority(held[40], 5);
    AXVPB* stolen = AXAcquireVoice(20, nullptr, nullptr);
    EXPECT_EQ(stolen, held[40]);  // the lowest priority goes first
    EXPECT_EQ(gDropped, held[40]);
    EXPECT_EQ(stolen->priority, 20u);
    // The new owner's values replace the old ones, so the former holder's callback is no longer
    // attached to the voice.
    EXPECT_EQ(stolen->callback, nullptr);
    EXPECT_EQ(stolen->userContext, nullptr);
    AXFreeVoice(held[3]);
    // Priority 1 is below that of every held voice and still succeeds, because a free voice is
    // looked for first.
    EXPECT_EQ(AXAcquireVoice(1, nullptr, nullptr), held[3]);  // a free voice needs no stealing
}

std::string gReports;
void Reported(const char* text) { gReports += text; }

TEST_F(AXMixer, VoiceOutsideTheArenasPlaysSilenceReportedOnce)
{
    gReports.clear();
    const OSHostReportHook saved = OSHostSetReportHook(Reported);
    AXPBADPCM adpcm{};
    std::memcpy(adpcm.a, kDspAdpcmCoefficients, sizeof(adpcm.a));
    // With codes of zero, this header repeats the history, so any decoding that went on would put
    // out 5000 and fail the check for silence.
    adpcm.pred_scale = 0x10;  // the last sample again: a history that would sound
    adpcm.yn1 = adpcm.yn2 = 5000;
    // Just past MEM1, between the arenas, and a voice that runs off MEM2's
    // end (its last frame silent), each looping where it started.
    const u32 lastFrame = OS_MEM2_PHYSICAL + OS_MEM2_SIZE - 8;
    std::memset(OSPhysicalToCached(lastFrame), 0, 8);
    for (u32 physical : {OS_MEM1_SIZE, 0x0A000000u, lastFrame}) {
        AXPBADPCMLOOP loop{0x10, 5000, 5000};
        // This voice starts in valid memory, so its one real frame must decode to silence: a zero
        // history and a zero header give zeros. It comes last in the list, so changing adpcm here
        // does not affect the other two voices.
        if (physical == lastFrame) adpcm.yn1 = adpcm.yn2 = loop.loop_yn1 = loop.loop_yn2 = 0, adpcm.pred_scale = 0;
        // The end lies 1000 nibbles on, far past the single frame left in MEM2.
        Play(physical * 2, adpcm, 1000, 0x10000, &loop, 2);
    }
    AXHostRunFrames(4);
    // The hook goes back before the first ASSERT, which would leave the function on failure with
    // it still in place.
    OSHostSetReportHook(saved);
    for (s32 v : gAuxA) ASSERT_EQ(v, 0);
    size_t reports = 0;
    // Counts the occurrences, searching on from one character past each hit.
    for (size_t at = gReports.find("outside the arenas"); at != std::string::npos;
         at = gReports.find("outside the arenas", at + 1))
        ++reports;
    // One report for each of the three voices, although four frames were mixed.
    EXPECT_EQ(reports, 3u);
    // The address just past an arena is already outside and gives null, while the first byte of
    // MEM2 is inside.
    EXPECT_EQ(OSPhysicalToCached(OS_MEM1_SIZE), nullptr);
    EXPECT_EQ(OSPhysicalToCached(OS_MEM2_PHYSICAL + OS_MEM2_SIZE), nullptr);
    EXPECT_NE(OSPhysicalToCached(OS_MEM2_PHYSICAL), nullptr);
    EXPECT_EQ(OSCachedToPhysical(OSPhysicalToCached(OS_MEM2_PHYSICAL + 1234)), OS_MEM2_PHYSICAL + 1234);
    EXPECT_EQ(OSCachedToPhysical(OSPhysicalToCached(77)), 77u);
    int local = 0;
    // A stack variable lies in neither arena, so it has no physical address.
    EXPECT_EQ(OSCachedToPhysical(&local), OS_PHYSICAL_NONE);
}

// A scripted run: a looped tone and an effect callback, into a WAV file,
// its cost counted when asked.
std::string MixToWav(const fs::path& path, u32 frames, bool counted = false)
{
    // Resets everything itself, so that two runs in one test start from the same mixer and arena
    // state.
    AXHostReset();
    OSHostResetArenas();
    AXInit();
    AXHostCountMixCost(counted);
    std::string error;
    EXPECT_TRUE(AXHostOpenWav(path.string(), &error)) << error;
    std::vector<s16> pcm(700);
    for (size_t i = 0; i < pcm.size(); ++i) pcm[i] = static_cast<s16>((i % 50) * 600 - 15000);
    // The loop goes from sample 100 to the end. At a ratio of 0.75 a frame uses 72 samples, so the
    // end is first reached in the tenth frame and longer runs loop several times.
    const DspAdpcmSample s = DspAdpcmEncode(pcm.data(), pcm.size(), 100);
    void* p = OSAllocFromMEM2ArenaLo(static_cast<u32>(s.data.size()), 32);
    std::memcpy(p, s.data.data(), s.data.size());
    const u32 start = OSCachedToPhysical(p) * 2;
    AXVPB* v = AXAcquireVoice(5, nullptr, nullptr);
    AXPBADDR addr{1, AX_PB_FORMAT_ADPCM, start + s.loopNibble, start + s.endNibble, start + 2};
    AXSetVoiceAddr(v, &addr);
    AXSetVoiceAdpcm(v, &s.adpcm);
    AXSetVoiceAdpcmLoop(v, &s.loop);
    AXSetVoiceSrcRatio(v, 0.75f);
    // 0x6000 / 0x8000 is a voice volume of 0.75.
    AXPBVE ve{0x6000, 0};
    AXSetVoiceVe(v, &ve);
    AXPBMIX mix{};
    // The right channel starts at volume zero and is raised by its delta alone, so the output also
    // depends on the volume ramp.
    mix.vol[AX_MIX_L] = 0x7FFF, mix.vol[AX_MIX_S] = 0x2000, mix.delta[AX_MIX_R] = 40;
    AXSetVoiceMix(v, &mix);
    AXSetVoiceState(v, AX_PB_STATE_RUN);
    AXHostRunFrames(frames);
    // The sink is closed before the file is read back, so that the contents are complete.
    AXHostCloseSink();
    std::ifstream f(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(f), {});
}

u32 Word(const std::string& s, size_t at)
{
    // Reads a little-endian 32-bit value. The u8 casts keep a signed char from spreading its sign
    // over the upper bytes, and the u32 cast keeps a top byte of 0x80 or more from overflowing an
    // int when shifted by 24.
    return u8(s[at]) | u8(s[at + 1]) << 8 | u8(s[at + 2]) << 16 | u32(u8(s[at + 3])) << 24;
}

TEST_F(AXMixer, SameCallsGiveByteIdenticalWavFiles)
{
    // The process ID keeps test processes that run at the same time out of each other's files.
    const fs::path dir = fs::path(testing::TempDir()) / ("ax_wav_" + std::to_string(getpid()));
    fs::create_directories(dir);
    const std::string a = MixToWav(dir / "a.wav", 50);
    const std::string b = MixToWav(dir / "b.wav", 50);
    // Both files are in memory by now, so the directory goes before an ASSERT can end the test.
    fs::remove_all(dir);
    // 44 bytes of WAV header, then the 50 frames.
    ASSERT_EQ(a.size(), 44u + 50 * AX_HOST_FRAME_BYTES);
    EXPECT_TRUE(a == b);
    EXPECT_EQ(a.substr(0, 4), "RIFF");
    // The RIFF size leaves out the tag and the size field itself, 8 bytes.
    EXPECT_EQ(Word(a, 4), a.size() - 8);
    EXPECT_EQ(a.substr(8, 8), "WAVEfmt ");
    EXPECT_EQ(Word(a, 24), AX_SAMPLE_RATE);
    EXPECT_EQ(Word(a, 40), 50 * AX_HOST_FRAME_BYTES);
    // Two silent files would be identical too, so at least one sample byte must differ from zero.
    bool sound = false;
    for (size_t i = 44; i < a.size(); ++i) sound |= a[i] != 0;
    EXPECT_TRUE(sound);
}

TEST_F(AXMixer, CountingTheCostCountsEveryFrameAndItsVoicesAndChangesNoByte)
{
    const fs::path dir = fs::path(testing::TempDir()) / ("ax_cost_" + std::to_string(getpid()));
    fs::create_directories(dir);
    const std::string plain = MixToWav(dir / "plain.wav", 40);
    EXPECT_EQ(AXHostGetMixCost().frames, 0u);  // off: nothing counted
    const std::string counted = MixToWav(dir / "counted.wav", 40, true);
    // The counts outlast the closing of the sink; they are cleared by a reset or by switching the
    // counting on again.
    const AXHostMixCost cost = AXHostGetMixCost();
    fs::remove_all(dir);
    EXPECT_TRUE(plain == counted);
    EXPECT_EQ(cost.frames, 40u);
    EXPECT_EQ(cost.voices, 1u);
    EXPECT_GT(cost.wallNanos, 0u);
    EXPECT_GT(cost.processorNanos, 0u);
    EXPECT_EQ(cost.wokenNanos, 0u);  // no callback woke a thread
    AXHostCountMixCost(true);        // on again: from zero
    EXPECT_EQ(AXHostGetMixCost().frames, 0u);
    AXHostRunFrames(3);
    EXPECT_EQ(AXHostGetMixCost().frames, 3u);
    // Two short unlooped voices beside the looped one: mixed in their first
    // frame, stopped by the next.
    const std::vector<u8> silence(16, 0);
    const AXPBADPCM adpcm{};
    // The end at nibble 15 gives each voice 14 samples, less than one output frame.
    Play(Place(silence), adpcm, 15);
    Play(Place(silence), adpcm, 15);
    AXHostRunFrames(1);
    // The voice number describes the latest frame and is not a running total: three while the
    // short voices play, then one again for the looped voice left over from MixToWav.
    EXPECT_EQ(AXHostGetMixCost().voices, 3u);
    AXHostRunFrames(1);
    EXPECT_EQ(AXHostGetMixCost().voices, 1u);
    AXHostReset();
    // The reset also turned the counting off, so these frames leave the count at zero.
    AXHostRunFrames(3);
    EXPECT_EQ(AXHostGetMixCost().frames, 0u);
}

}  // namespace

namespace {

TEST(AXTiming, OnTheVirtualClockRetracesRunTheFramesWhoseTimeHasCome)
{
    AXHostReset();
    // Starting the clock at 5 seconds shows that frames are counted from the moment the timing was
    // set, not from clock zero.
    OSHostUseVirtualClock(true, OSSecondsToTicks(5));
    AXHostSetTiming(AX_HOST_REAL_TIME);
    EXPECT_EQ(AXHostTimingStart(), OSSecondsToTicks(5));
    struct Step {
        OSTime advance;
        // The expected totals are cumulative, one frame for each full 3 ms. After 16.7 ms that is
        // 5, after 33.3 ms 11, after 46 ms 15 and after 1046 ms 348. The last step does not move
        // the clock, so its retrace adds nothing.
        u64 frames;  // 1000 / 3 frames a second since the timing was set
    } steps[] = {
        {OS_TIMER_CLOCK / 60, 5},  {OS_TIMER_CLOCK / 60, 11},  // 33.3 ms
        {OSMillisecondsToTicks(36) - OS_TIMER_CLOCK / 30 - 1, 11}, {1, 12},  // a tick short of 36 ms, then 36 ms
        {OS_TIMER_CLOCK / 100, 15}, {OSSecondsToTicks(1), 348}, {0, 348},
    };
    for (const Step& s : steps) {
        const u64 before = AXHostFramesRun();
        OSHostAdvanceClock(s.advance);
        EXPECT_EQ(AXHostFramesRun(), before);  // the clock alone runs nothing
        VIHostRetrace();
        EXPECT_EQ(AXHostFramesRun(), s.frames) << OSGetTime() - AXHostTimingStart() << " ticks";
    }
    AXHostRunFrames(2);  // by hand, too
    // Frames run by hand count as well: 348 + 2.
    EXPECT_EQ(AXHostFramesRun(), 350u);
    AXHostReset();
    OSHostUseVirtualClock(false);
    VIHostRetrace();
    // The reset ended the real-time mode, so a retrace no longer runs audio frames.
    EXPECT_EQ(AXHostFramesRun(), 0u);
}

s64 ThreadProcessorNanos()
{
    timespec now;
    // Processor time of the calling thread only; time in which it sleeps or waits does not count.
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<s64>(now.tv_sec) * 1000000000 + now.tv_nsec;
}

OSThreadQueue gAudioQueue;
std::atomic<int> gAudioWork{0};
std::atomic<bool> gAudioQuit{false};
std::atomic<s64> gAudioWorkNanos{0};
// Each wake-up does work the waker must not outrun: a few yields, or
// gAudioWorkNanos of its own processor time.
void* AudioThread(void*)
{
    // The quit flag is looked at only between rounds, so the wake-up that ends the thread still
    // does its work once and adds to gAudioWork.
    while (!gAudioQuit) {
        OSSleepThread(&gAudioQueue);
        if (gAudioWorkNanos == 0) {
            // Each yield gives the waker a chance to run on. If the mixer did not wait, the test
            // would see the old gAudioWork.
            for (int i = 0; i < 20; ++i) OSYieldThread();
        } else {
            const s64 start = ThreadProcessorNanos();
            // Spins on the thread's own processor time, so being interrupted does not shorten the
            // work.
            while (ThreadProcessorNanos() - start < gAudioWorkNanos) {
            }
        }
        // Counted last, so gAudioWork is the number of wake-ups whose work is done.
        ++gAudioWork;
    }
    return nullptr;
}
// As the output plug-in's callback wakes its thread: interrupts on around the wake.
void WakeAudio(void*, void*)
{
    const BOOL level = OSEnableInterrupts();
    OSWakeupThread(&gAudioQueue);
    OSRestoreInterrupts(level);
}

// The mixer with an audio thread asleep on its queue, which the aux-B
// callback wakes every frame; ended and joined when it goes.
struct AudioThreadRun {
    explicit AudioThreadRun(s64 workNanos)
    {
        AXHostReset();
        AXInit();
        // The queue and the flags must be ready before the thread starts, because it reads them at
        // once.
        OSInitThreadQueue(&gAudioQueue);
        gAudioWork = 0;
        gAudioQuit = false;
        gAudioWorkNanos = workNanos;
        started = OSCreateThread(&thread, AudioThread, nullptr, nullptr, 65536, 1, 0);
        if (!started) return;
        // A created thread is suspended until it is resumed.
        OSResumeThread(&thread);
        while (__atomic_load_n(&thread.state, __ATOMIC_ACQUIRE) != OS_THREAD_STATE_WAITING) OSYieldThread();
        // Registered only once the thread is seen waiting: a wake-up that finds the queue empty is
        // lost, and the first frame's work would be missing.
        AXRegisterAuxBCallback(WakeAudio, nullptr);
    }
    ~AudioThreadRun()
    {
        // Taken out first, so that no later frame wakes a thread that is ending.
        AXRegisterAuxBCallback(nullptr, nullptr);
        if (started) {
            // Set before the wake-up; otherwise the thread could go back to sleep and the join
            // would not return.
            gAudioQuit = true;
            OSWakeupThread(&gAudioQueue);
            EXPECT_TRUE(OSJoinThread(&thread, nullptr));
        }
        AXHostReset();
    }
    // The thread uses this object while it runs, so the destructor joins it before the memory goes
    // away.
    OSThread thread;
    bool started = false;
};

TEST(AXTiming, ACallbacksWokenThreadRunsUntilItSleepsBeforeTheFrameGoesOn)
{
    AudioThreadRun run(0);
    ASSERT_TRUE(run.started);
    for (int frame = 1; frame <= 30; ++frame) {
        AXHostRunFrames(1);
        // Exactly one more piece of work is done when each frame returns, so the mixer neither
        // goes on early nor wakes the thread twice.
        ASSERT_EQ(gAudioWork.load(), frame);
    }
}

TEST(AXTiming, TheCostCountsTheProcessorTimeOfTheThreadACallbackWakesUntilItSleeps)
{
    constexpr s64 kWorkNanos = 1000000;
    AudioThreadRun run(kWorkNanos);
    ASSERT_TRUE(run.started);
    AXHostCountMixCost(true);
    AXHostRunFrames(10);
    const AXHostMixCost cost = AXHostGetMixCost();
    EXPECT_EQ(gAudioWork.load(), 10);
    // Ten frames of at least 1 ms of work each. This time is also part of the processor total,
    // which therefore cannot be smaller.
    EXPECT_GE(cost.wokenNanos, 10u * kWorkNanos);
    EXPECT_GE(cost.processorNanos, cost.wokenNanos);
    EXPECT_GE(cost.wallNanos, 10u * kWorkNanos);  // the frames waited for it
}

TEST(DspAdpcmWriter, EncodesCloselyAndDecodesAsTheMixerDoes)
{
    // 565 samples: 40 full frames and 5 samples in a 41st, which still takes 8 bytes.
    std::vector<s16> pcm(14 * 40 + 5);
    for (size_t i = 0; i < pcm.size(); ++i)
        pcm[i] = static_cast<s16>(12000.0 * std::sin(i * 0.07) + 3000.0 * std::sin(i * 0.9));
    const DspAdpcmSample s = DspAdpcmEncode(pcm.data(), pcm.size(), 30);
    EXPECT_EQ(s.data.size(), 41u * 8);
    // The last sample, 564, is number 4 of frame 40, behind its two header nibbles: 646. Loop
    // sample 30 is number 2 of frame 2: 36.
    EXPECT_EQ(s.endNibble, 40u * 16 + 2 + 4);
    EXPECT_EQ(s.loopNibble, 16u * 2 + 2 + 2);
    const std::vector<s16> decoded = DspAdpcmDecode(s, pcm.size());
    double noise = 0, signal = 0;
    for (size_t i = 0; i < pcm.size(); ++i) {
        noise += double(decoded[i] - pcm[i]) * (decoded[i] - pcm[i]);
        signal += double(pcm[i]) * pcm[i];
    }
    // The coding loses detail, so the samples are not compared one by one. 30 dB means noise power
    // below a thousandth of the signal's.
    EXPECT_GT(10 * std::log10(signal / noise), 30.0);  // dB
    // The loop state is the history the decoder had reached at the loop sample.
    EXPECT_EQ(s.loop.loop_yn1, decoded[29]);
    EXPECT_EQ(s.loop.loop_yn2, decoded[28]);
    // Sample 30 lies in the third frame, whose header is at byte 2 * 8 = 16. The loop jumps in
    // behind that header, so its value must come with the loop state.
    EXPECT_EQ(s.loop.loop_pred_scale, s.data[16]);
    EXPECT_EQ(s.adpcm.pred_scale, s.data[0]);
}

}  // namespace
