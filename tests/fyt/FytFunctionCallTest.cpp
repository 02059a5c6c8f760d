// Script functions, calls, construction and the class operators.
#include <string>

#include "FytClipScriptFixture.h"
#include "fyt/scene/FytAnimationTarget.h"
#include "fyt/script/FytClassModel.h"
#include "fyt/script/FytIntervalTimer.h"
#include "fyt/script/FytScriptFunction.h"
#include "fyt/value/FytArray.h"
#include "fyt/value/FytBuiltIns.h"
#include "fyt/value/FytGC.h"

namespace {

// Runs short assembled scripts on the clips root and menu and checks the value they return or the
// variables they leave. Eval returns the result of code ending in Return as text, with a prefix
// for its type such as i: or s:, while RunFrame is for code whose effects are read afterwards
// through Var or Member. Call operands go on the stack last argument first, then the count, then
// the function's name; a method call puts the object and the method name after the count. Tests
// that need the returned object itself run the stream between PrepareForExecution and
// CleanupAfterExecution.
class FytFunctionCallTest : public FytClipScriptTest {};

TEST_F(FytFunctionCallTest, ArgumentsMissingAreUndefinedAndExtrasAreDropped)
{
    // Returns a joined to the types of b and c, so a missing parameter appears in the result as
    // the word "undefined".
    const std::string f = R"(
        DefineFunction "f", ("a", "b", "c"), fEnd
        PushStringGetVar "a"
        PushStringGetVar "b"
        TypeOf
        Add2
        PushStringGetVar "c"
        TypeOf
        Add2
        Return
    fEnd:
    )";
    // Missing parameters are locals holding undefined, hiding the clip's variable of that name.
    EXPECT_EQ(Eval("Push \"b\", 5\nSetVariable\n" + f + "Push 1, 1, \"f\"\nCallFunction\nReturn", root),
              "s:1undefinedundefined");
    // Five arguments for three: the extras go, the value beneath stays.
    EXPECT_EQ(Eval(f + "Push \"keep\", 5, 4, 3, 2, 1, 5, \"f\"\nCallFunction\nPop\nReturn", root), "s:keep");
    // The last value pushed is the first argument: a is 1, b is 2 and c is 3, while 4 and 5 are
    // dropped.
    EXPECT_EQ(Eval(f + "Push 5, 4, 3, 2, 1, 5, \"f\"\nCallFunction\nReturn", root), "s:1numbernumber");
}

