// Messages and responses: delivery by target, the response commands and
// their conditionals.
#include <gtest/gtest.h>

#include "frontend/feng/FEHash.h"
#include "frontend/feng/FEListBox.h"
#include "frontend/feng/FEMessages.h"
#include "frontend/feng/FEngine.h"
#include "support/ThrowingAsserts.h"
#include "FEngTestSupport.h"

namespace {
// A list box that remembers how it was scrolled.
class ScrollRecordingList : public FEListBox {
public:
    // Overrides the scroll hook and only adds up what it is given, so the totals cover all
    // messages delivered so far. Two downward scrolls and one to the left end as mRows 2 and
    // mColumns -1.
    void ScrollSelection(long columns, long rows) override
    {
        mColumns += columns;
        mRows += rows;
    }
    long mColumns = 0;
    long mRows = 0;
};

// Puts an engine that reports to a recording game around one package named "Main". Commands which
// notify the game are queued, so a test has to call ProcessMessageQueue before it looks at what
// the game heard.
struct MessageFixture : ::testing::Test {
    MessageFixture()
    {
        engine.pInterface = &game;
        package->SetName("Main");
        engine.PackList.AddPackage(package);
    }
    // The object comes from the engine's type library and is appended to the package, so objects
    // stand in the package in the order in which a test makes them.
    FEObject* Make(FEPackage* pkg)
    {
        FEObject* obj = engine.TypeLib.CreateFEObject(engine.TypeLib.FindType(FE_Image), true);
        pkg->Objects.AddTail(obj);
        return obj;
    }
    // An object with scripts A, B, X and Y, A current.
    FEObject* MakeWithScripts()
    {
        FEObject* obj = Make(package);
        // FindScript goes by the upper-case hash of the name, so the constants A, B, X and Y below
        // identify exactly these scripts.
        for (const char* name : {"A", "B", "X", "Y"}) obj->Scripts.AddTail(NewScript(name, 10, FEScript_Once));
        obj->SetScript(obj->FindScript(FEHashUpper("A")), true);
        return obj;
    }
    // Keeps the order of delivery and drops sender and package. Tests that care about those two
    // compare game.notified itself.
    std::vector<unsigned long> HeardIds() const
    {
        std::vector<unsigned long> ids;
        for (const HeardMessage& m : game.notified) ids.push_back(m.msg);
        return ids;
    }
    // Declared before the engine on purpose: members are destroyed in reverse order, so pInterface
    // still points to a live game while the engine is torn down.
    RecordingGame game;
    FEngine engine;
    FEPackage* package = new FEPackage;
};

const unsigned long A = FEHashUpper("A"), B = FEHashUpper("B"), X = FEHashUpper("X"), Y = FEHashUpper("Y");
}  // namespace

// Each case runs one response on an object whose current script is known. Command 0x300 passes
// when its parameter is the current script, 0x301 when it is not, 0x500 starts the else branch,
// 0x501 ends the block and 0 starts a script. With B current, "if A" fails, the run skips X,
// resumes after 0x500 and starts Y.
TEST_F(MessageFixture, ConditionalsPickTheirBranchAndSkipNestedOnesWhole)
{
    // The nested rows check that a failed outer test skips an inner block as a unit. In the first
    // of them the 0x500 belongs to the inner test, so neither X nor Y starts and B stays. In the
    // second the inner block closes first, and the next 0x500 is the outer else, which starts Y.
    struct Case {
        const char* what;
        unsigned long current;
        std::vector<Command> commands;
        unsigned long started;
    } cases[] = {
        {"if A, current A", A, {{0x300, A, 0}, {0, X, 0}, {0x500, 0, 0}, {0, Y, 0}, {0x501, 0, 0}}, X},
        {"if A, current B", B, {{0x300, A, 0}, {0, X, 0}, {0x500, 0, 0}, {0, Y, 0}, {0x501, 0, 0}}, Y},
        {"if not A, current B", B, {{0x301, A, 0}, {0, X, 0}, {0x500, 0, 0}, {0, Y, 0}, {0x501, 0, 0}}, X},
        {"nested in a failed test", B,
         {{0x300, A, 0}, {0x301, A, 0}, {0, X, 0}, {0x500, 0, 0}, {0, Y, 0}, {0x501, 0, 0}, {0x501, 0, 0}}, B},
        {"nested in a failed test, then more", B,
         {{0x300, A, 0}, {0x300, B, 0}, {0, X, 0}, {0x501, 0, 0}, {0x500, 0, 0}, {0, Y, 0}, {0x501, 0, 0}}, Y},
        {"failed test, no else", B, {{0x300, A, 0}, {0, X, 0}, {0x501, 0, 0}}, B},
        {"unknown commands do nothing", A, {{0x777, X, 0}, {0x400, X, 0}, {0, Y, 0}}, Y},
        {"a missing script changes nothing", A, {{0, FEHashUpper("Missing"), 0}}, A},
    };
    for (const Case& c : cases) {
        FEObject* obj = MakeWithScripts();
        obj->SetScript(obj->FindScript(c.current), true);
        // A time other than 0 on the old script shows that a newly started script begins at its
        // own time 0 and does not take over the old position.
        obj->pCurrentScript->CurTime = 5;
        FEMessageResponse* response = NewResponse(0x10, c.commands);
        obj->Responses.AddTail(response);
        // Runs the response directly. Script commands act within this call, so no queue has to be
        // processed before the checks.
        engine.ProcessObjectMessage(obj, package, 0x10, 0);
        EXPECT_EQ(obj->pCurrentScript->ID, c.started) << c.what;
        // When the current script stays, its time was set to 5 by hand above, so the check for a
        // fresh start applies to real changes alone.
        if (c.started != c.current) {
            EXPECT_EQ(obj->pCurrentScript->CurTime, 0) << c.what;
        }
    }
}

