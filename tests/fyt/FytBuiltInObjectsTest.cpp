// Math, Key, _global, LoadVars, Error and the small value sets.
#include <cmath>
#include <string>

#include "FytClipScriptFixture.h"
#include "fyt/FytUserFunctions.h"
#include "fyt/script/FytRandom.h"
#include "fyt/script/FytScriptOps.h"
#include "fyt/scene/FytAnimationTarget.h"
#include "fyt/value/FytBuiltIns.h"
#include "fyt/value/FytError.h"
#include "fyt/value/FytGlobalObjects.h"
#include "fyt/value/FytLoadVars.h"
#include "fyt/value/FytPrimitives.h"
#include "fyt/value/FytValueSet.h"

namespace {

// The helpers turn script values into text with a type prefix, such as i: for an integer and f:
// for a float, so one comparison checks both type and value. Shown owns the result of a call and
// releases it; Lookup only borrows what the object holds and must not release it.
class FytBuiltInObjectsTest : public FytClipScriptTest {
protected:
    std::string Shown(FytValue* self, const char* method, std::initializer_list<FytValue*> args)
    {
        FytValue* r = Call(self, method, args);
        // The text is made before the release, which may be the end of the value.
        const std::string s = Show(r);
        r->Release();
        return s;
    }
    std::string Lookup(FytValue* self, const char* name)
    {
        const QxStringC key(name);
        FytValue* v = self->objectMemberLookup(self, &key);
        return v ? Show(v) : "(none)";
    }
};

TEST_F(FytBuiltInObjectsTest, MathMethods)
{
    FytValue* math = gpGlobalMathObject;
    // Halves are rounded away from zero, so -0.5 gives -1 and 2.5 gives 3. The result is an
    // integer, whereas floor stays a float.
    EXPECT_EQ(Shown(math, "round", {Num(-0.5f)}), "i:-1");
    EXPECT_EQ(Shown(math, "round", {Num(0.4f)}), "i:0");
    EXPECT_EQ(Shown(math, "round", {Num(2.5f)}), "i:3");
    EXPECT_EQ(Shown(math, "round", {Num(-2.5f)}), "i:-3");
    // min needs two arguments and ignores further ones: with 3, 1 and 0 the answer is 1. It
    // returns a float even for integers, while abs keeps the type it was given.
    EXPECT_EQ(Shown(math, "min", {Int(1)}), "undefined");
    EXPECT_EQ(Shown(math, "min", {Int(3), Int(1), Int(0)}), "f:1");
    EXPECT_EQ(Shown(math, "max", {Int(3), Int(1)}), "f:3");
    EXPECT_EQ(Shown(math, "abs", {Int(-5)}), "i:5");
    EXPECT_EQ(Shown(math, "abs", {Num(-2.5f)}), "f:2.5");
    EXPECT_EQ(Shown(math, "pow", {Int(2), Int(10)}), "f:1024");
    EXPECT_EQ(Shown(math, "atan2", {Int(1), Int(0)}), "f:1.5708");
    EXPECT_EQ(Shown(math, "floor", {Num(-1.5f)}), "f:-2");
    EXPECT_EQ(Shown(math, "sqrt", {}), "undefined");
    EXPECT_EQ(Lookup(math, "PI"), "(none)");  // no constants
    EXPECT_EQ(Lookup(math, "Round"), "(none)");  // names are exact
}

TEST_F(FytBuiltInObjectsTest, RandomDrawsFromTheGenerator)
{
    FytSeedRand(77);
    const float expected = FytRandUnit(FytRand());
    // The first draw moved the generator on, so the same seed is set again to make the script's
    // draw equal to the expected one.
    FytSeedRand(77);
    FytValue* r = Call(gpGlobalMathObject, "random", {});
    ASSERT_TRUE(r->isFloat());
    EXPECT_EQ(r->toFloat(), expected);
    r->Release();
}

TEST_F(FytBuiltInObjectsTest, KeyConstantsAndInput)
{
    FytValue* key = gpGlobalKeyObject;
    EXPECT_EQ(Lookup(key, "ESCAPED"), "i:27");
    EXPECT_EQ(Lookup(key, "ESCAPE"), "(none)");
    EXPECT_EQ(Lookup(key, "TAB"), "i:9");
    EXPECT_EQ(Lookup(key, "UP"), "i:38");

    FytActionInterpreter& in = gFytActionInterpreter;
    // This word keeps the code from bit 17 up, the controller from bit 2 and the kind of event in
    // the lowest two bits. Scripts see the controller less two, so 0 reads as -2 and 3 as 1. The
    // letter a is 97 as a character but 65, its capital, as a key code.
    in.input = (unsigned('a') << 17) | (0u << 2) | 1u;  // the key a from the keyboard
    EXPECT_EQ(Shown(key, "getCode", {}), "i:65");
    EXPECT_EQ(Shown(key, "getController", {}), "i:-2");
    EXPECT_EQ(Shown(key, "getAscii", {}), "i:97");
    EXPECT_EQ(Shown(key, "isDown", {Int(65)}), "b:true");
    EXPECT_EQ(Shown(key, "isDown", {Int(66)}), "b:false");
    in.input = (19u << 17) | (3u << 2) | 1u;  // button action 19 on the second gamepad
    EXPECT_EQ(Shown(key, "getCode", {}), "i:27");
    EXPECT_EQ(Shown(key, "getAscii", {}), "i:27");
    EXPECT_EQ(Shown(key, "getController", {}), "i:1");
    // Only the lowest two bits differ from the word before. Code 19 would still map to 27, but
    // isDown looks at the kind first.
    in.input = (19u << 17) | (3u << 2) | 2u;  // not a button or key word
    EXPECT_EQ(Shown(key, "isDown", {Int(27)}), "b:false");
    // The interpreter is global, so the input is cleared for the tests that follow.
    in.input = 0;
}

TEST_F(FytBuiltInObjectsTest, KeyListeners)
{
    // Listeners are kept by the current simulation target, so one has to exist before any are
    // added.
    FytScopedTarget target;
    FytValue* key = gpGlobalKeyObject;
    FytObject* listener = MakeObject();
    EXPECT_EQ(Shown(key, "addListener", {listener, listener}), "undefined");  // two arguments: nothing
    EXPECT_EQ(FytSimAnimationTarget()->mListenerSet.mnElements, 0);
    Shown(key, "addListener", {listener});
    // Adding the same listener twice leaves one entry, and so only the first removal finds
    // something.
    Shown(key, "addListener", {listener});
    EXPECT_EQ(FytSimAnimationTarget()->mListenerSet.mnElements, 1);
    EXPECT_EQ(Shown(key, "removeListener", {listener}), "b:true");
    EXPECT_EQ(Shown(key, "removeListener", {listener}), "b:false");
    listener->Release();
}

TEST_F(FytBuiltInObjectsTest, GlobalRefusesTheExtensionsNames)
{
    FytValue* ext = gpGlobalExtensionObject;
    FytValue* host = Str("host");
    SetMember(ext, "shared", host);
    const QxStringC shared("shared"), own("own");
    FytValue* mine = Str("mine");
    // The test's own reference keeps the value alive through both sets, since the first of them
    // stores nothing.
    mine->AddRef();
    // A refused set still returns true. Only the lookup below shows that the extension's value has
    // stayed.
    EXPECT_TRUE(gpGlobalGlobalObject->objectMemberSet(gpGlobalGlobalObject, &shared, mine));
    EXPECT_TRUE(gpGlobalGlobalObject->objectMemberSet(gpGlobalGlobalObject, &own, mine));
    EXPECT_EQ(Lookup(gpGlobalGlobalObject, "shared"), "s:host");
    EXPECT_EQ(Lookup(gpGlobalGlobalObject, "own"), "s:mine");
    mine->Release();
}

// The host callback receives nothing but a name, so the value it is to return waits in a global.
FytValue* gHostVariables = nullptr;
FytValue* HostVariables(const char*) { return gHostVariables; }

TEST_F(FytBuiltInObjectsTest, LoadVarsLoadReplacesEveryVariable)
{
    gFytFuncs.pfnLoadVariables = HostVariables;
    gHostVariables = Str("a=1&b=two%20words");
    // This reference keeps the text valid after the load, until the test releases it.
    gHostVariables->AddRef();
    auto* vars = new FytLoadVars();
    vars->AddRef();
    SetMember(vars, "old", Int(5));
    EXPECT_EQ(Lookup(vars, "loaded"), "b:false");
    EXPECT_EQ(Shown(vars, "load", {Str("data.txt")}), "b:true");
    EXPECT_EQ(Member(vars, "old"), nullptr);
    EXPECT_EQ(Text(Member(vars, "b")), "two words");
    EXPECT_EQ(Lookup(vars, "loaded"), "b:true");
    EXPECT_EQ(Lookup(vars, "contentType"), "s:application/x-www-form-urlencoded");
    // A load without a name fails and also sets loaded back to false, although an earlier load had
    // succeeded.
    EXPECT_EQ(Shown(vars, "load", {}), "b:false");
    EXPECT_EQ(Lookup(vars, "loaded"), "b:false");
    vars->Release();
    gHostVariables->Release();
    gHostVariables = nullptr;
    // The function table is shared, so the callback is taken out again before the next test.
    gFytFuncs.pfnLoadVariables = nullptr;
}

TEST_F(FytBuiltInObjectsTest, ErrorMessageAndName)
{
    // Arguments are pushed first, then their count, then the class name. With a count of 0 the
    // message falls back to "Error".
    EXPECT_EQ(Eval("Push 0, \"Error\"\nNewObject\nPush \"message\"\nGetMember\nReturn", root), "s:Error");
    EXPECT_EQ(Eval("Push \"oops\", 1, \"Error\"\nNewObject\nPush \"message\"\nGetMember\nReturn", root), "s:oops");
    // A message set later is turned into text: the integer 5 is read back as the string 5.
    EXPECT_EQ(Eval(R"(
        Push "e", 0, "Error"
        NewObject
        SetVariable
        PushStringGetVar "e"
        Push "message", 5
        SetMember
        PushStringGetVar "e"
        Push "message"
        GetMember
        Return)", root), "s:5");
    auto* error = new FytError();
    error->AddRef();
    EXPECT_EQ(Lookup(error, "name"), "s:Error");
    SetMember(error, "code", Int(3));
    // toString lists the variables set on the object, so code appears and the message does not.
    EXPECT_EQ(Shown(error, "toString", {}), "s:code=3");  // the message is no variable
    error->Release();
}

TEST_F(FytBuiltInObjectsTest, AFullValueSetReportsAndKeepsItsContents)
{
    FytOverflowRecorder recorder;
    FytHighwaterMemoryMetrics::sOverflowCallback = &recorder;
    FytObject* a = MakeObject();
    FytObject* b = MakeObject();
    FytObject* c = MakeObject();
    {
        FytValueSet<FytValue> set(2, FytHighwaterMemoryMetricsImpl::GetMetrics(FytHighwaterMemoryMetrics::TYPE_LISTENERSET));
        set.add(a);
        set.add(b);
        set.add(c);
        ASSERT_EQ(recorder.reports.size(), 1u);
        EXPECT_EQ(recorder.reports[0].item, c);
        EXPECT_TRUE(set.has(a) && set.has(b) && !set.has(c));
        // Of the two references one is the test's and one the set's. The rejected c has just the
        // test's, so a full set takes no reference.
        EXPECT_EQ(a->getRefCount(), 2u);
        EXPECT_EQ(c->getRefCount(), 1u);
        // A set without a metrics record drops the value and tells no one.
        FytValueSet<FytValue> quiet(1, nullptr);
        quiet.add(a);
        quiet.add(b);
        EXPECT_EQ(recorder.reports.size(), 1u);
        EXPECT_TRUE(quiet.has(a) && !quiet.has(b));
        EXPECT_TRUE(set.remove(a));
        EXPECT_FALSE(set.remove(a));
        // The count of a went from 1 to 2 with the first set, to 3 with the quiet one, and back to
        // 2 with the removal. The second removal found nothing and released nothing.
        EXPECT_EQ(a->getRefCount(), 2u);  // the quiet set's
    }
    EXPECT_EQ(a->getRefCount(), 1u);
    EXPECT_EQ(b->getRefCount(), 1u);
    a->Release();
    b->Release();
    c->Release();
}

}  // namespace
