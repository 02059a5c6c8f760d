// Walks a stored movie pair the way relocation will, reading only, and
// refuses it at the first field that would make relocation read or write
// outside the pair.
#include "fyt/movie/FytMovieCheck.h"

#include <cstdarg>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <vector>

#include "fyt/movie/FytActions.h"
#include "fyt/movie/FytMovieFormat.h"
#include "fyt/render/FytFilter.h"

namespace {

// Until relocation, pointer fields in a stored movie hold offsets from the start of the image, or
// sometimes character numbers. This reads such a field as a plain number and never follows it.
inline uint32_t FytOff(const void* stored) { return static_cast<uint32_t>(reinterpret_cast<uintptr_t>(stored)); }

// Each object serves one check. Run goes from the constant file to the main character, then
// through the character table into timelines, controls and action streams. Each step returns false
// at the first failure, so callers chain steps with || and && and stop at once.
class FytMovieChecker {
public:
    FytMovieChecker(const void* image, std::size_t imageSize, const void* constFile, std::size_t constSize,
                    const char* name, FytMovieCheck& result)
        : mImage(static_cast<const unsigned char*>(image)), mImageSize(imageSize),
          mConst(static_cast<const unsigned char*>(constFile)), mConstSize(constSize), mName(name ? name : "?"),
          mResult(result)
    {
    }

    bool Run();

private:
    bool Fail(const char* format, ...) __attribute__((format(printf, 2, 3)));
    // An array of `count` records of `size` bytes at `off`; `claim` marks its bytes as rewritten.
    bool Array(uint32_t off, int64_t count, std::size_t size, bool claim, const char* what);
    // Takes the bytes from `from` up to but not including `to`. It tests no bounds itself, so the
    // range must already be known to lie in the image.
    bool Claim(uint64_t from, uint64_t to, const char* what);
    bool String(uint32_t off, bool required, const char* what);
    bool Index(int64_t index, const char* what);
    bool Character(long i, uint32_t off);
    bool Button(const FytCharacterButton& b);
    bool Timeline(const FytMovie& movie);
    bool Control(uint32_t off);
    bool EventActions(const FytControlPlaceObject2& place);
    bool Filter(uint32_t off);
    bool Stream(uint32_t off);
    // The record at `at` must already be padded and inside the image; Stream sees to both.
    bool Operand(unsigned op, FytOperandForm form, uint64_t at);
    // Tests nothing: an Array call must have covered the whole record before it is read through
    // this.
    template <class T> const T& At(uint32_t off) const { return *reinterpret_cast<const T*>(mImage + off); }

