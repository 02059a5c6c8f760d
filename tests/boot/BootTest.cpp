// Start-up on a disc made by the writers: the whole start-up sequence, then
// frames until the game flow settles, headless and on the virtual clock.
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <mutex>
#include <string>
#include <vector>

#include "core/DataError.h"
#include "core/Korb.hpp"
#include "core/hash/bStringHash.h"
#include "database/memcard/MemcardManager.h"
#include "devlink/DevLinkServices.h"
#include "devlink/MoskInterface.h"
#include "menus/hud/ChoppedMiniMapManager.h"
#include "menus/loading/LoadingControllerScreen.h"
#include "menus/loading/LoadingTips.h"
#include "menus/common/FeCreditsScreen.h"
#include "frontend/movieplayer/MovieColour.h"
#include "frontend/movieplayer/MoviePlayer.h"
#include "frontend/movieplayer/REVHW_VD.h"
#include "gameplay/RaceDatabase.h"
#include "attrib/AttribHash.h"
#include "host/dvd/DVD.h"
#include "host/main/HostRun.h"
#include "host/os/OSReport.h"
#include "host/os/OSTime.h"
#include "host/gx/GXHostTiming.h"
#include "host/gx/GXTexFormat.h"
#include "host/vi/VI.h"
#include "lib/DemoDisc.h"
#include "support/GameStartUp.h"
#include "main/AllocFailure.h"
#include "main/GameFlow.h"
#include "main/GameFlowManager.h"
#include "main/ResourceFile.h"
#include "main/Shutdown.h"
#include "main/Startup.h"
#include "menus/ingame/FeChyron.h"
#include "menus/movie/FEAnyMovieScreen.h"
#include "platform/MainServices.h"
#include "platform/input/ActionQueue.h"
#include "platform/startup/WiiStrapScreen.h"
#include "render/LightMaterial.h"
#include "render/layers/LayerManager.h"
#include "render/layers/LayersFrontEnd.h"
#include "audio/mixer/ZYLMixMaster.h"
#include "audio/product/AudioCore.h"
#include "audio/product/QvPatchManager.h"
#include "audio/trel/Trel.h"
#include "sound/NIS_RevManager.h"
#include "sound/STATEMGR_Base.h"
#include "sound/ZubSound.h"
#include "sound/gen/ControlInterfaces.h"
#include "support/VaultPackFields.h"

namespace {

std::vector<std::string> gLookups;
// Lookups come from the file devices' threads and from the main thread at once.
std::mutex gLookupsMutex;
void RecordLookup(const char* path)
{
    std::lock_guard<std::mutex> lock(gLookupsMutex);
    gLookups.push_back(path);
}
std::string gReports;
void RecordReport(const char* text) { gReports += text; }

// A fresh disc with the demo attribute vaults and the start-up bundles, the
// clock virtual and every frame ending on a paced retrace.
class BootTest : public testing::Test {
protected:
    void SetUp() override
    {
        MakeWayForGameStartUp();  // start-up makes the game's own, and the race database
        disc = std::filesystem::path(testing::TempDir()) / ("boot_disc_" + std::to_string(getpid()));
        std::filesystem::remove_all(disc);
        ASSERT_TRUE(BuildDemoDiscData(ZYL_DEMO_DATA_DIR, disc.string()));
        ASSERT_TRUE(DVDHostSetRoot(disc.c_str()));
        OSHostUseVirtualClock(true, OSSecondsToTicks(1000));
        GXHostSetTiming(GX_HOST_REAL_TIME);  // on the virtual clock: paced retraces
        gLookups.clear();
        DVDHostSetLookupHook(RecordLookup);
    }
    void TearDown() override
    {
        MainShutdown();
        DVDHostSetLookupHook(nullptr);
        std::filesystem::remove_all(disc);
    }
    // Index of the first lookup naming `file` (its base name), or -1.
    static int LookupIndex(const char* file)
    {
        std::lock_guard<std::mutex> lock(gLookupsMutex);
        for (size_t i = 0; i < gLookups.size(); ++i) {
            std::string path = gLookups[i];
            std::replace(path.begin(), path.end(), '\\', '/');
            if (path.size() >= std::strlen(file) && path.compare(path.size() - std::strlen(file), std::string::npos, file) == 0)
                return static_cast<int>(i);
        }
        return -1;
    }

