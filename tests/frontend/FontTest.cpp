// Glyph fonts and the front-end fonts: glyph and kerning look-ups, names,
// replacements, line breaking and measuring, and the font chunk's checks.
#include <gtest/gtest.h>

#include <cstring>
#include <optional>
#include <string>
#include <vector>

#include "frontend/FrontendChunkLoaders.h"
#include "frontend/feng/FEString.h"
#include "frontend/localization/WideString.h"
#include "core/math/bVector.h"
#include "host/gx/GXHostLog.h"
#include "render/TextureInfo.h"
#include "render/Vantor.h"
#include "frontend/fonts/FEngFont.h"
#include "frontend/feng/FEHash.h"
#include "frontend/fonts/FontBreaking.h"
#include "frontend/fonts/FrontEndString.h"
#include "fyt/fytaux/IFont.h"
#include "render/layers/LayerManager.h"
#include "render/layers/LayersFrontEnd.h"
#include "render/layers/PacketDisplayList.h"
#include "support/DisplayListPoolScope.h"
#include "support/LayerScope.h"
#include "host/os/OSReport.h"
#include "lib/ChunkWriter.h"
#include "lib/GlyphFontWriter.h"
#include "support/ThrowingAsserts.h"
#include "tests/frontend/TranslationMatrix.h"

