// The exchange blocks and the mixer's front: reading packed outputs,
// writing inputs, frames without a map, turning an object's output off.
#include <gtest/gtest.h>

#include "audio/MixerTestSupport.h"
#include "audio/mixer/ZYLMixShape.h"

using Morvex::DMixIO;

namespace {

// Checks how a game object's exchange block and the mixer's frames meet. The block holds pointers
// to an input and an output array; inputs take one int each, while outputs are packed two slots to
// an int. The later tests set the copy count, build a small map, run a frame and read the results
// back through the block. An output turned back on keeps its off value until the next frame runs.
TEST(MixerFront, ExchangeBlockReadsPackedOutputsAndTruncatesInputs)
{
    DMixIO io;
    for (DMixIO::DMX_PRESET_TYPE t : {DMixIO::DMX_VOL, DMixIO::DMX_PITCH, DMixIO::DMX_FREQ, DMixIO::DMX_AZIM, DMixIO::DMX_DEPTH})
        EXPECT_EQ(io.GetDMixOutput(3, t), 0) << "no output block, type " << t;
    io.SetDMixInput(0, 5);
    EXPECT_EQ(io.GetDMixInput(0), 0);

    int in[16] = {};
    int out[16] = {};
    io.SetDMixInputPtr(in);
    io.SetDMixOutputPtr(out);
    io.SetDMixInput(2, 2.9f);
    // The conversion drops the fraction toward zero, so -2.9 becomes -2, not -3.
    io.SetDMixInput(3, -2.9f);
    EXPECT_EQ(in[2], 2);
    EXPECT_EQ(in[3], -2);
    io.SetDMixInput(16, 7);  // no such slot
    io.SetDMixInput(-1, 7);
    EXPECT_EQ(io.GetDMixInput(16), 0);

    // Slots 4 and 5 share out[2]: the even slot is the low half, 0xABCD, and the odd one the high
    // half, 0xF234. Volume and depth lose the top bit (0xF234 becomes 0x7234), while azimuth keeps
    // all 16.
    out[2] = static_cast<int>(0xF234ABCDu);
    EXPECT_EQ(io.GetDMixOutput(5, DMixIO::DMX_VOL), 0x7234);
    EXPECT_EQ(io.GetDMixOutput(4, DMixIO::DMX_DEPTH), 0x2BCD);
    EXPECT_EQ(io.GetDMixOutput(5, DMixIO::DMX_AZIM), 0xF234);
    out[0] = 0xFB50 << 16;
    EXPECT_EQ(io.GetDMixOutput(1, DMixIO::DMX_PITCH), 2048);

    // The slot number 7 and the bits of 0x0F000000 are dropped; the state, the object and the 2 at
    // bit 11 stay.
    io.SetDMixID(static_cast<int>(MixObj(eMM_PLAYERCAR, 3, 7) | (2u << 11) | 0x0F000000u));
    EXPECT_EQ(io.GetDMixID(), MixObj(eMM_PLAYERCAR, 3, 0) | (2u << 11));
}

MixMapWriter VolumeMap()
{
    MixMapWriter w;
    MixMapWriter::State main;
    main.index = eMM_MAIN;
    // Two channels to one object, one to another.
    main.masterChannels.push_back(MixMaster(MixCtl(eMM_MAIN, 0, 0), {MixObj(eMM_MAIN, 1, 0)}, DMixIO::DMX_VOL, 0, -600));
    main.masterChannels.push_back(MixMaster(MixCtl(eMM_MAIN, 0, 0), {}, DMixIO::DMX_FREQ, 3, -1200));
    main.masterChannels.push_back(MixMaster(MixCtl(eMM_MAIN, 1, 0), {}, DMixIO::DMX_PITCH, 2, 300));
    w.states.push_back(main);
    return w;
}

TEST(MixerFront, FramesWithoutABuiltMapChangeNothing)
{
    MixerHarness h;
    h.Frame();  // before any map
    // GetStateCount answers from this array, which starts at zero, so the count is set before
    // Build.
    h.mixer.mCopies[eMM_MAIN] = 1;
    ASSERT_TRUE(h.Build(VolumeMap()));
    DMixIO& io = h.IO(MixCtl(eMM_MAIN, 0, 0));
    ASSERT_NE(io.GetDMixOutputPtr(), nullptr);
    h.Frame();
    const int vol = io.GetDMixOutput(0, DMixIO::DMX_VOL);
    EXPECT_EQ(vol, ZYLMixShape::GetQ15FromHundredthsdB(-600));
    int* out = io.GetDMixOutputPtr();
    h.mixer.DestroyMap();
    EXPECT_EQ(h.mixer.Map(), nullptr);
    h.Frame();
    h.Frame();
    EXPECT_EQ(h.perm.mLive, 2) << "only the master and the snapshot mixer stay";
    EXPECT_EQ(h.temp.mLive, 0);
    (void)out;
}

TEST(MixerFront, AnObjectTurnedOffGetsItsChannelsOffValuesUntilTurnedOn)
{
    MixerHarness h;
    h.mixer.mCopies[eMM_MAIN] = 1;
    ASSERT_TRUE(h.Build(VolumeMap()));
    DMixIO& io = h.IO(MixCtl(eMM_MAIN, 0, 0));
    DMixIO& other = h.IO(MixCtl(eMM_MAIN, 1, 0));
    h.Frame();
    EXPECT_EQ(io.GetDMixOutput(3, DMixIO::DMX_FREQ), 12500);
    io.TurnOffMixOutput();
    h.Frame();
    EXPECT_EQ(io.GetDMixOutput(0, DMixIO::DMX_VOL), 0);
    // The off value depends on the type: volume falls to 0, but frequency goes to 25000, which the
    // base of -1200 had halved to 12500.
    EXPECT_EQ(io.GetDMixOutput(3, DMixIO::DMX_FREQ), 25000);
    EXPECT_EQ(other.GetDMixOutput(2, DMixIO::DMX_PITCH), ZYLMixShape::GetIntPitchMultFromCents(300)) << "another object plays on";
    io.TurnOnMixOutput();
    EXPECT_EQ(io.GetDMixOutput(0, DMixIO::DMX_VOL), 0) << "until the next frame";
    h.Frame();
    EXPECT_EQ(io.GetDMixOutput(0, DMixIO::DMX_VOL), ZYLMixShape::GetQ15FromHundredthsdB(-600));
    EXPECT_EQ(io.GetDMixOutput(3, DMixIO::DMX_FREQ), 12500);
}

}  // namespace
