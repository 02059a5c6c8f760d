// The movie player: its status, the start and end it reports to the flows,
// its pacing by the display's frame time, pause and mute, the replay log's
// end of a movie, and its pictures handed to the back end.
#include <string>
#include <vector>

#include "MovieFixture.h"
#include "devlink/MoskInterface.h"
#include "frontend/FEManager.h"
#include "frontend/movieplayer/MovieColour.h"
#include "frontend/movieplayer/MoviePlayer.h"
#include "frontend/movieplayer/MoviePlayerMemory.h"
#include "frontend/movieplayer/REVHW_VD.h"
#include "frontend/subtitles/SubTitler.h"
#include "host/gx/GXTexFormat.h"
#include "host/vi/VI.h"
#include "main/Startup.h"
#include "platform/startup/WiiHomeMenu.h"
#include "support/JoylogScratch.h"
#include "support/ScopedFEProfiles.h"

using namespace movietest;

namespace {

// A flow noting the movie's start and end.
struct MovieFlow : FEStateManager {
    MovieFlow() : FEStateManager(nullptr) {}
    void Start() override {}
    void HandleMovieStarted() override { log += "started "; }
    void HandleMovieComplete() override { log += "complete "; }
    std::string log;
};

// Green of the back end's texture at the picture's first visible pixel: the
// fake kit's pictures are their number in luminance over chroma 0, which the
// tables turn into 136 more green.
int TextureGreen()
{
    const u32 across = static_cast<u32>(MovieTextureWidth(gREVVD->mWidth, true));
    return static_cast<int>(GXHostReadTexel(gREVVD->m_pYUVSwizzler, across, GX_TF_RGBA8, 48, 48) >> 8 & 0xFF);
}

class MoviePlayerTest : public MovieTest {
protected:
    void SetUp() override
    {
        MovieTest::SetUp();
        mFE.mFE.mChildManager = &mFlow;
        SkipMovies = 0;
    }
    void TearDown() override
    {
        if (gMoviePlayer != nullptr) {
            OSHostUseVirtualClock(false);  // the stream's reads still in flight wait on real time
            MoviePlayer_ShutDown();
        }
        mFE.mFE.mChildManager = nullptr;
        WiiHomeMenu::mObj = nullptr;
        Mosk::MoskInterface::mHostTelemetry = nullptr;
        VIHostSetTvFormat(VI_NTSC);
        MovieTest::TearDown();
    }
    // Starts the player on the movie, as a movie object's package does.
    MoviePlayer& Play(const std::string& movie)
    {
        MoviePlayer_StartUp();
        MoviePlayer::Settings settings;
        std::snprintf(settings.video_filename, sizeof(settings.video_filename), "%s", movie.c_str());
        settings.bufferSize = 0x10000;
        settings.sound = false;
        gMoviePlayer->Init(settings);
        MoviePlayer_Play();
        return *gMoviePlayer;
    }
    // Front-end frames of `ms` each until the movie ends (at most `limit`);
    // how many ran.
    static int FramesToTheEnd(int ms, int limit = 1000)
    {
        int frames = 0;
        while (gMoviePlayer != nullptr && frames < limit) {
            AdvanceMs(ms);
            gMoviePlayer->Update();
            ++frames;
        }
        return frames;
    }
    // Stops the clock once the first picture is in (the disc reads wait on real time).
    static void StopTheClock() { StopClock(*gMoviePlayer->fPlayer); }

