// Places the records of a movie in the runtime's walk order.
#include "lib/FytMovieWriter.h"

#include "lib/FytAssembler.h"
#include "lib/FytConstantTableWriter.h"
#include "lib/FytImageBuilder.h"

#include "fyt/render/FytColor.h"
#include "fyt/render/FytFilter.h"

namespace {

// Lays a described movie out as one image, with a constant table filled alongside it. Each method
// allocates a record, writes its offset into the slot its caller passed, fills the fields, then
// descends to whatever the record points at. Places are held as image offsets, not pointers, so
// they stay usable while nested records are appended. All action streams add to the same constant
// table, so the order of allocation and assembly is part of the output. A failure returns false up
// through every caller, and the images are handed out only at the end.
class FytMovieWriterImpl {
public:
    explicit FytMovieWriterImpl(std::string* error) : mError(error) {}
    bool Write(const FytSourceMovie& movie, FytMovieImages* out);

private:
    // Keeps the first message only, so an outer failure can't replace the precise one from deeper
    // down. A null error pointer is accepted, and the result is false either way, which lets
    // callers return it directly.
    bool Fail(const std::string& what)
    {
        if (mError && mError->empty()) *mError = what;
        return false;
    }
    bool Stream(const std::string& code, uint32_t field, const std::string& where);
    bool Timeline(const std::vector<FytSourceFrame>& frames, uint32_t movieField, const std::string& where);
    bool Control(const FytSourceControl& c, uint32_t slot, const std::string& where);
    bool Filters(const std::vector<FytSourceFilter>& filters, uint32_t place, const std::string& where);
    bool Character(const FytSourceCharacter& c, std::size_t i, uint32_t slot);
    // An absent string leaves the field unwritten, while a present but empty one still goes
    // through StringAt, so the two cases remain distinct in the description.
    void OptionalString(uint32_t field, const std::optional<std::string>& text)
    {
        if (text) mImage.StringAt(field, *text);
    }
    template <class T> void Put(uint32_t at, const T& v) { mImage.Put(at, v); }

