// Music events: posting, the queue pass, priorities, expiry and the actions.
#include "PathTestSupport.h"

using namespace Path;

namespace {

using Action = MusicMapWriter::Action;

// Named variables 0..3 ("a".."d") in the basic map, and one event.
MusicMapWriter EventMap(std::vector<Action> actions, int id = 1, int priority = 0, unsigned expiry = 0)
{
    MusicMapWriter w = BasicMusicMap();
    // Indices 0 to 3 are the variables that exist. The tests pass these numbers as operands, and
    // index 4 serves as a missing variable.
    w.namedvars = {{"a", 0}, {"b", 0}, {"c", 0}, {"d", 0}};
    MusicMapWriter::Event e;
    e.eventID = id;
    e.priority = priority;
    e.expiry = expiry;
    e.actions = std::move(actions);
    w.events.push_back(e);
    return w;
}

// Event numbers should differ within one map: the tests post by number and read the queue back by
// number, and a lookup takes the last event of a repeated number.
void AddEvent(MusicMapWriter& w, std::vector<Action> actions, int id, int priority = 0, unsigned expiry = 0)
{
    MusicMapWriter::Event e;
    e.eventID = id;
    e.priority = priority;
    e.expiry = expiry;
    e.actions = std::move(actions);
    w.events.push_back(e);
}

// The right operand type stays at its default, a plain integer, so value is taken as written while
// var is the index of a variable.
Action SetVar(int var, int value) { return PathAction(PATHACT_SETVALUE, {{"towhat", value}, {"setwhat", var}}, PATH_VALUE_VARIABLE); }
// The assess code picks the kind of block: 1 tests once, 0 makes the block a loop, and Else and
// End pass 3 and 4 without operands. Comparison 1 accepts equal values; comparison 4 accepts 0, 1
// and 2 against 3 and fails at 3.
Action If(int var, int comparison, int value, int assess = 1)
{
    return PathAction(PATHACT_CONDITION, {{"value", var}, {"compareValue", value}}, PATH_VALUE_VARIABLE, PATH_VALUE_INTEGER, assess,
                      comparison);
}
Action Else() { return PathAction(PATHACT_CONDITION, {}, 0, 0, 3); }
Action End() { return PathAction(PATHACT_CONDITION, {}, 0, 0, 4); }
Action Wait(int ms) { return PathAction(PATHACT_WAITTIME, {{"millisecs", ms}}); }

// Reads the variable through slot 0 of the project table, so a project must be loaded there: call
// it before PATH_destroy, not after.
int Var(int i) { return pfstates[0]->pnamedvars[i].value; }

std::vector<unsigned> QueuedIds()
{
    std::vector<unsigned> ids;
    // eventindex is the number of queued events, so the ids come out in queue order.
    for (int i = 0; i < pfstates[0]->eventindex; ++i) ids.push_back(pfstates[0]->eventqueue[i]->eventID());
    return ids;
}

}  // namespace

TEST_F(PathEngineFixture, IfRunsItsBodyOrItsElse)
{
    for (int a : {1, 0}) {
        ASSERT_EQ(Add(EventMap({SetVar(0, a), If(0, 1, 1), SetVar(1, 10), Else(), SetVar(1, 20), End(), SetVar(2, 30)})), 0);
        MakeTrack();
        // The high byte is the project number plus one and the low bits are the event number:
        // 0x01000001 is event 1 of project 0.
        ASSERT_EQ(PATH_event(-1, 0x01000001), 0);
        ServiceAt(100);
        EXPECT_EQ(Var(1), a ? 10 : 20) << "a = " << a;
        EXPECT_EQ(Var(2), 30) << "the action after the block runs either way";
        EXPECT_EQ(pfstates[0]->eventindex, 0) << "finished";
        // Unloading lets the next round's map take slot 0, which Var reads. Without it the same
        // map would load as a second instance.
        PATH_destroy(-1);
    }
}

TEST_F(PathEngineFixture, WhileRunsOncePerMillisecond)
{
    const Action add = PathAction(PATHACT_CALC, {{"value", 0}, {"op", 1}, {"by", 1}}, PATH_VALUE_VARIABLE);
    // Assess 0 turns the condition into a loop. Variable 0 goes to 1 at 100 ms, 2 at 101 and 3 at
    // 102; by 103 the test against 3 has failed and SetVar after End has run.
    ASSERT_EQ(Add(EventMap({If(0, 4, 3, 0), add, End(), SetVar(1, 1)})), 0);
    MakeTrack();
    ASSERT_EQ(PATH_event(-1, 0x01000001), 0);
    ServiceAt(100);
    EXPECT_EQ(Var(0), 1);
    ServiceAt(100);
    EXPECT_EQ(Var(0), 1) << "never twice in one millisecond";
    ServiceAt(101);
    EXPECT_EQ(Var(0), 2);
    ServiceAt(102);
    ServiceAt(103);
    EXPECT_EQ(Var(0), 3) << "false at 3";
    EXPECT_EQ(Var(1), 1) << "after the loop";
    EXPECT_EQ(pfstates[0]->eventindex, 0);
}

