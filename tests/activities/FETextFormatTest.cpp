// Tests of the language-text formatter that the flashers and encounter
// messages use in place of the C library's.
#include "frontend/FETextFormat.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Returns whatever text the formatter left in the buffer, so a refused format can be compared too;
// ok, when given, receives the formatter's own verdict. The size is only the limit passed on, so
// it must not exceed the 128 bytes of out.
std::string Format(const char* format, std::initializer_list<FETextArg> args, int size = 64, bool* ok = nullptr)
{
    char out[128];
    const bool done = FEFormatText(out, size, format, args.begin(), static_cast<int>(args.size()));
    if (ok != nullptr) *ok = done;
    return out;
}

TEST(FETextFormat, TextsIntegersCashAndPercent)
{
    EXPECT_EQ(Format("%s\n%s %$d", {FETextArg::Text("WIN"), FETextArg::Text("Cash"), FETextArg::Integer(1000)}),
              "WIN\nCash $1000");
    EXPECT_EQ(Format("%d%% of %d", {FETextArg::Integer(-5), FETextArg::Integer(0)}), "-5% of 0");
    EXPECT_EQ(Format("%s", {FETextArg::Text("%n%s")}), "%n%s") << "an argument is never a format";
    // A size of 4 holds three characters and the terminator, so "abcdef" comes back as "abc".
    EXPECT_EQ(Format("abcdef", {}, 4), "abc") << "cut to fit";
    // Surplus arguments are accepted, while too few, as in "%s %s" with one text below, are
    // refused.
    EXPECT_EQ(Format("Checkpoint!", {FETextArg::Text("unused")}), "Checkpoint!") << "a text may ignore its parameter";
}

// Any disagreement between the text and its arguments gives an empty result.
TEST(FETextFormat, UnknownConversionsAndWrongArgumentsGiveNothing)
{
    struct Case {
        const char* format;
        std::initializer_list<FETextArg> args;
    };
    const Case cases[] = {
        {"%n", {FETextArg::Integer(1)}},
        {"%x", {FETextArg::Integer(1)}},
        {"%5s", {FETextArg::Text("a")}},
        {"%$s", {FETextArg::Text("a")}},
        {"%s %s", {FETextArg::Text("a")}},
        {"%d", {FETextArg::Text("a")}},
        {"%s", {FETextArg::Integer(1)}},
        {"trailing %", {}},
    };
    for (const Case& c : cases) {
        // Starts true so that the false checked below can only come from the formatter.
        bool ok = true;
        EXPECT_EQ(Format(c.format, c.args, 64, &ok), "") << c.format;
        EXPECT_FALSE(ok) << c.format;
    }
}

}  // namespace
