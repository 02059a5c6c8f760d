// The memory-card flow over a scripted save manager that answers each request
// through the flow's On operations at the next frame: the entry points, the
// profile load's prompts, an autosave in a race with its pause, and the
// autosave icon on the demo's overlay package.
#include <gtest/gtest.h>

#include <deque>
#include <functional>
#include <string>
#include <vector>

#include "database/DALManager.h"
#include "database/DALPauseStates.h"
#include "database/memcard/WiiMemcardManager.h"
#include "events/EventSys.h"
#include "frontend/feng/FEPackage.h"
#include "frontend/feng/FEngine.h"
#include "frontend/flows/NGCMemcardStateManager.h"
#include "frontend/localization/Localization.h"
#include "host/sc/SC.h"
#include "main/GameFlowManager.h"
#include "menus/common/FEDialogScreen.h"
#include "menus/common/FrontendScreenFixture.h"
#include "platform/startup/WiiHomeMenu.h"
#include "render/RenderModule.h"
#include "support/ScriptedMemcard.h"
#include "support/ThrowingAsserts.h"

namespace {

using namespace PlenkmcIface;
using Flow = FEMemcardStateManager;

// The flow's parent, noting the exit points it hears.
struct RootFlow : FEStateManager {
    // Built with a null parent, this flow is the top of the chain, so an exit point noted here
    // goes no further.
    RootFlow() : FEStateManager(nullptr) {}
    void Start() override {}
    void HandleChildFlowDone(int exitPoint) override { exits.push_back(exitPoint); }
    void Run(FEStateManager* child) { PushChildManager(child, 1); }
    std::vector<int> exits;
};

// The fixture stands in for the front end around the flow. root is hung under fe.mFE, the flow
// under test is pushed as root's child, and card answers it. The flow belongs to root's chain,
// while root itself is a plain member of the test.
struct MemcardFlowTest : fetest::FrontendScreenTest {
    MemcardFlowTest()
    {
        ScopedFEng::AddPackage(fng::WritePackage(fetest::FrontendPackage("FeDialog")));
        fng::Package overlay;
        std::string bundle, error;
        EXPECT_TRUE(InGameScreenWriter::ParseScreenPackage(ingametest::ReadDemo("startup-screens/Autosave_Overlay.json"),
                                                          overlay, bundle, error))
            << error;
        EXPECT_EQ(bundle, "GLOBAL/GLOBALB.BUN") << "resident in races too";
        ScopedFEng::AddPackage(fng::WritePackage(overlay));
        // Presses and back go in through fe.mFE, so root has to be its child for them to reach the
        // flow that root runs.
        fe.mFE.mChildManager = &root;
        DALPauseStates::mPauseRequest = 0;
        ResetStatics();
    }
    ~MemcardFlowTest() override
    {
        // Members are destroyed before the base fixture, so a pointer left here would outlive
        // root.
        fe.mFE.mChildManager = nullptr;  // the root is the test's; it ends a running flow
        EventSys::Flush(0);
        FEDialogScreen::DeleteConfig();
        FEDialogScreen::sDefaultButton = -1;
        TheGameFlowManager = GameFlowManager();
        DALPauseStates::mPauseRequest = 0;
        ResetStatics();
    }
    // These statics outlive a flow and a test, so table-driven tests call this at the start of
    // each pass. It leaves sBootcheckSuccessful false, so a test that wants the profile load to
    // run must set it to true after this call, and the same goes for sSaveType.
    static void ResetStatics()
    {
        IsMemcardEnabled = 1;
        Flow::sSaveType = SAVETYPE_NONE;
        Flow::sSaveIdx = 0;
        Flow::sCardStatus = STATUS_OK;
        Flow::sAutosaveEntryFound = Flow::sAutosaveOverwriteConfirmed = false;
        NGCMemcardStateManager::sBootcheckSuccessful = NGCMemcardStateManager::sAutoloadComplete = false;
    }
    // The flow may already have ended when this returns, for example with saving off, and then the
    // returned pointer must not be used once the deferred deletes have run. Ask Running() or
    // State() first.
    Flow* Begin(int entry)
    {
        flow = Flow::CreateInstance(&root, entry);
        root.Run(flow);
        return flow;
    }
    // One frame: the manager's answers, the engine, the deferred deletes.
    void Frame()
    {
        // The order matters: an answer that opens a dialog comes before the engine's frame, so the
        // box can be read after a single Frame(). The flush comes last, so a flow that ended
        // during the frame is gone before the next Begin.
        card.Update(16);
        feng.Frame();
        EventSys::Flush(0);
    }
    // Reads root's child and not `flow`, which keeps its old value after the flow has ended.
    bool Running() const { return root.mChildManager != nullptr; }
    // Ends a flow still running, as its parent's end would.
    void EndFlow()
    {
        // With no child this deletes null, which does nothing, so callers need not check whether
        // the flow has already ended by itself.
        delete root.mChildManager;
        root.mChildManager = nullptr;
    }
    // -100 stands for no flow at all. The autosave table uses it as the expected state of a
    // request that ends at once.
    int State() const { return root.mChildManager != nullptr ? root.mChildManager->mCurState : -100; }
    // The dialog's text as shown, and the player pressing its button i or back.
    std::string Dialog()
    {
        mPackage = "FeDialog.fng";
        return FEDialogScreen::sInstance != nullptr ? Text("MAIN_STRING") : "<none>";
    }
    // Hands the button's hash straight to the front end and goes round the box's own pad handling.
    // That is why tests using it queue the box's pop themselves.
    void Press(int button) { fe.mFE.OnButtonPressed(FEDialogScreen::GetButtonHash(button)); }
    void Back() { fe.mFE.OnPadBack(); }
    static std::string English(unsigned int label) { return GetLocalizedString(label); }
    // Value 5039 is the player's option, which is separate from card.mAutosaveEnabled, the
    // library's own switch. The tests set the two apart to reach the different roads.
    static bool AutosaveOn()
    {
        int on = 0;
        DALManager::Get().GetInt(5039, on);
        return on != 0;
    }
    // Answers are used in the order they were added, so they must be queued in the order the flow
    // will make its requests. A request with no answer left keeps the flow waiting in its state,
    // which several tests use to look at it there.
    void Answer(ScriptedCard::Answer a) { card.script.push_back(std::move(a)); }
    // The search found `game` entries of the save and `stray` other files.
    void Found(unsigned int game, unsigned int stray = 0)
    {
        // Call this before the search is answered, since the flow judges the list when it hears
        // OnFindEntriesDone. Found(15, 1) marks entries 0 to 14 as SAVETYPE_PROFILES and entry 15
        // as SAVETYPE_NONE, and sets mNumEntries to 16.
        card.InitEntryList();
        for (unsigned int i = 0; i < game + stray; ++i) card.mEntries[i].mSaveType = i < game ? SAVETYPE_PROFILES : SAVETYPE_NONE;
        card.mNumEntries = game + stray;
    }

