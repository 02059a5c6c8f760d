// Branches, with blocks and targets, the timeline's play and stop, host
// commands, trace output and try/catch/finally.
#include <cstdarg>
#include <cstdio>

#include "FytClipScriptFixture.h"
#include "fyt/script/FytScriptOps.h"

namespace {

// The host hooks are plain functions with no fixture to write to, so their calls are gathered here
// in order. SetUp empties the list, or one test would see the calls of another.
std::vector<std::string> gFytHostCalls;

void FytRecordCommand(const char* command, const char* parameters)
{
    gFytHostCalls.push_back(std::string("command ") + command + " " + parameters);
}

void FytRecordPrint(const char* format, ...)
{
    char text[256];
    va_list args;
    va_start(args, format);
    std::vsnprintf(text, sizeof text, format, args);
    va_end(args);
    // The raw format is kept beside the finished text, so a test can see that script text arrives
    // as an argument and is not itself used as the format.
    gFytHostCalls.push_back(std::string("print ") + format + "|" + text);
}

class FytControlOpsTest : public FytClipScriptTest {
protected:
    void SetUp() override
    {
        FytClipScriptTest::SetUp();
        gFytHostCalls.clear();
        gFytFuncs.pfnCommand = FytRecordCommand;
        gFytFuncs.pfnDebugPrint = FytRecordPrint;
    }
};

TEST_F(FytControlOpsTest, Branches)
{
    // The two ways return different texts, so a branch wrongly taken or missed shows in the
    // result.
    EXPECT_EQ(Eval("Push 1\nBranchIfTrue yes\nPush \"no\"\nReturn\nyes:\nPush \"yes\"\nReturn"), "s:yes");
    EXPECT_EQ(Eval("Push 0\nBranchIfTrue yes\nPush \"no\"\nReturn\nyes:\nPush \"yes\"\nReturn"), "s:no");
    EXPECT_EQ(Eval("Push 0\nBranchIfFalse yes\nPush \"no\"\nReturn\nyes:\nPush \"yes\"\nReturn"), "s:yes");
    EXPECT_EQ(Eval("BranchAlways on\nPush \"skipped\"\nReturn\non:\nPush 2\nReturn"), "i:2");
    // A loop: count down from 3, adding each to a total.
    EXPECT_EQ(Eval(R"(
        Push "n", 3
        SetVariable
        Push "t", 0
        SetVariable
    top:
        Push "t"
        PushStringGetVar "t"
        PushStringGetVar "n"
        Add2
        SetVariable
        Push "n"
        PushStringGetVar "n"
        Decrement
        SetVariable
        PushStringGetVar "n"
        BranchIfTrue top
        PushStringGetVar "t"
        Return
    )",
                   root),
              "i:6");
}

TEST_F(FytControlOpsTest, WithAndSetTarget)
{
    // With on an undefined value skips the block.
    EXPECT_EQ(Eval("PushUndefined\nWith end\nPush \"inside\"\nReturn\nend:\nPush \"skipped\"\nReturn", root),
              "s:skipped");
    // With on a value that is no object runs the block against the context.
    SetMember(root, "v", Str("context"));
    EXPECT_EQ(Eval("Push 5\nWith end\nPushStringGetVar \"v\"\nReturn\nend:", root), "s:context");
    // Set-target to a path that names nothing leaves the context in force.
    EXPECT_EQ(Eval("SetTarget \"ghost\"\nPushStringGetVar \"v\"\nReturn", root), "s:context");
    // The same name now has a different value in the menu clip and in the root, so the text read
    // tells which clip was the target.
    SetMember(menu, "v", Str("menu"));
    EXPECT_EQ(Eval("SetTarget \"menu/\"\nPushStringGetVar \"v\"\nReturn", root), "s:menu");
    // An empty path ends the earlier target and goes back to the clip the code runs in.
    EXPECT_EQ(Eval("SetTarget \"menu\"\nSetTarget \"\"\nPushStringGetVar \"v\"\nReturn", root), "s:context");
    EXPECT_EQ(Eval("SetTarget \"..\"\nPushStringGetVar \"v\"\nReturn", menu), "s:context");
    EXPECT_EQ(Eval("Push \"menu\"\nSetTarget2\nPushStringGetVar \"v\"\nReturn", root), "s:menu");
    QxStringC path;
    getName(menu, path);
    // A text is resolved as a path. The name menu finds the clip, while v holds the text context,
    // which names nothing and gives undefined. An object that is no clip gives an empty text
    // instead.
    EXPECT_EQ(Eval("Push \"menu\"\nTargetPath\nReturn", root), std::string("s:") + path.c_str());
    EXPECT_EQ(Eval("PushStringGetVar \"v\"\nTargetPath\nReturn", root), "undefined") << "a text names no object";
    EXPECT_EQ(Eval("Push 0\nInitObject\nTargetPath\nReturn", root), "s:") << "an object that is no clip";
    EXPECT_EQ(Eval("Push \"ghost\"\nTargetPath\nReturn", root), "undefined");
}

