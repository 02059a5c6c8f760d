// The run loop: what bounded and unbounded runs leave, with blocks, thrown
// values, full stacks and the diagnostic call stack.
#include "FytScriptClips.h"
#include "FytScriptFixture.h"
#include "fyt/script/FytCallStack.h"

namespace {

// Runs short scripts assembled from text and checks what they leave on the interpreter's stacks
// and in clip variables.
class FytRunLoopTest : public FytScriptTest {
protected:
    void TearDown() override
    {
        // The clips are let go first, while the runtime that the base TearDown ends is still up.
        clips.Release();
        FytScriptTest::TearDown();
    }
    std::string Var(FytValue* clip, const char* name)
    {
        FytValue* v = Member(clip, name);
        // Keeps a missing member apart from one that holds undefined: the first gives "(none)",
        // the second "undefined".
        return v ? Show(v) : "(none)";
    }
    FytScriptClips clips;
};

TEST_F(FytRunLoopTest, BoundedRunsLeaveExactlyTheirResult)
{
    EXPECT_EQ(Eval("Push 5\nEnd"), "undefined") << "the end of a block without Return";
    EXPECT_EQ(Eval("Push 5"), "undefined") << "the bound reached before any End";
    EXPECT_EQ(Eval("Push 1, 2\nReturn"), "i:2");
    EXPECT_EQ(Eval("Push \"junk\", \"more\", 9\nReturn"), "i:9") << "leftovers beneath the returned value go";

    // A bound that ends inside an operand stops at the next fetch.
    FytPreparedStream& p = Prepare("PushDWord 7\nReturn");
    FytActionInterpreter& in = gFytActionInterpreter;
    // The bound of 2 falls within PushDWord. That instruction still completes, but Return is not
    // fetched, so the result is undefined and not 7.
    in.runStream(p.Start(), nullptr, 2, nullptr);
    ASSERT_EQ(in.stackCount(), 1);
    EXPECT_EQ(Show(in.stackAt(0)), "undefined");
}

TEST_F(FytRunLoopTest, AnUnboundedRunLeavesTheStackAtTheHeightItFound)
{
    FytActionInterpreter& in = gFytActionInterpreter;
    // Stands for a value of an outer caller, which the run must neither take nor bury.
    in.stackPush(Str("caller"));
    FytCIH* root = clips.Sprite();
    // Return ends the run before Push 4, and the numbers beneath "x" are dropped too, so the
    // height is 1 again.
    RunFrame("Push 1, 2, 3\nPush \"x\"\nReturn\nPush 4", root);
    ASSERT_EQ(in.stackCount(), 1);
    EXPECT_EQ(Show(in.stackAt(0)), "s:caller");
    EXPECT_EQ(in.thisStack.GetCount(), 0) << "the context pushed as this is popped again";
}

TEST_F(FytRunLoopTest, AWithBlockEndsWhereItsBodyBranchesTo)
{
    FytCIH* root = clips.Sprite();
    FytObject* o = MakeObject();
    SetMember(o, "x", Str("inner"));
    SetMember(root, "o", o);
    // Taken after the clip has its reference, so that a hold left behind by With would show as a
    // difference.
    const uint32_t refs = o->getRefCount();
    RunFrame(R"(
        PushStringGetVar "o"
        With end
        Push "seen"
        PushStringGetVar "x"
        SetVariable
        BranchAlways end
        Push "skipped"
        Pop
    end:
        Push "after"
        PushStringGetVar "x"
        SetVariable
    )",
             root);
    EXPECT_EQ(Var(o, "seen"), "s:inner") << "inside the block names resolve in the with object";
    // The clip has no x, but the assignment did run, so the variable exists and holds undefined.
    EXPECT_EQ(Var(root, "after"), "undefined") << "after its end they resolve in the clip";
    EXPECT_EQ(o->getRefCount(), refs) << "the with object was released";
    o->Release();
}

TEST_F(FytRunLoopTest, AThrownValueStopsEveryRunUntilTheTopLevelDropsIt)
{
    FytCIH* root = clips.Sprite();
    FytActionInterpreter& in = gFytActionInterpreter;
    FytPreparedStream& p = Prepare(R"(
        Push "before", 1
        SetVariable
        Try 0, 0, null, tryEnd, catchEnd, finallyEnd
        Push "boom"
        Throw
        Push "inner", 1
        SetVariable
    tryEnd:
    catchEnd:
    finallyEnd:
        Push "after", 1
        SetVariable
    )");
    FytActionSetup setup;
    // Preparation and cleanup are called by hand, because the thrown value must be looked at
    // between the run and the cleanup that drops it.
    void* token = in.PrepareForExecution(&setup);
    in.runStream(p.Start(), root, -1, nullptr);
    ASSERT_NE(in.mpThrownValue, nullptr);
    EXPECT_EQ(Text(in.mpThrownValue), "boom");
    EXPECT_EQ(in.stackCount(), 0);
    in.CleanupAfterExecution(token, &setup);
    EXPECT_EQ(in.mpThrownValue, nullptr);
    // Only the statement ahead of the Try took effect. The throw ends the body before "inner", and
    // the outer run stops as well instead of going on to "after".
    EXPECT_EQ(Var(root, "before"), "i:1");
    EXPECT_EQ(Var(root, "inner"), "(none)");
    EXPECT_EQ(Var(root, "after"), "(none)");

    RunFrame("Push \"next\", 1\nSetVariable", root);
    EXPECT_EQ(Var(root, "next"), "i:1") << "the next top-level run is normal";
}