    ScriptedCard card;
    RootFlow root;
    // Set by Begin and not owned: the flow goes with root's chain or through EndFlow.
    Flow* flow = nullptr;
};

// Label hashes of the two questions. Tests compare the dialog with the localized string for the
// label, so a change of wording does not break them. The delete question serves both an incomplete
// set of entries and a load whose data is invalid.
constexpr unsigned int kCreateText = 0x6C5157D3u, kDeleteText = 0x15CC10B9u;

TEST_F(MemcardFlowTest, WithSavingOffEveryEntryPointEndsAtOnceAndAnUnknownOneIsRefused)
{
    IsMemcardEnabled = 0;
    for (int entry : {MCENTRY_LOAD_PROFILES, MCENTRY_AUTOSAVE, MCENTRY_BOOTUP_CHECK, MCENTRY_LOAD, MCENTRY_SAVE}) {
        SCOPED_TRACE(entry);
        root.exits.clear();
        Begin(entry);
        EXPECT_EQ(root.exits, std::vector<int>{1});
        EXPECT_FALSE(Running());
        // Lets the ended flow's deferred delete run before the next entry point begins.
        Frame();
    }
    EXPECT_TRUE(card.requests.empty());
    EXPECT_EQ(card.starts, 0) << "the manager is not even told";

    // Saving is on again, so the refusal below comes from the entry number 3 and not from the
    // switch.
    IsMemcardEnabled = 1;
    EXPECT_NE(FailureOf([&] { Begin(3); }).find("ERROR: FEMemcardStateManager does not know how to process this entry point!"),
              std::string::npos);
}

TEST_F(MemcardFlowTest, EachEntryPointStartsItsOperationAndAMissingSaveTypeSavesNothing)
{
    struct Case {
        int entry;
        eSaveType type;
        // A request reads as the operation, the save type's number and the index. With sSaveIdx at
        // 2, SAVETYPE_PAINT gives "Save 3 2" and SAVETYPE_ALLPREVIEW gives "Load -3 2".
        std::vector<std::string> requests;
        std::vector<int> exits;
    } cases[] = {
        {MCENTRY_BOOTUP_CHECK, SAVETYPE_NONE, {"BootupCheck"}, {}},
        {MCENTRY_LOAD, SAVETYPE_ALLPREVIEW, {"Load -3 2"}, {}},
        {MCENTRY_SAVE, SAVETYPE_PAINT, {"Save 3 2"}, {}},
        {MCENTRY_SAVE, SAVETYPE_NONE, {}, {1}},
        {MCENTRY_LOAD_PROFILES, SAVETYPE_PROFILES, {}, {1}},  // no good card check yet
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.entry);
        card.requests.clear();
        root.exits.clear();
        // Set anew on each pass, because the end of the flow before has put it back to
        // SAVETYPE_NONE.
        Flow::sSaveType = c.type;
        Flow::sSaveIdx = 2;
        Begin(c.entry);
        EXPECT_EQ(card.requests, c.requests);
        EXPECT_EQ(root.exits, c.exits);
        EndFlow();
        Frame();
    }
    // The count runs over the whole table: the start-up check, the load and both saves. The save
    // without a type starts the manager too, although it then asks nothing of it.
    EXPECT_EQ(card.starts, 4) << "every entry point but the profile load";
    EXPECT_EQ(Flow::sSaveType, SAVETYPE_NONE) << "the request is forgotten when the flow ends";
}

