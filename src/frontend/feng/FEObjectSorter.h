// The draw list of one package: its drawable objects sorted by depth.
#pragma once

class FEObject;

struct SFERadixKey {
    FEObject* pobObject;
    unsigned long ulKey;  // the bits of the object's positive depth as a float
};

// The list the game draws, seen as the sorter's entries.
struct FEObjectListEntry {
    FEObject* pObj;
    unsigned long uSortKey;
};
static_assert(sizeof(FEObjectListEntry) == sizeof(SFERadixKey), "the same records");

class FEObjectSorter {
public:
    static constexpr unsigned long NumObjects = 1024;

    FEObjectSorter() : mulNumObjects(0), mulNumDropped(0) {}
    void Reset()
    {
        mulNumObjects = 0;
        mulNumDropped = 0;
    }
    // Adds an object at a positive depth; once the list is full further
    // objects are counted as dropped instead.
    void AddObject(FEObject* obj, float depth);
    // A stable radix sort on the keys, lowest byte first; ends in mastFinalList, ascending.
    void SortObjects();
    FEObjectListEntry* GetList() { return reinterpret_cast<FEObjectListEntry*>(mastFinalList); }

    unsigned long mulNumObjects;
    unsigned long mulNumDropped;  // objects past the list's end this frame
    SFERadixKey mastFinalList[NumObjects];
    SFERadixKey mastScratchList[NumObjects];
};
