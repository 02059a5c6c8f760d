// Clips over time on real timelines: ticks and dirtiness, the order of
// enter-frame work, removal seen from scripts, masks, registered classes,
// button states, frame opcodes and bound text fields.
#include <gtest/gtest.h>

#include "FytPlayerFixture.h"
#include "fyt/render/FytColor.h"
#include "fyt/scene/FytActionQueue.h"
#include "fyt/script/FytScriptFunction.h"
#include "fyt/value/FytArray.h"
#include "fyt/value/FytNativeHash.h"

namespace {

// Runs clips on a real player: a test describes a movie, Show loads it, and Tick moves time on.
// Most checks go through the log that scripts write or through frame numbers.
class FytClipTimelineTest : public FytPlayerTest {
protected:
    // Loads the movie onto level 0. By the time it returns the first frame has been entered and
    // its actions have run, so tests clear the log before the tick they care about. The name is
    // "m" every time, so a second movie needs the first one retired.
    FytCIH* Show(const FytSourceMovie& movie)
    {
        Offer("m", movie);
        FytLoadAnimation("m", "_level0");
        LinkerUpdate();
        return _FytGetAnimationAtLevel(0);
    }
    // Looks in the clip's own hash and nowhere else, so a member of the prototype is not found.
    // Null when there is no hash or no entry. The result is borrowed and must not be released.
    static FytValue* Var(FytCIH* clip, const char* name)
    {
        const QxStringC key(name);
        return clip->GetNativeHash() ? clip->GetNativeHash()->Lookup(&key) : nullptr;
    }
    // A placement with a single event block. Its key code is 0, so it suits triggers other than
    // key presses.
    static FytSourceControl PlaceWithEvent(int depth, int id, const char* name, uint32_t triggers, const std::string& code)
    {
        FytSourceControl c = Place(depth, id, name);
        c.flags |= FytPlaceObjectFlags_Actions;
        c.events = std::vector<FytSourceEventBlock>{FytSourceEventBlock{triggers, 0, code}};
        return c;
    }
};

TEST_F(FytClipTimelineTest, AOneFrameMovieStaysAndGoesCleanWhileALongerOneLoops)
{
    FytCIH* level = Show(Movie({FytSourceFrame{}}));
    // With no other frame to go to, the clip stays on frame 0 and stops asking for ticks by going
    // clean.
    Tick(33);
    EXPECT_EQ(Frame(level), 0);
    EXPECT_FALSE(level->GetDirty());

    // Loading an empty name unloads the level. The old movie must be retired before Show offers
    // another one under the same name.
    FytLoadAnimation("", "_level0");
    LinkerUpdate();
    RetireMovies();
    level = Show(Movie(std::vector<FytSourceFrame>(3)));
    // Starts with the frame entered on loading, so three ticks give four entries: 0, 1, 2 and back
    // to 0.
    std::vector<long> seen{Frame(level)};
    for (int i = 0; i < 3; ++i) {
        Tick(33);
        seen.push_back(Frame(level));
    }
    EXPECT_EQ(seen, (std::vector<long>{0, 1, 2, 0}));
    EXPECT_TRUE(level->GetDirty());
}

TEST_F(FytClipTimelineTest, APrototypeEnterFrameRunsBeforeThePlacementAction)
{
    // Gives every movie clip an onEnterFrame through MovieClip.prototype, so the clip m gets it
    // without having a member of its own.
    const std::string setProto = R"(
        PushStringGetVar "MovieClip"
        Push "prototype"
        GetMember
        Push "onEnterFrame"
        DefineFunction "", (), fEnd
        GetUrl "FSCommand:log", "member"
    fEnd:
        SetMember
    )";
    // Trigger 0x2 is the enter-frame block. It logs "place", the prototype's function "member",
    // and so the log shows their order.
    FytCIH* level = Show(Movie({FytSourceFrame{{FytDoAction(setProto), PlaceWithEvent(1, 1, "m", 0x2, "GetUrl \"FSCommand:log\", \"place\"")}},
                                FytSourceFrame{}},
                               {Sprite({FytSourceFrame{}})}));
    (void)level;
    log.clear();
    Tick(33);
    // The levels run the prototype's member too; the clip's own member comes right before its placement action.
    EXPECT_NE(log.find("member place "), std::string::npos) << log;
    // The first and last match are the same one, so the block ran once. That "place" occurs at all
    // is checked just before.
    EXPECT_EQ(log.find("place"), log.rfind("place"));
}

