// Module bank checks: the bank comes from the disc, so nothing in it is
// trusted until each offset is seen inside the part of the image it names.
#include "audio/qums/QumsBankCheck.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "audio/qums/QumsDef.h"

namespace Snd9 {

using namespace QumsDef;

namespace {

// Reads a module bank image front to back against its own header and stops at the first mismatch,
// keeping one text that says what was wrong. The sample bank is checked first and yields the
// number of samples, then the fix-up tables yield the sorted list of pointer words, and the module
// walk uses both to judge each component's template. Checks return false through Fail, so a
// failure passes straight up to QumsCheckBank, which hands the text to its caller. The image is
// only read, and offsets are compared as 64-bit values before the bytes they name are used.
struct Checker {
    const uint8_t* image;
    uint32_t total;     // bytes of the whole image
    uint32_t resident;  // bytes that stay in memory (without the sample bank)
    uint32_t kept;      // resident part and sample bank
    // Stays 0 when the bank has no sample bank, so then only entries with sample number -1 pass
    // SampleGroup.
    int32_t numSamples = 0;
    std::vector<uint32_t> pointerWords;  // offsets the pointer fix-ups patch
    const char* why = nullptr;

    // Returns false so that a check can leave with one statement. Only the pointer is stored, so
    // the text must outlive the checker, as a string literal does.
    bool Fail(const char* text)
    {
        why = text;
        return false;
    }
    // The sum is taken in 64 bits, so large 32-bit offsets and counts cannot wrap back under the
    // limit. With limit 100, four bytes at 96 pass and four at 97 fail; a negative offset or size
    // fails as well.
    static bool Inside(int64_t at, int64_t n, uint32_t limit) { return at >= 0 && n >= 0 && at + n <= limit; }
    // Does no range check of its own: callers run Inside on the four bytes first. The copy lets a
    // word be read at any alignment.
    int32_t Word(uint32_t at) const
    {
        int32_t v;
        std::memcpy(&v, image + at, 4);
        return v;
    }
    // The binary search relies on the sort done in Tables, so no lookup may come before Tables has
    // finished.
    bool IsPointerWord(uint32_t at) const { return std::binary_search(pointerWords.begin(), pointerWords.end(), at); }

