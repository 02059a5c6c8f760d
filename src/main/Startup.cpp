// Program start-up: main's body and the one-time start-up sequence in its fixed order.
#include "main/Startup.h"
#include "main/GameFlow.h"

#include <cstdarg>
#include <cstdio>
#include <new>

#include "camera/KIVManager.h"
#include "cars/CarServices.h"
#include "core/DataError.h"
#include "core/Korb.hpp"
#include "core/memory/MemCategory.h"
#include "core/memory/MemoryOperators.h"
#include "core/memory/XAllocator.h"
#include "core/random/bRandom.h"
#include "database/DALManager.h"
#include "devlink/DevLinkServices.h"
#include "devlink/MoskInterface.h"
#include "frontend/FEManagerServices.h"
#include "frontend/FrontendServices.h"
#include "gameplay/GameplayServices.h"
#include "host/os/OSTime.h"
#include "main/AllocFailure.h"
#include "main/AttribVaultLoad.h"
#include "main/AutomatedTesters.h"
#include "main/DebugHotKeys.h"
#include "main/GameFlowManager.h"
#include "main/Joylog.h"
#include "main/LoadingMonitor.h"
#include "main/MainLoop.h"
#include "main/MainServicesRegistration.h"
#include "main/ResourceFile.h"
#include "physics/PhysicsInfo.h"
#include "platform/gamefile/QueuedFile.h"
#include "platform/gamefile/bFile.h"
#include "platform/input/IOModule.h"
#include "platform/startup/ConsoleShell.h"
#include "platform/startup/WiiStrapScreen.h"
#include "render/LightMaterial.h"
#include "render/RenderFrameServices.h"
#include "render/RenderServices.h"
#include "render/eMath.h"
#include "sound/ZubSound.h"
#include "world/WorldServices.h"

namespace ZYL {
// Brings the game up once, in a fixed order, and then runs it frame by frame. ZylMain calls
// MainStartup, which goes through InitializeEverything and starts either a direct race or the
// front end, and then repeats MainRunFrame until ExitTheGameFlag is set. The globals here are the
// switches and state shared with the rest of the program. Start-up order matters, because later
// steps use what earlier ones created, and MainShutdown undoes the work so that MainStartup can
// run again.
Qx::Thread::ThreadId MainThreadId = nullptr;
bool WasThreadInfoInitialized = false;
}  // namespace ZYL

unsigned int TicksInitializeEverything = 0, TicksLoadGlobalAChunks = 0, TicksBootLoadingScreen = 0,
             TicksInitializeEverythingEnd = 0;
OSTime loop_ticker = 0;
int ExitTheGameFlag = 0;
bool twkDumpProfileMarks = false;
// Becomes 1 near the end of LoadGlobalChunks and goes back to 0 when the global data is unloaded.
int FinishedLoadingGlobalSuccesful = 0;
Attrib::Vault* gDatabaseVault = nullptr;

// Tested at the end of InitializeEverything and again in MainStartup, so a direct race has to be
// chosen before then.
int SkipFE = 0;
bool SkipFESplitScreen = false;
int SkipFETrackNumber = 2011;
int SkipFERaceType = 2, SkipFENumPlayerCars = 1, SkipFENumAICars = -1, SkipFENumLaps = 3, SkipFEMaxCops = 0;
bool SkipFEHelicopter = false, SkipFEAIControlPlayerCar = false, SkipFEBootFlow = false, SkipFEDisableCops = false;
float SkipFETrafficDensity = 100.0f, SkipFETrafficOncoming = 1.0f;
int SkipFEDifficulty = 2;
bool SkipFESplitScreenWantAI = false, SkipFEOverrideTrafficDensity = false;
float SkipFEPlayerPerformance = 0.0f;
float SkipFEThreatLow = 1.0f, SkipFEThreatHigh = 4.0f;
// A direct start drives with the remote held sideways, as the demo race's
// recorded input does.
int ControlScheme = eFE_CC_RIZORIRERA_WIIMOTE_WHEEL;
int SkipFETrackDirection = 0, SkipFEPoint2Point = 0;
bool SkipFEDamageEnabled = true;
int SkipFEControllerConfig1 = -1, SkipFEControllerConfig2 = -1, SkipFEControllerConfig3 = -1, SkipFEControllerConfig4 = -1;
int SkipFEPovType1 = 0;
bool SkipFEDisableTraffic = false;
int FEForceJumpToCareerMode = 0;
int UseOldFEngFrontEnd = 0, SkipMovies = 0, UnlockAllThings = 0, DemoFE = 0;
int ShowAllPresetsInFE = 0;
int IsSoundEnabled = 1, IsAudioStreamingEnabled = 1, IsNISAudioEnabled = 1, IsMemcardEnabled = 1;
bool SkipNISs = false, DisableWaitForButtonPressAtRaceStart = false;
bool LOCK_TO_30 = false, Tweak_FullSpeedMode = false;
bool gDebugEventStrings = false;