class FytSmallStackTest : public FytRunLoopTest {
protected:
    FytInitParmsT Params() const override
    {
        FytInitParmsT p;
        // Room for eight values and two nested calls, so a few pushes are enough to reach either
        // limit.
        p.iStackSize = 8;
        p.iCallStackDepth = 2;
        return p;
    }
};

TEST_F(FytSmallStackTest, AFullStackStopsTheRunAndIsReported)
{
    FytOverflowRecorder recorder;
    FytHighwaterMemoryMetrics::sOverflowCallback = &recorder;
    FytCIH* root = clips.Sprite();
    FytActionInterpreter& in = gFytActionInterpreter;
    // Ten values cannot fit in eight slots, so the run ends in the first Push and never reaches
    // the assignment. An overflow is reported through the callback and leaves no thrown value.
    RunFrame("Push 1, 2, 3, 4, 5, 6, 7, 8, 9, 10\nPush \"reached\", 1\nSetVariable", root);
    EXPECT_EQ(Var(root, "reached"), "(none)");
    EXPECT_EQ(in.stackCount(), 0);
    EXPECT_EQ(in.mpThrownValue, nullptr);
    ASSERT_FALSE(recorder.reports.empty());
    EXPECT_EQ(recorder.reports[0].type, FytHighwaterMemoryMetrics::TYPE_DATASTACK_DEPTH);

    // Nested runs, each pushing its context as this, overflow the this stack.
    recorder.reports.clear();
    FytPreparedStream& p = Prepare("Push \"deep\", 1\nSetVariable");
    // Two pushes fill the this stack up to its depth of 2, in place of real nested calls. The push
    // made by runStream is then the one refused, and its script does not run.
    ASSERT_TRUE(in.thisStack.push(root));
    ASSERT_TRUE(in.thisStack.push(root));
    in.runStream(p.Start(), root, -1, nullptr);
    EXPECT_EQ(in.thisStack.GetCount(), 2) << "a refused push is not popped";
    EXPECT_EQ(Var(root, "deep"), "(none)");
    // These match the two pushes made by hand above.
    in.thisStack.pop();
    in.thisStack.pop();
    ASSERT_FALSE(recorder.reports.empty());
    EXPECT_EQ(recorder.reports[0].type, FytHighwaterMemoryMetrics::TYPE_CALLSTACK_DEPTH);
    FytActionSetup setup;
    // The bare runStream had no top-level cleanup, so an empty pair is run here.
    // PrepareForExecution is an argument and therefore fills setup before the cleanup uses it.
    in.CleanupAfterExecution(in.PrepareForExecution(&setup), &setup);
}

TEST_F(FytRunLoopTest, TheCallStackRecordsUpToItsCapacity)
{
    FytCallStack calls(2);
    EXPECT_STREQ(calls.Top().file, "<native>") << "an empty call stack gives item 0";
    calls.Push("a", "f.swf", nullptr, "A");
    calls.Push("b", nullptr, nullptr, nullptr);
    calls.Push("c", nullptr, nullptr, nullptr);  // counted, not recorded
    EXPECT_EQ(calls.mCount, 3);
    // The count of 3 is beyond the two recorded items, so Top gives "a" and not "b", the last one
    // recorded.
    EXPECT_STREQ(calls.Top().function, "a") << "past the capacity Top falls back to item 0";
    calls.Pop();
    // The count is back to 2, within the capacity, so the record of "b" is found again. Counting
    // the unrecorded push is what keeps later pops in step.
    EXPECT_STREQ(calls.Top().function, "b");
    calls.Pop();
    EXPECT_STREQ(calls.Top().function, "a");
    calls.Pop();
    // A pop on an empty stack must leave the count at 0; going below would put later pushes out of
    // step.
    calls.Pop();  // unmatched
    EXPECT_EQ(calls.mCount, 0);
    EXPECT_STREQ(calls.Top().file, "<native>");
}

}  // namespace