namespace {
using GlyphFontWriter::FontSource;
using GlyphFontWriter::GlyphSource;

// Every test glyph is 8 wide and 20 high, so the expected sizes below follow from the advance and
// the kerning pairs alone.
GlyphSource Glyph(unsigned short code, short advance, std::vector<GlyphFontWriter::Kern> kerns = {})
{
    return GlyphSource{code, 8, 20, 0, 0, 0, 0, advance, kerns};
}

// Glyphs from the space to 'z' without gaps (advance 10), kerning 'V' after 'A'.
FontSource Contiguous(const char* name = "test")
{
    // The last field chooses the record size: false gives the 16-byte glyph records that the
    // offset sums below rely on, true the twelve-byte ones.
    FontSource f{name, "TEXTURE", 20, {}, false};
    for (unsigned short c = 32; c <= 'z'; ++c) {
        f.glyphs.push_back(Glyph(c, 10));
        // A pair sits on the right-hand glyph and names the character before it, so "AV" is looked
        // up on 'V' with 'A' and measures 10 + 10 - 3 = 17.
        if (c == 'V') f.glyphs.back().kerns.push_back({'A', -3});
    }
    return f;
}

// A font chunk held word-aligned, as a loaded bundle holds it.
struct FontChunk {
    explicit FontChunk(const FontSource& font)
    {
        ChunkWriter w;
        const std::vector<unsigned char> payload = GlyphFontWriter::FontChunkPayload(font);
        w.AddChunk(kFontChunkId, payload.data(), payload.size());
        // Rounds up to whole words so that a tail of one to three bytes still fits: 10 bytes take
        // (10 + 3) / 4 = 3 words. Words rather than bytes give the storage the alignment for
        // reading it as a chunk.
        words.resize((w.GetBuffer().size() + 3) / 4);
        std::memcpy(words.data(), w.GetBuffer().data(), w.GetBuffer().size());
    }
    bChunk* chunk() { return reinterpret_cast<bChunk*>(words.data()); }
    // Points into `words`, so the pointer is good only while this object lives. A write through it
    // changes the chunk that the loader will read, which the test of damaged fonts uses.
    PlenkFontOld::Font* font() { return reinterpret_cast<PlenkFontOld::Font*>(chunk()->GetData() + kFontChunkGlyphFontOffset); }
    std::vector<unsigned int> words;
};

// A font loaded as both kinds while the object lives.
struct LoadedFont : FontChunk {
    // Loading registers the font in both lists, while the bytes stay in the base's `words`. The
    // destructor unloads before the base frees them, so no list keeps a font whose memory is gone.
    explicit LoadedFont(const FontSource& font) : FontChunk(font) { EXPECT_TRUE(LoaderFEFont(chunk())); }
    ~LoadedFont() { UnloaderFEFont(chunk()); }
    // The tail is the font loaded last. With two fonts loaded, this and fe() answer for the newer
    // one, whichever object is asked.
    FEngFont* feng() { return FEngFonts.GetTail(); }
    FEFont* fe() { return FEFonts.GetTail(); }
};

// Widens a literal to the zero-terminated shorts the fonts read. Codes from 0x8000 up turn
// negative as shorts, but their 16 bits are kept.
std::vector<short> Text(const char16_t* s)
{
    std::vector<short> out;
    for (; *s != 0; ++s) out.push_back(static_cast<short>(*s));
    out.push_back(0);
    return out;
}

TEST(GlyphFont, ContiguousGlyphsAreFoundDirectlyOthersBySearch)
{
    FontChunk contiguous(Contiguous());
    const PlenkFontOld::Font* font = contiguous.font();
    // mGlyphTbl is a byte offset from the start of the glyph font, not a pointer. With the first
    // record at the space, 'A' is record 65 - 32 = 33, at 33 * 16 bytes into the table.
    const char* table = reinterpret_cast<const char*>(font) + font->mGlyphTbl;
    EXPECT_EQ(reinterpret_cast<const char*>(font->GetGlyph(L'A')), table + 33 * 16) << "'A' is record 33";

    // The codes ascend but have gaps, so code minus first code is no index here: 'A' would give 65
    // - 10 = 55 in a table of six.
    FontSource gapped{"gap", "T", 20, {Glyph(10, 1), Glyph(' ', 2), Glyph('!', 3), Glyph('A', 4), Glyph('Z', 5), Glyph(0x3042, 6)}, false};
    FontChunk gaps(gapped);
    for (unsigned short code : {10, 32, 33, 65, 90, 0x3042}) {
        const PlenkFontOld::Glyph* g = gaps.font()->GetGlyph(code);
        ASSERT_NE(g, nullptr) << code;
        EXPECT_EQ(g->mUnicode, code);
    }
    // The misses lie below the first code, inside the gaps, one short of the last code and above
    // it, so each way a search can end without a hit is tried.
    for (unsigned short code : {9, 34, 66, 0x3041, 0xFFFF}) EXPECT_EQ(gaps.font()->GetGlyph(code), nullptr) << code;
}

TEST(GlyphFont, KerningNeedsPairsOnTheGlyphAndTwelveByteFontsStopAt255)
{
    FontChunk wide(Contiguous());
    const PlenkFontOld::Font* font = wide.font();
    EXPECT_EQ(font->GetKern(font->GetGlyph(L'V'), L'A'), -3);
    EXPECT_EQ(font->GetKern(font->GetGlyph(L'V'), L'B'), 0);
    EXPECT_EQ(font->GetKern(font->GetGlyph(L'A'), L'V'), 0) << "no pairs on 'A'";

    // 0x141 cut to 8 bits is 0x41, the code of 'A'. Its own pair of 4 must not be found, and
    // neither must the 2 that belongs to 'A'.
    FontSource narrow{"narrow", "T", 20, {Glyph('A', 5, {{'B', 2}}), Glyph(0x141, 5, {{'B', 4}}), Glyph('C', 5)}, true};
    FontChunk n(narrow);
    EXPECT_EQ(n.font()->GetKern(n.font()->GetGlyph(L'A'), L'B'), 2);
    EXPECT_EQ(n.font()->GetKern(n.font()->GetGlyph(0x141), L'B'), 0) << "the entry's own code has 8 bits";
    EXPECT_EQ(n.font()->GetKern(n.font()->GetGlyph(L'C'), L'B'), 0) << "no pairs on 'C'";
}

TEST(FrontEndFonts, ALanguageSuffixIsCutAndReplacementsAreFollowed)
{
    // "_French" is dropped before hashing, so the font answers to the plain name's hash. Further
    // down "_bold" is no language and stays part of the name.
    LoadedFont french(Contiguous("_zylcondensed_French"));
    EXPECT_EQ(french.feng()->FontHash, 0x7BBD9790u);
    EXPECT_EQ(FEHashUpper("_zylcondensed"), 0x7BBD9790u);
    EXPECT_EQ(FindFont(0x2BD9F6BDu), french.feng()) << "through the replacement table";
    EXPECT_EQ(FindFEFont(0x2BD9F6BDu), french.fe());
    // From here on this font is the tail, so the checks through `french` have to come before it.
    LoadedFont other(Contiguous("_zylcondensed_bold"));
    EXPECT_EQ(other.feng()->FontHash, FEHashUpper("_zylcondensed_bold"));
    EXPECT_EQ(FindFont(0x12345678u), nullptr);
}

TEST(FrontEndFonts, BreaksFollowTheLatinAndJapaneseRules)
{
    // A break is allowed after a space and before the end of the text (next is 0), but not inside
    // a Latin word. Between kana it is allowed unless the next character may not start a line,
    // such as the small kana 0x3043 or the full stop 0x3002. The opening bracket 0x300C may not
    // end one.
    struct {
        unsigned short ch, next;
        bool can;
    } cases[] = {{'a', 'b', false}, {' ', 'b', true},     {'a', 0, true},       {0x3042, 0x3043, false},
                 {0x3042, 0x3044, true}, {0xAC00, 0x3042, false}, {0x300C, 0x3042, false}, {0x3042, 0x3002, false}};
    for (const auto& c : cases) EXPECT_EQ(CanBreak(c.ch, c.next), c.can) << std::hex << c.ch << " " << c.next;
    // 0xFF99 is what the signed byte 0x99 becomes when widened to 16 bits, so the conversion has
    // to accept the sign-extended form too.
    EXPECT_EQ(ConvertCharacter(0xFF99), 0x2122);
    EXPECT_EQ(ConvertCharacter(0x9C), 0x153);
    EXPECT_EQ(ConvertCharacter(0xA0), 0x20);
}

TEST(FrontEndFonts, LinesAreCountedMeasuredAndTheWidestDecides)
{
    LoadedFont loaded(Contiguous());
    FEngFont* font = loaded.feng();
    const std::vector<short> twoLines = Text(u"a^b");
    // Two lines of 20 with the leading of 4 between them: 20 + 4 + 20 = 44.
    EXPECT_EQ(font->GetTextHeight(twoLines.data(), 4, 0, 0, false), 44.0f);
    EXPECT_EQ(font->GetNumLines(twoLines.data(), 4, 0, 0, false), 2);
    EXPECT_EQ(font->GetNumLines(twoLines.data(), 4, kFlagBreaksAreCharacters, 0, false), 1);
    EXPECT_EQ(font->GetLineWidth(twoLines.data(), kFlagBreaksAreCharacters, 0, false), 30.0f) << "'^' measured as a glyph";
    // The widest line stands in the middle, so measuring just the first or the last one would give
    // 20 or 30 instead of 40.
    const std::vector<short> widest = Text(u"ab\nabcd\nabc");
    EXPECT_EQ(font->GetTextWidth(widest.data(), 0), 40.0f);
    const std::vector<short> kerned = Text(u"AV");
    EXPECT_EQ(font->GetLineWidth(kerned.data(), 0, 0, false), 17.0f) << "the pair's kerning";
}

TEST(FrontEndFonts, WrappingBreaksAtTheLastSpaceThatFits)
{
    LoadedFont loaded(Contiguous());
    FEngFont* font = loaded.feng();
    const std::vector<short> text = Text(u"aa bb cc");  // words of 20, spaces of 10
    // "aa bb" takes 50 and the next space would make 60, over the limit of 55. The line ends
    // before that space, and the space is not counted in its width.
    EXPECT_EQ(font->GetLineWidth(text.data(), 0, 55, true), 50.0f) << "up to the space before the word that overflows";
    EXPECT_EQ(font->GetNumLines(text.data(), 0, 0, 55, true), 2);
    EXPECT_EQ(font->GetNumLines(text.data(), 0, 0, 55, false), 1) << "without wrap";
    // At 25 even "aa" and its space (30) overflow, so each word gets a line of its own.
    EXPECT_EQ(font->GetNumLines(text.data(), 0, 0, 25, true), 3);
}

// The hook is a plain function without a context argument, so the text gathers here. Appending
// keeps a message whole if it comes in pieces, and the test clears the string before it starts.
std::string gReport;
void CaptureReport(const char* text) { gReport += text; }

TEST(FrontEndFonts, AMissingGlyphIsMeasuredAsWAndReported)
{
    LoadedFont loaded(Contiguous());
    gReport.clear();
    const OSHostReportHook saved = OSHostSetReportHook(CaptureReport);
    const float width = loaded.feng()->GetCharacterWidth(static_cast<short>(0x3042), 0, 0);
    // Put back before the checks, so that the hook does not outlast the one call under test.
    OSHostSetReportHook(saved);
    EXPECT_EQ(width, 10.0f);
    EXPECT_NE(gReport.find("Glyph 3042 not found\n"), std::string::npos) << gReport;
    // The two kinds of font differ on purpose in this check: the same missing code is 10 wide for
    // one and 0 for the other.
    EXPECT_EQ(loaded.fe()->GetCharacterWidth(static_cast<short>(0x3042), 0, 0), 0.0f) << "the vector UI's: none";
}

TEST(FrontEndFonts, CountsAndOffsetsOutsideTheFontAreRefusedNamingIt)
{
    // Each case overwrites one field of an otherwise good font. The offsets are bytes from the
    // start of the glyph font, whose table begins at 128: the record of 'V' is number 86 - 32 =
    // 54, and its kerning index lies at 128 + 54 * 16 + 12 = 1004.
    struct {
        size_t offset;  // in the glyph font
        unsigned int value;
        int size;
        const char* what;
    } cases[] = {
        {10, 5000, 2, "glyph table"},               // mNum
        {20, 0x7FFFFFF0u, 4, "glyph table"},         // mGlyphTbl
        {24, 0x7FFFFFF0u, 4, "kerning table"},       // mKernTbl
        {128 + ('V' - 32) * 16 + 12, 60, 2, "kerning pairs"},  // 'V's mKernIndex
    };
    for (const auto& c : cases) {
        // A fresh font for each case, so that a refusal can come from that case's field alone.
        FontChunk bad(Contiguous());
        // Copies the first `size` bytes of the value, which are its low ones on a little-endian
        // host.
        std::memcpy(reinterpret_cast<char*>(bad.font()) + c.offset, &c.value, c.size);
        const std::string failure = FailureOf([&] { LoaderFEFont(bad.chunk()); });
        EXPECT_NE(failure.find("font 'test'"), std::string::npos) << failure;
        EXPECT_NE(failure.find(c.what), std::string::npos) << failure;
    }
    // The loader has to check before it registers, or a refused font would stay in the list after
    // its chunk is freed.
    EXPECT_TRUE(FEngFonts.IsEmpty()) << "nothing was registered";
}

}  // namespace

