// The package stack: pushes, pops and switches through the command queue,
// the hand-over of controllers, idle packages and libraries, error screens,
// markers and button records.
#include <gtest/gtest.h>

#include "frontend/feng/FEHash.h"
#include "frontend/feng/FEMessages.h"
#include "support/ThrowingAsserts.h"
#include "FEngPackageTestSupport.h"

namespace {

// Runs a real engine against a game that serves packages from memory, and checks who has input and
// which packages remain. Most tests push a first package directly, which takes effect at once,
// then queue a push, pop or switch and call Frame, whose update carries out the queue. Afterwards
// they look packages up by name and compare controller masks, parents and priorities. Packages
// answer a gain of control with the message below, so hand-overs can also be read from what the
// game heard.
constexpr unsigned long kHeard = 0x7777u;  // what a package tells the game when it gains controllers

// A package of one object with an "Init" script of `length` ticks.
fng::Package Screen(const std::string& name, long length = 1000)
{
    fng::Package p;
    p.name = name;
    fng::Object o = ObjectAt(1, FEVector3(0, 0, 1));
    fng::Script init;
    init.length = length;
    o.scripts = {init};
    p.objects = {o};
    // The answer lands in game.notified together with the package's address, which is how a test
    // tells the package that gained control from the others.
    p.responses = {{FEMsg::CONTROL_TRANSFERRED, {{FERC_SendGameMessage, kHeard, 0, ""}}}};
    return p;
}

struct StackFixture : ::testing::Test {
    StackFixture()
    {
        engine.pInterface = &game;
        for (const char* name : {"A", "B", "C", "D", "E"}) Add(Screen(name));
    }
    // Members are destroyed in reverse order, so the engine goes before the game. Clearing the
    // pointer first leaves the engine no game to call while it is being destroyed.
    ~StackFixture() override { engine.pInterface = nullptr; }
    // Images are stored under the file name the engine will ask for, such as "A.fng". Adding a
    // package of the same name replaces the earlier image, but does not change a package already
    // loaded.
    void Add(const fng::Package& p) { game.images[fng::FileName(p)] = fng::WritePackage(p); }
    // Searches the active list only, so an idle package or a library gives null. The match is
    // exact in case, unlike the engine's own idle lookup. The length test skips packages without a
    // name before a string is built from it.
    FEPackage* Active(const char* name) const
    {
        for (FEPackage* p = engine.PackList.GetFirstPackage(); p != nullptr; p = p->GetNextPackage())
            if (FEngStrLen(p->name) > 0 && std::string(p->name) == name) return p;
        return nullptr;
    }
    void Frame() { engine.Update(20, 0); }

    PackageGame game;
    FEngine engine;
};

TEST_F(StackFixture, APushTakesTheOwnersControllersAndThePopGivesThemBack)
{
    FEPackage* a = engine.PushPackage("A.fng", 0, 0x1, false);
    ASSERT_NE(a, nullptr);
    engine.QueuePackagePush("B.fng", 0);
    // The owner loses input as soon as the push is queued.
    EXPECT_EQ(a->Controllers, 0u);
    // The mask is set aside here while the push waits, so it can pass to the new package, or
    // return to this one if the load fails.
    EXPECT_EQ(a->OldControllers, 0x1u);
    Frame();
    FEPackage* b = Active("B.fng");
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(b->Controllers, 0x1u);
    EXPECT_EQ(b->pParentPackage, a);
    // A queued push places the new package one above its owner: 0 + 1.
    EXPECT_EQ(b->Priority, 1);
    EXPECT_EQ(engine.FindPackageWithControl(), b);

    // A pop names no package; it acts on the one that has control, here b.
    engine.QueuePackagePop();
    Frame();
    EXPECT_EQ(Active("B.fng"), nullptr);
    EXPECT_EQ(a->Controllers, 0x1u);
    EXPECT_EQ(engine.PackList.GetNumElements(), 1u);
}

TEST_F(StackFixture, WithoutAnOwnerAPushTakesEveryPortAtPriorityZeroAndAPopDoesNothing)
{
    engine.QueuePackagePush("A.fng", 0);
    Frame();
    FEPackage* a = Active("A.fng");
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->Controllers, 0xFFFu);
    EXPECT_EQ(a->Priority, 0);
    EXPECT_EQ(a->pParentPackage, nullptr);