TEST_F(PathEngineFixture, PriorityContestsAndExpiry)
{
    struct Case {
        int first, second;
        std::vector<unsigned> left;
    };
    // Two priorities above 0 compete: the higher stays, and a tie keeps the event posted first.
    // With 0 or -2 on one side, both events stay.
    const Case cases[] = {{3, 1, {1}}, {1, 3, {2}}, {1, 1, {1}}, {0, 3, {1, 2}}, {-2, 2, {1, 2}}};
    for (const Case& c : cases) {
        // The long wait keeps a surviving event pending, so the queue still shows the outcome
        // after the pass.
        MusicMapWriter w = EventMap({Wait(10000)}, 1, c.first);
        AddEvent(w, {Wait(10000)}, 2, c.second);
        ASSERT_EQ(Add(w), 0);
        MakeTrack();
        ASSERT_EQ(PATH_event(-1, 0x01000001), 0);
        ASSERT_EQ(PATH_event(-1, 0x01000002), 0);
        ServiceAt(50);
        EXPECT_EQ(QueuedIds(), c.left) << c.first << " then " << c.second;
        PATH_destroy(-1);
    }
    // The clock still reads 50 from the last case. 450 lies before the expiry and 600 after it
    // whether the 500 ms count from zero or from the post, and the 10 s wait cannot have ended the
    // event itself.
    ASSERT_EQ(Add(EventMap({Wait(10000)}, 1, 0, 500)), 0);
    MakeTrack();
    ASSERT_EQ(PATH_event(-1, 0x01000001), 0);
    ServiceAt(450);
    EXPECT_EQ(pfstates[0]->eventindex, 1);
    ServiceAt(600);
    EXPECT_EQ(pfstates[0]->eventindex, 0) << "expired while pending";
}

TEST_F(PathEngineFixture, PostingRefusalsAndHeapCompaction)
{
    MusicMapWriter w = EventMap({Wait(10000)}, 1);
    // With an expiry of 100 this event is gone at the 200 ms pass, while its neighbours wait on
    // and leave a gap between them.
    AddEvent(w, {Wait(10000)}, 2, 0, 100);
    AddEvent(w, {Wait(10000)}, 3);
    AddEvent(w, std::vector<Action>(100, Wait(10000)), 4);
    w.events.push_back({5, 0, 0, false, true, {Wait(1)}});
    ASSERT_EQ(Add(w), 0);
    MakeTrack();
    EXPECT_EQ(PATH_event(-1, 0x01000009), -8) << "no such event";
    EXPECT_EQ(PATH_event(-1, 0x02000001), -8) << "another project's event";
    EXPECT_EQ(PATH_event(-1, 0x01000005), -8) << "being filtered";
    for (int id : {1, 2, 3}) ASSERT_EQ(PATH_event(-1, 0x01000000u | id), 0);
    // Kept as an address only. After the pass the same storage holds event 3, so a pointer taken
    // from the queue does not stay with its event across a pass.
    PATHEVENT* second = pfstates[0]->eventqueue[1];
    ServiceAt(200);
    ASSERT_EQ(QueuedIds(), (std::vector<unsigned>{1, 3}));
    EXPECT_EQ(pfstates[0]->eventqueue[1], second) << "the later copy moved down over the expired one";
    EXPECT_EQ(PATH_clearallevents(-1), 0);
    EXPECT_EQ(pfstates[0]->eventindex, 0);

    // The queue takes 16 entries. It was cleared first, since leftover events would use up places
    // and make an earlier post fail.
    for (int i = 0; i < 16; ++i) ASSERT_EQ(PATH_event(-1, 0x01000001), 0) << i;
    EXPECT_EQ(PATH_event(-1, 0x01000001), -13) << "a full queue";
    PATH_clearallevents(-1);
    // 1220 bytes a copy: three fit the 4096-byte heap, a fourth does not.
    for (int i = 0; i < 3; ++i) ASSERT_EQ(PATH_event(-1, 0x01000004), 0) << i;
    // Three copies take 3660 bytes and a fourth would need 4880. A full heap answers -8, unlike
    // the -13 of a full queue, and leaves the three queued events in place.
    EXPECT_EQ(PATH_event(-1, 0x01000004), -8);
    EXPECT_EQ(pfstates[0]->eventindex, 3);
}