namespace {
// Raw bytes have no destructor to run at exit. Placement new builds the allocator in them, so it
// needs no heap either.
alignas(EventAllocator) unsigned char sEventAllocatorStorage[sizeof(EventAllocator)];
}
// Never destroyed: cars still in the static vehicle list at exit free their
// event handlers through it while the program's statics are torn down.
EventAllocator& TheEventAllocator = *new (sEventAllocatorStorage) EventAllocator;

namespace {

const char* sProfileName = nullptr;
unsigned int sProfileTicks = 0;

void (*sAssertMessageHook)(const char*, ...) = nullptr;  // the foundation package's hook

bool WarningScreenUp() { return WiiStrapScreen::mObj && WiiStrapScreen::mObj->mInitialized; }

}  // namespace

void* EventAllocator::Alloc(unsigned int size, const char* name)
{
    // An empty request gets null, which Free can take back, since delete[] on null does nothing.
    if (size == 0) return nullptr;
    return new (kMemCategory_Eventsys, name, 1) unsigned char[size];
}

void EventAllocator::Free(void* block, unsigned int, const char*)
{
    // Has to stay the array form, to match the new[] in Alloc. The size and name are not needed to
    // release the block.
    delete[] static_cast<unsigned char*>(block);
}

void DoGlobalConstructorProfile(const char* name)
{
    sProfileTicks = bGetTicker();
    sProfileName = name;
}

void Main_MyAssert(const char* format, ...)
{
    char text[1024];
    va_list args;
    va_start(args, format);
    // Longer messages are cut to 1023 characters plus the terminator.
    std::vsnprintf(text, sizeof(text), format, args);
    va_end(args);
    bAssertFail(text, "", 0);
}

void SeedRandomNumber()
{
    unsigned int seed;
    // A replay must draw the same random numbers as the recorded run, so it takes the seed from
    // the log and ignores the clock. The read here and the write below have to agree on the 32-bit
    // width and the channel.
    if (Joylog::IsReplaying()) {
        seed = static_cast<unsigned int>(Joylog::GetData(32, JOYLOG_CHANNEL_RANDOM));
    } else {
        // Unsigned arithmetic, so a large ticker value simply wraps around.
        seed = bGetTicker() + 0x12345678u;
        if (Joylog::CapturingFlag) Joylog::AddData(static_cast<int>(seed), 32, JOYLOG_CHANNEL_RANDOM);
    }
    bSetRandomSeed(seed, &bDefaultSeed);
}

void InitEventSystem()
{
    EventSys::InitParameters params{};
    params.allocator = &TheEventAllocator;
    params.comms = nullptr;
    params.event_pool_sizes[0] = 16384;
    params.event_pool_sizes[1] = 16384;
    params.sequencer_limit = 476;
    params.allow_messages = true;
    // The sense is inverted: with gDebugEventStrings false, as it starts, the dictionary is
    // disabled.
    params.disable_dictionary = !gDebugEventStrings;
    EventSys::Init(&params);
    EventSys::SetQueueDependancy(1, 0);
}