TEST_F(FytClipTimelineTest, PlacementEventsByKindKeyPressByTheWordsTopBits)
{
    FytSourceControl place = Place(1, 1, "m");
    place.flags |= FytPlaceObjectFlags_Actions;
    // The blocks keep this order in the clip's action list, so the roll-over block is index 2
    // there, as the queue check below expects.
    place.events = std::vector<FytSourceEventBlock>{
        FytSourceEventBlock{0x20000, 5, "GetUrl \"FSCommand:log\", \"key\""},
        FytSourceEventBlock{0x200, 0, "GetUrl \"FSCommand:log\", \"initialize\""},
        FytSourceEventBlock{0x2000, 0, "GetUrl \"FSCommand:log\", \"over\""}};
    // The frame's own action is queued when the frame is entered, after the placement ran its initialize block.
    Show(Movie({FytSourceFrame{{place, Log("frame")}}, FytSourceFrame{}}, {Sprite({FytSourceFrame{}})}));
    EXPECT_EQ(log, "initialize frame ");
    FytCIH* m = Clip("m");
    ASSERT_NE(m, nullptr);
    FytActionQueueC& queue = *Pool()->mpFytActionPool;
    // The key code sits in the word from bit 17 up: 5 << 17 with the low bit set matches the block
    // made for key 5.
    EXPECT_TRUE(m->queueClipEvents(0x20000, (5u << 17) | 1u, true));
    EXPECT_FALSE(m->queueClipEvents(0x20000, (6u << 17) | 1u, true) && queue.GetDequeSize() > 1);
    // The word for key 6 matched no block, so the queue still holds the one action of key 5.
    EXPECT_EQ(queue.GetDequeSize(), 1);
    m->queueClipEvents(0x2000, 0, true);  // roll over goes to the back
    EXPECT_EQ(queue.GetDequeSize(), 2);
    // The roll-over's action must be the second in the queue, behind the key press, and must be
    // that block's own code.
    EXPECT_EQ(queue.GetDequeLocation(1)->action.pBlock, m->GetSpriteInstBase()->mpClipActions->aEventActions[2].actions);
    log.clear();
    Pool()->RunActions();
    EXPECT_EQ(log, "key over ");
}

TEST_F(FytClipTimelineTest, ARemovedClipRunsItsUnloadBlockThenItsOnUnloadAtOnce)
{
    // Run by the clip in its first frame, so onUnload becomes a member of the clip itself.
    const std::string member =
        "Push \"onUnload\"\nDefineFunction \"\", (), fEnd\nGetUrl \"FSCommand:log\", \"member\"\nfEnd:\nSetVariable";
    // Trigger 0x4 is the unload block. The second frame removes the clip and logs, which shows
    // whether unloading waits for the frame's actions.
    Show(Movie({FytSourceFrame{{PlaceWithEvent(1, 1, "m", 0x4, "GetUrl \"FSCommand:log\", \"block\"")}},
                FytSourceFrame{{Remove(1), Log("frame")}}, FytSourceFrame{}},
               {Sprite({FytSourceFrame{{FytDoAction(member)}}})}));
    ASSERT_NE(Clip("m"), nullptr);
    log.clear();
    Tick(33);
    // Both unload steps come before the action of the frame that removed the clip, so they are not
    // merely put behind it in the queue.
    EXPECT_EQ(log, "block member frame ");
    EXPECT_EQ(Clip("m"), nullptr);
}