TEST_F(FytFunctionCallTest, ClosuresKeepTheirScopeAndWriteThrough)
{
    // make returns a function that reads make's local n. It is stored as get and called after make
    // has ended, so the 5 can come only from the scope the function kept.
    RunFrame(R"(
        DefineFunction "make", (), makeEnd
        Push "n", 5
        DefineLocal
        DefineFunction "", (), getEnd
        PushStringGetVar "n"
        Return
    getEnd:
        Return
    makeEnd:
        Push "get", 0, "make"
        CallFunction
        SetVariable
        Push "got", 0, "get"
        CallFunction
        SetVariable
    )", root);
    EXPECT_EQ(Var(root, "got"), "i:5");
    EXPECT_EQ(Var(root, "n"), "(none)");  // the local never reached the clip

    // The inner function assigns to the outer's local; a new name goes to the clip.
    EXPECT_EQ(Eval(R"(
        DefineFunction "outer", (), outerEnd
        Push "n", 1
        DefineLocal
        DefineFunction "", (), innerEnd
        Push "n", 7
        SetVariable
        Push "fresh", 3
        SetVariable
    innerEnd:
        Push 0
        StackSwap
        CallFunction
        Pop
        PushStringGetVar "n"
        Return
    outerEnd:
        Push 0, "outer"
        CallFunction
        Return
    )", root), "i:7");
    // The name was found in neither function's scope, so the assignment went past both to the
    // clip.
    EXPECT_EQ(Var(root, "fresh"), "i:3");
    // innerEnd's function has no n of its own. Its assignment finds the one in outer and turns 1
    // into 7, so the clip's variables stay untouched.
    EXPECT_EQ(Var(root, "n"), "(none)");
}

TEST_F(FytFunctionCallTest, AThrowInAFunctionStopsTheFrameCode)
{
    RunFrame(R"(
        DefineFunction "boom", (), boomEnd
        Push "x"
        Throw
    boomEnd:
        Push "before", 1
        SetVariable
        Push 0, "boom"
        CallFunction
        Push "after", 1
        SetVariable
    )", root);
    EXPECT_EQ(Var(root, "before"), "i:1");
    // Nothing catches the throw, so it ends the calling frame code as well as boom; the assignment
    // after the call is not reached.
    EXPECT_EQ(Var(root, "after"), "(none)");
    // The thrown value and whatever the broken-off code had pushed must be off the stack too, or
    // they would lie beneath the next script's operands.
    EXPECT_EQ(gFytActionInterpreter.stackCount(), 0);
}

TEST_F(FytFunctionCallTest, DefinitionsStoreOrPush)
{
    // A named definition puts nothing on the stack: Return finds the value pushed before it, and
    // the function is on the clip.
    EXPECT_EQ(Eval("Push \"keep\"\nDefineFunction \"f\", (), e\ne:\nReturn", root), "s:keep");
    EXPECT_TRUE(Member(root, "f") && Member(root, "f")->isScriptFunction());
    // Without a name the function itself is left on the stack, where TypeOf finds it.
    EXPECT_EQ(Eval("DefineFunction \"\", (), e\ne:\nTypeOf\nReturn", root), "s:function");
    // A script function returns what its body returns; calling a non-function gives undefined.
    EXPECT_EQ(Eval("DefineFunction \"g\", (), e\nPush 4\nReturn\ne:\nPush 0, \"g\"\nCallFunction\nReturn", root), "i:4");
    // The failed call still leaves one value, so code that goes on to use a result keeps its stack
    // in step.
    EXPECT_EQ(Eval("Push 0, \"nothing\"\nCallFunction\nReturn", root), "undefined");
}

// The first script runs on menu because it also requires registers 1 and 2 to differ, and on root
// this and _root would be the same clip. The second puts 40 in the caller's register 1 and calls g
// with 1 and 2. g returns 3, and 3 + 40 gives 43; had g's register 1 overwritten the caller's, the
// sum would be 4.
TEST_F(FytFunctionCallTest, DefineFunction2PreloadsThisAndRoot)
{
    // Flags 0x41: this in register 1, _root in register 2.
    EXPECT_EQ(Eval(R"(
        DefineFunction2 "f", 3, 65, (), fEnd
        PushRegister 1
        PushStringGetVar "this"
        StrictEquals
        PushRegister 2
        PushStringGetVar "_root"
        StrictEquals
        And
        PushRegister 1
        PushRegister 2
        StrictEquals
        Not
        And
        Return
    fEnd:
        Push 0, "f"
        CallFunction
        Return
    )", menu), "b:true");
    // Parameters in registers and locals; the registers are the function's own.
    EXPECT_EQ(Eval(R"(
        Push 40
        StoreRegister 1
        Pop
        DefineFunction2 "g", 3, 0, (1:"a", 0:"b"), gEnd
        PushRegister 1
        PushStringGetVar "b"
        Add2
        Return
    gEnd:
        Push 2, 1, 2, "g"
        CallFunction
        PushRegister 1
        Add2
        Return
    )", root), "i:43");
}

TEST_F(FytFunctionCallTest, RegistersPastTheBlockReadUndefinedAndTakeNoWrite)
{
    // The index is taken from the default settings, so it stays beyond the block if that size
    // changes.
    const int past = FytInitParmsT().iRegArraySize + 2;
    // A register number is one byte in the bytecode, so an index of 256 or more could not be
    // encoded.
    ASSERT_LT(past, 256);
    const std::string n = std::to_string(past);
    EXPECT_EQ(Eval("Push 7\nStoreRegister " + n + "\nPop\nPushRegister " + n + "\nReturn", root), "undefined");
    // The same script with a register inside the block shows that the store and the read do work
    // there.
    EXPECT_EQ(Eval("Push 7\nStoreRegister 3\nPop\nPushRegister 3\nReturn", root), "i:7");
}

// A lone whole number of 0 or more is a length: 3 gives three empty slots. A lone 2.5 or integer
// -1 becomes the single element instead, but the float -1.0 gives an empty array. With two
// arguments both are elements, and "2, 1, 2" makes the array 1, 2 because the last value before
// the count comes first.
TEST_F(FytFunctionCallTest, NewArrayFromOneArgument)
{
    const struct {
        const char* arguments;
        const char* length;
        const char* first;
    } cases[] = {
        {"3, 1", "i:3", "undefined"}, {"2.5, 1", "i:1", "f:2.5"},   {"-1, 1", "i:1", "i:-1"},
        {"-1.0, 1", "i:0", "undefined"}, {"0, 1", "i:0", "undefined"}, {"2, 1, 2", "i:2", "i:1"},
    };
    for (const auto& c : cases) {
        const std::string make = std::string("Push ") + c.arguments + ", \"Array\"\nNewObject\n";
        // The array is built afresh for each question, since GetMember takes it off the stack.
        EXPECT_EQ(Eval(make + "Push \"length\"\nGetMember\nReturn", root), c.length) << c.arguments;
        EXPECT_EQ(Eval(make + "Push 0\nGetMember\nReturn", root), c.first) << c.arguments;
    }
    // An unknown class does not stop the script; the result is undefined.
    EXPECT_EQ(Eval("Push 0, \"NoSuchClass\"\nNewObject\nReturn", root), "undefined");
}

TEST_F(FytFunctionCallTest, NewMakesTheClassesOwnKinds)
{
    const struct {
        const char* name;
        int kind;
        const char* className = nullptr;  // the kind's own name, when it is not the class's
    } cases[] = {
        {"MovieClip", FytVFT_MovieClip}, {"LoadVars", FytVFT_LoadVars}, {"Error", FytVFT_Error},
        {"String", FytVFT_StringObject}, {"TextFormat", FytVFT_TextFormat}, {"Object", FytVFT_Object},
        {"Sound", FytVFT_Sound}, {"Date", FytVFT_Date}, {"Color", FytVFT_ScriptColour, "ScriptColor"},
        {"MovieClipLoader", FytVFT_MovieClipLoader}, {"XML", FytVFT_Xml, "Xml"},
    };
    FytActionInterpreter& in = gFytActionInterpreter;
    for (const auto& c : cases) {
        // The stream is run by hand because the kind is read from the object itself, not from its
        // text.
        FytPreparedStream& p = Prepare(std::string("Push 0, \"") + c.name + "\"\nNewObject\nReturn");
        FytActionSetup setup;
        void* token = in.PrepareForExecution(&setup);
        in.runStream(p.Start(), root, static_cast<int>(p.size), nullptr);
        // The returned object must be alone on the stack, with nothing left over from the
        // constructor call.
        ASSERT_EQ(in.stackCount(), 1) << c.name;
        EXPECT_EQ(in.stackAt(0)->getVtblIndex(), c.kind) << c.name;
        // A null className means that the kind reports the same name the script used.
        EXPECT_STREQ(in.stackAt(0)->GetClassName(), c.className ? c.className : c.name);
        // The result is taken off while the execution is still open, before the matching clean-up
        // gets the token and setup.
        in.stack.Pop();
        in.CleanupAfterExecution(token, &setup);
    }
}

TEST_F(FytFunctionCallTest, AFunctionStoredOnObjectsPrototypeGetsAPrototypeLeadingNowhere)
{
    // The first function is put straight on Object's prototype with SetMember. g is an ordinary
    // named definition on the clip and serves as the contrast.
    RunFrame(R"(
        PushStringGetVar "Object"
        Push "prototype"
        GetMember
        Push "f"
        DefineFunction "", (), fEnd
    fEnd:
        SetMember
        DefineFunction "g", (), gEnd
    gEnd:
    )", root);
    FytValue* f = Member(gpGlobalObjectPrototype, "f");
    ASSERT_TRUE(f && f->isScriptFunction());
    FytValue* proto = f->GetNativeHashVirtual()->mpPrototype;
    ASSERT_NE(proto, nullptr);
    // The function does get a prototype, but that object's own chain ends at once.
    EXPECT_EQ(proto->GetNativeHashVirtual()->mp__proto__, nullptr);
    // Anywhere else a function's prototype inherits from Object's.
    FytValue* g = Member(root, "g");
    ASSERT_TRUE(g && g->isScriptFunction());
    EXPECT_EQ(g->GetNativeHashVirtual()->mpPrototype->GetNativeHashVirtual()->mp__proto__, gpObjectPrototype);
    const QxStringC name("f");
    // Object's prototype is shared, so f is taken off again; otherwise other objects would go on
    // inheriting it.
    gpGlobalObjectPrototype->GetNativeHashVirtual()->Unset(&name);
}

TEST_F(FytFunctionCallTest, ASortsCompareFunctionRunsOnItsOwnClip)
{
    // Returns b - a, which sorts in descending order, and marks whatever clip is `this` by setting
    // seen on it.
    RunFrame(R"(
        DefineFunction "cmp", ("a", "b"), cEnd
        PushStringGetVar "this"
        Push "seen", 1
        SetMember
        PushStringGetVar "b"
        PushStringGetVar "a"
        Subtract
        Return
    cEnd:
    )", menu);
    // Pushing 2, 3, 1 and the count 3 builds the array 1, 3, 2. The script runs on root, while the
    // compare function was defined on menu.
    EXPECT_EQ(Eval(R"(
        Push "arr", 2, 3, 1, 3
        InitArray
        SetVariable
        PushStringGetVar "menu.cmp"
        Push 1
        PushStringGetVar "arr"
        Push "sort"
        CallMethod
        Pop
        PushStringGetVar "arr"
        Return
    )", root), "array:3|2|1");
    // The mark is on menu: the compare function ran with the clip it was defined on as `this`, not
    // with the clip that called sort.
    EXPECT_EQ(Var(menu, "seen"), "i:1");
    EXPECT_EQ(Var(root, "seen"), "(none)");
}

TEST_F(FytFunctionCallTest, ReplacingAClipRebindsOnlyTheFunctionsThatHoldIt)
{
    // A function defined on `inner`, whose root clip is `top`.
    FytCIH* top = clips.Sprite();
    FytCIH* inner = clips.Sprite(top, "inner");
    FytCIH* fresh = clips.Sprite();
    // Defines f on a clip and makes top its root clip, returning the function so the test can look
    // at the two clips it holds: mpCIH, where it was defined, and mpParentAnim, the root.
    auto defineOn = [&](FytCIH* clip) {
        RunFrame("DefineFunction \"f\", (), e\ne:", clip);
        auto* fn = static_cast<FytScriptFunctionBase*>(Member(clip, "f"));
        if (fn && fn->mpParentAnim != top) {  // these sprites belong to no movie
            FytCIH* was = fn->mpParentAnim;
            fn->mpParentAnim = top;
            // A function owns one reference and one zombie count on its root clip, so both move
            // along with the pointer. If they did not, the counts compared further down would be
            // wrong.
            top->AddRef();
            top->IncZombieCount();
            if (was) {
                was->DecZombieCount();
                was->Release();
            }
        }
        return fn;
    };
    FytScriptFunctionBase* f = defineOn(inner);
    ASSERT_TRUE(f && f->isScriptFunction());
    FytValue* functions[] = {f};
    const int16_t topZombies = top->GetZombieCount();
    FytScopedTarget scopedTarget;
    FytAnimationTarget* target = FytSimAnimationTarget();
    ASSERT_NE(target, nullptr);
    FytCIH* focus = target->mpFocusButton[0];
    target->mpFocusButton[0] = inner;
    // The slot holds its own reference, as a real focus would, because the replacement releases
    // what it takes out.
    inner->AddRef();

    // The defining clip goes: the function, reached through the target's
    // timer alone, is unbound, its root clip untouched; the target's slots
    // let the clip go too.
    ASSERT_GT(target->miMaxIntervalTimers, 0);
    FytIntervalTimer& timer = target->maIntervalTimers[0];
    timer.bValid = 1;
    timer.pCBFunction = f;
    f->AddRef();
    // One null entry keeps f out of the list passed in, so the function can be found only by way
    // of the timer. The list must be allowed to hold nulls.
    FytValue* none[] = {nullptr};
    FytGC::ReplaceReferences(inner, nullptr, none, 1);
    // A clip replaced by nothing leaves the shared empty clip in the slot, not null.
    EXPECT_EQ(static_cast<FytValue*>(f->mpCIH), gpUndefinedCIH);
    EXPECT_EQ(f->mpParentAnim, top);
    // The root's count stays put because the function lost its defining clip, not its root.
    EXPECT_EQ(top->GetZombieCount(), topZombies);
    EXPECT_EQ(static_cast<FytValue*>(target->mpFocusButton[0]), gpUndefinedCIH);
    timer.Clear();
    // The slot now holds a reference to the empty clip, which is released first. The old focus
    // goes back without AddRef, since its own reference was never given up.
    FytSafeRelease(target->mpFocusButton[0]);
    target->mpFocusButton[0] = focus;

    // A zombie root clip replaced by another stays.
    top->SetCIHState(FytCIH::Zombie);
    FytGC::ReplaceReferences(top, fresh, functions, 1);
    EXPECT_EQ(f->mpParentAnim, top);
    // Back to live, so that the next call differs from the last one in the clip's state alone.
    top->SetCIHState(FytCIH::Live);

    // A live one moves the function and its zombie count to the new clip.
    const int16_t freshZombies = fresh->GetZombieCount();
    FytGC::ReplaceReferences(top, fresh, functions, 1);
    EXPECT_EQ(f->mpParentAnim, fresh);
    // One count leaves the old root and one arrives at the new, so the total over both clips is
    // unchanged.
    EXPECT_EQ(top->GetZombieCount(), topZombies - 1);
    EXPECT_EQ(fresh->GetZombieCount(), freshZombies + 1);

    // Gone with nothing in its place: the empty clip, and the count falls once.
    FytGC::ReplaceReferences(fresh, nullptr, functions, 1);
    EXPECT_EQ(static_cast<FytValue*>(f->mpParentAnim), gpUndefinedCIH);
    // Back to the number it had before the function came, and not below it.
    EXPECT_EQ(fresh->GetZombieCount(), freshZombies);

    // A function defined on its root clip holds it twice but counts once.
    FytScriptFunctionBase* g = defineOn(top);
    ASSERT_TRUE(g && g->mpCIH == top);
    FytValue* onTop[] = {g};
    const int16_t before = top->GetZombieCount();
    FytGC::ReplaceReferences(top, nullptr, onTop, 1);
    EXPECT_EQ(static_cast<FytValue*>(g->mpCIH), gpUndefinedCIH);
    // Both slots held top, yet the count drops by 1 rather than 2, since the function was counted
    // once.
    EXPECT_EQ(top->GetZombieCount(), before - 1);
}

// The call has to take the name, the undefined object, the count 2 and both arguments. If the
// arguments stayed behind, Add2 would join "undefined" to the 1 on top of them instead of to
// "keep".
TEST_F(FytFunctionCallTest, AMethodOnAnUndefinedObjectTakesEveryOperand)
{
    // The undefined result lies on the value beneath the call's operands.
    EXPECT_EQ(Eval("Push \"keep\", 2, 1, 2, undefined, \"m\"\nCallMethod\nTypeOf\nAdd2\nReturn", root),
              "s:keepundefined");
}

TEST_F(FytFunctionCallTest, CallAndApplyChooseTheReceiver)
{
    // o has k = 10, and f returns this.k + a + b, so the sum shows which object was `this` and
    // which arguments arrived. who returns `this` itself.
    const std::string setup = R"(
        Push "o", "k", 10, 1
        InitObject
        SetVariable
        DefineFunction "f", ("a", "b"), fEnd
        PushStringGetVar "this"
        Push "k"
        GetMember
        PushStringGetVar "a"
        Add2
        PushStringGetVar "b"
        Add2
        Return
    fEnd:
        DefineFunction "who", (), whoEnd
        PushStringGetVar "this"
        Return
    whoEnd:
    )";
    // The receiver is the first argument of call and is included in the count 3. The rest move
    // down one place: 10 + 1 + 2 = 13.
    EXPECT_EQ(Eval(setup + "Push 2, 1\nPushStringGetVar \"o\"\nPush 3\nPushStringGetVar \"f\"\nPush \"call\"\n"
                           "CallMethod\nReturn", root), "i:13");
    // apply takes two arguments, the receiver and an array. The array 1, 2 is spread over a and b,
    // giving the same 13.
    EXPECT_EQ(Eval(setup + "Push 2, 1, 2\nInitArray\nPushStringGetVar \"o\"\nPush 2\nPushStringGetVar \"f\"\n"
                           "Push \"apply\"\nCallMethod\nReturn", root), "i:13");
    // With no receiver given, `this` is undefined and does not fall back to the clip.
    EXPECT_EQ(Eval(setup + "Push 0\nPushStringGetVar \"who\"\nPush \"call\"\nCallMethod\nReturn", root), "undefined");
    // A plain method call: the object is `this`.
    EXPECT_EQ(Eval(setup + "PushStringGetVar \"o\"\nPush \"who\"\nPushStringGetVar \"who\"\nSetMember\n"
                           "Push 0\nPushStringGetVar \"o\"\nPush \"who\"\nCallMethod\nPush \"k\"\nGetMember\nReturn",
                   root), "i:10");
}

TEST_F(FytFunctionCallTest, ArrayPopThroughAMethodCallHandsOverTheElement)
{
    FytObject* element = MakeObject();
    FytArray* array = MakeArray({Int(1), element});
    // From here the array holds the element, and in the same way the clip's variable holds the
    // array once that is released; the test keeps plain pointers to both.
    element->Release();
    SetMember(root, "arr", array);
    array->Release();
    FytPreparedStream& p = Prepare("Push 0\nPushStringGetVar \"arr\"\nPush \"pop\"\nCallMethod\nReturn");
    FytActionInterpreter& in = gFytActionInterpreter;
    FytActionSetup setup;
    void* token = in.PrepareForExecution(&setup);
    in.runStream(p.Start(), root, static_cast<int>(p.size), nullptr);
    ASSERT_EQ(in.stackCount(), 1);
    // The very same object comes back, not a copy, and the array is one element shorter.
    EXPECT_EQ(in.stackAt(0), element);
    EXPECT_EQ(array->GetLength(), 1);
    // The count is read after Drain but before Pop, while the stack still keeps the element alive.
    Drain();
    EXPECT_EQ(element->getRefCount(), 1u);  // the stack's alone
    in.stack.Pop();
    in.CleanupAfterExecution(token, &setup);
}

// class A { fromA = 1; m() { return "A" } }; class B extends A { constructor calls super(); m() { return "B" + super.m() } };
// class C extends B {}.
const char kClasses[] = R"(
    DefineFunction2 "A", 2, 1, (), aEnd
    PushRegister 1
    Push "fromA", 1
    SetMember
aEnd:
    DefineFunction2 "B", 3, 17, (), bEnd
    PushRegister 1
    Push "fromB", 2
    SetMember
    Push 0
    PushRegister 2
    Push undefined
    CallMethod
    Pop
bEnd:
    DefineFunction "C", (), cEnd
cEnd:
    PushStringGetVar "B"
    PushStringGetVar "A"
    Extends
    PushStringGetVar "C"
    PushStringGetVar "B"
    Extends
    PushStringGetVar "A"
    Push "prototype"
    GetMember
    Push "m"
    DefineFunction "", (), amEnd
    Push "A"
    Return
amEnd:
    SetMember
    PushStringGetVar "B"
    Push "prototype"
    GetMember
    Push "m"
    DefineFunction2 "", 2, 16, (), bmEnd
    Push "B", 0
    PushRegister 1
    Push "m"
    CallMethod
    Add2
    Return
bmEnd:
    SetMember
)";

// B's flags 17 put `this` in register 1 and super in register 2, and calling super with an
// undefined method name calls the base constructor. A then writes fromA = 1 on the object B is
// building, beside B's own fromB = 2. Had super() built a separate object, fromA would be missing.
TEST_F(FytFunctionCallTest, SuperConstructorRunsOnTheObjectUnderConstruction)
{
    EXPECT_EQ(Eval(std::string(kClasses) + "Push 0, \"B\"\nNewObject\nPush \"fromA\"\nGetMember\nReturn", root), "i:1");
    EXPECT_EQ(Eval(std::string(kClasses) + "Push 0, \"B\"\nNewObject\nPush \"fromB\"\nGetMember\nReturn", root), "i:2");
}

// C has no m, so the call finds B's. Its super must be looked up from B, which has the method, and
// so reaches A: "B" + "A". Looked up from C, the object's class, it would find B's m again and
// recurse without end.
TEST_F(FytFunctionCallTest, AnInheritedMethodsSuperIsAboveItsImplementor)
{
    EXPECT_EQ(Eval(std::string(kClasses) + "Push 0\nPush 0, \"C\"\nNewObject\nPush \"m\"\nCallMethod\nReturn", root),
              "s:BA");
    EXPECT_EQ(Eval(std::string(kClasses) + "Push 0\nPush 0, \"B\"\nNewObject\nPush \"m\"\nCallMethod\nReturn", root),
              "s:BA");
}

TEST_F(FytFunctionCallTest, InstanceOfAndCasts)
{
    // Puts a new prototype between menu and MovieClip's, so the first check has to follow the
    // chain rather than compare one link.
    auto* proto = new FytPrototype();
    proto->mNativeHash.Set__Proto__(gpGlobalMovieclipPrototype);
    menu->GetNativeHash()->Set__Proto__(proto);
    EXPECT_EQ(Eval("PushStringGetVar \"menu\"\nPushStringGetVar \"MovieClip\"\nInstanceOf\nReturn", root), "b:true");
    EXPECT_EQ(Eval("PushStringGetVar \"menu\"\nPushStringGetVar \"Array\"\nInstanceOf\nReturn", root), "b:false");
    // A plain number is an instance of nothing and gives false, not undefined.
    EXPECT_EQ(Eval("Push 5\nPushStringGetVar \"MovieClip\"\nInstanceOf\nReturn", root), "b:false");
    // Two links up: C leads to B, and B to A.
    EXPECT_EQ(Eval(std::string(kClasses) + "Push 0, \"C\"\nNewObject\nPushStringGetVar \"A\"\nInstanceOf\nReturn", root),
              "b:true");
    // A cast down fails: an A is not a B, and the result is undefined instead of the object.
    EXPECT_EQ(Eval(std::string(kClasses) + "Push 0, \"A\"\nNewObject\nPushStringGetVar \"B\"\nCastOp\nReturn", root),
              "undefined");
    // A cast that succeeds hands the object on, which TypeOf then sees.
    EXPECT_EQ(Eval("Push 0, \"Array\"\nNewObject\nPushStringGetVar \"Array\"\nCastOp\nTypeOf\nReturn", root),
              "s:object");
    // With one operand where two are needed the result is undefined, unlike the false of a real
    // mismatch.
    EXPECT_EQ(Eval("Push 1\nInstanceOf\nReturn", root), "undefined");
}

TEST_F(FytFunctionCallTest, ExtendsTwiceKeepsOneLinkAndTheMembers)
{
    // kClasses has already made B extend A and given B's prototype its m, so this Extends is the
    // second for the same pair.
    RunFrame(std::string(kClasses) + "PushStringGetVar \"B\"\nPushStringGetVar \"A\"\nExtends", root);
    FytValue* a = Member(root, "A");
    FytValue* b = Member(root, "B");
    ASSERT_TRUE(a && b);
    FytValue* protoA = a->GetNativeHashVirtual()->mpPrototype;
    FytValue* protoB = b->GetNativeHashVirtual()->mpPrototype;
    EXPECT_EQ(protoB->GetNativeHashVirtual()->mp__proto__, protoA);
    // A's prototype still leads directly to Object's, so repeating Extends put no extra link in
    // the chain.
    EXPECT_EQ(_GetNextProto(protoA), gpObjectPrototype);
    // The method was added between the two Extends; it would be lost if the second one gave B a
    // new, empty prototype.
    EXPECT_NE(Member(protoB, "m"), nullptr);
    // The constructor recorded on B's prototype is the base class A, not B itself.
    EXPECT_EQ(static_cast<FytPrototype*>(protoB)->mp__constructor__, a);
}

TEST_F(FytFunctionCallTest, ImplementedInterfacesMakeInstances)
{
    // ImplementsOp takes the class, the count 1 and then that many interfaces. Impl is never made
    // to extend Face, so the true can come only from the interface list.
    EXPECT_EQ(Eval(R"(
        DefineFunction "Face", (), faceEnd
    faceEnd:
        DefineFunction "Impl", (), implEnd
    implEnd:
        PushStringGetVar "Face"
        Push 1
        PushStringGetVar "Impl"
        ImplementsOp
        Push 0, "Impl"
        NewObject
        PushStringGetVar "Face"
        InstanceOf
        Return
    )", root), "b:true");
}

}  // namespace

namespace {

TEST_F(FytFunctionCallTest, EndlessRecursionStopsTheScriptsAndLeavesTheStacksBalanced)
{
    FytOverflowRecorder recorder;
    FytHighwaterMemoryMetrics::sOverflowCallback = &recorder;
    // f calls itself with no condition to end it, so a limit in the interpreter has to stop it.
    RunFrame(R"(
        DefineFunction "f", (), fEnd
        Push 0, "f"
        CallFunction
        Return
    fEnd:
        Push 0, "f"
        CallFunction
        Pop
        Push "after", 1
        SetVariable
    )", root);
    EXPECT_FALSE(recorder.reports.empty());
    // The stop reaches beyond f: the frame code that made the first call is ended too, so its next
    // assignment does not run.
    EXPECT_EQ(Var(root, "after"), "(none)");
    FytActionInterpreter& in = gFytActionInterpreter;
    EXPECT_EQ(in.stackCount(), 0);
    // Each abandoned call must still undo what it set up. An entry left on the `this` or with
    // stack, or a current function still set, would show a level that skipped its clean-up and
    // would carry over into the next script.
    EXPECT_EQ(in.thisStack.GetCount(), 0);
    EXPECT_EQ(in.withStack.GetCount(), 0);
    EXPECT_EQ(in.mpCurrentFunction, nullptr);
    // The scripts run again afterwards.
    EXPECT_EQ(Eval("Push 2\nReturn", root), "i:2");
}

}  // namespace