void LoadGlobalChunks()
{
    // The vault pointer doubles as the mark that the global data is loaded. UnloadGlobalChunks
    // sets it to null, which lets a later start-up load everything again.
    if (gDatabaseVault) return;
    InitLocalization();
    gDatabaseVault = InitializeSingleAttributeVault("GLOBAL\\ATTRIBUTES.BIN", "db");
    const ResourceFile* global =
        LoadResourceFile("GLOBAL\\GLOBALB.BUN", RESOURCE_FILE_GLOBAL, 1, _kCategoryIndex_Asset, 128, 1, nullptr, nullptr);
    // Every screen's packages and fonts are in it: nothing can be shown without it.
    if (global != nullptr && global->SizeofChunks == 0)
        bDataError("GLOBAL\\GLOBALB.BUN", nullptr, "the global bundle is missing or empty, and nothing can be shown without it");
    WaitForResourceLoadingComplete();
    eLoadStreamingTexturePack(DynamicTexturePackFilename, nullptr, nullptr, _kCategoryIndex_Asset, 1);
    eWaitForStreamingTexturePackLoading(DynamicTexturePackFilename);
    LoadCurrentLanguage();
    // Loaded by its hash only if no texture already in memory answers to it. The loader takes an
    // array and a count, hence the local variable for a single hash.
    if (!GetTextureInfo(0xAB0E817Du, 0, 0)) {
        unsigned int hash = 0xAB0E817Du;
        eLoadStreamingTexture(&hash, 1, nullptr, nullptr, _kCategoryIndex_FE, 1);
    }
    WaitForResourceLoadingComplete();
    ePostGlobalChunkInitPlat();
    OpenVisualTreatment();
    if (IVisualTreatment* treatment = IVisualTreatment::Get()) {
        treatment->Reset();
        // Set after Reset, so that the reset cannot undo the choice.
        treatment->State = IVisualTreatment::FE_LOOK;
    }
    eRebuildLightMaterials(false);
    eDisplayFrame();
    InitializeSoundLoad();
    BlockWhileQueuedFileBusy();
    TheCarLoader.LoadStreamingHeaders();
    eWaitForStreamingTexturePackLoading(nullptr);
    eWaitForStreamingSolidPackLoading(nullptr);
    WaitForResourceLoadingComplete();
    // Set after the waits above but before the front end's vault is loaded, so a 1 does not tell
    // that LoadFrontEndVault is done.
    FinishedLoadingGlobalSuccesful = 1;
    LoadFrontEndVault();
}

void BootLoadingScreen()
{
    // Draws a single frame, which is why InitializeEverything calls it again and again between its
    // long steps. It leaves the display alone while the warning screen is up, and the null test
    // allows a call before the front-end manager exists.
    if (WarningScreenUp()) return;
    if (FEManager::mInstance != nullptr) FEManager::mInstance->Update();
    eDisplayFrame();
}

