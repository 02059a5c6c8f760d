// Sound-module bank writer: lays out the resident part (header, module
// records, code and templates, data blocks), the sample bank behind it, and
// the fix-up tables and names after that, where the runtime reads them from
// the image as loaded but does not keep them.
#include "lib/QumsBankWriter.h"

#include <cassert>
#include <cstring>

using namespace Snd9::QumsDef;

namespace {

// Pads with zeros until the size is a multiple of a, which must not be zero; a size that already
// fits gets nothing. The alignment counts from the start of the image, so 37 bytes aligned to 16
// become 48.
void Align(std::vector<uint8_t>& out, uint32_t a)
{
    while (out.size() % a) out.push_back(0);
}

// Overwrites bytes that are already there and never grows the buffer, so the caller must have
// resized it past at + sizeof v first.
template <typename T>
void Put(std::vector<uint8_t>& out, uint32_t at, const T& v)
{
    std::memcpy(out.data() + at, &v, sizeof v);
}

// Copies the object as it lies in memory, any padding bytes included, so T must be a plain record
// whose layout is exactly what the image needs.
template <typename T>
void Append(std::vector<uint8_t>& out, const T& v)
{
    const auto* p = reinterpret_cast<const uint8_t*>(&v);
    out.insert(out.end(), p, p + sizeof v);
}

// An interface handle met while modules are written. It waits here because its name is placed only
// after the sample bank; handleOffset counts from the start of the image.
struct PendingInterface {
    uint32_t handleOffset;
    uint8_t type;
    std::string name;
    int16_t systemCrc, interfaceCrc;
};

}  // namespace

// The entry count is kept in 16 bits, and sizeofentry must not exceed 4, as the bytes are taken
// from an int32_t. With 2-byte entries, -2 is stored as FE FF.
std::vector<uint8_t> QumsTable(uint8_t sizeofentry, int32_t minvalue, int32_t maxvalue, float resolution,
                               const std::vector<int32_t>& entries)
{
    std::vector<uint8_t> out;
    TABLE t{sizeofentry, 0, uint16_t(entries.size()), minvalue, maxvalue, resolution};
    Append(out, t);
    for (int32_t e : entries) {
        const auto* p = reinterpret_cast<const uint8_t*>(&e);
        out.insert(out.end(), p, p + sizeofentry);  // little-endian: the low bytes
    }
    return out;
}

std::vector<uint8_t> QumsSampleGroup(const std::vector<Snd10SampleEntry>& entries)
{
    std::vector<uint8_t> out;
    Append(out, int32_t(entries.size()));
    for (const Snd10SampleEntry& e : entries) Append(out, e);
    return out;
}

