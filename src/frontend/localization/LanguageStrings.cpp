// The loaded string tables and the look-ups by label hash.
#include "frontend/localization/Localization.h"

#include <cstring>

#include "core/Korb.hpp"
#include "devlink/MoskInterface.h"
#include "frontend/localization/LanguageSlots.h"
#include "frontend/localization/WideCharHistogram.h"

// Turns a label hash into text by searching the slots in order and handing back the packed string,
// either as it is or unpacked to wide characters. The slots and the character table are shared
// globals that start empty: until they are filled, look-ups find nothing and unpacking falls back
// to plain widening. Packed strings are returned without a copy, so a pointer must not outlive the
// table it came from.
WideCharHistogram* pWideCharHistogram = nullptr;
LanguageStringSlot gLanguageStringSlots[kNumLanguageStringSlots];
void (*gMissingStringHook)(unsigned int hash) = nullptr;

// Binary search, so the records must be in ascending unsigned hash order. Both bounds are
// inclusive. With 5 records and the match at index 4, lo moves from 0 to 2, the gap is then 2, and
// the test of table[hi] finds it.
const char* SearchForString(unsigned int hash, StringRecord* table, unsigned int count)
{
    // A table of no records is valid and finds nothing (count - 1 would wrap).
    if (table == nullptr || count == 0) return nullptr;
    unsigned int lo = 0;
    unsigned int hi = count - 1;
    for (;;) {
        const unsigned int mid = (lo + hi) / 2;
        if (table[mid].Hash == hash) return table[mid].PackedString;
        if (hi - lo <= 2) {
            if (table[lo].Hash == hash) return table[lo].PackedString;
            if (table[hi].Hash == hash) return table[hi].PackedString;
        }
        // At a gap of 1 or 0 the range can shrink no further, so without this exit a missing hash
        // would loop forever.
        if (mid == lo) return nullptr;
        if (table[mid].Hash > hash)
            hi = mid;
        else
            lo = mid;
    }
}

const char* SearchForString(unsigned int hash)
{
    for (LanguageStringSlot& slot : gLanguageStringSlots) {
        if (slot.RecordTables == nullptr) continue;
        if (const char* s = SearchForString(hash, slot.RecordTables, static_cast<unsigned int>(slot.NumStringRecords)))
            return s;
    }
    return nullptr;
}

bool DoesStringExist(unsigned int hash) { return SearchForString(hash) != nullptr; }

const char* GetLocalizedString(unsigned int hash)
{
    const char* s = SearchForString(hash);
    const bool connected = Mosk::MoskInterface::IsConnected();
    if (s == nullptr) {
        s = SearchForString(kDefaultStringHash);
        if (s == nullptr) s = "FIXME";
        if (connected) Mosk::ZYLExtension::LogDefaultString(hash, s);
        // Runs with or without a connection, and gets the hash that was asked for, not the
        // default's.
        if (gMissingStringHook != nullptr) gMissingStringHook(hash);
    }
    if (connected) Mosk::ZYLExtension::LogLocalizedString(s);
    return s;
}

const char* GetTranslatedString(int hash) { return GetLocalizedString(static_cast<unsigned int>(hash)); }

bool GetLocalizedWideString(short* out, int max, unsigned int hash)
{
    const char* s = SearchForString(hash);
    if (s == nullptr) return false;
    // The result is ignored: true from here means the label exists, even if some character had no
    // code.
    PackedStringToWideString(reinterpret_cast<unsigned short*>(out), max, s);
    if (Mosk::MoskInterface::IsConnected()) Mosk::ZYLExtension::LogLocalizedString(s);
    return true;
}

bool PackedStringToWideString(unsigned short* out, int max, const char* packed)
{
    if (pWideCharHistogram != nullptr) return pWideCharHistogram->UnpackString(out, max, packed);
    if (max <= 0) return true;
    // Without a table each byte is widened as a signed value, as the base
    // library's copy does; packing maps 0xFF80-0xFFFF back to the bytes.
    int n = 0;
    // With max 4, "abcdef" becomes "abc" and the terminator; a byte 0xE9 becomes 0xFFE9.
    for (; n < max - 1 && packed[n] != 0; ++n)
        out[n] = static_cast<unsigned short>(static_cast<signed char>(packed[n]));
    out[n] = 0;
    return true;
}

bool WideStringToPackedString(char* out, int max, const unsigned short* wide)
{
    // Packing has no fallback as unpacking has, so the character table must be loaded first.
    bAssert(pWideCharHistogram);
    return pWideCharHistogram->PackString(out, max, wide);
}