TEST_F(FytControlOpsTest, ClipsAreClonedBesideTheirSourceAndRemoved)
{
    FytActionInterpreter& in = gFytActionInterpreter;
    // The operands are the source path, the new name and the depth, with the depth on top.
    RunFrame("Push \"menu\", \"copy\", 5\nCloneSprite\nPush \"_root\", \"orphan\", 6\nCloneSprite", root);
    EXPECT_EQ(Eval("PushStringGetVar \"copy\"\nTypeOf\nReturn", root), "s:movieclip");
    EXPECT_EQ(Member(root, "orphan"), nullptr) << "a clip without a parent is not copied";
    FytValue* copy = Member(root, "copy");
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(static_cast<FytCIH*>(copy)->GetCharacterInst()->GetDepth(), 5);

    // Members of the init object are copied onto the clone. The test still owns the object
    // afterwards and releases it.
    FytObject* init = MakeObject();
    SetMember(init, "speed", Int(4));
    FytValue* clone = _doCloneSprite(root, nullptr, menu, Str("fast"), 7, init);
    ASSERT_TRUE(clone->isCIH(false));
    EXPECT_EQ(Show(Member(clone, "speed")), "i:4");
    init->Release();

    RunFrame("Push \"copy\"\nRemoveSprite", root);
    EXPECT_EQ(Eval("PushStringGetVar \"copy\"\nTypeOf\nReturn", root), "s:undefined");
    // The refused copy of the root must take its three operands off the stack as well.
    EXPECT_EQ(in.stackCount(), 0);
}

TEST_F(FytControlOpsTest, PlayStartsTheTargetWhileStopStopsTheCodesClip)
{
    FytCharacterSpriteInstBase* rootSprite = root->GetSpriteInstBase();
    FytCharacterSpriteInstBase* menuSprite = menu->GetSpriteInstBase();
    // Both clips start in the opposite state to the one expected, so each instruction has to act.
    // If Stop followed the target like Play, the menu would end up stopped and the root still
    // playing.
    rootSprite->SetIsPlaying(true);
    menuSprite->SetIsPlaying(false);
    RunFrame("SetTarget \"menu\"\nPlay\nStop", root);
    EXPECT_TRUE(menuSprite->GetIsPlaying());
    EXPECT_FALSE(rootSprite->GetIsPlaying());
}

TEST_F(FytControlOpsTest, HostCommandsAndTrace)
{
    // Only a URL with the exact prefix FSCommand: becomes a host command, with the rest as its
    // name and the second operand as its parameters. The lower-case prefix and the web address
    // record nothing.
    RunFrame(R"(
        GetUrl "FSCommand:quit", "now"
        GetUrl "fscommand:x", "w"
        GetUrl "http://elsewhere", "w"
        Push "FSCommand:pause", "menu"
        GetUrl2
        Push "hello"
        Trace
    )",
             root);
    const std::vector<std::string> expected = {"command quit now", "command pause menu",
                                               "print FytTrace: %s\n|FytTrace: hello\n"};
    EXPECT_EQ(gFytHostCalls, expected);
}

TEST_F(FytControlOpsTest, StartDragTakesItsLimitsOnlyWhenAllSevenValuesAreThere)
{
    // The top three values are the same in both runs; what lies beneath them decides. Here two
    // numbers are too few for limits, so both stay and 2 is returned. With four or more, seven
    // values are taken and the 9 is left.
    EXPECT_EQ(Eval("Push 1, 2, false, true, \"menu\"\nStartDragMovie\nReturn", root), "i:2")
        << "five values: target, lock and flag taken, nothing read below";
    EXPECT_EQ(Eval("Push 9, 1, 2, 3, 4, false, true, \"menu\"\nStartDragMovie\nReturn", root), "i:9");
}

FytValue* FytVariablesText(const char* url)
{
    gFytHostCalls.push_back(std::string("load ") + url);
    // The text is in URL form: a plus sign stands for a space and %41 for the letter A. The pair
    // with an empty name must be passed over.
    return FytString::Create("a=1&b=two+words&=skipped&c=%41&menu:d=deep");
}

TEST_F(FytControlOpsTest, GetUrl2LoadsVariablesIntoTheTarget)
{
    gFytFuncs.pfnLoadVariables = FytVariablesText;
    RunFrame("Push \"vars.txt\", \"menu\"\nGetUrl2", root);
    EXPECT_EQ(gFytHostCalls, std::vector<std::string>{"load vars.txt"});
    EXPECT_EQ(Var(menu, "a"), "s:1");
    EXPECT_EQ(Var(menu, "b"), "s:two words");
    EXPECT_EQ(Var(menu, "c"), "s:A");
    EXPECT_EQ(Var(menu, ""), "(none)");
    // The hook is taken out again so that later tests do not load through it.
    gFytFuncs.pfnLoadVariables = nullptr;
}

