// The stand-in value table of the data-access layer (interim; see the header).
#include "database/DALInterimValues.h"

#include <cstdio>

namespace {

// Keeps integers and short texts in fixed arrays, searched from the start and keyed by id together
// with the first parameter. Entries are appended or overwritten but never removed singly, so those
// below each count are the ones in use. The one table is shared by every DALInterimValues object,
// whatever its interface index.
struct Table {
    static constexpr int kMaxValues = 48;
    int mIds[kMaxValues] = {};
    int mParams[kMaxValues] = {};
    int mValues[kMaxValues] = {};
    int mCount = 0;
    static constexpr int kMaxStrings = 4;
    static constexpr int kStringSize = 64;
    int mStringIds[kMaxStrings] = {};
    int mStringParams[kMaxStrings] = {};
    char mStrings[kMaxStrings][kStringSize] = {};
    int mStringCount = 0;
};

void Start(Table& t)
{
    t = Table{};
}

Table& TheTable()
{
    // Built once, on the first call; after that only ResetTable empties it.
    static Table table = [] {
        Table t;
        Start(t);
        return t;
    }();
    return table;
}

}  // namespace

bool DALInterimValues::GetInt(int id, int& value, int a, int, int)
{
    const Table& t = TheTable();
    for (int i = 0; i < t.mCount; ++i) {
        if (t.mIds[i] == id && t.mParams[i] == a) {
            value = t.mValues[i];
            return true;
        }
    }
    return false;
}

bool DALInterimValues::SetInt(int id, int value, int a, int, int)
{
    Table& t = TheTable();
    for (int i = 0; i < t.mCount; ++i) {
        if (t.mIds[i] == id && t.mParams[i] == a) {
            t.mValues[i] = value;
            return true;
        }
    }
    // Only a new pair can be refused for lack of room, since a known pair was already updated
    // above.
    if (t.mCount == Table::kMaxValues) return false;
    t.mIds[t.mCount] = id;
    t.mParams[t.mCount] = a;
    t.mValues[t.mCount] = value;
    ++t.mCount;
    return true;
}

bool DALInterimValues::SetString(int id, const char* text, int length, int a, int, int)
{
    Table& t = TheTable();
    int slot = 0;
    while (slot < t.mStringCount && !(t.mStringIds[slot] == id && t.mStringParams[slot] == a)) ++slot;
    // Reached only when all four slots are taken and none matches; it must precede the writes
    // below, which would run past the arrays.
    if (slot == Table::kMaxStrings) return false;
    if (slot == t.mStringCount) ++t.mStringCount;
    t.mStringIds[slot] = id;
    t.mStringParams[slot] = a;
    // At most 63 characters are kept: a length of 100 gives 63 and 10 gives 10. A null text, or a
    // length of 0 or less, stores an empty string.
    const int limit = length < Table::kStringSize - 1 ? length : Table::kStringSize - 1;
    int n = 0;
    while (text != nullptr && n < limit && text[n] != '\0') {
        t.mStrings[slot][n] = text[n];
        ++n;
    }
    t.mStrings[slot][n] = '\0';
    return true;
}

bool DALInterimValues::GetString(int id, char* buffer, int size, int a, int, int)
{
    if (buffer == nullptr || size <= 0) return false;
    const Table& t = TheTable();
    for (int i = 0; i < t.mStringCount; ++i) {
        if (t.mStringIds[i] != id || t.mStringParams[i] != a) continue;
        std::snprintf(buffer, static_cast<size_t>(size), "%s", t.mStrings[i]);
        return true;
    }
    return false;
}

void DALInterimValues::ResetTable()
{
    Start(TheTable());
}
