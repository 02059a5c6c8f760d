// The pause flow on the demo's pause screen, reached as the game reaches it:
// a pause request, the pause bundle's loader and its loading service. Leaving,
// the settings page's profile save, the confirmations, the sideways remote
// and the pointer's hold on the highlight.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/hash/bStringHash.h"
#include "database/DALManager.h"
#include "database/DALPauseStates.h"
#include "events/generated/EventClasses.h"
#include "frontend/FlowTestSupport.h"
#include "frontend/flows/FEBundleStateManager.h"
#include "frontend/flows/FEMemcardStateManager.h"
#include "frontend/flows/FEPauseStateManager.h"
#include "frontend/localization/Localization.h"
#include "main/ResourceFile.h"
#include "menus/common/FEDialogScreen.h"
#include "menus/common/FrontendScreenFixture.h"
#include "menus/ingame/FePauseMain.h"
#include "support/DataIdOverride.h"
#include "support/ScriptTestSupport.h"
#include "support/ScriptedMemcard.h"
#include "support/TestSound.h"
#include "support/UiSounds.h"

namespace {

using Pause = FEPauseStateManager;

// What the flows left in queue 0 for the game: the flows' deferred deletions
// are done here, the game's events only noted (they need a running race).
struct GameEvents {
    // Holds one entry for each EQuitToFE found, in queue order, so a test can check both how many
    // were posted and where each one leads.
    std::vector<int> quits;  // entry points
    int restarts = 0;
};

// Reads queue 0 in one pass, copies out what the tests need, empties the queue and then deletes
// the finished flows. A call therefore changes state: a second call finds nothing, and a flow
// named by an EDeleteChildManager is gone afterwards.
GameEvents TakeQueuedGameEvents()
{
    GameEvents out;
    // Flows to delete are only gathered during the loop. Deleting them there would free objects
    // that events still in the queue point at.
    std::vector<FEStateManager*> finished;
    for (const EventSys::Event* event : ScriptTest::PendingEvents(0)) {
        // The entry point is copied by value, so the result does not depend on the event once the
        // queue is cleared.
        if (auto* quit = dynamic_cast<const EQuitToFE*>(event)) out.quits.push_back(quit->fEntryPoint);
        if (dynamic_cast<const ERestartRace*>(event) != nullptr) ++out.restarts;
        if (auto* del = dynamic_cast<const EDeleteChildManager*>(event)) finished.push_back(del->fChild);
    }
    EventSys::ClearQueues(0);
    // Runs after the queue is empty, so no queued event still holds a pointer to a flow while its
    // destructor runs.
    for (FEStateManager* flow : finished) delete flow;
    return out;
}

// Drives the root front-end object as the game does and looks at the pause flow beneath it. A test
// opens with Open, presses with Accept, Back or Choose, then runs Left to let the screen go. A
// test that leaves the pause must also take the queued events and null the root's child pointer.
struct PauseFlowTest : fetest::FrontendScreenTest {
    PauseFlowTest()
    {
        // The packages have to be registered before a pause is requested, because the flow brings
        // up the dialog, the vignette and the pause screen from them.
        ScopedFEng::AddPackage(fng::WritePackage(fetest::FrontendPackage("FeDialog")));
        ScopedFEng::AddPackage(fng::WritePackage(fetest::FrontendPackage("Vignetting")));
        ScopedFEng::AddPackage(fng::WritePackage(ingametest::DemoPackage("FePauseMain")));
        // The pause request is static and outlives a fixture, so it is zeroed here and again in
        // the destructor. Otherwise one test's pause would still count in the next.
        DALPauseStates::mPauseRequest = 0;
        // With the card on, a save stays open until the test ends it, which is what makes the
        // saving state visible.
        IsMemcardEnabled = 1;
    }
    ~PauseFlowTest() override
    {
        // Deferred deletions come first, while the child still attached to the root is deleted by
        // the next line. A loader already deleted through the queue must have been detached by the
        // test, or it would be deleted twice.
        TakeQueuedGameEvents();
        delete fe.mFE.mChildManager;
        fe.mFE.mChildManager = nullptr;
        fe.mFE.mCurState = FEM_STATE_NONE;
        // Waits out any loading a test started, before the dialog's configuration and the pause
        // request are reset.
        WaitForResourceLoadingComplete();
        FEDialogScreen::DeleteConfig();
        DALPauseStates::mPauseRequest = 0;
        IsMemcardEnabled = savedMemcard;
    }
    // The player pauses; the bundle arrives; the screens are built.
    Pause* Open(int player = 0, int port = 0)
    {
        // Ties the player to a port. The controller type is looked up by port, so Open(0, 3) makes
        // entry 3 of mControllerConfig the one that matters.
        fe.mFE.mPlayerJoyports[player] = static_cast<signed char>(port);
        // The request only starts the bundle's load. Servicing the loader brings the bundle in,
        // and the frame after it builds the screens, so these three calls must keep their order.
        fe.mFE.OnPauseRequest(0, true, player);
        ServiceResourceLoading();
        Frame();
        // Text and the fixture's other helpers look in this package. A test that reads the dialog
        // has to switch it.
        mPackage = Pause::kPausePackage;
        return Flow();
    }
    // Walks from the root to the loader and from there to the pause flow. A missing child or one
    // of another type gives null, so it can be asked before the bundle is in or after the flow has
    // gone.
    Pause* Flow() const
    {
        auto* loader = dynamic_cast<FEBundleStateManager*>(fe.mFE.mChildManager);
        return loader != nullptr ? dynamic_cast<Pause*>(loader->mChildManager) : nullptr;
    }
    // -100 stands for no flow, so a state check fails with a readable value and does not
    // dereference null.
    int State() const { return Flow() != nullptr ? Flow()->mCurState : -100; }
    void Frame()
    {
        // The card moves before the screens, so whatever it finishes in this step is already known
        // when the frame runs.
        card.Update(16);
        feng.Frame();
    }
    // Presses reach the root as the screens report them.
    void Accept() { fe.mFE.OnPadAccept(); }
    void Back() { fe.mFE.OnPadBack(); }
    void Choose(int button)
    {
        // Puts the highlight straight on the button and accepts it, without stepping there with
        // the pad. The pause screen must already be built.
        FePauseMain::sInstance->SwitchPauseMenuButton(static_cast<unsigned int>(button));
        Accept();
    }
    // The pause screen's package answers a leave with its exit at once.
    void Left()
    {
        // Back or Accept only begins the leave. The race counts as paused until these frames have
        // carried the screen out.
        for (int i = 0; i < 3; ++i) Frame();
    }
    // The demo's dialog package does not answer: its exit is reported here.
    void DialogLeft()
    {
        fe.mFE.OnExitComplete();
        Frame();
    }
    bool VignetteOn() { return feng->IsPackagePushed(Pause::kVignettePackage); }
    int VignettesPushed()
    {
        // Counts through the whole package list, since VignetteOn cannot tell one vignette from
        // two.
        int n = 0;
        for (FEPackage* p = feng->mFEng->PackList.GetFirstPackage(); p != nullptr; p = p->GetNextPackage())
            if (std::string(p->name) == Pause::kVignettePackage) ++n;
        return n;
    }
    int Value(int row) const { return FePauseMain::sInstance->mSettingsValue[row][0]; }