    // A package that takes no controllers owns nothing, so a pop finds nothing to pop.
    a->Controllers = 0;
    engine.QueuePackagePop();
    Frame();
    EXPECT_EQ(engine.PackList.GetNumElements(), 1u);
    // The pop is used up even though it found nothing to do, so it cannot strike a later package.
    EXPECT_EQ(engine.PackageCommands.GetNumElements(), 0u);
}

TEST_F(StackFixture, ASwitchReplacesThePackageAndHandsItsChildrenToTheNewOne)
{
    FEPackage* a = engine.PushPackage("A.fng", 0, 0x1, false);
    engine.QueuePackagePush("B.fng", 0);
    Frame();
    FEPackage* b = Active("B.fng");
    ASSERT_NE(b, nullptr);
    // A child of B that takes no controllers.
    FEPackage* c = engine.PushPackage("C.fng", 5, 0, false);
    c->pParentPackage = b;

    // C holds no controllers, so control is still with B and the switch replaces B, although C has
    // the higher priority.
    engine.QueuePackageSwitch("D.fng", 0);
    Frame();
    FEPackage* d = Active("D.fng");
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(Active("B.fng"), nullptr);
    EXPECT_EQ(engine.PackList.GetNumElements(), 3u);
    // The new package takes over B's place, so it keeps priority 1 and parent A and is not stacked
    // one higher. A, C and D make up the three packages.
    EXPECT_EQ(d->Priority, 1);
    EXPECT_EQ(d->Controllers, 0x1u);
    EXPECT_EQ(d->pParentPackage, a);
    EXPECT_EQ(c->pParentPackage, d);
}

TEST_F(StackFixture, APopHandsThePoppedPackagesChildrenToItsParent)
{
    FEPackage* a = engine.PushPackage("A.fng", 0, 0x1, false);
    engine.QueuePackagePush("B.fng", 0);
    Frame();
    FEPackage* c = engine.PushPackage("C.fng", 5, 0, false);
    c->pParentPackage = Active("B.fng");
    engine.QueuePackagePop();
    Frame();
    EXPECT_EQ(Active("B.fng"), nullptr);
    // Without this step c would go on pointing at a package that has been unloaded.
    EXPECT_EQ(c->pParentPackage, a);
}

TEST_F(StackFixture, ASwitchToAMissingPackageLeavesTheChildrenWithTheReplacedPackagesParent)
{
    FEPackage* a = engine.PushPackage("A.fng", 0, 0x1, false);
    engine.QueuePackagePush("B.fng", 0);
    Frame();
    FEPackage* c = engine.PushPackage("C.fng", 5, 0, false);
    c->pParentPackage = Active("B.fng");

    engine.QueuePackageSwitch("Missing.fng", 0);
    Frame();
    // The replaced package goes even though its successor cannot be loaded. The failed switch thus
    // ends like a pop: the child moves up to A, and A has its controllers back.
    EXPECT_EQ(Active("B.fng"), nullptr);
    EXPECT_EQ(c->pParentPackage, a);
    EXPECT_EQ(a->Controllers, 0x1u);
}

TEST_F(StackFixture, APushOfAMissingPackageLeavesTheOwnerItsControllers)
{
    FEPackage* a = engine.PushPackage("A.fng", 0, 0x3, false);
    engine.QueuePackagePush("Missing.fng", 0);
    EXPECT_EQ(a->Controllers, 0u);
    Frame();
    EXPECT_EQ(engine.PackList.GetNumElements(), 1u);
    // The owner lost its mask when the push was queued, so the failed load has to return it, or no
    // package would have input.
    EXPECT_EQ(a->Controllers, 0x3u);
}

