// Voice records reporting to the statistics and the cop-speech tracking.
#include <gtest/gtest.h>

#include <memory>

#include "audio/core/Voice.h"
#include "sound/voice/VoiceStatistics.h"
#include "support/TestSound.h"

namespace {

using namespace zyl::Audio;
using qv::audio::core::ExpelReason;

// The loopback is declared before the sound and so destroyed after it, which keeps the sound's
// pointer to it valid to the end.
struct VoiceStatisticsTest : ::testing::Test {
    void SetUp() override { sound->mpVoiceLoopback = &loopback; }
    // Lets the voice go the way the audio core let it go.
    static void End(std::unique_ptr<WiiVoice>& v, ExpelReason reason)
    {
        // A bare core voice carries nothing but the reason. The record must take the reason before
        // it is reset, because its destruction is what reports the release and, for some reasons,
        // a drop.
        qv::audio::core::Voice core;
        core.mExpelReason = reason;
        v->UpdateExpellReason(&core);
        v.reset();
    }
    VoiceLoopback loopback;
    TestSound sound;  // voices report to its loopback
};

TEST_F(VoiceStatisticsTest, ADroppedVoiceCountsAsReleasedAndDroppedAndThePeakStays)
{
    VoiceStatistics& s = loopback.mVoiceStats;
    // Each voice is counted under its subsystem and its type, and under the streams too when its
    // third argument is true. The two path voices therefore appear in three of the rows below, the
    // hardware voice in two.
    auto a = std::make_unique<WiiVoice>(eSubSystem_Path, eVoiceType_Sw, true, -1);
    auto b = std::make_unique<WiiVoice>(eSubSystem_Path, eVoiceType_Sw, true, -1);
    auto c = std::make_unique<WiiVoice>(eSubSystem_QUMS, eVoiceType_Hw, false, 0);
    EXPECT_EQ(s.GetStatsForSubsystem(eSubSystem_Path).voicePeakCount, 2);
    End(a, qv::audio::core::EXPELREASON_CPULIMIT);
    End(b, qv::audio::core::EXPELREASON_PLAYBACKOVER);
    End(c, qv::audio::core::EXPELREASON_HWVOICEDROPPED);
    // The counts are copied after all three voices have ended. The CPU limit and a dropped
    // hardware voice count as drops, a finished playback does not: the path voices give two
    // releases but one drop, and their peak of 2 stays while the current count returns to 0.
    struct Row {
        const char* what;
        VoiceStatistics::Stats got;
        int release, drop, peak;
    } rows[] = {
        {"path", s.GetStatsForSubsystem(eSubSystem_Path), 2, 1, 2},
        {"sound modules", s.GetStatsForSubsystem(eSubSystem_QUMS), 1, 1, 1},
        {"software", s.GetStatsForType(eVoiceType_Sw), 2, 1, 2},
        {"hardware", s.GetStatsForType(eVoiceType_Hw), 1, 1, 1},
        {"streams", s.GetStreamStats(), 2, 1, 2},
        {"game", s.GetStatsForSubsystem(eSubSystem_Game), 0, 0, 0},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.what);
        EXPECT_EQ(r.got.currentVoiceCount, 0);
        EXPECT_EQ(r.got.voiceReleaseCount, r.release);
        EXPECT_EQ(r.got.voiceDropCount, r.drop);
        EXPECT_EQ(r.got.voicePeakCount, r.peak);
    }
}

TEST_F(VoiceStatisticsTest, CopVoicesAreSoftwareSoundModuleVoicesOfPlayerTwo)
{
    QumsVoiceTrackingLoopback& t = loopback.mQumsVoiceTrackLoopback;
    // Each of these three misses one condition: the first is a hardware voice, the second belongs
    // to another subsystem and the third has player 1.
    auto hw = std::make_unique<WiiVoice>(eSubSystem_QUMS, eVoiceType_Hw, false, 2);
    auto other = std::make_unique<WiiVoice>(eSubSystem_Game, eVoiceType_Sw, false, 2);
    auto id1 = std::make_unique<WiiVoice>(eSubSystem_QUMS, eVoiceType_Sw, false, 1);
    EXPECT_FALSE(t.IsCopSpeechPlaying());
    // The stream flag differs between the two cop voices and makes no difference. Ending one
    // leaves the speech playing, so it takes the end of the last one to clear it.
    auto cop1 = std::make_unique<WiiVoice>(eSubSystem_QUMS, eVoiceType_Sw, false, 2);
    auto cop2 = std::make_unique<WiiVoice>(eSubSystem_QUMS, eVoiceType_Sw, true, 2);
    EXPECT_TRUE(t.IsCopSpeechPlaying());
    End(cop1, qv::audio::core::EXPELREASON_NOTEXPELLED);
    EXPECT_TRUE(t.IsCopSpeechPlaying());
    End(cop2, qv::audio::core::EXPELREASON_PLAYBACKOVER);
    EXPECT_FALSE(t.IsCopSpeechPlaying());
    for (auto* v : {&hw, &other, &id1}) End(*v, qv::audio::core::EXPELREASON_NOTEXPELLED);
    // Neither a voice that was not expelled nor one that played to its end counts as dropped.
    EXPECT_EQ(loopback.mVoiceStats.GetStatsForType(eVoiceType_Sw).voiceDropCount, 0);
}

}  // namespace