TEST_F(MemcardFlowTest, TheStartUpCheckEndsDoneOnlyWithAGoodCard)
{
    for (CardStatus status : {STATUS_OK, STATUS_NO_CARD}) {
        SCOPED_TRACE(status);
        // The good pass leaves sBootcheckSuccessful true, so without this the bad card's false
        // would not be checked from a clean start.
        ResetStatics();
        root.exits.clear();
        // The answer runs later, inside Frame(), so it keeps its own copy of status.
        Answer([status](Flow& f) { f.OnBootupCheckDone(status, BootupCheckResults{}); });
        Begin(MCENTRY_BOOTUP_CHECK);
        Frame();
        // Exit point 1 means done and 2 means failed, here and in the tests below.
        EXPECT_EQ(root.exits, std::vector<int>{status == STATUS_OK ? 1 : 2});
        EXPECT_EQ(NGCMemcardStateManager::sBootcheckSuccessful, status == STATUS_OK);
        EXPECT_EQ(IsMemcardEnabled, status == STATUS_OK ? 1 : 0) << "a bad card turns saving off";
    }
}

TEST_F(MemcardFlowTest, TheProfileLoadAsksOrLoadsByTheEntriesFound)
{
    struct Case {
        // None of the save's entries leads to the create question, 3 to the delete question and 15
        // to a load. The rows with strays show that entries are counted by type: 0 and 2 strays
        // make mNumEntries 2, yet the flow still offers to create a save, and 15 and 1 stray still
        // load.
        unsigned int found;
        int state;
        unsigned int text;
        std::vector<std::string> requests;
        unsigned int stray = 0;  // files of the player's beside the entries: none of the save's
    } cases[] = {
        {0, MCFLOW_ASK_CREATE_SAVE, kCreateText, {"FindAllEntries -2"}},
        {3, MCFLOW_ASK_DELETE, kDeleteText, {"FindAllEntries -2"}},
        {15, MCFLOW_LOAD, 0, {"FindAllEntries -2", "Load 4 0"}},
        {15, MCFLOW_LOAD, 0, {"FindAllEntries -2", "Load 4 0"}, 1},
        {0, MCFLOW_ASK_CREATE_SAVE, kCreateText, {"FindAllEntries -2"}, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.found) + " and " + std::to_string(c.stray));
        ResetStatics();
        // Without a good start-up check the profile load ends at once and never searches the card.
        NGCMemcardStateManager::sBootcheckSuccessful = true;
        card.requests.clear();
        Found(c.found, c.stray);
        Flow::sSaveType = SAVETYPE_PROFILES;
        Answer([](Flow& f) { f.OnFindEntriesDone(STATUS_OK); });
        Begin(MCENTRY_LOAD_PROFILES);
        Frame();
        EXPECT_EQ(card.requests, c.requests);
        EXPECT_EQ(State(), c.state);
        // A text of 0 in the table marks a pass that must show no box.
        EXPECT_EQ(Dialog(), c.text != 0 ? English(c.text) : "<none>");
        if (c.state == MCFLOW_ASK_CREATE_SAVE) {
            EXPECT_EQ(FEDialogScreen::sInstance->mLastButtonHash, FEDialogScreen::GetButtonHash(1)) << "Yes preselected";
            EXPECT_TRUE(flow->IsUnplugMessageAllowed());
        }
        // Set even where the flow has only got as far as a question, so an unanswered prompt also
        // counts as the start-up load.
        EXPECT_TRUE(NGCMemcardStateManager::sAutoloadComplete);
        EndFlow();
        // EndFlow takes the flow away but not its box, which would otherwise be there to be read
        // by the next pass.
        feng->QueuePackagePop(0);
        Frame();
    }
    // The start-up load runs once a run; a card short of space asks again.
    card.requests.clear();
    // The statics are left as the last pass set them, so sAutoloadComplete is still true here and
    // the flow asks nothing of the card.
    Begin(MCENTRY_LOAD_PROFILES);
    EXPECT_TRUE(card.requests.empty());
    Frame();
    // This status outweighs sAutoloadComplete, and the search is made again.
    Flow::sCardStatus = STATUS_INSUFFICIENT_HOME_BLOCK;
    Begin(MCENTRY_LOAD_PROFILES);
    EXPECT_EQ(card.requests, std::vector<std::string>{"FindAllEntries -2"});
}

