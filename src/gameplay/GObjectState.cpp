// The gameplay manager's object state storage: what runtime instances must
// remember across sessions (activity variables), as keyed blocks in one
// fixed buffer. Blocks are bump-allocated; holes left by cleared or grown
// blocks go when the storage compacts.
#include <algorithm>
#include <cstdint>
#include <cstring>

#include "core/Korb.hpp"
#include "core/memory/MemoryOperators.h"
#include "gameplay/GManager.h"
#include "gameplay/GSaveWords.h"

namespace {

// A block's bytes in the buffer: header and data rounded up to 16. Computed
// wide, so a size near 4 GB cannot wrap round to a tiny block.
uint64_t RoundedBlockSize(unsigned int size) { return (static_cast<uint64_t>(size) + 23u) & ~static_cast<uint64_t>(15u); }

// Up to this many blocks, DefragObjectStateStorage gathers its pointers in an array on the stack;
// with 257 or more it takes a temporary one from the heap.
constexpr unsigned int kLocalDefragBlocks = 256;

}  // namespace

// Must run once before any block is requested, and again only after ReleaseObjectStateStorage. The
// buffer has to start on a 16-byte boundary: block sizes are multiples of 16, so each header
// inherits its alignment from the start.
void GManagerBase::AllocateObjectStateStorage()
{
    bAssertMsg(mObjectStateBuffer == nullptr, "Object state storage already allocated");
    mObjectStateBuffer = static_cast<unsigned char*>(
        operator new[](kObjectStateBufferSize, kMemCategory_Gameplay, "Gameplay persistent data pool", 0, 16, 0));
    bAssertMsg(mObjectStateBuffer != nullptr, "this->mObjectStateBuffer != NULL");
    mObjectStateBufferFree = mObjectStateBuffer;
    mObjectStateBufferSize = kObjectStateBufferSize;
}

// The maps point into the buffer, so they are emptied along with it. With the size at 0, a later
// AllocObjectStateBlock returns null, because even a block without data needs 16 bytes.
void GManagerBase::ReleaseObjectStateStorage()
{
    mPersistentStateBlocks.clear();
    mSessionStateBlocks.clear();
    delete[] mObjectStateBuffer;
    mObjectStateBuffer = nullptr;
    mObjectStateBufferFree = nullptr;
    mObjectStateBufferSize = 0;
}

// Forgets the blocks of both maps but keeps the buffer. The old bytes are not wiped; new blocks
// simply overwrite them from the start.
void GManagerBase::ResetObjectStateStorage()
{
    mPersistentStateBlocks.clear();
    mSessionStateBlocks.clear();
    mObjectStateBufferFree = mObjectStateBuffer;
}

// Returns the data behind the block's header, or null when it cannot fit. The pointer is good only
// until the next compaction, which a later call here may trigger, so callers should fetch it again
// through GetObjectStateBlock rather than keep it.
unsigned char* GManagerBase::AllocObjectStateBlock(unsigned int key, unsigned int size, bool persistent)
{
    const unsigned int key32 = key >> mCollectionKeyShiftTo32;
    ObjectStateMap& map = persistent ? mPersistentStateBlocks : mSessionStateBlocks;
    ObjectStateMap::iterator found = map.find(key32);
    if (found != map.end()) {
        ObjectStateBlockHeader* header = found->second;
        bAssertMsg(header->mKey == key, "header->mKey == collectionKey");
        // A block that is large enough stays in place with its contents. Its recorded size shrinks
        // too: going from 40 bytes to 8 cuts the rounded block from 48 to 16, and asking for 40
        // again then takes a new block.
        if (size <= header->mSize) {
            header->mSize = size;
            return reinterpret_cast<unsigned char*>(header + 1);
        }
        // The old contents are not carried over to the larger block. The old bytes stay behind as
        // a hole.
        ClearObjectStateBlock(key);
    }

    const uint64_t need = RoundedBlockSize(size);
    if (need > mObjectStateBufferSize) return nullptr;  // never fits, even in an empty buffer
    // The first failure compacts the storage and tries again; a second means the live blocks leave
    // too little room, and the caller gets null.
    for (int attempt = 0;; ++attempt) {
        const uint64_t used = static_cast<uint64_t>(mObjectStateBufferFree - mObjectStateBuffer);
        if (used + need <= mObjectStateBufferSize) break;
        if (attempt > 0) return nullptr;
        DefragObjectStateStorage();
    }

    ObjectStateBlockHeader* header = reinterpret_cast<ObjectStateBlockHeader*>(mObjectStateBufferFree);
    mObjectStateBufferFree += need;
    // Persistent blocks start zeroed, padding included, since SavePersistentStateBlocks copies the
    // whole rounded block. A session block keeps whatever bytes lay there, so its user must fill
    // it before reading.
    if (persistent) std::memset(header, 0, static_cast<size_t>(need));
    bAssertMsg((reinterpret_cast<uintptr_t>(header) & 15u) == 0, "Header alignment error allocating an object state block");
    unsigned char* data = reinterpret_cast<unsigned char*>(header + 1);
    // The 8-byte header puts the data 8 bytes past a 16-byte boundary, so stored values can count
    // on 8-byte alignment but not on 16.
    bAssertMsg((reinterpret_cast<uintptr_t>(data) & 7u) == 0, "Data alignment error allocating an object state block");
    header->mKey = key;
    header->mSize = size;
    map[key32] = header;
    return data;
}

