// The vector UI host as the front end drives it: its start-up over the demo
// disc's movies with the runtime's limits, its once-only and disc-error
// rules, the frame's collections and input, screen changes and their waits,
// enabling and disabling, and the shut-down that gives everything back.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "camera/Camera.h"
#include "frontend/FEngJoyInput.h"
#include "frontend/fyt/FECmdTranslatorMan.h"
#include "frontend/fyt/FytCustomControls.h"
#include "frontend/fyt/FytInputIntegration.h"
#include "frontend/fyt/FytIntegration.h"
#include "frontend/flows/FEFytMainStateManager.h"
#include "fyt/FytPool.h"
#include "fyt/FytRuntime.h"
#include "fyt/fytaux/Core.h"
#include "fyt/fytaux/CoreImpl.h"
#include "fyt/scene/FytAnimationTarget.h"
#include "fyt/scene/FytInputWords.h"
#include "host/os/OSReport.h"
#include "platform/startup/ConsoleShell.h"
#include "render/View.h"
#include "support/FytIntegrationScope.h"
#include "support/ScopedFEProfiles.h"
#include "support/ScopedFEng.h"
#include "support/ThrowingAsserts.h"

namespace {

using Lines = std::vector<std::string>;
using Qx::fytaux::runtime::Core;
using Qx::fytaux::runtime::CoreImpl;

// The tests check the UI host by reading its state and counters directly, or by putting a
// recording target in its place that notes collections, frames, draws and inputs. The host is a
// singleton behind a static pointer: a scope object supplies it ready in most tests, while those
// that need a disc error or a broken disc create, initialize and release it by hand. Time is
// measured in updates. The update counter is static and may start at any value, so the tests
// compare differences. Reports arrive through a global hook that is put back at the end of the
// test.
std::vector<std::string> gIntegrationReports;
void IntegrationReportHook(const char* text) { gIntegrationReports.push_back(text); }

struct ReportScope {
    // Installs the hook and keeps the previous one, then empties the list so that a test sees only
    // its own reports.
    ReportScope() : mSaved(OSHostSetReportHook(IntegrationReportHook)) { gIntegrationReports.clear(); }
    ~ReportScope() { OSHostSetReportHook(mSaved); }
    // A copy would put the old hook back at its own end, while the original scope is still in use.
    ReportScope(const ReportScope&) = delete;
    ReportScope& operator=(const ReportScope&) = delete;
    OSHostReportHook mSaved;
};

TEST(FytIntegrationStart, TheDemoRootLoadsWithTheRuntimesLimitsAndEveryHostObject)
{
    // Taken before the scope exists and compared after its block has closed, so anything the host
    // or the scope leaves behind shows as a difference.
    const unsigned int tracked = Qx::fytaux::runtime::ITrackedObject::suObjectsAllocated;
    {
        FytIntegrationScope ui("fyt_start", false);
        FytIntegration* fyt = ui.fyt;
        ASSERT_TRUE(fyt->mInitDone);
        ASSERT_NE(fyt->mAnimationTarget, nullptr);
        EXPECT_TRUE(fyt->mAnimationTarget->IsRootAnimationLoaded()) << "the demo disc's \"main\"";
        EXPECT_EQ(fyt->mAnimationName, nullptr) << "the wait has ended";

        EXPECT_EQ(gFytInitParms.iMaxNewMovieClipsPerFrame, 2000);
        EXPECT_EQ(gFytInitParms.iCallStackDepth, 128);
        EXPECT_EQ(gFytInitParms.iRegArraySize, 256);
        EXPECT_EQ(gFytInitParms.iLookupArraySize, 2048);
        EXPECT_EQ(gFytInitParms.iZombieVectorSize, 32);
        EXPECT_TRUE(gFytInitParms.bCustomControlUseZid);
        ASSERT_NE(gpGCPoolManager, nullptr);
        ASSERT_NE(gpNonGCPoolManager, nullptr);
        // The pool's own header comes off the block asked for.
        const auto near = [](uint32_t usable, uint32_t asked) { return usable <= asked && usable + 32 > asked; };
        // The helper accepts from 31 bytes less than was asked up to the full size: for 0xB0000
        // that is 720865 to 720896.
        EXPECT_TRUE(near(gpGCPoolManager->GetFirstPool()->mnPoolSize, 0x200000u));
        EXPECT_TRUE(near(gpNonGCPoolManager->GetFirstPool()->mnPoolSize, 0xB0000u));
        EXPECT_EQ(gpGCPoolManager->mnOverflowPoolSize, 0x20000u);
        EXPECT_EQ(gpNonGCPoolManager->mnOverflowPoolSize, 0x20000u);

        const char* const names[] = {"ScreenFX", "SwappableTexture", "TextTool", "LogoPaint"};
        const unsigned long limits[] = {2, 128, 1, 1};
        ASSERT_EQ(fyt->mNumCCFactories, 4);
        // The names, the limits and the host's array share one index, so their order matters. The
        // lookup by name must give the very object in the array, which ties the host's list to the
        // runtime's own registration.
        for (int i = 0; i < 4; ++i) {
            EXPECT_EQ(fyt->mCCFactories[i]->GetName(), names[i]);
            EXPECT_EQ(fyt->mCCFactories[i]->mnMaxInstances, limits[i]) << names[i];
            EXPECT_EQ(CoreImpl::sSingleton->LookupCustomControlFactory(names[i]), fyt->mCCFactories[i]) << names[i];
        }
        EXPECT_EQ(fyt->mPreloadFilePtrArrayCounter, 6u);
        for (unsigned int i = 0; i < fyt->mPreloadFilePtrArrayCounter; ++i) EXPECT_TRUE(fyt->mPreloadFilePtrArray[i]) << i;

        const Camera* camera = View::Get(EVIEW_FLAILER)->GetCamera();
        // Angles divide a full turn into 65536 steps, so 16384 is a quarter turn.
        EXPECT_EQ(camera->CurrentKey.FieldOfView, 16384) << "90 degrees";
        EXPECT_FLOAT_EQ(camera->CurrentKey.NearZ, 0.0f);
        EXPECT_FLOAT_EQ(camera->CurrentKey.FarZ, 1000.0f);

        // A second call does nothing.
        const auto* target = fyt->mAnimationTarget;
        // Loading the root runs updates, so an unchanged counter shows that the second call
        // returned without loading or waiting again.
        const unsigned int updates = FytIntegration::mUpdateCounter;
        fyt->Initialize();
        EXPECT_EQ(fyt->mAnimationTarget, target);
        EXPECT_EQ(FytIntegration::mUpdateCounter, updates);

        // Released by hand while the scope still lives, so that the null singleton and the missing
        // Core can be checked.
        FytIntegration::Release();
        EXPECT_EQ(FytIntegration::mFytIntegrationInst, nullptr);
        EXPECT_EQ(Core::GetInstance(), nullptr);
    }
    EXPECT_EQ(Qx::fytaux::runtime::ITrackedObject::suObjectsAllocated, tracked) << "every host object went";
    // FailureOf gives the text of a failed assertion, or an empty string if none fired. The
    // singleton is already gone, so this call has to assert.
    EXPECT_NE(FailureOf([] { FytIntegration::Release(); }), "") << "no singleton to release";
}

TEST(FytIntegrationStart, NothingStartsDuringADiscErrorAndALaterCallStartsIt)
{
    DemoUIMoviesDisc disc("fyt_disc_error");
    FytIntegration::CreateInstance();
    FytIntegration* fyt = FytIntegration::mFytIntegrationInst;
    // A global flag, raised for this one call and lowered straight after it so that the retry
    // below sees no error.
    InDVDErrorTask = true;
    fyt->Initialize();
    InDVDErrorTask = false;
    // Leaving this false is what allows the retry. Were it set, the next call would return without
    // starting anything.
    EXPECT_FALSE(fyt->mInitDone);
    EXPECT_EQ(Core::GetInstance(), nullptr);
    fyt->Initialize();
    EXPECT_TRUE(fyt->mInitDone);
    EXPECT_NE(Core::GetInstance(), nullptr);
    FytIntegration::Release();
}

TEST(FytIntegrationStart, AMissingRootIsReportedByNameAfterABoundedWait)
{
    // The second argument holds back the mounting, so the root movie can be removed first and the
    // disc mounted without it.
    DemoUIMoviesDisc disc("fyt_no_main", false);
    std::filesystem::remove(disc.Screen("main.fyt"));
    disc.Mount();
    ReportScope reports;
    FytIntegration::CreateInstance();
    const unsigned int before = FytIntegration::mUpdateCounter;
    FytIntegration::mFytIntegrationInst->Initialize();
    EXPECT_TRUE(FytIntegration::mFytIntegrationInst->mInitDone) << "the front end goes on without it";
    // The wait counts updates and not time, so it uses up its limit exactly: 300, as the report
    // also says.
    EXPECT_EQ(FytIntegration::mUpdateCounter - before, static_cast<unsigned int>(FytIntegration::kMaxLoadWaitUpdates));
    EXPECT_NE(std::find(gIntegrationReports.begin(), gIntegrationReports.end(),
                        "FytIntegration: the UI movie \"main\" did not load within 300 updates; going on without it\n"),
              gIntegrationReports.end());
    FytIntegration::Release();
}

// The order of the members matters: ui is built first, and fyt is then copied from it.
struct FytIntegrationFrame : ::testing::Test {
    FytIntegrationScope ui{"fyt_frame"};
    FytIntegration* fyt = ui.fyt;
};

TEST_F(FytIntegrationFrame, ACollectionEverySixHundredthUpdateAndARequestedOneAtTheNextEvenDisabled)
{
    ScopedFytTarget recording(fyt);
    RecordingFytTarget& t = recording.target;
    const unsigned int start = FytIntegration::mUpdateCounter;
    // The number of updates to the next multiple of 600. Starting at 7 gives 593; starting on a
    // multiple gives 600 and not 0, since the collection for that update is already past.
    const int toNext = static_cast<int>(600 - start % 600);
    ui.Updates(toNext + 1200);
    // Each entry is the number of frames simulated before the collection was asked for. With a
    // start of 7 they are 592, 1192 and 1792, each one short of the update that reaches the
    // multiple.
    EXPECT_EQ(t.collections, (std::vector<int>{toNext - 1, toNext + 599, toNext + 1199}))
        << "asked before the frame of updates 600, 1200 and 1800";

    t.collections.clear();
    fyt->Disable();
    fyt->mRequestedGC = true;  // a script changed screen
    // Of the three updates only the first simulates a frame. It serves the request and clears the
    // flag, and the other two find the host disabled with nothing to do.
    ui.Updates(3);
    EXPECT_EQ(t.simulated, toNext + 1201) << "the request runs one whole update, then nothing";
    EXPECT_EQ(t.collections, (std::vector<int>{toNext + 1200}));
    EXPECT_FALSE(fyt->mRequestedGC);
    fyt->Render();
    EXPECT_EQ(t.rendered, 0);
    fyt->Enable();
    fyt->Render();
    EXPECT_EQ(t.rendered, 1);
}

TEST_F(FytIntegrationFrame, ControllersReachTheMoviesOnlyWhileTheMenuFlowIsIdleAndEnabled)
{
    ScopedFEProfiles fe;
    ScopedFEng feng;
    cFEngJoyInput joy;
    cFEngJoyInput* const savedJoy = cFEngJoyInput::mInstance;
    cFEngJoyInput::mInstance = &joy;
    // No player has a pad except player 0, who gets port 0 on the next line.
    for (int p = 0; p < FEManager::kNumPlayers; ++p) fe.mFE.mPlayerJoyports[p] = -1;
    fe.mFE.mPlayerJoyports[0] = 0;
    // Sets the port 0 state in the rows mapped to pad value 0x10 and clears it in all the others,
    // so exactly one button is down or none.
    const auto hold = [](bool down) {
        for (cMapJoyEventToFEPad& row : MapJoyEventToFEPad) row.State[0] = down && row.FEPadValue == 0x10 ? 1 : 0;
    };
    ScopedFytTarget recording(fyt);
    Lines& queued = recording.target.inputs;

    hold(true);
    fyt->Update();
    EXPECT_EQ(queued, Lines{}) << "no main-menu flow";
    // Constructing the flow is enough for the host to find it; it is not passed to anything.
    FEFytMainStateManager flow(nullptr, 0);
    flow.mCurState = 3;  // a movie plays
    // An update with the button up comes before each press. Without it the button would count as
    // held, and no new press could be seen in the next step.
    hold(false);
    fyt->Update();
    hold(true);
    fyt->Update();
    EXPECT_EQ(queued, Lines{}) << "the flow is busy";
    flow.mCurState = FEFytMainStateManager::MAIN_STATE_IDLE;
    hold(false);
    fyt->Update();
    hold(true);
    fyt->Update();
    // The only entry is the new press. Letting go of the button pressed during the busy state
    // queued nothing.
    EXPECT_EQ(queued, (Lines{"0 302 pressed"}));

    // Pressed through a disabled time: held, not pressed, once enabled again.
    queued.clear();
    // Releases the button and then empties the list, so the part below starts with the button up
    // and nothing recorded.
    hold(false);
    fyt->Update();
    queued.clear();
    fyt->Disable();
    EXPECT_FALSE(feng->mFEng->Mouse[2].bIsEnabled) << "the pointers are off";
    hold(true);
    // The disabled host still follows the button's state without passing it on. That is why the
    // first enabled update sees a held button and not a new press.
    fyt->Update();
    fyt->Enable();
    EXPECT_TRUE(feng->mFEng->Mouse[2].bIsEnabled);
    fyt->Update();
    EXPECT_EQ(queued, Lines{}) << "held through the disabled time";
    hold(false);
    // The instance pointer must not outlive the local joy object it points to.
    cFEngJoyInput::mInstance = savedJoy;
}

TEST_F(FytIntegrationFrame, APointerWithInteractionGivesItsPositionAndAReleaseQueuesOnItsDPD)
{
    ScopedFEProfiles fe;
    ScopedFEng feng;
    for (int p = 0; p < FEManager::kNumPlayers; ++p) fe.mFE.mPlayerJoyports[p] = -1;
    fe.mFE.mPlayerJoyports[1] = 4;
    FEFytMainStateManager flow(nullptr, 0);
    FEMouse& mouse = feng->mFEng->Mouse[1];
    // These three are true in both rounds, so bHasInteraction alone decides whether the position
    // is passed on.
    mouse.bIsConnected = mouse.bIsEnabled = mouse.bIsPosValid = true;
    mouse.XPos = 123;
    mouse.YPos = 45;
    for (bool interaction : {false, true}) {
        mouse.bHasInteraction = interaction;
        // The position is static and keeps its last value. A -7 that is still there after the
        // update shows that nothing was written.
        FytAnimationTarget::snXMousePos[1] = -7;
        fyt->Update();
        EXPECT_EQ(FytAnimationTarget::snXMousePos[1], interaction ? 123 : -7) << interaction;
        if (interaction) {
            EXPECT_EQ(FytAnimationTarget::snYMousePos[1], 45);
        }
    }

    FytAnimationTarget* sim = FytSimAnimationTarget();
    ASSERT_NE(sim, nullptr);
    // The count before the release is also the index at which the new word is stored.
    const long queued = sim->mnQueuedInputs;
    fyt->mInputHandler->ReleaseController(1);
    ASSERT_EQ(sim->mnQueuedInputs, queued + 1);
    const uint32_t word = sim->maQueuedInputs[queued];
    EXPECT_TRUE(FytIsButtonWord(word));
    EXPECT_EQ(FytWordType(word), FytInputType_MouseButton0);
    EXPECT_EQ(FytWordState(word), FytInputState_Released);
    EXPECT_EQ(FytWordController(word), FytInputController_DPD0 + 1);
    // Controller 1 is accepted above, while 4 is out of range and stops at an assertion.
    EXPECT_NE(FailureOf([&] { fyt->mInputHandler->ReleaseController(4); }), "");
}

TEST_F(FytIntegrationFrame, ScreenChangesCallTheRootMovieAndAParameterGoesThroughTheFlowTranslator)
{
    // The last argument says whether to wait for the screen to load; with false the call only
    // tells the root movie.
    fyt->ChangeScreen("X", nullptr, false);
    fyt->ChangeScreen("Y", "pane2", false);
    // The movie logs each call as name/parameter, and a null parameter arrives there as undefined.
    // The log is not emptied between the checks, so the later one repeats these two entries.
    EXPECT_EQ(FytProbe("getCalls"), "X/undefined;Y/pane2;");
    fyt->mInputHandler->ConfigChange();
    EXPECT_EQ(FytProbe("getCalls"), "X/undefined;Y/pane2;scheme;");
}

TEST_F(FytIntegrationFrame, AWaitEndsOnlyOnTheExactName)
{
    // Sets up by hand the state a waiting screen change would have, so the callback can be tested
    // without loading anything.
    fyt->mAnimationName = "main";
    fyt->mAnimationLoaded = false;
    FytIntegration::FytCallbackFileLoadComplete("MAIN", "_level0");
    EXPECT_FALSE(fyt->mAnimationLoaded) << "letter case counts";
    FytIntegration::FytCallbackFileLoadComplete("main", "_level0");
    EXPECT_TRUE(fyt->mAnimationLoaded);
    // A null name means that no wait is open, which is how the host has to be left for its
    // shut-down.
    fyt->mAnimationName = nullptr;
}

// The demo's root loads the screen it is sent to on level 1; a wait for it
// ends once it has loaded. A screen the disc lacks, or whose movie pair is
// refused as damaged, stops the game naming its file at the update that finds
// it: the runtime would leave it waiting for ever.
TEST(FytIntegrationScreens, AWaitedScreenLoadsOrAMissingOrDamagedOneStopsNamingItsFile)
{
    // Adds three screens to the disc: Pane stays whole, NoConstants loses its .const file, and
    // Damaged keeps only the first 40 bytes of its .fyt. The screen called Missing in the cases is
    // never written.
    FytIntegrationScope ui("fyt_screens", false, [](DemoUIMoviesDisc& disc) {
        const char* pane = R"({"width": 640, "height": 480, "frames": [{"controls": []}]})";
        disc.WriteMovie("screens/demo/Pane", pane);
        disc.WriteMovie("screens/demo/Damaged", pane);
        disc.WriteMovie("screens/demo/NoConstants", pane);
        std::filesystem::remove(disc.Screen("screens/demo/NoConstants.const"));
        std::filesystem::resize_file(disc.Screen("screens/demo/Damaged.fyt"), 40);
    });
    ReportScope reports;
    unsigned int before = FytIntegration::mUpdateCounter;
    // With true the call runs updates itself until the screen has arrived, so the counter moves
    // inside it.
    ui.fyt->ChangeScreen("screens/demo/Pane", nullptr, true);
    EXPECT_LT(FytIntegration::mUpdateCounter - before, 10u) << "it arrived within a few updates";
    EXPECT_TRUE(gIntegrationReports.empty());

    struct Case {
        const char* screen;
        const char* stop;
    };
    const Case cases[] = {
        {"screens/demo/Missing", "data error in FRONTEND/FytScreens/screens/demo/Missing.fyt: "},
        {"screens/demo/NoConstants", "data error in FRONTEND/FytScreens/screens/demo/NoConstants.const: "},
        {"screens/demo/Damaged", "data error in FRONTEND/FytScreens/screens/demo/Damaged.fyt, checked with "
                                 "FRONTEND/FytScreens/screens/demo/Damaged.const: UI movie "},
    };
    for (const Case& c : cases) {
        ui.fyt->mFailedMovieFile[0] = '\0';  // each stop is the first
        before = FytIntegration::mUpdateCounter;
        // The stop leaves ChangeScreen in the middle of its wait, and FailureOf turns it into text
        // that can be searched for the file's name.
        const std::string stop = FailureOf([&] { ui.fyt->ChangeScreen(c.screen, "pane", true); });
        EXPECT_NE(stop.find(c.stop), std::string::npos) << c.screen << ": " << stop;
        // Far below the 300 updates of the bounded wait, so the failure was noticed when the load
        // failed and not when the wait ran out.
        EXPECT_LT(FytIntegration::mUpdateCounter - before, 10u) << c.screen << ": no bounded wait first";
        // The interrupted call could not close its wait, so the name is cleared here before the
        // next case opens another.
        ui.fyt->mAnimationName = nullptr;
    }
    // The last case leaves its file name behind. It is emptied so that the scope ends with no
    // failure recorded.
    ui.fyt->mFailedMovieFile[0] = '\0';
}

}  // namespace