    const unsigned char* mImage;
    std::size_t mImageSize;
    const unsigned char* mConst;
    std::size_t mConstSize;
    const char* mName;
    FytMovieCheck& mResult;
    // One flag for each image byte, set when relocation will rewrite it. A byte claimed twice
    // would be relocated twice, turning an already adjusted pointer into a wrong one.
    std::vector<bool> mClaimed;
    // Texts are kept for the end of Run, because a record met later may still claim their bytes.
    // They are not claimed, so several fields may share one text.
    std::vector<std::pair<uint32_t, uint32_t>> mStrings;  // offset, length with the terminator
    // Both counts stay zero until Run reads them, so Index and the item checks are meaningful only
    // after that.
    int32_t mCharacters = 0;
    int32_t mConstants = 0;
};

// Only the first failure is recorded, and the result is false each time, so a caller can return
// the call directly. Texts too long for the buffer are cut short.
bool FytMovieChecker::Fail(const char* format, ...)
{
    if (!mResult.ok) return false;
    mResult.ok = false;
    char what[150];
    va_list args;
    va_start(args, format);
    std::vsnprintf(what, sizeof(what), format, args);
    va_end(args);
    std::snprintf(mResult.message, sizeof(mResult.message), "UI movie \"%s\" refused: %s", mName, what);
    return false;
}

bool FytMovieChecker::Claim(uint64_t from, uint64_t to, const char* what)
{
    for (uint64_t b = from; b < to; ++b) {
        // The message gives the start of the refused record, not the byte that collided. Flags set
        // before the collision stay set, which no longer matters once the check has failed.
        if (mClaimed[b]) return Fail("%s at offset %llu overlaps another record", what, static_cast<unsigned long long>(from));
        mClaimed[b] = true;
    }
    return true;
}

bool FytMovieChecker::Array(uint32_t off, int64_t count, std::size_t size, bool claim, const char* what)
{
    if (count < 0) return Fail("%s count %lld is negative", what, static_cast<long long>(count));
    // With no entries the offset is not looked at, so an empty table may hold null or anything
    // else.
    if (count == 0) return true;
    if (off == 0 || off % 4 != 0) return Fail("%s offset %u is null or not 4-aligned", what, off);
    // Computed in 64 bits so the end cannot wrap. Four 8-byte records at 0xFFFFFFF0 end at
    // 0x100000010 and are refused; in 32 bits the end would be 0x10 and would pass.
    const uint64_t end = uint64_t(off) + uint64_t(count) * size;
    if (end > mImageSize) return Fail("%s at offset %u (%lld of them) runs past the image", what, off, static_cast<long long>(count));
    return claim ? Claim(off, end, what) : true;
}

// Texts need no alignment. A zero offset means no text, which only a required field refuses.
bool FytMovieChecker::String(uint32_t off, bool required, const char* what)
{
    if (off == 0) return required ? Fail("%s is missing", what) : true;
    if (off >= mImageSize) return Fail("%s offset %u is outside the image", what, off);
    const void* nul = std::memchr(mImage + off, 0, mImageSize - off);
    if (!nul) return Fail("%s at offset %u is not terminated", what, off);
    // The length includes the terminator: a three-letter text at offset 100 has its zero at 103,
    // giving 103 + 1 - 100 = 4.
    mStrings.emplace_back(off, static_cast<uint32_t>(static_cast<const unsigned char*>(nul) - mImage) + 1 - off);
    return true;
}

// The wide parameter lets signed and unsigned fields be tested alike, so a large unsigned number
// does not turn negative. An empty slot is accepted, as an import may fill it later.
bool FytMovieChecker::Index(int64_t index, const char* what)
{
    if (index >= 0 && index < mCharacters) return true;
    return Fail("%s names character %lld of %d", what, static_cast<long long>(index), mCharacters);
}

bool FytMovieChecker::Run()
{
    // The sizes come first because the headers are read straight from the buffers below. The
    // alignment test then lets offsets divisible by 4 stand for aligned addresses.
    if (mImageSize < kFytImageHeaderSize) return Fail("the image is %zu bytes, shorter than its header", mImageSize);
    if (mConstSize < sizeof(FytConstFile)) return Fail("the constant file is %zu bytes, shorter than its header", mConstSize);
    if (reinterpret_cast<uintptr_t>(mImage) % 4 || reinterpret_cast<uintptr_t>(mConst) % 4)
        return Fail("an image is not at a 4-aligned address");
    if (mImageSize > UINT32_MAX || mConstSize > UINT32_MAX) return Fail("an image is larger than offsets reach");
    mClaimed.assign(mImageSize, false);
    // With the header claimed, no rewritten record can lie over it. All flags are still clear, so
    // this claim cannot fail.
    Claim(0, kFytImageHeaderSize, "the header");

    const auto& cf = *reinterpret_cast<const FytConstFile*>(mConst);
    const uint32_t table = FytOff(cf.aConstants);
    mConstants = cf.nConstants;
    if (mConstants < 0) return Fail("the constant count %d is negative", mConstants);
    // The table must start after the header and end inside the file. With no constants its offset
    // is not tested, since nothing will read it.
    if (mConstants > 0 && (table < sizeof(FytConstFile) || table % 4 ||
                           uint64_t(table) + uint64_t(mConstants) * sizeof(FytConstantTable) > mConstSize))
        return Fail("the constant table (%d entries at offset %u) is outside the constant file", mConstants, table);
    for (int32_t k = 0; k < mConstants; ++k) {
        const auto& entry = *reinterpret_cast<const FytConstantTable*>(mConst + table + k * sizeof(FytConstantTable));
        // Among constants, only strings hold an offset to follow.
        if (entry.eType != FytVFT_StringValue) continue;
        if (entry.szString >= mConstSize || !std::memchr(mConst + entry.szString, 0, mConstSize - entry.szString))
            return Fail("constant %d's text at offset %u does not end inside the constant file", k, entry.szString);
    }

    const uint32_t mainOff = FytOff(cf.pMainCharacter);
    // Not claimed yet: the main character is also slot 0 of its own table, and Character claims it
    // there. Claiming it here as well would make it overlap itself.
    if (!Array(mainOff, 1, sizeof(FytCharacterAnimation), false, "the main character")) return false;
    const auto& main = At<FytCharacterAnimation>(mainOff);
    if (main.base.eType != FytCharacterType_Animation) return Fail("the main character is of kind %d", main.base.eType);
    mCharacters = main.nCharacters;
    // At least one entry is needed, because slot 0 is read below.
    if (mCharacters < 1) return Fail("the character table has %d entries", mCharacters);
    const uint32_t tableOff = FytOff(main.apCharacters);
    if (!Array(tableOff, mCharacters, 4, true, "the character table")) return false;
    const auto* slots = &At<uint32_t>(tableOff);
    // This makes sure the main character gets the same full check as the others when the slots are
    // walked.
    if (slots[0] != mainOff) return Fail("character 0 is not the main character");

    if (!Array(FytOff(main.aExports), main.nExports, sizeof(FytExport), true, "the export table")) return false;
    for (int32_t e = 0; e < main.nExports; ++e) {
        const auto& x = At<FytExport>(FytOff(main.aExports) + e * sizeof(FytExport));
        if (!String(FytOff(x.szName), true, "an export's name") || !Index(x.nID, "an export")) return false;
    }
    if (!Array(FytOff(main.aImports), main.nImports, sizeof(FytImport), true, "the import table")) return false;
    for (int32_t k = 0; k < main.nImports; ++k) {
        const auto& imp = At<FytImport>(FytOff(main.aImports) + k * sizeof(FytImport));
        if (!String(FytOff(imp.szFile), true, "an import's movie") || !String(FytOff(imp.szName), true, "an import's name") ||
            !Index(imp.nID, "an import"))
            return false;
        // An import may fill only a slot that holds nothing, and never slot 0. The number has
        // already passed Index, so reading the slot stays inside the table.
        if (imp.nID == 0 || slots[imp.nID] != 0) return Fail("import %d fills character %d, which is not an empty slot", k, imp.nID);
        // A stored reference would be taken for a live file as soon as the pointer is assigned or
        // released.
        if (imp.file.get() != nullptr) return Fail("import %d holds a file reference", k);
        // The empty-slot test cannot catch two imports naming one slot, as nothing is filled
        // during the check, so each import is compared with those before it.
        for (int32_t j = 0; j < k; ++j)
            if (At<FytImport>(FytOff(main.aImports) + j * sizeof(FytImport)).nID == imp.nID)
                return Fail("two imports fill character %d", imp.nID);
    }

    // Empty slots are left for imports. Two slots with the same offset fail on the second claim,
    // so each record belongs to one slot.
    for (int32_t i = 0; i < mCharacters; ++i)
        if (slots[i] != 0 && !Character(i, slots[i])) return false;

    // A text inside a record that relocation rewrites would lose its terminator.
    for (const auto& [off, len] : mStrings)
        for (uint32_t b = off; b < off + len; ++b)
            if (mClaimed[b]) return Fail("the text at offset %u lies inside a rewritten record", off);
    return mResult.ok;
}

bool FytMovieChecker::Character(long i, uint32_t off)
{
    // The common part is tested without a claim, only to read the kind. The kind gives the full
    // size, and that whole record is then tested and claimed.
    if (!Array(off, 1, sizeof(FytCharacter), false, "a character")) return false;
    const int32_t type = At<FytCharacter>(off).eType;
    std::size_t size = FytCharacterRecordSize(type);
    if (size == 0) {
        // These kinds have no record size of their own and are checked as the common part alone.
        // Any other kind without a size is refused.
        if (type != FytCharacterType_None && type != FytCharacterType_Video && type != FytCharacterType_Level &&
            type != FytCharacterType_CustomControl)
            return Fail("character %ld is of unknown kind %d", i, type);
        size = sizeof(FytCharacter);
    }
    if (!Array(off, 1, size, true, "a character")) return false;
    if (At<FytCharacter>(off).m_pAnimFile.get() != nullptr) return Fail("character %ld holds a file reference", i);
    switch (type) {
    case FytCharacterType_Text: {
        const auto& t = At<FytCharacterText>(off);
        return Index(t.nFontID, "a text field's font") && String(FytOff(t.szInitialText), false, "a text field's text") &&
               String(FytOff(t.szVariable), false, "a text field's variable");
    }
    case FytCharacterType_Font: {
        const auto& f = At<FytCharacterFont>(off);
        // The glyph table holds one 4-byte character number for each glyph; it is claimed as
        // rewritten, and each number must lie in the character table.
        if (!String(FytOff(f.szName), false, "a font's name") ||
            !Array(FytOff(f.apGlyphs), f.nGlyphs, 4, true, "a font's glyphs"))
            return false;
        for (int32_t g = 0; g < f.nGlyphs; ++g)
            if (!Index(At<int32_t>(FytOff(f.apGlyphs) + g * 4), "a font glyph")) return false;
        return true;
    }
    case FytCharacterType_Button: return Button(At<FytCharacterButton>(off));
    case FytCharacterType_Sprite: return Timeline(At<FytCharacterSprite>(off).movie);
    case FytCharacterType_Animation: return Timeline(At<FytCharacterAnimation>(off).movie);
    case FytCharacterType_Morph: {
        const auto& m = At<FytCharacterMorph>(off);
        // A morph's two pointer fields hold character numbers, not offsets, so they go to Index
        // instead of Array.
        return Index(FytOff(m.pStartCharacter), "a morph's start") && Index(FytOff(m.pEndCharacter), "a morph's end");
    }
    case FytCharacterType_StaticText: {
        const auto& s = At<FytCharacterStaticText>(off);
        if (!Array(FytOff(s.aRecords), s.nFontRecords, sizeof(FytCharacterStaticTextRecords), true, "a static text's records"))
            return false;
        for (int32_t r = 0; r < s.nFontRecords; ++r) {
            const auto& rec = At<FytCharacterStaticTextRecords>(FytOff(s.aRecords) + r * sizeof(FytCharacterStaticTextRecords));
            // Glyph entries are bounded but not claimed, so several text records may use the same
            // ones.
            if (!Index(rec.nFontID, "a static text's font") ||
                !Array(FytOff(rec.aGlyphs), rec.nGlyphs, sizeof(FytCharacterGlyphEntry), false, "a static text's glyphs"))
                return false;
        }
        return true;
    }
    default: return true;
    }
}

bool FytMovieChecker::Button(const FytCharacterButton& b)
{
    const uint32_t vertices = FytOff(b.mHitTestVertexTable), indices = FytOff(b.mHitTestIndexTable);
    // The triangle count is widened before it is multiplied: a thousand million triangles make
    // 3,000,000,000 indices, more than a 32-bit int holds.
    if (!Array(vertices, b.mHitTestVertexCount, 8, false, "a button's hit vertices") ||
        !Array(indices, int64_t(b.mHitTestTriangles) * 3, 2, false, "a button's hit triangles"))
        return false;
    for (int64_t k = 0; k < int64_t(b.mHitTestTriangles) * 3; ++k) {
        const int16_t v = At<int16_t>(static_cast<uint32_t>(indices + k * 2));
        // Each corner must name an existing vertex: with four vertices, 0 to 3 pass and 4 is
        // refused. The field is signed, so negative values are tested too.
        if (v < 0 || v >= b.mHitTestVertexCount) return Fail("a button's hit triangle names vertex %d of %d", v, b.mHitTestVertexCount);
    }
    const uint32_t records = FytOff(b.aButtonRecords);
    if (!Array(records, b.nButtonRecords, sizeof(FytCharacterButtonRecord), true, "a button's records")) return false;
    for (int32_t r = 0; r < b.nButtonRecords; ++r)
        if (!Index(FytOff(At<FytCharacterButtonRecord>(records + r * sizeof(FytCharacterButtonRecord)).pCharacter),
                   "a button record"))
            return false;
    const uint32_t blocks = FytOff(b.aActionConditions);
    if (!Array(blocks, b.nActionConditions, sizeof(FytActionConditionBlock), true, "a button's condition blocks"))
        return false;
    for (int32_t k = 0; k < b.nActionConditions; ++k)
        if (!Stream(FytOff(At<FytActionConditionBlock>(blocks + k * sizeof(FytActionConditionBlock)).actions))) return false;
    const uint32_t sound = FytOff(b.pButtonSound);
    // The sound record is optional, and a button without one is complete at this point.
    if (sound == 0) return true;
    if (!Array(sound, 1, sizeof(FytCharacterButtonSound), true, "a button's sounds")) return false;
    for (int s = 0; s < 4; ++s) {
        // Four character numbers stand at the start of the record, 4 bytes apart. Zero means no
        // sound and is not looked up.
        const uint32_t id = At<uint32_t>(sound + s * 4);
        if (id != 0 && !Index(id, "a button sound")) return false;
    }
    return true;
}

// Goes down from frames to their control tables and from there to each control. Every level is
// claimed, so two frames cannot share a control or a table.
bool FytMovieChecker::Timeline(const FytMovie& movie)
{
    const uint32_t frames = FytOff(movie.aFrames);
    if (!Array(frames, movie.nFrames, sizeof(FytFrame), true, "a timeline's frames")) return false;
    for (int32_t f = 0; f < movie.nFrames; ++f) {
        const auto& frame = At<FytFrame>(frames + f * sizeof(FytFrame));
        const uint32_t controls = FytOff(frame.apControls);
        if (!Array(controls, frame.nControls, 4, true, "a frame's controls")) return false;
        for (int32_t c = 0; c < frame.nControls; ++c)
            if (!Control(At<uint32_t>(controls + c * 4))) return false;
    }
    return true;
}

bool FytMovieChecker::Control(uint32_t off)
{
    // The first 4 bytes are enough to read the type, which decides how long the record is. An
    // unknown type has no known length and is refused.
    if (!Array(off, 1, 4, false, "a control")) return false;
    const int32_t type = At<FytControl>(off).eType;
    const std::size_t size = FytControlRecordSize(type);
    if (size == 0) return Fail("a control at offset %u is of unknown type %d", off, type);
    if (!Array(off, 1, size, true, "a control")) return false;
    switch (type) {
    case FytControlType_DoAction: return Stream(FytOff(At<FytControlDoAction>(off).actions));
    case FytControlType_DoInitAction:
        return Index(At<FytControlDoInitAction>(off).nSpriteID, "an init action") &&
               Stream(FytOff(At<FytControlDoInitAction>(off).actions));
    case FytControlType_FrameLabel: return String(FytOff(At<FytControlFrameLabel>(off).szLabel), true, "a frame label");
    case FytControlType_StartSound: return Index(At<FytControlWord>(off).nValue, "a sound start");
    case FytControlType_PlaceObject2: return EventActions(At<FytControlPlaceObject2>(off));
    case FytControlType_PlaceObject3: {
        const auto& place = At<FytControlPlaceObject3>(off);
        // A PlaceObject3 carries the fields of a PlaceObject2 inside it, so those go through the
        // same check before its filters.
        if (!EventActions(place.place)) return false;
        const uint32_t filters = FytOff(place.ppFilters);
        if (!Array(filters, place.nNumFilters, 4, true, "a placement's filters")) return false;
        for (uint32_t k = 0; k < place.nNumFilters; ++k)
            if (!Filter(At<uint32_t>(filters + k * 4))) return false;
        return true;
    }
    default: return true;
    }
}

bool FytMovieChecker::Filter(uint32_t off)
{
    if (!Array(off, 1, sizeof(FytFilter), false, "a filter")) return false;
    const uint32_t id = At<FytFilter>(off).mnFilterID;
    const std::size_t size = FytFilterRecordSize(id);
    if (size == 0) return Fail("a filter at offset %u is of unknown type %u", off, id);
    if (!Array(off, 1, size, true, "a filter")) return false;
    // Among filters, only the two gradient kinds have tables to follow; both are read through the
    // same record layout.
    if (id != FytFilterID_GradientGlow && id != FytFilterID_GradientBevel) return true;
    const auto& gradient = At<FytFilterGradientGlow>(off);
    if (gradient.mnNumColors > 0xFFFFu) return Fail("a gradient filter at offset %u has %u colours", off, gradient.mnNumColors);
    // Three colours need 12 bytes of colours and 3 bytes of ratios. Array asks for a 4-aligned
    // offset even for the single-byte ratios. Neither table is claimed.
    return Array(FytOff(gradient.mpGradColors), gradient.mnNumColors, 4, false, "a gradient's colours") &&
           Array(FytOff(gradient.mpGradRatios), gradient.mnNumColors, 1, false, "a gradient's ratios");
}

bool FytMovieChecker::EventActions(const FytControlPlaceObject2& place)
{
    // A character number of -1 means the placement names no character; any other must be in the
    // table.
    if (place.nCharacterID != -1 && !Index(place.nCharacterID, "a placement")) return false;
    if (!String(FytOff(place.szName), false, "an instance name")) return false;
    const uint32_t set = FytOff(place.pActions);
    // A placement without event actions is complete here. Otherwise the set, its blocks and the
    // stream of each block are checked in turn.
    if (set == 0) return true;
    if (!Array(set, 1, sizeof(FytEventActionSet), true, "an event action set")) return false;
    const auto& s = At<FytEventActionSet>(set);
    const uint32_t blocks = FytOff(s.aEventActions);
    if (!Array(blocks, s.nEventActions, sizeof(FytEventActionBlock), true, "event action blocks")) return false;
    for (int32_t k = 0; k < s.nEventActions; ++k)
        if (!Stream(FytOff(At<FytEventActionBlock>(blocks + k * sizeof(FytEventActionBlock)).actions))) return false;
    return true;
}

// Reads the actions one after another, as their length is known only from the opcodes. Each round
// moves at least one byte, so a stream without an end stops at the image's edge.
bool FytMovieChecker::Stream(uint32_t off)
{
    if (off == 0 || off >= mImageSize) return Fail("an action stream offset %u is null or outside the image", off);
    uint64_t p = off;
    for (;;) {
        if (p >= mImageSize) return Fail("the action stream at offset %u runs past the image", off);
        const unsigned op = mImage[p++];
        if (op == FytActionEnd) break;
        // The opcode is a byte, so the table needs an entry for each value up to 255.
        const FytOperandForm form = gFytActionInfo[op].form;
        if (form == FytOperand_Unlisted)
            return Fail("the action stream at offset %u holds unknown opcode 0x%02X", off, op);
        // Padded operands start at the next multiple of 4: after an opcode at 101, p is 102 and
        // becomes 104. After one at 103, p is already 104 and stays.
        if (FytOperandIsPadded(form)) p = (p + 3) & ~uint64_t(3);
        const std::size_t size = FytOperandRecordSize(form);
        // Tested before Operand reads the record, which relies on it.
        if (p + size > mImageSize) return Fail("an operand of the action stream at offset %u runs past the image", off);
        if (!Operand(op, form, p)) return false;
        p += size;
    }
    // The claim runs from the first opcode through the end opcode, padding included, so two
    // streams cannot share bytes.
    return Claim(off, p, "an action stream");
}

bool FytMovieChecker::Operand(unsigned op, FytOperandForm form, uint64_t at)
{
    // The cut to 32 bits loses nothing, because the record lies inside an image no larger than
    // offsets reach.
    const auto a = static_cast<uint32_t>(at);
    switch (form) {
    case FytOperand_String: return String(At<uint32_t>(a), false, "a string operand");
    // The two text offsets stand side by side, and either may be zero.
    case FytOperand_StringPair: return String(At<uint32_t>(a), false, "a URL") && String(At<uint32_t>(a + 4), false, "a window");
    case FytOperand_Items: {
        const auto& pool = At<FytConstantPool>(a);
        const uint32_t items = FytOff(pool.apItems);
        if (!Array(items, pool.nItems, 4, true, op == FytActionPush ? "push items" : "dictionary items")) return false;
        for (int32_t k = 0; k < pool.nItems; ++k) {
            const uint32_t index = At<uint32_t>(items + k * 4);
            // Items are numbers in the constant table. Read as unsigned, a negative one becomes
            // very large and fails the same test.
            if (index >= static_cast<uint32_t>(mConstants))
                return Fail("an item names constant %u of %d", index, mConstants);
        }
        return true;
    }
    case FytOperand_Function: {
        const auto& r = At<FytAction_DefineFunction>(a);
        if (!String(FytOff(r.szName), false, "a function name") ||
            !Array(FytOff(r.aszParams), r.nParams, 4, true, "a function's parameters"))
            return false;
        // A parameter name is required here, while Function2 below accepts a parameter without
        // one.
        for (int32_t k = 0; k < r.nParams; ++k)
            if (!String(At<uint32_t>(FytOff(r.aszParams) + k * 4), true, "a parameter name")) return false;
        return true;
    }
    case FytOperand_Function2: {
        const auto& r = At<FytAction_DefineFunction2>(a);
        if (!String(FytOff(r.szName), false, "a function name") ||
            !Array(FytOff(r.aszParams), r.nParams, sizeof(FytRegisterParam), true, "a function's parameters"))
            return false;
        // The step of 8 must equal the size of FytRegisterParam, which the Array call above used
        // to bound the table.
        for (int32_t k = 0; k < r.nParams; ++k)
            if (!String(FytOff(At<FytRegisterParam>(FytOff(r.aszParams) + k * 8).szParamName), false, "a parameter name"))
                return false;
        return true;
    }
    case FytOperand_Try: {
        const auto& r = At<FytAction_TryCatchFinallyBlock>(a);
        // With the register flag set, the field is not a text offset, so it is not followed.
        return (r.uFlags & FytTryFlag_CatchInRegister) || String(FytOff(r.szCaughtVarName), false, "a caught name");
    }
    // Operands of the other forms hold nothing to follow here; Stream has already bounded their
    // records.
    default: return true;
    }
}

}  // namespace

// To be called before relocation, while the pair still holds offsets. Nothing in either buffer is
// changed, and the answer with its message comes back by value.
FytMovieCheck FytCheckMovie(const void* image, std::size_t imageSize, const void* constFile, std::size_t constSize,
                            const char* movieName)
{
    // The fresh result has to start with ok true, since Fail records nothing once it is false.
    FytMovieCheck result;
    if (!image || !constFile) {
        std::snprintf(result.message, sizeof(result.message), "UI movie \"%s\" refused: its data is missing",
                      movieName ? movieName : "?");
        result.ok = false;
        return result;
    }
    // The value Run returns can be dropped, as every failure is already written into result.
    FytMovieChecker(image, imageSize, constFile, constSize, movieName, result).Run();
    return result;
}
