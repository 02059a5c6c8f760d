// The results flow over the demo results package: its pages by race kind,
// the rewards and save after a career race, the restart button, an exit asked
// before the screen is built, and what it posts on leaving the race.
#include <cstring>
#include <vector>

#include "FlowTestSupport.h"
#include "events/generated/EventClasses.h"
#include "frontend/flows/FEMemcardStateManager.h"
#include "frontend/flows/FEPostRaceStateManager.h"
#include "menus/ingame/PostRaceFixture.h"
#include "support/EventQueues.h"
#include "support/ScriptTestSupport.h"

namespace {

using ingametest::PostRaceTest;
using PostRaceFlow = FEPostRaceStateManager;

// Puts the results flow under a root that records what it is told, with the race and its front-end
// manager set up by the base fixture. Begin starts a flow, Accept and Frames move it on, and
// Posted and Messages read what it left in the queues.
struct PostRaceFlowTest : PostRaceTest {
    PostRaceFlowTest()
    {
        // The queues have to exist before they can be cleared, and clearing them keeps events of
        // an earlier test out of the counts.
        EnsureEventQueues();
        EventSys::ClearQueues(0);
        IsMemcardEnabled = 0;  // the save then ends at once
    }
    ~PostRaceFlowTest() override
    {
        // Begin hung the root under the front-end manager. The root is a member of this fixture,
        // so the link is cut before the root goes away.
        if (FEManager::mInstance != nullptr) FEManager::mInstance->mChildManager = nullptr;
        delete root.mChildManager;
        root.mChildManager = nullptr;
        // Comes after the flow's deletion, so anything posted up to that point is dropped too.
        EventSys::ClearQueues(0);
        IsMemcardEnabled = savedMemcard;
    }
    // The race, then the flow started under the root and its screen built.
    PostRaceFlow* Begin(const char* type, bool career, RaceRecords::Fill fields = Cash(1000.0f), bool build = true)
    {
        // The race's own front-end manager goes with it; the root is ours.
        if (FEManager::mInstance != nullptr) FEManager::mInstance->mChildManager = nullptr;
        Race(type, 1, 4, career, std::move(fields));
        ScopedFEng::AddPackage(fng::WritePackage(ingametest::DemoPackage("FePostRaceResults")));
        // Linked again after the race is set up, since the manager in place now is the one that
        // came with it.
        FEManager::mInstance->mChildManager = &root;
        flow = new PostRaceFlow(&root);
        root.PushChildManager(flow, 1);
        // Stops before the frame that builds the screen, so a test can press a button while
        // construction is still pending.
        if (!build) return flow;
        feng.Frame();
        // The first page's intro has played.
        if (FePostRaceResults::sInstance != nullptr) PageReady(FePostRaceResults::sInstance);
        return flow;
    }
    // Accept, then the package reporting the new page ready.
    void Accept()
    {
        root.OnPadAccept();
        // The screen may already have gone after the accept, and then there is no page to report.
        if (FePostRaceResults::sInstance != nullptr) PageReady(FePostRaceResults::sInstance);
    }
    void Frames(int n = 4)
    {
        for (int i = 0; i < n; ++i) feng.Frame();
    }
    template <typename E>
    std::vector<const E*> Posted()
    {
        // The pointers lead to events still in the queue, so they must be used before the queues
        // are cleared.
        std::vector<const E*> out;
        for (const EventSys::Event* e : ScriptTest::PendingEvents())
            if (const auto* event = dynamic_cast<const E*>(e)) out.push_back(event);
        return out;
    }
    static int Messages(const char* kind)
    {
        int n = 0;
        // Messages are told apart by the hash of their kind's name.
        for (const Dudaza::Message* m : ScriptTest::QueuedMessages()) n += m->mKind == EventSys::Hash32(kind) ? 1 : 0;
        return n;
    }