// A package has no current script to compare with, so 0x300 and 0x301 both fail here and the else
// branch runs. The second is not the opposite of the first for a package: either way the game
// hears 0x2 and not 0x1.
TEST_F(MessageFixture, PackageResponsesFailEveryScriptTest)
{
    for (unsigned long test : {0x300ul, 0x301ul}) {
        package->Responses.Purge();
        package->Responses.AddTail(NewResponse(0x20, {{test, A, 0}, {2, 0x1, 0}, {0x500, 0, 0}, {2, 0x2, 0}, {0x501, 0, 0}}));
        // The game is shared by both passes, so the list is emptied or the second pass would also
        // see the first one's 0x2.
        game.notified.clear();
        engine.ProcessGlobalMessage(package, 0x20, 0);
        engine.ProcessMessageQueue();
        EXPECT_EQ(HeardIds(), std::vector<unsigned long>{0x2}) << std::hex << test;
    }
}

// One message id, 0x30, is answered by the package with 0x32 and by the listener with 0x31, so the
// ids the game hears tell who was reached and in which order.
TEST_F(MessageFixture, DeliveryByTarget)
{
    FEObject* sender = Make(package);
    FEObject* listener = Make(package);
    listener->Responses.AddTail(NewResponse(0x30, {{2, 0x31, 0}}));
    package->SetNumMsgTargets(1);
    package->pMsgTargets[0].MsgID = 0x30;
    // Walks the package's objects and enters those that answer a listed message into its target
    // list. The listener alone responds to 0x30, hence the count of 1 below.
    FEBuildMsgs build(package);
    package->ForAllObjects(build);
    ASSERT_EQ(package->pMsgTargets[0].Count, 1ul);
    package->Responses.AddTail(NewResponse(0x30, {{2, 0x32, 0}}));
    // The parameter 0x30 is the message to send and the last value its target. The GUID 0x7FFFFFFF
    // belongs to no object here, which turns the send into a broadcast.
    sender->Responses.AddTail(NewResponse(0x40, {{1, 0x30, 0x7FFFFFFF}}));

    // Command 1 to a GUID no object has: every package, its own response first.
    engine.ProcessObjectMessage(sender, package, 0x40, 0);
    engine.ProcessMessageQueue();
    EXPECT_EQ(HeardIds(), (std::vector<unsigned long>{0x32, 0x31}));

    // -4 reaches the package while it is active, and nothing once it is gone.
    game.notified.clear();
    engine.QueueMessage(0x30, sender, package, FETargetObject(FETarget_OwnPackage), 0);
    engine.ProcessMessageQueue();
    EXPECT_EQ(HeardIds(), (std::vector<unsigned long>{0x32, 0x31}));
    // This package is never added to the engine's list, so it counts as not active although the
    // object itself exists.
    FEPackage gone;
    gone.Responses.AddTail(NewResponse(0x30, {{2, 0x33, 0}}));
    game.notified.clear();
    engine.QueueMessage(0x30, nullptr, &gone, FETargetObject(FETarget_OwnPackage), 0);
    // Both messages go to the same inactive package. The single 0x33 heard afterwards must come
    // from this one, since -4 delivers nothing there.
    engine.QueueMessage(0x30, nullptr, &gone, FETargetObject(FETarget_OwnResponses), 0);
    engine.ProcessMessageQueue();
    EXPECT_EQ(HeardIds(), std::vector<unsigned long>{0x33}) << "-3 still runs the package's own response";

    // -1 and -5 go to the game's two hooks with the sender and its package.
    game.notified.clear();
    engine.QueueMessage(0x50, sender, package, FETargetObject(FETarget_Game), 0);
    engine.QueueMessage(0x51, sender, package, FETargetObject(FETarget_Sound), 0);
    engine.ProcessMessageQueue();
    // The game's hooks receive the package as a number, so the pointer is converted for the
    // comparison. The cast compiles only where unsigned long can hold a pointer.
    const unsigned long pkg = reinterpret_cast<unsigned long>(package);
    EXPECT_EQ(game.notified, (std::vector<HeardMessage>{{0x50, sender, pkg}}));
    EXPECT_EQ(game.sounds, (std::vector<HeardMessage>{{0x51, sender, pkg}}));
}