    // Member initializers run before the constructor's body, so this holds the setting from before
    // the body turned the card on.
    int savedMemcard = IsMemcardEnabled;
    ScriptedCard card;
    DataIdOverride ids;
};

TEST_F(PauseFlowTest, ThePauseScreenComesOverTheVignetteOnceTheBundleIsIn)
{
    // The vignette is put up by hand first, so the flow meets one that is already on. The count of
    // 1 further down shows that it did not add its own.
    feng->mFEng->PushPackage(Pause::kVignettePackage, 101, 0, false);
    // Repeats the steps of Open one by one, to be able to look between the request and the
    // bundle's arrival.
    fe.mFE.mPlayerJoyports[0] = 0;
    fe.mFE.OnPauseRequest(0, true, 0);
    EXPECT_EQ(FePauseMain::sInstance, nullptr) << "the bundle is not in yet";
    ServiceResourceLoading();
    Frame();
    ASSERT_NE(Flow(), nullptr);
    EXPECT_EQ(Flow()->mParentManager, fe.mFE.mChildManager) << "the loader is the pause flow's parent";
    ASSERT_NE(FePauseMain::sInstance, nullptr);
    EXPECT_TRUE(feng->IsPackageInControl(Pause::kPausePackage));
    EXPECT_EQ(VignettesPushed(), 1) << "a vignette already on is not pushed again";
    EXPECT_EQ(State(), Pause::PAUSE_STATE_MAIN);
    EXPECT_TRUE(fe.mFE.IsGameMode(12));
    EXPECT_FALSE(fe.mFE.IsGameMode(11));
}

TEST_F(PauseFlowTest, AcceptOnResumeLeavesAsBackDoesWithBothSoundsBackFirst)
{
    struct Case {
        bool accept;
        int sounds;
        int last;
    } cases[] = {{false, 1, UISND_COMMON_BACK}, {true, 2, UISND_COMMON_SELECT}};
    // Back gives one sound, the back sound. Accept on resume gives two with select last, so the
    // sound before it comes from the same leave that Back uses.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.accept);
        // The sound and its listener are made anew for each case, so the count of sounds heard
        // starts at zero.
        TestSound sound;
        uisound::Listener ui;
        ui.MapStrings(R"({"name": "BTN_BACK", "id": 5}, {"name": "BTN_CONFIRM", "id": 4})");
        ASSERT_NE(Open(), nullptr);
        EXPECT_EQ(VignettesPushed(), 1);
        EXPECT_TRUE(DALPauseStates::IsPaused());
        if (c.accept)
            Choose(Pause::PAUSE_BUTTON_RESUME);
        else
            Back();
        EXPECT_EQ(ui.heard.size(), static_cast<size_t>(c.sounds));
        EXPECT_EQ(ui.LastId(), c.last);
        EXPECT_FALSE(VignetteOn()) << "the vignette goes before the flow exits";
        EXPECT_TRUE(DALPauseStates::IsPaused()) << "until the pause screen has left";
        Left();
        EXPECT_FALSE(DALPauseStates::IsPaused()) << "the race goes on";
        EXPECT_FALSE(fe.mFE.IsGameMode(12));
        // Taken only after the screen has left. The call also deletes the loader, which is why
        // spInstance is checked after it and not before.
        const GameEvents events = TakeQueuedGameEvents();
        EXPECT_TRUE(events.quits.empty());
        EXPECT_EQ(events.restarts, 0);
        EXPECT_EQ(FEBundleStateManager::spInstance, nullptr) << "the loader and its bundle are gone";
        // The loader was deleted through its queued event. The fixture's destructor deletes
        // whatever this pointer still holds, and the next round opens a new loader, so it must not
        // keep the old address.
        fe.mFE.mChildManager = nullptr;
    }
}

