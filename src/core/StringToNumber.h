// Number-to-name lookup over a static table of {number, name} entries,
// with sorted copies for large tables.
#pragma once

#include "core/CoreTypes.h"

struct StringToNumberEntry {
    s32 number;
    const char* string;  // not owned; null ends a table
};

// Sort orders of the copies: by name (strcmp) and by number.
int compare_entry_string(const void* a, const void* b);
int compare_entry_number(const void* a, const void* b);

class StringToNumber {
public:
    // Keeps `table` (which, with its names, must outlive this object); a
    // table of more than 30 entries gets sorted copies.
    explicit StringToNumber(const StringToNumberEntry* table);
    ~StringToNumber();
    StringToNumber(const StringToNumber&) = delete;
    StringToNumber& operator=(const StringToNumber&) = delete;

    // The name of an entry with number `n`, or null.
    const char* ConvertNumberToString(s32 n) const;
    // Index in number_sorted_table of an entry with number `n`, or -1 (also
    // for a small table, which has no sorted copy).
    int BinarySearch(s32 n) const;

    s32 numItems;
    const StringToNumberEntry* unsorted_table;
    StringToNumberEntry* string_sorted_table;
    StringToNumberEntry* number_sorted_table;
};
