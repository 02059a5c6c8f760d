// Every game-flow step makes its calls on the neighbour services in order,
// read back from the call log their stand-in services keep: one table per step.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <stdexcept>
#include <string>
#include <vector>

#include "support/FrameSyncScope.h"
#include "camera/Camera.h"
#include "camera/CameraMover.h"
#include "cars/CarLoader.h"
#include "core/CallLog.h"
#include "core/chunk/bChunkLoader.h"
#include "core/hash/bStringHash.h"
#include "core/memory/XAllocator.h"
#include "frontend/FrontendServices.h"
#include "host/vi/VI.h"
#include "lib/BundleWriter.h"
#include "main/GameFlow.h"
#include "main/TimeManager.h"
#include "frontend/localization/LanguageFiles.h"
#include "main/GameFlowManager.h"
#include "platform/PlenkSyncTask.h"
#include "platform/startup/WiiHomeMenu.h"
#include "platform/startup/WiiStrapScreen.h"
#include "render/RenderFrameServices.h"
#include "render/View.h"
#include "render/VisualLook.h"
#include "attrib/VaultTestSupport.h"
#include "lib/VaultWriter.h"
#include "support/SurfaceDatabase.h"
#include "main/AttribVaultLoad.h"
#include "tests/main/GameFlowFixture.h"
#include "tests/support/ScreenRows.h"
#include "tests/support/CallLogSupport.h"
#include "tests/support/ThrowingAsserts.h"
#include "world/CustomWorld.h"
#include "world/VisibleSectionManager.h"
#include "world/TrackStreamer.h"