    std::filesystem::path disc;
};

TEST_F(BootTest, StartUpReachesTheFrontEndWithinABoundedNumberOfFrames)
{
    gReports.clear();
    OSHostSetReportHook(RecordReport);
    MainStartup(0, nullptr);
    OSHostSetReportHook(nullptr);
    const std::string printed = gReports;
    // Start-up lent the platform the main subsystem's services.
    EXPECT_EQ(gMainServices.ServiceResourceLoading, &ServiceResourceLoading);
    // The global bundle's textures are in, and the streamed dynamic textures
    // are open and arrive when asked for (one of them LZ-compressed).
    EXPECT_NE(GetTextureInfo(bStringHash("WHITE"), 0, 0), nullptr);
    EXPECT_NE(GetTextureInfo(0, 1, 0)->pTexturePack, nullptr) << "the global pack's DEFAULTALPHA is the default";
    // The global bundle's light materials are in: its "DEFAULT" is the default.
    EXPECT_EQ(elGetDefaultLightMaterial()->NameHash, 0x2C420D64u);
    EXPECT_NE(elGetDefaultLightMaterial()->PlatInfo, nullptr);
    EXPECT_NE(elGetLightMaterial(bStringHash("WINDSHIELD"), 0), nullptr);
    EXPECT_EQ(eIsStreamingTexturePackLoaded(DynamicTexturePackFilename), 1);
    unsigned int streamed[] = {bStringHash("DEMO_CHECKER"), bStringHash("DEMO_GRADIENT")};
    eLoadStreamingTexture(streamed, 2, nullptr, nullptr, _kCategoryIndex_FE, 1);
    eWaitForStreamingTexturePackLoading(DynamicTexturePackFilename);
    EXPECT_NE(GetTextureInfo(streamed[0], 0, 0), nullptr);
    EXPECT_NE(GetTextureInfo(streamed[1], 0, 0), nullptr);
    eUnloadStreamingTexture(streamed, 2);
    EXPECT_EQ(GetTextureInfo(streamed[1], 0, 0), nullptr);
    // The language texture pack is open and the global fonts' textures are in,
    // the demo font's among them.
    EXPECT_EQ(eIsStreamingTexturePackLoaded("LANGUAGES\\LANGUAGETEXTURES.BIN"), 1);
    EXPECT_NE(GetTextureInfo(bStringHash("_ZYLCONDENSED"), 0, 0), nullptr);

    // The front-end manager readied its screens and the memory card at start-up.
    EXPECT_TRUE(LoadingScreen::mLoadingScreenPtr != nullptr && LoadingTips::mLoadingTipsScreenPtr != nullptr &&
                LoadingControllerScreen::mLoadingControllerScreenPtr != nullptr);
    EXPECT_TRUE(FeChyron::ChyronScreenPtr != nullptr && FeMusicChyron::MusicChyronScreenPtr != nullptr);
    EXPECT_NE(FeCreditsScreen::sInstance, nullptr);
    EXPECT_NE(gChoppedMiniMapManager, nullptr);
    EXPECT_NE(MemcardManager::Get(), nullptr);

    // No marker file: no link object, but the link was still started (and failed).
    EXPECT_EQ(Mosk::HostInstanceCount, 0);
    EXPECT_EQ(Mosk::MoskInterface::mInstance, nullptr);
    EXPECT_NE(printed.find("===Mosk has problem initializing.===\n"), std::string::npos);

    // The global data loads in its order: the database vault, the global
    // bundle, the dynamic textures, then the front end's vault.
    const int attributes = LookupIndex("ATTRIBUTES.BIN"), global = LookupIndex("GLOBALB.BUN"),
              feAttrib = LookupIndex("FE_ATTRIB.BIN");
    ASSERT_GE(attributes, 0);
    EXPECT_LT(attributes, global);
    EXPECT_LT(global, feAttrib);

    int frames = 0;
    while (TheGameFlowManager.GetState() != GAMEFLOW_STATE_IN_FRONTEND && frames < 600) {
        MainRunFrame();
        ++frames;
    }
    EXPECT_EQ(TheGameFlowManager.GetState(), GAMEFLOW_STATE_IN_FRONTEND) << "after " << frames << " frames";
    EXPECT_GE(LookupIndex("FRONTB1.BUN"), 0);
    EXPECT_EQ(TheRaceParameters.TrackNumber, 1000) << "the front end's defaults, no direct race";
    // Loading the front end waited the warning screen out and shut it down.
    EXPECT_EQ(WiiStrapScreen::mObj, nullptr);

    // A frame interval that runs backwards stops the program, reporting
    // through the xcore assertion callback (printed here to see the text).
    xcore::xAssertCallback = [](void*, const char*, const char* expression, const char*, s32) {
        std::fputs(expression, stderr);
    };
    loop_ticker = OSGetTime() + OSSecondsToTicks(1);
    EXPECT_DEATH(MainRunFrame(), "!!!Timer Failure: fix overflow!!!!");
}

TEST_F(BootTest, DirectStartWaitsOutTheWarningScreenThenStartsTheRace)
{
    SkipFE = 1;
    MainStartup(0, nullptr);
    // The warning screen was waited out inside start-up, and the race
    // starter, not the front end, took over: the region load comes next.
    EXPECT_EQ(WiiStrapScreen::mObj, nullptr);
    EXPECT_EQ(TheRaceParameters.TrackNumber, SkipFETrackNumber);
    EXPECT_EQ(TheGameFlowManager.GetState(), GAMEFLOW_STATE_NONE);
    EXPECT_EQ(TheGameFlowManager.pSingleFunction, &BeginGameFlowLoadRegion);
    EXPECT_EQ(LookupIndex("FRONTB1.BUN"), -1);
    SkipFE = 0;
}

// Start-up brings the sound system up whole; its boot load subscribes the
// event-system images and the front end's load enters the main managers and
// builds the mix map.
TEST_F(BootTest, TheSoundSystemStartsItsServicesAndSubscribesTheEventSystemImages)
{
    MainStartup(0, nullptr);
    ZubSound* const sound = g_pZubSound;
    ASSERT_NE(sound, nullptr);
    EXPECT_TRUE(sound->mbDriverInitialized);
    ASSERT_NE(sound->m_pAudioCore, nullptr);
    EXPECT_TRUE(sound->m_pAudioCore->GetPatchMan()->mPatchDataLoaded);
    EXPECT_EQ(sound->m_pAudioCore->GetPatchMan()->mPatchList.mCount, 10u) << "the ten patch files of the disc";
    EXPECT_NE(sound->m_pAudioCore->GetMasterVoice(), nullptr);
    EXPECT_NE(sound->mpSpliceManager, nullptr);
    EXPECT_NE(sound->m_pMusicSys, nullptr);
    EXPECT_NE(gPF_MemoryAllocator, nullptr);
    EXPECT_NE(g_pNISRevMgr, nullptr);
    for (int slot = 0; slot < eMM_MAX_MAIN_MIXSTATES; ++slot) {
        ASSERT_NE(sound->m_pStateMgr[slot], nullptr) << slot;
        EXPECT_EQ(sound->m_pStateMgr[slot]->m_eStateType, slot);
    }
    ASSERT_NE(sound->mGameDMixImp.mMixMaster, nullptr);
    EXPECT_EQ(sound->mGameDMixImp.mMixMaster->mNumStates, 11);
    // The boot load: the asset managers exist and the event-system files are asked for.
    ASSERT_NE(sound->mpAudioAssetManager, nullptr);
    ASSERT_NE(sound->mpEventSystem, nullptr);
    ASSERT_EQ(sound->mpEventSystem->mNumEvtSys, 10);
    EXPECT_EQ(CSTATEMGR_Base::m_STATEClassList.size(), 11u) << "the states built so far";
    EXPECT_EQ(CSTATEMGR_Base::m_SFXCTRLClassList.size(), 29u) << "the controllers built so far";

    int frames = 0;
    while (TheGameFlowManager.GetState() != GAMEFLOW_STATE_IN_FRONTEND && frames < 600) {
        MainRunFrame();
        ++frames;
    }
    ASSERT_EQ(TheGameFlowManager.GetState(), GAMEFLOW_STATE_IN_FRONTEND) << "after " << frames << " frames";
    for (int i = 0; i < sound->mpEventSystem->mNumEvtSys; ++i)
        EXPECT_NE(sound->mpEventSystem->mEvtSystems[i], nullptr) << sound->mpEventSystem->mNames[i].GetString();
    // Subscribed before the front end's load finished: its handles resolved.
    EXPECT_NE(Trel::gSIRENHandle.mpPrivate, nullptr);
    EXPECT_EQ(sound->GetSndGameMode(), SND_FRONTEND);
    EXPECT_TRUE(sound->m_pStateMgr[eMM_MAIN]->bIsInitialized && sound->m_pStateMgr[eMM_MUSIC]->bIsInitialized);
    EXPECT_FALSE(sound->m_pStateMgr[eMM_PLAYERCAR]->bIsInitialized) << "only the main and music managers";
    EXPECT_NE(ZubSound::m_pMixMap, nullptr);
    EXPECT_NE(sound->mGameDMixImp.mMixMaster->m_pMainMixMap, nullptr) << "the demo mix map is built";
    EXPECT_FALSE(sound->AreResourceLoadsPending());
}

bool InFrontEnd() { return TheGameFlowManager.GetState() == GAMEFLOW_STATE_IN_FRONTEND; }
bool Never() { return false; }
// A frame after which the drive has served what was asked of it, so that
// loading takes as many frames however busy the machine is.
void FrameWithTheDriveIdle()
{
    MainRunFrame();
    DVDHostWaitIdle();
}

// The actions waiting in the queue, oldest first; the queue is left empty.
std::vector<ActionData> TakeActions(ActionQueue& queue)
{
    std::vector<ActionData> actions;
    for (; !queue.IsEmpty(); queue.PopAction()) actions.push_back(*queue.GetAction());
    return actions;
}

TEST_F(BootTest, AnInputScriptDrivesTheActionQueues)
{
    // zyl --disc DISC --input SCRIPT: remote 0 is there from the first frame
    // and holds A from frame 200, well after the front end has come up.
    constexpr long kPressFrame = 200;
    const std::string script = disc.string() + "_input.txt";
    std::ofstream(script) << "0 remote0\n" << kPressFrame << " remote0 buttons=A\n";
    const char* argv[] = {"zyl", "--disc", disc.c_str(), "--input", script.c_str(), "--headless"};
    HostOptions options;
    std::string error;
    ASSERT_TRUE(HostParseOptions(6, const_cast<char**>(argv), "", &options, &error)) << error;
    ASSERT_TRUE(HostApplyOptions(options, &error)) << error;
    std::filesystem::remove(script);
    MainStartup(0, nullptr);

    HostRunStats stats;
    HostRunFrames(FrameWithTheDriveIdle, InFrontEnd, kPressFrame, &stats);
    ASSERT_TRUE(InFrontEnd()) << "after " << stats.frames << " frames";
    // A front-end queue on remote 0, with the front end's controller configuration.
    ActionQueue queue(0, Attrib::StringHash32("fe"), "FE", false);
    HostRunFrames(FrameWithTheDriveIdle, Never, kPressFrame - stats.frames, &stats);
    // The buttons report their values: released, until A is held.
    for (const ActionData& a : TakeActions(queue))
        EXPECT_FALSE(a.id == FRONTENDACTION_ACCEPT && a.data > 0.0f) << "before A is held";

    HostRunFrames(FrameWithTheDriveIdle, Never, 1, &stats);
    const std::vector<ActionData> actions = TakeActions(queue);
    ASSERT_EQ(actions.size(), 1u);
    EXPECT_EQ(actions[0].id, FRONTENDACTION_ACCEPT);
    EXPECT_EQ(actions[0].slot, 0);
    EXPECT_FLOAT_EQ(actions[0].data, 1.0f);
}

// The demo disc's movie, pushed as the debug keys push one, streams from the
// disc through libavcodec's VP6 decoder; each of its pictures reaches the
// movie layer, and at its end the player goes and the front end carries on.
TEST_F(BootTest, TheDemoMoviePlaysFromTheDiscIntoTheMovieLayer)
{
#ifndef ZYL_HAVE_AVCODEC
    GTEST_SKIP() << "built without libavcodec: no VP6 pictures";
#endif
    // Straight to the main menu, without the card: the movie plays over the
    // idle menu, not over the boot screens or the card's questions.
    struct Restore {
        int memcard = IsMemcardEnabled;
        bool skipBoot = SkipFEBootFlow;
        ~Restore()
        {
            IsMemcardEnabled = memcard;
            SkipFEBootFlow = skipBoot;
        }
    } restore;
    IsMemcardEnabled = 0;
    SkipFEBootFlow = true;
    MainStartup(0, nullptr);
    HostRunStats stats;
    HostRunFrames(FrameWithTheDriveIdle, InFrontEnd, 600, &stats);
    ASSERT_TRUE(InFrontEnd());

    FEAnyMovieScreen::PushMovie("Studio_Logo", true);
    auto* layer = Rendering::LayerManager::get<Rendering::LayerMovie>(Rendering::LAYER_MOVIE);
    int framesPlaying = 0, framesDrawn = 0, frames = 0;
    std::vector<std::pair<int, int>> chroma;  // the pictures' red and blue, one a change
    bool started = false;
    for (; frames < 600 && (!started || gMoviePlayer != nullptr); ++frames) {
        FrameWithTheDriveIdle();
        if (gMoviePlayer == nullptr || gMoviePlayer->fStatus != MoviePlayer::kStatusPlaying) continue;
        started = true;
        ++framesPlaying;
        ASSERT_NE(gREVVD, nullptr);
        if (layer->packetCount(0) == 1 && layer->packet(0, 0)->renderFunc == &REVDrawMovie) ++framesDrawn;
        const u32 across = static_cast<u32>(MovieTextureWidth(gREVVD->mWidth, true));
        const u32 texel = GXHostReadTexel(gREVVD->m_pYUVSwizzler, across, GX_TF_RGBA8, 48 + 100, 48 + 50);
        const std::pair<int, int> colour(static_cast<int>(texel >> 16 & 0xFF), static_cast<int>(texel & 0xFF));
        if (chroma.empty() || chroma.back() != colour) chroma.push_back(colour);
    }
    EXPECT_TRUE(started) << "the movie never played";
    EXPECT_EQ(gMoviePlayer, nullptr) << "after " << frames << " frames";
    // Three seconds at 60 frames a second, every one of them drawn by the movie layer.
    EXPECT_GE(framesPlaying, 170);
    EXPECT_LE(framesPlaying, 190);
    EXPECT_EQ(framesDrawn, framesPlaying);
    // Flat pictures of luminance 128 whose chroma swells from 160 with the
    // key frames' quantiser and falls back: red 172 and blue 184 at 160.
    ASSERT_FALSE(chroma.empty());
    EXPECT_NEAR(chroma.front().first, 172, 2);
    EXPECT_NEAR(chroma.front().second, 184, 2);
    EXPECT_GT(std::max_element(chroma.begin(), chroma.end())->first, 220);
    EXPECT_GE(chroma.size(), 5u) << "the pictures change with the key frames";
    EXPECT_FALSE(GiveTheMoviePlayerBandwidth());
    HostRunFrames(FrameWithTheDriveIdle, Never, 10, &stats);
    EXPECT_TRUE(InFrontEnd());
}

// A vault whose record chunk claims a size its image cannot hold stops
// start-up with the message naming its file (it used to crash start-up).
// Its dying children start the game: a death suite runs before any start
// leaves the host's threads behind, which a forked child would lack.
using BootDeathTest = BootTest;
TEST_F(BootDeathTest, DamagedVaultStopsStartUpNamingTheFile)
{
    for (const char* file : {"ATTRIBUTES.BIN", "FE_ATTRIB.BIN"}) {
        const std::filesystem::path path = disc / "GLOBAL" / file;
        std::ifstream in(path, std::ios::binary);
        const VaultPackFields::Bytes pack((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        in.close();
        for (uint32_t size : {0x7FFFFFFFu, 0xFFFFFFFFu, 0x80000000u}) {
            VaultPackFields::Bytes damaged = pack;
            VaultPackFields::Set32(damaged, VaultPackFields::Chunk(damaged, VaultPackFields::kDatA) + 4, size);
            std::ofstream(path, std::ios::binary)
                .write(reinterpret_cast<const char*>(damaged.data()), static_cast<std::streamsize>(damaged.size()));
            EXPECT_EXIT(MainStartup(0, nullptr), testing::ExitedWithCode(kDataErrorStatus),
                        std::string("data error in GLOBAL\\\\") + file + ", [a-z]+\\.vlt: invalid attribute vault")
                << file << " with its record chunk of size " << size;
        }
        std::ofstream(path, std::ios::binary)
            .write(reinterpret_cast<const char*>(pack.data()), static_cast<std::streamsize>(pack.size()));
    }
}

TEST(AllocFailure, ReportsTheRequestAndStops)
{
    EXPECT_DEATH(AllocFailureFunction("Test", 100, 0, 50, nullptr, false),
                 "We are SO out of memory!\nRequest Size: 100\nAvailable: 50\n\nCallstack:\n");
}

}  // namespace