TEST_F(MessageFixture, PackageInputFollowsTheEngineTargetAndCommand)
{
    package->bInputEnabled = true;
    engine.QueueMessage(FEMsg::DISABLE_PACKAGE_INPUT, nullptr, package, FETargetObject(FETarget_Engine), 0);
    engine.ProcessMessageQueue();
    EXPECT_FALSE(package->bInputEnabled);
    // Sent while input is off, so an engine that took any unknown id for "enable" would be caught
    // here.
    engine.QueueMessage(FEHash("SOMETHING_ELSE"), nullptr, package, FETargetObject(FETarget_Engine), 0);
    engine.ProcessMessageQueue();
    EXPECT_FALSE(package->bInputEnabled);
    engine.QueueMessage(FEMsg::ENABLE_PACKAGE_INPUT, nullptr, package, FETargetObject(FETarget_Engine), 0);
    engine.ProcessMessageQueue();
    EXPECT_TRUE(package->bInputEnabled);

    package->Responses.AddTail(NewResponse(0x60, {{0x101, 0, 0}}));
    // Command 0x101 turns the input off within the call. Unlike the messages above it needs no
    // pass over the queue.
    engine.ProcessGlobalMessage(package, 0x60, 0);
    EXPECT_FALSE(package->bInputEnabled);
}

TEST_F(MessageFixture, AListBoxTakesItsScrollMessages)
{
    // Built directly and not through the type library, because the test needs its own subclass in
    // the package to see the scrolling.
    ScrollRecordingList* list = new ScrollRecordingList;
    package->Objects.AddTail(list);
    // Would notify the game with 0x70 if it ran. The list uses the scroll message up itself, so
    // this id must not appear, while the ordinary message 0x71 still reaches its response.
    list->Responses.AddTail(NewResponse(FEMsg::SCROLL_DOWN, {{2, 0x70, 0}}));
    list->Responses.AddTail(NewResponse(0x71, {{2, 0x71, 0}}));
    for (unsigned long msg : {FEMsg::SCROLL_DOWN, FEMsg::SCROLL_DOWN, FEMsg::SCROLL_LEFT, 0x71ul})
        engine.QueueMessage(msg, nullptr, package, list, 0);
    engine.ProcessMessageQueue();
    EXPECT_EQ(list->mRows, 2);
    EXPECT_EQ(list->mColumns, -1);
    EXPECT_EQ(HeardIds(), std::vector<unsigned long>{0x71}) << "the scroll response does not run";

    // Only a real list box scrolls: an object merely numbered as one answers for itself.
    FEObject* numbered = Make(package);
    // Changes the type number but not the C++ class. Code that cast on the number alone would
    // treat a plain image as a list box. Here the object has to run its own response, which sends
    // 0x72.
    numbered->Type = FE_List;
    numbered->Responses.AddTail(NewResponse(FEMsg::SCROLL_UP, {{2, 0x72, 0}}));
    engine.ProcessObjectMessage(numbered, package, FEMsg::SCROLL_UP, 0);
    engine.ProcessMessageQueue();
    // The notifications were not cleared since the first half, so 0x71 is still at the front.
    EXPECT_EQ(HeardIds(), (std::vector<unsigned long>{0x71, 0x72}));
}