TEST_F(FytClipTimelineTest, ALoadHandlerOfTheClipGoesFirstOneOfItsPrototypeLast)
{
    Show(Movie({FytSourceFrame{{Place(1, 1, "m")}}, FytSourceFrame{}}, {Sprite({FytSourceFrame{}})}));
    FytCIH* m = Clip("m");
    ASSERT_NE(m, nullptr);
    FytActionQueueC& queue = *Pool()->mpFytActionPool;
    // Puts a marker into the empty queue, a call of the undefined value, and then queues the load
    // event (0x1). Where the marker ends up tells whether the handler went in front of it or
    // behind.
    const auto queueLoadBehindAnother = [&] {
        queue.ClearActions();
        queue.AddFunctionBack(m, gpUndefinedValue, 0, 0);
        m->queueClipEvents(0x1, 0, true);
        EXPECT_EQ(queue.GetDequeSize(), 2);
    };
    // Ends in SetMember and so needs the target object on the stack already. Each use below pushes
    // a different one first: the prototype, then the clip.
    const std::string define = "Push \"onLoad\"\nDefineFunction \"\", (), e\ne:\nSetMember";
    RunFrame("PushStringGetVar \"MovieClip\"\nPush \"prototype\"\nGetMember\n" + define, m);
    queueLoadBehindAnother();
    EXPECT_EQ(queue.GetDequeLocation(0)->function.pFuncDef, gpUndefinedValue);  // the prototype's: at the back
    RunFrame("PushStringGetVar \"m\"\n" + define, _FytGetAnimationAtLevel(0));
    // Makes sure the handler is now the clip's own, since the prototype still has one too.
    ASSERT_NE(Var(m, "onLoad"), nullptr);
    queueLoadBehindAnother();
    EXPECT_EQ(queue.GetDequeLocation(1)->function.pFuncDef, gpUndefinedValue);  // the clip's own: at the front
    // The marker must not still be queued when the player runs its actions again.
    queue.ClearActions();
}

TEST_F(FytClipTimelineTest, ABoundTextFieldFollowsItsVariableAfterEachFrame)
{
    FytSourceCharacter field;
    field.type = FytCharacterType_Text;
    // The field is bound to the variable v of the clip it sits in, here the level.
    field.variable = "v";
    field.initialText = "start";
    FytCIH* level = Show(Movie({FytSourceFrame{{Place(1, 1, "t")}}, FytSourceFrame{}}, {field}));
    FytCIH* t = Clip("t");
    ASSERT_NE(t, nullptr);
    FytCharacterTextInst* text = t->GetTextInst();
    // Set by hand so that the test can see the flag go when the new text arrives.
    text->SetStateFlags(0x1);  // laid out
    EXPECT_STREQ(text->GetTextValueConst().c_str(), "start");
    // Changes the variable alone. The field is not touched until the tick, which compares and
    // copies the value.
    RunFrame("Push \"v\", \"changed\"\nSetVariable", level);
    Tick(33);
    EXPECT_STREQ(text->GetTextValueConst().c_str(), "changed");
    EXPECT_EQ(text->GetStateFlags() & 0x1, 0u);  // to be laid out again
}

