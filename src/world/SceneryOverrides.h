// The region's scenery override table: per placed instance, the exclude
// flags (hidden, mirrored...) that gameplay sets and that every newly loaded
// section takes over for its instances.
#pragma once

struct bChunk;
struct ScenerySectionHeader;

struct SceneryOverrideInfo {
    short SectionNumber;
    unsigned short InstanceNumber;  // index into that section's instances
    unsigned short ExcludeFlags;    // the low 16 bits of the instance's flags

    // Applies the flags (and a change of mirror state) to the instance in
    // that loaded section, which must be the record's own.
    void AssignOverrides(ScenerySectionHeader* header);
    // The same, when the record's section is loaded.
    void AssignOverrides();
    void SetExcludeFlags(unsigned short keep_mask, unsigned short set_bits);
};
static_assert(sizeof(SceneryOverrideInfo) == 6);

extern SceneryOverrideInfo* SceneryOverrideInfoTable;
extern int NumSceneryOverrideInfos;
// Entry b: the first record whose section number's low byte is b; entry 256: the count.
extern unsigned short SceneryOverrideHashTable[257];

// The override chunk (0x00034108): 1 when it is one.
int LoaderSceneryOverrideInfos(bChunk* chunk);
int UnloaderSceneryOverrideInfos(bChunk* chunk);
void BuildSceneryOverrideHashTable();
// Record `index` of the table; the index is not checked.
SceneryOverrideInfo* GetSceneryOverrideInfo(int index);