    RecordingRootFlow root;
    PostRaceFlow* flow = nullptr;
    int savedMemcard = IsMemcardEnabled;
};

TEST_F(PostRaceFlowTest, EachRaceKindShowsItsPagesInOrder)
{
    const auto grandPrix = [](VaultWriter::CollectionBuilder& b) {
        RaceRecords::Float(b, "CashValue", 1000.0f);
        RaceRecords::Bool(b, "GrandPrixRace");
        RaceRecords::Text(b, "GrandPrixNextEvent", "gp_next");
    };
    struct Case {
        const char* what;
        const char* type;
        bool career;
        bool grandPrix;
        std::vector<int> states;  // the first page, then the state after each accept
    };
    // A career circuit goes through 22 to 26, while a challenge leaves out 24 and 25 and a grand
    // prix has just 27 after 22. Quick races skip the reward pages, and 1 is the exit. The saving
    // state never shows, because with the card off it begins and ends within one accept.
    const Case cases[] = {
        {"career race", "circuit", true, false, {22, 23, 24, 25, 26, 1}},
        {"career challenge", "drag", true, false, {22, 23, 26, 1}},
        {"career grand prix", "circuit", true, true, {22, 27, 1}},
        {"quick race", "circuit", false, false, {24, 25, 1}},
        {"quick team race", "teamrace", false, false, {24, 25, 28, 29, 1}},
        {"quick drag race", "drag", false, false, {25, 1}},
    };
    for (const Case& c : cases) {
        Begin(c.type, c.career, c.grandPrix ? RaceRecords::Fill(grandPrix) : Cash(1000.0f));
        std::vector<int> states{flow->mCurState};
        // The limit of ten makes a flow that never exits fail the comparison below and not hang
        // the test.
        while (states.back() != PostRaceFlow::POST_STATE_EXIT && states.size() < 10) {
            Accept();
            // The save after a career race ends at once and leaves for the front end.
            states.push_back(flow->mCurState);
        }
        EXPECT_EQ(states, c.states) << c.what;
        Frames();
        EXPECT_EQ(root.done.size(), 1u) << c.what << ": the screen left and the root was told";
        const auto quits = Posted<EQuitToFE>();
        ASSERT_EQ(quits.size(), 1u) << c.what;
        EXPECT_EQ(quits[0]->fEntryPoint, c.career ? FEENTRY_CAREER_MAIN : FEENTRY_QUICKRACE_TRACK) << c.what;
        EXPECT_EQ(Messages("MEnterFreeRoam"), 1) << c.what;
        EXPECT_EQ(Messages("MFreezeCamera"), 1) << c.what;
        EXPECT_TRUE(Posted<ERestartRace>().empty()) << c.what;
        // Everything a case leaves behind is cleared: flow, root record, events and packages.
        // Without it the next case would count this one's quits as well as its own.
        delete root.mChildManager;
        root.mChildManager = nullptr;
        root.done.clear();
        EventSys::ClearQueues(0);
        ScopedFEng::UnloadChunks();
    }
}

TEST_F(PostRaceFlowTest, ACareerRaceIsRewardedAndSavedBeforeLeaving)
{
    Begin("circuit", true, Cash(1000.0f));
    // Fetched after Begin, because the profile belongs to the manager that the race brought with
    // it.
    UserProfile* profile = FEManager::mInstance->GetUserProfile(0);
    const int cash = profile->mCareerSettings.CurrentCash;
    // Four accepts lead from the first page, 22, to the star summary, 26.
    for (int i = 0; i < 4; ++i) Accept();
    EXPECT_EQ(flow->mCurState, PostRaceFlow::POST_STATE_STAR_SUMMARY);
    EXPECT_EQ(profile->mCareerSettings.CurrentCash, cash) << "nothing paid before the summary is accepted";
    // This one accept pays the reward, starts and ends the save, and begins the exit.
    Accept();
    EXPECT_EQ(profile->mCareerSettings.CurrentCash - cash, 1000) << "first place";
    EXPECT_EQ(flow->mCurState, PostRaceFlow::POST_STATE_EXIT) << "the save ended (the card is off) and the race is left";
    EXPECT_EQ(flow->mPrevState, PostRaceFlow::POST_STATE_SAVING);
    Accept();
    EXPECT_EQ(profile->mCareerSettings.CurrentCash - cash, 1000) << "paid once";
}

TEST_F(PostRaceFlowTest, ButtonOneRestartsTheRaceExceptOnTheGrandPrixPage)
{
    Begin("circuit", true, [](VaultWriter::CollectionBuilder& b) { RaceRecords::Bool(b, "GrandPrixRace"); });
    Accept();
    ASSERT_EQ(flow->mCurState, PostRaceFlow::POST_STATE_GRAND_PRIX);
    // Neither button does anything on this page: button 1 does not restart, and button 0 does not
    // leave.
    root.OnPadButton(BUTTON_1);
    root.OnPadButton(BUTTON_0);
    EXPECT_EQ(flow->mCurState, PostRaceFlow::POST_STATE_GRAND_PRIX);
    EXPECT_FALSE(flow->mExited);
    Finish();
    // The first flow is deleted before Begin pushes a second one under the same root.
    delete root.mChildManager;
    root.mChildManager = nullptr;

    Begin("circuit", false);
    root.OnPadButton(BUTTON_1);
    EXPECT_EQ(flow->mCurState, PostRaceFlow::POST_STATE_RESTART);
    // The first exit request decides. An accept now must not turn the restart into a quit.
    Accept();  // a second request after the exit began
    root.OnPadButton(BUTTON_0);
    EXPECT_EQ(flow->mCurState, PostRaceFlow::POST_STATE_RESTART);
    // The events are counted after these frames, once the screen has left and the root has been
    // told.
    Frames();
    EXPECT_EQ(root.done.size(), 1u);
    EXPECT_EQ(Posted<ERestartRace>().size(), 1u);
    EXPECT_TRUE(Posted<EQuitToFE>().empty());
    EXPECT_EQ(Messages("MEnterFreeRoam"), 0);
    EXPECT_EQ(Messages("MFreezeCamera"), 1) << "the cameras are put back on a restart too";
}

TEST_F(PostRaceFlowTest, AnExitAskedBeforeTheScreenIsBuiltLeavesForTheFrontEndOnItsEntry)
{
    Begin("circuit", false, Cash(1000.0f), false);
    EXPECT_TRUE(flow->mScreenBeingConstructed);
    // The request is only remembered in mShouldExit and the page stays as it is. What was asked
    // for is not kept, so the flow later leaves for the front end and does not restart.
    root.OnPadButton(BUTTON_1);  // a restart asked too early
    EXPECT_TRUE(flow->mShouldExit);
    EXPECT_EQ(flow->mCurState, PostRaceFlow::POST_STATE_BEST_LAP);
    feng.Frame();
    EXPECT_FALSE(flow->mScreenBeingConstructed);
    // Building the screen is not enough to act on the remembered request. It is carried out when
    // the screen reports that its entry is complete.
    root.OnEnterComplete();
    EXPECT_EQ(flow->mCurState, PostRaceFlow::POST_STATE_EXIT);
    flow->ExitPostRace(PostRaceFlow::POST_STATE_RESTART);  // any later exit request is dropped
    EXPECT_EQ(flow->mCurState, PostRaceFlow::POST_STATE_EXIT);
    Frames();
    EXPECT_EQ(root.done.size(), 1u);
    EXPECT_EQ(Posted<EQuitToFE>().size(), 1u);
    EXPECT_TRUE(Posted<ERestartRace>().empty());
}

TEST_F(PostRaceFlowTest, LeavingClearsTheEventsNewlyCompletedMarkAndTheStatsArbitration)
{
    // A quick drag race has a single page, so one accept is enough to leave.
    Begin("drag", false);
    GRaceStatus::fObj->mStatsArbitrating = true;
    // 3018 supplies the index 77 under which the mark 3021 is kept. It starts at 1, so the 0 found
    // later must have been written on leaving.
    ids.SetInt(3018, 77);
    ids.SetInt(3021, 1, 77);
    ids.Watch(3021);
    Accept();
    Frames();
    EXPECT_EQ(ids.Written(3021, 77), 0);
    EXPECT_FALSE(GRaceStatus::fObj->mStatsArbitrating);
}

TEST_F(PostRaceFlowTest, TheButtonZeroAndThreeSoundsAreSilenced)
{
    // A flow without a parent will do here, since the call only maps a message and a sound to the
    // sound to play.
    PostRaceFlow flow(nullptr);
    const struct {
        // The first two messages give no sound at all. The third shows that other messages keep
        // the sound passed in.
        unsigned int msg;
        eMenuSoundTriggers sound;
    } cases[] = {{0x610FB233u, UISND_NONE}, {0x610FB236u, UISND_NONE}, {0x610FB234u, UISND_COMMON_SELECT}};
    for (const auto& c : cases) EXPECT_EQ(flow.HandleNotifySound(c.msg, UISND_COMMON_SELECT), c.sound) << std::hex << c.msg;
}

}  // namespace