TEST_F(FytClipTimelineTest, ARemovedClipHeldByAScriptReadsUndefined)
{
    // A variable, an array element and a function the clip defined hold it.
    const std::string hold = "Push \"held\"\nPushStringGetVar \"m\"\nSetVariable\n"
                             "Push \"list\"\nPushStringGetVar \"m\"\nPush 1\nInitArray\nSetVariable\n";
    // The clip defines the function but stores it on the level. The function thus outlives the
    // clip while still pointing at it.
    const std::string define = "Push \"_level0.f\"\nDefineFunction \"\", (), fEnd\nPush 1\nReturn\nfEnd:\nSetVariable";
    FytCIH* level = Show(Movie({FytSourceFrame{{Place(1, 1, "m"), FytDoAction(hold)}}, FytSourceFrame{{Remove(1)}},
                                FytSourceFrame{}},
                               {Sprite({FytSourceFrame{{FytDoAction(define)}}})}));
    // Checks that the holders really are in place before the removal; otherwise the undefined
    // values afterwards would prove nothing.
    FytValue* held = Var(level, "held");
    ASSERT_NE(held, nullptr);
    EXPECT_TRUE(held->getIsDefined());
    ASSERT_NE(Var(level, "f"), nullptr);
    Tick(33);
    EXPECT_EQ(Clip("m"), nullptr);
    // Every holder the collector sees lets go of it: the slots read the
    // undefined value itself, not an emptied clip, and the clip is freed.
    EXPECT_EQ(Var(level, "held"), gpUndefinedValue);
    FytValue* list = Var(level, "list");
    ASSERT_NE(list, nullptr);
    ASSERT_TRUE(list->isArray());
    EXPECT_EQ(list->c_array()->get(0), gpUndefinedValue);
    FytValue* f = Var(level, "f");
    ASSERT_TRUE(f && f->isScriptFunction());
    // A function keeps its clip in a typed pointer, so it gets the undefined clip instead of the
    // plain undefined value.
    EXPECT_EQ(static_cast<FytScriptFunctionBase*>(f)->mpCIH, gpUndefinedCIH);
    // No clip is left waiting for a later release.
    EXPECT_EQ(FytAnimationTarget::snDelayedReleaseCount, 0);
}

TEST_F(FytClipTimelineTest, AMaskDrawsWithAtLeastAFifthOfItsAlpha)
{
    Show(Movie({FytSourceFrame{{Place(1, 1, "a"), Place(2, 1, "b")}}, FytSourceFrame{}}, {Sprite({FytSourceFrame{}})}));
    FytCIH* a = Clip("a");
    FytCIH* b = Clip("b");
    ASSERT_TRUE(a && b);
    a->SetMask(b);
    EXPECT_EQ(a->GetMask(), b);
    // Sets the mask fully transparent. The tick raises it to a fifth of 255, which is 51.
    b->SetProceduralProperty(FytProceduralProperty_Alpha, 0.0f, true);
    Tick(33);
    EXPECT_EQ(b->GetColorMatrixConst()->scale.GetValue(FytColorValue_Alpha), 51u);
    // Taking the mask off clears both sides: a no longer has one, and b is no longer marked as
    // one.
    a->SetMask(nullptr);
    EXPECT_EQ(a->GetMask(), nullptr);
    EXPECT_FALSE(b->GetCharacterInst()->GetIsMask());
}

TEST_F(FytClipTimelineTest, ARegisteredClassBindsAnExportedSprite)
{
    // Defines a class C that logs when it is constructed, gives its prototype an onPress, and
    // calls Object.registerClass("Btn", C). Arguments are pushed last first, so C goes on the
    // stack before "Btn".
    const std::string define = R"(
        DefineFunction "C", (), cEnd
        GetUrl "FSCommand:log", "ctor"
    cEnd:
        PushStringGetVar "C"
        Push "prototype"
        GetMember
        Push "onPress"
        DefineFunction "", (), pEnd
    pEnd:
        SetMember
        PushStringGetVar "C"
        Push "Btn", 2
        PushStringGetVar "Object"
        Push "registerClass"
        CallMethod
        Pop
    )";
    // The class is registered in the first frame and the sprite placed in the second, so the link
    // exists before the clip does.
    FytSourceMovie movie = Movie({FytSourceFrame{{FytDoAction(define)}}, FytSourceFrame{{Place(1, 1, "b")}}, FytSourceFrame{}},
                                 {Sprite({FytSourceFrame{}})});
    movie.exports = {{"Btn", 1}};
    Show(movie);
    log.clear();
    Tick(33);
    // The constructor ran exactly once, from the placement alone.
    EXPECT_EQ(log, "ctor ");
    FytCIH* b = Clip("b");
    ASSERT_NE(b, nullptr);
    EXPECT_TRUE(b->GetHasClass());
    const QxStringC name("C");
    FytValue* c = gFytActionInterpreter.getVariable(_FytGetAnimationAtLevel(0), nullptr, &name, 1, 0, 0);
    // The clip inherits from C's prototype, in place of the general movie-clip prototype.
    EXPECT_EQ(b->GetNativeHash()->mp__proto__, c->GetNativeHashVirtual()->mpPrototype);
    // An onPress found through the prototype is enough to make the clip take input; it has none of
    // its own.
    EXPECT_TRUE(Pool()->mInputSet.has(b));
}