TEST_F(StackFixture, IdlePackagesStayLoadedAndAreFoundByTheirLastNameComponent)
{
    engine.QueuePackagePush("A.fng", 0);
    Frame();
    FEPackage* a = Active("A.fng");
    ASSERT_NE(a, nullptr);
    // This flag makes the pop move the package to the idle list instead of unloading it, so it
    // must be set before the pop runs.
    a->bUseIdleList = true;
    engine.QueuePackagePop();
    Frame();
    EXPECT_EQ(engine.PackList.GetNumElements(), 0u);
    EXPECT_EQ(engine.FindIdlePackage("a.FNG"), a);
    // Only active packages can be unloaded.
    EXPECT_FALSE(engine.UnloadPackage(a));

    // Counting the requests before and after shows that the second push took the idle package and
    // did not read the file again.
    const size_t requests = game.requested.size();
    // Only the part after the last separator is compared with the idle names, so "screens\\A.fng"
    // finds "A.fng". The package takes the priority given here, 2, in place of its old one.
    FEPackage* again = engine.PushPackage("screens\\A.fng", 2, 0x1, false);
    EXPECT_EQ(again, a);
    EXPECT_EQ(game.requested.size(), requests);  // nothing loaded
    EXPECT_TRUE(a->bUseIdleList);
    EXPECT_EQ(engine.IdleList.GetNumElements(), 0u);
    EXPECT_EQ(Active("A.fng"), a);
    EXPECT_EQ(a->Priority, 2);
    EXPECT_EQ(game.loaded.back(), "A.fng");  // the game hears of it again
    engine.SetExecution(true);
    engine.QueuePackagePop();
    Frame();
    // The flag survived the second push, so this pop makes the package idle once more.
    EXPECT_EQ(engine.IdleList.GetNumElements(), 1u);
    // A name with a directory part that is not idle is asked of the game whole.
    EXPECT_EQ(engine.PushPackage("screens/B.fng", 0, 0x1, false), nullptr);
    EXPECT_EQ(game.requested.back(), "screens/B.fng");
}

TEST_F(StackFixture, ALibraryOfTwoPackagesStaysLoadedWhenBothAreUnloaded)
{
    fng::Package lib = Screen("Lib");
    Add(lib);
    for (const char* name : {"A", "B"}) {
        fng::Package p = Screen(name);
        p.libraries = {fng::FileName(lib)};
        Add(p);
    }
    FEPackage* a = engine.PushPackage("A.fng", 0, 0x1, false);
    FEPackage* b = engine.PushPackage("B.fng", 0, 0x2, false);
    ASSERT_NE(a, nullptr);
    ASSERT_NE(b, nullptr);
    ASSERT_EQ(engine.LibraryList.GetNumElements(), 1u);
    FEPackage* library = engine.LibraryList.GetFirstPackage();
    // For a library this field follows the number of its users: 2 while both packages are loaded,
    // 1 after the first unload. The second unload leaves both the library and the 1 in place.
    EXPECT_EQ(library->Priority, 2);
    EXPECT_TRUE(engine.UnloadPackage(a));
    EXPECT_EQ(library->Priority, 1);
    EXPECT_TRUE(engine.UnloadPackage(b));
    ASSERT_EQ(engine.LibraryList.GetNumElements(), 1u);
    EXPECT_EQ(library->Priority, 1);
}

TEST_F(StackFixture, UnloadingDeliversTheQueueAndDropsTheCommandsNamingThePackage)
{
    FEPackage* a = engine.PushPackage("A.fng", 0, 0x1, false);
    FEPackage* b = engine.PushPackage("B.fng", 1, 0x2, false);
    engine.QueueMessage(0x1234, nullptr, a, FETargetObject(FETarget_Game), 0);
    engine.QueuePackagePush("C.fng", 0);  // from b, the package with control
    engine.QueuePackageUserTransfer(a, true, 0x1);
    ASSERT_EQ(engine.PackageCommands.GetNumElements(), 2u);
    // No frame is run, so the unload itself must deliver the waiting message. Of the two queued
    // commands only the push names b and is dropped; the transfer naming a stays.
    EXPECT_TRUE(engine.UnloadPackage(b));
    ASSERT_EQ(game.notified.size(), 1u);
    EXPECT_EQ(game.notified[0].msg, 0x1234u);
    ASSERT_EQ(engine.PackageCommands.GetNumElements(), 1u);
    EXPECT_EQ(static_cast<FEPackageCommand*>(engine.PackageCommands.GetHead())->pPackage, a);
}

