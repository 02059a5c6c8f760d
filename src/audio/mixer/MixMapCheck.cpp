/*
 * Walks a mix map image by byte offset and refuses it at the first thing that does not fit,
 * leaving a message in the fault. Run first gathers the header and element counts of each state,
 * then has CheckState walk the records, whose ids CheckId tests against those counts. On the way
 * both passes note the byte ranges they cover and add up how many elements a build would make. The
 * overlaps and that total are judged last, once the walk is complete. The image itself is only
 * read.
 */
#include "audio/mixer/MixMapCheck.h"

#include <cstdarg>
#include <cstdint>
#include <cstdio>
#include <cstring>

#include "audio/mixer/DMixID.h"

namespace Morvex {

namespace {

// Element counts of one state, for checking the ids that name its elements.
constexpr int64_t kMixMaxElements = 1 << 22;

// An absent state keeps these zeros, so an id that names one of its elements is refused and a
// reference to it expands to nothing.
struct StateElements {
    bool present = false;
    int copies = 0;
    int mixCtls = 0, mix3D = 0, events = 0, subs = 0, masters = 0;
};

// Good for one Run: the spans and the element total grow and are not reset. The image, the copy
// counts and the fault are borrowed and must outlive the checker.
class MixMapChecker {
public:
    MixMapChecker(const void* image, size_t size, const int* copies, MixMapFault& fault)
        : mBase(static_cast<const unsigned char*>(image)), mSize(size), mCopies(copies), mFault(fault)
    {
    }

    bool Run();

private:
    // Returns false in every case, so a check can report and leave in one statement. Text too long
    // for the fault is cut and still terminated. The format attribute counts the hidden this as
    // argument 1, hence 2 and 3.
    bool Fail(const char* format, ...) __attribute__((format(printf, 2, 3)))
    {
        va_list args;
        va_start(args, format);
        std::vsnprintf(mFault.text, sizeof(mFault.text), format, args);
        va_end(args);
        return false;
    }

    // [offset, offset + bytes) inside the image, offset 4-byte aligned.
    bool Inside(int64_t offset, int64_t bytes) const
    {
        // The sum is made in 64 bits, so a large 32-bit offset or count cannot wrap back into
        // range. In a 64-byte image, 8 bytes at 56 pass and 8 bytes at 60 fail; zero bytes at 64
        // pass.
        return offset >= 0 && bytes >= 0 && (offset & 3) == 0 && offset + bytes <= static_cast<int64_t>(mSize);
    }
    // Does no range test of its own: the offset must have passed Inside first.
    unsigned Word(int64_t offset) const
    {
        unsigned v;
        std::memcpy(&v, mBase + offset, 4);
        return v;
    }
    // A block's absolute offset from the state header's, or -1 when absent;
    // false when it does not lie inside.
    bool BlockAt(int64_t stateOffset, int relative, const char* what, int state, int64_t& at)
    {
        at = -1;
        if (relative == kMixMapAbsent) return true;
        at = stateOffset + relative;
        // The 16 bytes are the block's header, whose first word is the element count. Refusing a
        // negative count here lets the callers cast that word to int and loop on it.
        if (!Inside(at, 16)) return Fail("state %d: %s block at %d outside the file or unaligned", state, what, relative);
        if (static_cast<int>(Word(at)) < 0) return Fail("state %d: %s block counts %d", state, what, static_cast<int>(Word(at)));
        return true;
    }

    bool CheckId(unsigned id, int state, const char* what);
    // How many links one id becomes in each copy of the state that holds it. An id in the same
    // state stands for one element, an id in another state for one per copy there: naming a state
    // with 4 copies gives 4.
    int Expanded(unsigned id, int state) const
    {
        const unsigned s = DMixState(id);
        return static_cast<int>(s) == state ? 1 : mStates[s].copies;
    }
    bool CheckScaleIds(int64_t at, unsigned count, int state, const char* what);
    bool CheckState(int state);
    // The build writes into event control records; nothing else it reads may share their bytes.
    void Span(int64_t begin, int64_t end, int state, bool written)
    {
        if (mNumSpans < kMaxSpans && end > begin) mSpans[mNumSpans++] = {begin, end, state, written};
    }
    bool CheckWrittenSpans();