TEST_F(PauseFlowTest, LeavingTheSettingsSavesTheProfilesAndTheMenuReturnsWhenTheSaveEnds)
{
    // The save flow can end through either exit point, and the menu has to come back from both.
    for (int exitPoint : {1, 2}) {
        SCOPED_TRACE(exitPoint);
        ASSERT_NE(Open(), nullptr);
        Choose(Pause::PAUSE_BUTTON_SETTINGS);
        EXPECT_EQ(State(), Pause::PAUSE_STATE_SETTINGS);
        // Drops whatever was asked of the card while the pause opened, so the comparison below
        // sees the save's request alone.
        card.requests.clear();
        Back();
        EXPECT_EQ(State(), Pause::PAUSE_STATE_SAVING);
        // The save runs as a child of the pause flow, one level below the loader and the flow
        // itself.
        auto* save = dynamic_cast<FEMemcardStateManager*>(Flow()->mChildManager);
        ASSERT_NE(save, nullptr);
        EXPECT_EQ(save->mEntryPoint, MCENTRY_SAVE);
        EXPECT_EQ(card.requests, std::vector<std::string>{"Save 4 0"}) << "the profiles, slot 0";
        Frame();
        EXPECT_EQ(State(), Pause::PAUSE_STATE_SAVING) << "the menu waits for the save";
        // Ends the save flow by hand. The state is checked with no frame in between, so the return
        // to the menu happens inside this call.
        FlowFinisher::Finish(save, exitPoint);
        EXPECT_EQ(State(), Pause::PAUSE_STATE_MAIN);
        EXPECT_TRUE(DALPauseStates::IsPaused());
        EXPECT_TRUE(VignetteOn());
        // Leaves the pause completely, so the second round starts from an unpaused race and not
        // from a menu left open.
        Back();
        Left();
        TakeQueuedGameEvents();
        fe.mFE.mChildManager = nullptr;
    }
}