TEST_F(StackFixture, ControllersMoveToTheParentAndBackToTheChild)
{
    fng::Package b = Screen("B");
    // The response commands that hand controllers over, as a package file holds them.
    b.responses.push_back({0x5150, {{FERC_TransferAllToParent, 0, 0, ""}}});
    // Replaces the plain B that the fixture added, and must come before the push that loads it.
    Add(b);
    FEPackage* a = engine.PushPackage("A.fng", 0, 0x3, false);
    engine.QueuePackagePush("B.fng", 0x1);
    Frame();
    FEPackage* child = Active("B.fng");
    ASSERT_NE(child, nullptr);
    EXPECT_EQ(a->Controllers, 0u);

    engine.QueueMessage(0x5150, nullptr, child, FETargetObject(FETarget_OwnPackage), 0x1);
    Frame();
    EXPECT_EQ(child->Controllers, 0u);
    // The parent ends up with 0x1, not with the 0x3 it had at the start.
    EXPECT_EQ(a->Controllers, 0x1u);
    ASSERT_EQ(game.notified.size(), 1u);
    // The game receives the package as a number, so its address is converted to the same type for
    // the comparison.
    EXPECT_EQ(game.notified[0].package, reinterpret_cast<unsigned long>(a));

    engine.QueuePackageUserTransfer(a, true, 0xFFFF);
    Frame();
    // The request asks for 0xFFFF, but a holds only 0x1, so that single port is what moves to the
    // child.
    EXPECT_EQ(a->Controllers, 0u);
    EXPECT_EQ(child->Controllers, 0x1u);
    ASSERT_EQ(game.notified.size(), 2u);
    EXPECT_EQ(game.notified[1].package, reinterpret_cast<unsigned long>(child));
}

TEST_F(StackFixture, AnErrorScreenHoldsBackOtherPackagesAndTheirCommands)
{
    FEPackage* a = engine.PushPackage("A.fng", 0, 0x1, false);
    engine.QueuePackagePush("B.fng", 0);
    // The result is the number of error screens already up, so the first gives 0 and a second
    // gives 1; -1 means the package could not be loaded.
    EXPECT_EQ(engine.PushErrorPackage("E.fng", 0), 0);
    FEPackage* e = Active("E.fng");
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(e->Priority, 106);
    EXPECT_TRUE(e->bErrorScreen);
    EXPECT_TRUE(engine.bErrorScreenMode);
    // Nobody had control, so the error screen takes the queued push's ports.
    EXPECT_EQ(e->Controllers, 0x1u);

    FEObject* aObject = static_cast<FEObject*>(a->Objects.GetHead());
    FEObject* eObject = static_cast<FEObject*>(e->Objects.GetHead());
    Frame();
    EXPECT_EQ(aObject->pCurrentScript->CurTime, 0);  // not updated
    EXPECT_EQ(eObject->pCurrentScript->CurTime, 20);
    EXPECT_EQ(Active("B.fng"), nullptr);
    // The push is held back, not lost: it stays queued for as long as the error screen is up.
    EXPECT_EQ(engine.PackageCommands.GetNumElements(), 1u);

    engine.PopErrorPackage();
    // The count falls at once, while the screen itself stays until the queued pop runs in the next
    // update.
    EXPECT_EQ(engine.NumErrorPackages, 0);
    const auto last = engine.PackageCommands.GetTail();
    EXPECT_EQ(static_cast<FEPackageCommand*>(last)->iCommand, FEPC_ErrorPop);
    Frame();
    // The push went behind the pop and waits for the first pass after error mode.
    EXPECT_EQ(Active("E.fng"), nullptr);
    EXPECT_FALSE(engine.bErrorScreenMode);
    EXPECT_EQ(Active("B.fng"), nullptr);
    Frame();
    FEPackage* b = Active("B.fng");
    ASSERT_NE(b, nullptr);
    // The delayed push still belongs to A, which queued it, and B receives the ports that the
    // error screen had borrowed.
    EXPECT_EQ(b->pParentPackage, a);
    EXPECT_EQ(b->Controllers, 0x1u);
}

TEST_F(StackFixture, ASecondErrorScreenCountsTheFirst)
{
    engine.PushPackage("A.fng", 0, 0x1, false);
    EXPECT_EQ(engine.PushErrorPackage("E.fng", 0), 0);
    EXPECT_EQ(engine.PushErrorPackage("D.fng", 0), 1);
    EXPECT_EQ(engine.NumErrorPackages, 2);
    EXPECT_EQ(Active("D.fng")->pParentPackage, Active("E.fng"));
}

