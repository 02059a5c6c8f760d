// The FytUtil object: number formatting, replace, trim, and search and count
// over arrays; every call with the wrong arguments gives undefined.
#include <gtest/gtest.h>

#include <string>

#include "FytTestRuntime.h"
#include "fyt/value/FytArray.h"
#include "fyt/value/FytBuiltIns.h"
#include "fyt/value/FytGlobalObjects.h"

namespace {

// Runs methods of the global utility object and turns each result into text that can be compared.
class FytUtilTest : public FytRuntimeTest {
protected:
    // The text of the result, or "undefined".
    std::string Util(const char* method, std::initializer_list<FytValue*> args)
    {
        FytValue* r = Call(gpGlobalFytUtilObject, method, args);
        // Only integers get the "i:" mark, so a found index, "i:0", cannot be confused with
        // formatted text, "0".
        const std::string s = r->getIsDefined() ? (r->isInteger() ? "i:" : "") + Text(r) : "undefined";
        r->Release();
        return s;
    }
    static FytValue* Bool(bool b) { return FytBoolean::Create(b); }
};

TEST_F(FytUtilTest, FormatNumberString)
{
    // A null text marks a row whose result is too long to write out; only its length is checked.
    struct Case {
        FytValue* value;
        FytValue* decimals;
        FytValue* commas;
        const char* text;
    };
    // The rows also fix the rounding: 1234.5 without decimals gives 1234, and 1234567.875 with two
    // gives .88, both ties going to the even digit. A decimal count of 2.7 is used as 2, and -0.5
    // loses its minus sign when it becomes 0. The number, the count and the comma flag must have
    // the right kinds, since the strings "5", "1" and "true" are not converted.
    const Case cases[] = {
        {Num(1234.5f), Int(1), Bool(true), "1,234.5"},
        {Num(1234.5f), Int(0), Bool(false), "1234"},
        {Num(1234567.5f), Int(2), Bool(true), "1,234,567.50"},
        // A single-precision float: 1234567.891 is held as 1234567.875.
        {Num(1234567.891f), Int(2), Bool(true), "1,234,567.88"},
        {Int(999), Int(0), Bool(true), "999"},
        {Int(-1234), Int(0), Bool(true), "-1,234"},
        {Num(-1234567.25f), Num(2.7f), Bool(true), "-1,234,567.25"},
        {Int(123456), Int(0), Bool(true), "123,456"},
        {Int(1000), Int(0), Bool(false), "1000"},
        {Num(-0.5f), Int(0), Bool(true), "0"},
        {Int(-1), Int(-1), Bool(true), "undefined"},
        {Int(5), Int(0), Str("true"), "undefined"},
        {Str("5"), Int(0), Bool(true), "undefined"},
        {Int(5), Str("1"), Bool(true), "undefined"},
        // The text must fit its 256 bytes, separators included.
        {Num(3.0e38f), Int(214), Bool(false), nullptr},
        {Num(3.0e38f), Int(214), Bool(true), "undefined"},
        {Int(1), Int(254), Bool(false), "undefined"},
        {Int(1), Int(100000000), Bool(false), "undefined"},
    };
    for (const Case& c : cases) {
        const std::string got = Util("formatNumberString", {c.value, c.decimals, c.commas});
        // 3.0e38 has 39 digits before the point, so with 214 decimals the text is 254 characters
        // and fits with its terminator. Commas would add 12 more, which is why the same number is
        // refused with them.
        if (c.text) EXPECT_EQ(got, c.text) << Text(c.value) << " " << Text(c.decimals);
        else EXPECT_EQ(got.size(), 39u + 1 + 214) << "fits when no separators are added";
    }
    // Exactly three arguments are needed: two are refused, and so are four.
    EXPECT_EQ(Util("formatNumberString", {Int(1), Int(0)}), "undefined");
    EXPECT_EQ(Util("formatNumberString", {Int(1), Int(0), Bool(true), Bool(true)}), "undefined");
}

TEST_F(FytUtilTest, ReplaceAndTrim)
{
    EXPECT_EQ(Util("replaceString", {Str("a-b-A"), Str("a"), Str("xy"), Bool(false)}), "xy-b-A");
    // The last argument makes the search ignore case, so the capital A is replaced as well.
    EXPECT_EQ(Util("replaceString", {Str("a-b-A"), Str("a"), Str("xy"), Bool(true)}), "xy-b-xy");
    // The scan goes from left to right and does not overlap: the first two letters become b and
    // the single a left over stays.
    EXPECT_EQ(Util("replaceString", {Str("aaa"), Str("aa"), Str("b"), Bool(false)}), "ba");
    EXPECT_EQ(Util("replaceString", {Str("abc"), Str(""), Str("x"), Bool(false)}), "abc");
    EXPECT_EQ(Util("replaceString", {Str("abc"), Str("b"), Int(1), Bool(false)}), "undefined");
    EXPECT_EQ(Util("replaceString", {Str("abc"), Str("b"), Str("x"), Int(1)}), "undefined");
    EXPECT_EQ(Util("replaceString", {Str("abc"), Str("b"), Str("x")}), "undefined");

    EXPECT_EQ(Util("trimString", {Str("  a b  ")}), "a b");
    // Without a second argument, tabs, line ends and form feeds are trimmed as well as spaces.
    EXPECT_EQ(Util("trimString", {Str("\t\r\n\fa\f")}), "a");
    EXPECT_EQ(Util("trimLeftString", {Str("xxaxx"), Str("x")}), "axx");
    EXPECT_EQ(Util("trimRightString", {Str("xxaxx"), Str("x")}), "xxa");
    // The second argument is a set of characters, not a word, so their order at either end does
    // not matter.
    EXPECT_EQ(Util("trimString", {Str("-+a+-"), Str("+-")}), "a");
    EXPECT_EQ(Util("trimString", {Int(5)}), "undefined");
    EXPECT_EQ(Util("trimString", {Str("5"), Int(5)}), "undefined");
    EXPECT_EQ(Util("trimString", {}), "undefined");
    EXPECT_EQ(Util("trimString", {Str("a"), Str("b"), Str("c")}), "undefined");
}

TEST_F(FytUtilTest, SearchAndCountArrays)
{
    // The value 1 stands at places 0, 2 and 4, so each start position below gives a different
    // answer.
    FytArray* a = MakeArray({Int(1), Str("b"), Int(1), Int(3), Int(1)});
    EXPECT_EQ(Util("searchArray", {a, Int(0), Int(1)}), "i:0");
    EXPECT_EQ(Util("searchArray", {a, Int(1), Int(1)}), "i:2");
    // A start of 3.5 is used as 3, from where the next match is at 4.
    EXPECT_EQ(Util("searchArray", {a, Num(3.5f), Int(1)}), "i:4");
    EXPECT_EQ(Util("searchArray", {a, Int(0), Int(9)}), "i:-1");
    EXPECT_EQ(Util("reverseSearchArray", {a, Int(5), Int(1)}), "i:4");
    // The reverse search begins before the given place: 4 skips the match at 4 and finds the one
    // at 2, so a search of the whole array starts from its length, 5.
    EXPECT_EQ(Util("reverseSearchArray", {a, Int(4), Int(1)}), "i:2");
    EXPECT_EQ(Util("countArray", {a, Int(0), Int(1)}), "i:3");
    EXPECT_EQ(Util("countArray", {a, Int(1), Int(1)}), "i:2");
    // The lowest int, written as a difference because 2147483648 does not fit an int. A negative
    // start counts from the beginning, and one past the end counts nothing.
    EXPECT_EQ(Util("countArray", {a, Int(-2147483647 - 1), Int(1)}), "i:3");
    EXPECT_EQ(Util("countArray", {a, Int(2147483647), Int(1)}), "i:0");
    for (const char* method : {"searchArray", "reverseSearchArray", "countArray"}) {
        EXPECT_EQ(Util(method, {Str("abc"), Int(0), Int(1)}), "undefined") << method;
        EXPECT_EQ(Util(method, {a, Str("0"), Int(1)}), "undefined") << method;
        EXPECT_EQ(Util(method, {a, Int(0)}), "undefined") << method;
    }

    // With a field, elements are objects compared by that member.
    FytObject* first = MakeObject();
    FytObject* second = MakeObject();
    SetMember(first, "id", Int(7));
    SetMember(second, "id", Int(8));
    // The first object is in the array twice, so id 7 is counted twice while id 8 is found at
    // place 1.
    FytArray* records = MakeArray({first, second, first});
    EXPECT_EQ(Util("searchArray", {records, Int(0), Int(8), Str("id")}), "i:1");
    EXPECT_EQ(Util("countArray", {records, Int(0), Int(7), Str("id")}), "i:2");
    // The helpers gave the test one reference to each of these; all must be returned before the
    // pools are counted.
    records->Release();
    first->Release();
    second->Release();
    a->Release();
}

TEST_F(FytUtilTest, MembersAreExactNames)
{
    // Method names are matched with their case: a capital C is enough to find nothing.
    const QxStringC exact("countArray"), other("CountArray");
    FytValue* util = gpGlobalFytUtilObject;
    EXPECT_NE(util->objectMemberLookup(util, &exact), nullptr);
    EXPECT_EQ(util->objectMemberLookup(util, &other), nullptr);
    EXPECT_STREQ(util->GetClassName(), "FytUtils");
}

}  // namespace
