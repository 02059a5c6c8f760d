// The interpreter's value stacks: one reference per entry, guarded pops and
// refused pushes past the capacity.
#include "fyt/FytTestRuntime.h"

namespace {

// Shrinks the interpreter's stacks through Params to four data entries and two call levels, so
// that a handful of pushes reaches both limits. The tests work on the global interpreter itself:
// first its data stack and with-stack, then the indirect push that reads its constant pool.
// Reference counts show what each push and pop holds, and a recorder shows what was refused.
class FytInterpreterStackTest : public FytRuntimeTest {
protected:
    FytInitParmsT Params() const override
    {
        FytInitParmsT p;
        p.iStackSize = 4;
        p.iCallStackDepth = 2;
        return p;
    }
};

TEST_F(FytInterpreterStackTest, DataStackHoldsReferencesAndGuardsItsEnds)
{
    FytBasePtrStack<FytValue>& stack = gFytActionInterpreter.stack;
    FytObject* a = MakeObject();
    FytObject* b = MakeObject();
    stack.Push(a);
    stack.Push(b);
    EXPECT_EQ(a->getRefCount(), 2u);
    EXPECT_EQ(stack.stackAt(0), b);
    EXPECT_EQ(stack.stackAt(1), a);

    stack.Pop(3);  // fewer than three: nothing happens
    EXPECT_EQ(stack.GetCount(), 2);
    stack.SafePop(0);
    EXPECT_EQ(stack.GetCount(), 2);
    // Both entries go and b comes back once: a is left with its creator's single reference, b with
    // that plus one for the entry.
    stack.PopAndPush(2, b);
    EXPECT_EQ(stack.GetCount(), 1);
    EXPECT_EQ(stack.stackAt(0), b);
    EXPECT_EQ(a->getRefCount(), 1u);
    EXPECT_EQ(b->getRefCount(), 2u);

    FytOverflowRecorder recorder;
    FytHighwaterMemoryMetrics::sOverflowCallback = &recorder;
    // One entry is already there, so three of these pushes fit and the fourth is refused with one
    // report. a ends at 1 + 3 = 4 references: a refused push takes none.
    for (int i = 0; i < 4; ++i) stack.Push(a);
    EXPECT_EQ(stack.GetCount(), 4);
    ASSERT_EQ(recorder.reports.size(), 1u);
    EXPECT_EQ(recorder.reports[0].type, FytHighwaterMemoryMetrics::TYPE_DATASTACK_DEPTH);
    EXPECT_EQ(a->getRefCount(), 4u);
    stack.Pop(4);
    EXPECT_EQ(stack.GetCount(), 0);
    stack.Pop();  // empty: nothing happens

    FytValuePtrStack<FytValue>& with = gFytActionInterpreter.withStack;
    with.push(a);
    with.push(b);
    with.push(a);  // past the depth: refused
    EXPECT_EQ(with.GetCount(), 2);
    EXPECT_EQ(recorder.reports.back().type, FytHighwaterMemoryMetrics::TYPE_CALLSTACK_DEPTH);
    EXPECT_EQ(with.at(0), b);
    with.pop();
    with.pop();
    EXPECT_TRUE(with.empty());
    a->Release();
    b->Release();
}

TEST_F(FytInterpreterStackTest, PushOperandsResolveDictionaryEntries)
{
    FytActionInterpreter& in = gFytActionInterpreter;
    FytValue* dictionary[] = {Str("play"), Str("stop")};
    in.constantPool = {2, dictionary};
    const struct {
        FytValue* operand;
        FytValue* pushed;
    } cases[] = {
        {FytLookup::Create(1), dictionary[1]},
        {FytLookup::Create(2), gpUndefinedValue},  // past the dictionary
        {dictionary[0], dictionary[0]},
    };
    for (const auto& c : cases) {
        in.stackPushIndirect(c.operand);
        EXPECT_EQ(in.stackAt(0), c.pushed);
        in.stackPop();
    }
    // The dictionary is a local array, so the pool must let go of it before the test returns.
    in.constantPool = {0, nullptr};
}

}  // namespace
