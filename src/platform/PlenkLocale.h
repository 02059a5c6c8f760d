// Reader of the platform package's localised string tables (16-bit strings, little-endian resource).
#pragma once

#include "core/CoreTypes.h"

// Header chunk at the start of the resource; offsets are from the resource.
struct LOCALE_HEADER {
    u32 chunkid;          // not checked
    u32 chunksize;        // the index chunk, when present, follows the header chunk
    u32 flags;            // bit 0: string ids go through the index chunk
    u16 languagecount;
    u16 languageid;       // the current language
    u32 languageoffset[1];  // one per language
};
static_assert(sizeof(LOCALE_HEADER) == 20, "locale header chunk");

// One language; string offsets are from the chunk.
struct LOCALE_LANGUAGE {
    u32 chunkid;
    u32 chunksize;
    u32 languageid;
    u32 stringcount;
    u32 stringoffset[1];  // one per string
};
static_assert(sizeof(LOCALE_LANGUAGE) == 20, "locale language chunk");

struct LOCALE_INDEXENTRY {
    u16 key;
    u16 index;
};
static_assert(sizeof(LOCALE_INDEXENTRY) == 4, "locale index entry");

// Keys of the string ids, sorted ascending.
struct LOCALE_INDEX {
    u32 chunkid;
    u32 chunksize;
    u32 stringcount;  // number of entries
    u32 pad;
    LOCALE_INDEXENTRY entry[1];
};
static_assert(sizeof(LOCALE_INDEX) == 20, "locale index chunk");

enum LOCALESTATE {
    LOCALE_STATE_LANGUAGE = 0,       // current language
    LOCALE_STATE_LANGUAGECOUNT = 1,  // number of languages
    LOCALE_STATE_STRINGCOUNT = 2,    // strings of the current language
    LOCALE_STATE_INDEXED = 3,        // flag bit 0
};

// With swap non-zero, turns every string's little-endian units into native ones.
void* LOCALE_create(void* resource, int swap);
int LOCALE_getstate(const void* resource, LOCALESTATE state);
// Only the current language can be set.
void LOCALE_setstate(void* resource, LOCALESTATE state, int value);
// String id of the current language, or null when out of range or not in the index.
const unsigned short* LOCALE_getstrA(const void* resource, int id);
