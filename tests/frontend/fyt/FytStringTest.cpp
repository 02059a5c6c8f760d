// Text fields of the vector UI: fonts by name, "~key" texts, the layout a
// string writes back into the runtime's parameters, its text format, and
// its drawing: squeezed into its box, never cut, and nothing when empty.
#include <cstring>
#include <string>

#include "FytDrawFixture.h"
#include "frontend/FrontendChunkLoaders.h"
#include "frontend/fonts/FEngFont.h"
#include "frontend/fonts/FrontEndString.h"
#include "frontend/fyt/FytStringImpl.h"
#include "frontend/localization/Localization.h"
#include "frontend/localization/WideCharHistogram.h"
#include "fyt/render/FytTextFormat.h"
#include "lib/ChunkWriter.h"
#include "lib/GlyphFontWriter.h"
#include "support/LanguageStrings.h"
#include "support/ThrowingAsserts.h"

namespace {

// "_zylcondensed" (or another name): glyphs from the space to 'z', each 10
// wide and 20 high, loaded as a font chunk while the object lives.
struct StringFont {
    explicit StringFont(const char* name = "_zylcondensed")
    {
        // "STRINGFONT" is the name of the font's texture; a test that draws has to create a
        // texture of that name.
        GlyphFontWriter::FontSource f{name, "STRINGFONT", 20, {}, false};
        for (unsigned short c = 32; c <= 'z'; ++c) f.glyphs.push_back({c, 8, 20, 0, 0, 0, 0, 10, {}});
        ChunkWriter w;
        const std::vector<unsigned char> payload = GlyphFontWriter::FontChunkPayload(f);
        w.AddChunk(kFontChunkId, payload.data(), payload.size());
        // Rounded up to whole words (9 bytes need 3), which gives the chunk word alignment. The
        // destructor unloads through this same memory, so words must stay unchanged while the font
        // is loaded.
        words.resize((w.GetBuffer().size() + 3) / 4);
        std::memcpy(words.data(), w.GetBuffer().data(), w.GetBuffer().size());
        EXPECT_TRUE(LoaderFEFont(chunk()));
        // The font just loaded is taken from the tail of the list, so this has to follow the load
        // directly.
        font = FEFonts.GetTail();
    }
    ~StringFont() { UnloaderFEFont(chunk()); }
    bChunk* chunk() { return reinterpret_cast<bChunk*>(words.data()); }
    std::vector<unsigned int> words;
    FEFont* font = nullptr;
};

// Null gives an empty string. Each code is cut to one char, so this suits plain Latin text and not
// the wide codes of the Japanese test.
std::string Narrow(const short* text)
{
    std::string s;
    for (; text != nullptr && *text != 0; ++text) s += static_cast<char>(*text);
    return s;
}

struct FytStringFixture : FytDrawFixture {
    FytStringFixture()
    {
        // Zeroed first, so wrapping and multi-line are off until a test turns them on. The box
        // then runs from (10, 20) to (45, 50), 35 wide and 30 high.
        std::memset(&params, 0, sizeof(params));
        // The parameters point at the fontName array, so a test changes the font by copying
        // another name into it.
        params.szFontName = fontName;
        params.x0 = 10;
        params.y0 = 20;
        params.x1 = 10 + 35;
        params.y1 = 20 + 30;
        params.eAlignment = FytStringAlignment_Left;
        params.eBoxAlignment = FytStringAlignment_None;
        params.nColour = 0xFF336699u;
        params.fFontHeight = 20.0f;
    }
    ~FytStringFixture() override { ClearLanguageStrings(); }
    // A string of that text, made as the runtime asks for one.
    FytStringImpl* Make(const char* text)
    {
        // All strings share this buffer and params. Whatever a layout writes back, such as a moved
        // x1, is still there at the next Make unless the test sets it again.
        std::snprintf(textBuffer, sizeof(textBuffer), "%s", text);
        params.szString = textBuffer;
        IFont* f = fonts.GetFont(&params);
        return static_cast<FytStringImpl*>(strings.CreateString(&params, f));
    }