TEST_F(MemcardFlowTest, TheProfilePromptsAnswered)
{
    enum Reply { kYes, kNo, kBack };
    struct Case {
        // 0 entries brings up the create question and 3 the delete question. No and back have the
        // same result for both: saving is turned off and the flow ends with exit point 1, as done
        // and not as failed.
        unsigned int found;
        Reply answer;
        std::vector<std::string> requests;  // after the search
        int enabled;
        bool running;
    } cases[] = {
        {0, kYes, {"Save -2 0"}, 1, true},
        {0, kNo, {}, 0, false},
        {0, kBack, {}, 0, false},
        {3, kYes, {"Delete -2 0 1", "FindAllEntries -2"}, 1, true},  // the second button deletes
        {3, kNo, {}, 0, false},
        {3, kBack, {}, 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.found) + " " + std::to_string(c.answer));
        ResetStatics();
        NGCMemcardStateManager::sBootcheckSuccessful = true;
        Found(c.found);
        Flow::sSaveType = SAVETYPE_PROFILES;
        root.exits.clear();
        Answer([](Flow& f) { f.OnFindEntriesDone(STATUS_OK); });
        // Added after the search's answer because the delete is the second request. Where the
        // player says no it stays unused, which is why the script is cleared at the end of the
        // pass.
        if (c.found > 0) Answer([](Flow& f) { f.OnDeleteDone(SAVETYPE_ALL); });
        Begin(MCENTRY_LOAD_PROFILES);
        Frame();
        // Drops the search already made, so the table lists just what the player's answer causes.
        card.requests.clear();
        ASSERT_NE(FEDialogScreen::sInstance, nullptr);
        if (c.answer == kBack)
            Back();
        else
            Press(c.answer == kYes ? 1 : 0);
        feng->QueuePackagePop(1);  // the box leaves
        Frame();
        EXPECT_EQ(card.requests, c.requests);
        EXPECT_EQ(IsMemcardEnabled, c.enabled);
        EXPECT_EQ(Running(), c.running);
        if (!c.running) {
            EXPECT_EQ(root.exits, std::vector<int>{1});
        }
        if (c.found == 0 && c.answer == kYes) {
            EXPECT_EQ(State(), MCFLOW_CREATING_SAVE);
            EXPECT_TRUE(flow->mAutosaveIconShowing);
        } else if (c.found == 3 && c.answer == kYes) {
            // The delete was answered in this frame and led to a second search. No answer is
            // scripted for that one, so the flow stays in this state.
            EXPECT_EQ(State(), MCFLOW_FIND_ENTRIES) << "searched again";
        }
        EndFlow();
        // Answers left over from this pass would be taken ahead of the next pass's own and reach
        // its flow at the wrong request.
        card.script.clear();
        card.due.clear();
        feng->QueuePackagePop(0);
        Frame();
    }
}

