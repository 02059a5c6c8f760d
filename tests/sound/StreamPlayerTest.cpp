// The stream player on the "StreamPlayer" patch and the movie player's audio.
#include "audio/core/Voice.h"
#include "sound/GamePatchTestSupport.h"
#include "sound/voice/RcmpAudioPlayer.h"
#include "sound/voice/StreamFilePlayer.h"
#include "support/ThrowingAsserts.h"

namespace {

using namespace zyl::Audio;
using VoiceBuilder::StreamPlayer_Patch;

using StreamPlayerTest = GamePatchSystem;

TEST_F(StreamPlayerTest, AQueuedStreamIsOnUntilStoppedAndTakesPitchAndVolume)
{
    StreamFilePlayer player;
    EXPECT_FALSE(player.IsAudioOn());
    // -1 stands for no play time and is given both before a stream and after it.
    EXPECT_EQ(player.GetPlayTime(), -1);
    player.QueueStream("movie.str", eSubSystem_RCMP);
    ASSERT_NE(player.mpVoice, nullptr);
    StreamPlayer_Patch* patch = player.mpVoice->mpPatch;
    EXPECT_EQ(Param<int>(patch, patch->Output_Channels_A6BF683E_Handle), 2) << "streams are stereo";
    EXPECT_EQ(player.mpVoice->mSubsystem, eSubSystem_RCMP);
    EXPECT_TRUE(player.mpVoice->mbHasStream);
    EXPECT_GT(player.mRequestHandle, 0.0f);
    EXPECT_TRUE(player.IsAudioOn()) << "queued counts as on";
    // With a voice in hand, pitch and volume go straight into the patch's parameters, where they
    // are read back below.
    player.SetPitch(1.25f);
    player.SetVolume(0.5f);
    EXPECT_EQ(Param<float>(patch, patch->Pitch_D094A16B_Handle), 1.25f);
    EXPECT_EQ(Param<float>(patch, patch->Gain_3FE4F692_Handle), 0.5f);
    {
        // Asserts throw only while this object lives, so the block keeps that behaviour to the one
        // call meant to fail.
        ThrowingAsserts asserts;
        EXPECT_THROW(player.QueueStream("movie.str", eSubSystem_RCMP), AssertionThrown) << "one stream at a time";
    }

    // An expelled voice is off, and so finished.
    player.mpVoice->mpPatch->mStreamPlayerVoice.mQvVoice->mCurrentHomeList = qv::audio::core::VOICEHOME_EXPELLED;
    EXPECT_FALSE(player.IsAudioOn());
    EXPECT_TRUE(player.IsAudioFinished());
    EXPECT_EQ(player.GetPlayTime(), -1);
    // The expulsion was faked by overwriting the list, so it is put back before Stop has to let go
    // of the voice.
    player.mpVoice->mpPatch->mStreamPlayerVoice.mQvVoice->mCurrentHomeList = qv::audio::core::VOICEHOME_ACTIVE;

    player.Stop();
    EXPECT_EQ(player.mpVoice, nullptr);
    EXPECT_FALSE(player.IsAudioOn()) << "no voice, whatever the handle";
    EXPECT_EQ(player.GetPlayTime(), -1);
    // With mpVoice null there is no patch to write to, so the call must return without touching
    // one.
    player.SetVolume(1.0f);  // ignored

    ThrowingAsserts asserts;
    // Written out instead of EXPECT_THROW because the message matters: it shows that the file
    // check fired and not the one-stream assert.
    try {
        player.QueueStream("nothere.str", eSubSystem_RCMP);
        ADD_FAILURE() << "queued a missing file";
    } catch (const AssertionThrown& e) {
        EXPECT_NE(std::string(e.what()).find("bFileExists(StreamFileName)"), std::string::npos) << e.what();
    }
}

TEST_F(StreamPlayerTest, TheMoviePlayersAudioWithoutAStreamIsSilentAndFinished)
{
    RcmpPlayerFactory& factory = RcmpPlayerFactory::Instance();
    AudioPlayer* player = factory.CreateAudioPlayer();
    ASSERT_NE(player, nullptr);
    {
        ThrowingAsserts asserts;
        EXPECT_THROW(factory.CreateAudioPlayer(), AssertionThrown) << "one player at a time";
        EXPECT_THROW(factory.Release(), AssertionThrown) << "its player is still out";
    }
    // A missing file is tolerated here, whereas StreamFilePlayer asserts on it. The calls that
    // follow must all cope with having no stream.
    player->QueueStream("nothere.str");
    EXPECT_FALSE(player->IsAudioOn());
    EXPECT_TRUE(player->IsAudioFinished());
    EXPECT_EQ(player->GetPlayTime(), -1);
    player->WaitForPlayRequestQueued();
    player->Play();
    player->SetPlaybackSpeed(2.0f);
    player->SetVolume(0.5f);
    EXPECT_TRUE(player->IsAudioFinished());
    // Gives the player back to the factory, which may then make another. The old pointer is not
    // used again before it is reassigned.
    player->Release();
    EXPECT_EQ(factory.mpAudioPlayer, nullptr);

    // With a stream: queued, on, and released with its player.
    player = factory.CreateAudioPlayer();
    player->QueueStream("movie.str");
    EXPECT_TRUE(player->IsAudioOn());
    player->SetPlaybackSpeed(0.5f);
    // The stream player is reached through the concrete class, to show that playback speed ends up
    // as the patch's pitch.
    StreamPlayer_Patch* patch = static_cast<RcmpAudioPlayer*>(player)->mpStreamPlayer->mpVoice->mpPatch;
    EXPECT_EQ(Param<float>(patch, patch->Pitch_D094A16B_Handle), 0.5f);
    player->Release();
    // The player has to be released first; with it still out, this call asserts as shown above.
    factory.Release();
    EXPECT_EQ(factory.mpAudioPlayer, nullptr);
    // The audio system's tear-down finds anything left of the player.
}

}  // namespace