namespace {

using Calls = std::vector<std::string>;

// A stream request of one texture, as the race load makes it.
std::string TextureRequest(const char* name)
{
    // The expected text is written in the log's own format, with the texture named by its hash
    // because the log holds no names. The buffer has the size of one log entry, and snprintf cuts
    // anything longer.
    char text[CallLog::kEntrySize];
    std::snprintf(text, sizeof(text), "eLoadStreamingTexture(%08x,1,%d,1)", bStringHash(name),
                  static_cast<int>(_kCategoryIndex_Asset));
    return text;
}

// The language's font textures, as the language files' loading requests them.
std::string FontTextures(unsigned int first)
{
    char text[CallLog::kEntrySize];
    std::snprintf(text, sizeof(text), "eLoadStreamingTexture(%08x,8,%d,1)", first, static_cast<int>(_kCategoryIndex_FE));
    return text;
}

// Tagged chunks that enter the call log as their bundle unloads.
constexpr unsigned int kBundleTagChunk = 0x00FE0013u;
// Returning 1 claims the chunk. Nothing is logged on loading, so a tag in the log always stands
// for an unload.
int LoadBundleTag(bChunk*) { return 1; }
int UnloadBundleTag(bChunk* chunk)
{
    // The payload is the bare tag without a closing zero, so the chunk's Size limits how much is
    // printed: 3 characters for "HUD".
    CallLog::Record("unload %.*s", chunk->Size, chunk->GetData());
    return 1;
}
bChunkLoader gBundleTagLoader(kBundleTagChunk, LoadBundleTag, UnloadBundleTag);

class GameFlowCallsTest : public GameFlowTest {
protected:
    FrameSyncScope mFrameSync;  // the warning screen shows its frames through it
    // The pack is a member because a vault is loaded from its bytes. It has to last until TearDown
    // has unloaded that vault.
    std::vector<uint8_t> mLooksPack;
    Attrib::Vault* mLooks = nullptr;  // a visual look vault, when a test loads one
    // Some tests point the home menu and the joystick input at local objects that are gone by now,
    // so these pointers are cleared before the fixture's own tear-down runs. The look is reset
    // before its vault is unloaded, so that it no longer refers to data in the vault.
    void TearDown() override
    {
        PrintSceneryGroups = false;
        WiiHomeMenu::mObj = nullptr;
        cFEngJoyInput::mInstance = nullptr;
        envVisLook = Attrib::Gen::visuallook();
        if (mLooks != nullptr) VaultTest::UnloadVault("db", mLooks, true);
        GameFlowTest::TearDown();
    }
    // The file goes into the test drive under "tst:/" and the name as the game asks for it,
    // backslashes and letter case included. A second bundle of the same name replaces the first.
    void AddTaggedBundle(const std::string& name, const char* tag, bool compressed = false)
    {
        BundleWriter writer;
        writer.AddChunk(kBundleTagChunk, tag, static_cast<int>(std::string(tag).size()));
        mDrv.files["tst:/" + name] = writer.GetBundle(compressed);
    }
    // Loads the front end, then a race from it, and clears the call log.
    void Race()
    {
        // Clearing the log after the load leaves just the calls of the step under test to compare.
        LoadRaceFromFrontEnd();
        CallLog::Clear();
    }
};

TEST_F(GameFlowCallsTest, LoadingTheFrontEndShutsTheParticlesAndTheWarningScreenDown)
{
    WiiStrapScreenHostResetTimetable();
    WiiStrapScreen::Init();
    WiiStrapScreen::mObj->mCanShutdown = true;  // shown long enough
    // LoadFrontend does the shut-down at once but only queues the load itself. The log therefore
    // holds two calls, and the single function checked at the end names the step still to run.
    TheGameFlowManager.LoadFrontend();
    SYNCTASK_del(InBootInputUpdate);
    VIHostReset();  // drops the screen's retrace callback
    EXPECT_EQ(WiiStrapScreen::mObj, nullptr);
    EXPECT_EQ(LoggedCalls(), (Calls{"EmitterSystem::Shutdown", "Rendering::LayerMemory::setupLayerMemory(1)"}));
    EXPECT_STREQ(TheGameFlowManager.pSingleFunctionName, "LoadingFrontEnd");
}

TEST_F(GameFlowCallsTest, TheFrontEndLoadSetsItsServicesUpBeforeItsFirstBundle)
{
    // The input object is a local; TearDown clears the global pointer to it.
    cFEngJoyInput joy;
    // Both errors were just wanted, so none is due yet when the load starts.
    joy.bWantControllerError[0] = joy.bWantControllerError[11] = true;
    // Stamping the delays with the current time makes the time waited zero. An error that was
    // already due could be raised during the load instead of being cleared.
    joy.mContErrorTimerDelay[0] = joy.mContErrorTimerDelay[11] = TimeManager::RealTimer;
    cFEngJoyInput::mInstance = &joy;
    BeginGameFlowLoadingFrontEnd(0);
    // The language's global and front-end fonts (the latter list is empty).
    EXPECT_EQ(LoggedCalls(), (Calls{"CarLoader::SetLoadingMode(0,0)", "Rendering::Engine::initFrontEndRenderTextures",
                                    FontTextures(0x94AF4029u), FontTextures(0)}));
    EXPECT_NE(pLanguageResourceFiles[GLOBAL_LANGUAGE_RESOURCE], nullptr) << "the language's global file";
    EXPECT_FALSE(joy.bWantControllerError[0]) << "every port's controller error is cleared";
    EXPECT_FALSE(joy.bWantControllerError[11]);
    // The load goes on in parts: this step ends with a callback waiting, and the callback's name
    // shows which part comes next.
    EXPECT_STREQ(TheGameFlowManager.pCallbackName, "GameFlowLoadingFrontEndPart1");
}

TEST_F(GameFlowCallsTest, TheFrontEndsLastPartStreamsFromThePlayerOneCamera)
{
    // A mover on view 1 runs once in the last part and streams from its camera.
    // The garage pushed here would bring its own mover, so its package gets a plain screen.
    ScopedScreenRow garageRow{"FeGarageMain.fng"};
    // The mover notes the step of every update, so one comparison checks both that it ran exactly
    // once and that it was given 0.016 s.
    struct CountingMover : CameraMover {
        using CameraMover::CameraMover;
        void Update(float dt) override { mUpdates.push_back(dt); }
        std::vector<float> mUpdates;
    };
    View* view = View::Get(View::PLAYER1);
    Camera camera;
    camera.CurrentKey.Position = bVector3(1.0f, 2.0f, 3.0f);
    Camera* const savedCamera = view->pCamera;
    // The view gets the local camera before the mover is built on it, and its old camera back
    // before the test ends.
    view->pCamera = &camera;
    {
        // The inner block ends the mover's life, so the second call of the last part below finds
        // no mover from this test on view 1.
        CountingMover mover(View::PLAYER1, CM_SELECT_CAR);
        GameFlowLoadingFrontEndPart4(nullptr);
        EXPECT_EQ(mover.mUpdates, std::vector<float>{0.016f});
    }
    view->pCamera = savedCamera;
    EXPECT_STREQ(TheTrackStreamer.StreamFilenames[TRACK_STREAMING_FILE_REGION], "TRACKS\\STREAML0R0.BUN");
    EXPECT_FALSE(TheTrackStreamer.SplitScreen);
    ASSERT_TRUE(TheTrackStreamer.StreamingPositionEntries[0].PositionSet);
    // The height of 3 is that of the local camera, which shows where the streaming position was
    // taken from.
    EXPECT_EQ(TheTrackStreamer.StreamingPositionEntries[0].Position.z, 3.0f);

    // Without a camera mover on view 1 nothing is streamed from it.
    TheTrackStreamer.ClearStreamingPositions();
    GameFlowLoadingFrontEndPart4(nullptr);
    EXPECT_FALSE(TheTrackStreamer.StreamingPositionEntries[0].PositionSet);
}

TEST_F(GameFlowCallsTest, TheFrontEndEndsByFixingTheRenderTablesUp)
{
    EndGameFlowLoadingFrontEnd(0);
    EXPECT_EQ(LoggedCalls(), Calls{"eFixUpTables"});
    EXPECT_NE(mFE.mChildManager, nullptr) << "the front end runs a flow";
}

TEST_F(GameFlowCallsTest, LeavingTheFrontEndFreesItsServicesThenSetsTheGameUp)
{
    TheGameFlowManager.LoadFrontend();
    // The front end has to be fully up first, since the step under test takes down what the load
    // built, the garage car among it. The calls made on the way are dropped.
    ASSERT_TRUE(RunUntil(GAMEFLOW_STATE_IN_FRONTEND));
    CallLog::Clear();
    BeginGameFlowUnloadingFrontEnd(0);
    // Stopping the front end destroys the garage's car, which waits for the
    // frame in flight too.
    EXPECT_EQ(LoggedCalls(), (Calls{
                                 "eWaitUntilRenderingDone",
                                 "eWaitUntilRenderingDone",
                                 "GarageCarLoader::Destroy",
                                 "Rendering::Engine::deinitFrontEndRenderTextures",
                                 "CarLoader::UnloadEverything",
                                 "WWorld::Close",
                                 "NotifySkyUnloader",
                                 "CloseCarEffects",
                                 "EmitterSystem::KillEverything",
                                 "EmitterSystem::Init",
                                 "Rendering::LayerMemory::setupLayerMemory(2)",
                             }));
    EXPECT_STREQ(TheGameFlowManager.pSingleFunctionName, "LoadingRegion");
}

TEST_F(GameFlowCallsTest, ADirectRaceSetsTheGameUpBeforeItsRegion)
{
    TheGameFlowManager.LoadTrack();
    // These are the same two calls that end the list for leaving the front end. A direct race has
    // no front end to free, so nothing comes before them.
    EXPECT_EQ(LoggedCalls(), (Calls{"EmitterSystem::Init", "Rendering::LayerMemory::setupLayerMemory(2)"}));
    EXPECT_STREQ(TheGameFlowManager.pSingleFunctionName, "LoadingRegion");
}

TEST_F(GameFlowCallsTest, TheRegionLoadPutsTheCarLoaderInGameAndLoadsTheRaceLanguage)
{
    struct Case {
        bool splitScreen;
        const char* carMode;
    };
    // Split screen changes only the second argument of the car loader's mode. Each pass ends by
    // unloading every resource file, so the second pass starts with an empty list.
    for (const Case& c : {Case{false, "CarLoader::SetLoadingMode(2,0)"}, Case{true, "CarLoader::SetLoadingMode(2,1)"}}) {
        SCOPED_TRACE(c.carMode);
        DALManager::Get().SetInt(DALManager::kSplitScreen, c.splitScreen ? 1 : 0);
        // The localization starts afresh in each pass, so the language file and its fonts are
        // requested again. The log is cleared afterwards to keep this preparation out of the
        // comparison.
        LocalizationHostReset();
        LocalizationHostSetLanguage(eLANGUAGE_ENGLISH);
        CallLog::Clear();
        TheRegionLoader.BeginLoading();
        // The language's global and in-game fonts.
        EXPECT_EQ(LoggedCalls(), (Calls{"WWorld::Init", c.carMode, FontTextures(0x94AF4029u), FontTextures(0x94B2A3CDu)}));
        EXPECT_NE(pLanguageResourceFiles[GLOBAL_LANGUAGE_RESOURCE], nullptr) << "the language's global file";
        EXPECT_EQ(TheRegionLoader.Phase, 1);
        while (!ResourceFileList.IsEmpty()) UnloadResourceFile(ResourceFileList.GetHead());
    }
}

TEST_F(GameFlowCallsTest, TheFinishedRegionStreamsTheLooksTexturesAndTheTracksGate)
{
    std::string error;
    // The vault holds one look, "environment", with a different name for each texture, so a
    // request made twice, left out or out of order shows up in the comparison below.
    ASSERT_TRUE(VaultWriter::BuildVaultPackFromJson(R"({"vaults": [{"name": "db", "database": true,
        "classes": ["visuallook"], "collections": [{"class": "visuallook", "name": "environment", "fields": {
        "CarAndPropLayerTexture": "CAR_LAYER", "CarShadowTexture": "CAR_SHADOW",
        "WorldReflectionTexture": "WORLD_REFLECTION", "RoadTexture": "ROAD", "SunTexture": "SUN",
        "ColourCorrectionTexture": "COLOUR_CORRECTION", "CarReplacementTexture": "CAR_REPLACEMENT"}}]}]})",
                                                    mLooksPack, error))
        << error;
    SurfaceDatabase::Release();  // the looks come in a database of their own
    mLooks = LoadAttributeVaultFromPack("LOOKS.BIN", "db", mLooksPack.data(), static_cast<unsigned int>(mLooksPack.size()));
    ASSERT_NE(mLooks, nullptr);
    // This selects the look from the vault just loaded, and the textures requested below are the
    // ones it names. It has to come after the load and before FinishedLoading.
    eSetVisualEnvironmentLook();
    // FinishedLoading works from the loaded track: number 2011 gives both the gate texture
    // GATE_ON_2011 and the stream file of L1R1.
    TrackInfo::LoadedTrackInfo = TrackInfo::GetTrackInfo(2011);
    TheRegionLoader.FinishedLoading();
    EXPECT_EQ(LoggedCalls(), (Calls{
                                 TextureRequest("CAR_LAYER"),
                                 TextureRequest("CAR_SHADOW"),
                                 TextureRequest("WORLD_REFLECTION"),
                                 TextureRequest("ROAD"),
                                 TextureRequest("SUN"),
                                 TextureRequest("COLOUR_CORRECTION"),
                                 TextureRequest("CAR_REPLACEMENT"),
                                 TextureRequest("GATE_ON_2011"),
                             }));
    // The textures are only requested here; loading the track is queued as the next step.
    EXPECT_STREQ(TheGameFlowManager.pSingleFunctionName, "BeginGameFlowLoadTrack");
    EXPECT_STREQ(TheTrackStreamer.StreamFilenames[TRACK_STREAMING_FILE_REGION], "TRACKS\\STREAML1R1.BUN");
}

