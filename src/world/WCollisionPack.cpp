// Preparing collision packs (and the trees of grid islands) in place.
#include "world/WCollisionPack.h"

#include <cstdint>

#include "core/DataError.h"
#include "core/tagged/CarpSection.h"
#include "core/tagged/UGroup.h"
#include "host/os/OSReport.h"
#include "world/WCollisionChecks.h"

// Turns a loaded chunk into usable collision data without copying it. WPrepareCarpTree checks the
// header and converts the tree's offsets to pointers, then Init has the group checked and Resolve
// links each instance to its article. The pack's lists point into the chunk, so they hold only
// while the chunk stays in place. A refused tree is marked in its own header, which makes later
// attempts fail too.
bChunkCarpHeader* WCarpChunkHeader(bChunk* chunk)
{
    if (chunk->GetSize() < 0 || chunk->GetAlignedSize(16) < static_cast<int>(sizeof(bChunkCarpHeader))) return nullptr;
    return reinterpret_cast<bChunkCarpHeader*>(chunk->GetAlignedData(16));
}

UGroup* WPrepareCarpTree(bChunk* chunk, const char* what, bool& fresh)
{
    bChunkCarpHeader* h = WCarpChunkHeader(chunk);
    if (h == nullptr) {
        OSReport("%s: %s refused: chunk 0x%08x is too small for its header\n", bDataFileBeingLoadedName(), what,
                 chunk->GetID());
        return nullptr;
    }
    // Addresses are kept and compared as 32-bit values, the width of the header field.
    const u32 here = static_cast<u32>(reinterpret_cast<uintptr_t>(h));
    fresh = (h->mFlags & 1) == 0;
    // The header's first three words come in the file's order; ours is the platform's.
    if (fresh && !CARP::kCarpHeaderInPlatformOrder) h->PlatformEndianSwap();
    const int room = chunk->GetAlignedSize(16) - static_cast<int>(sizeof(bChunkCarpHeader));
    // The lower bound guarantees a root group to read, the upper one keeps the tree inside its
    // chunk.
    if (h->mCrpSize < static_cast<int>(sizeof(UGroup)) || h->mCrpSize > room) {
        OSReport("%s: %s refused: %d bytes of tree in a chunk with room for %d\n", bDataFileBeingLoadedName(), what,
                 h->mCrpSize, room);
        return nullptr;
    }
    // A fresh tree holds offsets; taking it for prepared here would use them as pointers.
    if (fresh && static_cast<u32>(h->mLastAddress) == here) {
        OSReport("%s: %s refused: an unprepared tree claims to be prepared at its own address\n",
                 bDataFileBeingLoadedName(), what);
        return nullptr;
    }
    UGroup* root = reinterpret_cast<UGroup*>(h + 1);
    if (static_cast<u32>(h->mLastAddress) != here) {
        // A prepared tree that has moved needs its pointers shifted: from 0x1000 to 0x3000 the
        // delta is 0x2000. Unsigned wrap-around covers a move downwards. A tree still at its
        // recorded address skips this altogether.
        const u32 delta = fresh ? 0 : here - static_cast<u32>(h->mLastAddress);
        const u32 size = static_cast<u32>(h->mCrpSize);
        void* base = root;
        UGroup::Deserialize(1, &size, &base, delta);
    }
    // Recorded after the conversion, so the next call can tell a tree in place from one that has
    // moved.
    h->mLastAddress = static_cast<int>(here);
    h->mFlags |= 1;
    return root;
}

void WRefuseCarpTree(bChunk* chunk)
{
    // Its checks may have needed the fresh state, which is gone now.
    WCarpChunkHeader(chunk)->mCrpSize = 0;
}

WCollisionPack::WCollisionPack(bChunk* chunk) { Init(chunk); }

bool WCollisionPack::Init(bChunk* chunk)
{
    mCarpChunkHeader = WCarpChunkHeader(chunk);
    bool fresh = false;
    const UGroup* root = WPrepareCarpTree(chunk, "Collision pack", fresh);
    mRefused = root == nullptr;
    if (mRefused) return false;
    mSectionNumber = static_cast<unsigned int>(mCarpChunkHeader->mSectionNumber);
    const UGroup* arti = root->GroupLocateTag(kWCollisionTag_Arti);
    // A pack without this group is accepted, and Resolve is not run.
    if (arti == nullptr || arti == root->GroupEnd()) return true;
    const char* why = WCheckPackGroup(arti, fresh);
    if (why != nullptr) {
        OSReport("%s: Collision pack of section %d refused: %s\n", bDataFileBeingLoadedName(),
                 mCarpChunkHeader->mSectionNumber, why);
        WRefuseCarpTree(chunk);
        mRefused = true;
        return false;
    }
    Resolve(arti, 0);
    return true;
}

namespace {
// The payload of the data record with the tag, or null.
void* Payload(const UGroup* g, unsigned int tag, unsigned int& count)
{
    const UData* d = g->DataLocateTag(tag);
    if (d == nullptr || d == g->DataEnd()) {
        count = 0;
        return nullptr;
    }
    count = d->fCount;
    return const_cast<void*>(d->GetDataConst());
}
}  // namespace

void WCollisionPack::Resolve(const UGroup* g, unsigned int)
{
    mInstanceList = static_cast<WCollisionInstance*>(Payload(g, kWCollisionTag_Instances, mInstanceNum));
    mObjectList = static_cast<WCollisionObject*>(Payload(g, kWCollisionTag_Objects, mObjectNum));
    // A record can be found and still have no payload; the count must then be 0 or the loop would
    // index null.
    if (mInstanceList == nullptr) mInstanceNum = 0;
    if (mObjectList == nullptr) mObjectNum = 0;
    for (unsigned int i = 0; i < mInstanceNum; ++i) {
        WCollisionInstance& inst = mInstanceList[i];
        unsigned int count = 0;
        // The instance's index is merged into the tag, so instances with equal indices share one
        // article. A missing article leaves null, which the gatherings skip.
        auto* article = static_cast<WCollisionArticle*>(
            Payload(g, kWCollisionTag_Article | inst.fRenderInstanceInd, count));
        inst.fCollisionArticle = article;
        if (article != nullptr) article->Resolve();
    }
}

void WCollisionPack::DeInit()
{
    // Has to run before the count and list are reset, and while the chunk is still in memory.
    // Nothing is freed, as the records belong to the chunk.
    for (unsigned int i = 0; i < mInstanceNum; ++i) mInstanceList[i].fCollisionArticle = nullptr;
    mSectionNumber = 0;
    mInstanceNum = 0;
    mInstanceList = nullptr;
    mObjectNum = 0;
    mObjectList = nullptr;
}