TEST_F(PauseFlowTest, TheConfirmationsCancelToTheMenuOrLeaveWithTheirEvent)
{
    struct Case {
        int button;
        bool ok;
        int career;
        // These two expectations apply when the dialog is confirmed. A cancelled case must post
        // nothing, whatever its row says.
        std::vector<int> quits;
        int restarts;
        unsigned int question;
    } cases[] = {
        {Pause::PAUSE_BUTTON_QUIT, false, 1, {}, 0, Pause::kQuitQuestion},
        {Pause::PAUSE_BUTTON_QUIT, true, 1, {FEENTRY_CAREER_MAIN}, 0, Pause::kQuitQuestion},
        {Pause::PAUSE_BUTTON_QUIT, true, 0, {FEENTRY_QUICKRACE_TRACK}, 0, Pause::kQuitQuestion},
        {Pause::PAUSE_BUTTON_RESTART, false, 0, {}, 0, Pause::kRestartQuestion},
        {Pause::PAUSE_BUTTON_RESTART, true, 1, {}, 1, Pause::kRestartQuestion},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.button) + (c.ok ? " ok" : " cancel") + " career " + std::to_string(c.career));
        // Set before the pause opens. It decides where quitting leads: 1 gives FEENTRY_CAREER_MAIN
        // and 0 gives FEENTRY_QUICKRACE_TRACK.
        ids.SetInt(DALManager::kIsCareerEvent, c.career);
        ASSERT_NE(Open(), nullptr);
        Choose(c.button);
        EXPECT_EQ(State(), c.button == Pause::PAUSE_BUTTON_QUIT ? Pause::PAUSE_STATE_CONFIRM_QUIT
                                                                : Pause::PAUSE_STATE_CONFIRM_RESTART);
        // Choosing the button changes the state at once, but the dialog screen is there only after
        // a frame.
        Frame();
        ASSERT_NE(FEDialogScreen::sInstance, nullptr);
        mPackage = "FeDialog.fng";
        EXPECT_EQ(Text("MAIN_STRING"), GetLocalizedString(c.question));
        // Dialog button 1 confirms and button 2 cancels.
        fe.mFE.OnButtonPressed(FEDialogScreen::GetButtonHash(c.ok ? 1 : 2));
        // Confirming takes the vignette down at the press, before the dialog has left. Cancelling
        // keeps it, because the menu returns over it.
        EXPECT_EQ(VignetteOn(), !c.ok);
        DialogLeft();
        // A confirmed case has two exits to wait for, the dialog's and then the pause screen's. A
        // cancelled one is back at the menu and has to leave by Back below.
        if (c.ok) Left();
        if (!c.ok) {
            EXPECT_EQ(State(), Pause::PAUSE_STATE_MAIN);
            EXPECT_EQ(FEDialogScreen::sInstance, nullptr) << "the dialog has left";
            EXPECT_TRUE(DALPauseStates::IsPaused());
            Back();
            Left();
        }
        const GameEvents events = TakeQueuedGameEvents();
        EXPECT_EQ(events.quits, c.ok ? c.quits : std::vector<int>{});
        EXPECT_EQ(events.restarts, c.ok ? c.restarts : 0);
        fe.mFE.mChildManager = nullptr;
    }
}

