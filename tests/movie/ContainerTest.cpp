// The movie package: chunk flow, picture pool, key-frame skips and timing.
#include <filesystem>
#include <memory>

#include "MovieFixture.h"

using namespace movietest;
using RCMP::AV_PLAYER;
using RCMP::FRAME;

namespace {

std::unique_ptr<AV_PLAYER> Open(const std::string& name, RCMP::LOAD_ENUM mode = RCMP::STREAM,
                                RCMP::AudioPlayerFactory* factory = nullptr, const char* sound = nullptr)
{
    return std::make_unique<AV_PLAYER>(name.c_str(), 0x10000, sound, mode, RCMP::SOUND_ON, factory);
}

// The pictures of a whole movie taken one after another: their pixels, -2 for a dropped frame.
std::vector<int> PlayAll(AV_PLAYER& player)
{
    std::vector<int> seen;
    FRAME* frame = player.GetFirstFrame(2, 0);
    while (frame != nullptr) {
        seen.push_back(frame->m_dropFrameFlag ? -2 : Pixel(frame));
        player.m_pdecoder->ReleaseFrame(frame);
        frame = player.GetFrame(0);
    }
    return seen;
}

TEST_F(MovieTest, ChunksBecomePicturesInOrderWithDropsRepeatedAndOtherChunksReleasedUnread)
{
    writer::Vp6MovieWriter w = Frames(2);
    w.Sound({9, 9, 9});
    w.Chunk("ABCD", {7, 7});
    w.DroppedFrame();
    w.Frame({0xEE});  // a decode error keeps the previous picture
    w.Frame({4});
    for (RCMP::LOAD_ENUM mode : {RCMP::STREAM, RCMP::PRELOAD}) {
        gKit = FakeKitState{};
        auto player = Open(Save(w), mode);
        EXPECT_EQ(PlayAll(*player), (std::vector<int>{1, 2, -2, 2, 4})) << mode;
        EXPECT_EQ(gKit.decodes, 4) << "the sound and unknown chunks are never decoded";
        EXPECT_FLOAT_EQ(player->m_pdecoder->GetFrameRate(), 10.0f);
    }
}

TEST_F(MovieTest, AStreamWhoseHeaderIsNotVp6NeverGetsACodec)
{
    auto player = Open(Save(Frames(3, "mpeg")));
    EXPECT_EQ(player->GetFirstFrame(2, 0), nullptr);
    EXPECT_EQ(player->GetFrame(1.0f), nullptr);
    EXPECT_EQ(player->m_pdecoder->m_codec, nullptr);
    EXPECT_EQ(gKit.starts, 0);
}

TEST_F(MovieTest, ALagOfMoreThanSixteenFramesSkipsToTheNextKeyFrame)
{
    writer::Vp6MovieWriter w = Frames(30);
    w.KeyFrame({99});
    w.Frame({100});
    auto player = Open(Save(w));
    FRAME* frame = player->GetFirstFrame(2, 0);
    ASSERT_NE(frame, nullptr);
    player->m_pdecoder->ReleaseFrame(frame);
    // Counter at 2 after the header and the first frame: a goal of 18 is a lag of 16, caught up one frame at a time.
    frame = player->GetFrame(19.0f);
    EXPECT_EQ(Pixel(frame), 3) << "one frame decoded unseen, the next shown";
    EXPECT_EQ(RCMP::RCMP_global_VP6_skipK, 0);
    player->m_pdecoder->ReleaseFrame(frame);
    frame = player->GetFrame(40.0f);
    EXPECT_EQ(Pixel(frame), 99);
    EXPECT_EQ(RCMP::RCMP_global_VP6_skipK, 1);
    EXPECT_EQ(RCMP::RCMP_global_VP6_skipK_frameNo, 5);
    player->m_pdecoder->ReleaseFrame(frame);
}

TEST_F(MovieTest, BadChunkSizesEndTheMovieAtTheLastWholeChunkWithAWarningNamingTheFile)
{
    struct Case {
        unsigned int size;  // the third frame's size field; 0: its own
        int kept;           // bytes of it left in the file; -1: all, and a whole frame after it
    };
    for (const Case c : {Case{4, -1}, Case{0x7FFF, -1}, Case{0x7FFF, 9}, Case{0, 5}, Case{0, 8}}) {
        writer::Vp6MovieWriter w = Frames(2);
        const unsigned int at = static_cast<unsigned int>(w.Bytes().size());
        w.Chunk("MV0F", {3}, c.size);
        if (c.kept < 0) w.Frame({4});
        const std::string name = Save(w);
        if (c.kept >= 0) {
            std::filesystem::resize_file(Disc().File(name.c_str()), at + static_cast<unsigned int>(c.kept));
            DVDInit();
        }
        for (RCMP::LOAD_ENUM mode : {RCMP::STREAM, RCMP::PRELOAD}) {
            SCOPED_TRACE(testing::Message() << "size " << c.size << ", kept " << c.kept << ", mode " << mode);
            AlertCapture alerts;
            auto player = Open(name, mode);
            EXPECT_EQ(PlayAll(*player), (std::vector<int>{1, 2}));
            EXPECT_EQ(alerts.Text(), "WARNING: " + name + ": bad chunk at offset " + std::to_string(at) + " ends the movie\n");
        }
    }
    // A whole movie plays to its end without a word.
    for (RCMP::LOAD_ENUM mode : {RCMP::STREAM, RCMP::PRELOAD}) {
        AlertCapture alerts;
        auto player = Open(Save(Frames(3)), mode);
        EXPECT_EQ(PlayAll(*player).size(), 3u);
        EXPECT_EQ(alerts.Text(), "") << mode;
    }
}

using MovieDeathTest = MovieTest;
TEST_F(MovieDeathTest, TakingMorePicturesThanThePoolHoldsIsFatal)
{
    auto player = Open(Save(Frames(6)));
    ASSERT_NE(player->GetFirstFrame(2, 0), nullptr);
    EXPECT_NE(player->GetFrame(0), nullptr);
    EXPECT_NE(player->GetFrame(0), nullptr);
    EXPECT_DEATH(player->GetFrame(0), "");  // the abort message goes to the alert channel
}

TEST_F(MovieTest, WithSoundTimeFollowsThePlayTimeAndKeepsItsLastOffsetWhenTheSoundHasNone)
{
    FakeSound sound;
    auto player = Open(Save(Frames(40)), RCMP::STREAM, &sound, "m.sps");
    ASSERT_NE(player->GetFirstFrame(2, 0), nullptr);
    StopClock(*player);
    AdvanceMs(100);
    sound.playTime = 300;
    EXPECT_EQ(player->SyncedAudioTime(), 300);
    AdvanceMs(50);
    sound.playTime = -1;
    EXPECT_EQ(player->SyncedAudioTime(), 350) << "the timer's 50 ms on the sound's offset";
    player->SetVol(127);
    EXPECT_FLOAT_EQ(sound.volume, 1.0f);
    player->SetSpeed(20000);
    EXPECT_EQ(player->m_MSTimer->m_Speed, 16384u);
    EXPECT_FLOAT_EQ(sound.speed, 4.0f);
    OSHostUseVirtualClock(false);  // the stream's reads still in flight wait on real time
    player.reset();
    EXPECT_EQ(sound.releases, 2) << "the player and the factory";
}

TEST_F(MovieTest, PauseStopsTheMovieTimeAndResumingContinuesFromIt)
{
    auto player = Open(Save(Frames(40)));
    FRAME* first = player->GetFirstFrame(2, 100);
    ASSERT_NE(first, nullptr);
    player->m_pdecoder->ReleaseFrame(first);
    player->m_pdecoder->ReleaseFrame(player->GetFrame(0.0f));  // frame counter 3
    const long long start = StopClock(*player);
    player->m_VideoLatencyInMs = 100 - start;  // the goal counts from the stopped clock
    AdvanceMs(200);
    EXPECT_EQ(player->SyncedAudioTime() - start, 200);
    player->Pause();
    AdvanceMs(5000);
    EXPECT_EQ(player->SyncedAudioTime() - start, 200);
    EXPECT_FALSE(player->IsTimeForDecode()) << "goal (200 + 100) ms at 10 frames a second is 3, counter 3";
    player->UnPause();
    AdvanceMs(150);
    EXPECT_EQ(player->SyncedAudioTime() - start, 350);
    EXPECT_TRUE(player->IsTimeForDecode());
    EXPECT_TRUE(player->IsAudioFinished()) << "no sound";
    OSHostUseVirtualClock(false);  // the stream's reads still in flight wait on real time
    player.reset();
}

}  // namespace