void InitializeEverything(int, char**)
{
    // Comes first so that a failed allocation in any later step reaches the handler.
    xcore::XAllocator::Get().SetAllocFailureFunction(AllocFailureFunction, nullptr);
    TicksInitializeEverything = bGetTicker();
    sAssertMessageHook = Main_MyAssert;
    bInitTicker(60000.0f);
    // Replaces the reading taken before bInitTicker, so that the start-up times are compared on
    // the ticker as that call left it.
    TicksInitializeEverything = bGetTicker();

    RegisterMainServices();  // the platform calls them from its start-up on
    InitPlatform();
    // Filled once; a test program has filled it already before it starts the game.
    if (!DALManager::Get().mInited) DALManager::Get().Init();
    SmokeTester::Init();

    // The developer link: asked for (`zyl --devlink PORT`) and in a developer set-up (the marker file).
    if (ForceMoskConnect != 0 && bFileExists(".\\Bqlr.txt")) Mosk::MoskInterface::CreateInstance();
    // Tried whether or not an instance was created above. A failure costs only a log line, and
    // start-up goes on.
    if (Mosk::MoskInterface::StartMosk()) OSReport("[Mosk Debug] connection okay\n");
    else OSReport("===Mosk has problem initializing.===\n");

    // Has to precede SeedRandomNumber, which asks the log whether the run is a replay or a
    // recording.
    InitJoylog();
    SeedRandomNumber();
    InitQueuedFiles();
    eMathInit();
    CarPartDB.Init();
    DynamicSurface::Init();

    ZubSound::Create();
    FEPackageManager::Init();
    TicksLoadGlobalAChunks = bGetTicker();
    FEManager::Init();

    LoadingMonitor::Initialize();
    InitEventSystem();
    LoadGlobalChunks();
    CTKTester::Init();

    GetIOModule()->InitializeSecondaryDevices();

    // Memory and construction are separate steps, so a failed allocation leaves the instance null
    // and no constructor runs.
    void* joy = operator new(sizeof(cFEngJoyInput), kMemCategory_FE, "cFEngJoyInput", 1);
    cFEngJoyInput::mInstance = joy ? new (joy) cFEngJoyInput() : nullptr;

    TicksBootLoadingScreen = bGetTicker();
    BootLoadingScreen();
    FEManager::mInstance->InitUserProfiles();
    BootLoadingScreen();
    WWorld::Init();
    InitScreenPrintf();
    GManager::Init("GLOBAL\\GAMEPLAY.BIN");
    BootLoadingScreen();
    GRaceDatabase::Init();
    BootLoadingScreen();
    GManagerBase::Get()->InitializeVaultStreaming();
    BootLoadingScreen();
    GCareer::Init();

    // Needs the profiles set up by InitUserProfiles above. The call passes zero stars and the
    // profile's own unlocked cup, and slots without a profile are passed over.
    for (int slot = 0; slot < 6; ++slot) {
        UserProfile* profile = FEManager::mInstance->GetProfile(slot);
        if (profile) profile->mCareerSettings.AwardStars(0, profile->mCareerSettings.mUnlockedCup, true);
    }

    Props::Init();
    InitCarRender();
    InitStandardModels();
    InitCarLoader();
    InitVehicleDamage();
    DebugVehicleSelection::Init();
    DebugWorld::Init();
    Physics::Info::Init();
    TheKIVManager.Init();
    BootLoadingScreen();
    BootLoadingScreen();

    TicksInitializeEverythingEnd = bGetTicker();

    // A direct race waits out the warning screen here; the front end waits in LoadFrontend.
    if (SkipFE) {
        // MiniMainLoop keeps frames running while start-up stands here. Once the screen reports
        // that it can close, Shutdown takes it down, WarningScreenUp turns false and the loop
        // ends.
        while (WarningScreenUp()) {
            MiniMainLoop();
            if (WiiStrapScreen::mObj->mCanShutdown) WiiStrapScreen::Shutdown();
        }
    }
}

// The first two names are repeated as literals in LoadGlobalChunks and InitializeEverything, so a
// renamed file has to be changed in both places.
const char* const kStartupDiscFiles[3] = {"GLOBAL\\ATTRIBUTES.BIN", "GLOBAL\\GAMEPLAY.BIN", "GLOBAL\\GAMEPLAY.LZC"};

void MainStartup(int argc, char** argv)
{
    ZYL::MainThreadId = Qx::Thread::GetThreadId();
    // MainShutdown tests this flag and does nothing while it is false, so it is set before any
    // service starts.
    ZYL::WasThreadInfoInitialized = true;
    InitializeDebugTools();
    DoGlobalConstructorProfile("main");
    InitializeEverything(argc, argv);
    InitASinLut();
    if (SkipFE) RaceStarter::StartSkipFERace();
    else TheGameFlowManager.LoadFrontend();
    // Taken after all the loading, so the first frame's elapsed time does not include start-up.
    loop_ticker = OSGetTime();
    RegisterMainDebugKeys();
}

void MainRunFrame()
{
    // The frame cap comes before the clock is read, so time spent waiting in it counts towards
    // this frame.
    LockFPS();
    const OSTime now = OSGetTime();
    const OSTime elapsed = now - loop_ticker;
    // The division is on integers, so the result is whole milliseconds: at 60,750 ticks each,
    // 1,000,000 ticks give 16, not 16.46. Only the check below uses it, and MainLoop gets the
    // exact ticks.
    const double elapsedMs = static_cast<double>(elapsed / static_cast<OSTime>(OS_TIMER_CLOCK / 1000));
    if (elapsedMs < 0.0) {
        xcore::FailAssert("!!!Timer Failure: fix overflow!!!!\n", "Main", 2577);
        OSPanic("Main", 2577, "break");
    }
    loop_ticker = now;
    MainLoop(elapsed);
    // Cleared after MainLoop, so a request lasts for one frame at most.
    if (twkDumpProfileMarks) twkDumpProfileMarks = false;
}

int ZylMain(int argc, char** argv)
{
    // The exit flag is tested before each frame, so one set during start-up means that no frame
    // runs. MainShutdown is not called from here.
    MainStartup(argc, argv);
    while (!ExitTheGameFlag) MainRunFrame();
    return 0;
}
