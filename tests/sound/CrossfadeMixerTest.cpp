// The crossfade track mixer: its curves, one table's evaluation, the
// registry's copies and the check a table passes before it binds.
#include <gtest/gtest.h>

#include <cmath>

#include "sound/CrossfadeFixture.h"
#include "sound/tmix/TMix.h"
#include "sound/tmix/TMixCheck.h"
#include "sound/tmix/TMixSys.h"

namespace {

using TMIX::GetXFadeOut;

// One step is 1/1024 of half a turn, so index 256 is 45 degrees (0.7071) and the cosine itself
// reaches zero at 512, not at 511.
double ExactCos(int i) { return std::cos(i * M_PI / 1024.0); }

TEST(CrossfadeCurves, TheTableIsAQuarterCosineEndingInZero)
{
    // Entry 511 is left out of the loop because the formula still gives about 0.0031 there, while
    // the table must hold an exact 0 for a fade to end in silence.
    for (int i = 0; i < 511; ++i) EXPECT_NEAR(TMIX::fCosTable[i], ExactCos(i), 1e-6) << i;
    EXPECT_EQ(TMIX::fCosTable[511], 0.0f);
}

TEST(CrossfadeCurves, EachTypeAtItsEndsAndMiddle)
{
    // t = 0.5 reads entry 255 (511 · 0.5 truncated), and 256 from the top.
    const double c = ExactCos(255), s = ExactCos(256);
    // Even types fall from 1 to 0 and odd ones rise from 0 to 1; type 10 has no curve and gives 0
    // throughout. The two middle entries, 0.7093 and 0.7071, lie far enough apart for the 1e-6
    // tolerance to catch a curve that reads the wrong one.
    struct Case {
        uint32_t type;
        double at0, atHalf, at1;
    } cases[] = {
        {0, 1, c, 0},         {1, 0, s, 1},         {2, 1, c * c, 0},         {3, 0, s * s, 1},
        {4, 1, 1 - c, 0},     {5, 0, 1 - c, 1},     {6, 1, 1 - c * c, 0},     {7, 0, 1 - c * c, 1},
        {8, 1, 0.5, 0},       {9, 0, 0.5, 1},       {10, 0, 0, 0},
    };
    for (const Case& k : cases) {
        EXPECT_NEAR(GetXFadeOut(0.0f, k.type), k.at0, 1e-6) << k.type;
        EXPECT_NEAR(GetXFadeOut(0.5f, k.type), k.atHalf, 1e-6) << k.type;
        EXPECT_NEAR(GetXFadeOut(1.0f, k.type), k.at1, 1e-6) << k.type;
    }
    // Beyond the ends the cosine curves hold their end values, the linear ones too.
    EXPECT_EQ(GetXFadeOut(-2.0f, 0), 1.0f);
    EXPECT_EQ(GetXFadeOut(3.0f, 1), 1.0f);
    EXPECT_EQ(GetXFadeOut(-2.0f, 8), 1.0f);
    EXPECT_EQ(GetXFadeOut(3.0f, 9), 1.0f);
    EXPECT_EQ(GetXFadeOut(std::nanf(""), 0), 1.0f) << "not a number reads the first entry";
}

// One registered block on the fixture's table.
struct CrossfadeBlock : ::testing::Test {
    // The block keeps pointing at asset data inside the image, so the image is declared first: it
    // is built before the block binds to it and destroyed after the block.
    CrossfadeBlock() : image(XfFixtureWriter().Write()) { block.Initialize(image.Data(), true); }
    void Set(float rpm, float load, float throttle)
    {
        // These are the block's own input slots. They keep their values between updates, so each
        // call writes all three and then evaluates once.
        float* v = block.GetInParms(0)->pSlots;
        v[kRpm] = rpm;
        v[kLoad] = load;
        v[kThrottle] = throttle;
        block.Update(0.0f);
    }
    float Out(int i) const { return block.m_pOutputArray[i]; }
    XfTableImage image;
    TMIX::TrackBlock block;
};

TEST_F(CrossfadeBlock, AnAssetWindowRisesHoldsAndFallsScaledByItsCrossfades)
{
    ASSERT_TRUE(block.m_bAttached);
    const double rise = ExactCos(511 - 255), fall = ExactCos(255);  // curves 1 and 0 at 0.5
    // With entry 255 at 0.7093 this is 1 - 0.5031 = 0.4969. Curve 6 starts at 1, so the second
    // window dips from its inpoint before its plateau.
    const double rise6 = 1.0 - fall * fall;                          // curve 6 at 0.5
    // Output 0 rises over 1000 to 2000, holds 0.8 and falls over 4000 to 5000; output 1 begins at
    // 4000. Load and throttle of 0.5 each give 0.25, so 0.8 becomes 0.2; a throttle of 2 counts as
    // 1, which leaves 0.4.
    struct Case {
        float rpm, load, throttle;
        double out0, out1;
    } cases[] = {
        {1000.0f, 1.0f, 1.0f, 0.0, 0.0},          // exactly at the inpoint: nothing
        {1500.0f, 1.0f, 1.0f, 0.8 * rise, 0.0},   // rising
        {3000.0f, 1.0f, 1.0f, 0.8, 0.0},          // plateau: the level
        {3000.0f, 0.5f, 0.5f, 0.8 * 0.25, 0.0},   // times the crossfades' product
        {3000.0f, 0.5f, 2.0f, 0.8 * 0.5, 0.0},    // an input past its crossfade's max is held there
        {4000.0f, 1.0f, 1.0f, 0.8, 0.0},          // the next window's inpoint: nothing there yet
        {4500.0f, 1.0f, 1.0f, 0.8 * fall, rise6}, // one window falls while the next rises
        {5000.0f, 1.0f, 1.0f, 0.0, 1.0},          // at the window's end: nothing
        {9500.0f, 1.0f, 1.0f, 0.0, 0.0},
    };
    // All cases run on one block, so a gain left over from the case before shows up, such as
    // output 0 not returning to 0 at 5000 after 4500.
    for (const Case& k : cases) {
        Set(k.rpm, k.load, k.throttle);
        EXPECT_NEAR(Out(0), k.out0, 1e-5) << k.rpm << " " << k.load << " " << k.throttle;
        EXPECT_NEAR(Out(1), k.out1, 1e-5) << k.rpm << " " << k.load << " " << k.throttle;
    }
}

TEST_F(CrossfadeBlock, AFadeInScaleControlBendsItsCrossfadesOnlyWhenAsked)
{
    // At 1500 RPM the scale record's first asset is rising: fscale = curve 1 at 0.5.
    const double fscale = ExactCos(256);
    // The scale control lies in memory right behind the pair's two crossfade records, so stepping
    // two records on from the first (100) reaches it. The same step from 101 would land past its
    // start.
    auto* ctl = reinterpret_cast<TMIX::XFScaleCtl*>(block.GetXFParms(100) + 2);
    Set(1500.0f, 0.5f, 1.0f);
    // The scale is worked out even while isFadeIn is 0; the flag decides just whether the
    // crossfades use it.
    EXPECT_NEAR(ctl->fscale, fscale, 1e-6);
    EXPECT_FLOAT_EQ(block.GetXFParms(100)->output, 0.5f) << "isFadeIn 0 ignores the scale";
    ctl->isFadeIn = 1;
    Set(1500.0f, 0.5f, 1.0f);
    // The bent output is 1 - input * fscale. With fscale 0.7071, load 0.5 gives 0.6464 and
    // throttle 1 gives 0.2929.
    EXPECT_NEAR(block.GetXFParms(100)->output, 1.0 - 0.5 * fscale, 1e-6);
    EXPECT_NEAR(block.GetXFParms(101)->output, 1.0 - 1.0 * fscale, 1e-6);
    // 800 RPM is below both windows, so the scale drops to 0 and the formula gives 1 whatever the
    // load.
    Set(800.0f, 0.5f, 1.0f);
    EXPECT_EQ(ctl->fscale, 0.0f) << "outside every scale record";
    EXPECT_FLOAT_EQ(block.GetXFParms(100)->output, 1.0f);

    // An input is held inside its crossfade's [min, max].
    ctl->isFadeIn = 0;
    // The flag is cleared first, or the bend would hide the held value. The output is the held
    // input itself, not its place between the limits: 0.4 in [0.25, 0.5] gives 0.4, not 0.6.
    TMIX::XFParms* b = block.GetXFParms(101);
    b->min = 0.25f;
    b->max = 0.5f;
    for (float throttle : {-1.0f, 0.4f, 2.0f}) {
        Set(3000.0f, 1.0f, throttle);
        EXPECT_FLOAT_EQ(b->output, throttle < 0.25f ? 0.25f : throttle > 0.5f ? 0.5f : throttle) << throttle;
    }
}

TEST_F(CrossfadeBlock, AControlTrackInterpolatesItsPointsAndHoldsTheLastOutsideThem)
{
    // Between points the value is linear: 0.625 is halfway from 0.5 to 0.75, so it gives 30,
    // halfway from 20 to 40. A load of -1 expects 40 although the first point, with 10, is nearer.
    struct Case {
        float load;
        float value;
    } cases[] = {{0.25f, 15.0f}, {0.5f, 20.0f}, {0.625f, 30.0f}, {0.75f, 40.0f}, {1.0f, 40.0f}, {-1.0f, 40.0f}};
    for (const Case& k : cases) {
        Set(2000.0f, k.load, 1.0f);
        EXPECT_FLOAT_EQ(block.m_pCtlOutpuArray[0], k.value) << k.load;
    }
}

// Records the history hook's calls.
class HookedBlock : public TMIX::TrackBlock {
public:
    void TurnOn(TMIX::OutParms*) override { calls.push_back({frame, 0}); }
    // The answer steers the history: false lets the later delays be reported, true ends it after
    // this call.
    bool TurnOff(TMIX::OutParms*, TMIX::eCTLMASK mask) override
    {
        calls.push_back({frame, mask});
        return reset;
    }
    void Step()
    {
        // The hooks run inside Update and read the frame number, so it is advanced first. Starting
        // from -1, the first step is frame 0.
        ++frame;
        Update(0.0f);
    }
    // (frames since the output came on, mask; 0 for turning on)
    std::vector<std::pair<int, uint32_t>> calls;
    bool reset = false;
    int frame = -1;
};

TEST(CrossfadeHistory, AnOutputTurningOffIsReportedAtItsFrameDelays)
{
    XfTableImage image(XfFixtureWriter().Write());
    HookedBlock block;
    block.Initialize(image.Data(), true);
    // The pointer leads into the block's input slots and is used for every step below, so the RPM
    // stays as written until it is changed here.
    float* rpm = &block.GetInParms(0)->pSlots[kRpm];
    using Calls = std::vector<std::pair<int, uint32_t>>;
    *rpm = 3000.0f;
    block.Step();
    ASSERT_EQ(block.calls, (Calls{{0, 0}})) << "on in this frame";
    *rpm = 0.0f;
    // These are frames 1 to 32. The last delay is reported at 31, so frame 32 shows that nothing
    // follows it.
    for (int n = 0; n < 32; ++n) block.Step();
    EXPECT_EQ(block.calls, (Calls{{0, 0}, {1, TMIX::FRAMEDELAY_0}, {8, TMIX::FRAMEDELAY_8}, {16, TMIX::FRAMEDELAY_16},
                                  {24, TMIX::FRAMEDELAY_24}, {31, TMIX::FRAMEDELAY_31}}));
    // The frame goes back to -1 so that the second run has the same numbering, and the RPM is
    // raised again because only an output that is on can turn off.
    block.calls.clear();
    block.reset = true;
    block.frame = -1;
    *rpm = 3000.0f;
    block.Step();
    *rpm = 0.0f;
    for (int n = 0; n < 32; ++n) block.Step();
    EXPECT_EQ(block.calls, (Calls{{0, 0}, {1, TMIX::FRAMEDELAY_0}})) << "a turn-off that answers true ends the history";
}

TEST(CrossfadeRegistry, BlocksOnOneTableKeepTheirOwnCopiesAndNumbers)
{
    XfTableImage image(XfFixtureWriter().Write());
    const std::vector<uint32_t> before = image.words;
    {
        // The inner scope destroys both blocks before the registry pointer is checked at the end.
        TMIX::TrackBlock a, b;
        a.Initialize(image.Data(), true);
        b.Initialize(image.Data(), true);
        ASSERT_NE(TMIX::mpSys, nullptr);
        EXPECT_EQ(a.mInst, 0);
        EXPECT_EQ(b.mInst, 1);
        EXPECT_EQ(TMIX::mpSys->mTempTBCnt, 2);
        EXPECT_NE(a.m_pTrackBlock, b.m_pTrackBlock);
        EXPECT_EQ(a.m_pSampleData, b.m_pSampleData) << "the asset data stay shared";
        // The first output's data offset is 0, so its data begin where the shared asset data
        // begin.
        EXPECT_EQ(a.m_pOutParms[0].pData, a.m_pSampleData);

        a.GetInParms(0)->pSlots[kRpm] = 3000.0f;
        a.Update(0.0f);
        b.Update(0.0f);
        // Load and throttle are not set here; the full 0.8 shows that both start at 1. RPM starts
        // at 0, which keeps b silent below.
        EXPECT_FLOAT_EQ(a.m_pOutputArray[0], 0.8f);
        EXPECT_EQ(b.m_pOutputArray[0], 0.0f) << "b's inputs are its own";
        EXPECT_EQ(image.words, before) << "the table as loaded is never written";

        // A tuning tool's new control part for every instance reaches both.
        std::vector<unsigned char> edited(reinterpret_cast<unsigned char*>(image.Data()),
                                          reinterpret_cast<unsigned char*>(image.Data()) + image.size);
        TMIX::TrackAsset* asset = a.GetTrackAsset(0, 0);
        // The offset is measured in a's copy and applied to the file's bytes, which works because
        // the copy has the same layout as the control part it came from.
        const size_t levelAt = size_t(reinterpret_cast<unsigned char*>(&asset->level) -
                                      static_cast<unsigned char*>(a.m_pTrackBlock));
        const float level = 0.25f;
        std::memcpy(edited.data() + levelAt, &level, 4);
        // Each window is two consecutive asset records, one for its rise and one for its fall, and
        // each carries its own level, so both are changed.
        std::memcpy(edited.data() + levelAt + sizeof(TMIX::TrackAsset), &level, 4);
        // The size passed is the asset data's offset, so just the control part in front of it is
        // replaced. The -1 selects every instance.
        TMIX::mpSys->SetNewControlBinary(edited.data(), a.m_pOffsets->sampledataoffset, nullptr, -1);
        // The count rises by one for each block bound again, from 2 to 4, though there are still
        // two blocks.
        EXPECT_EQ(TMIX::mpSys->mTempTBCnt, 4);
        for (TMIX::TrackBlock* blk : {&a, &b}) {
            blk->GetInParms(0)->pSlots[kRpm] = 3000.0f;
            blk->Update(0.0f);
            EXPECT_FLOAT_EQ(blk->m_pOutputArray[0], 0.25f);
        }

        // Locals are destroyed in reverse order, so b goes first and takes the registry along; a's
        // destructor then runs on a block already removed.
        EXPECT_EQ(TMIX::mpSys->RemoveTrackBlock(&a), 1);
        EXPECT_EQ(b.mInst, 0) << "its sibling is renumbered";
    }
    EXPECT_EQ(TMIX::mpSys, nullptr) << "the last block took the registry with it";
}

// One damage to the fixture's table, applied to its image.
struct Damage {
    const char* what;
    // A plain function pointer suffices because the damages capture nothing. One may also resize
    // the bytes, which makes references taken earlier invalid.
    void (*apply)(std::vector<unsigned char>& bytes);
    const char* fault;  // a part of the fault's text
};

// There is no bounds check: the offset must lie inside the bytes, so the helpers below need
// offsets that are still intact when they are called.
template <typename T>
T& Field(std::vector<unsigned char>& b, size_t at)
{
    return *reinterpret_cast<T*>(b.data() + at);
}
TMIX::TBLKHDR& Hdr(std::vector<unsigned char>& b) { return Field<TMIX::TBLKHDR>(b, 0); }
TMIX::TBLKOFFSETS& Offs(std::vector<unsigned char>& b) { return Field<TMIX::TBLKOFFSETS>(b, TMIX::kOffsetsAt); }
TMIX::TrackParms& Track0(std::vector<unsigned char>& b) { return Field<TMIX::TrackParms>(b, Offs(b).trackblockoffset); }
TMIX::TrackAsset& Asset0(std::vector<unsigned char>& b)
{
    // The track's crossfade ids, 4 bytes each, stand between its record and its first asset. The
    // place therefore depends on numscale; the fixture's two ids take 8 bytes.
    return Field<TMIX::TrackAsset>(b, Offs(b).trackblockoffset + sizeof(TMIX::TrackParms) + 4 * Track0(b).numscale);
}
TMIX::OutParms& Output(std::vector<unsigned char>& b, int i)
{
    return Field<TMIX::OutParms>(b, Offs(b).sampleblockoffset + i * sizeof(TMIX::OutParms));
}

TEST(CrossfadeTableCheck, DamagedCountsAndOffsetsAreRefusedAndTheWrittenTablePasses)
{
    const std::vector<unsigned char> good = XfFixtureWriter().Write();
    TMIX::TableFault fault;
    {
        XfTableImage image(good);
        // The undamaged table must pass first, or the refusals below would prove nothing about the
        // damages.
        ASSERT_TRUE(TMIX::CheckTable(image.Data(), image.size, 12, fault)) << fault.text;
    }
    const Damage cases[] = {
        {"cut short", [](auto& b) { b.resize(64); }, "shorter than its header"},
        {"asset data past the end", [](auto& b) { Offs(b).sampledataoffset = uint32_t(b.size() + 32); }, "asset data at"},
        {"track section past the control part", [](auto& b) { Offs(b).trackblockoffset = Offs(b).sampledataoffset; }, "track 0"},
        {"huge track count", [](auto& b) { Hdr(b).num_tracks = 0x10000000; }, "track"},
        {"huge asset count", [](auto& b) { Track0(b).numassets = 0x40000000; }, "track 0"},
        {"odd crossfade count", [](auto& b) { Hdr(b).num_xfades = 3; }, "pairs"},
        {"huge group count", [](auto& b) { Hdr(b).num_enumtypes = 0x08000000; }, "input groups"},
        {"missing input group", [](auto& b) { Track0(b).nInputEnumType = 5; }, "input (5, 0)"},
        {"missing crossfade id", [](auto& b) { Field<uint32_t>(b, Offs(b).trackblockoffset + 28) = 999; }, "crossfade 999"},
        {"asset drives a missing output", [](auto& b) { Asset0(b).outputRTID = 2; }, "output 2"},
        {"output slot out of range", [](auto& b) { Output(b, 1).RTID = 7; }, "slot 7"},
        {"two outputs on one slot", [](auto& b) { Output(b, 1).RTID = 0; }, "output 1, which does not exist"},
        {"unknown asset type", [](auto& b) { Output(b, 0).OutID = TMIX::FourCC("WAV "); }, "not handled"},
        {"asset data offset outside", [](auto& b) { Output(b, 1).dataoffset = 0x100000; }, "asset data at"},
        {"negative unity", [](auto& b) { Output(b, 1).unity = -1.0f; }, "unity"},
        {"control output of another type", [](auto& b) {
             // Control outputs use the same record as sounding ones but have their own section.
             // This type is valid for a sounding output and wrong only here.
             Field<TMIX::OutParms>(b, Offs(b).controloutputoffset).OutID = TMIX::kOutSlk;
         }, "not a control"},
        {"output values over the tracks", [](auto& b) { Offs(b).outputdataoffset = Offs(b).trackblockoffset; }, "overlap"},
        {"a level not a number", [](auto& b) { Asset0(b).level = std::nanf(""); }, "finite"},
        {"granular data damaged", [](auto& b) { b[Offs(b).sampledataoffset] = 'X'; }, "output 0: granular data refused"},
        {"granular data cut by the next asset", [](auto& b) { Output(b, 1).dataoffset = 64; }, "granular data refused"},
    };
    for (const Damage& d : cases) {
        // Each case starts from a fresh copy, so damages never add up, and the image is built
        // afterwards so that its size is the damaged one.
        std::vector<unsigned char> bytes = good;
        d.apply(bytes);
        XfTableImage image(bytes);
        EXPECT_FALSE(TMIX::CheckTable(image.Data(), image.size, 12, fault)) << d.what;
        // The text is compared too, since a table could be refused for some reason other than the
        // damage under test.
        EXPECT_NE(std::string(fault.text).find(d.fault), std::string::npos) << d.what << ": " << fault.text;
    }
    XfTableImage image(good);
    // The control output counts towards the limit along with the two sounding ones.
    EXPECT_FALSE(TMIX::CheckTable(image.Data(), image.size, 2, fault)) << "three outputs for a user of two";
}

}  // namespace