// Looks among the session blocks first, then the persistent ones; null when neither has the key.
unsigned char* GManagerBase::GetObjectStateBlock(unsigned int key)
{
    const unsigned int key32 = key >> mCollectionKeyShiftTo32;
    for (ObjectStateMap* map : {&mSessionStateBlocks, &mPersistentStateBlocks}) {
        ObjectStateMap::iterator found = map->find(key32);
        if (found != map->end()) return reinterpret_cast<unsigned char*>(found->second + 1);
    }
    return nullptr;
}

// Drops only the map entries. The space comes back at the next compaction, and an unknown key does
// nothing.
void GManagerBase::ClearObjectStateBlock(unsigned int key)
{
    const unsigned int key32 = key >> mCollectionKeyShiftTo32;
    mSessionStateBlocks.erase(key32);
    mPersistentStateBlocks.erase(key32);
}

// Compacting moves persistent blocks as well, so data pointers taken before this call must be
// fetched again.
void GManagerBase::ClearAllSessionData()
{
    mSessionStateBlocks.clear();
    DefragObjectStateStorage();
}

// Slides the live blocks down to the buffer's start in address order and repoints their map
// entries. With a 48-byte block at offset 0 and a 32-byte block at offset 64, the second moves to
// 48 and free space begins at 80.
void GManagerBase::DefragObjectStateStorage()
{
    const unsigned int totalBlocks =
        static_cast<unsigned int>(mPersistentStateBlocks.size() + mSessionStateBlocks.size());
    ObjectStateBlockHeader* local[kLocalDefragBlocks];
    ObjectStateBlockHeader** blocks = local;
    if (totalBlocks > kLocalDefragBlocks)
        blocks = static_cast<ObjectStateBlockHeader**>(operator new[](
            totalBlocks * sizeof(ObjectStateBlockHeader*), kMemCategory_Attrib, "Temp buffer to defrag object state", 0));

    unsigned int blocksAdded = 0;
    for (const ObjectStateMap* map : {&mPersistentStateBlocks, &mSessionStateBlocks})
        for (const auto& entry : *map) blocks[blocksAdded++] = entry.second;
    bAssertMsg(blocksAdded == totalBlocks, "blocksAdded == totalBlocks");
    // Lowest address first: the destination then never passes a block still waiting to move, so no
    // live data is overwritten.
    std::sort(blocks, blocks + blocksAdded);

    unsigned char* destination = mObjectStateBuffer;
    for (unsigned int i = 0; i < blocksAdded; ++i) {
        ObjectStateBlockHeader* original = blocks[i];
        const unsigned int rounded = static_cast<unsigned int>(RoundedBlockSize(original->mSize));
        if (reinterpret_cast<unsigned char*>(original) != destination) {
            // Read before the move, because a block sliding down by less than its own length
            // overwrites its old header.
            const unsigned int key32 = original->mKey >> mCollectionKeyShiftTo32;
            std::memmove(destination, original, rounded);
            // A header does not say which map owns it, so both are searched. The assert expects a
            // key to be in one map at a time.
            for (ObjectStateMap* map : {&mSessionStateBlocks, &mPersistentStateBlocks}) {
                ObjectStateMap::iterator found = map->find(key32);
                if (found == map->end()) continue;
                bAssertMsg(found->second == original, "stateMap.find( key32 )->second == addrOriginal");
                found->second = reinterpret_cast<ObjectStateBlockHeader*>(destination);
            }
        }
        destination += rounded;
    }
    if (blocks != local) delete[] reinterpret_cast<unsigned char*>(blocks);
    mObjectStateBufferFree = destination;
}

// Stops with false at the first block that does not fit, leaving the cursor after the last whole
// one. The count is set beforehand to the number of all persistent blocks, so after a failure it
// is not the number written.
bool GManagerBase::SavePersistentStateBlocks(unsigned char*& cursor, unsigned char* bufferStart, unsigned int bufferSize,
                                             unsigned int& count)
{
    count = static_cast<unsigned int>(mPersistentStateBlocks.size());
    for (const auto& entry : mPersistentStateBlocks) {
        const ObjectStateBlockHeader* header = entry.second;
        const uint64_t rounded = RoundedBlockSize(header->mSize);
        const uint64_t used = static_cast<uint64_t>(cursor - bufferStart);
        if (used + rounded > bufferSize) return false;
        // The block as it lies in the storage, its key and size written most
        // significant byte first.
        std::memcpy(cursor, header, static_cast<size_t>(rounded));
        PutSaveWord(cursor, header->mKey);
        PutSaveWord(cursor + 4, header->mSize);
        cursor += rounded;
        bAssertMsg((reinterpret_cast<uintptr_t>(cursor) & 15u) == 0,
                   "Alignment error while saving persistent objects for memory card");
    }
    return true;
}

bool GManagerBase::LoadPersistentStateBlocks(unsigned char*& cursor, unsigned int count)
{
    bool all = true;
    for (unsigned int i = 0; i < count; ++i) {
        const unsigned int key = GetSaveWord(cursor);
        const unsigned int size = GetSaveWord(cursor + 4);
        unsigned char* data = AllocObjectStateBlock(key, size, true);
        if (data != nullptr) {
            std::memcpy(data, cursor + sizeof(ObjectStateBlockHeader), size);
        } else {
            bReleasePrintf("Can't deserialize saved object data because the object state buffer is too small\n");
            all = false;
        }
        // Advances past a block that could not be stored too, so the next header is read from the
        // right place and the remaining blocks still load.
        cursor += RoundedBlockSize(size);
    }
    return all;
}
