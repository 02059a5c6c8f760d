// Pushes, the stack, registers, variables, members, numbered properties,
// literals and enumeration.
#include <algorithm>

#include "FytClipScriptFixture.h"

namespace {

// Adds nothing to the clip fixture but a suite name. Results are compared as text with a prefix
// for the kind of value: i for integer, f for float, b for boolean and s for string.
class FytVariableOpsTest : public FytClipScriptTest {};

TEST_F(FytVariableOpsTest, PushesOfEveryForm)
{
    // Negative operands prove that the narrow forms keep their sign: -3 read as an unsigned byte
    // would come out as 253.
    EXPECT_EQ(Eval("PushByte -3\nReturn"), "i:-3");
    EXPECT_EQ(Eval("PushWord -300\nReturn"), "i:-300");
    EXPECT_EQ(Eval("PushDWord 70000\nReturn"), "i:70000");
    EXPECT_EQ(Eval("PushFloat 2.5\nReturn"), "f:2.5");
    EXPECT_EQ(Eval("Push0\nReturn"), "i:0");
    EXPECT_EQ(Eval("Push1\nReturn"), "i:1");
    EXPECT_EQ(Eval("PushTrue\nReturn"), "b:true");
    EXPECT_EQ(Eval("PushFalse\nReturn"), "b:false");
    EXPECT_EQ(Eval("PushUndefined\nReturn"), "undefined");
    EXPECT_EQ(Eval("PushString \"s\"\nReturn"), "s:s");
    // The opcode pushes the text "this", not the object. A GetVariable has to follow to turn the
    // name into the clip.
    EXPECT_EQ(Eval("PushThis\nReturn"), "s:this");
    EXPECT_EQ(Eval("PushGlobal\nReturn"), "s:_global");
    // The values go on in the order written, so 3 is on top. The Pop removes it and "two" is
    // returned.
    EXPECT_EQ(Eval("Push 1, \"two\", 3\nPop\nReturn"), "s:two");
    EXPECT_EQ(Eval("DefineDictionary \"a\", \"b\"\nPushStringDictByte 1\nReturn"), "s:b");
    EXPECT_EQ(Eval("DefineDictionary \"a\", \"b\"\nPushStringDictWord 0\nReturn"), "s:a");
    EXPECT_EQ(Eval("DefineDictionary \"a\"\nPushStringDictByte 9\nReturn"), "undefined") << "past the dictionary";
    EXPECT_EQ(Eval("DefineDictionary \"a\", \"b\"\nPush d:1\nReturn"), "s:b");
    EXPECT_EQ(Eval("Push 1, 2\nStackSwap\nReturn"), "i:1");
    EXPECT_EQ(Eval("Push 4\nPushDuplicate\nAdd2\nReturn"), "i:8");
}

TEST_F(FytVariableOpsTest, RegistersKeepWhatIsStoredAndReadUndefinedPastTheFrame)
{
    EXPECT_EQ(Eval("Push 5\nStoreRegister 2\nReturn"), "i:5") << "the stored value stays on the stack";
    EXPECT_EQ(Eval("Push 5\nStoreRegister 2\nPop\nPushRegister 2\nReturn"), "i:5");
    EXPECT_EQ(Eval("Push 5\nStoreRegister 2\nPop\nPush r:2\nReturn"), "i:5");
    EXPECT_EQ(Eval("PushRegister 200\nReturn"), "undefined");
    // A store far past the frame is dropped, and register 3, which nothing wrote, still reads
    // undefined.
    EXPECT_EQ(Eval("Push 5\nStoreRegister 100000\nPop\nPushRegister 3\nReturn"), "undefined");
}

TEST_F(FytVariableOpsTest, ThisByNameIsThisByOpcode)
{
    // Each name is pushed first and waits under the operands until SetVariable takes it with the
    // result. For "same" the stack holds the name, the clip found by name and the clip pushed by
    // opcode. StrictEquals replaces the last two with true.
    RunFrame(R"(
        Push "same"
        PushThis
        GetVariable
        PushThisVariable
        StrictEquals
        SetVariable
        Push "kind"
        PushThisVariable
        TypeOf
        SetVariable
    )",
             root);
    EXPECT_EQ(Show(Member(root, "same")), "b:true");
    EXPECT_EQ(Show(Member(root, "kind")), "s:movieclip");
}

TEST_F(FytVariableOpsTest, APopNeverReachesTheCallersValues)
{
    FytActionInterpreter& in = gFytActionInterpreter;
    // This value belongs to the caller and lies below the stream's own part of the stack. The two
    // pops run with nothing of their own to take. Without a floor the first would remove "caller",
    // and the count after the run would be 1.
    in.stackPush(Str("caller"));
    FytPreparedStream& p = Prepare("Pop\nPop\nPush 1\nReturn");
    in.runStream(p.Start(), nullptr, static_cast<int>(p.size), nullptr);
    ASSERT_EQ(in.stackCount(), 2);
    EXPECT_EQ(Show(in.stackAt(0)), "i:1");
    EXPECT_EQ(Show(in.stackAt(1)), "s:caller");
}

