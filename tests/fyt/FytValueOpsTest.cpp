// The opcodes that compute values: one table of operands, opcode and result.
#include <cstdio>

#include "FytScriptClips.h"
#include "FytScriptFixture.h"

namespace {

// One row: the version rule to run under, the code, and the text that Eval must give.
struct FytValueCase {
    long version;
    // Operands are pushed from left to right, so the last is on top and is the right-hand one: 7,
    // 2 and Divide give 3.5. The Return is added by the test.
    const char* code;  // pushes the operands and runs the opcode
    const char* result;
};

// Integers wrap at 32 bits, so 65536 times 65536 gives 0. Shift counts repeat after 64: 64 shifts
// by nothing, while 40 shifts every bit out and leaves -1 for a negative number. Equals2 takes the
// integer 3 and 3.0004 as equal but not the floats 3.0 and 3.0004, and it heeds the case of
// strings where StrictEquals does not. SubString counts from 1, treats 0 as 1 and takes the rest
// for a length of -1. AsciiToChar keeps the low byte: 321 less 256 is 65, an A.
const FytValueCase kFytValueCases[] = {
    // Typed addition and the version rule.
    {7, "Push 1, undefined\nAdd2", "undefined"},
    {7, "Push \"a\", undefined\nAdd2", "s:aundefined"},
    {6, "Push 1, undefined\nAdd2", "i:1"},
    {7, "Push 2147483647, 1\nAdd2", "i:-2147483648"},
    {7, "Push 1, true\nAdd2", "i:2"},
    {7, "Push 1, 0.5\nAdd2", "f:1.5"},
    // The first action set's arithmetic.
    {7, "Push 7, 0\nDivide", "undefined"},
    {7, "Push 7, 0\nModulo", "undefined"},
    {7, "Push 7, 2\nDivide", "f:3.5"},
    {7, "Push 7, 2\nModulo", "f:1"},
    {7, "Push 2147483647, 1\nAdd", "i:-2147483648"},
    {7, "Push 65536, 65536\nMultiply", "i:0"},
    {7, "Push 3, 3.0004\nEquals", "b:true"},
    {7, "Push 2, 3\nLessThan", "b:true"},
    {7, "Push 1, undefined\nSubtract", "undefined"},
    // Bit operations: counts of 32 to 63 shift every bit out.
    {7, "Push 1, 32\nBitLShift", "i:0"},
    {7, "Push -8, 40\nBitRShift", "i:-1"},
    {7, "Push 8, 33\nBitRShift", "i:0"},
    {7, "Push -8, 1\nBitRShift", "i:-4"},
    {7, "Push 1, 64\nBitLShift", "i:1"},
    {7, "Push 12, 10\nBitAnd", "i:8"},
    {7, "Push 12, 10\nBitXor", "i:6"},
    // Typed and strict equality.
    {7, "Push 3, 3.0004\nEquals2", "b:true"},
    {7, "Push 3.0, 3.0004\nEquals2", "b:false"},
    {7, "Push \"3\", 3\nEquals2", "b:true"},
    {7, "Push \"3.0001\", 3\nEquals2", "b:true"},
    {7, "Push \"abc\", \"ABC\"\nEquals2", "b:false"},
    {7, "Push \"abc\", \"ABC\"\nStrictEquals", "b:true"},
    {7, "Push true, 1\nEquals2", "b:true"},
    {7, "Push \"true\", true\nEquals2", "b:false"},
    {7, "Push undefined, undefined\nEquals2", "b:true"},
    {7, "Push 1, undefined\nEquals2", "b:false"},
    {7, "Push 1, \"1\"\nStrictEquals", "b:false"},
    // Ordering.
    {7, "Push \"abc\", \"abd\"\nLessThan2", "b:true"},
    {7, "Push \"abc\", 3\nLessThan2", "undefined"},
    {7, "Push \"abc\", 3\nGreater", "b:false"},
    {7, "Push 4, \"abc\"\nGreater", "b:true"},
    {7, "Push 2.5, 3\nLessThan2", "b:true"},
    // Conversions and type names.
    {7, "Push \"1.5\"\nToNumber", "f:1.5"},
    {7, "Push \"12\"\nToNumber", "i:12"},
    {7, "Push \"x1\"\nToNumber", "undefined"},
    {7, "Push 2.75\nToInteger", "i:2"},
    {7, "Push 12\nToString", "s:12"},
    {7, "PushNULL\nTypeOf", "s:undefined"},
    {7, "Push 1\nTypeOf", "s:number"},
    {7, "Push \"a\"\nTypeOf", "s:string"},
    {7, "Push true\nTypeOf", "s:boolean"},
        {7, "Push 0\nInitObject\nTypeOf", "s:object"},
    {7, "Push 4\nIncrement", "i:5"},
    {7, "Push 0.5\nDecrement", "f:-0.5"},
    {7, "Push undefined\nIncrement", "undefined"},
    // Strings.
    {7, "Push \"hello\", 0, 2\nSubString", "s:he"},
    {7, "Push \"hello\", 1, 2\nSubString", "s:he"},
    {7, "Push \"hello\", 2, -1\nSubString", "s:ello"},
    {7, "Push \"hello\", 2, 0\nSubString", "s:"},
    {7, "Push \"a\", \"b\"\nStringAdd", "s:ab"},
    {7, "Push \"hello\"\nStringLength", "i:5"},
    {7, "Push \"\xC3\xA9t\xC3\xA9\"\nStringLength", "i:3"},  // characters, as SubString counts
    {7, "Push 321\nAsciiToChar", "s:A"},
    {7, "Push \"a\", \"a\"\nStringEquals", "b:true"},
    {7, "Push \"a\", undefined\nStringEquals", "undefined"},
    {7, "Push 1, 2\nNot", "b:false"},
    // Random.
    {7, "Push undefined\nRandom", "i:0"},
    {7, "Push 0\nRandom", "i:0"},
    {7, "Push 1\nRandom", "i:0"},
};

class FytValueOpsTest : public FytScriptTest {
protected:
    void TearDown() override
    {
        // The clips are allocated from the runtime's pools, so they go before the base TearDown
        // shuts those down. Release also empties the list, which leaves the destructor nothing to
        // release again.
        clips.Release();
        FytScriptTest::TearDown();
    }
    FytScriptClips clips;
};

TEST_F(FytValueOpsTest, OperandsOpcodeAndResult)
{
    FytCIH* root = clips.Sprite();  // object literals find the Object class from a clip
    for (const FytValueCase& c : kFytValueCases) {
        // Set for each row, since the table mixes versions 6 and 7 and the global keeps its last
        // value.
        nSwfVersion = c.version;
        EXPECT_EQ(Eval(std::string(c.code) + "\nReturn", root), c.result) << c.code << " (version " << c.version << ")";
    }
}

TEST_F(FytValueOpsTest, OpcodesWithoutEffectLeaveTheirOperands)
{
    EXPECT_EQ(Eval("Push 7, 2\nBitURShift\nReturn"), "i:2");
    // Popping the top uncovers the 7, which shows that the opcode took neither operand and pushed
    // no result.
    EXPECT_EQ(Eval("Push 7, 2\nBitURShift\nPop\nReturn"), "i:7");
    EXPECT_EQ(Eval("Push \"a\", \"b\"\nStringLessThan\nReturn"), "s:b");
    EXPECT_EQ(Eval("Push 5\nMBLength\nReturn"), "i:5");
}

TEST_F(FytValueOpsTest, MissingInputsReadAsUndefinedAndOnlyWhatIsThereIsPopped)
{
    FytActionInterpreter& in = gFytActionInterpreter;
    for (const char* op : {"Add", "Add2", "Equals2", "SubString", "BitLShift", "SetMember", "GetMember", "InitObject",
                           "StrictEquals", "Random", "Trace", "Throw"}) {
        FytPreparedStream& p = Prepare(op);
        // Run on an empty stack with no bound, so an opcode that popped more than was there would
        // spoil the count checked next.
        in.runStream(p.Start(), nullptr, -1, nullptr);
        EXPECT_EQ(in.stackCount(), 0) << op;
        FytActionSetup setup;
        // The inner call is an argument and so runs first, filling setup before the cleanup uses
        // it.
        in.CleanupAfterExecution(in.PrepareForExecution(&setup), &setup);
    }
    EXPECT_EQ(Eval("Add2\nReturn"), "undefined");
    nSwfVersion = 6;
    // The 5 is on top and so is the right-hand operand; the missing left one counts as 0, and 0
    // less 5 gives -5.
    EXPECT_EQ(Eval("Push 5\nSubtract\nReturn"), "f:-5") << "one missing input is undefined, 0 before version 7";
}

// The clips' characters outlive the collection at the end of the test.
class FytTypeOfClipTest : public FytScriptTest {
protected:
    FytScriptClips clips;
};

TEST_F(FytTypeOfClipTest, TypeOfClipsByTheirCharacter)
{
    FytCIH* root = clips.Sprite();
    // Passing a name enters the clip in root's members, where the variable lookup in the code
    // below finds it.
    clips.Sprite(root, "menu");
    // Built on a text character, so it is a clip in the tree but its type name is not that of a
    // movie clip.
    clips.Make(&clips.field.base, root, "label");
    EXPECT_EQ(Eval("PushStringGetVar \"menu\"\nTypeOf\nReturn", root), "s:movieclip");
    EXPECT_EQ(Eval("PushStringGetVar \"label\"\nTypeOf\nReturn", root), "s:object");
    EXPECT_EQ(Eval("PushStringGetVar \"Math\"\nTypeOf\nReturn", root), "s:") << "the built-in objects have no type name";
    // Released here, while the runtime is still up; the destructor of clips runs only after
    // TearDown has closed the pools.
    clips.Release();
}

}  // namespace
