// The bank loader: in-place fix-up, linking and construction of bank images.
#include "anim/qxgl4/DynamicLoader.h"

#include <cstdarg>
#include <cstdio>
#include <cstring>

#include "anim/qxgl4/QxGL4Internal.h"
#include "core/DataError.h"
#include "core/Korb.hpp"
#include "host/os/OSReport.h"

// The loader's checks report under the name of its source file, with their
// message written as the source text of a string.
#define QXGL4_ASSERT(cond, text) \
    do { if (!(cond)) bAssertFail(#text, "qxgl4supportdlopen", __LINE__); } while (0)

namespace QxGL4 {

// The newest loaded image comes first. Initialize pushes an image here once its symbols are
// converted and hashed, FindImport walks the list through dlsym to link later images, and Release
// unlinks it, after which no new image can link against it.
HashPointer* hashhead = nullptr;
SymbolPool gSymbolPool;
ConstructorPool gConsPool;
RuntimeAllocConstructorPool gRuntimeAllocConsPool;
// Names starting with this prefix are created on demand: FindImport strips it before handing the
// rest of the name to the constructor registered for the name's type.
const char* const gRuntimeAllocType = "RUNTIME_ALLOC::";
const char* const DynamicLoader::AnimBankType = "AnimationBank";
const char* const DynamicLoader::SkeletonType = "Skeleton";

namespace {
// Ends a bucket's chain. Zero cannot serve, since it is a valid symbol index.
constexpr u32 kNoSymbol = 0xFFFFFFFFu;
// Limits the names that are listed, not the detection: Resolve still fails on a 33rd missing name
// through its separate flag.
constexpr int kMaxUnresolvedNames = 32;
constexpr int kMaxTypeLength = 127;
// Bank images hold a handful of sections; more is damage.
constexpr u32 kMaxSections = 256;

// Initialize leaves sections of these types as they are; a type that neither this test nor its
// other branches know trips an assertion there.
bool IsProcessorSpecific(u32 type)
{
    return type == 0x70000005u || type == 0x70000006u || type == 0x7FFFF420u || type == 0x7FFFF421u;
}

// Testing the offset first keeps the subtraction from wrapping, and 64-bit arguments keep products
// of 32-bit fields whole. With length 100, offset 90 and size 20 the test is 20 <= 10, so the
// range is refused.
bool Fits(u64 offset, u64 size, u64 length) { return offset <= length && size <= length - offset; }

// Index 0 is ELF's undefined section. Reserved indexes such as 0xFFF1 lie above any section count
// accepted here, so symbols that carry them also count as undefined and are looked up as imports.
bool IsDefined(const ELF32_Sym& symbol, u16 shnum) { return symbol.st_shndx != 0 && symbol.st_shndx < shnum; }

// Once SymbolValue has bound an import, its section index reads as defined. From then on this mark
// is what tells it from the image's own symbols.
bool IsImported(u8 other) { return other >= kFoundInImage && other <= kFoundByRuntimeAlloc; }

// The type stored behind a demangled name, or "" for none; `end` bounds the table.
const char* TypeOfName(const char* name, const char* end)
{
    // The marker sits right after the name's terminator, where DemangleStrings put it. The bound
    // keeps the last name of the table from being read past its end.
    const char* zero = name + std::strlen(name);
    return (zero + 1 < end && zero[1] == kTypeMarker) ? zero + 2 : "";
}
}  // namespace

// Initialize fills the buckets and dlsym searches them with this function, so both must see the
// same result. Bytes of 0x80 and above are added as negative numbers. For "ab", h goes from 0x61
// to 0x610 + 0x62 = 0x672, and the bucket is 0x72.
u32 elfhash(const char* name)
{
    u32 h = 0;
    for (const char* p = name; *p; ++p) {
        h = (h << 4) + static_cast<u32>(static_cast<s32>(static_cast<s8>(*p)));
        // The top four bits are folded into bits 4 to 7 and then cleared, so the next shift by
        // four loses nothing.
        const u32 g = h & 0xF0000000u;
        if (g) h ^= g >> 24;
        h &= ~g;
    }
    return h & 0xFF;
}

// The order is fixed: Initialize converts the image and creates the handle that Resolve needs, and
// Resolve ends by constructing the objects. mWhere is already set when the body starts, because a
// refusal in CheckImage prints it.
DynamicLoader::DynamicLoader(void* data, u32 length, SearchCallback searchCallback, const char* where)
    : mpData(static_cast<char*>(data)), mDataLen(length), mSearchCallback(searchCallback), mWhere(where)
{
    Initialize(searchCallback);
    Resolve();
    DoVersionCheck();
}

// Release goes first, so the image can no longer be found by name while its objects are destroyed.
// The destructors need no handle, since their entries hold the object addresses. The image memory
// itself is not freed here.
DynamicLoader::~DynamicLoader()
{
    Release();
    RunDestructors();
    if (mpPatchAddresses32) QxGL4Internal::QxGL4Free(mpPatchAddresses32, mMaxPatchAddresses * 4);
}

// An offset equal to the length is accepted, so an empty section at the very end of the image
// still gets an address.
char* DynamicLoader::ELFAddr(u32 offset) const
{
    if (offset <= mDataLen) return mpData + offset;
    QXGL4_ASSERT(false, "Attempted to get data past end of data section. Bad ELF file?\n");
    return nullptr;
}

// Refuses a damaged image before anything in it is changed: every offset,
// size, index and name the fix-up and the linking follow must lie inside the
// image and its sections.
void DynamicLoader::CheckImage() const
{
    const char* where = Where();
    // The checks below use values that earlier checks have passed, so they rely on bDataError not
    // returning. Nothing is converted yet: multi-byte fields are still in file order and must be
    // read through htotul or htotus.
    auto refuse = [where](const char* format, ...) {
        char what[160];
        va_list args;
        va_start(args, format);
        std::vsnprintf(what, sizeof(what), format, args);
        va_end(args);
        bDataError(nullptr, where, "bad animation bank image: %s", what);
    };
    // Four-byte alignment is required because headers, symbols and relocations are read in place
    // through struct pointers.
    if (!mpData || mDataLen < sizeof(ELFHeader) || reinterpret_cast<uintptr_t>(mpData) % 4 != 0)
        refuse("%u bytes, too short for its header", mDataLen);
    const ELFHeader* e = reinterpret_cast<const ELFHeader*>(mpData);
    const u32 shnum = htotus(e->e_shnum);
    const u32 shoff = htotul(e->e_shoff);
    // At least two sections are needed because SymbolValue stores imported addresses relative to
    // section 1. The upper limit also bounds the fixed arrays further down.
    if (shnum < 2 || shnum > kMaxSections || shoff % 4 != 0 ||
        !Fits(shoff, u64(shnum) * sizeof(ELFSectionHeader), mDataLen))
        refuse("%u section headers at %u do not fit its %u bytes", shnum, shoff, mDataLen);
    const ELFSectionHeader* sections = reinterpret_cast<const ELFSectionHeader*>(mpData + shoff);
    const u32 shstrndx = htotus(e->e_shstrndx);
    if (shstrndx >= shnum || htotul(sections[shstrndx].sh_type) != SHT_STRTAB)
        refuse("section-name table %u is not a string table", shstrndx);

    auto size = [&](u32 i) { return htotul(sections[i].sh_size); };
    auto data = [&](u32 i) { return mpData + htotul(sections[i].sh_offset); };
    for (u32 i = 0; i < shnum; ++i) {
        const u32 type = htotul(sections[i].sh_type);
        // These two types occupy no bytes in the file, whatever size they state, so only their
        // offset is checked.
        const u32 bytes = (type == SHT_NOBITS || type == SHT_NULL) ? 0 : size(i);
        if (!Fits(htotul(sections[i].sh_offset), bytes, mDataLen))
            refuse("section %u (%u bytes at %u) runs past the image", i, bytes, htotul(sections[i].sh_offset));
    }
    // With a zero as its last byte, a table stops every strlen and strcmp that starts inside it.
    // The empty table is tested first, as size minus one would wrap.
    for (u32 i = 0; i < shnum; ++i)
        if (htotul(sections[i].sh_type) == SHT_STRTAB && (size(i) == 0 || data(i)[size(i) - 1] != 0))
            refuse("string table %u does not end its last string", i);
    for (u32 i = 0; i < shnum; ++i)
        if (htotul(sections[i].sh_name) >= size(shstrndx)) refuse("section %u names no string", i);

    // The loader rewrites the headers, symbols, names and relocations and
    // patches the relocated sections: none of them may share a byte, or one
    // rewrite would change what another has checked.
    struct Region {
        u32 begin, end;
    };
    // The file header and the section table take the first two entries. Each section adds at most
    // one more, so the array cannot overflow.
    Region regions[2 + kMaxSections] = {{0, sizeof(ELFHeader)}, {shoff, shoff + shnum * u32(sizeof(ELFSectionHeader))}};
    size_t numRegions = 2;
    bool isTarget[kMaxSections] = {};
    // An out-of-range target is passed over here only to keep the index inside isTarget; the
    // relocation check below refuses it.
    for (u32 i = 0; i < shnum; ++i)
        if (htotul(sections[i].sh_type) == SHT_REL && htotul(sections[i].sh_info) < shnum)
            isTarget[htotul(sections[i].sh_info)] = true;
    for (u32 i = 0; i < shnum; ++i) {
        const u32 type = htotul(sections[i].sh_type);
        const bool rewritten = type == SHT_SYMTAB || type == SHT_STRTAB || type == SHT_REL;
        // Sections that are neither rewritten nor patched may share bytes, so they are not
        // entered. Empty ones have no bytes to share.
        if ((rewritten || isTarget[i]) && type != SHT_NOBITS && size(i) > 0)
            regions[numRegions++] = {htotul(sections[i].sh_offset), htotul(sections[i].sh_offset) + size(i)};
    }
    // Ends are exclusive, so neighbours may touch: 100 to 140 and 140 to 180 pass, because 140 <
    // 140 is false.
    for (size_t a = 0; a < numRegions; ++a)
        for (size_t b = a + 1; b < numRegions; ++b)
            if (regions[a].begin < regions[b].end && regions[b].begin < regions[a].end)
                refuse("its tables and relocated sections overlap (bytes %u and %u)", regions[a].begin, regions[b].begin);

    // The symbol names come from ".strtab".
    u32 strtabSize = 0;
    // If several tables carry this name the last one counts, as it does in Initialize. With none
    // the size stays 0, and the first symbol is refused.
    for (u32 i = 0; i < shnum; ++i)
        if (htotul(sections[i].sh_type) == SHT_STRTAB &&
            std::strcmp(data(shstrndx) + htotul(sections[i].sh_name), ".strtab") == 0)
            strtabSize = size(i);
    for (u32 i = 0; i < shnum; ++i) {
        const u32 type = htotul(sections[i].sh_type);
        if (type == SHT_SYMTAB) {
            if (htotul(sections[i].sh_offset) % 4 != 0 || htotul(sections[i].sh_link) >= shnum)
                refuse("symbol table %u is misplaced or links no section", i);
            const ELF32_Sym* symbols = reinterpret_cast<const ELF32_Sym*>(data(i));
            // The division drops trailing bytes that do not fill a whole record; Initialize counts
            // symbols the same way.
            for (u32 s = 0; s < size(i) / sizeof(ELF32_Sym); ++s) {
                const ELF32_Sym& symbol = symbols[s];
                if (htotul(symbol.st_name) >= strtabSize) refuse("symbol %u names no string", s);
                const u16 shndx = htotus(symbol.st_shndx);
                if (IsDefined(symbol, shnum) && htotul(symbol.st_value) > size(shndx))
                    refuse("symbol %u lies past the end of section %u", s, shndx);
                // Marks 1 to 5 say where linking found a symbol (1: an absolute
                // address); an image that carries them would pass its objects
                // by the checks of the objects an image constructs.
                if (symbol.st_other >= 1 && symbol.st_other <= kFoundByRuntimeAlloc)
                    refuse("symbol %u carries the linking mark %u", s, symbol.st_other);
            }
        } else if (type == SHT_REL) {
            const u32 link = htotul(sections[i].sh_link);
            const u32 info = htotul(sections[i].sh_info);
            // Resolve indexes the linked section as symbols and patches the target's bytes, so the
            // link must be a symbol table and the target must have bytes in the file.
            if (htotul(sections[i].sh_offset) % 4 != 0 || link >= shnum ||
                htotul(sections[link].sh_type) != SHT_SYMTAB || info == 0 || info >= shnum ||
                htotul(sections[info].sh_type) == SHT_NOBITS)
                refuse("relocation section %u names no symbol table or target section", i);
            const u32 symbolCount = size(link) / sizeof(ELF32_Sym);
            const ELF32_Rel* rels = reinterpret_cast<const ELF32_Rel*>(data(i));
            for (u32 r = 0; r < size(i) / sizeof(ELF32_Rel); ++r) {
                // The upper 24 bits of r_info are the symbol index and the low 8 the relocation
                // type: 0x00000501 is symbol 5 with type 1.
                if ((htotul(rels[r].r_info) >> 8) >= symbolCount)
                    refuse("relocation %u of section %u names symbol %u of %u", r, i, htotul(rels[r].r_info) >> 8,
                           symbolCount);
                // Four bytes must be available even for the 16-bit types, because Patch reads a
                // whole word before it looks at the type.
                if (!Fits(htotul(rels[r].r_offset), 4, size(info)))
                    refuse("relocation %u of section %u patches past its section", r, i);
            }
        }
    }
}

namespace {
// Name of a section once the headers hold addresses.
const char* NameOf(const ELFHeader* e, const ELFSectionHeader* sections, const ELFSectionHeader& section)
{
    return sections[e->e_shstrndx].sh_voffset + section.sh_name;
}
}  // namespace

// Rewrites every "__type:::name" of the table as name, 0, 0x7F, type, 0.
void DynamicLoader::DemangleStrings(ELFSectionHeader& strtab)
{
    char* p = strtab.sh_voffset;
    char* end = p + strtab.sh_size;
    const size_t prefix = std::strlen(kTypePrefix);
    const size_t separator = std::strlen(kTypeSeparator);
    while (p < end) {
        // The length is taken before the rewrite, which puts a new terminator earlier in the
        // string. Stepping by the old length skips the type and any leftover bytes.
        const size_t length = std::strlen(p);
        // The first separator after the prefix ends the type; a later one stays part of the name.
        char* split = std::strncmp(p, kTypePrefix, prefix) == 0 ? std::strstr(p + prefix, kTypeSeparator) : nullptr;
        if (split) {
            const size_t typeLength = split - (p + prefix);
            QXGL4_ASSERT(typeLength <= kMaxTypeLength, "INTERNAL ERROR - Buffer overrun error during symbol demangling\n");
            // The type is copied out first because moving the name to the front can overwrite it.
            char type[kMaxTypeLength + 1];
            std::memcpy(type, p + prefix, typeLength);
            type[typeLength] = 0;
            const char* name = split + separator;
            const size_t nameLength = std::strlen(name);
            // The name moves to where the string began, so the st_name offsets of the symbols stay
            // valid. "__Skeleton:::hero" takes 18 bytes with its terminator; the rewritten form
            // takes 4 + 1 + 1 + 8 + 1 = 15 and fits in place. Source and destination can overlap,
            // hence memmove.
            std::memmove(p, name, nameLength + 1);
            p[nameLength + 1] = kTypeMarker;
            std::memcpy(p + nameLength + 2, type, typeLength + 1);
        }
        p += length + 1;
    }
}

void DynamicLoader::Initialize(SearchCallback searchCallback)
{
    // This must come before the first write. The conversions below happen in place, so a
    // half-converted image could neither be checked nor loaded again.
    CheckImage();
    HashPointer* hp =
        static_cast<HashPointer*>(QxGL4Internal::QxGL4Malloc(sizeof(HashPointer), "QxGL DynLoader HashPointer"));
    // Zeroing lets the assertion after the section loop detect a symbol or string table that was
    // never found.
    std::memset(hp, 0, sizeof(*hp));
    hp->mpDynamicLoader = this;
    ELFHeader* e = reinterpret_cast<ELFHeader*>(mpData);
    hp->e = e;
    e->e_type = htotus(e->e_type);
    e->e_machine = htotus(e->e_machine);
    e->e_version = htotul(e->e_version);
    e->e_entry = htotul(e->e_entry);
    e->e_phoff = htotul(e->e_phoff);
    e->e_shoff = htotul(e->e_shoff);
    e->e_flags = htotul(e->e_flags);
    e->e_ehsize = htotus(e->e_ehsize);
    e->e_phentsize = htotus(e->e_phentsize);
    e->e_phnum = htotus(e->e_phnum);
    e->e_shentsize = htotus(e->e_shentsize);
    e->e_shnum = htotus(e->e_shnum);
    e->e_shstrndx = htotus(e->e_shstrndx);
    QXGL4_ASSERT(e->e_type == kElfRelocatable && e->e_machine == kElfMachine,
                 "QxGL4::DynamicLoader::Initialize() - Bad magic numbers in ELF file");
    QXGL4_ASSERT(e->e_phoff == 0, "QxGL4::DynamicLoader::Initialize() - Program header in elf file. Not supported.");

    ELFSectionHeader* sections = reinterpret_cast<ELFSectionHeader*>(ELFAddr(e->e_shoff));
    hp->sections = sections;
    // All headers are converted and given addresses in a pass of their own, because the next loop
    // follows links to sections that may come later in the table.
    for (int i = 0; i < e->e_shnum; ++i) {
        u32* words = reinterpret_cast<u32*>(&sections[i]);
        for (int w = 0; w < 10; ++w) words[w] = htotul(words[w]);
        sections[i].sh_voffset = ELFAddr(sections[i].sh_offset);
    }

    for (int i = 0; i < e->e_shnum; ++i) {
        ELFSectionHeader& section = sections[i];
        const u32 type = section.sh_type;
        // These need no fix-up of their own; Resolve patches the contents of those that
        // relocations target.
        if (type == SHT_NULL || type == SHT_PROGBITS || IsProcessorSpecific(type)) continue;
        if (type == SHT_SYMTAB) {
            section.sh_vlink = sections[section.sh_link].sh_voffset;
            if (std::strcmp(NameOf(e, sections, section), ".symtab") == 0) {
                hp->symtab = reinterpret_cast<ELF32_Sym*>(section.sh_voffset);
                hp->symbols_num = section.sh_size / sizeof(ELF32_Sym);
            }
        } else if (type == SHT_STRTAB) {
            if (std::strcmp(NameOf(e, sections, section), ".strtab") == 0) {
                hp->strtab = section.sh_voffset;
                mStrtabEnd = section.sh_voffset + section.sh_size;
                // Names must be split before the symbols are hashed below, so that buckets follow
                // the bare name that dlsym is asked for.
                DemangleStrings(section);
            }
        } else if (type == SHT_RELA || type == SHT_NOBITS) {
            // Neither type is supported with contents, so they pass only when empty.
            QXGL4_ASSERT(section.sh_size == 0, "");
        } else if (type == SHT_REL) {
            section.sh_vinfo = sections[section.sh_info].sh_voffset;
            section.sh_vlink = sections[section.sh_link].sh_voffset;
        } else {
            QXGL4_ASSERT(false, "");
        }
    }
    QXGL4_ASSERT(hp->symtab != nullptr && hp->strtab != nullptr, "");
    mSearchCallback = searchCallback;
    hp->pSearchFunction = searchCallback;

    for (u32& bucket : hp->hash) bucket = kNoSymbol;
    const int count = hp->symbols_num;
    // The extra element keeps both requests above zero bytes for an image without symbols. Release
    // passes the same sizes when freeing, so the expressions must change together.
    hp->chain = static_cast<u32*>(QxGL4Internal::QxGL4Malloc(count * 4 + 4, "QxGL4::dynamic symbols"));
    hp->isOriginal = static_cast<bool*>(QxGL4Internal::QxGL4Malloc(count + 1, "QxGL4::dynamic symbols 2"));
    for (int i = 0; i < count; ++i) {
        ELF32_Sym& symbol = hp->symtab[i];
        symbol.st_name = htotul(symbol.st_name);
        symbol.st_value = htotul(symbol.st_value);
        symbol.st_size = htotul(symbol.st_size);
        symbol.st_shndx = htotus(symbol.st_shndx);
        const u32 h = elfhash(hp->strtab + symbol.st_name);
        // Each symbol is pushed at the front of its bucket. If symbols 3 and 7 share one, the
        // bucket holds 7, chain[7] is 3 and chain[3] ends the chain, so the higher index is found
        // first.
        hp->chain[i] = hp->hash[h];
        hp->hash[h] = i;
        // This has to be recorded now: linking later gives imports a section index, and without
        // this flag dlsym would offer them to other images as this image's own.
        hp->isOriginal[i] = IsDefined(symbol, e->e_shnum);
    }

    hp->next = hashhead;
    hp->prev = nullptr;
    if (hashhead) hashhead->prev = hp;
    hashhead = hp;
    handle = hp;
}

char* DynamicLoader::SectionData(u32 index) const { return handle->sections[index].sh_voffset; }

// The sources are tried in a fixed order: other images from newest to oldest, the callback, the
// symbol pool, then construction on demand. Success is reported through place, which stays
// untouched when nothing is found, so a null address from the callback or the pool still counts as
// found.
void* DynamicLoader::FindImport(ELF32_Sym& symbol, const char* name, u8& place)
{
    for (HashPointer* image = hashhead; image; image = image->next) {
        if (image == handle) continue;
        if (void* address = dlsym(image, name)) {
            place = kFoundInImage;
            return address;
        }
    }
    bool found = false;
    if (mSearchCallback) {
        void* address = mSearchCallback(name, found);
        if (found) {
            place = kFoundByCallback;
            return address;
        }
    }
    void* address = gSymbolPool.Search(name, found);
    if (found) {
        place = kFoundInSymbolPool;
        return address;
    }
    const size_t prefix = std::strlen(gRuntimeAllocType);
    const char* type = TypeOfName(name, mStrtabEnd);
    if (std::strncmp(name, gRuntimeAllocType, prefix) == 0) {
        if (RuntimeAllocConstructorPool::Constructor construct = gRuntimeAllocConsPool.FindConstructor(type)) {
            int aux = 0;
            bool needsDestruction = false;
            // For "RUNTIME_ALLOC::foo" the constructor receives "foo" first and the full name
            // last. It also fills in aux, which is kept and handed back to the destructor.
            void* object = construct(name + prefix, this, aux, needsDestruction, name);
            if (needsDestruction && object) {
                auto* entry = static_cast<RuntimeAllocDestructorEntry*>(
                    QxGL4Internal::QxGL4Malloc(sizeof(RuntimeAllocDestructorEntry), "QxGL4::RuntimeAllocDestructor"));
                *entry = {gRuntimeAllocConsPool.FindDestructor(type), object, aux, RuntimeAllocDestructors};
                // New entries go to the front, so RunDestructors destroys these objects in the
                // reverse of their creation order.
                RuntimeAllocDestructors = entry;
            }
            place = kFoundByRuntimeAlloc;
            return object;
        }
    }
    (void)symbol;
    return nullptr;
}

// S of a relocation; `unresolved` receives the name of a symbol found nowhere.
u32 DynamicLoader::SymbolValue(ELF32_Sym& symbol, const char*& unresolved)
{
    unresolved = nullptr;
    // The low four bits are the ELF symbol type. Untyped, object, function and section symbols (0
    // to 3) are accepted; file symbols and higher types are not.
    if ((symbol.st_info & 0xF) >= 4) {
        QXGL4_ASSERT(false, "");
        return 0;
    }
    const u16 shnum = handle->e->e_shnum;
    if (!IsDefined(symbol, shnum)) {
        const char* name = handle->strtab + symbol.st_name;
        u8 place = 0;
        void* address = FindImport(symbol, name, place);
        if (place == 0) {
            unresolved = name;
            // The caller still patches with this value; Resolve fails as a whole after it has
            // collected the missing names.
            return symbol.st_value;
        }
        // Later relocations against this symbol take the defined path.
        symbol.st_shndx = 1;
        // The address is stored relative to section 1, so the return below restores it. With
        // section 1 at 0x1000 and an import at 0x5000, st_value becomes 0x4000. An import at
        // 0x0800 gives 0xFFFFF800, and the 32-bit sum wraps back to 0x0800.
        symbol.st_value = static_cast<u32>(reinterpret_cast<uintptr_t>(address) -
                                           reinterpret_cast<uintptr_t>(SectionData(1)));
        symbol.st_other = place;
    }
    return static_cast<u32>(reinterpret_cast<uintptr_t>(SectionData(symbol.st_shndx))) + symbol.st_value;
}

// The relocation's own fields must already be converted, which Resolve does just before the call.
// The addend is the value found at the patched place, so patching the same place twice would add
// the symbol twice.
void DynamicLoader::Patch(const ELF32_Rel& rel, char* target, u32 value)
{
    char* at = target + rel.r_offset;
    u32 word;
    // Copying instead of dereferencing allows a patch at an unaligned offset.
    std::memcpy(&word, at, 4);
    word = htotul(word);
    u16 half;
    switch (rel.r_info & 0xFF) {
    // No value is added for these types, but the word is still written back below in its converted
    // byte order.
    case 0:
    case 1:
    case 3:
        break;
    case R_ADDR32:
        word += value;
        break;
    case R_REL24: {
        // The low 26 bits count words, so the addend is multiplied by four and the sum divided
        // again; the top six bits are kept. With value 0x00402000 and a field of 4, the target is
        // 0x00402010 and the new field 0x00100804.
        const u32 jump = value + (word & 0x03FFFFFFu) * 4;
        // The target must share its top six address bits with the word after the jump, that is,
        // lie in the same 64 MiB block.
        const u32 region = static_cast<u32>(reinterpret_cast<uintptr_t>(at) + 4) & 0xFC000000u;
        QXGL4_ASSERT((jump & 0xFC000000u) == region, "");
        word = (word & 0xFC000000u) | ((jump >> 2) & 0x03FFFFFFu);
        break;
    }
    case R_ADDR16_HI:
    case R_ADDR16_LO:
        std::memcpy(&half, at, 2);
        half += (rel.r_info & 0xFF) == R_ADDR16_HI ? value >> 16 : value & 0xFFFF;
        std::memcpy(at, &half, 2);
        return;
    default:
        QXGL4_ASSERT(false, "");
        return;
    }
    std::memcpy(at, &word, 4);
}

void DynamicLoader::Resolve()
{
    if (!handle || handle->resolved) return;
    // Set before the work starts, because a second pass would convert the relocation fields again
    // and add every symbol value twice.
    handle->resolved = true;
    const char* unresolvedNames[kMaxUnresolvedNames];
    int numUnresolved = 0;
    bool anyUnresolved = false;
    ELFSectionHeader* sections = handle->sections;
    for (int i = 0; i < handle->e->e_shnum; ++i) {
        if (sections[i].sh_type != SHT_REL) continue;
        ELF32_Sym* symbols = reinterpret_cast<ELF32_Sym*>(sections[i].sh_vlink);
        ELF32_Rel* rels = reinterpret_cast<ELF32_Rel*>(sections[i].sh_voffset);
        for (u32 r = 0; r < sections[i].sh_size / sizeof(ELF32_Rel); ++r) {
            ELF32_Rel& rel = rels[r];
            rel.r_offset = htotul(rel.r_offset);
            rel.r_info = htotul(rel.r_info);
            const char* unresolved = nullptr;
            const u32 value = SymbolValue(symbols[rel.r_info >> 8], unresolved);
            if (unresolved) {
                anyUnresolved = true;
                bool known = false;
                // A missing name is often used by many relocations, so it is listed once.
                for (int n = 0; n < numUnresolved; ++n) known |= std::strcmp(unresolvedNames[n], unresolved) == 0;
                if (!known && numUnresolved < kMaxUnresolvedNames) unresolvedNames[numUnresolved++] = unresolved;
            }
            Patch(rel, sections[i].sh_vinfo, value);
        }
    }
    // The names are printed before the assertion, so one failed load reports the missing symbols
    // together instead of stopping at the first.
    for (int n = 0; n < numUnresolved; ++n) OSReport("Unresolved symbol %s\n", unresolvedNames[n]);
    QXGL4_ASSERT(!anyUnresolved, "");
    // Constructors run only after every section is patched, since the objects they receive may
    // contain relocated pointers.
    RunConstructors();
    mIsResolved = true;
}

// Addresses already linked into other images are left as they are. Once the handle is null,
// GetCount returns 0 and a further call does nothing.
void DynamicLoader::Release()
{
    if (!handle) return;
    if (handle->prev) handle->prev->next = handle->next;
    else hashhead = handle->next;
    if (handle->next) handle->next->prev = handle->prev;
    QxGL4Internal::QxGL4Free(handle->chain, handle->symbols_num * 4 + 4);
    QxGL4Internal::QxGL4Free(handle->isOriginal, handle->symbols_num + 1);
    QxGL4Internal::QxGL4Free(handle, sizeof(HashPointer));
    handle = nullptr;
    mIsResolved = false;
}

int DynamicLoader::GetCount() const { return handle ? handle->symbols_num : 0; }

DynamicLoader::Symbol DynamicLoader::GetSymbol(int index) const
{
    Symbol symbol = {};
    // An index out of range gives an all-zero symbol, whose name and type are null rather than
    // empty strings.
    if (!handle || index < 0 || index >= handle->symbols_num) return symbol;
    const ELF32_Sym& s = handle->symtab[index];
    symbol.name = handle->strtab + s.st_name;
    symbol.type = TypeOfName(symbol.name, mStrtabEnd);
    symbol.isInternalRef = !IsImported(s.st_other);
    // With mark 1 the value is the complete address. A symbol with neither this mark nor a section
    // keeps null data.
    if (s.st_other == 1) symbol.data = reinterpret_cast<void*>(static_cast<uintptr_t>(s.st_value));
    // Added as addresses, as the relocations do: a value need not lie inside its section's data.
    else if (IsDefined(s, handle->e->e_shnum))
        symbol.data = reinterpret_cast<void*>(reinterpret_cast<uintptr_t>(SectionData(s.st_shndx)) + s.st_value);
    return symbol;
}

// Start with index at 0 and pass it back unchanged. With matches at 2 and 5, the calls leave it at
// 3, then 6, and the third returns false without touching it. Imported symbols are returned too;
// isInternalRef tells them apart. A negative start is not allowed, because its null type would
// reach strcmp.
bool DynamicLoader::GetNextSymbol(const char* type, int& index, Symbol& symbol) const
{
    for (int i = index; i < GetCount(); ++i) {
        Symbol candidate = GetSymbol(i);
        if (std::strcmp(candidate.type, type) == 0) {
            symbol = candidate;
            index = i + 1;
            return true;
        }
    }
    return false;
}

// On false the address is left as it was. On true it can still be null, for a symbol without a
// section.
bool DynamicLoader::GetNextAddr(const char* type, int& index, void*& address) const
{
    Symbol symbol;
    if (!GetNextSymbol(type, index, symbol)) return false;
    address = symbol.data;
    return true;
}

void* DynamicLoader::dlsym(HashPointer* image, const char* name)
{
    for (u32 i = image->hash[elfhash(name)]; i != kNoSymbol; i = image->chain[i]) {
        QXGL4_ASSERT(i < static_cast<u32>(image->symbols_num), "");
        const ELF32_Sym& symbol = image->symtab[i];
        // Names compare up to their first zero, so the type stored behind a name plays no part in
        // the match.
        if (image->isOriginal[i] && IsDefined(symbol, image->e->e_shnum) &&
            std::strcmp(image->strtab + symbol.st_name, name) == 0)
            return image->sections[symbol.st_shndx].sh_voffset + symbol.st_value;
    }
    return nullptr;
}

// The first pass counts the objects to size the array and the second constructs them in symbol
// order. Both must apply the same condition, or the array and its count would disagree. Imported
// symbols are skipped, since their objects are not this image's to construct.
void DynamicLoader::RunConstructors()
{
    int count = 0;
    for (int i = 0; i < GetCount(); ++i) {
        const Symbol symbol = GetSymbol(i);
        if (symbol.isInternalRef && gConsPool.FindConstructor(symbol.type)) ++count;
    }
    if (count == 0) return;
    destructors = static_cast<DestructorEntry*>(
        QxGL4Internal::QxGL4Malloc(count * sizeof(DestructorEntry), "QxGL4::DynamicLoader destructors"));
    for (int i = 0; i < GetCount(); ++i) {
        const Symbol symbol = GetSymbol(i);
        ConstructorPool::Constructor construct = symbol.isInternalRef ? gConsPool.FindConstructor(symbol.type) : nullptr;
        if (!construct) continue;
        construct(symbol.data, this, symbol.name);
        // An entry is stored even when the type has no destructor. That keeps nDestructors equal
        // to the allocated count, from which RunDestructors computes the size to free.
        destructors[nDestructors++] = {gConsPool.FindDestructor(symbol.type), symbol.data};
    }
}

void DynamicLoader::RunDestructors()
{
    // Objects are destroyed in the reverse of construction order, so one built later can still use
    // an earlier one while it is torn down.
    for (int i = nDestructors - 1; i >= 0; --i)
        if (destructors[i].d) destructors[i].d(destructors[i].data);
    if (destructors) QxGL4Internal::QxGL4Free(destructors, nDestructors * sizeof(DestructorEntry));
    destructors = nullptr;
    nDestructors = 0;
    // Objects created on demand go last, because the image's own objects may have been linked to
    // them. Each entry is taken off the list before its destructor runs, so the list never leads
    // to a freed entry.
    while (RuntimeAllocDestructors) {
        RuntimeAllocDestructorEntry* entry = RuntimeAllocDestructors;
        RuntimeAllocDestructors = entry->next;
        if (entry->d) entry->d(entry->data, entry->auxData);
        QxGL4Internal::QxGL4Free(entry, sizeof(RuntimeAllocDestructorEntry));
    }
}

}  // namespace QxGL4