    bool Tables(const ModuleBank& h);
    bool SampleBank(const ModuleBank& h);
    bool Modules(const ModuleBank& h);
    bool Module1(uint32_t at, uint32_t* next);
    bool Component(uint8_t type, const uint8_t* s, uint32_t stateAt, uint32_t size);
    bool Table(uint32_t wordAt, uint32_t minEntries);
    bool SampleGroup(uint32_t wordAt);
};

bool Checker::Tables(const ModuleBank& h)
{
    // Function fix-ups are never applied; their table must still lie inside.
    const int32_t offsets[2] = {h.funcfixupoffset, h.staticdatafixupoffset};
    // Pass 0 is the function table and pass 1 the pointer table; both are a count followed by that
    // many word offsets.
    for (int t = 0; t < 2; ++t) {
        if (!Inside(offsets[t], 4, total)) return Fail("a fix-up table lies outside the image");
        const int32_t count = Word(offsets[t]);
        // The count is widened before it is multiplied by 4, since a large one would overflow 32
        // bits and appear to fit.
        if (count < 0 || !Inside(offsets[t] + 4, int64_t(count) * 4, total))
            return Fail("a fix-up table runs past the image");
        for (int32_t i = 0; i < count; ++i) {
            const uint32_t at = uint32_t(Word(offsets[t] + 4 + 4 * i));
            // A negative offset turns into a large unsigned value and fails the range test.
            // Pointer words must lie in the resident part, while function words may also lie in
            // the sample bank.
            if (at % 4 || !Inside(at, 4, t == 0 ? kept : resident)) return Fail("a fix-up names a word outside the bank");
            if (t == 1) {
                // The header's sizes and offsets have been read by now, so a patch there would
                // change values that were already compared.
                if (at < sizeof(ModuleBank)) return Fail("a pointer fix-up patches the bank header");
                // The word holds an offset from the image start. One equal to the end passes here,
                // because Table and SampleGroup test the full extent of what they find there.
                if (uint32_t(Word(at)) > kept) return Fail("a pointer fix-up points outside the bank");
                pointerWords.push_back(at);
            }
        }
    }
    std::sort(pointerWords.begin(), pointerWords.end());
    if (!Inside(h.interfaceOffset, 4, total)) return Fail("the interface table lies outside the image");
    const int32_t count = Word(h.interfaceOffset);
    if (count < 0 || !Inside(h.interfaceOffset + 4, int64_t(count) * sizeof(InterfaceReference), total))
        return Fail("the interface table runs past the image");
    for (int32_t i = 0; i < count; ++i) {
        InterfaceReference r;
        std::memcpy(&r, image + h.interfaceOffset + 4 + i * sizeof r, sizeof r);
        // A handle takes eight bytes, aligned to 4. It must start past the header and inside the
        // resident part.
        if (r.handleOffset % 4 || r.handleOffset < int32_t(sizeof(ModuleBank)) || !Inside(r.handleOffset, 8, resident))
            return Fail("an interface handle lies outside the bank");
        // Five bytes are the least an interface name can take: four that precede the text and one
        // for its terminator.
        if (!Inside(r.IDOffset, 5, total)) return Fail("an interface name lies outside the image");
        // The search for the terminator is bounded by the image end, so a later string read cannot
        // leave the image.
        if (!std::memchr(image + r.IDOffset + 4, 0, total - r.IDOffset - 4)) return Fail("an interface name has no end");
    }
    return true;
}

bool Checker::SampleBank(const ModuleBank& h)
{
    if (h.sfxbankoffset == 0) {
        if (h.sfxbanksizepadded != 0) return Fail("a sample bank size without a sample bank");
        return true;
    }
    // The kept size is computed as resident size plus sample bank size, which describes one
    // unbroken range only when the sample bank starts exactly where the resident part ends.
    if (h.sfxbankoffset != h.residentsize) return Fail("the sample bank does not follow the resident part");
    // The header must fit in the stated size before it is copied out below.
    if (h.sfxbanksizepadded < int32_t(sizeof(Snd10SampleBankHeader)) ||
        !Inside(h.sfxbankoffset, h.sfxbanksizepadded, total))
        return Fail("the sample bank runs past the image");
    Snd10SampleBankHeader sb;
    std::memcpy(&sb, image + h.sfxbankoffset, sizeof sb);
    // The array of sample offsets follows the header directly and is measured against the sample
    // bank's own size, not the image's. With 10 samples it needs 40 bytes after the header.
    if (sb.numSamples < 0 || !Inside(sizeof sb, int64_t(sb.numSamples) * 4, h.sfxbanksizepadded))
        return Fail("the sample offsets run past the sample bank");
    for (int32_t i = 0; i < sb.numSamples; ++i) {
        const int32_t at = Word(h.sfxbankoffset + sizeof sb + 4 * i);
        // Sample offsets count from the start of the sample bank, hence the limit.
        if (!Inside(at, 1, h.sfxbanksizepadded)) return Fail("a sample lies outside the sample bank");
    }
    numSamples = sb.numSamples;
    return true;
}

// Checks the TABLE that the pointer word at image offset wordAt leads to. The random-weighted
// component asks for as many entries as its range, the table component for at least one.
bool Checker::Table(uint32_t wordAt, uint32_t minEntries)
{
    // A word missing from the pointer fix-ups would keep its raw image offset and be used as an
    // address at run time.
    if (!IsPointerWord(wordAt)) return Fail("a table pointer is not fixed up");
    const uint32_t at = uint32_t(Word(wordAt));
    if (!Inside(at, sizeof(TABLE), resident)) return Fail("a table lies outside the bank");
    TABLE t;
    std::memcpy(&t, image + at, sizeof t);
    // These are the entry widths TableEntry can read; it treats anything other than 1 or 2 as 4.
    if (t.sizeofentry != 1 && t.sizeofentry != 2 && t.sizeofentry != 4) return Fail("a table entry size is not 1, 2 or 4");
    // The table component computes its last index as the entry count minus one, which would wrap
    // to a huge index for an empty table.
    if (t.numentries == 0 || t.numentries < minEntries) return Fail("a table has too few entries");
    if (!Inside(at + sizeof t, int64_t(t.numentries) * t.sizeofentry, resident)) return Fail("a table runs past the bank");
    return true;
}

// A group is a count followed by its entries. An empty group passes, but its pointer word must
// still be listed in the fix-ups.
bool Checker::SampleGroup(uint32_t wordAt)
{
    if (!IsPointerWord(wordAt)) return Fail("a sample group pointer is not fixed up");
    const uint32_t at = uint32_t(Word(wordAt));
    if (!Inside(at, 4, resident)) return Fail("a sample group lies outside the bank");
    const int32_t n = Word(at);
    if (n < 0 || !Inside(at + 4, int64_t(n) * sizeof(Snd10SampleEntry), resident))
        return Fail("a sample group runs past the bank");
    for (int32_t i = 0; i < n; ++i) {
        Snd10SampleEntry e;
        std::memcpy(&e, image + at + 4 + i * sizeof e, sizeof e);
        // Numbers run from 0 to numSamples - 1, and -1 is accepted as well.
        if (e.sampleNum < -1 || e.sampleNum >= numSamples) return Fail("a sample entry names a missing sample");
    }
    return true;
}

// The leading bytes of a component's state that hold its set-up (handles,
// client links, pointers, counts, offsets): no routing may write them, or
// a bank could aim a component outside its state at run time.
uint32_t StructuralBytes(uint8_t type)
{
    // The sizes count from the start of the state. A merge protects only the word with its input
    // count and leaves the inputs after it writable; types under the default have no protected
    // bytes, so routings may write their whole state.
    switch (type) {
        case COMPONENT_CLASSDESTRUCTOR: return 16;
        case COMPONENT_CLASSDATA: return kClassDataStateHead;
        case COMPONENT_GLOBALVARIABLE: return 24;
        case COMPONENT_DESTROY:
        case COMPONENT_CALLFUNCTION:
        case COMPONENT_RANDOMSHUFFLE:
        case COMPONENT_RANDOMWEIGHTED: return 12;
        case COMPONENT_ENVELOPE:
        case COMPONENT_PLAYER: return 20;
        case COMPONENT_DELAYLINE:
        case COMPONENT_SETGLOBALVARIABLE: return 8;
        case COMPONENT_FUNCTION: return kFunctionStateHead;
        case COMPONENT_CONTROLCLASS: return 16;
        case COMPONENT_STATEGEN:
        case COMPONENT_MERGE:
        case COMPONENT_TABLE:
        case COMPONENT_MUX:
        case COMPONENT_DEMUX:
        case COMPONENT_MIN:
        case COMPONENT_MAX:
        case COMPONENT_SCALE:
        case COMPONENT_ADD:
        case COMPONENT_ADDMAX: return 4;
        default: return 0;
    }
}

// The bytes a component's state needs, from the counts in its template.
bool Checker::Component(uint8_t type, const uint8_t* s, uint32_t stateAt, uint32_t size)
{
    // Counts past the end of a short state read as 0 instead of touching the next component's
    // bytes. The fixed part of the need then rejects it: an empty merge state reads count 0, needs
    // 4 bytes and fails.
    auto u8 = [&](uint32_t at) -> uint32_t { return at < size ? s[at] : 0; };
    auto u16 = [&](uint32_t at) -> uint32_t { return at + 2 <= size ? uint32_t(s[at] | s[at + 1] << 8) : 0; };
    uint32_t need = 0;
    switch (type) {
        case COMPONENT_CLASSDESTRUCTOR: need = sizeof(ClassDestructorState); break;
        case COMPONENT_CLASSDATA: need = kClassDataStateHead + 4 * u8(16); break;
        case COMPONENT_GLOBALVARIABLE: need = sizeof(GlobalVariableState); break;
        case COMPONENT_CREATE: need = 4; break;
        case COMPONENT_DESTROY: need = sizeof(DESTROYSTATE); break;
        // The layout is a 12-byte head, an optional minimum and maximum for each parameter, a
        // trigger word and the parameters. Two clamped parameters need 12 + 16 + 4 + 8 = 40 bytes.
        case COMPONENT_CALLFUNCTION: need = 12 + (u8(8) ? 8 * u8(9) : 0) + 4 + 4 * u8(9); break;
        case COMPONENT_COUNTER: need = 24; break;
        case COMPONENT_RANDOM: need = sizeof(RANDOMSTATE); break;
        case COMPONENT_RANDOMSHUFFLE: {
            const uint32_t entry = u8(2);
            if (entry != 1 && entry != 2) return Fail("a shuffle's entry size is not 1 or 2");
            // The input word sits at an offset stored in the state itself, so the state must reach
            // both the end of the number set and the end of that word.
            need = std::max<uint32_t>(sizeof(RANDOMSHUFFLESETTINGS) + u16(10) * entry, u16(0) + 4);
            if (u16(8) > u16(10)) return Fail("a shuffle's position is past its range");
            break;
        }
        case COMPONENT_RANDOMWEIGHTED:
            need = sizeof(RANDOMWEIGHTEDSTATE);
            // The range word can be read only when the state is large enough to hold it. A short
            // state skips the table and fails on its size below; a negative range asks for no
            // entries, though the table must still have one.
            if (size >= need && !Table(stateAt, uint32_t(std::max(0, Word(stateAt + 8))))) return false;
            break;
        case COMPONENT_RANGETRIG: need = 24; break;
        case COMPONENT_DELAYTRIG: need = 16; break;
        // Two arrays of equal length are needed: the values from byte 8, and the triggers at the
        // offset held in the first two bytes.
        case COMPONENT_STATEGEN: need = std::max<uint32_t>(8 + 4 * u8(2), u16(0) + 4 * u8(2)); break;
        case COMPONENT_MERGE:
        case COMPONENT_ADD: need = 4 + 4 * u8(0); break;
        case COMPONENT_MIN:
        case COMPONENT_MAX: need = 4 + 4 * std::max<uint32_t>(u8(0), 1); break;  // reads its first input
        case COMPONENT_ENVELOPE: need = std::max<uint32_t>(sizeof(ENVELOPESETTINGS) + 8 * u8(16), u16(0) + 4); break;
        case COMPONENT_TABLE:
            need = sizeof(TABLESTATE);
            if (size >= need && !Table(stateAt, 1)) return false;
            break;
        case COMPONENT_DELAYLINE:
            if (u16(2) == 0) return Fail("a delay line has no slots");
            if (u16(4) >= u16(2) || u16(6) >= u16(2)) return Fail("a delay line slot is past its slots");
            // Slots are four bytes each, and the input is a pair of words, value and delay, hence
            // the 8 after its offset.
            need = std::max<uint32_t>(sizeof(DELAYLINESETTINGS) + 4 * u16(2), u16(0) + 8);
            break;
        case COMPONENT_MUX: need = 8 + 4 * u8(0); break;
        case COMPONENT_DEMUX:
            // The update clears a word picked by the stored selection before it looks at the new
            // one, so the stored value must already be in range. With 3 outputs the state needs 24
            // bytes, and selection 3 picks word 5, the last of them.
            if (size >= 4 && int32_t(int16_t(u16(2))) > int32_t(u8(0))) return Fail("a demultiplexer's selection is past its outputs");
            if (size >= 4 && int16_t(u16(2)) < 0) return Fail("a demultiplexer's selection is negative");
            need = 12 + 4 * u8(0);
            break;
        case COMPONENT_SCALE:
        case COMPONENT_ADDMAX: need = 8 + 4 * u8(0); break;
        case COMPONENT_SUBTRACT:
        case COMPONENT_MULTIPLY:
        case COMPONENT_DIVIDE:
        case COMPONENT_MODULO:
        case COMPONENT_MIN2:
        case COMPONENT_MAX2:
        case COMPONENT_ADD2: need = 8; break;
        case COMPONENT_SUBTRACTMIN:
        case COMPONENT_MULTIPLYMAX:
        case COMPONENT_SCALE2: need = 12; break;
        case COMPONENT_PLAYER:
            // The inputs follow the fixed player state, with two optional blocks after them whose
            // presence is flagged in bytes 15 and 17.
            need = sizeof(PLAYERSTATE) + u8(14) * sizeof(PLAYERINPUTSTATE) + (u8(15) ? 8 : 0) + (u8(17) ? 32 : 0);
            if (size >= need && !SampleGroup(stateAt + 4)) return false;
            break;
        case COMPONENT_OSCILLATOR: need = sizeof(OSCILLATORSTATE); break;
        case COMPONENT_RAMP: need = 28; break;
        case COMPONENT_FUNCTION: need = kFunctionStateHead + 4 * u8(16); break;
        // Same scheme as the function call, but with a 16-byte head and two trigger words,
        // construct and destroy. One clamped parameter needs 16 + 8 + 8 + 4 = 36 bytes.
        case COMPONENT_CONTROLCLASS: need = 16 + (u8(12) ? 8 * u8(13) : 0) + 8 + 4 * u8(13); break;
        case COMPONENT_SETGLOBALVARIABLE: need = sizeof(SetGlobalVariableState); break;
        default: return Fail("a component type is unknown");
    }
    // A state larger than needed passes; the walk advances by the stated size, not by the need.
    if (size < need) return Fail("a component state is too small for its counts");
    return true;
}

// Checks one module record and the code and template it points to, and gives the offset of the
// record after it. That offset is meaningful only when the result is true.
bool Checker::Module1(uint32_t at, uint32_t* next)
{
    if (!Inside(at, sizeof(Module), resident)) return Fail("a module record lies outside the bank");
    Module m;
    std::memcpy(static_cast<void*>(&m), image + at, sizeof m);
    // The record's length depends on counts inside it, so the fixed part had to be in range before
    // it could be asked for.
    const uint32_t record = m.RecordSize();
    if (!Inside(at, record, resident)) return Fail("a module record runs past the bank");
    *next = at + record;
    // The template is the initial image of an instance; component states start at
    // kFirstStateOffset within it.
    if (m.datasize < int32_t(kFirstStateOffset) || !Inside(m.pdata, m.datasize, resident))
        return Fail("a module's template lies outside the bank");
    if (!Inside(m.destroydataoffset, sizeof(DESTROYSTATE), m.datasize) || m.destroydataoffset < int32_t(kFirstStateOffset))
        return Fail("a module's destroy state lies outside its instance");
    const uint8_t* data = image + m.pdata;
    std::vector<uint32_t> players, controllers;  // states met in the code
    std::vector<std::pair<uint32_t, uint32_t>> fixed;  // set-up bytes of each state
    std::vector<uint32_t> written;  // words the routings write
    // Walk the code: each component's head, routings and state.
    uint32_t pc = m.pcode, state = kFirstStateOffset, index = 0;
    // These components lead the code, and their number fixes how far the order check below
    // applies.
    const uint32_t bindings = (m.classDestructorPresent ? 1u : 0u) + m.numGlobals + (m.classDataPresent ? 1u : 0u) + m.numFunctions;
    for (;;) {
        // Only the type byte is tested first, because the end marker may be the last byte of the
        // resident part with no room for a full head.
        if (!Inside(pc, 1, resident)) return Fail("a module's code runs past the bank");
        const uint8_t type = image[pc];
        if (type == kEndOfCode) break;
        if (!Inside(pc, sizeof(CodeHead), resident)) return Fail("a module's code runs past the bank");
        const uint32_t routings = image[pc + 1];
        // A component is a 4-byte head, eight bytes for each routing and a 4-byte state size. Two
        // routings make 4 + 16 + 4 = 24 bytes.
        if (!Inside(pc + 4, routings * 8 + 4, resident)) return Fail("a module's code runs past the bank");
        const int32_t size = Word(pc + 4 + routings * 8);
        if (size < 0 || !Inside(state, size, m.datasize)) return Fail("a component state runs past the instance");
        for (uint32_t r = 0; r < routings; ++r) {
            // Both offsets are relative to this component's own state, so negative ones reach
            // earlier states. An out offset of -1 skips the read checks; the in offset has no such
            // exception.
            const int32_t out = Word(pc + 4 + 8 * r), in = Word(pc + 8 + 8 * r);
            if (out != -1 && !Inside(int64_t(state) + out, 4, m.datasize)) return Fail("a routing reads outside the instance");
            if (int64_t(state) + out < kFirstStateOffset && out != -1) return Fail("a routing reads outside the instance");
            if (int64_t(state) + in < kFirstStateOffset || !Inside(int64_t(state) + in, 4, m.datasize))
                return Fail("a routing writes outside the instance");
            // Kept for later, since a routing can write forward into a state whose type has not
            // been met yet.
            written.push_back(uint32_t(int64_t(state) + in));
        }
        // The binding states come first, in their fixed order.
        if (index < bindings) {
            // Once the destructor is passed, i counts from the first global. With a destructor,
            // two globals and class data, index 3 gives i = 2, the class data, and index 4 gives i
            // = 3, a function.
            uint32_t i = index;
            uint8_t want = COMPONENT_FUNCTION;
            if (m.classDestructorPresent && i-- == 0) want = COMPONENT_CLASSDESTRUCTOR;
            else if (i < m.numGlobals) want = COMPONENT_GLOBALVARIABLE;
            else if (m.classDataPresent && i == m.numGlobals) want = COMPONENT_CLASSDATA;
            if (type != want) return Fail("a module's bindings are out of order");
        }
        if (type == COMPONENT_PLAYER) players.push_back(state);
        if (type == COMPONENT_CONTROLCLASS) controllers.push_back(state);
        // This also limits a module to one destroy component, as a second would start at a
        // different offset.
        if (type == COMPONENT_DESTROY && state != uint32_t(m.destroydataoffset))
            return Fail("a module's destroy state is not its destroy component");
        // The template pointer serves the counts, while the image offset serves the fix-up
        // lookups, which are keyed by position in the image.
        if (!Component(type, data + state, m.pdata + state, uint32_t(size))) return false;
        fixed.push_back({state, state + StructuralBytes(type)});
        pc += 8 + routings * 8;
        state += uint32_t(size);
        ++index;
    }
    if (index < bindings) return Fail("a module has fewer components than bindings");
    // Tests whether the four written bytes overlap a protected range. For a range from 100 to 104,
    // a write at 98 fails and one at 104 passes.
    for (uint32_t w : written)
        for (const auto& [from, to] : fixed)
            if (w + 4 > from && w < to) return Fail("a routing writes a component's set-up");
    // The state lists must name exactly the player and control-class states.
    const uint32_t* offsets = reinterpret_cast<const uint32_t*>(image + at + sizeof(Module));
    if (players.size() != m.numPlayers || controllers.size() != m.numClassControllers)
        return Fail("a module's state lists do not match its code");
    // The list must also follow the order of the code, since entries are compared position by
    // position.
    for (uint32_t i = 0; i < m.numPlayers; ++i)
        if (offsets[i] != players[i]) return Fail("a module's player list does not match its code");
    for (uint32_t i = 0; i < m.numClassControllers; ++i)
        if (offsets[m.numPlayers + i] != controllers[i]) return Fail("a module's control-class list does not match its code");
    if (m.maxinstances < 0) return Fail("a module's instance limit is negative");
    return true;
}

// Records lie back to back, each check giving the start of the next. An excessive module count
// ends at the first record that does not fit.
bool Checker::Modules(const ModuleBank& h)
{
    uint32_t at = uint32_t(h.moduleoffset);
    if (h.moduleoffset < int32_t(sizeof(ModuleBank))) return Fail("the module records overlap the header");
    for (uint32_t i = 0; i < h.nummodules; ++i)
        if (!Module1(at, &at)) return false;
    return true;
}

}  // namespace

bool QumsCheckBank(const uint8_t* image, uint32_t size, const char** why)
{
    // The header must be present before it is copied, and the image must start on a 4-byte
    // boundary because its words are later read in place.
    if (size < sizeof(ModuleBank) || reinterpret_cast<uintptr_t>(image) % 4) {
        *why = "the image is shorter than its header";
        return false;
    }
    ModuleBank h;
    std::memcpy(static_cast<void*>(&h), image, sizeof h);
    // Bytes beyond the total size are allowed, but everything after this is measured against the
    // total size and not the file's.
    if (h.totalsize < int32_t(sizeof h) || uint32_t(h.totalsize) > size) {
        *why = "the image is shorter than its total size";
        return false;
    }
    // The sum is widened so that two large sizes cannot overflow and appear to fit.
    if (h.residentsize < int32_t(sizeof h) || h.residentsize > h.totalsize || h.sfxbanksizepadded < 0 ||
        int64_t(h.residentsize) + h.sfxbanksizepadded > h.totalsize) {
        *why = "the resident size does not fit the image";
        return false;
    }
    Checker c;
    c.image = image;
    c.total = uint32_t(h.totalsize);
    c.resident = uint32_t(h.residentsize);
    c.kept = uint32_t(h.residentsize + h.sfxbanksizepadded);
    // The order matters: the module checks need the sample count and the sorted pointer words.
    // Evaluation stops at the first failure, so its text is the one kept; on success the text
    // stays null.
    const bool ok = c.SampleBank(h) && c.Tables(h) && c.Modules(h);
    *why = c.why;
    return ok;
}

}  // namespace Snd9
