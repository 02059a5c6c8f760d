// The records of a bank image: a little-endian ELF32 relocatable object. The
// bank writer builds images from these same definitions.
#pragma once

#include <cstddef>

#include "core/CoreTypes.h"

namespace QxGL4 {

struct ELFHeader {
    u8 e_ident[16];
    u16 e_type;     // 1: a relocatable object
    u16 e_machine;  // 8
    u32 e_version;
    u32 e_entry;
    u32 e_phoff;  // 0: no program header
    u32 e_shoff;
    u32 e_flags;
    u16 e_ehsize;
    u16 e_phentsize;
    u16 e_phnum;
    u16 e_shentsize;
    u16 e_shnum;
    u16 e_shstrndx;
};
static_assert(sizeof(ELFHeader) == 52);

// After loading, the offset word holds the section data's address, and the
// link and info words of a relocation section hold addresses too.
struct ELFSectionHeader {
    u32 sh_name;
    u32 sh_type;
    u32 sh_flags;
    u32 sh_addr;
    union {
        u32 sh_offset;
        char* sh_voffset;
    };
    u32 sh_size;
    union {
        u32 sh_link;
        char* sh_vlink;
    };
    union {
        u32 sh_info;
        char* sh_vinfo;
    };
    u32 sh_addralign;
    u32 sh_entsize;
};
static_assert(sizeof(ELFSectionHeader) == 40, "section headers hold 32-bit addresses");

struct ELF32_Sym {
    u32 st_name;
    u32 st_value;
    u32 st_size;
    u8 st_info;   // low four bits: symbol type
    u8 st_other;  // after linking: where an imported symbol was found
    u16 st_shndx;
};
static_assert(sizeof(ELF32_Sym) == 16);

struct ELF32_Rel {
    u32 r_offset;
    u32 r_info;  // symbol index << 8 | relocation type
};
static_assert(sizeof(ELF32_Rel) == 8);

// Section types.
enum : u32 {
    SHT_NULL = 0,
    SHT_PROGBITS = 1,
    SHT_SYMTAB = 2,
    SHT_STRTAB = 3,
    SHT_RELA = 4,
    SHT_NOBITS = 8,
    SHT_REL = 9,
};

// Relocation types the loader patches.
enum : u32 {
    R_ADDR32 = 2,     // the word += S
    R_REL24 = 4,      // the 26-bit branch field
    R_ADDR16_HI = 5,  // the 16-bit value at the word += S >> 16
    R_ADDR16_LO = 6,  // the 16-bit value at the word += S & 0xFFFF
};

constexpr u16 kElfRelocatable = 1;
constexpr u16 kElfMachine = 8;

// Typed names as the bank tool writes them: "__" + type + ":::" + name.
constexpr const char kTypePrefix[] = "__";
constexpr const char kTypeSeparator[] = ":::";
// At load a typed name becomes name, 0, kTypeMarker, type, 0.
constexpr char kTypeMarker = 0x7F;

// Where an imported symbol was found (st_other after linking).
enum : u8 {
    kFoundInImage = 2,
    kFoundByCallback = 3,
    kFoundInSymbolPool = 4,
    kFoundByRuntimeAlloc = 5,
};

}  // namespace QxGL4