namespace {

// Gives the characters that LayoutString places, in order, without drawing them. At most 64
// placements fit.
std::u16string Drawn(FEngFont* font, const char16_t* text, unsigned long flags = 0)
{
    FEString s;
    s.Flags = flags;
    const std::vector<short> t = Text(text);
    FEngGlyphPlacement out[64];
    const int n = font->LayoutString(t.data(), &s, out, 64);
    std::u16string drawn;
    for (int i = 0; i < n; ++i) drawn.push_back(static_cast<char16_t>(out[i].code));
    return drawn;
}

TEST(FrontEndFonts, DollarSignsFollowTheirRules)
{
    LoadedFont loaded(Contiguous());
    struct {
        const char16_t* text;
        const char16_t* drawn;
    } cases[] = {
        {u"5$$", u"5$"},        // two draw one
        {u"5$a", u"5"},         // a single one ends the text
        {u"$$5$a", u"$5$a"},    // after "$$" a single one is drawn
        {u"*ab", u"ab"},        // a leading '*' is not drawn
        {u"a^b", u"ab"},        // the break is not drawn
    };
    for (const auto& c : cases) EXPECT_EQ(Drawn(loaded.feng(), c.text), c.drawn);
    // With the flag the same text that ended at its single '$' above is placed whole.
    EXPECT_EQ(Drawn(loaded.feng(), u"5$a", kFlagDollarIsCharacter), u"5$a");
    EXPECT_EQ(Drawn(loaded.feng(), u"a^b", kFlagBreaksAreCharacters), u"a^b");
}

TEST(FrontEndFonts, WrappedLinesDropTheOverflowingSpaceAndStartWithTheNextWord)
{
    LoadedFont loaded(Contiguous());
    FEString s;
    s.Format = kFormatWordWrap;
    s.MaxWidth = 55;
    s.Leading = 2;
    const std::vector<short> text = Text(u"aa bb cc");
    FEngGlyphPlacement out[16];
    // Placed are 'a', 'a', space, 'b', 'b' (0 to 4), then 'c', 'c' (5 and 6). The second space
    // would reach 60, over 55, and is dropped, which makes seven placements out of eight
    // characters.
    const int n = loaded.feng()->LayoutString(text.data(), &s, out, 16);
    ASSERT_EQ(n, 7) << "six letters and one space";
    EXPECT_EQ(out[5].code, 'c');
    EXPECT_EQ(out[5].x, 0.0f) << "the new line starts with the word";
    EXPECT_EQ(out[5].y, 22.0f) << "height 20 and leading 2";
    EXPECT_EQ(out[4].y, 0.0f);
}

TEST(FrontEndFonts, AStringIsDrawnAsTexturedQuadsThroughItsMatrix)
{
    LoadedFont loaded(Contiguous());
    TextureInfo texture = {};
    texture.NameHash = loaded.feng()->TextureHash;
    texture.Width = 128;
    texture.Height = 64;
    FEString s;
    s.Flags = 0x2;  // literal: its own text
    const short own[] = {'A', 'V', 0};
    s.string = own;
    bMatrix4 m = TranslationMatrix(320.0f, 0.0f);  // moved to the screen's centre
    GXHostClearLog();
    loaded.feng()->RenderString(0x11223344u, &s, &m);
    EXPECT_EQ(GXHostCount("GXBegin"), 0u) << "no texture, nothing drawn";
    eAddOtherVantorTexture(texture.NameHash, &texture);
    loaded.feng()->RenderString(0x11223344u, &s, &m);
    eRemoveOtherVantorTexture(texture.NameHash);
    // One GXBegin for each glyph, so searching for the next one after the first position leads to
    // the quad of 'V'.
    EXPECT_EQ(GXHostCount("GXBegin"), 2u);
    const int first = GXHostFind("GXPosition3f32");
    ASSERT_GE(first, 0);
    EXPECT_EQ(GXHostCalls()[first].args[0], 320.0f) << "'A' at x 0";
    const int texcoord = GXHostFind("GXTexCoord2f32");
    const PlenkFontOld::Glyph* a = loaded.feng()->pFont->GetGlyph(L'A');
    EXPECT_FLOAT_EQ(GXHostCalls()[texcoord].args[0], a->mU / 128.0f);
    const int second = GXHostFind("GXBegin", first);
    const int vPosition = GXHostFind("GXPosition3f32", second);
    EXPECT_EQ(GXHostCalls()[vPosition].args[0], 320.0f + 10.0f - 3.0f) << "'V' kerned against 'A'";
}

// A vector UI text drawn by its font as quads recorded on the front-end view.
struct VectorUIText : ::testing::Test {
    // The display list pool is created here and not with the other members, so that it comes after
    // the layer manager's init and update. As a later member than `scope` it is also destroyed
    // first.
    void SetUp() override
    {
        Rendering::LayerManager::init();
        Rendering::LayerManager::update();
        displayLists.emplace(0x10000);
        texture.NameHash = loaded.fe()->TextureHash;
        texture.Width = 128;
        texture.Height = 64;
        matrix = TranslationMatrix(320.0f, 0.0f);
        // '\r' is the line marker that CreateLineMarkersInPlace writes, so this text is already
        // broken into two lines.
        text.string = "AV\rAV";
        text.Format = kFormatCentreX;
        text.MaxWidth = 100;
        text.Leading = 2;
    }
    // Draws the text; the number of quads recorded, or -1 without a packet.
    int Draw(int maxLines)
    {
        const auto* fyt = Rendering::LayerManager::get<Rendering::LayerFyt>(Rendering::LAYER_FYT);
        // The packet count is compared before and after the call, so packets recorded earlier by
        // the same test do not matter, and the new packet is the one at index `before`.
        const unsigned int before = fyt->mPackets[0].mCount;
        GXHostClearLog();
        eAddOtherVantorTexture(texture.NameHash, &texture);
        loaded.fe()->RenderString(0x11223344u, &text, &matrix, maxLines, 0, 3);
        eRemoveOtherVantorTexture(texture.NameHash);
        if (fyt->mPackets[0].mCount != before + 1) return -1;
        EXPECT_EQ(fyt->mPackets[0].mItems[before]->texture, &texture);
        // Each quad records four positions.
        return static_cast<int>(GXHostCount("GXPosition3f32")) / 4;
    }
    LayerScope scope;
    std::optional<DisplayListPoolScope> displayLists;
    LoadedFont loaded{Contiguous()};
    TextureInfo texture = {};
    bMatrix4 matrix;
    FrontEndString text;
};

TEST_F(VectorUIText, LinesAreCentredInTheBoxAndDrawnAsOneQuadList)
{
    ASSERT_EQ(Draw(0), 4) << "two lines of two glyphs";
    // Four vertices a glyph, in the order top left, top right, bottom right, bottom left. So v[4]
    // starts the 'V' and v[8] the first glyph of the second line. They are read before the next
    // Draw, which fills the array again.
    const ePolyVertex* v = loaded.fe()->mPolyVertices;
    // "AV" is 10 + 10 - 3 wide: it starts (100 - 17) / 2 into the box.
    EXPECT_FLOAT_EQ(v[0].x, 320.0f + 41.5f);
    EXPECT_FLOAT_EQ(v[4].x, 320.0f + 41.5f + 7.0f) << "'V' kerned against 'A'";
    EXPECT_FLOAT_EQ(v[1].x - v[0].x, 8.0f + FontAddPolyWidth);
    EXPECT_FLOAT_EQ(v[8].y, 22.0f) << "the second line: height 20 and leading 2";
    EXPECT_EQ(v[2].colour, 0x11223344u);
    const PlenkFontOld::Glyph* a = loaded.fe()->pFont->GetGlyph(L'A');
    EXPECT_FLOAT_EQ(v[2].u, (a->mU + a->mWidth) / 128.0f);
    EXPECT_FLOAT_EQ(v[2].v, (a->mV + a->mHeight) / 64.0f);
    EXPECT_EQ(Draw(1), 2) << "the line limit drops the second line";
}

TEST_F(VectorUIText, ATallerHeightScalesTheGlyphsAndNothingIsDrawnWithoutTextureOrText)
{
    text.string = "AV";
    text.Format = 0;
    // The scale is 40 / 20 = 2. It applies to advance, kerning and glyph size, so 'V' starts 2 * 7
    // = 14 after 'A', but FontAddPolyWidth is added unscaled.
    loaded.fe()->Height = 40.0f;  // twice the glyph font's
    ASSERT_EQ(Draw(0), 2);
    const ePolyVertex* v = loaded.fe()->mPolyVertices;
    EXPECT_FLOAT_EQ(v[4].x - v[0].x, 2.0f * (10.0f - 3.0f));
    EXPECT_FLOAT_EQ(v[1].x - v[0].x, 16.0f + FontAddPolyWidth);
    EXPECT_FLOAT_EQ(v[3].y - v[0].y, 40.0f);
    loaded.fe()->Height = 20.0f;
    text.string = "";
    EXPECT_EQ(Draw(0), -1);
    text.string = "AV";
    // Draw registers the texture under this changed hash, while the font goes on looking for its
    // own TextureHash and finds none.
    texture.NameHash ^= 1;  // registered under another name
    EXPECT_EQ(Draw(0), -1);
    EXPECT_STREQ(static_cast<Qx::fytaux::runtime::IFont*>(loaded.fe())->GetObjectType(), "IFont");
}

TEST(MultiLineString, LineMarkersReplaceBreaksAndTheLastFittingSpace)
{
    LoadedFont loaded(Contiguous());
    // In a box of 45, "aa bb" is 50 wide, so the space after "aa" becomes a marker, and the same
    // happens again to "bb cc". Markers take the place of characters and the length stays: of two
    // backslashes the first turns into a space and the second into the marker.
    struct {
        const char* text;
        float box;
        int lines;
        const char* marked;
    } cases[] = {
        {"a^b", 100.0f, 2, "a\rb"},
        {"aaaaaaaaaaaa", 10.0f, 1, "aaaaaaaaaaaa"},  // no space: never broken
        {"aa bb cc", 45.0f, 3, "aa\rbb\rcc"},
        {"a\\\\b", 100.0f, 2, "a \rb"},
    };
    for (const auto& c : cases) {
        WideString text;
        text = c.text;
        EXPECT_EQ(cMultiLineString::CreateLineMarkersInPlace(&text, c.box, loaded.fe(), 20.0f), c.lines) << c.text;
        std::string marked;
        // The narrowing to char loses nothing, as the cases hold only ASCII.
        for (const short* p = text.mpsString; *p != 0; ++p) marked.push_back(static_cast<char>(*p));
        EXPECT_EQ(marked, c.marked);
    }
}

}  // namespace