// The demo's message box as the remote meets it: pushed by the flow it
// turns its input on, accept on its current button and back reach the
// flow's question, and it leaves when the flow ends. A box that kept its
// input off, or passed neither on, would hold the boot at its question.
TEST_F(MemcardFlowTest, TheDemoBoxAnswersTheRemotesAcceptAndBackAndLeavesWhenAsked)
{
    enum Reply { kAccept, kBack };
    struct Case {
        Reply reply;
        std::vector<std::string> requests;
        int enabled;
    } cases[] = {
        {kAccept, {"Save -2 0"}, 1},  // on Yes, the button chosen at first
        {kBack, {}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.reply == kAccept ? "accept" : "back");
        ResetStatics();
        NGCMemcardStateManager::sBootcheckSuccessful = true;
        Found(0);
        Flow::sSaveType = SAVETYPE_PROFILES;
        Answer([](Flow& f) { f.OnFindEntriesDone(STATUS_OK); });
        Begin(MCENTRY_LOAD_PROFILES);
        Frame();
        FEngine* engine = feng->mFEng;
        FEPackage* box = feng->FindPackage("FeDialog.fng");
        ASSERT_NE(box, nullptr);
        // The box is opened with its input off and its own script turns it on, so the engine needs
        // some ticks before a pad can be heard.
        for (int tick = 0; tick < 3; ++tick) engine->Update(16, 0);
        EXPECT_TRUE(box->bInputEnabled) << "the box turns its input on";
        card.requests.clear();
        // pJoyPad[4] is used below, so there must be at least five pads.
        engine->SetNumJoyPads(5);
        // Controllers holds one bit for each pad, and 0x10 is 1 << 4, the bit for pJoyPad[4]. The
        // 0x10 given to the pad on the next line is something else: the button bit for accept,
        // with 0x20 for back.
        box->Controllers = 0x10;  // the remote's port
        engine->pJoyPad[4].Update(c.reply == kAccept ? 0x10 : 0x20, 16);
        engine->ProcessPadsForPackage(box);
        // Lets the button go, so the frames that follow do not find it still held.
        engine->pJoyPad[4].Update(0, 16);
        // No pop is queued here, unlike in the tests that use Press: the press has to pass through
        // the box to the flow, and the box has to leave at the flow's request, within these
        // frames.
        for (int frame = 0; frame < 3; ++frame) Frame();
        EXPECT_EQ(card.requests, c.requests);
        EXPECT_EQ(IsMemcardEnabled, c.enabled);
        if (c.reply == kBack) {
            EXPECT_EQ(root.exits, std::vector<int>{1}) << "the flow ended once the box left";
        }
        EndFlow();
        card.script.clear();
        card.due.clear();
        root.exits.clear();
        feng->QueuePackagePop(0);
        Frame();
    }
}

