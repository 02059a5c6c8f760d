// The item-node pool of the timer managers.
#include "audio/core/Collection.h"

#include "audio/core/System.h"

namespace qv { namespace audio { namespace core {

namespace {
// A node on the free list carries this in place of an enabled flag.
constexpr uint8_t kFreeNode = 0xFF;

// The nodes share one allocation with their header and start right behind it, so the first node
// lies one header past the block's address.
Collection::ItemNode* BlockNodes(Collection::NodeBlockHeader* block)
{
    return reinterpret_cast<Collection::ItemNode*>(block + 1);
}

}  // namespace

// Pop yields the list node at the start of a block, which is also the address the allocator gave
// out. System::spInstance must still exist if blocks were added; without blocks the loop does not
// touch it.
Collection::~Collection()
{
    while (ListNode* block = mNodeBlocks.Pop()) System::spInstance->mpAllocator->Free(block, 0);
}

int Collection::AddCapacity(uint32_t n)
{
    System* system = System::spInstance;
    void* mem = system ? system->mpAllocator->Alloc(sizeof(NodeBlockHeader) + n * sizeof(ItemNode),
                                                    "qv::audio::core::Collection: NodeBlock", 0, 16, 0)
                       : nullptr;
    if (!mem) return 1;
    NodeBlockHeader* block = new (mem) NodeBlockHeader();
    block->size = n;
    // Queued at the tail so that the head stays the oldest block, the one Defragment empties.
    mNodeBlocks.PushTail(&block->node);
    ItemNode* nodes = BlockNodes(block);
    for (uint32_t i = 0; i < n; ++i) {
        ItemNode* node = new (&nodes[i]) ItemNode{ListDNode(), nullptr, kFreeNode};
        mFree.Push(&node->node);
    }
    mCapacity += n;
    return 0;
}

int Collection::AddItem(ItemHandle* handle)
{
    if (mFree.IsEmpty()) {
        // An empty free list means mSize equals mCapacity, so adding mSize + 1 more than doubles
        // the pool: from empty, the capacity runs 1, 3, 7, 15.
        if (int error = AddCapacity(mSize + 1)) return error;
    }
    ItemNode* node = NodeOf(mFree.Pop());
    node->mEnabled = 1;
    node->pHandle = handle;
    handle->pNode = node;
    mUsed.Push(&node->node);
    ++mSize;
    return 0;
}

// The node still counts in mSize and stays linked with a null pHandle, so a walk over its list can
// go on. A handle that was not added gives null, which RemoveNode does not accept.
Collection::ItemNode* Collection::RemoveItemDeferred(ItemHandle* handle)
{
    ItemNode* node = handle->pNode;
    if (node) node->pHandle = nullptr;
    handle->pNode = nullptr;
    return node;
}

// mEnabled selects the list to unlink from, so it must match the node's real list and is
// overwritten only after the removal.
void Collection::RemoveNode(ItemNode* node)
{
    (node->mEnabled ? mUsed : mDisabled).Remove(&node->node);
    node->pHandle = nullptr;
    node->mEnabled = kFreeNode;
    mFree.Push(&node->node);
    --mSize;
}

void Collection::DisableItem(ItemHandle* handle)
{
    ItemNode* node = handle->pNode;
    if (!node || !node->mEnabled) return;
    mUsed.Remove(&node->node);
    mDisabled.Push(&node->node);
    node->mEnabled = 0;
}

void Collection::EnableItem(ItemHandle* handle)
{
    ItemNode* node = handle->pNode;
    if (!node || node->mEnabled) return;
    mDisabled.Remove(&node->node);
    mUsed.Push(&node->node);
    node->mEnabled = 1;
}

int Collection::Defragment()
{
    NodeBlockHeader* first = reinterpret_cast<NodeBlockHeader*>(mNodeBlocks.phead);
    // With this many free nodes, those outside the first block can take over its occupied ones:
    // with blocks of 1 and 2 nodes and 2 items, 3 - 2 = 1 is enough.
    if (mNodeBlocks.entries < 2 || mCapacity - mSize < first->size) return 0;
    ItemNode* nodes = BlockNodes(first);
    // The block's own free nodes leave the free list first; otherwise Pop below could move an item
    // into the memory about to be freed.
    for (uint32_t i = 0; i < first->size; ++i)
        if (nodes[i].mEnabled == kFreeNode) mFree.Remove(&nodes[i].node);
    for (uint32_t i = 0; i < first->size; ++i) {
        ItemNode* from = &nodes[i];
        if (from->mEnabled == kFreeNode) continue;
        ListDStack& list = from->mEnabled ? mUsed : mDisabled;
        ItemNode* to = NodeOf(mFree.Pop());
        list.Remove(&from->node);
        to->pHandle = from->pHandle;
        to->mEnabled = from->mEnabled;
        // A node awaiting RemoveNode has no handle to redirect. It moves as well, so a node
        // pointer kept across this call can go stale.
        if (to->pHandle) to->pHandle->pNode = to;
        list.Push(&to->node);
    }
    mNodeBlocks.Pop();
    // The size is read from the header, so this comes before the block is freed.
    mCapacity -= first->size;
    System::spInstance->mpAllocator->Free(first, 0);
    return 1;
}

}}}  // namespace qv::audio::core
