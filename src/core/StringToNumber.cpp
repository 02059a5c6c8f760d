// Number-to-name lookup: linear over small tables, binary search over a
// sorted copy for tables of more than 30 entries.
#include "core/StringToNumber.h"

#include <cstdlib>
#include <cstring>
#include <new>

#include "core/memory/MemoryOperators.h"

namespace {
// Finds the name paired with a number in a table that ends at a null name. The constructor counts
// the entries and, above 30, makes two copies in one block, one sorted by name and one by number.
// Lookups then run BinarySearch on the number-sorted copy; without copies they scan the caller's
// table from the front. The copies share the table's name pointers, so a returned name is the
// caller's own string.
constexpr s32 kLinearLimit = 30;
}

int compare_entry_string(const void* a, const void* b)
{
    return std::strcmp(static_cast<const StringToNumberEntry*>(a)->string,
                       static_cast<const StringToNumberEntry*>(b)->string);
}

int compare_entry_number(const void* a, const void* b)
{
    // Compared, not subtracted: a difference of two far-apart numbers would
    // overflow and misorder the table.
    const s32 x = static_cast<const StringToNumberEntry*>(a)->number;
    const s32 y = static_cast<const StringToNumberEntry*>(b)->number;
    return (x > y) - (x < y);
}

StringToNumber::StringToNumber(const StringToNumberEntry* table)
    : numItems(0), unsorted_table(table), string_sorted_table(nullptr), number_sorted_table(nullptr)
{
    while (table[numItems].string != nullptr) ++numItems;
    if (numItems <= kLinearLimit) return;
    // Both copies leave out the null end entry and are bounded by numItems alone: with 40 entries
    // the name-sorted copy takes places 0 to 39 and the number-sorted one 40 to 79.
    const size_t bytes = sizeof(StringToNumberEntry) * 2 * static_cast<size_t>(numItems);
    void* block = operator new(bytes, kMemCategory_System, "StringToNumber", 0);
    if (block == nullptr) return;  // lookups stay linear
    string_sorted_table = static_cast<StringToNumberEntry*>(block);
    number_sorted_table = string_sorted_table + numItems;
    std::memcpy(string_sorted_table, table, sizeof(StringToNumberEntry) * numItems);
    std::memcpy(number_sorted_table, table, sizeof(StringToNumberEntry) * numItems);
    std::qsort(string_sorted_table, numItems, sizeof(StringToNumberEntry), compare_entry_string);
    std::qsort(number_sorted_table, numItems, sizeof(StringToNumberEntry), compare_entry_number);
}

StringToNumber::~StringToNumber()
{
    // One block holds both copies; it starts at the name-sorted half.
    operator delete(string_sorted_table);
}

int StringToNumber::BinarySearch(s32 n) const
{
    if (number_sorted_table == nullptr) return -1;
    int lo = 0;
    int hi = numItems - 1;
    while (hi >= lo) {
        const int mid = (lo + hi) / 2;
        const s32 number = number_sorted_table[mid].number;
        if (n > number) {
            lo = mid + 1;
        } else if (n < number) {
            hi = mid - 1;
        } else {
            return mid;
        }
    }
    return -1;
}

const char* StringToNumber::ConvertNumberToString(s32 n) const
{
    // When a number occurs twice, the scan below returns the first entry in table order, while the
    // binary search returns whichever one it meets first.
    if (number_sorted_table != nullptr) {
        const int index = BinarySearch(n);
        return index >= 0 ? number_sorted_table[index].string : nullptr;
    }
    for (s32 i = 0; i < numItems; ++i) {
        if (unsorted_table[i].number == n) return unsorted_table[i].string;
    }
    return nullptr;
}