TEST_F(StackFixture, AnErrorScreenThatCannotLoadLeavesInputWithItsOwner)
{
    FEPackage* a = engine.PushPackage("A.fng", 0, 0x5, false);
    EXPECT_EQ(engine.PushErrorPackage("Missing.fng", 0), -1);
    // The failed push must not keep the input it would have taken, so the mask 0x5 is intact and
    // error mode stays off.
    EXPECT_EQ(a->Controllers, 0x5u);
    EXPECT_FALSE(engine.bErrorScreenMode);
    EXPECT_EQ(engine.NumErrorPackages, 0);
    EXPECT_EQ(engine.PackList.GetNumElements(), 1u);
}

TEST_F(StackFixture, MarkersStopAtSixteenAndButtonRecordsReplaceTheirPackagesOldOne)
{
    EXPECT_EQ(engine.RecallPackageMarker(), nullptr);
    for (int i = 0; i < 16; ++i) EXPECT_TRUE(engine.RecordPackageMarker(("M" + std::to_string(i)).c_str()));
    EXPECT_FALSE(engine.RecordPackageMarker("M16"));
    // Each name came from a temporary string that is gone by now, so the engine must have kept its
    // own copy of the text. The refused M16 has not displaced the last marker.
    EXPECT_STREQ(engine.RecallPackageMarker(), "M15");

    engine.RecordLastPackageButton(0xAAAA, 1);
    engine.RecordLastPackageButton(0xBBBB, 2);
    engine.RecordLastPackageButton(0xAAAA, 3);
    // Recording 0xAAAA again clears its old slot 0 and writes slot 2, so one package never has two
    // records.
    EXPECT_EQ(engine.RecordedPackageButtons[0].PackageHash, 0u);
    EXPECT_EQ(engine.RecordedPackageButtons[2].PackageHash, 0xAAAAu);
    EXPECT_EQ(engine.RecallLastPackageButton(0xAAAA), 3u);
    // A package without a record gives 0, which looks the same as a recorded button 0.
    EXPECT_EQ(engine.RecallLastPackageButton(0xCCCC), 0u);
    // The ring wraps after 32 records.
    for (unsigned long i = 0; i < 30; ++i) engine.RecordLastPackageButton(0x100 + i, i);
    // With the three records above, 33 have been made, and 33 - 32 leaves index 1 as the next
    // slot. The 30 new ones start at slot 3, so the last, with i = 29, lands in slot 0.
    EXPECT_EQ(engine.NextButtonRecordIndex, 1);
    EXPECT_EQ(engine.RecordedPackageButtons[0].PackageHash, 0x100u + 29);
}