// Offsets are known only as the image grows, so space for the header, module records and reference
// table is reserved as zeros and filled in later. Offsets count from the start of the image,
// except state offsets, which count from the start of a module's template, and sample offsets,
// which count from the sample bank.
std::vector<uint8_t> WriteQumsBank(const QumsBankSource& src)
{
    std::vector<uint8_t> out(sizeof(ModuleBank), 0);
    // Image offsets of the words that hold a data block's offset; they become the static data
    // fix-up table.
    std::vector<uint32_t> pointerWords;
    std::vector<PendingInterface> interfaces;

    // Module records, with room for their state lists.
    std::vector<uint32_t> recordAt;
    const uint32_t moduleoffset = uint32_t(out.size());
    for (const auto& m : src.modules) {
        // Records differ in size, so each start is remembered: a module with two players and one
        // control class takes sizeof(Module) + 12 bytes.
        recordAt.push_back(uint32_t(out.size()));
        uint32_t lists = 0;
        for (const auto& c : m.components)
            lists += c.type == COMPONENT_PLAYER || c.type == COMPONENT_CONTROLCLASS;
        out.resize(out.size() + sizeof(Module) + 4 * lists, 0);
    }
    // Code and template of each module.
    std::vector<std::vector<std::pair<uint32_t, uint32_t>>> dataRefs(src.modules.size());  // word, block
    for (size_t mi = 0; mi < src.modules.size(); ++mi) {
        const auto& m = src.modules[mi];
        // Built apart and copied in once complete, because appending to the buffer may move it and
        // leave a pointer into it dangling.
        Module rec{};
        // The handle's constructor leaves its pointer as it finds it (the
        // loader resolves it): written as zero, so the bank is the same each build.
        rec.classHandle.mpPrivate = nullptr;
        rec.id = m.id;
        rec.maxinstances = m.maxinstances;
        std::vector<uint32_t> players, controllers;
        Align(out, 4);
        rec.pcode = uint32_t(out.size());
        // State offsets start at kFirstStateOffset, and the template below gets as many zero bytes
        // in front, so one offset fits both. After states of 12 and 8 bytes, the third component
        // starts at kFirstStateOffset + 20.
        uint32_t state = kFirstStateOffset;
        std::vector<uint32_t> stateAt;
        for (const auto& c : m.components) {
            // The routing count is a single byte, so a component can have at most 255 routings.
            Append(out, CodeHead{c.type, uint8_t(c.routings.size()), {0, 0}});
            for (const auto& r : c.routings) Append(out, InterpretedRouting{r.outputOffset, r.inputOffset});
            Append(out, int32_t(c.state.size()));
            stateAt.push_back(state);
            // Destructor and class data only set a flag, globals and functions are counted, and
            // players and control classes have their state offsets collected for the lists behind
            // the record.
            switch (c.type) {
                case COMPONENT_CLASSDESTRUCTOR: rec.classDestructorPresent = 1; break;
                case COMPONENT_CLASSDATA: rec.classDataPresent = 1; break;
                case COMPONENT_GLOBALVARIABLE: ++rec.numGlobals; break;
                case COMPONENT_FUNCTION: ++rec.numFunctions; break;
                case COMPONENT_PLAYER: players.push_back(state); break;
                case COMPONENT_CONTROLCLASS: controllers.push_back(state); break;
                case COMPONENT_DESTROY: rec.destroydataoffset = int32_t(state); break;
                default: break;
            }
            state += uint32_t(c.state.size());
        }
        out.push_back(kEndOfCode);
        // Zero doubles as the mark for a missing destroy component, which relies on
        // kFirstStateOffset not being zero.
        assert(rec.destroydataoffset && "a module needs its destroy component");
        Align(out, 16);
        rec.pdata = uint32_t(out.size());
        rec.datasize = int32_t(state);
        out.resize(out.size() + kFirstStateOffset, 0);
        for (size_t ci = 0; ci < m.components.size(); ++ci) {
            const auto& c = m.components[ci];
            out.insert(out.end(), c.state.begin(), c.state.end());
            // Turns places relative to a component's own state into image offsets: template start,
            // plus state offset, plus the reference's at.
            const uint32_t base = rec.pdata + stateAt[ci];
            for (const auto& r : c.interfaces)
                interfaces.push_back({base + r.at, r.type, r.name, r.systemCrc, r.interfaceCrc});
            // Blocks are laid out after the last module, so the block index is kept and the word
            // is patched then.
            for (const auto& d : c.data) dataRefs[mi].push_back({base + d.at, d.block});
        }
        rec.numPlayers = uint8_t(players.size());
        rec.numClassControllers = uint8_t(controllers.size());
        std::memcpy(out.data() + recordAt[mi], static_cast<const void*>(&rec), sizeof rec);
        // Players come first, then control classes, directly behind the record. Each step advances
        // list and writes at its former value; the first pass reserved exactly this many words, so
        // both passes must count the same component types.
        uint32_t list = recordAt[mi] + sizeof(Module);
        for (uint32_t p : players) Put(out, (list += 4) - 4, p);
        for (uint32_t p : controllers) Put(out, (list += 4) - 4, p);
        interfaces.push_back({recordAt[mi] + uint32_t(offsetof(Module, classHandle)), INTERFACE_CLASS, m.className,
                              m.systemCrc, m.interfaceCrc});
    }
    // Data blocks, and the words that point at them.
    std::vector<uint32_t> blockAt;
    for (const auto& b : src.blocks) {
        Align(out, 4);
        blockAt.push_back(uint32_t(out.size()));
        out.insert(out.end(), b.begin(), b.end());
    }
    for (const auto& refs : dataRefs)
        for (const auto& [word, block] : refs) {
            // Replaces whatever the template held in that word with the block's image offset. A
            // block index out of range throws here.
            Put(out, word, blockAt.at(block));
            pointerWords.push_back(word);
        }
    // The padding comes before residentsize is taken, so it counts as resident and the sample bank
    // starts on a 32-byte boundary.
    Align(out, 32);
    ModuleBank h{};
    std::memcpy(h.id, "QUMS", 4);
    h.nummodules = uint16_t(src.modules.size());
    h.residentsize = int32_t(out.size());
    h.moduleoffset = int32_t(moduleoffset);
    // The sample bank right behind the resident part.
    if (!src.samples.empty()) {
        const uint32_t sb = uint32_t(out.size());
        Snd10SampleBankHeader sh{{'S', 'B', 'N', 'K'}, 1, 0, src.serialNumber, int32_t(src.samples.size())};
        Append(out, sh);
        const uint32_t offsets = uint32_t(out.size());
        out.resize(out.size() + 4 * src.samples.size(), 0);
        for (size_t i = 0; i < src.samples.size(); ++i) {
            Align(out, 32);
            // Taken after the padding, and from the bank's start rather than the image's. As the
            // bank itself is 32-byte aligned, these offsets are multiples of 32 too.
            Put(out, offsets + 4 * uint32_t(i), uint32_t(out.size() - sb));
            out.insert(out.end(), src.samples[i].begin(), src.samples[i].end());
        }
        Align(out, 32);
        h.sfxbankoffset = int32_t(sb);
        h.sfxbanksizepadded = int32_t(out.size() - sb);
    }
    // Fix-up tables and the interface names: read at load, not kept.
    h.funcfixupoffset = int32_t(out.size());
    // A count of zero: the function fix-up table has no entries.
    Append(out, int32_t(0));
    h.staticdatafixupoffset = int32_t(out.size());
    Append(out, int32_t(pointerWords.size()));
    for (uint32_t w : pointerWords) Append(out, w);
    h.interfaceOffset = int32_t(out.size());
    Append(out, int32_t(interfaces.size()));
    const uint32_t refs = uint32_t(out.size());
    // The references form one unbroken array ahead of the names, so their slots are reserved
    // before the first name is appended.
    out.resize(out.size() + interfaces.size() * sizeof(InterfaceReference), 0);
    for (size_t i = 0; i < interfaces.size(); ++i) {
        const auto& r = interfaces[i];
        Align(out, 2);
        // The second offset points at the two 16-bit CRCs, with the zero-terminated name 4 bytes
        // further on; the alignment to 2 is for those CRCs.
        InterfaceReference ref{int32_t(r.handleOffset), int32_t(out.size()), r.type, {0, 0, 0}};
        std::memcpy(out.data() + refs + i * sizeof ref, &ref, sizeof ref);
        Append(out, r.systemCrc);
        Append(out, r.interfaceCrc);
        out.insert(out.end(), r.name.begin(), r.name.end());
        out.push_back(0);
    }
    Align(out, 4);
    h.totalsize = int32_t(out.size());
    // Written last, since the offsets and the total size are complete only now.
    std::memcpy(out.data(), static_cast<const void*>(&h), sizeof h);
    return out;
}