TEST_F(GameFlowCallsTest, TheWorldLoadStartsTheConnectionsAndTheTrackLayers)
{
    WiiHomeMenu menu;  // no data files: unavailable, its lockout flags still count
    // Lockout sets flags 1 and 2, together 3. The world load takes away just flag 1, so 2 remains
    // at the end.
    menu.Lockout(3);
    WiiHomeMenu::mObj = &menu;
    // The check mark and the look state are set to values the load must change. Otherwise the
    // checks below would pass even if it left them alone.
    WeHaveCheckedIfQF2ServerExists = 1;
    IVisualTreatment::Get()->State = IVisualTreatment::FE_LOOK;
    CallLog::Clear();
    BeginWorldLoad(0);
    EXPECT_EQ(LoggedCalls(), (Calls{
                                 "eFixUpTables",
                                 "WorldConn::InitServices",
                                 "RenderConn::InitServices",
                                 "SoundConn::InitServices",
                                 "Rendering::LayerManager::enterTrack",
                                 "IVisualTreatment::Reset",
                             }));
    EXPECT_EQ(WeHaveCheckedIfQF2ServerExists, 0);
    EXPECT_EQ(IVisualTreatment::Get()->State, IVisualTreatment::HEAT_LOOK);
    EXPECT_EQ(menu.mLockoutFlags, 2);
    EXPECT_EQ(TheGameFlowManager.pSingleFunction, WaitForSimulation);

    // The race world lives in the gameplay memory.
    const xcore::tCategoryInfo& gameplay = xcore::XAllocator::Get().GetCategoryInfo(kMemCategory_Gameplay);
    // A free is counted either in the normal statistics or in those for small blocks, depending on
    // the size of the object. Taking the sum of both keeps the check independent of how large the
    // world is.
    const unsigned int frees = gameplay.mMemStats[0].mNumFrees + gameplay.mMemStatsSmallBlock.mNumFrees;
    ASSERT_NE(pCurrentWorld, nullptr);
    // The world load made this world. Its deletion must count as exactly one more free in the
    // gameplay category, which shows that the memory was handed back where it came from.
    delete pCurrentWorld;
    EXPECT_EQ(gameplay.mMemStats[0].mNumFrees + gameplay.mMemStatsSmallBlock.mNumFrees, frees + 1);
}