TEST_F(FytVariableOpsTest, VariablesAreReadWrittenDefinedAndDeleted)
{
    // PushStringSetVar and PushZeroSetVar carry the value and take the name from the stack. After
    // Delete2 its result 1 is on top, so "deleted" is stored in a variable named "1". The name
    // "menu:c" is a path and writes to the menu clip.
    RunFrame(R"(
        Push "a", 1
        SetVariable
        Push "b"
        PushStringSetVar "text"
        Push "z"
        PushZeroSetVar
        Push "menu:c", 3
        SetVariable
        Push "local", 4
        DefineLocal
        Push "d"
        DefineLocal2
        Push "a"
        DefineLocal2
        Push "gone", 1
        SetVariable
        Push "gone"
        Delete2
        PushStringSetVar "deleted"
        Push "copy"
        PushStringGetVar "a"
        SetVariable
    )",
             root);
    EXPECT_EQ(Show(Member(root, "a")), "i:1") << "an existing variable is left alone by DefineLocal2";
    EXPECT_EQ(Show(Member(root, "b")), "s:text");
    EXPECT_EQ(Show(Member(root, "z")), "i:0");
    EXPECT_EQ(Show(Member(menu, "c")), "i:3");
    // Outside a function there is no local scope, so the definition becomes a member of the clip.
    EXPECT_EQ(Show(Member(root, "local")), "i:4");
    EXPECT_EQ(Show(Member(root, "d")), "undefined");
    // A deleted variable is no member at all and gives null, while "d" above exists and holds
    // undefined.
    EXPECT_EQ(Member(root, "gone"), nullptr);
    ASSERT_NE(Member(root, "1"), nullptr) << "Delete2 pushes 1 whatever happened";
    EXPECT_EQ(Show(Member(root, "1")), "s:deleted");
    EXPECT_EQ(Show(Member(root, "copy")), "i:1");
    EXPECT_EQ(Eval("PushUndefined\nGetVariable\nReturn", root), "undefined");
}

TEST_F(FytVariableOpsTest, MembersOfArraysObjectsAndClips)
{
    FytArray* list = MakeArray({Str("zero"), Str("one"), Str("two")});
    SetMember(root, "list", list);
    FytObject* o = MakeObject();
    SetMember(root, "o", o);
    // A fractional index is cut to a whole one, so 2.7 reads element 2.
    EXPECT_EQ(Eval("PushStringGetVar \"list\"\nPush 2.7\nGetMember\nReturn", root), "s:two");
    EXPECT_EQ(Eval("PushStringGetVar \"list\"\nPushStringGetMember \"length\"\nReturn", root), "i:3");
    EXPECT_EQ(Eval("PushStringGetVar \"o\"\nPushUndefined\nGetMember\nReturn", root), "undefined");
    RunFrame(R"(
        PushStringGetVar "list"
        Push 1, "uno"
        SetMember
        PushStringGetVar "o"
        Push "k"
        PushStringSetMember "v"
        PushStringGetVar "menu"
        Push "m", 7
        SetMember
    )",
             root);
    EXPECT_EQ(Elements(list), "zero|uno|two");
    EXPECT_EQ(Show(Member(o, "k")), "s:v");
    EXPECT_EQ(Show(Member(menu, "m")), "i:7");

    EXPECT_EQ(o->GetHasClass(), 0);
    // The count 0 makes InitObject build an empty object, which then becomes the value stored
    // under "__proto__".
    RunFrame("PushStringGetVar \"o\"\nPush \"__proto__\"\nPush 0\nInitObject\nSetMember", root);
    EXPECT_EQ(o->GetHasClass(), 1) << "setting __proto__ marks the object as having a class";
    list->Release();
    o->Release();
}

TEST_F(FytVariableOpsTest, MemberReadsDoNotReachGlobals)
{
    // The same name is read in two ways below: as a variable, where the search ends at _global,
    // and as a member of a plain object, where it must not get that far.
    SetMember(gpGlobalGlobalObject, "shared", Int(5));
    FytObject* o = MakeObject();
    SetMember(root, "o", o);
    EXPECT_EQ(Eval("PushStringGetVar \"shared\"\nReturn", root), "i:5") << "a variable read reaches _global";
    EXPECT_EQ(Eval("PushStringGetVar \"o\"\nPushStringGetMember \"shared\"\nReturn", root), "undefined");
    o->Release();
}