TEST_F(PathEngineFixture, CalculateOps)
{
    struct Case {
        int op, value, by, result;
    };
    // Ops 1 to 5 add, subtract, multiply, divide and take the remainder, which keeps the sign of
    // the left value: -7 gives -1. A zero divisor or an unknown op such as 9 leaves the value as
    // it was.
    const Case cases[] = {{1, 7, 3, 10}, {2, 7, 3, 4}, {3, 7, 3, 21}, {4, 7, 3, 2}, {5, 7, 3, 1}, {5, -7, 3, -1},
                          {4, 7, 0, 7},  {5, 7, 0, 7}, {9, 7, 3, 7},  {4, 7, -1, -7}};
    for (const Case& c : cases) {
        ASSERT_EQ(Add(EventMap({SetVar(0, c.value),
                                PathAction(PATHACT_CALC, {{"value", 0}, {"op", c.op}, {"by", c.by}}, PATH_VALUE_VARIABLE)})),
                  0);
        MakeTrack();
        ASSERT_EQ(PATH_event(-1, 0x01000001), 0);
        ServiceAt(10);
        EXPECT_EQ(Var(0), c.result) << c.value << " op " << c.op << " by " << c.by;
        PATH_destroy(-1);
    }
}

TEST_F(PathEngineFixture, WaitOnTimeLeftInNodeEndsWhenTheNodeEnds)
{
    // The 22 is no duration here: the right operand type makes it the code of a special value, the
    // time left in the node.
    ASSERT_EQ(Add(EventMap({PathAction(PATHACT_WAITTIME, {{"millisecs", 22}}, 0, PATH_VALUE_SPECIAL), SetVar(0, 1)})), 0);
    FakePathTrack* imp = MakeTrack();
    ASSERT_EQ(PATH_event(-1, 0x01000001), 0);
    const unsigned node = 20000;
    // Time left falls as the clock rises. A wait that compared elapsed time with a fresh reading
    // would end halfway, at 10000 ms with 10000 left; this loop catches that.
    for (unsigned ms = 0; ms < node; ms += 50) {
        imp->status.timeleftinnode = node - ms;
        ServiceAt(ms);
        ASSERT_EQ(Var(0), 0) << "still waiting at " << ms;
    }
    imp->status.timeleftinnode = 3000;  // the next node began
    ServiceAt(node);
    EXPECT_EQ(Var(0), 1);
}

TEST_F(PathEngineFixture, RandomDrawsAndSpecialOperands)
{
    EXPECT_EQ(PATHI_random(), 0x559A51EDu);
    // Starts the sequence over, so the special value 18 below consumes the same first number:
    // 0x559A51ED / 23, cut to 16 bits, is 52200. It holds as long as loading the map and making
    // the track draw nothing.
    PATHI_resetrandom();
    ASSERT_EQ(Add(EventMap({})), 0);
    MakeTrack();
    Select();
    PATHTRACK* t = Track();
    t->control = 42;
    PATHEVENT e{};
    e.expiry = 700;
    EXPECT_EQ(PATHI_getvalue(t, &e, PATH_VALUE_SPECIAL, 18), static_cast<int>((0x559A51EDu / 23) & 0xFFFF));
    struct Case {
        int code, value;
    };
    // Code 1 reads the track's control and code 5 the event's expiry, both set above. A code
    // without a meaning, such as 99, comes back as its own number.
    const Case cases[] = {{0, 0}, {1, 42}, {2, -1}, {5, 700}, {10, 1}, {15, 4096}, {17, PATHTRACK_STOPPED}, {23, 127}, {99, 99}};
    for (const Case& c : cases) EXPECT_EQ(PATHI_getvalue(t, &e, PATH_VALUE_SPECIAL, c.code), c.value) << c.code;
    EXPECT_EQ(PATHI_getvalue(t, &e, PATH_VALUE_VARIABLE, 4), 0) << "no fifth variable";
    EXPECT_EQ(PATHI_getvalue(t, &e, PATH_VALUE_INTEGER, -5), -5);
    // 12 is limited to 7 rather than cut to its low bits, which would have given 4 from three
    // bits.
    PATHI_setvalue(t, &e, PATH_VALUE_SPECIAL, 6, 12);
    EXPECT_EQ(e.priority(), 7);
    PATHI_setvalue(t, &e, PATH_VALUE_SPECIAL, 8, -5);
    EXPECT_EQ(static_cast<FakePathTrack*>(t->trackimp)->dry, 0) << "clamped";
}