TEST_F(PauseFlowTest, TheSidewaysRemoteTurnsTheDirectionsAQuarterOnTheSettingsPage)
{
    struct Case {
        eControllerType controller;
        const char* press;
        // On the wheel, up and down scroll the value by -1 and 1, while left goes on to option 2
        // and right back to option 0. The classic controller has the plain layout, with up and
        // down moving between options.
        int option;  // highlighted afterwards, from option 1
        int value;   // the change of option 1's value
    } cases[] = {
        {eFE_CC_RIZORIRERA_WIIMOTE_WHEEL, "up", 1, -1},   {eFE_CC_RIZORIRERA_WIIMOTE_WHEEL, "down", 1, 1},
        {eFE_CC_RIZORIRERA_WIIMOTE_WHEEL, "left", 2, 0},  {eFE_CC_RIZORIRERA_WIIMOTE_WHEEL, "right", 0, 0},
        {eFE_CC_RIZORIRERA_CLASSIC, "up", 0, 0},          {eFE_CC_RIZORIRERA_CLASSIC, "down", 2, 0},
        {eFE_CC_RIZORIRERA_CLASSIC, "left", 1, -1},       {eFE_CC_RIZORIRERA_CLASSIC, "right", 1, 1},
    };
    gTheDALManager.SetFloat(5013, 0.5f);
    ASSERT_NE(Open(0, 3), nullptr);
    Choose(Pause::PAUSE_BUTTON_SETTINGS);
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.press) + " " + std::to_string(c.controller));
        // The type is changed while the page is open, so the turn is decided at each press and not
        // when the pause begins.
        fe.mFE.mControllerConfig[3] = c.controller;
        // Each case starts from option 1 again. The value is not put back, so only its change is
        // compared. Every -1 is followed by a 1, which keeps it within one step of its start.
        FePauseMain::sInstance->SwitchSettingsOption(1);
        const int before = Value(1);
        const std::string press = c.press;
        if (press == "up") fe.mFE.OnPadUp();
        if (press == "down") fe.mFE.OnPadDown();
        if (press == "left") fe.mFE.OnPadLeft(0, 0);
        if (press == "right") fe.mFE.OnPadRight(0, 0);
        EXPECT_EQ(FePauseMain::sInstance->mCurrentHighlightedSetting, c.option);
        EXPECT_EQ(Value(1) - before, c.value);
    }
}

TEST_F(PauseFlowTest, TheHighlightWrapsAndThePointerHoldsItWhileValuesStillScroll)
{
    // A controller whose directions are not turned, so up and down move the highlight here.
    fe.mFE.mControllerConfig[0] = eFE_CC_RIZORIRERA_CLASSIC;
    ASSERT_NE(Open(), nullptr);
    FePauseMain* screen = FePauseMain::sInstance;
    fe.mFE.OnPadUp();
    EXPECT_EQ(screen->mCurrentMenuButton, 5) << "1 is preceded by 5";
    fe.mFE.OnPadDown();
    EXPECT_EQ(screen->mCurrentMenuButton, 1) << "5 is followed by 1";

    // Pointer events carry the hash of a group's name, and the number at its end is the button
    // that gets highlighted.
    fe.mFE.OnMouseEnter(bStringHash("BUTTON_GROUP_3"));
    EXPECT_EQ(screen->mCurrentMenuButton, 3);
    fe.mFE.OnPadDown();
    EXPECT_EQ(screen->mCurrentMenuButton, 3) << "the pointer holds the highlight";
    // Leaving the group ends the hold but keeps the highlight on 3, so the next down press gives
    // 4.
    fe.mFE.OnMouseExit(bStringHash("BUTTON_GROUP_3"));
    fe.mFE.OnPadDown();
    EXPECT_EQ(screen->mCurrentMenuButton, 4);

    // The highlight stands on button 4, the settings button, so accepting opens the settings page
    // without Choose.
    Accept();
    EXPECT_EQ(State(), Pause::PAUSE_STATE_SETTINGS);
    fe.mFE.OnPadUp();
    EXPECT_EQ(screen->mCurrentHighlightedSetting, 4) << "option 0 is preceded by 4";
    fe.mFE.OnMouseEnter(bStringHash("OPTION_GROUP_0"));
    EXPECT_EQ(screen->mCurrentHighlightedSetting, 0);
    // The pointer is still inside the group, so the highlight stays on 0 where it would otherwise
    // go to 1.
    fe.mFE.OnPadDown();
    EXPECT_EQ(screen->mCurrentHighlightedSetting, 0);
    const int before = Value(0);
    fe.mFE.OnPadRight(0, 0);
    EXPECT_NE(Value(0), before) << "scrolling a value does not wait for the pointer";
}

}  // namespace
