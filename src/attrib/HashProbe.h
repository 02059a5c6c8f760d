// Linear probing shared by the attribute tables HashMap and VecHashMap.
#pragma once

namespace Attrib {

// A table here has mTable (slots with mKey, mMax, IsValid, GetKey, Move),
// mTableSize, mNumEntries, mWorstCollision and Home(key).

// Slot of key, looking at most the home slot's search length past home;
// mTableSize when absent.
template <typename Table, typename KeyT>
unsigned int ProbeFindIndex(const Table& table, KeyT key)
{
    if (table.mNumEntries == 0) return table.mTableSize;
    unsigned int i = table.Home(key);
    unsigned int n = table.mTable[i].mMax;
    for (unsigned int k = 0; k < n; ++k) {
        if (table.mTable[i].GetKey() == key) break;
        i = (i + 1) % table.mTableSize;
    }
    return table.mTable[i].GetKey() == key ? i : table.mTableSize;
}

// First free slot from home (its distance from home in distance), or ~0u
// when the key is already present.
template <typename Table, typename KeyT>
unsigned int ProbeFreeSlot(const Table& table, KeyT key, unsigned int home, unsigned int& distance)
{
    distance = 0;
    unsigned int i = home;
    while (table.mTable[i].IsValid()) {
        if (table.mTable[i].mKey == key) return ~0u;
        ++distance;
        i = (i + 1) % table.mTableSize;
    }
    return i;
}

// Counts an entry stored distance slots past home: the home slot's search
// length and the worst collision grow to cover it.
template <typename Table>
void RecordProbe(Table& table, unsigned int home, unsigned int distance)
{
    auto& slot = table.mTable[home];
    if (distance > slot.mMax) slot.mMax = static_cast<decltype(slot.mMax)>(distance);
    if (distance > table.mWorstCollision) table.mWorstCollision = static_cast<decltype(table.mWorstCollision)>(distance);
    ++table.mNumEntries;
}

// One back-fill step after emptying slot hole: the last entry probed from
// start moves into the hole, start's search length shrinks to its last own
// entry and the worst collision is found again when it may have dropped.
// Returns the slot emptied by the move, or a value not below mTableSize.
template <typename Table>
unsigned int BackFillStep(Table& table, unsigned int start, unsigned int hole)
{
    const unsigned int size = table.mTableSize;
    if (start == hole && table.mTable[hole].mMax == 0) {
        unsigned int w = table.mWorstCollision;
        unsigned int i = (hole + size - w % size) % size;
        while (table.mTable[i].mMax < w && w != 0) {
            i = (i + 1) % size;
            --w;
        }
        if (w == 0) return ~0u;
        start = i;
    }
    unsigned int m = table.mTable[start].mMax;
    unsigned int last = (start + m) % size;
    if (last != hole) table.mTable[hole].Move(table.mTable[last]);
    unsigned int f = 0;
    for (unsigned int g = 1; g < m; ++g)
        if (table.Home(table.mTable[(start + g) % size].GetKey()) == start) f = g;
    table.mTable[start].mMax = static_cast<decltype(table.mTable[start].mMax)>(f);
    if (m == table.mWorstCollision && table.mTable[hole].mMax < m && f < m) {
        unsigned int old = table.mWorstCollision, worst = 0;
        for (unsigned int i = 0; i < size && worst < old; ++i)
            if (table.mTable[i].mMax > worst) worst = table.mTable[i].mMax;
        table.mWorstCollision = static_cast<decltype(table.mWorstCollision)>(worst);
    }
    return last;
}

}  // namespace Attrib
