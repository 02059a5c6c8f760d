// Fixed-size pools for the engine's most numerous objects (key nodes,
// responses, scripts): blocks of N objects from the front end's core
// allocator, handed back when their last object is freed.
#pragma once

#include <new>

#include "core/Korb.hpp"
#include "core/memory/XAllocator.h"
#include "frontend/feng/FEList.h"

// One block: N slots and the list of its free ones. A free slot holds a
// plain list node; a used slot holds the object.
template <typename T, int N>
class FEPoolNode : public FEMinNode {
public:
    static_assert(sizeof(T) >= sizeof(FEMinNode), "a free slot holds a list node");

    FEPoolNode() : Used(0)
    {
        for (int i = 0; i < N; ++i) Free.AddTail(new (Slot(i)) FEMinNode);
    }
    ~FEPoolNode() override
    {
        // The free slots' nodes live in this block: unlink them without deleting.
        while (FEMinNode* node = Free.RemHead()) node->~FEMinNode();
    }
    void* Slot(int i) { return Pool + i * sizeof(T); }
    bool Contains(const void* p) const
    {
        const unsigned char* b = static_cast<const unsigned char*>(p);
        return b >= Pool && b < Pool + sizeof(Pool);
    }

    alignas(T) unsigned char Pool[sizeof(T) * N];
    FEMinList Free;
    int Used;
};

template <typename T, int N>
class ObjectPool {
public:
    using Block = FEPoolNode<T, N>;

    ObjectPool() = default;
    ~ObjectPool()
    {
        while (FEMinNode* node = Pools.RemHead()) ReleaseBlock(static_cast<Block*>(node));
    }
    ObjectPool(const ObjectPool&) = delete;
    ObjectPool& operator=(const ObjectPool&) = delete;

    // The first free slot of the first block that has one, else of a new block put in front.
    void* AllocSingle()
    {
        Block* block = nullptr;
        for (FEMinNode* n = Pools.GetHead(); n != nullptr && block == nullptr; n = n->next)
            if (static_cast<Block*>(n)->Free.GetHead() != nullptr) block = static_cast<Block*>(n);
        if (block == nullptr) {
            void* memory = Allocator()->Alloc(sizeof(Block), "FEPoolNode", 0);
            bAssert(memory);
            block = new (memory) Block;
            Pools.AddNode(nullptr, block);
        }
        FEMinNode* slot = block->Free.RemHead();
        slot->~FEMinNode();
        ++block->Used;
        return slot;
    }

    // Returns the slot to its block; a block with no object left in use is released.
    void FreeSingle(void* p)
    {
        if (p == nullptr) return;
        for (FEMinNode* n = Pools.GetHead(); n != nullptr; n = n->next) {
            Block* block = static_cast<Block*>(n);
            if (!block->Contains(p)) continue;
            block->Free.AddTail(new (p) FEMinNode);
            if (--block->Used == 0) ReleaseBlock(static_cast<Block*>(Pools.RemNode(block)));
            return;
        }
        bAssert(!"FreeSingle: the object is in no block of this pool");
    }

    unsigned long NumBlocks() const { return Pools.GetNumElements(); }

    FEMinList Pools;

private:
    static Qx::Allocator::ICoreAllocator* Allocator()
    {
        return xcore::XAllocator::Get().GetCoreAllocator(kMemCategory_FE);
    }
    static void ReleaseBlock(Block* block)
    {
        block->~Block();
        Allocator()->Free(block, sizeof(Block));
    }
};