// The queue is first in, first out and is drained until empty. Message 0x80 makes a queue 0x81 for
// b and then 0x80 for the game. After that b queues 0x82 for the game, which gives 0x80, 0x81,
// 0x80, 0x82. The second 0x80 is addressed to the game and does not run a's response again.
TEST_F(MessageFixture, MessagesQueuedDuringDeliveryArriveInTheSameCall)
{
    FEObject* a = Make(package);
    FEObject* b = Make(package);
    a->Responses.AddTail(NewResponse(0x80, {{1, 0x81, b->GUID}, {2, 0x80, 0}}));
    b->Responses.AddTail(NewResponse(0x81, {{1, 0x82, FETarget_Game}}));
    // Makes the engine report messages to the game as they are queued and as they are processed,
    // which fills the two debug lists compared below.
    engine.bDebugMessages = true;
    engine.QueueMessage(0x80, nullptr, package, a, 0);
    engine.ProcessMessageQueue();
    EXPECT_EQ(HeardIds(), (std::vector<unsigned long>{0x80, 0x82}));
    EXPECT_EQ(game.debugQueued, (std::vector<unsigned long>{0x80, 0x81, 0x80, 0x82}));
    EXPECT_EQ(game.debugProcessed, game.debugQueued) << "delivered in the order queued";
    EXPECT_EQ(engine.MsgQ.GetNumElements(), 0ul);
    // The sender of a message sent by a response is the object that owns the response, here b, not
    // whoever started the chain.
    EXPECT_EQ(game.notified[1].from, b);
}

// The first response sets the button, records it and then clears it. The order matters: 0x102
// records the button that is current at that moment, so clearing first would leave nothing of
// second to recall.
TEST_F(MessageFixture, ButtonCommandsAndRecords)
{
    FEObject* first = Make(package);
    FEObject* second = Make(package);
    package->pEnginePtr = &engine;
    package->Responses.AddTail(NewResponse(0x90, {{0x100, second->GUID, 0}, {0x102, 0, 0}, {0x100, 0, 0}}));
    engine.ProcessGlobalMessage(package, 0x90, 0);
    EXPECT_EQ(package->pCurrentButton, nullptr) << "0 clears the button";
    EXPECT_EQ(engine.RecallLastPackageButton(package->nameHash), second->GUID);
    engine.ProcessMessageQueue();
    // Setting the button queued one highlight sound with the button as its sender. Clearing it
    // with 0 adds none.
    EXPECT_EQ(game.sounds, (std::vector<HeardMessage>{{FEMsg::BUTTON_HIGHLIGHT, second, reinterpret_cast<unsigned long>(package)}}));

    package->Responses.AddTail(NewResponse(0x91, {{0x103, first->GUID, 0}}));
    // The parameter of 0x103 is a fallback GUID. The record made above still names second, so
    // first is not used yet.
    engine.ProcessGlobalMessage(package, 0x91, 0);
    EXPECT_EQ(package->pCurrentButton, second) << "the recorded button wins over the fallback";
    // Replaces the record with a GUID that no object has, which forces the lookup to fail and the
    // fallback to be taken.
    engine.RecordLastPackageButton(package->nameHash, 0x7FFFFFFF);
    engine.ProcessGlobalMessage(package, 0x91, 0);
    EXPECT_EQ(package->pCurrentButton, first) << "a recorded button that is gone gives the fallback";
    package->Responses.AddTail(NewResponse(0x92, {{0x100, 0x7FFFFFFF, 0}}));
    engine.ProcessGlobalMessage(package, 0x92, 0);
    EXPECT_EQ(package->pCurrentButton, first) << "a GUID that names nothing does nothing";
    engine.ProcessMessageQueue();
}

