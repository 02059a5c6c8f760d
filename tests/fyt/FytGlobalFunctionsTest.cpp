// The global functions, URL coding and interval records set from scripts.
#include <string>

#include "FytScriptFixture.h"
#include "fyt/FytRuntime.h"
#include "fyt/script/FytGlobalFunctions.h"
#include "fyt/scene/FytAnimationTarget.h"
#include "fyt/script/FytIntervalTimer.h"
#include "fyt/value/FytArray.h"
#include "fyt/value/FytPrimitives.h"

namespace {

// Fixture for calling the global functions directly. Run passes undefined as the object called on
// and turns the result into text with a type letter in front, such as i:42, f:3.25, b:true or
// s:abc, so that a check covers type and value in one comparison.
class FytGlobalFunctionsTest : public FytScriptTest {
protected:
    std::string Run(FytNativeFunctionPtr fn, std::initializer_list<FytValue*> args)
    {
        FytValue* r = CallNative(fn, gpUndefinedValue, args);
        // The text is copied out before the release, since the result may not outlive it.
        const std::string shown = Show(r);
        r->Release();
        return shown;
    }
};

// One row of the conversion table. A radix of 0 means that no second argument is passed, so a row
// cannot pass 0 itself as the radix.
struct GlobalCase {
    FytNativeFunctionPtr fn;
    const char* what;
    const char* text;   // the string argument, or null for none
    int radix;          // a second, integer argument when not 0
    const char* expected;
};

// Some parse results differ from what standard script engines give. "012" is read as octal, 1 * 8
// + 2 = 10, and "09" stops at the 9 and gives 0. "0x1F" with radix 10 still skips the prefix,
// reads 1 and stops at F. A leading plus gives undefined, and so does a minus before 0x. For
// floats "1e3" is 1000, but a signed exponent is not taken, so "1e-3" gives 1, and "2e60" exceeds
// the float range and becomes infinity.
TEST_F(FytGlobalFunctionsTest, ConversionsAndTests)
{
    // The URL rows pin down the digits. escape writes no leading zero, so a newline becomes %A.
    // unescape turns "%4g" into the single character 4, using up the g, drops the "%z" of "%zq"
    // and keeps a percent sign that ends the text.
    const GlobalCase cases[] = {
        {cbCallMethod_parseInt, "parseInt", "  42abc", 0, "i:42"},
        {cbCallMethod_parseInt, "parseInt", "-0x10", 0, "undefined"},
        {cbCallMethod_parseInt, "parseInt", "0x1F", 0, "i:31"},
        {cbCallMethod_parseInt, "parseInt", "0x1F", 10, "i:1"},
        {cbCallMethod_parseInt, "parseInt", "012", 0, "i:10"},
        {cbCallMethod_parseInt, "parseInt", "09", 0, "i:0"},
        {cbCallMethod_parseInt, "parseInt", "abc", 0, "undefined"},
        {cbCallMethod_parseInt, "parseInt", "-25", 0, "i:-25"},
        {cbCallMethod_parseInt, "parseInt", "+5", 0, "undefined"},
        {cbCallMethod_parseFloat, "parseFloat", "3.25", 0, "f:3.25"},
        {cbCallMethod_parseFloat, "parseFloat", "1e3", 0, "f:1000"},
        {cbCallMethod_parseFloat, "parseFloat", "1e-3", 0, "f:1"},
        {cbCallMethod_parseFloat, "parseFloat", ".", 0, "undefined"},
        {cbCallMethod_parseFloat, "parseFloat", "5", 0, "f:5"},
        {cbCallMethod_parseFloat, "parseFloat", " -1.5.5", 0, "f:-1.5"},
        {cbCallMethod_parseFloat, "parseFloat", "2e60", 0, "f:inf"},
        {cbCallMethod_isNaN, "isNaN", "1e5", 0, "b:false"},
        {cbCallMethod_isNaN, "isNaN", "1e", 0, "b:false"},
        {cbCallMethod_isNaN, "isNaN", "e5", 0, "b:true"},
        {cbCallMethod_isNaN, "isNaN", "", 0, "b:true"},
        {cbCallMethod_isNaN, "isNaN", "0x1G", 0, "b:true"},
        {cbCallMethod_isNaN, "isNaN", "0x1f", 0, "b:false"},
        {cbCallMethod_isNaN, "isNaN", "1.2.3", 0, "b:true"},
        {cbCallMethod_boolean, "Boolean", "false", 0, "b:true"},
        {cbCallMethod_boolean, "Boolean", "0", 0, "b:false"},
        {cbCallMethod_boolean, "Boolean", "", 0, "b:false"},
        {cbCallMethod_escape, "escape", "a b", 0, "s:a%20b"},
        {cbCallMethod_escape, "escape", "\n", 0, "s:%A"},
        {cbCallMethod_escape, "escape", "\xE9-Z9", 0, "s:%E9%2DZ9"},
        {cbCallMethod_unescape, "unescape", "a+b%41", 0, "s:a bA"},
        {cbCallMethod_unescape, "unescape", "%4g", 0, "s:\x04"},
        {cbCallMethod_unescape, "unescape", "x%", 0, "s:x%"},
        {cbCallMethod_unescape, "unescape", "%zq", 0, "s:q"},
    };
    for (const GlobalCase& c : cases) {
        // The string and integer forms share one table, and the call text is attached to the check
        // because a failing row would otherwise not be named.
        const std::string shown = c.radix ? Run(c.fn, {Str(c.text), Int(c.radix)}) : Run(c.fn, {Str(c.text)});
        EXPECT_EQ(shown, c.expected) << c.what << "(\"" << c.text << "\")";
    }
}

TEST_F(FytGlobalFunctionsTest, NonStringAndMissingArguments)
{
    EXPECT_EQ(Run(cbCallMethod_parseInt, {Int(12)}), "undefined");
    EXPECT_EQ(Run(cbCallMethod_parseFloat, {}), "undefined");
    EXPECT_EQ(Run(cbCallMethod_isNaN, {}), "b:true");
    EXPECT_EQ(Run(cbCallMethod_isNaN, {FytBoolean::Create(true)}), "b:true");
    EXPECT_EQ(Run(cbCallMethod_isNaN, {Num(0.0f / 0.0f)}), "b:false");  // a number, whatever it holds
    EXPECT_EQ(Run(cbCallMethod_isNaN, {gpUndefinedValue}), "b:true");
    // The functions read this global when they run. At 6 undefined is not NaN and the text "false"
    // converts to false; the table above expects true for that same text. It goes back to 7 before
    // the remaining checks.
    nSwfVersion = 6;
    EXPECT_EQ(Run(cbCallMethod_isNaN, {gpUndefinedValue}), "b:false");
    EXPECT_EQ(Run(cbCallMethod_boolean, {Str("false")}), "b:false");
    nSwfVersion = 7;
    FytArray* array = MakeArray({Int(1)});
    EXPECT_EQ(Run(cbCallMethod_boolean, {array}), "b:false");
    array->Release();
    FytObject* object = MakeObject();
    EXPECT_EQ(Run(cbCallMethod_boolean, {object}), "b:true");
    object->Release();
    EXPECT_EQ(Run(cbCallMethod_boolean, {gpUndefinedValue}), "b:false");
    // A missing argument is not the same as an undefined one: the line above gives false, this one
    // gives undefined.
    EXPECT_EQ(Run(cbCallMethod_boolean, {}), "undefined");
    EXPECT_EQ(Run(cbCallMethod_escape, {Int(5)}), "s:");
    EXPECT_EQ(Run(cbCallMethod_unescape, {}), "s:");
}

TEST_F(FytGlobalFunctionsTest, UrlPairsStopAtAPartWithoutEquals)
{
    // urlDecode fills key and value from one pair and returns where the next begins, so a caller
    // loops until it gets null.
    QxStringC key, value;
    const char* text = "a=1&flag&b=2";
    const char* next = urlDecode(text, key, value);
    EXPECT_STREQ(key.c_str(), "a");
    EXPECT_STREQ(value.c_str(), "1");
    // Four characters, "a=1&", are used up, so next points at "flag". That part has no equals
    // sign, which ends the loop before b=2 is seen.
    EXPECT_EQ(next, text + 4);
    EXPECT_EQ(urlDecode(next, key, value), nullptr);
    EXPECT_TRUE(key.IsEmpty());

    // The last equals sign of a pair divides it, so the key keeps the earlier one.
    const char* last = urlDecode("a=b=x", key, value);
    EXPECT_STREQ(key.c_str(), "a=b");
    EXPECT_STREQ(value.c_str(), "x");
    EXPECT_EQ(urlDecode(last, key, value), nullptr);
    urlDecode("k%20y=a+b", key, value);
    EXPECT_STREQ(key.c_str(), "k y");
    EXPECT_STREQ(value.c_str(), "a b");
    EXPECT_EQ(urlDecode(nullptr, key, value), nullptr);

    EXPECT_TRUE(isFSCommand("FSCommand:quit"));
    EXPECT_FALSE(isFSCommand("fscommand:quit"));
}

TEST_F(FytGlobalFunctionsTest, SetIntervalFillsARecordAndClearIntervalFreesIt)
{
    FytScopedTarget target_;
    FytObject* target = MakeObject();
    FytObject* method = MakeObject();  // any member serves as the function
    SetMember(target, "tick", method);
    // This is the form with an object and a method name. The values after the interval are kept as
    // parameters for the call.
    FytValue* id = CallNative(cbCallMethod_setInterval, gpUndefinedValue,
                              {target, Str("tick"), Int(100), Str("extra"), Int(9)});
    ASSERT_TRUE(id->isInteger());
    const long count = FytSimAnimationTarget()->miMaxIntervalTimers;
    FytIntervalTimer* timers = FytSimAnimationTarget()->maIntervalTimers;
    ASSERT_GT(count, 0);
    // A reference into the timer array, not a copy, so the checks after clearInterval see the same
    // record change.
    const FytIntervalTimer& t = timers[0];
    EXPECT_EQ(t.bValid, 1);
    EXPECT_EQ(t.pCBFunction, method);
    EXPECT_EQ(t.pContext, target);
    EXPECT_EQ(t.fInterval, 100.0f);
    // The running time starts at the full interval, not at 0.
    EXPECT_EQ(t.fCurTime, 100.0f);
    EXPECT_EQ(t.nIntervalId, id->toInteger());
    // Five arguments less object, name and interval leave two: "extra" and 9.
    ASSERT_EQ(t.pParams.GetCount(), 2);
    EXPECT_EQ(Text(t.pParams.m_aElements[0]), "extra");

    // An id that no record holds does nothing; the record's own id frees it.
    Run(cbCallMethod_clearInterval, {Int(id->toInteger() + 50)});
    EXPECT_EQ(t.bValid, 1);
    Run(cbCallMethod_clearInterval, {id});
    EXPECT_EQ(t.bValid, 0);
    EXPECT_EQ(t.pCBFunction, nullptr);
    EXPECT_EQ(t.pParams.GetCount(), 0);
    EXPECT_EQ(t.nIntervalId, 0);
    id->Release();
    target->Release();
    method->Release();
}

// Sets the runtime up with a single interval record, so that the second setInterval finds none
// free.
class FytFewTimersTest : public FytGlobalFunctionsTest {
protected:
    FytInitParmsT Params() const override
    {
        FytInitParmsT p;
        p.iMaxIntervalFunctions = 1;
        return p;
    }
};

TEST_F(FytFewTimersTest, NoFreeRecordIsReportedAndGivesUndefined)
{
    FytScopedTarget target;
    FytOverflowRecorder recorder;
    FytHighwaterMemoryMetrics::sOverflowCallback = &recorder;
    // Any function value will do, because the test never advances the timers and so never calls
    // it.
    FytValue* fn = new FytNativeFunction(cbCallMethod_ASSetPropFlags);
    fn->AddRef();
    FytValue* first = CallNative(cbCallMethod_setInterval, gpUndefinedValue, {fn, Int(10)});
    EXPECT_TRUE(first->isInteger());
    EXPECT_EQ(Run(cbCallMethod_setInterval, {fn, Int(10)}), "undefined");
    ASSERT_EQ(recorder.reports.size(), 1u);
    EXPECT_EQ(recorder.reports[0].type, FytHighwaterMemoryMetrics::TYPE_INTERVALS);
    // An undefined function gives undefined as well, the same result as a full table.
    EXPECT_EQ(Run(cbCallMethod_setInterval, {gpUndefinedValue, Int(10)}), "undefined");
    first->Release();
    fn->Release();
}

}  // namespace
