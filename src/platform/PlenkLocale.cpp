// Reader of the platform package's localised string tables (16-bit strings, little-endian resource).
// The resource is little-endian like this host, so its fields are read in place.
#include "platform/PlenkLocale.h"

#include <cstring>

// Finds strings in place by following offsets: the header leads to a language chunk, and that
// chunk leads to its strings. The current language is stored in the resource itself, so setting it
// affects later lookups by everyone sharing that resource. Returned strings point into the
// resource and stay valid only as long as it does.
static const LOCALE_HEADER* HeaderOf(const void* resource)
{
    return static_cast<const LOCALE_HEADER*>(resource);
}

static const u8* BytesOf(const void* resource)
{
    return static_cast<const u8*>(resource);
}

static const LOCALE_LANGUAGE* LanguageOf(const void* resource, int language)
{
    return reinterpret_cast<const LOCALE_LANGUAGE*>(BytesOf(resource) + HeaderOf(resource)->languageoffset[language]);
}

static const LOCALE_LANGUAGE* CurrentLanguageOf(const void* resource)
{
    return LanguageOf(resource, HeaderOf(resource)->languageid);
}

void* LOCALE_create(void* resource, int swap)
{
    if (swap == 0) return resource;
    const LOCALE_HEADER* header = HeaderOf(resource);
    for (int language = 0; language < header->languagecount; ++language) {
        const LOCALE_LANGUAGE* chunk = LanguageOf(resource, language);
        u8* chunkBytes = const_cast<u8*>(reinterpret_cast<const u8*>(chunk));
        for (u32 i = 0; i < chunk->stringcount; ++i) {
            u8* unit = chunkBytes + chunk->stringoffset[i];
            for (;; unit += 2) {
                // Building the value from bytes, low one first, works on any host: 0x41, 0x00
                // gives 0x0041. The terminator is written back too before the loop ends.
                const u16 value = static_cast<u16>(unit[0] | (unit[1] << 8));
                std::memcpy(unit, &value, sizeof(value));
                if (value == 0) break;
            }
        }
    }
    return resource;
}

int LOCALE_getstate(const void* resource, LOCALESTATE state)
{
    const LOCALE_HEADER* header = HeaderOf(resource);
    switch (state) {
    case LOCALE_STATE_LANGUAGE: return header->languageid;
    case LOCALE_STATE_LANGUAGECOUNT: return header->languagecount;
    case LOCALE_STATE_STRINGCOUNT: return static_cast<int>(CurrentLanguageOf(resource)->stringcount);
    case LOCALE_STATE_INDEXED: return static_cast<int>(header->flags & 1);
    }
    return 0;
}

void LOCALE_setstate(void* resource, LOCALESTATE state, int value)
{
    if (state != LOCALE_STATE_LANGUAGE) return;
    // The value must be below languagecount, since later lookups index languageoffset with it.
    static_cast<LOCALE_HEADER*>(resource)->languageid = static_cast<u16>(value);
}

// Binary search of the index for a key; -1 when it is missing.
static int LookUpKey(const void* resource, int id)
{
    // The index starts chunksize bytes into the resource, so a 24-byte header chunk puts it at
    // byte 24.
    const LOCALE_INDEX* index = reinterpret_cast<const LOCALE_INDEX*>(BytesOf(resource) + HeaderOf(resource)->chunksize);
    const u16 key = static_cast<u16>(id);
    int low = 0;
    // An empty index makes high -1, so the loop is skipped and the key counts as missing.
    int high = static_cast<int>(index->stringcount) - 1;
    while (low <= high) {
        const int middle = (low + high) / 2;
        const u16 found = index->entry[middle].key;
        if (found == key) return index->entry[middle].index;
        if (found < key) low = middle + 1;
        else high = middle - 1;
    }
    return -1;
}

const unsigned short* LOCALE_getstrA(const void* resource, int id)
{
    if (HeaderOf(resource)->flags & 1) id = LookUpKey(resource, id);
    const LOCALE_LANGUAGE* chunk = CurrentLanguageOf(resource);
    // A key missing from the index arrives here as -1 and gives null. With 10 strings, ids 0 to 9
    // pass.
    if (id < 0 || static_cast<u32>(id) >= chunk->stringcount) return nullptr;
    return reinterpret_cast<const unsigned short*>(reinterpret_cast<const u8*>(chunk) + chunk->stringoffset[id]);
}