    const unsigned char* mBase;
    size_t mSize;
    const int* mCopies;
    MixMapFault& mFault;
    int mNumStates = 0;
    // Has 256 entries because Expanded looks up the full 8-bit state field. Ids of kind 6 and 7
    // pass CheckId with that field untested, and then find an empty entry.
    StateElements mStates[256];
    // Offsets from the start of the image, filled in by Run; they stay 0 for an absent state,
    // which CheckState is not called for.
    int64_t mHeaders[kMixMapMaxStates] = {};
    int64_t mElements = 0;  // records and pointers the build will make, all copies
    struct ByteSpan {
        int64_t begin, end;
        int state;
        bool written;
    };
    static constexpr int kMaxSpans = 2 + 7 * kMixMapMaxStates;
    ByteSpan mSpans[kMaxSpans];
    int mNumSpans = 0;
};

// Compares each written range with the other noted ranges, whichever state they belong to. Needs
// the complete list, so it runs after the last CheckState.
bool MixMapChecker::CheckWrittenSpans()
{
    for (int i = 0; i < mNumSpans; ++i) {
        const ByteSpan& w = mSpans[i];
        if (!w.written) continue;
        for (int j = 0; j < mNumSpans; ++j) {
            const ByteSpan& o = mSpans[j];
            // Two states may share one event block whole: its layout reads the same for both.
            if (j == i || (o.written && o.begin == w.begin && o.end == w.end)) continue;
            // Ranges are half open and overlap when each begins before the other ends: 100 to 200
            // and 200 to 240 only touch, 100 to 200 and 196 to 240 collide.
            if (w.begin < o.end && o.begin < w.end)
                return Fail("state %d: event controls at %lld overlap other data at %lld", w.state, static_cast<long long>(w.begin),
                            static_cast<long long>(o.begin));
        }
    }
    return true;
}

// Tests one id against the counts of the state it names, which need not be the state that holds
// the record. Run must therefore have counted every state before the first call.
bool MixMapChecker::CheckId(unsigned id, int state, const char* what)
{
    const unsigned kind = DMixKind(id);
    if (kind >= 6) return true;  // names nothing: reads the dummy input
    if (DMixCopy(id) != 0) return Fail("state %d: %s id 0x%08x carries a copy index", state, what, id);
    const unsigned s = DMixState(id);
    if (static_cast<int>(s) >= mNumStates)
        return Fail("state %d: %s id 0x%08x names state %u of %d", state, what, id, s, mNumStates);
    // The image has no count of game objects, so for these kinds the state number is the last
    // thing tested, and it may belong to an absent state.
    if (kind == DMIXID_SFXOBJ || kind == DMIXID_SFXCTL) return true;
    const StateElements& e = mStates[s];
    int count = 0;
    switch (kind) {
    case DMIXID_MIXCTL: count = e.mixCtls; break;
    // Bit 28 picks the list: the same index can exist as a sub-mix and be missing as a master.
    case DMIXID_MIXCH: count = DMixIsSubChannel(id) ? e.subs : e.masters; break;
    case DMIXID_3DMIXCTL: count = e.mix3D; break;
    default: count = e.events; break;
    }
    // Indices start at 0, so with a count of 3 the indices 0 to 2 pass and 3 is refused.
    if (!e.present || static_cast<int>(DMixElementIndex(id)) >= count)
        return Fail("state %d: %s id 0x%08x names an element state %u does not have", state, what, id, s);
    return true;
}

// Reads the ids without a range test; the caller has already checked that the whole record lies
// inside. The raw count is limited before the loop, the expanded count after it.
bool MixMapChecker::CheckScaleIds(int64_t at, unsigned count, int state, const char* what)
{
    if (count > static_cast<unsigned>(kMixMaxScaleIds)) return Fail("state %d: %s has %u scale ids", state, what, count);
    int expanded = 0;
    for (unsigned k = 0; k < count; ++k) {
        const unsigned id = Word(at + 4 * k);
        if (!CheckId(id, state, what)) return false;
        expanded += Expanded(id, state);
    }
    if (expanded > kMixMaxExpandedScales) return Fail("state %d: %s expands to %d scale ids", state, what, expanded);
    // One record plus its links, made again for each copy of this state. Two ids that expand to 1
    // and 4, in a state with 3 copies, add (1 + 5) * 3 = 18.
    mElements += static_cast<int64_t>(1 + expanded) * mStates[state].copies;
    return true;
}

// Walks the blocks of one state record by record. Records vary in length, so each one has to be
// read to find the next, and a wrong step would misread the rest of the block.
bool MixMapChecker::CheckState(int state)
{
    const int64_t h = mHeaders[state];
    int64_t at;
    stMixMapStateHdr hdr;
    std::memcpy(&hdr, mBase + h, sizeof(hdr));

    // Mix controls.
    if (!BlockAt(h, hdr.OffsetMixCtlData, "mix control", state, at)) return false;
    if (at >= 0) {
        int64_t r = at + 16;
        for (int i = 0; i < mStates[state].mixCtls; ++i) {
            // Two range tests are needed: the first covers the words that hold the count, the
            // second the full length that count gives. With 3 scale ids the record takes 8 + 12 =
            // 20 bytes.
            if (!Inside(r, 8)) return Fail("state %d: mix control %d outside the file", state, i);
            const unsigned input = Word(r), scale = Word(r + 4);
            if (!Inside(r, 8 + 4 * static_cast<int64_t>(MixScaleCount(scale))))
                return Fail("state %d: mix control %d outside the file", state, i);
            if (DMixSmallField(input) >= 10) return Fail("state %d: mix control %d has curve %u", state, i, DMixSmallField(input));
            // Bits 24-27 hold the curve number tested above. CheckId does not look at them;
            // clearing them makes a message show the plain id.
            if (!CheckId(input & ~0x0F000000u, state, "mix control input")) return false;
            if (!CheckScaleIds(r + 8, MixScaleCount(scale), state, "mix control")) return false;
            r += 8 + 4 * MixScaleCount(scale);
        }
        Span(at, r, state, false);
    }

    // 3D mix controls.
    if (!BlockAt(h, hdr.Offset3DMixCtlData, "3D mix control", state, at)) return false;
    if (at >= 0) {
        int64_t r = at + 16;
        for (int i = 0; i < mStates[state].mix3D; ++i) {
            if (!Inside(r, 4)) return Fail("state %d: 3D mix control %d outside the file", state, i);
            const unsigned input = Word(r);
            const unsigned n = Mix3DEntryCount(input);
            // The count comes from the input word, and each entry is 24 bytes long, so two entries
            // make a record of 4 + 48 = 52 bytes.
            if (n == 0) return Fail("state %d: 3D mix control %d has no camera entry", state, i);
            if (!Inside(r, 4 + 24 * static_cast<int64_t>(n))) return Fail("state %d: 3D mix control %d outside the file", state, i);
            bool hasDefault = false;
            for (unsigned k = 0; k < n; ++k) hasDefault |= Mix3DCamState(Word(r + 4 + 24 * k)) == 0;
            // Without it a camera state the control has no entry for leaves it nothing to use.
            if (!hasDefault) return Fail("state %d: 3D mix control %d has no entry for the default camera", state, i);
            // The kind is replaced before the test, so whatever kind the word carries, just its
            // copy and state fields are checked.
            if (!CheckId(DMixWithKind(input & ~0x0F000000u, DMIXID_SFXCTL), state, "3D mix control controller")) return false;
            mElements += mStates[state].copies;
            r += 4 + 24 * n;
        }
        Span(at, r, state, false);
    }

    // Event controls.
    if (!BlockAt(h, hdr.OffsetEventCtlData, "event control", state, at)) return false;
    if (at >= 0) {
        int64_t r = at + 16;
        for (int i = 0; i < mStates[state].events; ++i) {
            // The fixed part is 24 bytes, with the scale word at 4 and the trigger id at 8; the
            // scale ids follow it.
            if (!Inside(r, 24)) return Fail("state %d: event control %d outside the file", state, i);
            const unsigned scale = Word(r + 4);
            if (!Inside(r, 24 + 4 * static_cast<int64_t>(MixScaleCount(scale))))
                return Fail("state %d: event control %d outside the file", state, i);
            if (!CheckId(Word(r + 8), state, "event trigger")) return false;
            if (!CheckScaleIds(r + 24, MixScaleCount(scale), state, "event control")) return false;
            r += 24 + 4 * MixScaleCount(scale);
        }
        // The header and the records are noted apart because only the records are written. For a
        // block at 400 with records up to 472 the spans are 400 to 416 and 416 to 472, which touch
        // but do not overlap.
        Span(at, at + 16, state, false);
        Span(at + 16, r, state, true);
    }

    // Sub-mix channels.
    if (!BlockAt(h, hdr.OffsetSubMixData, "sub-mix", state, at)) return false;
    if (at >= 0) {
        int64_t r = at + 16;
        for (int i = 0; i < mStates[state].subs; ++i) {
            if (!Inside(r, 8)) return Fail("state %d: sub-mix channel %d outside the file", state, i);
            const unsigned m = MixChannelInputCount(Word(r));
            if (!Inside(r, 8 + 4 * static_cast<int64_t>(m))) return Fail("state %d: sub-mix channel %d outside the file", state, i);
            int expanded = 0;
            for (unsigned k = 0; k < m; ++k) {
                const unsigned id = Word(r + 8 + 4 * k);
                if (!CheckId(id, state, "sub-mix input")) return false;
                expanded += Expanded(id, state);
            }
            // The limit applies to the expanded number: three ids naming a state with 8 copies
            // count as 24 inputs, not 3.
            if (expanded > kMixMaxExpandedInputs) return Fail("state %d: sub-mix channel %d expands to %d inputs", state, i, expanded);
            mElements += static_cast<int64_t>(1 + expanded) * mStates[state].copies;
            r += 8 + 4 * m;
        }
        Span(at, r, state, false);
    }

    // Master channels and their presets.
    if (!BlockAt(h, hdr.OffsetMasterMixData, "master", state, at)) return false;
    // Without a master block the preset offset is not looked at.
    if (at < 0) return true;
    // The preset groups follow one another from the block's start; it has no header.
    if (hdr.OffsetPresetData == kMixMapAbsent) return Fail("state %d: master channels without presets", state);
    // Not tested here, as there is no header to test; each group is checked with Inside when the
    // loop reaches it, which also catches a negative offset.
    int64_t presets = h + hdr.OffsetPresetData;
    // The second header word counts the destinations. It may not exceed the number of channels,
    // and the runs found below may not exceed it.
    const int objects = static_cast<int>(Word(at + 4));
    if (objects < 0 || objects > mStates[state].masters)
        return Fail("state %d: %d destinations for %d master channels", state, objects, mStates[state].masters);
    // Sixteen words of output for each destination, in every copy of this state.
    mElements += static_cast<int64_t>(16) * objects * mStates[state].copies;
    int64_t r = at + 16;
    int runs = 0;
    unsigned previous = 0;
    for (int i = 0; i < mStates[state].masters; ++i) {
        if (!Inside(r, 12)) return Fail("state %d: master channel %d outside the file", state, i);
        const unsigned m = MixChannelInputCount(Word(r));
        if (!Inside(r, 12 + 4 * static_cast<int64_t>(m))) return Fail("state %d: master channel %d outside the file", state, i);
        const unsigned dest = Word(r + 8);
        const unsigned destKind = DMixKind(dest);
        if (destKind != DMIXID_SFXOBJ && destKind != DMIXID_SFXCTL && destKind != DMIXID_3DMIXCTL)
            return Fail("state %d: master channel %d sends to id 0x%08x, not a game object", state, i, dest);
        if (DMixCopy(dest) != 0 || static_cast<int>(DMixState(dest)) >= mNumStates)
            return Fail("state %d: master channel %d sends to id 0x%08x", state, i, dest);
        // Only neighbours are compared, so destinations A, A, B, A make three runs. The whole id
        // counts: two channels that differ just in the slot bits are in separate runs.
        if (i == 0 || dest != previous) ++runs;
        previous = dest;
        int expanded = 0, inputs3D = 0;
        for (unsigned k = 0; k < m; ++k) {
            const unsigned id = Word(r + 12 + 4 * k);
            if (!CheckId(id, state, "master input")) return false;
            // 3D inputs have a limit of their own and count once each, without expansion by
            // copies.
            if (DMixKind(id) == DMIXID_3DMIXCTL)
                ++inputs3D;
            else
                expanded += Expanded(id, state);
        }
        if (expanded > kMixMaxExpandedInputs) return Fail("state %d: master channel %d expands to %d inputs", state, i, expanded);
        if (inputs3D > kMixMax3DInputs) return Fail("state %d: master channel %d has %d 3D inputs", state, i, inputs3D);
        mElements += static_cast<int64_t>(1 + expanded + inputs3D) * mStates[state].copies;
        r += 12 + 4 * m;

        // Its preset group.
        if (!Inside(presets, 4)) return Fail("state %d: presets of master channel %d outside the file", state, i);
        // Each channel has a group, even one with no presets, which is then just this count word.
        // Groups and channels stay in step because both cursors move once per pass.
        const unsigned countWord = Word(presets);
        const unsigned words = MixPresetWordCount(countWord);
        if (words > kMixMaxPresetWords) return Fail("state %d: master channel %d has %u preset words", state, i, words);
        // Types 0 to 4 are accepted, the same range as DMixIO::DMX_PRESET_TYPE.
        if (MixPresetType(countWord) > 4) return Fail("state %d: master channel %d has preset type %u", state, i, MixPresetType(countWord));
        if (!Inside(presets, 4 + 4 * static_cast<int64_t>(words)))
            return Fail("state %d: presets of master channel %d outside the file", state, i);
        for (unsigned k = 0; k < words; ++k)
            if (MixPresetSlot(Word(presets + 4 + 4 * k)) > kMixMaxPresetSlot)
                return Fail("state %d: a preset of master channel %d writes slot %u", state, i, MixPresetSlot(Word(presets + 4 + 4 * k)));
        presets += 4 + 4 * static_cast<int64_t>(words);
    }
    Span(at, r, state, false);
    // The end of the preset range is known only now, after the last group has been stepped over.
    Span(h + hdr.OffsetPresetData, presets, state, false);
    // Each run of channels with one destination takes one output array.
    if (runs > objects) return Fail("state %d: %d destinations in runs, %d counted", state, runs, objects);
    return true;
}

// The order matters: each step relies on offsets or counts that an earlier one has proved.
bool MixMapChecker::Run()
{
    // Inside tests offsets only, so an aligned offset is an aligned address just when the base is
    // aligned too.
    if ((reinterpret_cast<uintptr_t>(mBase) & 3) != 0) return Fail("the image is not 4-byte aligned");
    if (!Inside(0, sizeof(stMixMapHeader))) return Fail("%u bytes: too short for the header", static_cast<unsigned>(mSize));
    stMixMapHeader hdr;
    std::memcpy(&hdr, mBase, sizeof(hdr));
    // Bounds the state number before it indexes the header array or the state entries.
    if (hdr.NumStates < 0 || hdr.NumStates > kMixMapMaxStates) return Fail("%d states", hdr.NumStates);
    mNumStates = hdr.NumStates;
    // With no states the table needs no bytes, yet its offset must still be aligned and within the
    // file.
    if (!Inside(hdr.StateTableOffset, 4 * static_cast<int64_t>(mNumStates)))
        return Fail("state table at %d outside the file or unaligned", hdr.StateTableOffset);
    Span(0, sizeof(stMixMapHeader), -1, false);
    Span(hdr.StateTableOffset, hdr.StateTableOffset + 4 * static_cast<int64_t>(mNumStates), -1, false);

    // First every state's header and element counts, then the records,
    // whose ids may name any state's elements.
    for (int s = 0; s < mNumStates; ++s) {
        // Table entries count from the start of the image, block offsets from the state's own
        // header: a header at 64 with a block offset of 32 puts the block at 96.
        const int offset = static_cast<int>(Word(hdr.StateTableOffset + 4 * s));
        if (offset == kMixMapAbsent) continue;
        if (!Inside(offset, sizeof(stMixMapStateHdr))) return Fail("state %d: header at %d outside the file or unaligned", s, offset);
        // The copy field of an id has 5 bits, which gives 32 copies, 0 to 31. Zero copies are
        // accepted: the records are still checked but add nothing to the total.
        if (mCopies[s] < 0 || mCopies[s] > kDMixMaxCopies) return Fail("state %d: %d copies", s, mCopies[s]);
        mHeaders[s] = offset;
        Span(offset, offset + static_cast<int64_t>(sizeof(stMixMapStateHdr)), s, false);
        StateElements& e = mStates[s];
        e.present = true;
        e.copies = mCopies[s];
        stMixMapStateHdr sh;
        std::memcpy(&sh, mBase + offset, sizeof(sh));
        int64_t at;
        if (!BlockAt(offset, sh.OffsetMixCtlData, "mix control", s, at)) return false;
        if (at >= 0) e.mixCtls = static_cast<int>(Word(at));
        if (!BlockAt(offset, sh.Offset3DMixCtlData, "3D mix control", s, at)) return false;
        if (at >= 0) e.mix3D = static_cast<int>(Word(at));
        if (e.mix3D > kMixMax3DControls) return Fail("state %d: %d 3D mix controls", s, e.mix3D);
        if (!BlockAt(offset, sh.OffsetEventCtlData, "event control", s, at)) return false;
        if (at >= 0) e.events = static_cast<int>(Word(at));
        if (!BlockAt(offset, sh.OffsetSubMixData, "sub-mix", s, at)) return false;
        if (at >= 0) e.subs = static_cast<int>(Word(at));
        if (!BlockAt(offset, sh.OffsetMasterMixData, "master", s, at)) return false;
        if (at >= 0) e.masters = static_cast<int>(Word(at));
    }
    for (int s = 0; s < mNumStates; ++s)
        if (mStates[s].present && !CheckState(s)) return false;
    // Runs once both passes have noted their ranges, since an event block may collide with data of
    // a later state.
    if (!CheckWrittenSpans()) return false;
    // Far beyond any real map; keeps every count the build makes in range.
    if (mElements > kMixMaxElements) return Fail("%lld elements to build", static_cast<long long>(mElements));
    return true;
}

}  // namespace

// The text is emptied first, so it stays empty when the image passes. The copies array must have
// an entry for each state present in the image.
bool CheckMixMap(const void* image, size_t size, const int* copies, MixMapFault& fault)
{
    fault.text[0] = '\0';
    return MixMapChecker(image, size, copies, fault).Run();
}

}  // namespace Morvex
