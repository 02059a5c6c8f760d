// A pool of item nodes in allocated blocks; the timer managers keep their
// handles in one. An item is enabled (on the used list) or disabled; free
// nodes wait on the free list. Node blocks come from the system allocator.
#pragma once

#include <cstdint>

#include "audio/core/List.h"

namespace qv { namespace audio { namespace core {

class Collection {
public:
    struct ItemNode;
    // Embedded in the client's record; points at its node while added.
    struct ItemHandle {
        ItemNode* pNode = nullptr;
    };
    struct ItemNode {
        ListDNode node;
        ItemHandle* pHandle;
        uint8_t mEnabled;
    };
    struct NodeBlockHeader {
        ListNode node;
        uint32_t size;  // item nodes following the header
    };

    Collection() = default;
    ~Collection();
    Collection(const Collection&) = delete;
    Collection& operator=(const Collection&) = delete;

    // 0, or 1 when the block could not be allocated.
    int AddCapacity(uint32_t n);
    // 0, or the AddCapacity error (nothing changed).
    int AddItem(ItemHandle* handle);
    // Unlinks handle and node; the node stays on its list until RemoveNode.
    ItemNode* RemoveItemDeferred(ItemHandle* handle);
    void RemoveNode(ItemNode* node);
    void DisableItem(ItemHandle* handle);
    void EnableItem(ItemHandle* handle);
    // First enabled node, null when none.
    ItemNode* GetNodes() const { return reinterpret_cast<ItemNode*>(mUsed.phead); }
    // 1 when the oldest block could be emptied and freed.
    int Defragment();

    static ItemNode* NodeOf(ListDNode* n) { return reinterpret_cast<ItemNode*>(n); }

    ListQueue mNodeBlocks;
    ListDStack mFree;
    ListDStack mUsed;
    ListDStack mDisabled;
    uint32_t mSize = 0;
    uint32_t mCapacity = 0;
};
static_assert(__builtin_offsetof(Collection::ItemNode, node) == 0, "an item node starts with its list node");

}}}  // namespace qv::audio::core