class FytSkipTraceTest : public FytControlOpsTest {
protected:
    FytInitParmsT Params() const override
    {
        FytInitParmsT p;
        p.bSkipTraceBytecodes = true;
        return p;
    }
};

TEST_F(FytSkipTraceTest, TraceStartSkipsTheTraceCode)
{
    // The 0 is the argument count of the trace call. It has to come off even when the jump is
    // taken, or Return would give 0 instead of 7.
    EXPECT_EQ(Eval("Push 7, 0\nTraceStart after\nPush \"x\"\nTrace\nafter:\nReturn"), "i:7")
        << "the call set-up's count is taken off, the trace code skipped";
    EXPECT_TRUE(gFytHostCalls.empty());
}

TEST_F(FytControlOpsTest, TraceStartWithoutSkippingRunsTheTrace)
{
    // The count 2 covers the 8 and the 9, so three values come off before the trace code runs and
    // 7 is on top again at the end.
    EXPECT_EQ(Eval("Push 7, 8, 9, 2\nTraceStart after\nPush \"x\"\nTrace\nafter:\nReturn"), "i:7");
    EXPECT_EQ(gFytHostCalls.size(), 1u);
}

TEST_F(FytControlOpsTest, TryCatchFinally)
{
    // The operands are flags, a register, a variable name and the ends of the try, catch and
    // finally blocks. Flag 0x01 means there is a catch, 0x02 a finally, and 0x04 that the value
    // goes into the register instead of the variable.
    RunFrame(R"(
        Try 0x03, 0, "e", tryEnd, catchEnd, finallyEnd
        Push "boom"
        Throw
        Push "notReached", 1
        SetVariable
    tryEnd:
        Push "caught"
        PushStringGetVar "e"
        SetVariable
    catchEnd:
        Push "finally", 1
        SetVariable
    finallyEnd:
        Push "after", 1
        SetVariable
    )",
             root);
    // Throw leaves the try block at once, so the assignment after it never runs.
    EXPECT_EQ(Var(root, "notReached"), "(none)");
    EXPECT_EQ(Var(root, "caught"), "s:boom");
    EXPECT_EQ(Var(root, "finally"), "i:1");
    EXPECT_EQ(Var(root, "after"), "i:1");

    // Without a catch the finally runs and the value stops the enclosing run.
    RunFrame(R"(
        Try 0x02, 0, null, tryEnd, catchEnd, finallyEnd
        Push "boom"
        Throw
    tryEnd:
    catchEnd:
        Push "finally2", 1
        SetVariable
    finallyEnd:
        Push "after2", 1
        SetVariable
    )",
             root);
    EXPECT_EQ(Var(root, "finally2"), "i:1");
    // The value is still pending once the finally block is done, so the run ends before the code
    // that follows it.
    EXPECT_EQ(Var(root, "after2"), "(none)");

    // A register catch; a return inside the try block continues after the statement.
    EXPECT_EQ(Eval(R"(
        Try 0x05, 1, null, tryEnd, catchEnd, catchEnd
        Push 3
        Throw
    tryEnd:
        Push "ignored"
        Return
    catchEnd:
        PushRegister 1
        Return
    )"),
              "i:3");
    // With no flags set there is neither a catch nor a finally. Return only ends the try block,
    // and its value is not the result of the script.
    EXPECT_EQ(Eval(R"(
        Try 0x00, 0, null, tryEnd, tryEnd, tryEnd
        Push "from try"
        Return
    tryEnd:
        Push "after"
        Return
    )"),
              "s:after");
    // The uncaught value from the second script must not stay pending after its run is over.
    EXPECT_EQ(gFytActionInterpreter.mpThrownValue, nullptr);
}

TEST_F(FytControlOpsTest, AFinallyThatThrowsReplacesThePendingValue)
{
    // The run is driven by hand, so that the pending value can be looked at before
    // CleanupAfterExecution.
    FytActionInterpreter& in = gFytActionInterpreter;
    FytPreparedStream& p = Prepare(R"(
        Try 0x02, 0, null, tryEnd, tryEnd, finallyEnd
        Push "first"
        Throw
    tryEnd:
        Push "second"
        Throw
    finallyEnd:
    )");
    FytActionSetup setup;
    void* token = in.PrepareForExecution(&setup);
    in.runStream(p.Start(), root, -1, nullptr);
    // There is one slot for a pending value: first waits there while the finally block runs, and
    // second takes its place.
    ASSERT_NE(in.mpThrownValue, nullptr);
    EXPECT_EQ(Text(in.mpThrownValue), "second");
    in.CleanupAfterExecution(token, &setup);
}

}  // namespace