TEST_F(FytClipTimelineTest, AButtonChangesStateOnlyWhenAskedForAnotherOne)
{
    FytSourceCharacter button;
    button.type = FytCharacterType_Button;
    // Two of the three records include the Over state, so going to Over must make two children.
    button.records = {FytSourceButtonRecord{FytCharacterButtonRecordState_Up, 2, 1},
                      FytSourceButtonRecord{FytCharacterButtonRecordState_Over, 2, 1},
                      FytSourceButtonRecord{FytCharacterButtonRecordState_Over | FytCharacterButtonRecordState_Down, 2, 1}};
    FytSourceCharacter shape;
    shape.type = FytCharacterType_Shape;
    Show(Movie({FytSourceFrame{{Place(1, 1, "btn")}}}, {button, shape}));
    FytCIH* btn = Clip("btn");
    ASSERT_NE(btn, nullptr);
    btn->gotoState(FytCharacterButtonRecordState_Over);
    std::vector<int> depths;
    for (const FytCIH* c = btn->GetFirstChild(); c; c = c->mpNext) depths.push_back(c->GetRenderItem()->GetDepth());
    EXPECT_EQ(depths, (std::vector<int>{1, 2}));
    const FytCIH* first = btn->GetFirstChild();
    // Asking for the state the button is already in must not rebuild its children: the first child
    // is still the same object.
    btn->gotoState(FytCharacterButtonRecordState_Over);
    EXPECT_EQ(btn->GetFirstChild(), first);
}

TEST_F(FytClipTimelineTest, GotoFrame2TakesIntegersAndLabelPaths)
{
    FytSourceControl label;
    label.type = FytControlType_FrameLabel;
    label.label = "intro";
    std::vector<FytSourceFrame> inner(5);
    // The label is on index 3 of the inner sprite; the outer movie has none. The path "menu:intro"
    // must therefore look inside the child.
    inner[3].controls = {label};
    std::vector<FytSourceFrame> outer(5);
    outer[0].controls = {Place(1, 1, "menu")};
    FytCIH* level = Show(Movie(outer, {Sprite(inner)}));
    FytCIH* menu = Clip("menu");
    ASSERT_NE(menu, nullptr);
    struct Case {
        const char* operand;
        long levelFrame, menuFrame;
    };
    // A float names no frame; an integer n is index n - 1; a label path takes the label's frame.
    const Case cases[] = {{"3.0", 0, 0}, {"2", 1, 0}, {"\"menu:intro\"", 3, 0}};
    // The cases run one after another on the same level without a reset, so the first passes
    // because the level is still on frame 0.
    for (const Case& c : cases) {
        RunFrame(std::string("Push ") + c.operand + "\nGotoFrame2 0", level);
        EXPECT_EQ(Frame(level), c.levelFrame) << c.operand;
        // The path only says where to look up the label. The level, which runs the code, moves to
        // index 3, and menu stays on frame 0.
        EXPECT_EQ(Frame(menu), c.menuFrame) << c.operand;
    }
}

}  // namespace