    // The order of these members counts: the font is loaded before the factories exist, strings
    // takes the address of fonts, and destruction runs the other way.
    StringFont loaded;
    FytFontFactory fonts;
    FytStringFactory strings{&fonts};
    FytAllocateStringParameters params;
    // No font of this name is loaded, so strings from Make use the condensed fallback.
    char fontName[16] = "Demo Sans";
    char textBuffer[64] = "";
};

using Qx::fytaux::runtime::IFont;

TEST_F(FytStringFixture, AFontComesByItsNameOrFallsBackToTheCondensedOne)
{
    StringFont other("Title");
    std::strcpy(fontName, "title");
    EXPECT_EQ(fonts.GetFont(&params), other.font) << "names compare without case";
    // The fallback is found by its name: "Title" was loaded later and is still not chosen.
    std::strcpy(fontName, "Missing");
    EXPECT_EQ(fonts.GetFont(&params), loaded.font);
    // A missing name is not treated like an unknown one; there is no fallback for null.
    params.szFontName = nullptr;
    EXPECT_EQ(fonts.GetFont(&params), nullptr);
    EXPECT_EQ(strings.CreateString(&params, nullptr), nullptr) << "no font, no string";
}

TEST_F(FytStringFixture, AKeyWithALocalisedTextShowsItAndAKeyWithoutOneShowsItself)
{
    // The text is filed under the hash of the key without its "~". When the lookup fails, the
    // whole text is shown with the "~" still in front.
    AddLanguageString(bStringHash("MENU_PLAY"), "Play");
    params.eBoxAlignment = FytStringAlignment_Left;  // a box as wide as each text
    const struct {
        const char* text;
        const char* shown;
    } cases[] = {{"~MENU_PLAY", "Play"}, {"~MENU_NONE", "~MENU_NONE"}, {"plain", "plain"}, {"", ""}};
    for (const auto& c : cases) {
        FytStringImpl* s = Make(c.text);
        ASSERT_NE(s, nullptr);
        EXPECT_EQ(Narrow(s->Text()), c.shown) << c.text;
        EXPECT_NE(s->mString->Flags & kFrontEndStringTextChanged, 0u);
        // Taking a reference and giving it back lets go of a string that nothing else holds.
        s->IncRefCount();
        s->DecRefCount();
    }
    params.szString = nullptr;
    // An empty text is allowed but a null one trips an assert, which FailureOf returns as a
    // message. CreateString is called directly because Make would put its own buffer into params.
    EXPECT_NE(FailureOf([&] { strings.CreateString(&params, loaded.font); }), "");
}

// A Japanese disc's table: 0x80 is "ク" alone, 0xFF leads page 2, whose
// first code is "？".
TEST_F(FytStringFixture, AGameTextIsUnpackedNotWidenedByteByByte)
{
    WideCharHistogram table{};
    // Three pages of 128 codes. Byte 0x80 is looked up at index 0x80; 0xFF holds the page number
    // 2, and the byte after it picks the entry: 2 * 128 + (0x80 - 0x80) = 256.
    table.NumEntries = 3 * 128;
    table.EntryTable[0x80] = 0x30AF;
    table.EntryTable[0xFF] = 2;
    table.EntryTable[2 * 128] = 0xFF1F;
    // Puts the global table pointer back even when an ASSERT leaves the test early. The table is
    // declared first, so it outlives the time the pointer refers to it.
    struct Loaded {
        explicit Loaded(WideCharHistogram* t) : saved(pWideCharHistogram) { pWideCharHistogram = t; }
        ~Loaded() { pWideCharHistogram = saved; }
        WideCharHistogram* saved;
    } loadedTable(&table);
    // The literal is split after \x80 because a hex escape takes all hex digits that follow and
    // would swallow the "A".
    AddLanguageString(bStringHash("MENU_ASK"), "\x80" "A\xFF\x80");
    params.eBoxAlignment = FytStringAlignment_Left;
    const std::u16string shown = u"\u30AF" u"A\uFF1F";
    const struct {
        const char* text;
        std::u16string shown;
    } cases[] = {
        {"\x80" "A\xFF\x80", shown},  // as the translators' "GetLocalizedText" hands it over
        {"~MENU_ASK", shown},
        {"plain", u"plain"},
    };
    for (const auto& c : cases) {
        FytStringImpl* s = Make(c.text);
        ASSERT_NE(s, nullptr);
        std::u16string text;
        // Collected as 16-bit units, since Narrow would reduce 0x30AF to its low byte.
        for (const short* p = s->Text(); *p != 0; ++p) text += static_cast<char16_t>(*p);
        EXPECT_EQ(text, c.shown) << c.text;
        s->IncRefCount();
        s->DecRefCount();
    }
}

TEST_F(FytStringFixture, ASingleLineIsCutToABoxThatStaysAndAGrowingBoxTakesItsWidth)
{
    // Letters are 10 wide, so three take 30 and a fourth would reach 40. fStrLen reports the text
    // that is left, fTextWidth the box.
    FytStringImpl* cut = Make("ABCDE");  // 50 wide in a box of 35
    EXPECT_EQ(Narrow(cut->Text()), "ABC") << "cut before the first letter that does not fit";
    EXPECT_FLOAT_EQ(params.fStrLen, 30.0f);
    EXPECT_FLOAT_EQ(params.fTextWidth, 35.0f);
    EXPECT_FLOAT_EQ(params.x1, 45.0f) << "the box stays";
    EXPECT_EQ(params.nMaxScroll, 1u);
    cut->IncRefCount();
    cut->DecRefCount();

    // The first layout left x1 at 45, so this one starts from the same box. It grows to 50 and x1
    // becomes 10 + 50 = 60, while y1 keeps the taller box.
    params.eBoxAlignment = FytStringAlignment_Left;
    FytStringImpl* grown = Make("ABCDE");
    EXPECT_EQ(Narrow(grown->Text()), "ABCDE");
    EXPECT_FLOAT_EQ(params.fTextWidth, 50.0f);
    EXPECT_FLOAT_EQ(params.x1, 60.0f) << "x1 moves with the box";
    EXPECT_FLOAT_EQ(params.y1, 50.0f);
    EXPECT_FLOAT_EQ(params.fTextHeight, 20.0f);
    grown->IncRefCount();
    grown->DecRefCount();
}

TEST_F(FytStringFixture, TheAlignmentAndTheWrappingMakeTheTextFormat)
{
    // The low bits hold the alignment (0 left, 1 centre, 2 right), and either wrapping or
    // multi-line adds 0x10. None and Justify are laid out as left.
    const struct {
        FytStringAlignment alignment;
        bool wrap, multiLine;
        unsigned long format;
    } cases[] = {
        {FytStringAlignment_Left, false, false, 0},    {FytStringAlignment_Right, false, false, 2},
        {FytStringAlignment_Center, false, false, 1},  {FytStringAlignment_None, false, false, 0},
        {FytStringAlignment_Justify, false, false, 0}, {FytStringAlignment_Center, true, false, 0x11},
        {FytStringAlignment_Right, false, true, 0x12},
    };
    for (const auto& c : cases) {
        params.eAlignment = c.alignment;
        params.bWordWrap = c.wrap;
        params.bMultiline = c.multiLine;
        FytStringImpl* s = Make("AB");
        EXPECT_EQ(s->mString->Format, c.format) << c.alignment << " " << c.wrap << " " << c.multiLine;
        s->IncRefCount();
        s->DecRefCount();
    }
}

TEST_F(FytStringFixture, AMultiLineTextBreaksInItsBoxAndShowsEveryLine)
{
    params.bMultiline = 1;
    params.eBoxAlignment = FytStringAlignment_Left;
    // "AB CD" would need 50, so each pair of letters gets a line of its own. The height is 3 * 20
    // + 2 * 1 = 62, which pushes y1 from 50 down to 82.
    FytStringImpl* s = Make("AB CD EF");  // 80 wide in a box of 35
    EXPECT_EQ(s->NumLines, 3);
    EXPECT_EQ(params.nMaxScroll, 3u);
    EXPECT_FLOAT_EQ(params.fStrLen, 35.0f) << "no wider than the box";
    EXPECT_FLOAT_EQ(params.y1, 20.0f + 62.0f) << "three lines of 20, a leading of 1 after each but the last";
    s->IncRefCount();
    s->DecRefCount();
}

TEST_F(FytStringFixture, ALineWiderThanItsBoxIsSqueezedNotCutAndAnEmptyOneDrawsNothing)
{
    Texture("STRINGFONT", 128, 64);
    // The growing box keeps all four letters at layout; with a fixed box of 35 the text would
    // already be cut to "ABC".
    params.eBoxAlignment = FytStringAlignment_Left;
    FytStringImpl* s = Make("ABCD");
    s->IncRefCount();
    // Set after the layout, so Render has to fit a line of 40 into 20 and scales it by a half.
    s->mTextBoxWidth = 20.0f;  // the box a runtime gave after the layout: half the line
    unsigned int before = Packets();
    s->Render(Params());
    ASSERT_EQ(Packets(), before + 1);
    // The vertices belong to the font, not to the string, so they are read before anything else is
    // drawn with it. A glyph has four, so index 4 * 3 starts the fourth glyph, three advances of 5
    // along.
    const ePolyVertex* v = loaded.font->mPolyVertices;
    EXPECT_FLOAT_EQ(v[4 * 3].x - v[0].x, 15.0f) << "four glyphs, each advance halved";
    EXPECT_FLOAT_EQ(v[0].x, 10.0f) << "from the box's left edge";
    EXPECT_FLOAT_EQ(v[0].y, 20.0f);
    // The parameter 0xFF336699 has alpha on top; the vertex has it at the bottom.
    EXPECT_EQ(v[0].colour, 0x336699FFu);
    s->DecRefCount();

    FytStringImpl* empty = Make("");
    empty->IncRefCount();
    // Counted again, because the first string has already added its packet.
    before = Packets();
    empty->Render(Params());
    EXPECT_EQ(Packets(), before);
    empty->DecRefCount();
}

}  // namespace