TEST_F(GameFlowCallsTest, TheRaceStartsByRebuildingTheLightMaterials)
{
    FinishedGameLoading(0);
    // The argument is 1 when the race starts; the track unload below makes the same call with 0.
    EXPECT_EQ(LoggedCalls(), Calls{"eRebuildLightMaterials(1)"});
}

// A stream file that could not be read ends the region load with its name.
TEST_F(GameFlowCallsTest, ARegionWhoseStreamFailedEndsItsLoadNamingTheFile)
{
    // The failure is set by hand in the global streamer, as file and section, and the wait for the
    // simulation reports both.
    std::snprintf(TheTrackStreamer.LoadFailedFile, sizeof(TheTrackStreamer.LoadFailedFile), "TRACKS\\STREAMX.BUN");
    std::snprintf(TheTrackStreamer.LoadFailedSection, sizeof(TheTrackStreamer.LoadFailedSection), "A1");
    {
        // The data error would normally stop the program. Inside this block it becomes an
        // exception, so the message can be read and the test run goes on.
        ThrowingAsserts asserts;
        try {
            WaitForSimulation(0);
            ADD_FAILURE() << "the load went on";
        } catch (const AssertionThrown& e) {
            // Only a part of the text is looked for, because the exception may carry more than the
            // message itself.
            EXPECT_NE(std::string(e.what()).find("data error in TRACKS\\STREAMX.BUN, section A1: the track stream cannot be read"),
                      std::string::npos)
                << e.what();
        }
    }
    // The streamer is shared by all tests, so a name left here would end the next test's wait with
    // the same error.
    TheTrackStreamer.LoadFailedFile[0] = '\0';
    TheTrackStreamer.LoadFailedSection[0] = '\0';
}

