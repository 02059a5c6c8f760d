// The runtime's strings: the name hash, sharing, the String methods, UTF-8,
// the string pool and the 16-bit size limit.
#include <cmath>
#include <string>

#include "fyt/FytTestRuntime.h"

namespace {

class QxStringTest : public FytRuntimeTest {};

// The hash starts at 0x811C9DC5, and for each byte XORs it in and then multiplies by 0x01000193;
// the low 16 bits are the result. Names that differ only in case therefore share a value, as 1689
// shows.
TEST_F(QxStringTest, NameHashIsCaseInsensitiveFnv)
{
    EXPECT_EQ(QxStringC::CalculateHashValue("prototype"), 1689);
    EXPECT_EQ(QxStringC::CalculateHashValue("__proto__"), 27581);
    EXPECT_EQ(QxStringC::CalculateHashValue("PROTOTYPE"), 1689);
    // Bytes above 127 widen as negative values: the hash differs from an unsigned widening.
    uint32_t unsignedHash = 0x811C9DC5u;
    unsignedHash = (unsignedHash ^ 0xC3u) * 0x01000193u;
    EXPECT_NE(QxStringC::CalculateHashValue("\xC3"), static_cast<uint16_t>(unsignedHash));
    // Sign extension turns 0xC3 into 0xFFFFFFC3, so the low half becomes 0x6206 instead of 0x9D06
    // before the multiply. The multiplier is odd, so the two low halves stay different after it
    // and the 16-bit results can't coincide.
    uint32_t signedHash = (0x811C9DC5u ^ 0xFFFFFFC3u) * 0x01000193u;
    EXPECT_EQ(QxStringC::CalculateHashValue("\xC3"), static_cast<uint16_t>(signedHash));
    EXPECT_STREQ(StringPool::GetString(SC_DropShadowFilterClass).c_str(), "flash.filters.DropShadowFilter");
    EXPECT_EQ(StringPool::GetString(SC_type).GetLength(), 4u);
}

TEST_F(QxStringTest, CopiesShareUntilWritten)
{
    QxStringC a("menu");
    QxStringC b(a);
    EXPECT_TRUE(a.SharesBufferWith(b));
    EXPECT_EQ(a.GetRefCount(), 2);
    // Appending must detach b first, or the write would show through a, which held the same
    // buffer.
    b += "_item";
    EXPECT_FALSE(a.SharesBufferWith(b));
    EXPECT_STREQ(a.c_str(), "menu");
    EXPECT_STREQ(b.c_str(), "menu_item");
    // Delete returns the length that remains, not the number removed: 9 - 5 = 4.
    EXPECT_EQ(b.Delete(0, 5), 4);
    EXPECT_STREQ(b.c_str(), "item");
    QxStringC c("a.b.a");
    EXPECT_EQ(c.Replace("a", "xy"), 2);
    EXPECT_STREQ(c.c_str(), "xy.b.xy");
    EXPECT_EQ(c.LastIndexOf("xy", 100), 5);
    // A negative start uses up part of the count: four characters from -2 leave two from 0.
    EXPECT_STREQ(c.Mid(-2, 4).c_str(), "xy");
}

TEST_F(QxStringTest, ByteOperations)
{
    QxStringC s("  Lap Time  ");
    s.Trim(" ");
    EXPECT_STREQ(s.c_str(), "Lap Time");
    EXPECT_TRUE(s.EndWithRemoveIgnoreCase(" TIME"));
    EXPECT_FALSE(s.EndWithRemove("x"));
    EXPECT_STREQ(s.c_str(), "Lap");
    const QxStringC hello("hello");
    // Counts past the end are clamped. Mid(-1, 3) loses a character to its negative start and
    // gives "he", while UTF8_Mid(-1, 2) gains one and gives "hel".
    const struct {
        QxStringC got;
        const char* expected;
    } cases[] = {
        {hello.Left(2), "he"},     {hello.Left(0), ""},      {hello.Right(3), "llo"},
        {hello.Right(9), "hello"}, {hello.Mid(3), "lo"},     {hello.Mid(9), ""},
        {hello.Mid(-1, 3), "he"},  {hello.Mid(1, 99), "ello"}, {hello.UTF8_Mid(-1, 2), "hel"},
    };
    for (const auto& c : cases) EXPECT_STREQ(c.got.c_str(), c.expected);
    // Asking for at least the whole string hands back the same buffer rather than a copy.
    EXPECT_TRUE(hello.Right(9).SharesBufferWith(hello));
    EXPECT_EQ(hello.Find("L", 0, true), 2);
    EXPECT_EQ(hello.Find("l", 5), -1);
    QxStringC d("abcdef");
    EXPECT_EQ(d.Delete(2, 2), 4);
    EXPECT_STREQ(d.c_str(), "abef");
    // This negative start empties all four remaining characters, although the count is 2.
    EXPECT_EQ(d.Delete(-5, 2), 0);
    EXPECT_TRUE(d.IsEmpty());
}

TEST_F(QxStringTest, StringMethodTable)
{
    // The edges are deliberate expectations: charAt at the length gives empty text and one further
    // gives undefined. A negative substr start counts from the end, so -3 in "hello" begins at 2,
    // while substring(3, 1) swaps its ends and reads [1, 3).
    const struct {
        const char* self;
        const char* method;
        std::vector<FytValue*> args;
        const char* expected;  // text, or "[...]" elements joined with '|', or "<undefined>"
    } cases[] = {
        {"abc", "charAt", {Int(3)}, ""},
        {"abc", "charAt", {Int(4)}, "<undefined>"},
        {"abc", "charAt", {Int(-1)}, "<undefined>"},
        {"abc", "charCodeAt", {Int(0)}, "97"},
        {"a,b,", "split", {Str(",")}, "[a|b|]"},
        {"abc", "split", {Str("")}, "[a|b|c]"},
        {"x,y,z", "split", {Str(","), Int(2)}, "[x|y]"},
        {"hello", "substr", {Int(-3), Int(2)}, "ll"},
        {"hello", "substr", {Int(-10), Int(3)}, "hello"},
        {"hello", "slice", {Int(-3)}, "llo"},
        {"hello", "substring", {Int(3), Int(1)}, "el"},
        {"hello", "concat", {Str(" "), Int(2)}, "hello 2"},
        {"", "fromCharCode", {Int(104), Int(0xE9)}, "h\xC3\xA9"},
        {"hello", "indexOf", {Str("l"), Int(3)}, "3"},
        {"hello", "lastIndexOf", {Str("l")}, "3"},
        {"hello", "indexOf", {}, "<undefined>"},
        {"hello", "substr", {Num(NAN)}, "hello"},  // the lowest integer: no overflow on the way
        {"hello", "substr", {Int(1), Num(-3e9f)}, ""},
    };
    for (const auto& c : cases) {
        FytValue* self = Str(c.self);
        FytActionInterpreter& in = gFytActionInterpreter;
        const long height = in.stackCount();
        // Pushing in reverse leaves the first argument on top of the stack, where the native
        // function looks for it.
        for (auto it = c.args.rbegin(); it != c.args.rend(); ++it) in.stackPush(*it);
        const QxStringC name(c.method);
        auto* fn = static_cast<FytNativeFunction*>(self->objectMemberLookup(self, &name));
        ASSERT_NE(fn, nullptr) << c.method;
        FytValue* result = fn->pFunc(self, static_cast<int>(c.args.size()));
        std::string got;
        if (result == gpUndefinedValue) got = "<undefined>";
        else if (result->isArray()) got = "[" + Elements(result) + "]";
        else got = Text(result);
        EXPECT_EQ(got, c.expected) << "'" << c.self << "'." << c.method;
        // Popping back to the height noted before the pushes keeps one case's arguments from
        // reaching the next.
        in.stackSafePop(in.stackCount() - height);
    }
    FytValue* abc = Str("abc");
    FytValue* whole = Call(abc, "split", {});
    ASSERT_TRUE(whole->isArray());
    EXPECT_EQ(whole->c_array()->GetLength(), 1);
    EXPECT_EQ(whole->c_array()->get(0), abc);  // the value itself
    whole->Release();
    FytValue* code = Call(abc, "charCodeAt", {Int(0)});
    // The table compares text only, so the result's type, a string rather than a number, is
    // checked here.
    EXPECT_TRUE(code->isString());
    code->Release();
    const QxStringC length("length");
    EXPECT_EQ(abc->objectMemberLookup(abc, &length)->toInteger(), 3);
}

TEST_F(QxStringTest, MultiByteTextCountsCharacters)
{
    FytValue* s = Str("\xC3\xA9t\xC3\xA9 \xC3\xA9t\xC3\xA9");  // "été été"
    // The second "t" is character 5 but byte 8, since each accented letter takes two bytes.
    EXPECT_EQ(CallText(s, "indexOf", {Str("t"), Int(2)}), "5");  // characters
    EXPECT_EQ(CallText(s, "lastIndexOf", {Str("t")}), "5");      // characters too
    EXPECT_EQ(CallText(s, "lastIndexOf", {Str("t"), Int(4)}), "1");
    EXPECT_EQ(CallText(s, "lastIndexOf", {Str("\xC3\xA9"), Int(99)}), "6");
    EXPECT_EQ(CallText(s, "lastIndexOf", {Str("t"), Int(-1)}), "-1");
    const QxStringC length("length");
    EXPECT_EQ(s->objectMemberLookup(s, &length)->toInteger(), 7);

    // The literals are split because a hex escape takes every hex digit after it: "\x80B" would be
    // read as one escape.
    EXPECT_EQ(CallText(Str("\xC3\x80" "B"), "toLowerCase", {}), "\xC3\xA0" "b");
    EXPECT_EQ(CallText(Str("\xC3\x9F"), "toUpperCase", {}), "\xC3\x9F");
    // The division sign lies among the lowercase letters, 0x20 above the multiplication sign, yet
    // must stay as it is.
    EXPECT_EQ(CallText(Str("\xC3\xA0\xC3\xB7z"), "toUpperCase", {}), "\xC3\x80\xC3\xB7Z");
}

TEST_F(QxStringTest, PooledStringStaysUntilItsLastUserRemovesIt)
{
    FytString* first = StringPool::GetFromPool("gotoAndPlay");
    FytString* second = StringPool::GetFromPool("gotoAndPlay");
    ASSERT_EQ(first, second);
    EXPECT_EQ(first->getGCRoot(), 2u);
    StringPool::RemoveFromPool(first);
    Drain();
    // This lookup adds a user again, bringing the count back to 2, hence the two removals that
    // follow.
    EXPECT_EQ(StringPool::GetFromPool("gotoAndPlay"), first);  // still pooled
    StringPool::RemoveFromPool(first);
    StringPool::RemoveFromPool(first);
    Drain();
    EXPECT_EQ(StringPool::spFirstFree, first);  // released: recycled
    FytString* fresh = StringPool::GetFromPool("gotoAndPlay");
    EXPECT_EQ(fresh->getGCRoot(), 1u);
    StringPool::RemoveFromPool(fresh);
}

std::string gDebugOutput;
// Only the format text is kept, without its arguments expanded; the test needs to know just that
// something was reported.
void CaptureDebugPrint(const char* format, ...) { gDebugOutput += format; }

TEST_F(QxStringTest, TextsAreCutAtTheSizeLimit)
{
    gFytFuncs.pfnDebugPrint = CaptureDebugPrint;
    QxStringC big(static_cast<unsigned long>('a'), 60000ul);
    // The string is its own source here: 120000 characters are wanted and 65535 kept, the last at
    // index 65534 with the terminator after it.
    big += big;
    EXPECT_EQ(big.GetLength(), 65535u);
    EXPECT_EQ(big[65534], 'a');
    EXPECT_EQ(big[65535], 0);
    QxStringC formatted;
    formatted.Format("%70000d", 1);
    EXPECT_EQ(formatted.GetLength(), 65535u);
    EXPECT_TRUE(QxStringC::WasLengthCut());
    QxStringC wide;
    // The format has 5 characters, so four times its length is 20, far short of the 300 produced.
    wide.Format("%300d", 7);  // longer than four times the format
    EXPECT_EQ(wide.GetLength(), 300u);
    EXPECT_EQ(wide[299], '7');
    EXPECT_FALSE(gDebugOutput.empty());
    // The hook is global, so it is cleared to keep later tests from printing into this capture.
    gFytFuncs.pfnDebugPrint = nullptr;
}

}  // namespace