TEST_F(MessageFixture, PackageCommandsAreQueuedWithTheControllersOfThePackage)
{
    package->Controllers = 0x1;
    package->Responses.AddTail(NewResponse(0xA0, {{0x201, 0, 0}, {0x2C0, 0, 0}}));
    package->Responses.AddTail(NewResponse(0xA1, {{0x202, 0, 0}}));
    package->FindResponse(0xA0)->pResponseList[0].SetParam("Options");
    package->FindResponse(0xA1)->pResponseList[0].SetParam("Join");
    // The controller mask passed here is 0, so the push takes the package's own Controllers, 0x1.
    // The command waits in PackageCommands, where the test reads it without carrying it out.
    engine.ProcessGlobalMessage(package, 0xA0, 0);
    ASSERT_EQ(engine.PackageCommands.GetNumElements(), 1ul);
    const FEPackageCommand* push = static_cast<FEPackageCommand*>(engine.PackageCommands.GetHead());
    EXPECT_EQ(push->iCommand, FEPC_Push);
    EXPECT_STREQ(push->name, "Options");
    EXPECT_EQ(push->uControlMask, 0x1ul);
    EXPECT_EQ(push->pPackage, package);
    // The old mask moves to OldControllers while the push is still waiting, so the package gives
    // up its controllers before the new one exists.
    EXPECT_EQ(package->Controllers, 0ul) << "the package loses its controllers at once";
    EXPECT_EQ(package->OldControllers, 0x1ul);
    EXPECT_STREQ(engine.RecallPackageMarker(), "Main");
    // Recalling a marker uses it up, so the second call finds none.
    EXPECT_EQ(engine.RecallPackageMarker(), nullptr);

    engine.PackageCommands.Purge();
    // A mask in the call is used bit by bit: 0x5 has bits 0 and 2 set and gives one push for 0x1
    // and another for 0x4, lowest bit first.
    engine.ProcessGlobalMessage(package, 0xA1, 0x5);
    ASSERT_EQ(engine.PackageCommands.GetNumElements(), 2ul) << "one push per controller in the mask";
    EXPECT_EQ(static_cast<FEPackageCommand*>(engine.PackageCommands.GetHead())->uControlMask, 0x1ul);
    EXPECT_EQ(static_cast<FEPackageCommand*>(engine.PackageCommands.GetTail())->uControlMask, 0x4ul);

    // A copied response owns its own copy of the package name.
    FEMessageResponse copy(*package->FindResponse(0xA1));
    EXPECT_STREQ(copy.pResponseList[0].GetStringParam(), "Join");
    // Equal text at different addresses shows a real copy. With a shared pointer, changing or
    // freeing one response's name would affect the other.
    EXPECT_NE(copy.pResponseList[0].GetStringParam(), package->FindResponse(0xA1)->pResponseList[0].GetStringParam());
}

// Counts first, then sizes the lists, then fills them. FECountMsgs counts objects per message and
// not responses: a answers 0xB0 twice and counts once, while 0xB1 is answered by a and c and
// counts 2. Responses without commands are enough, as only their ids matter.
TEST_F(MessageFixture, TargetListsAreBuiltFromTheObjectsResponses)
{
    FEObject* a = Make(package);
    FEObject* b = Make(package);
    FEObject* c = Make(package);
    a->Responses.AddTail(NewResponse(0xB0, {}));
    a->Responses.AddTail(NewResponse(0xB0, {}));  // a second response to the same id is never run
    a->Responses.AddTail(NewResponse(0xB1, {}));
    c->Responses.AddTail(NewResponse(0xB1, {}));
    (void)b;

    FECountMsgs count;
    package->ForAllObjects(count);
    ASSERT_EQ(count.NumMsgs, 2ul);
    EXPECT_EQ(count.pMsgIDs[0], 0xB0ul);
    EXPECT_EQ(count.pCounts[0], 1ul);
    EXPECT_EQ(count.pMsgIDs[1], 0xB1ul);
    EXPECT_EQ(count.pCounts[1], 2ul);

    package->SetNumMsgTargets(count.NumMsgs);
    // Room for one object is one too few for 0xB1, so appending c has to enlarge that list to the
    // 2 checked below.
    for (unsigned long i = 0; i < count.NumMsgs; ++i) {
        package->pMsgTargets[i].MsgID = count.pMsgIDs[i];
        package->pMsgTargets[i].Allocate(1);  // grows as the objects are appended
    }
    FEBuildMsgs build(package);
    package->ForAllObjects(build);
    const FEMsgTargetList* both = package->GetMessageTargets(0xB1);
    ASSERT_NE(both, nullptr);
    ASSERT_EQ(both->Count, 2ul);
    // Targets keep the order of the objects in the package, a before c.
    EXPECT_EQ(both->pTargets[0], a);
    EXPECT_EQ(both->pTargets[1], c);
    EXPECT_EQ(both->Alloc, 2ul);
    EXPECT_EQ(package->GetMessageTargets(0xB0)->Count, 1ul);
    // A message without a list gives null and not an empty list, so callers have to test the
    // pointer.
    EXPECT_EQ(package->GetMessageTargets(0xB2), nullptr);
}