TEST_F(GameFlowCallsTest, TheTrackUnloadStopsTheTrackServicesAndKeepsTheCarsOfAGrandPrix)
{
    struct Case {
        bool grandPrix;
        Calls calls;
    };
    // The expected calls are kept in two halves because the car unload falls between them. A grand
    // prix drops just that one call; the rest keeps its order.
    const Calls before = {"eWaitUntilRenderingDone", "eRebuildLightMaterials(0)", "IVisualTreatment::Reset",
                          "SoundConn::RestoreServices", "RenderConn::RestoreServices"};
    const Calls after = {"Rendering::LayerManager::leaveTrack", "NotifySkyUnloader", "CloseSound",
                         "WorldConn::RestoreServices"};
    for (bool grandPrix : {false, true}) {
        SCOPED_TRACE(grandPrix);
        Race();
        // The flag is set after the race has loaded, so that it bears on the unload alone.
        TheGameFlowManager.m_bInGrandPrix = grandPrix;
        TheTrackLoader.Unload();
        Calls expected = before;
        if (!grandPrix) expected.push_back("CarLoader::UnloadEverything");
        expected.insert(expected.end(), after.begin(), after.end());
        EXPECT_EQ(LoggedCalls(), expected);
        EXPECT_EQ(IVisualTreatment::Get()->State, IVisualTreatment::FE_LOOK);
        // The region is unloaded and the manager replaced by a new one, so the second pass loads
        // its race from a clean state without the flag of the first.
        TheRegionLoader.Unload();
        TheGameFlowManager = GameFlowManager();
    }
}

