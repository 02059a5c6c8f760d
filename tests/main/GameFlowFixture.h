// Test fixture of the game flow: the in-memory file device with the race's
// track bundles, the virtual clock, the event system, a front end and its
// package engine, and a frame of the main-loop services the flow depends on.
#pragma once

#include <gtest/gtest.h>

#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "support/ScopedFEng.h"
#include "core/CallLog.h"
#include "core/DataError.h"
#include "core/Korb.hpp"
#include "database/DALManager.h"
#include "events/Dudaza.h"
#include "events/EventSys.h"
#include "events/EventSysHash.h"
#include "events/messages/Messages.h"
#include "frontend/FrontendServices.h"
#include "gameplay/GRaceStatus.h"
#include "gameplay/RaceDatabase.h"
#include "host/os/OSTime.h"
#include "main/BlockingTask.h"
#include "main/GameFlow.h"
#include "main/GameFlowManager.h"
#include "main/GameFlowSwitches.h"
#include "main/ResourceFile.h"
#include "render/RenderFrameServices.h"
#include "sim/Sim.h"
#include "support/RenderEngineScope.h"
#include "support/SimHost.h"
#include "support/SurfaceDatabase.h"
#include "tools/lib/ChunkWriter.h"
#include "tools/lib/TrackDataWriter.h"
#include "world/TrackStreamer.h"
#include "tests/platform/GameFileFixture.h"
#include "world/WorldFlow.h"
#include "frontend/localization/Languages.h"

inline int gDemoSplashMessages = 0;
inline void OnControlPathfinder(const MControlPathfinder&) { ++gDemoSplashMessages; }

inline Attrib::Vault* const kLoadedVault = reinterpret_cast<Attrib::Vault*>(16);

class GameFlowTest : public GameFileFixture {
protected:
    void SetUp() override
    {
        GameFileFixture::SetUp();
        SurfaceDatabase::Get();  // the world object starts the surfaces
        // The race's kernel activities keep the state a test forces.
        SimHost::ServeKernel<"QuickGame">();
        SimHost::ServeKernel<"CareerGame">();
        OSHostUseVirtualClock(true, OSMillisecondsToTicks(1000));
        if (!EventSys::Exists()) InitEventSystem();
        TheGameFlowManager = GameFlowManager();
        TheRegionLoader = RegionLoader();
        TheTrackLoader = TrackLoader();
        DALManager::Get().Reset();
        GRaceDatabase::Shutdown();
        GRaceDatabase::Init();
        LoadTrackInfos();
        TheRaceParameters.TrackNumber = 2011;
        mSavedVault = sFrontEndVault;
        sFrontEndVault = kLoadedVault;  // the vault is loaded at start-up
        FEManager::mInstance = &mFE;
        mFE.mEntryPoint = FEENTRY_NONE;  // the tests that run the boot flow ask for it
        SkipFE = 0;
        SkipFESplitScreen = false;
        gDemoSplashMessages = 0;
        mSplash = Dudaza::Handler::Create(&OnControlPathfinder, EventSys::Hash32("DemoSplash"), 0);
        AddFile("TRACKS\\L1R1.BUN");
        AddFile("TRACKS\\L1R2.BUN");
        AddFile("LANGUAGES\\ENGLISH_GLOBAL.BIN");  // the game flow loads the current language's files
        // A race will not start without its HUD.
        for (const char* hud : {"Global\\InGameHUD1P.bun", "Global\\InGameHUD2P.bun", "Global\\InGameHUD3P.bun",
                                "Global\\InGameHUD4P.bun"})
            AddFile(hud);
        LocalizationHostSetLanguage(eLANGUAGE_ENGLISH);
        IVisualTreatmentPlat::Init();
        // Other tests' renderer tuning is not overwritten by these looks.
        IVisualTreatment::Get()->NeedRefreshTelluxValues = false;
        mRenderEngine.emplace();  // the front-end load makes its render textures
        CallLog::Clear();
    }
    void TearDown() override
    {
        bAssertFailFunction = mSavedSink;
        Dudaza::Handler::Destroy(mSplash);
        LocalizationHostReset();
        while (!ResourceFileList.IsEmpty()) UnloadResourceFile(ResourceFileList.GetHead());
        while (GetNumDelayedResourceCallbacks() > 0) ServiceResourceLoading();
        EventSys::Flush(0);
        EventSys::Flush(1);
        Sim::Shutdown();
        delete pCurrentWorld;
        if (WorldConn::_Server != nullptr) WorldConn::RestoreServices();  // a world load the test left open
        GRaceStatus::fObj = nullptr;
        FEManager::mInstance = nullptr;
        sFrontEndVault = mSavedVault;
        SkipFE = 0;
        TheGameFlowManager = GameFlowManager();
        DALManager::Get().Reset();
        OSHostUseVirtualClock(false);
        TrackInfo::UnloaderTrackInfo(TrackInfoChunk());
        mRenderEngine.reset();
        GameFileFixture::TearDown();
    }
    // The global data's track records, as the writer builds them.
    void LoadTrackInfos()
    {
        ChunkWriter writer;
        TrackDataWriter::WriteTrackInfos(writer, {TrackDataWriter::MakeTrackInfo(1000, "L0R0"),
                                                  TrackDataWriter::MakeTrackInfo(2011, "L1R1"),
                                                  TrackDataWriter::MakeTrackInfo(2012, "L1R2")});
        mTrackInfoBytes = writer.GetBuffer();
        TrackInfo::LoaderTrackInfo(TrackInfoChunk());
    }
    bChunk* TrackInfoChunk() { return reinterpret_cast<bChunk*>(mTrackInfoBytes.data()); }
    void AddFile(const std::string& name) { mDrv.files["tst:/" + name] = std::vector<unsigned char>(64, 0); }
    void ThrowOnAssert()
    {
        bAssertFailFunction = [](const char* text) { throw std::runtime_error(text); };
        bDataErrorFunction = [](const char* text) { throw std::runtime_error(text); };
    }