    std::string* mError;
    FytImageBuilder mImage;
    FytConstantTableWriter mConstants;
};

// Assembles code at the end of the image and then stores the stream's start in field, the image
// offset of the word that points to it. The assembler's own message is prefixed with where, so the
// reader learns which control or character holds the bad code.
bool FytMovieWriterImpl::Stream(const std::string& code, uint32_t field, const std::string& where)
{
    uint32_t at = 0;
    std::string error;
    // Streams start 4-aligned here; the assembler pads by image offset wherever they start.
    mImage.Alloc(0);
    if (!FytAssemble(code, mImage, mConstants, &at, &error)) return Fail(where + ": " + error);
    mImage.PutU32(field, at);
    return true;
}

// Writes one control and stores its offset in slot, an entry of the frame's control table. The
// record is allocated before its strings, filters and streams, so it precedes them in the image.
bool FytMovieWriterImpl::Control(const FytSourceControl& c, uint32_t slot, const std::string& where)
{
    // A size of 0 marks a type the format doesn't know. Checking it before Alloc means no record
    // or slot is written for such a control.
    const std::size_t size = FytControlRecordSize(c.type);
    if (size == 0) return Fail(where + ": unknown control type " + std::to_string(c.type));
    const uint32_t at = mImage.Alloc(size);
    mImage.PutU32(slot, at);
    Put(at, c.type);
    switch (c.type) {
    case FytControlType_DoAction: return Stream(c.code, at + offsetof(FytControlDoAction, actions), where);
    case FytControlType_DoInitAction:
        Put(at + offsetof(FytControlDoInitAction, nSpriteID), c.spriteId);
        return Stream(c.code, at + offsetof(FytControlDoInitAction, actions), where);
    case FytControlType_FrameLabel: mImage.StringAt(at + offsetof(FytControlFrameLabel, szLabel), c.label); return true;
    case FytControlType_PlaceObject2:
    // Both placement types are filled through FytControlPlaceObject2's offsets, so
    // FytControlPlaceObject3 has to begin with the same layout. Its blend mode and filters are
    // then added through its own offsets.
    case FytControlType_PlaceObject3: {
        Put(at + offsetof(FytControlPlaceObject2, eFlags), c.flags);
        Put(at + offsetof(FytControlPlaceObject2, nDepth), c.depth);
        Put(at + offsetof(FytControlPlaceObject2, nCharacterID), c.characterId);
        Put(at + offsetof(FytControlPlaceObject2, matrix), c.matrix);
        // A float transform wins over the packed one when both are given; it is packed here
        // because the record has room only for the packed form.
        Put(at + offsetof(FytControlPlaceObject2, ncxform), c.floatCxform ? FytPackFloatCXForm(*c.floatCxform) : c.cxform);
        Put(at + offsetof(FytControlPlaceObject2, fRatio), c.ratio);
        OptionalString(at + offsetof(FytControlPlaceObject2, szName), c.name);
        Put(at + offsetof(FytControlPlaceObject2, nClipDepth), c.clipDepth);
        if (c.type == FytControlType_PlaceObject3) {
            Put(at + offsetof(FytControlPlaceObject3, nBlendMode), c.blendMode);
            // Filters go in before the event streams. Swapping the two would move records in the
            // image and break the walk order.
            if (!Filters(c.filters, at, where)) return false;
        }
        // No event list and an empty one differ: without a list pActions is not written, while an
        // empty list yields an event set whose count is 0 and whose block pointer is not written.
        if (!c.events) return true;
        const uint32_t set = mImage.Alloc(sizeof(FytEventActionSet));
        mImage.PutU32(at + offsetof(FytControlPlaceObject2, pActions), set);
        const auto n = static_cast<uint32_t>(c.events->size());
        Put(set, static_cast<int32_t>(n));
        if (n == 0) return true;
        // The blocks must be contiguous, so all of them are allocated before any stream is
        // assembled. Allocating each block inside the loop would put the previous block's code
        // between two array entries.
        const uint32_t blocks = mImage.Alloc(n * sizeof(FytEventActionBlock));
        mImage.PutU32(set + offsetof(FytEventActionSet, aEventActions), blocks);
        for (uint32_t k = 0; k < n; ++k) {
            const uint32_t b = blocks + k * static_cast<uint32_t>(sizeof(FytEventActionBlock));
            Put(b, (*c.events)[k].triggers);
            Put(b + 4, (*c.events)[k].keyCode);
            if (!Stream((*c.events)[k].code, b + offsetof(FytEventActionBlock, actions), where)) return false;
        }
        return true;
    }
    // The remaining known types carry a single 32-bit value right after the type word, at offset
    // 4. What it means depends on the type, as noted at FytSourceControl::value.
    default: Put(at + 4, c.value); return true;
    }
}

// Writes the filter count, a table of 4-byte offsets and then each filter record with its own
// data. With three filters the table takes 12 bytes and the third offset lands at slots + 8. An
// empty list returns before touching the placement's filter fields.
bool FytMovieWriterImpl::Filters(const std::vector<FytSourceFilter>& filters, uint32_t place, const std::string& where)
{
    if (filters.empty()) return true;
    Put(place + offsetof(FytControlPlaceObject3, nNumFilters), static_cast<uint32_t>(filters.size()));
    const uint32_t slots = mImage.Alloc(filters.size() * 4);
    mImage.PutU32(place + offsetof(FytControlPlaceObject3, ppFilters), slots);
    for (std::size_t k = 0; k < filters.size(); ++k) {
        const FytSourceFilter& f = filters[k];
        const std::size_t size = FytFilterRecordSize(f.id);
        if (size == 0) return Fail(where + ": unknown filter id " + std::to_string(f.id));
        const uint32_t at = mImage.Alloc(size);
        mImage.PutU32(slots + static_cast<uint32_t>(k * 4), at);
        // The cases below that store a whole struct write the id again as its first member. This
        // write serves the colour matrix and the default case, which don't.
        Put(at, f.id);
        switch (f.id) {
        case FytFilterID_DropShadow:
            Put(at, FytFilterDropShadow{{f.id}, f.argb, f.blurX, f.blurY, f.angle, f.distance, f.strength, f.flags});
            break;
        case FytFilterID_Blur: Put(at, FytFilterBlur{{f.id}, f.blurX, f.blurY, f.flags, 0}); break;
        case FytFilterID_Glow: Put(at, FytFilterGlow{{f.id}, f.argb, f.blurX, f.blurY, f.strength, f.flags}); break;
        case FytFilterID_Bevel:
            Put(at, FytFilterBevel{{f.id}, f.argb, f.shadowArgb, f.blurX, f.blurY, f.angle, f.distance, f.strength, f.flags});
            break;
        case FytFilterID_GradientGlow:
        case FytFilterID_GradientBevel: {
            // The record has one count for both arrays, so lists of different lengths can't be
            // represented and are refused.
            if (f.ratios.size() != f.colors.size()) return Fail(where + ": a gradient needs one ratio per colour");
            const auto n = static_cast<uint32_t>(f.colors.size());
            // Both gradient kinds are stored through the glow struct. Its two array pointers start
            // as null and must be set after this write, since writing the whole struct later would
            // erase them; with no colours they stay null.
            Put(at, FytFilterGradientGlow{{f.id}, n, nullptr, nullptr, f.blurX, f.blurY, f.angle, f.distance,
                                          f.strength, f.flags});
            if (n == 0) break;
            const uint32_t colors = mImage.Alloc(n * 4);
            for (uint32_t i = 0; i < n; ++i) Put(colors + i * 4, f.colors[i]);
            // Ratios take one byte each against four for a colour, so three stops need 12 bytes of
            // colours and 3 of ratios.
            const uint32_t ratios = mImage.Alloc(n);
            for (uint32_t i = 0; i < n; ++i) Put(ratios + i, f.ratios[i]);
            mImage.PutU32(at + offsetof(FytFilterGradientGlow, mpGradColors), colors);
            mImage.PutU32(at + offsetof(FytFilterGradientGlow, mpGradRatios), ratios);
            break;
        }
        case FytFilterID_ColorMatrix:
            // The 20 floats follow the id word directly: entry 0 is at offset 4 and entry 19 at
            // offset 80.
            for (int i = 0; i < 20; ++i) Put(at + 4 + static_cast<uint32_t>(i) * 4, f.matrix[static_cast<std::size_t>(i)]);
            break;
        default: break;
        }
    }
    return true;
}

// Writes the frames of the root movie or of a sprite. movieField is the offset of a FytMovie
// embedded in the owner's record, whose first word is the frame count. The frame array is
// allocated whole, then each frame's control table is followed by that frame's controls, before
// the next frame's table.
bool FytMovieWriterImpl::Timeline(const std::vector<FytSourceFrame>& frames, uint32_t movieField, const std::string& where)
{
    const auto n = static_cast<uint32_t>(frames.size());
    Put(movieField, static_cast<int32_t>(n));
    if (n == 0) return true;
    const uint32_t array = mImage.Alloc(n * sizeof(FytFrame));
    mImage.PutU32(movieField + offsetof(FytMovie, aFrames), array);
    for (uint32_t f = 0; f < n; ++f) {
        const uint32_t frame = array + f * static_cast<uint32_t>(sizeof(FytFrame));
        const auto& controls = frames[f].controls;
        Put(frame, static_cast<int32_t>(controls.size()));
        // A frame without controls still occupies its array entry, with a count of 0, so later
        // frames keep their numbers.
        if (controls.empty()) continue;
        const uint32_t slots = mImage.Alloc(controls.size() * 4);
        mImage.PutU32(frame + offsetof(FytFrame, apControls), slots);
        // The position is added to where for messages: a bad third control in the first frame of
        // character 5 is reported as "character 5 frame 0 control 2: ...", counting from 0.
        for (std::size_t c = 0; c < controls.size(); ++c)
            if (!Control(controls[c], slots + static_cast<uint32_t>(c * 4),
                         where + " frame " + std::to_string(f) + " control " + std::to_string(c)))
                return false;
    }
    return true;
}

// Writes the character at index i and stores its offset in slot, its entry in the movie's
// character table. Only buttons and sprites hold code, so only they can fail after the kind check.
bool FytMovieWriterImpl::Character(const FytSourceCharacter& c, std::size_t i, uint32_t slot)
{
    const std::string where = "character " + std::to_string(i);
    const std::size_t size = FytCharacterRecordSize(c.type);
    // The animation kind is refused because the movie itself is the one animation record, and
    // Write lays that out.
    if (size == 0 || c.type == FytCharacterType_Animation) return Fail(where + ": kind " + std::to_string(c.type) + " cannot be written");
    const uint32_t at = mImage.Alloc(size);
    mImage.PutU32(slot, at);
    Put(at, c.type);
    mImage.PutU32(at + offsetof(FytCharacter, pParentAnim), kFytParentMarker);
    Put(at + offsetof(FytCharacter, mFlags), c.flags);
    const auto index = static_cast<uint32_t>(i);
    switch (c.type) {
    case FytCharacterType_Shape:
        Put(at + offsetof(FytCharacterShape, rBounds), c.bounds);
        // The field holds the character's index rather than an image offset. The shape file keys
        // its shapes by the same id, so renumbering characters means renumbering shapes too.
        mImage.PutU32(at + offsetof(FytCharacterShape, pRenderUnit), index);
        return true;
    case FytCharacterType_Sound: mImage.PutU32(at + offsetof(FytCharacterSound, zID), index); return true;
    case FytCharacterType_Bitmap: mImage.PutU32(at + offsetof(FytCharacterBitmap, zID), index); return true;
    case FytCharacterType_Text:
        Put(at + offsetof(FytCharacterText, rBounds), c.bounds);
        Put(at + offsetof(FytCharacterText, nFontID), c.fontId);
        Put(at + offsetof(FytCharacterText, eAlignment), c.alignment);
        Put(at + offsetof(FytCharacterText, nColour), c.colour);
        Put(at + offsetof(FytCharacterText, fFontHeight), c.fontHeight);
        // The flags are widened to int32_t because Put takes its type from the argument; a plain
        // bool would not fill the 32-bit field.
        Put(at + offsetof(FytCharacterText, bReadOnly), int32_t(c.readOnly));
        Put(at + offsetof(FytCharacterText, bMultiLine), int32_t(c.multiLine));
        Put(at + offsetof(FytCharacterText, bWordWrap), int32_t(c.wordWrap));
        OptionalString(at + offsetof(FytCharacterText, szInitialText), c.initialText);
        OptionalString(at + offsetof(FytCharacterText, szVariable), c.variable);
        return true;
    case FytCharacterType_Font: {
        OptionalString(at + offsetof(FytCharacterFont, szName), c.fontName);
        Put(at + offsetof(FytCharacterFont, nGlyphs), static_cast<int32_t>(c.glyphs.size()));
        if (c.glyphs.empty()) return true;
        const uint32_t glyphs = mImage.Alloc(c.glyphs.size() * 4);
        mImage.PutU32(at + offsetof(FytCharacterFont, apGlyphs), glyphs);
        for (std::size_t g = 0; g < c.glyphs.size(); ++g) Put(glyphs + static_cast<uint32_t>(g * 4), c.glyphs[g]);
        return true;
    }
    case FytCharacterType_Button: {
        Put(at + offsetof(FytCharacterButton, bIsMenu), int32_t(c.isMenu));
        Put(at + offsetof(FytCharacterButton, mHitTestBoundingRect), c.hitBounds);
        // The counts are of triangles and vertices, while the lists are flat: 6 indices give 2
        // triangles and 8 floats give 4 vertices.
        Put(at + offsetof(FytCharacterButton, mHitTestTriangles), static_cast<int32_t>(c.hitTriangles.size() / 3));
        Put(at + offsetof(FytCharacterButton, mHitTestVertexCount), static_cast<int32_t>(c.hitVertices.size() / 2));
        if (!c.hitVertices.empty()) {
            const uint32_t v = mImage.Alloc(c.hitVertices.size() * 4);
            mImage.PutU32(at + offsetof(FytCharacterButton, mHitTestVertexTable), v);
            for (std::size_t k = 0; k < c.hitVertices.size(); ++k) Put(v + static_cast<uint32_t>(k * 4), c.hitVertices[k]);
        }
        if (!c.hitTriangles.empty()) {
            // Indices are 16-bit, hence the stride of 2 here against 4 for the vertex floats.
            const uint32_t t = mImage.Alloc(c.hitTriangles.size() * 2);
            mImage.PutU32(at + offsetof(FytCharacterButton, mHitTestIndexTable), t);
            for (std::size_t k = 0; k < c.hitTriangles.size(); ++k) Put(t + static_cast<uint32_t>(k * 2), c.hitTriangles[k]);
        }
        Put(at + offsetof(FytCharacterButton, nButtonRecords), static_cast<int32_t>(c.records.size()));
        if (!c.records.empty()) {
            const uint32_t r = mImage.Alloc(c.records.size() * sizeof(FytCharacterButtonRecord));
            mImage.PutU32(at + offsetof(FytCharacterButton, aButtonRecords), r);
            for (std::size_t k = 0; k < c.records.size(); ++k) {
                const uint32_t rec = r + static_cast<uint32_t>(k * sizeof(FytCharacterButtonRecord));
                Put(rec, c.records[k].states);
                Put(rec + 4, c.records[k].characterId);
                Put(rec + 8, c.records[k].layer);
                Put(rec + offsetof(FytCharacterButtonRecord, matrix), c.records[k].matrix);
                Put(rec + offsetof(FytCharacterButtonRecord, cxform), c.records[k].cxform);
            }
        }
        Put(at + offsetof(FytCharacterButton, nActionConditions), static_cast<int32_t>(c.conditions.size()));
        if (!c.conditions.empty()) {
            // As with event blocks, the array is allocated whole before its streams. Each block is
            // a condition word followed at offset 4 by the stream's offset.
            const uint32_t b = mImage.Alloc(c.conditions.size() * sizeof(FytActionConditionBlock));
            mImage.PutU32(at + offsetof(FytCharacterButton, aActionConditions), b);
            for (std::size_t k = 0; k < c.conditions.size(); ++k) {
                const uint32_t block = b + static_cast<uint32_t>(k * sizeof(FytActionConditionBlock));
                Put(block, c.conditions[k].conditions);
                if (!Stream(c.conditions[k].code, block + 4, where)) return false;
            }
        }
        // The sound record is written only when sounds are given, and then holds exactly four
        // 32-bit values.
        if (c.sounds) {
            const uint32_t s = mImage.Alloc(sizeof(FytCharacterButtonSound));
            mImage.PutU32(at + offsetof(FytCharacterButton, pButtonSound), s);
            for (int k = 0; k < 4; ++k) Put(s + static_cast<uint32_t>(k * 4), (*c.sounds)[k]);
        }
        return true;
    }
    // A sprite has a timeline of its own, embedded in its record, so its frames go through the
    // same code as the root's and its controls are numbered within this character.
    case FytCharacterType_Sprite: return Timeline(c.frames, at + offsetof(FytCharacterSprite, movie), where);
    case FytCharacterType_Morph:
        Put(at + offsetof(FytCharacterMorph, pStartCharacter), c.start);
        Put(at + offsetof(FytCharacterMorph, pEndCharacter), c.end);
        return true;
    case FytCharacterType_StaticText: {
        Put(at + offsetof(FytCharacterStaticText, rBounds), c.bounds);
        Put(at + offsetof(FytCharacterStaticText, matrix), c.matrix);
        Put(at + offsetof(FytCharacterStaticText, nFontRecords), static_cast<int32_t>(c.textRecords.size()));
        if (c.textRecords.empty()) return true;
        const uint32_t r = mImage.Alloc(c.textRecords.size() * sizeof(FytCharacterStaticTextRecords));
        mImage.PutU32(at + offsetof(FytCharacterStaticText, aRecords), r);
        // Each record's glyph array is allocated inside the loop, which is fine because the
        // records themselves are already contiguous. A record without glyphs keeps a count of 0
        // and no array.
        for (std::size_t k = 0; k < c.textRecords.size(); ++k) {
            const FytSourceStaticRecord& src = c.textRecords[k];
            const uint32_t rec = r + static_cast<uint32_t>(k * sizeof(FytCharacterStaticTextRecords));
            Put(rec, src.fontId);
            Put(rec + offsetof(FytCharacterStaticTextRecords, cxform), src.cxform);
            Put(rec + offsetof(FytCharacterStaticTextRecords, fXOffset), src.xOffset);
            Put(rec + offsetof(FytCharacterStaticTextRecords, fYOffset), src.yOffset);
            Put(rec + offsetof(FytCharacterStaticTextRecords, fScale), src.scale);
            Put(rec + offsetof(FytCharacterStaticTextRecords, nGlyphs), static_cast<int32_t>(src.glyphs.size()));
            if (src.glyphs.empty()) continue;
            const uint32_t g = mImage.Alloc(src.glyphs.size() * sizeof(FytCharacterGlyphEntry));
            mImage.PutU32(rec + offsetof(FytCharacterStaticTextRecords, aGlyphs), g);
            // The stride of 4 relies on FytCharacterGlyphEntry being four bytes; the allocation
            // above uses its sizeof.
            for (std::size_t e = 0; e < src.glyphs.size(); ++e) Put(g + static_cast<uint32_t>(e * 4), src.glyphs[e]);
        }
        return true;
    }
    // A kind that has a record size but no case here gets just the common fields written above:
    // type, parent marker and flags.
    default: return true;
    }
}

// Lays out header, main record, character table, exports, imports, root timeline and then the
// other characters. It must run once per object, since the image and constants keep growing. out
// is assigned only after everything has succeeded, so a failed call leaves it as it was.
bool FytMovieWriterImpl::Write(const FytSourceMovie& movie, FytMovieImages* out)
{
    // With the default digits the text reads "Fyt Data:1:7:4", followed by the bytes 0x1A and 0.
    // It is allocated before anything else so that it leads the image.
    const char header[kFytImageHeaderSize] = {'F', 'y', 't', ' ', 'D', 'a', 't', 'a', ':', movie.headerDigits[0], ':',
                                              movie.headerDigits[1], ':', movie.headerDigits[2], 0x1A, 0};
    const uint32_t h = mImage.Alloc(kFytImageHeaderSize);
    for (uint32_t k = 0; k < kFytImageHeaderSize; ++k) Put(h + k, header[k]);

    // Slot 0 always refers to the movie's own record, so the table needs one entry even when no
    // characters are described.
    const std::size_t count = movie.characters.empty() ? 1 : movie.characters.size();
    const uint32_t main = mImage.Alloc(sizeof(FytCharacterAnimation));
    Put(main, int32_t(FytCharacterType_Animation));
    mImage.PutU32(main + offsetof(FytCharacter, pParentAnim), kFytParentMarker);
    Put(main + offsetof(FytCharacterAnimation, nCharacters), static_cast<int32_t>(count));
    Put(main + offsetof(FytCharacterAnimation, nWidth), movie.width);
    Put(main + offsetof(FytCharacterAnimation, nHeight), movie.height);
    Put(main + offsetof(FytCharacterAnimation, nMillisecondsPerFrame), movie.millisecondsPerFrame);
    const uint32_t table = mImage.Alloc(count * 4);
    mImage.PutU32(main + offsetof(FytCharacterAnimation, apCharacters), table);
    mImage.PutU32(table, main);

    Put(main + offsetof(FytCharacterAnimation, nExports), static_cast<int32_t>(movie.exports.size()));
    if (!movie.exports.empty()) {
        const uint32_t e = mImage.Alloc(movie.exports.size() * sizeof(FytExport));
        mImage.PutU32(main + offsetof(FytCharacterAnimation, aExports), e);
        for (std::size_t k = 0; k < movie.exports.size(); ++k) {
            // An export is a name reference at offset 0 and the character id at offset 4, so entry
            // 2 starts 16 bytes into the array.
            mImage.StringAt(e + static_cast<uint32_t>(k * 8), movie.exports[k].name);
            Put(e + static_cast<uint32_t>(k * 8 + 4), movie.exports[k].id);
        }
    }
    Put(main + offsetof(FytCharacterAnimation, nImports), static_cast<int32_t>(movie.imports.size()));
    if (!movie.imports.empty()) {
        const uint32_t m = mImage.Alloc(movie.imports.size() * sizeof(FytImport));
        mImage.PutU32(main + offsetof(FytCharacterAnimation, aImports), m);
        for (std::size_t k = 0; k < movie.imports.size(); ++k) {
            const uint32_t at = m + static_cast<uint32_t>(k * sizeof(FytImport));
            mImage.StringAt(at, movie.imports[k].file);
            // An import holds the source file's name, the imported name and the id, in consecutive
            // 4-byte fields.
            mImage.StringAt(at + 4, movie.imports[k].name);
            Put(at + 8, movie.imports[k].id);
        }
    }

    // Walk order: character 0's timeline, then the others by index.
    if (!Timeline(movie.frames, main + offsetof(FytCharacterAnimation, movie), "the root timeline")) return false;
    // Index 0 is skipped because its slot already points to the main record. An entry of type 0
    // writes nothing but still uses up its index, so ids in placements, exports and shapes stay
    // aligned with the table.
    for (std::size_t i = 1; i < movie.characters.size(); ++i)
        if (movie.characters[i].type != 0 && !Character(movie.characters[i], i, table + static_cast<uint32_t>(i * 4)))
            return false;

    out->image = mImage.Finish();
    // The constant file is given the main record's offset. It has to be written after the last
    // stream, when the table holds every constant.
    out->constFile = mConstants.Write(main);
    return true;
}

}  // namespace

// Clearing the message first matters because Fail won't overwrite text left from an earlier call.
// Each call builds a fresh writer, so no records or constants carry over between movies.
bool FytWriteMovie(const FytSourceMovie& movie, FytMovieImages* out, std::string* error)
{
    if (error) error->clear();
    return FytMovieWriterImpl(error).Write(movie, out);
}
