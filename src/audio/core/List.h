// The audio core's intrusive lists: a doubly linked stack and a singly
// linked queue. Nodes live inside the records they link.
#pragma once

#include <cstdint>

namespace qv { namespace audio { namespace core {

struct ListDNode {
    ListDNode* pnext = nullptr;
    ListDNode* pprev = nullptr;
};

// Doubly linked stack: Push and Pop at the head, Remove anywhere.
struct ListDStack {
    ListDNode* phead = nullptr;

    bool IsEmpty() const { return phead == nullptr; }
    void Push(ListDNode* node)
    {
        node->pprev = nullptr;
        node->pnext = phead;
        if (phead) phead->pprev = node;
        phead = node;
    }
    ListDNode* Pop()
    {
        ListDNode* node = phead;
        if (node) Remove(node);
        return node;
    }
    void Remove(ListDNode* node)
    {
        if (node->pprev) node->pprev->pnext = node->pnext;
        else if (phead == node) phead = node->pnext;
        if (node->pnext) node->pnext->pprev = node->pprev;
        node->pnext = node->pprev = nullptr;
    }
};

struct ListNode {
    ListNode* pnext = nullptr;
};

// Singly linked queue that counts its entries.
struct ListQueue {
    ListNode* phead = nullptr;
    ListNode* ptail = nullptr;
    uint32_t entries = 0;

    void Push(ListNode* node)
    {
        node->pnext = phead;
        phead = node;
        if (!ptail) ptail = node;
        ++entries;
    }
    void PushTail(ListNode* node)
    {
        node->pnext = nullptr;
        if (ptail) ptail->pnext = node;
        else phead = node;
        ptail = node;
        ++entries;
    }
    ListNode* Pop()
    {
        ListNode* node = phead;
        if (!node) return nullptr;
        phead = node->pnext;
        if (!phead) ptail = nullptr;
        node->pnext = nullptr;
        --entries;
        return node;
    }
};

}}}  // namespace qv::audio::core