TEST_F(MemcardFlowTest, AnAutosaveTakesTheFirstRoadThatApplies)
{
    struct Case {
        const char* name;
        int option;
        // The rows follow the order in which the conditions are weighed, and each row fails one
        // that the rows above it could not have decided. The first has everything else in favour
        // and still ends at once because the option is off. An entry that is found but not
        // confirmed first turns the library's autosave off before it is overwritten.
        bool profile, libraryAutosave, found, confirmed;
        int state;
        std::vector<std::string> requests;
    } cases[] = {
        {"option off", 0, true, true, true, true, -100, {}},
        {"no profile", 1, false, true, true, true, -100, {}},
        {"library autosave off", 1, true, false, false, false, MCFLOW_ASK_ENABLE_AUTOSAVE, {}},
        {"no entry yet", 1, true, true, false, false, MCFLOW_PROBE_SAVE, {"Load 4 0"}},
        {"entry not confirmed", 1, true, true, true, false, MCFLOW_DISABLE_AUTOSAVE, {"SetAutosave 0"}},
        {"entry confirmed", 1, true, true, true, true, MCFLOW_AUTOSAVE_ICON, {"Save 4 0"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ResetStatics();
        card.requests.clear();
        // ResetStatics does not touch the option or the card's switches, so each pass sets them
        // all itself.
        DALManager::Get().SetInt(5039, c.option);
        card.mProfileLoaded = c.profile;
        card.mAutosaveEnabled = c.libraryAutosave;
        Flow::sAutosaveEntryFound = c.found;
        Flow::sAutosaveOverwriteConfirmed = c.confirmed;
        Begin(MCENTRY_AUTOSAVE);
        Frame();
        EXPECT_EQ(State(), c.state);
        EXPECT_EQ(card.requests, c.requests);
        if (c.state == MCFLOW_ASK_ENABLE_AUTOSAVE) {
            EXPECT_EQ(Dialog(), English(0x7731BCD4u));
        }
        EndFlow();
        feng->QueuePackagePop(0);
        Frame();
    }
}

// Each road of an autosave to its end saves the profiles: the look for a save
// that finds one goes on to overwrite it (the library's autosave off while it
// does, then on again), and Yes to the autosave or to saving now saves.
TEST_F(MemcardFlowTest, AnAutosavesRoadsEndInASaveOfTheProfiles)
{
    enum Reply { kNone, kYes, kNoThenYes };
    struct Case {
        const char* name;
        bool libraryAutosave;
        Reply reply;
        // In the first row the load finds a save, so the library's autosave goes off, the profiles
        // are saved and it goes on again. In the last row No turns it off and brings up a second
        // question, and Yes to that saves once and leaves it off.
        std::vector<std::string> requests;
        bool confirmed;
    } cases[] = {
        {"a save on the card", true, kNone, {"Load 4 0", "SetAutosave 0", "Save 4 0", "SetAutosave 1"}, true},
        {"Yes to the autosave", false, kYes, {"Save 4 0", "SetAutosave 1"}, false},
        {"No, then Yes to saving now", false, kNoThenYes, {"SetAutosave 0", "Save 4 0"}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ResetStatics();
        root.exits.clear();
        card.requests.clear();
        DALManager::Get().SetInt(5039, 1);
        card.mProfileLoaded = true;
        card.mAutosaveEnabled = c.libraryAutosave;
        // Builds an answer that changes the card's switch before it tells the flow, so a flow that
        // looks at the switch while handling the answer sees the new state. `state` is copied
        // because the answer runs in a later frame.
        const auto autosaveDone = [this](AutosaveState state) {
            return [this, state](Flow& f) {
                card.mAutosaveEnabled = state == AUTOSAVE_ENABLE;
                f.OnSetAutosaveDone(RESULT_SUCCESS, STATUS_OK, state);
            };
        };
        // These four conditions lay out each row's answers in the order of its requests: four for
        // a save found on the card, and two for each of the others.
        if (c.reply == kNone) Answer([](Flow& f) { f.OnLoadDone(VERSION_CHECK_STATE_OK); });
        if (c.reply != kYes) Answer(autosaveDone(AUTOSAVE_DISABLE));
        Answer([](Flow& f) { f.OnSaveDone(SAVETYPE_PROFILES); });
        if (c.reply != kNoThenYes) Answer(autosaveDone(AUTOSAVE_ENABLE));
        Begin(MCENTRY_AUTOSAVE);
        Frame();
        // The steps go from the first question to the last. kNoThenYes passes both, pressing
        // button 0 and then button 1. kYes is less than kNoThenYes, so it skips the first step and
        // presses only button 1.
        for (Reply step : {kNoThenYes, kYes}) {
            if (c.reply < step || c.reply == kNone) continue;
            ASSERT_NE(FEDialogScreen::sInstance, nullptr);
            Press(step == kNoThenYes ? 0 : 1);
            // The box leaves, but after No the next question's box stands in its place.
            if (step == kYes) feng->QueuePackagePop(1);
            Frame();
        }
        // Each answer can lead to a new request that is answered a frame later, so the longest row
        // needs four frames in all. Frames beyond that find nothing to do.
        for (int i = 0; i < 4; ++i) Frame();
        EXPECT_EQ(card.requests, c.requests);
        EXPECT_EQ(root.exits, std::vector<int>{1});
        // Confirmed only where the load found an existing save. A Yes from the player does not set
        // it.
        EXPECT_EQ(Flow::sAutosaveOverwriteConfirmed, c.confirmed);
        // No turns the player's option off for good, even though the profiles are then saved once.
        EXPECT_EQ(AutosaveOn(), c.reply != kNoThenYes);
        if (Running()) EndFlow();
        feng->QueuePackagePop(0);
        Frame();
    }
}

TEST_F(MemcardFlowTest, AFailureTurnsAutosaveOffAndDeletesDamagedSavesOrEndsFailed)
{
    struct Case {
        TaskResult result;
        CardStatus status;
        // A damaged or deleted entry leads to a delete, and the flow stays open to wait for it.
        // The other rows end with exit point 2. Too little space and a missing entry also turn
        // saving off, while a card that is not there leaves it on.
        std::vector<std::string> requests;
        std::vector<int> exits;
        int enabled;
    } cases[] = {
        {RESULT_FAILED, STATUS_ENTRY_CORRUPTED, {"Delete -2 0 1"}, {}, 1},
        {RESULT_FAILED, STATUS_ENTRY_DELETED, {"Delete -2 0 1"}, {}, 1},
        {RESULT_CANCELLED, STATUS_INSUFFICIENT_SYS_BLOCK, {}, {2}, 0},
        {RESULT_CANCELLED, STATUS_ENTRY_NOT_FOUND, {}, {2}, 0},
        {RESULT_CANCELLED, STATUS_NO_CARD, {}, {2}, 1},
        {RESULT_FAILED, STATUS_NO_CARD, {}, {2}, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.result) + " " + std::to_string(c.status));
        ResetStatics();
        root.exits.clear();
        // Turned on for each pass, since the failure before has turned it off and the check below
        // would then prove nothing.
        DALManager::Get().SetInt(5039, 1);
        Flow::sSaveType = SAVETYPE_PROFILES;
        Answer([c](Flow& f) { f.OnFailed(c.result, c.status); });
        Begin(MCENTRY_SAVE);
        // Forgets the "Save 4 0" made by Begin, so what remains is the flow's response to the
        // failure.
        card.requests.clear();
        Frame();
        EXPECT_EQ(card.requests, c.requests);
        EXPECT_EQ(root.exits, c.exits);
        EXPECT_EQ(IsMemcardEnabled, c.enabled);
        EXPECT_FALSE(AutosaveOn()) << "every failure turns autosave off";
        EndFlow();
        Frame();
    }
}

TEST_F(MemcardFlowTest, ALoadEndsDoneOrAsksToDeleteAndMayTurnTheLibrarysAutosaveOn)
{
    Flow::sSaveType = SAVETYPE_PROFILES;
    Answer([](Flow& f) { f.OnLoadDone(VERSION_CHECK_STATE_CARSTABLE_INVALID); });
    Begin(MCENTRY_LOAD);
    Frame();
    EXPECT_EQ(State(), MCFLOW_ASK_DELETE);
    EXPECT_EQ(Dialog(), English(kDeleteText));
    EndFlow();
    feng->QueuePackagePop(0);
    Frame();

    // The option on but the library's autosave off: a good load turns it on.
    for (AutosaveState answer : {AUTOSAVE_ENABLE, AUTOSAVE_DISABLE}) {
        SCOPED_TRACE(answer);
        root.exits.clear();
        card.requests.clear();
        DALManager::Get().SetInt(5039, 1);
        // The option on with the library's switch off is what makes a good load go on to
        // "SetAutosave 1".
        card.mAutosaveEnabled = false;
        Flow::sSaveType = SAVETYPE_PROFILES;
        Answer([](Flow& f) { f.OnLoadDone(VERSION_CHECK_STATE_OK); });
        Answer([answer](Flow& f) { f.OnSetAutosaveDone(RESULT_SUCCESS, STATUS_OK, answer); });
        Begin(MCENTRY_LOAD);
        Frame();
        // The first frame answers the load, which brings the autosave request, and the second
        // answers that.
        Frame();
        EXPECT_EQ(card.requests, (std::vector<std::string>{"Load 4 0", "SetAutosave 1"}));
        if (answer == AUTOSAVE_ENABLE) {
            EXPECT_EQ(root.exits, std::vector<int>{1});
        } else {
            // The request succeeded but reports autosave as still off, so the player is told. Once
            // the notice is closed the flow ends as done, with the option turned off to match.
            EXPECT_EQ(State(), MCFLOW_AUTOSAVE_OFF_NOTICE);
            EXPECT_EQ(Dialog(), English(0xB04DA4ADu));
            Press(0);
            feng->QueuePackagePop(1);
            Frame();
            EXPECT_EQ(root.exits, std::vector<int>{1});
            EXPECT_FALSE(AutosaveOn());
        }
    }
}

TEST_F(MemcardFlowTest, AnAutosaveInARacePausesForAQuestionAndUnpausesWhenItEnds)
{
    // Pausing for a question is checked with the game in this state. The destructor puts a new
    // GameFlowManager in place so that later tests do not start in a race.
    TheGameFlowManager.SetState(GAMEFLOW_STATE_RACING);
    DALManager::Get().SetInt(5039, 1);
    card.mProfileLoaded = card.mAutosaveEnabled = true;
    // With both flags set the autosave goes straight to its save, with no search or question
    // before it. No answers are scripted here: the test calls the flow's On operations itself to
    // choose the moment of each.
    Flow::sAutosaveEntryFound = Flow::sAutosaveOverwriteConfirmed = true;
    ScopedFEng::AddScreen("Race.fng");
    feng->QueuePackagePush("Race.fng", 0);
    feng.Frame();
    Begin(MCENTRY_AUTOSAVE);
    EXPECT_EQ(card.requests, std::vector<std::string>{"Save 4 0"});
    EXPECT_EQ(State(), MCFLOW_AUTOSAVE_ICON);
    EXPECT_TRUE(flow->mAutosaveIconShowing);

    const char16_t* progress = u"Saving";
    // With no buttons there is nothing to answer, so the message counts as progress.
    flow->OnShowMessage(progress, 0, nullptr);
    EXPECT_FALSE(DALPauseStates::IsPaused()) << "a progress message does not stop the race";
    Frame();
    const char16_t* buttons[] = {u"No", u"Yes"};
    flow->OnShowMessage(u"Overwrite?", 2, buttons);
    EXPECT_TRUE(DALPauseStates::IsPaused());
    EXPECT_TRUE(flow->mPauseRequested);
    EXPECT_FALSE(flow->mAutosaveIconShowing);
    Frame();
    EXPECT_EQ(Dialog(), "Overwrite?");

    // The save is reported done while the question is still open. Ending here would take the box
    // away and lose the player's answer.
    flow->OnSaveDone(SAVETYPE_PROFILES);
    EXPECT_TRUE(Running()) << "the flow waits for the answer";
    Back();
    EXPECT_TRUE(Running());
    EXPECT_EQ(State(), MCFLOW_AUTOSAVE_ICON) << "back does not answer a library message";
    Press(1);
    feng->QueuePackagePop(1);
    Frame();
    // Empties the message queue, so the check at the end sees just what the end of the flow sends.
    TakeQueued();
    flow->OnSaveDone(SAVETYPE_PROFILES);
    EXPECT_EQ(root.exits, std::vector<int>{1});
    EXPECT_FALSE(DALPauseStates::IsPaused());
    EXPECT_TRUE(Has(TakeQueued(), 0xBE3E422Bu));
}

TEST_F(MemcardFlowTest, TheAutosaveIconOverlaysWithoutControlAndLocksTheHomeMenu)
{
    WiiHomeMenu home;
    WiiHomeMenu* const saved = WiiHomeMenu::mObj;
    // The flow finds the home menu through this global. It is put back at the end, because `home`
    // lives no longer than this test.
    WiiHomeMenu::mObj = &home;
    for (bool wide : {true, false}) {
        SCOPED_TRACE(wide);
        SCHostSetAspectRatio(wide ? SC_ASPECT_RATIO_16x9 : SC_ASPECT_RATIO_4x3);
        // The engine remembers the aspect ratio it has read, so it must forget it before a new
        // setting takes effect.
        eForgetWidescreen();
        // Not pushed under root, so nothing else owns it and the pass deletes it by hand.
        Flow* icon = Flow::CreateInstance(&root, MCENTRY_AUTOSAVE);
        TakeQueued();
        icon->ShowAutosaveIcon();
        // The second call must change nothing: the queue below has to hold one pair of messages
        // and not two.
        icon->ShowAutosaveIcon();
        FEPackage* overlay = feng->FindPackage("Autosave_Overlay.fng");
        ASSERT_NE(overlay, nullptr);
        EXPECT_EQ(overlay->Priority, 0x68);
        // No controller bit is set, so the overlay takes input from no pad and leaves control with
        // the screen below it.
        EXPECT_EQ(overlay->Controllers, 0u);
        const std::vector<unsigned long> layout = {0x001C8ACEu, wide ? 0xF4FE8285u : 0xF4F9AE78u};
        std::vector<unsigned long> queued = TakeQueued();
        EXPECT_EQ(queued, layout) << "once, show then layout";
        EXPECT_EQ(home.mLockoutFlags, 0x20);
        // TakeQueued removed the messages in order to compare them, so they are sent again for the
        // overlay to act on them.
        for (unsigned long m : layout) feng->QueuePackageMessage(static_cast<unsigned int>(m), "Autosave_Overlay.fng", nullptr);
        feng.Frame();
        mPackage = "Autosave_Overlay.fng";
        EXPECT_TRUE(ScriptIs("AUTOSAVE_GROUP", "SHOW"));
        EXPECT_TRUE(ScriptIs("AUTOSAVE_ICON", wide ? "WIDE" : "NARROW"));
        // The icon keeps moving while the save is written: its picture pulses on a loop.
        const FEObject* disc = Object("AUTOSAVE_DISC");
        ASSERT_NE(disc, nullptr);
        ASSERT_NE(disc->pCurrentScript, nullptr);
        EXPECT_NE(disc->pCurrentScript->Flags & FEScript_Loop, 0u);
        // A loop of length zero would carry the flag and still show a picture that stands still.
        EXPECT_GT(disc->pCurrentScript->Length, 0);
        const FEString* text = FE::String::FindString(mPackage.c_str(), FEHashUpper("AUTOSAVE_TEXT"));
        ASSERT_NE(text, nullptr);
        EXPECT_EQ(text->LabelHash, FEHashUpper("AUTOSAVE_SAVING")) << "shown in the player's language";
        EXPECT_EQ(English(FEHashUpper("AUTOSAVE_SAVING")), "Saving... Do not turn off the power.");

        icon->HideAutosaveIcon();
        // Checked without a frame in between: hiding removes the package at once, and the home
        // menu's lock goes with it.
        EXPECT_EQ(feng->FindPackage("Autosave_Overlay.fng"), nullptr);
        EXPECT_EQ(home.mLockoutFlags, 0);
        delete icon;
    }
    WiiHomeMenu::mObj = saved;
    // The aspect ratio is shared by later tests, so it goes back to 4:3 and the remembered value
    // is dropped once more.
    SCHostSetAspectRatio(SC_ASPECT_RATIO_4x3);
    eForgetWidescreen();
}

}  // namespace