    // One frame of the parts of the main loop the game flow depends on.
    void Frame()
    {
        TheGameFlowManager.Service();
        TheTrackStreamer.ServiceNonGameState();
        ServiceResourceLoading();
        EventSys::Flush(0);
        OSHostAdvanceClock(OSMillisecondsToTicks(17));
        UpdateCoreLoopFromBlockingTask();
    }
    // Frames until the state is reached; false when it never is.
    bool RunUntil(GameFlowState state)
    {
        for (int i = 0; i < 200000; ++i) {
            if (TheGameFlowManager.GetState() == state) return true;
            Frame();
        }
        return false;
    }
    static std::vector<std::string> LoadedFiles(ResourceFileType type)
    {
        std::vector<std::string> names;
        for (ResourceFile* f = ResourceFileList.GetHead(); f != ResourceFileList.EndOfList(); f = f->GetNext())
            if (f->Type == type) names.push_back(f->GetFilename());
        return names;
    }
    void LoadRaceFromFrontEnd()
    {
        TheGameFlowManager.LoadFrontend();
        ASSERT_TRUE(RunUntil(GAMEFLOW_STATE_IN_FRONTEND));
        TheRaceParameters.TrackNumber = 2011;  // the front end picks the race
        TheGameFlowManager.UnloadFrontend();
        ASSERT_TRUE(RunUntil(GAMEFLOW_STATE_LOADING_TRACK));
        ASSERT_TRUE(TheGameFlowManager.pSingleFunction == WaitForSimulation || Sim::Exists() == false);
        for (int i = 0; i < 200000 && TheGameFlowManager.pSingleFunction != WaitForSimulation; ++i) Frame();
        SimHost::SetState(Sim::STATE_ACTIVE);
        ASSERT_TRUE(RunUntil(GAMEFLOW_STATE_RACING));
    }

    FEManager mFE;
    ScopedFEng mFEng{"FeGarageMain.fng", LoadingBootName, "Loading.fng", "Loading_First.fng", "Loading_Tips.fng"};
    Attrib::Vault* mSavedVault = nullptr;
    std::optional<RenderEngineScope> mRenderEngine;
    bAssertFailFunctionType mSavedSink = bAssertFailFunction;
    Dudaza::HHANDLER mSplash{};
    std::vector<unsigned char> mTrackInfoBytes;
};
