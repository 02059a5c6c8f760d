// A collision pack: one track section's instances, objects and articles,
// prepared once in the memory of its chunk and used in place.
#pragma once

#include "core/chunk/bChunk.h"
#include "world/WCollisionRecords.h"

class UGroup;

// Tags of the collision trees.
constexpr unsigned int kWCollisionTag_Arti = 0x41727469;      // "Arti"
constexpr unsigned int kWCollisionTag_Instances = 0x63690000;  // "ci"
constexpr unsigned int kWCollisionTag_Objects = 0x636F0000;    // "co"
constexpr unsigned int kWCollisionTag_Article = 0x63610000;    // "ca" | article number
constexpr unsigned int kWCollisionChunk_Pack = 0x0003B801;

// The header of a chunk holding a collision tree (pack or grid island), at
// its 16-byte aligned payload; null when the chunk is too small for one.
bChunkCarpHeader* WCarpChunkHeader(bChunk* chunk);

// Prepares the tree of a pack or island chunk in place and returns its root:
// the header is put in platform order while its prepared flag (bit 0) is
// clear, the tree is resolved unless it was last prepared at this very
// address (with the distance moved when it was prepared elsewhere), and the
// header is marked prepared here. `fresh` tells whether the chunk had never
// been prepared. Null, with a message naming `what`, when the header does
// not fit its chunk.
UGroup* WPrepareCarpTree(bChunk* chunk, const char* what, bool& fresh);

// Marks a prepared tree that failed its checks, so that it is refused again
// on any later preparation.
void WRefuseCarpTree(bChunk* chunk);

class WCollisionPack {
public:
    explicit WCollisionPack(bChunk* chunk);
    ~WCollisionPack() { DeInit(); }

    // Prepares the pack; false (the pack left empty) when its chunk was
    // refused.
    bool Init(bChunk* chunk);
    // Finds the instance and object arrays and links instances to articles.
    void Resolve(const UGroup* articleGroup, unsigned int);
    void DeInit();

    const WCollisionInstance* Instance(unsigned short i) const { return &mInstanceList[i]; }
    WCollisionInstance* Instance(unsigned short i) { return &mInstanceList[i]; }
    WCollisionObject* Object(unsigned short i) const { return &mObjectList[i]; }
    bool IsRefused() const { return mRefused; }

    unsigned int mSectionNumber = 0;
    unsigned int mInstanceNum = 0;
    WCollisionInstance* mInstanceList = nullptr;
    unsigned int mObjectNum = 0;
    WCollisionObject* mObjectList = nullptr;
    bChunkCarpHeader* mCarpChunkHeader = nullptr;

private:
    bool mRefused = false;
};
