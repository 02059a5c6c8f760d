// The crossfade player: voices made, fed and released as its output gains
// rise and fall, the sample assets' pitch, and the tables it refuses.
#include <gtest/gtest.h>

#include "sound/CrossfadeFixture.h"
#include "sound/tmix/TMixSys.h"
#include "support/ThrowingAsserts.h"

namespace {

using zyl::Audio::VidoRiv::VidoRivPlayer;
using zyl::Audio::VidoRiv::VidoRivPlayerUpdateParams;

// The default writer lets the test framework build the fixture without arguments, while the pitch
// test passes a changed table.
struct CrossfadePlayer : ::testing::Test {
    explicit CrossfadePlayer(const CrossfadeTableWriter& w = XfFixtureWriter()) : image(w.Write())
    {
        EXPECT_TRUE(player.Initialize(&factory, image.Data(), image.size, "engine.tbl"));
        player.SetRpmInputParams(0, kRpm);
        // The closing 2 agrees with the group's three slots, numbered 0 to 2. The pointer is kept,
        // and Run writes the RPM through it.
        rpm = player.GetInParameter(0, kRpm, 1, 2);
    }
    void Run(float r, float pitch = 1.0f, float shuffle = 0.0f)
    {
        *rpm = r;
        VidoRivPlayerUpdateParams params;
        params.pitch = pitch;
        params.shuffle = shuffle;
        player.Update(1.0f / 60.0f, params);
    }
    // Order matters: the player is destroyed first, while the factory's log, which voices write to
    // when released, and the image holding their data still exist.
    XfTableImage image;
    XfVoiceFactory factory;
    VidoRivPlayer player;
    float* rpm = nullptr;
};

TEST_F(CrossfadePlayer, AVoiceLivesExactlyWhileItsGainIsPositiveAndFreezesWithoutRpm)
{
    EXPECT_EQ(player.GetMinRpm(), 800.0f);
    EXPECT_EQ(player.GetMaxRpm(), 9000.0f);
    player.mfGain = 0.5f;
    Run(3000.0f, 1.5f, 4.0f);
    ASSERT_NE(factory.lastSlk, nullptr);
    // There is no second voice, because output 1 has no gain at 3000 RPM.
    EXPECT_EQ(factory.log.lines, (std::vector<std::string>{"slk made", "slk play"}));
    EXPECT_EQ(factory.lastSlk->data, player.m_pSampleData) << "the asset's data in the table as loaded";
    EXPECT_EQ(std::memcmp(factory.lastSlk->data, "Slck", 4), 0);
    EXPECT_FLOAT_EQ(factory.lastSlk->gain, 0.8f * 0.5f);
    EXPECT_EQ(factory.lastSlk->rpm, 3000.0f);
    // The granular voice gets RPM and pitch separately, unlike a sample voice, whose pitch has the
    // RPM worked into it.
    EXPECT_EQ(factory.lastSlk->pitch, 1.5f);
    EXPECT_EQ(factory.lastSlk->shuffle, 4.0f);
    EXPECT_EQ(factory.lastSlk->updates, 1);

    // At 4500 RPM the two windows overlap, so both outputs have a gain and both voices run.
    Run(4500.0f);
    ASSERT_NE(factory.lastSnd, nullptr);
    EXPECT_TRUE(factory.log.Has("snr play"));
    EXPECT_EQ(*static_cast<const unsigned char*>(factory.lastSnd->data), 0x22);
    EXPECT_EQ(factory.lastSlk->updates, 2) << "the same voice, fed again";

    // The first voice is destroyed in this frame, so lastSlk must not be read afterwards; the
    // checks use the log and the player instead.
    Run(5000.0f);
    EXPECT_EQ(factory.log.lines.back(), "slk released") << "in the frame its gain reached zero";
    EXPECT_EQ(player.mVoiceParams[0], nullptr);
    const float snrGain = factory.lastSnd->gain;
    const size_t lines = factory.log.lines.size();

    // Evaluated normally, an RPM of 0 lies outside both windows and would release the remaining
    // voice. The log must stay the same length.
    for (float frozen : {0.0f, -300.0f}) {
        Run(frozen);
        EXPECT_EQ(factory.log.lines.size(), lines) << frozen << ": no voice made or released";
        EXPECT_EQ(factory.lastSnd->gain, snrGain) << frozen << ": it keeps its last values";
    }
    Run(9500.0f);
    EXPECT_EQ(factory.log.lines.back(), "snr released");

    Run(3000.0f);
    player.Disconnect(nullptr, false);
    EXPECT_EQ(factory.log.lines.back(), "slk released");
    EXPECT_EQ(player.mNumAssets, 0u);
    Run(3000.0f);
    EXPECT_EQ(factory.log.lines.back(), "slk released") << "its outputs are forgotten";
}

TEST(CrossfadePlayerPitch, ASampleAssetPlaysAtRpmOverUnityTimesThePitchClamped)
{
    // At 6000 RPM output 1 is on its plateau, so a voice exists in each case. 6000 / 2000 * 5 = 15
    // is held at 12, and a pitch of -1 at 0; with unity 0 the pitch alone counts.
    struct Case {
        float unity, rpm, pitch, expected;
    } cases[] = {
        {2000.0f, 6000.0f, 1.0f, 3.0f},  {2000.0f, 6000.0f, 0.5f, 1.5f}, {2000.0f, 6000.0f, 5.0f, 12.0f},
        {0.0f, 6000.0f, 3.0f, 3.0f},     {0.0f, 6000.0f, 20.0f, 12.0f},  {2000.0f, 6000.0f, -1.0f, 0.0f},
    };
    for (const Case& k : cases) {
        CrossfadeTableWriter w = XfFixtureWriter();
        w.outputs[1].unity = k.unity;
        // A fixture is built per case with its own table. TestBody is pure virtual in the
        // framework's base class, so it needs a body before an object can be made.
        struct One : CrossfadePlayer {
            explicit One(const CrossfadeTableWriter& w) : CrossfadePlayer(w) {}
            void TestBody() override {}
        } one(w);
        one.Run(k.rpm, k.pitch);
        ASSERT_NE(one.factory.lastSnd, nullptr);
        EXPECT_FLOAT_EQ(one.factory.lastSnd->pitch, k.expected) << k.unity << " " << k.pitch;
    }
}

TEST_F(CrossfadePlayer, ItsAssertionsStopWrongCallsAndUnhandledAssets)
{
    EXPECT_NE(FailureOf([&] { player.SetRpmInputParams(1, 0); }).find("luRpmEnumType < VidoRivEnums::max_input_types"),
              std::string::npos);
    EXPECT_NE(FailureOf([&] { player.GetInParameter(0, kRpm, 1, 1); }), "") << "the group has three slots";
    EXPECT_NE(FailureOf([&] { player.GetInParameter(0, 3, -1, -1); }), "");
    // A correct call must yield an empty text, which shows that the refusals above come from their
    // arguments.
    EXPECT_EQ(FailureOf([&] { player.GetInParameter(0, kLoad, 1, 2); }), "");

    TMIX::OutParms spare{};
    for (uint32_t i = player.mNumAssets; i < 12; ++i) player.AssignOutParms(&spare);
    EXPECT_NE(FailureOf([&] { player.AssignOutParms(&spare); }).find("mNumAssets<=MAX_TMIX_ASSETS_PER_TRACKBLOCK"),
              std::string::npos)
        << "a 13th output";
    // The count returns to the table's own three outputs, so that the update below does not reach
    // the spare entries.
    player.mNumAssets = 3;

    // The type is changed after binding because the table check would already refuse it. At 3000
    // RPM output 0 has a gain, so the player tries to make its voice.
    player.m_pOutParms[0].OutID = TMIX::FourCC("WAV ");
    EXPECT_NE(FailureOf([&] { Run(3000.0f); }).find("This VidoRiv asset type is not handled"), std::string::npos);
}

TEST(CrossfadePlayerBinding, ARefusedTableIsNamedAndLeavesThePlayerSilent)
{
    std::vector<unsigned char> bytes = XfFixtureWriter().Write();
    // The table has one track, so a count of 50 runs past its control part.
    reinterpret_cast<TMIX::TBLKHDR*>(bytes.data())->num_tracks = 50;
    XfTableImage image(bytes);
    XfVoiceFactory factory;
    VidoRivPlayer player;
    {
        CrossfadeReports reports;
        EXPECT_FALSE(player.Initialize(&factory, image.Data(), image.size, "sound\\Engine\\SLK\\car.tbl"));
        // Searching backwards from position 0 can match just at the start, so the report must
        // begin with the table's name.
        EXPECT_EQ(CrossfadeReports::Text().rfind("sound\\Engine\\SLK\\car.tbl: crossfade table refused: ", 0), 0u)
            << CrossfadeReports::Text();
    }
    EXPECT_FALSE(player.m_bAttached);
    EXPECT_EQ(TMIX::mpSys, nullptr) << "never registered";
    EXPECT_EQ(player.GetMinRpm(), 0.0f);
    // An update without a bound table must neither fail nor ask the factory for a voice.
    player.Update(0.0f, VidoRivPlayerUpdateParams{});
    EXPECT_TRUE(factory.log.lines.empty());
}

}  // namespace