TEST_F(StackFixture, PackagesBelowAPriorityCountTheQueuedPushesAndPops)
{
    struct Case {
        const char* what;
        std::vector<long> commands;
        long expected;
    };
    const std::vector<Case> cases = {
        {"no commands", {}, 1},
        {"a push", {FEPC_Push}, 2},
        {"a pop", {FEPC_Pop}, 0},
        {"a pop then a push", {FEPC_Pop, FEPC_Push}, 1},
        {"two pops: at zero a pop counts up", {FEPC_Pop, FEPC_Pop}, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        FEngine local;
        local.pInterface = &game;
        FEPackage* low = local.PushPackage("A.fng", 3, 0x1, false);
        // Priority 9 lies above the limit of 5, so only the package at 3 counts, and each case
        // starts from 1.
        local.PushPackage("B.fng", 9, 0, false);
        for (long command : c.commands) {
            FEPackageCommand* node = new FEPackageCommand;
            node->iCommand = command;
            node->pPackage = low;
            // The commands are put in the queue by hand and no update runs, so the count has to
            // come from reading the queue. A pop and a push go 1, 0, 1.
            local.PackageCommands.AddTail(node);
        }
        EXPECT_EQ(local.GetNumPackagesBelowPriority(5), c.expected);
        // The fixture clears the pointer of its own engine only, so each local engine needs this
        // before it is destroyed.
        local.pInterface = nullptr;
    }
}

// A game that pushes a package the moment a script tells it something.
class PushingGame : public PackageGame {
public:
    void NotificationMessage(unsigned long msg, FEObject* from, unsigned long mask, unsigned long package) override
    {
        // The message is recorded before anything is pushed, so the record is there even if the
        // push fails an assertion.
        PackageGame::NotificationMessage(msg, from, mask, package);
        if (msg != 0x4444) return;
        if (queue)
            engine->QueuePackagePush("B.fng", 0);
        else
            engine->PushPackage("B.fng", 0, 0, false);
    }
    FEngine* engine = nullptr;
    bool queue = false;
};

TEST_F(StackFixture, AnUpdateMayQueuePushesButNeverPushDirectly)
{
    for (const bool queue : {true, false}) {
        SCOPED_TRACE(queue ? "queued" : "direct");
        PushingGame pushing;
        pushing.images = game.images;
        fng::Package a = Screen("A", 100);
        // The event sits at tick 0, so the first update reaches it and the game's push happens in
        // the middle of that update.
        a.objects[0].scripts[0].events = {{0x4444, FETarget_Game, 0}};
        pushing.images["A.fng"] = fng::WritePackage(a);
        FEngine local;
        local.pInterface = &pushing;
        pushing.engine = &local;
        pushing.queue = queue;
        local.PushPackage("A.fng", 0, 0x1, false);
        if (queue) {
            local.Update(20, 0);
            // A push queued during an update is carried out before the same update returns.
            EXPECT_EQ(local.PackList.GetNumElements(), 2u);
        } else {
            // Turns a failed assertion into an exception while it lives, so the refused push can
            // be checked without ending the test run.
            ThrowingAsserts asserts;
            EXPECT_THROW(local.Update(20, 0), AssertionThrown);
        }
        local.pInterface = nullptr;
    }
}

TEST_F(StackFixture, PausingStopsCommandsAndReachesPackagesPushedLater)
{
    FEPackage* a = engine.PushPackage("A.fng", 0, 0x1, false);
    engine.SetExecution(false);
    EXPECT_FALSE(a->bExecuting);
    engine.QueuePackagePush("B.fng", 0);
    Frame();
    EXPECT_EQ(Active("B.fng"), nullptr);
    FEObject* obj = static_cast<FEObject*>(a->Objects.GetHead());
    EXPECT_EQ(obj->pCurrentScript->CurTime, 20);  // paused packages still animate
    // The pause belongs to the engine as well as to the packages present when it began, so a later
    // package starts paused too.
    EXPECT_FALSE(engine.PushPackage("C.fng", 0, 0, false)->bExecuting);
    engine.SetExecution(true);
    Frame();
    // The push queued during the pause was kept and runs in the first frame after it.
    EXPECT_NE(Active("B.fng"), nullptr);
}

}  // namespace

namespace {

TEST_F(StackFixture, TheInitialStateRestartsEveryPackageAndForgetsPadsAndPointers)
{
    FEPackage* a = engine.PushPackage("A.fng", 0, 0x1, false);
    engine.SetNumJoyPads(2);
    engine.pJoyPad[1].Update(0x10, 0);
    engine.Mouse[2].bIsEnabled = true;
    engine.Mouse[2].SetIconName("HAND");
    Frame();
    FEObject* obj = static_cast<FEObject*>(a->Objects.GetHead());
    ASSERT_EQ(obj->pCurrentScript->CurTime, 20);
    // Cleared by hand so that the check below proves the reset set them, and that they were not
    // merely left over from loading.
    obj->Flags &= ~FF_DirtyFlags;
    engine.SetInitialState();
    EXPECT_EQ(obj->pCurrentScript->CurTime, 0);
    EXPECT_EQ(obj->Flags & FF_DirtyFlags, static_cast<unsigned long>(FF_DirtyFlags));
    EXPECT_EQ(engine.pJoyPad[1].CurMask, 0u);
    EXPECT_FALSE(engine.Mouse[2].bIsEnabled);
    // Resetting a pointer also puts back its default icon in place of "HAND".
    EXPECT_STREQ(engine.Mouse[2].sIcon, "WII_POINTER");
}

}  // namespace