TEST_F(FytVariableOpsTest, NumberedProperties)
{
    FytObject* o = MakeObject();
    SetMember(o, "_alpha", Str("plain variable"));
    SetMember(root, "o", o);
    // Property 6 stands for the name "_alpha". A plain object has no clip properties, so the
    // number leads to its ordinary member of that name.
    EXPECT_EQ(Eval("PushStringGetVar \"o\"\nPush 6\nGetProperty\nReturn", root), "s:plain variable");
    EXPECT_EQ(Eval("Push \"ghost\", 6\nGetProperty\nReturn", root), "undefined");
    EXPECT_EQ(Eval("Push \"menu\", 13\nGetProperty\nReturn", root), "s:menu");
    EXPECT_EQ(Eval("Push \"menu\", 22\nGetProperty\nReturn", root), "undefined") << "past the table";
    EXPECT_EQ(Eval("Push \"menu\", -1\nGetProperty\nReturn", root), "undefined");
    // The write to number 99 is past the table and has no effect. Number 0 takes the integer 12
    // and reads back as a float.
    RunFrame("Push \"menu\", 0, 12\nSetProperty\nPush \"menu\", 99, 5\nSetProperty", root);
    EXPECT_EQ(Eval("Push \"menu\", 0\nGetProperty\nReturn", root), "f:12");
    o->Release();
}

TEST_F(FytVariableOpsTest, ArrayAndObjectLiterals)
{
    // The top value is the count and the elements are then popped from the top down, so 1, 2, 3
    // comes out reversed.
    EXPECT_EQ(Eval("Push 1, 2, 3, 3\nInitArray\nReturn"), "array:3|2|1");
    EXPECT_EQ(Eval("Push 1, 2, 0\nInitArray\nReturn"), "array:");
    EXPECT_EQ(Eval("Push \"keep\", 1, 5\nInitArray\nReturn"), "array:1|keep") << "only what is there is taken";
    FytActionInterpreter& in = gFytActionInterpreter;
    // Object literals are made by the Object class found from the running clip.
    FytPreparedStream& p = Prepare("Push \"k\", 9, \"j\", 8, 2\nInitObject\nReturn");
    // Run directly and not through Eval, because the object itself is needed to read its members
    // and Eval gives back text.
    in.runStream(p.Start(), root, static_cast<int>(p.size), nullptr);
    ASSERT_EQ(in.stackCount(), 1);
    FytValue* obj = in.stackAt(0);
    ASSERT_TRUE(obj->isObject());
    EXPECT_EQ(Show(Member(obj, "k")), "i:9");
    EXPECT_EQ(Show(Member(obj, "j")), "i:8");
    in.stackPop();
    EXPECT_EQ(Eval("Push 0\nInitObject\nTypeOf\nReturn", root), "s:object");
    // The Pop removes the new object. Had the negative count taken anything with it, "below" would
    // be gone.
    FytPreparedStream& q = Prepare("Push \"below\", -3\nInitObject\nPop\nReturn");
    in.runStream(q.Start(), root, static_cast<int>(q.size), nullptr);
    ASSERT_EQ(in.stackCount(), 1);
    EXPECT_EQ(Show(in.stackAt(0)), "s:below") << "a negative count pops nothing more";
}

TEST_F(FytVariableOpsTest, EnumerationListsOwnNamesThenThePrototypes)
{
    FytObject* proto = MakeObject();
    SetMember(proto, "inherited", Int(1));
    FytObject* o = MakeObject();
    SetMember(o, "own", Int(2));
    // This own member must be missing from the list of names whatever its letter case, which is
    // why two names are expected and not three.
    SetMember(o, "PROTOTYPE", Int(3));
    o->Set__Proto__(proto);
    SetMember(root, "o", o);
    FytActionInterpreter& in = gFytActionInterpreter;
    FytPreparedStream& p = Prepare("PushStringGetVar \"o\"\nEnumerate2\nPush \"o\"\nEnumerate\nPush 0\nReturn");
    in.stackPush(Str("base"));
    // Both enumerations leave names and an end marker behind. After the run the stack must be as
    // high as before it, with none of these nor the returned 0 still on it.
    in.runStream(p.Start(), root, -1, nullptr);
    EXPECT_EQ(in.stackCount(), 1);
    in.stackPop();
    // Enumerate a second time, leaving the names to read.
    in.stackPush(o);
    LocalContextT local{};
    local.pCurrentContext = root;
    // The handler is called directly, so no end of stream clears the stack and its names can be
    // read.
    FytActionInterpreter::_FunctionFytActionEnumerate2(in, local);
    std::vector<std::string> names;
    // An undefined value lies under the names and ends the loop. Popping reads from the top, so
    // the list is the reverse of the push order: "own" was pushed first and comes out last.
    while (in.stackCount() > 0 && in.stackAt(0)->getIsDefined()) {
        names.push_back(Text(in.stackAt(0)));
        in.stackPop();
    }
    ASSERT_EQ(in.stackCount(), 1) << "the end marker";
    in.stackPop();
    EXPECT_EQ(names.size(), 2u);
    // Calling back or front on an empty vector is undefined behaviour, so the test stops here if
    // no name came out.
    ASSERT_FALSE(names.empty());
    EXPECT_EQ(names.back(), "own") << "own names first (deepest on the stack)";
    EXPECT_EQ(names.front(), "inherited");
    o->Release();
    proto->Release();
}

}  // namespace
