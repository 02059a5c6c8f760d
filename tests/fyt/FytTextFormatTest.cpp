// The script TextFormat object: construction from script values, members
// read and written, and the merge of two records.
#include <gtest/gtest.h>

#include "FytTestRuntime.h"
#include "fyt/render/FytTextFormat.h"

namespace {

// Reads and writes members by the same lookup that scripts use, so the tests see what a script
// would see.
class FytTextFormatTest : public FytRuntimeTest {
protected:
    // As the script constructor passes missing arguments.
    static FytTextFormat* Make(FytValue* font = gpUndefinedValue, float size = -1.0f, unsigned color = unsigned(-1),
                               int bold = -1, int italic = -1)
    {
        // In these arguments -1, and a color with every bit set, stand for a value that was not
        // given.
        auto* f = new FytTextFormat(font, size, color, bold, italic, -1, 0, 0, gpUndefinedValue, -1, -1, -1, -1);
        f->AddRef();
        return f;
    }
    // Tells two cases apart: "(null)" is a member the object does not answer, "undefined" one it
    // answers but that has no value.
    static std::string Read(FytTextFormat* f, const char* name)
    {
        const QxStringC key(name);
        FytValue* v = f->objectMemberLookup(f, &key);
        if (!v) return "(null)";
        return v->getIsDefined() ? Text(v) : "undefined";
    }
    // The result 1 means the name was taken, not that the value was stored: an unknown align word
    // gives 1 as well.
    static void Write(FytTextFormat* f, const char* name, FytValue* v)
    {
        const QxStringC key(name);
        EXPECT_EQ(f->objectMemberSet(f, &key, v), 1) << name;
    }
};

TEST_F(FytTextFormatTest, BuiltWithoutArgumentsEveryMemberIsUndefined)
{
    FytTextFormat* f = Make();
    for (const char* name : {"align", "bold", "color", "font", "indent", "italic", "leftMargin", "rightMargin", "size",
                             "underline"})
        EXPECT_EQ(Read(f, name), "undefined") << name;
    f->Release();
}

TEST_F(FytTextFormatTest, BuiltWithArgumentsReadsThemBack)
{
    FytTextFormat* f = Make(Str("Sans"), 12.0f, 0xFF0000, 1);
    EXPECT_EQ(Read(f, "font"), "Sans");
    EXPECT_EQ(Read(f, "size"), "12");
    // The color reads back as a plain number: 0xFF0000 is 255 times 65536, or 16711680.
    EXPECT_EQ(Read(f, "color"), "16711680");
    EXPECT_EQ(Read(f, "bold"), "true");
    EXPECT_EQ(Read(f, "italic"), "undefined");
    EXPECT_EQ(Read(f, "url"), "(null)");  // not answered: ordinary members
    f->Release();
}

TEST_F(FytTextFormatTest, AlignWordsOutsideTheTableChangeNothing)
{
    FytTextFormat* f = Make();
    Write(f, "align", Str("center"));
    // An unknown word is accepted without effect, so the earlier center stays.
    Write(f, "align", Str("justify"));
    EXPECT_EQ(Read(f, "align"), "center");
    Write(f, "align", Str("none"));
    EXPECT_EQ(Read(f, "align"), "undefined");
    // A word that is not an alignment, yet it sets left instead of being passed over like
    // "justify".
    Write(f, "align", Str("true"));
    EXPECT_EQ(Read(f, "align"), "left");
    Write(f, "leading", Int(4));  // taken, not stored
    EXPECT_EQ(Read(f, "leading"), "(null)");
    f->Release();
}

TEST_F(FytTextFormatTest, StyleWordsOutsideTrueAndFalse)
{
    // The two records differ only in italic, set in one and missing in the other, to show that the
    // outcome of an unknown word depends on the state before it.
    FytTextFormat* f = Make(gpUndefinedValue, -1.0f, unsigned(-1), -1, 1);
    FytTextFormat* unspecified = Make();
    Write(f, "italic", Str("yes"));
    Write(unspecified, "italic", Str("yes"));
    EXPECT_EQ(Read(f, "italic"), "false");
    EXPECT_EQ(Read(unspecified, "italic"), "undefined");

    // For underline an unknown word switches the state: unset becomes true, and the same word
    // again makes it false.
    Write(f, "underline", Str("yes"));
    EXPECT_EQ(Read(f, "underline"), "true");
    Write(f, "underline", Str("yes"));
    EXPECT_EQ(Read(f, "underline"), "false");
    // Bold was not given and an unknown word leaves it so; only the known word below gives it a
    // value.
    Write(f, "bold", Str("yes"));
    EXPECT_EQ(Read(f, "bold"), "undefined");
    Write(f, "bold", Str("false"));
    EXPECT_EQ(Read(f, "bold"), "false");
    f->Release();
    unspecified->Release();
}

TEST_F(FytTextFormatTest, OverlayTakesTheStyleWordWhole)
{
    FytTextFormat* boldSans = Make(Str("Sans"), 10.0f, 0x00FF00, 1);
    FytTextFormat* italicOnly = Make(gpUndefinedValue, -1.0f, unsigned(-1), -1, 1);
    TextFormat merged(&boldSans->mTextFormat);
    // Bold and italic share one style word. The overlay has a style, so its whole word replaces
    // the base's, including a bold that was not given; font and size are separate and stay.
    merged.copyTextFormatObj(&italicOnly->mTextFormat);
    FytTextFormat* result = new FytTextFormat(&merged);
    result->AddRef();
    EXPECT_EQ(Read(result, "bold"), "undefined");  // lost with the style word
    EXPECT_EQ(Read(result, "italic"), "true");
    EXPECT_EQ(Read(result, "font"), "Sans");       // unset members keep the base's
    EXPECT_EQ(Read(result, "size"), "10");
    result->Release();
    boldSans->Release();
    italicOnly->Release();
}

}  // namespace