    ScopedFEProfiles mFE;
    MovieFlow mFlow;
};

TEST_F(MoviePlayerTest, AMoviePlaysItsPicturesIntoTheBackEndAndEndsWithItsLast)
{
    WiiHomeMenu menu;  // the test disc has no home-menu data
    WiiHomeMenu::mObj = &menu;
    Mosk::TelemetryPlugin link;
    link.mEnabled = true;
    Mosk::MoskInterface::mHostTelemetry = &link;
    MoviePlayer_StartUp();
    EXPECT_NE(menu.mLockoutFlags & 4, 0) << "no home-button menu while a player exists";
    EXPECT_TRUE(gMoviePlayer->IsMoviePlaying()) << "created, not yet playing, counts as playing";
    EXPECT_EQ(gMoviePlayer->fStatus, MoviePlayer::kStatusCreated);
    EXPECT_TRUE(GiveTheMoviePlayerBandwidth());
    EXPECT_FALSE(gMoviePlayer->IsUnplugMessageAllowed());

    const std::string movie = Save(Frames(5));
    MoviePlayer& player = Play(movie);
    Mosk::MoskInterface::mHostTelemetry = nullptr;
    EXPECT_STREQ(link.mLastAssetCategory, "FMV");
    EXPECT_EQ(std::string(link.mLastAssetName), movie);
    EXPECT_EQ(player.fStatus, MoviePlayer::kStatusPlaying);
    EXPECT_EQ(mFlow.log, "started ");
    EXPECT_NE(gMovieStartTime, -1);
    ASSERT_NE(gREVVD, nullptr);
    EXPECT_TRUE(gREVVD->mHasPicture);
    EXPECT_EQ(TextureGreen(), 137);
    EXPECT_EQ(gREVVD->mCurrentFrame, player.CurFrame->m_Shp);
    StopTheClock();
    // 10 pictures a second, five in all, each handed to the back end.
    unsigned int shown = 1;  // the first came with the start
    int frames = 0;
    while (gMoviePlayer != nullptr && frames++ < 20) {
        AdvanceMs(100);
        gMoviePlayer->Update();
        if (gMoviePlayer == nullptr) break;
        EXPECT_LE(gMoviePlayer->fCurFrameNum, shown + 1) << "at most one picture a frame";
        shown = gMoviePlayer->fCurFrameNum;
        EXPECT_EQ(gREVVD->mCurrentFrame, gMoviePlayer->CurFrame->m_Shp);
        EXPECT_EQ(TextureGreen(), 136 + static_cast<int>(shown)) << "the picture's own colour in the texture";
    }
    EXPECT_EQ(shown, 5u);
    EXPECT_LE(frames, 8);
    EXPECT_EQ(mFlow.log, "started complete ");
    EXPECT_EQ(gMoviePlayer, nullptr) << "an ended movie shuts its player down";
    EXPECT_EQ(gREVVD, nullptr);
    EXPECT_EQ(gMovieStartTime, -1);
    EXPECT_FALSE(GiveTheMoviePlayerBandwidth());
    EXPECT_EQ(menu.mLockoutFlags & 4, 0);
    WiiHomeMenu::mObj = nullptr;
}

TEST_F(MoviePlayerTest, WithoutAFirstPictureTheMovieIsCompleteAtOnceAndWithoutAPlayerNothingIsReported)
{
    MoviePlayer& player = Play(Save(Frames(3, "mpeg")));
    EXPECT_EQ(mFlow.log, "complete ") << "no start reported";
    EXPECT_EQ(player.fStatus, MoviePlayer::kStatusCreated);
    EXPECT_EQ(gREVVD, nullptr);
    MoviePlayer_ShutDown();

    mFlow.log.clear();
    MoviePlayer_StartUp();
    RCMP::rcmp_sys.AllocMemFunc = [](const char*, unsigned int, unsigned int, unsigned int, int) -> void* {
        return nullptr;
    };
    MoviePlayer_Play();
    EXPECT_EQ(gMoviePlayer->fStatus, MoviePlayer::kStatusFailed);
    EXPECT_EQ(gMoviePlayer->fLiveStatus, MoviePlayer::kStatusFailed);
    EXPECT_FALSE(gMoviePlayer->IsMoviePlaying());
    EXPECT_EQ(mFlow.log, "") << "neither a start nor a completion";
    gMoviePlayer->Update();
    EXPECT_NE(gMoviePlayer, nullptr) << "only a playing movie is updated";
    MoviePlayer_ShutDown();

    SkipMovies = 1;
    Play(Save(Frames(3)));
    EXPECT_EQ(mFlow.log, "complete ") << "skipped movies complete at once";
    EXPECT_EQ(gMoviePlayer->fPlayer, nullptr);
    SkipMovies = 0;
}

TEST_F(MoviePlayerTest, ThePicturesLeadByTwoFrameTimesOfTheDisplay)
{
    const std::string movie = Save(Frames(3));
    for (const auto& [format, ms] : {std::pair{VI_NTSC, 16}, std::pair{VI_PAL, 20}, std::pair{VI_EURGB60, 16}}) {
        VIHostSetTvFormat(format);
        EXPECT_EQ(MoviePlayer::GetMillisecondsPerFrame(), ms) << format;
        Play(movie);
        EXPECT_EQ(gMoviePlayer->fPlayer->m_VideoLatencyInMs, 2 * ms) << format;
        MoviePlayer_ShutDown();
    }
}

TEST_F(MoviePlayerTest, PauseHoldsTheMovieAndItsSubtitlesAndAMutedResumeSilencesIt)
{
    MoviePlayer& player = Play(Save(Frames(20)));
    StopTheClock();
    FakeSound sound;
    player.fPlayer->mpAudioPlayer = &sound;
    SubTitler* subtitles = SubTitler::CreateSubTitler("Any");
    AdvanceMs(100);
    player.Update();
    player.Pause();
    EXPECT_TRUE(player.mMoviePaused);
    EXPECT_TRUE(subtitles->m_SubtitlePaused);
    EXPECT_FLOAT_EQ(sound.speed, 0.0f);
    const unsigned int frame = player.fCurFrameNum;
    AdvanceMs(1000);
    player.Update();
    EXPECT_EQ(player.fCurFrameNum, frame) << "no picture while paused";
    player.UnPause(false);
    EXPECT_FALSE(player.mMoviePaused);
    EXPECT_FALSE(subtitles->m_SubtitlePaused);
    EXPECT_FLOAT_EQ(sound.speed, 1.0f);
    EXPECT_FLOAT_EQ(sound.volume, -1.0f) << "the volume kept";
    player.Pause();
    player.UnPause(true);
    EXPECT_FLOAT_EQ(sound.volume, 0.0f);
    EXPECT_FLOAT_EQ(sound.speed, 1.0f);
    delete subtitles;
    player.fPlayer->mpAudioPlayer = nullptr;
    player.Stop();
    EXPECT_EQ(player.fStatus, MoviePlayer::kStatusStopped);
    EXPECT_FALSE(player.IsMoviePlaying());
}

TEST_F(MoviePlayerTest, AReplayEndsTheMovieOnTheFrameItEndedInTheCapture)
{
    const std::string movie = Save(Frames(8));
    JoylogScratch log;
    log.Capture();
    Play(movie);
    StopTheClock();
    const int captured = FramesToTheEnd(100);
    EXPECT_LT(captured, 12);
    ASSERT_TRUE(log.Replay());
    OSHostUseVirtualClock(false);
    mFlow.log.clear();
    Play(movie);
    StopTheClock();
    // The live decode is ten times slower here: the recording still ends it on time.
    EXPECT_EQ(FramesToTheEnd(10), captured);
    EXPECT_EQ(mFlow.log, "started complete ");
}

TEST(MoviePlayerMemory, TheStreamBufferKeepsItsAlignmentAndTheShapeAllocatorsReadTheirTags)
{
    // The stream buffer: 128 when no alignment is asked, its offset kept.
    void* buffer = RCMP_PlayerAllocAlign(nullptr, MoviePlayer::kDefaultBufferSize, 0, 32, 0);
    ASSERT_NE(buffer, nullptr);
    EXPECT_EQ((reinterpret_cast<uintptr_t>(buffer) + 32) % 128, 0u);
    RCMP_PlayerFree(buffer);
    // Any other block: its alignment, no offset.
    void* block = RCMP_PlayerAllocAlign("", 100, 256, 16, 0);
    ASSERT_NE(block, nullptr);
    EXPECT_EQ(reinterpret_cast<uintptr_t>(block) % 256, 0u);
    RCMP_PlayerFree(block);

    Qx::TagValuePair name(1u, static_cast<unsigned long>(reinterpret_cast<uintptr_t>("shape")));
    Qx::TagValuePair align(2u, 512);
    align.mNext = &name;
    Qx::Allocator::IAllocatorAdaptorPlenkShape adaptor;
    void* shape = adaptor.Alloc(64, align);
    ASSERT_NE(shape, nullptr);
    EXPECT_EQ(reinterpret_cast<uintptr_t>(shape) % 512, 0u);
    adaptor.Free(shape, 64);
    EXPECT_EQ(adaptor.AddRef(), 0);
    EXPECT_EQ(adaptor.Release(), 0);
    EXPECT_EQ(gShapeMemoryAllocator.AddRef(), 2);
    EXPECT_EQ(gShapeMemoryAllocator.Release(), 1);
    EXPECT_EQ(gShapeMemoryAllocator.Release(), 0) << "the global is not deleted";
    gShapeMemoryAllocator.mRefCount = 1;
}

}  // namespace