TEST_F(GameFlowCallsTest, TheRegionBundleUnloadsBeforeTheInGameBundles)
{
    // The four bundles carry one tag each. The third is compressed, so its tag reaches the log
    // only if the bundle was unpacked before its chunks were loaded.
    AddTaggedBundle("Global\\InGameA.bun", "InGameA");
    AddTaggedBundle("Global\\InGameHUD1P.bun", "HUD");
    AddTaggedBundle("GLOBAL\\INGAMEB.LZC", "InGameB", true);
    AddTaggedBundle("TRACKS\\L1R1.BUN", "Region");
    Race();
    // The track goes before the region, as in the game's own order, and the log is cleared so that
    // only the region's calls remain.
    TheTrackLoader.Unload();
    // A record is planted here because an empty map would pass the check below without any
    // clearing.
    CustomWorld::Instance()->mCTKHooDataMap[0x77] = CTKHooData{};
    CallLog::Clear();
    TheRegionLoader.Unload();
    EXPECT_TRUE(CustomWorld::Instance()->mCTKHooDataMap.empty());  // the takeover records went with the region
    // The resource loader's own calls around each bundle are its business.
    Calls calls;
    for (const std::string& call : LoggedCalls())
        if (call != "eWaitUntilRenderingDone" && call != "eFixUpTables") calls.push_back(call);
    // The streamed textures go before the bundles, and the in-game bundles unload in the order
    // InGameB, HUD, InGameA after the region. A change in this order breaks the comparison even if
    // every bundle is still unloaded.
    EXPECT_EQ(calls, (Calls{
                                 "EmitterSystem::KillEverything",
                                 "WWorld::Close",
                                 "eUnloadAllStreamingTextures(GLOBAL\\HUDTEXRACE.BIN)",
                                 "eUnloadAllStreamingTextures(GLOBAL\\HUDTEXSPLIT.BIN)",
                                 "eUnloadAllStreamingTextures(GLOBAL\\DYNTEX.BIN)",
                                 "unload Region",
                                 "unload InGameB",
                                 "unload HUD",
                                 "unload InGameA",
                                 "DeInitWorldAnims",
                             }));
}

TEST_F(GameFlowCallsTest, TopologyClosesBarriersAndGroupsThenLooksForTheDoors)
{
    // An enabled group is put in first, so that the zero in slot 0 at the end proves the groups
    // were cleared. The log is then emptied, and the step is expected to add nothing to it.
    TheVisibleSectionManager.EnableGroup(0x1234u);
    CallLog::Clear();
    RedoTopologyAndSceneryGroups();
    EXPECT_EQ(LoggedCalls(), Calls{});
    EXPECT_EQ(TheVisibleSectionManager.EnabledGroups[0], 0u);
}

TEST_F(GameFlowCallsTest, ABarrierGroupIsEnabledOnlyWhenTheVisibleSectionsKnowIt)
{
    struct Case {
        const char* group;
        bool known;
    };
    const Case cases[] = {
        {"SCENERY_GROUP_DOOR", true},
        {"player_barriers_2", true},  // any case
        {"DOORS", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.group);
        // All slots are emptied for each case. The next group recorded therefore lands in slot 0,
        // and the unknown "DOORS" leaves a 0 there instead of the hash of the case before.
        std::memset(TheVisibleSectionManager.EnabledGroups, 0, sizeof(TheVisibleSectionManager.EnabledGroups));
        CallLog::Clear();
        EnableBarrierSceneryGroup(c.group, false, -1);
        // The visible sections record the group's hash in their first free slot.
        EXPECT_EQ(TheVisibleSectionManager.EnabledGroups[0], c.known ? bStringHash(c.group) : 0u);
    }

    // With the debug switch on, a group the scenery does not have stops the program.
    PrintSceneryGroups = true;
    ThrowOnAssert();
    try {
        EnableBarrierSceneryGroup("SCENERY_GROUP_DOOR", true, 0);
        // Reaching this line means that the call returned normally, so the missing assertion is
        // itself the failure.
        FAIL() << "no assertion";
    } catch (const std::runtime_error& e) {
        EXPECT_NE(std::string(e.what()).find("group"), std::string::npos) << e.what();
    }
}

}  // namespace
