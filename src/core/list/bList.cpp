// Walking, circular stepping and stable sorting of the base library's lists.
#include "core/list/bList.hpp"

bNode* bList::GetNode(int n)
{
    bNode* node = HeadNode.Next;
    for (int i = 0; i < n && node != &HeadNode; ++i) node = node->Next;
    return node;
}

int bList::TraversebList(bNode* node)
{
    int count = 0;
    for (bNode* p = HeadNode.Next; p != &HeadNode; p = p->Next) {
        ++count;
        if (p == node) return count;
    }
    return node ? 0 : count;
}

bNode* bList::GetNextCircular(bNode* node)
{
    bNode* next = node->Next;
    return next == &HeadNode ? next->Next : next;
}

bNode* bList::GetPrevCircular(bNode* node)
{
    bNode* prev = node->Prev;
    return prev == &HeadNode ? prev->Prev : prev;
}

void bList::Sort(SortFunc compare)
{
    int moved = 0;
    bNode* node = HeadNode.Next;
    bNode* next = node->Next;
    while (node != &HeadNode && next != &HeadNode) {
        if (compare(node, next) == 0) {
            next->Remove();
            next->AddBefore(node);
            ++moved;
            next = node->Next;
        } else {
            node = next;
            next = next->Next;
        }
    }
    // A list already in order costs this one pass only.
    if (moved) MergeSort(compare);
}

void bList::MergeSort(SortFunc compare)
{
    if (IsEmpty()) return;

    // Detach the head: the members form a ring of their own.
    bNode* ring = HeadNode.Next;
    bNode* last = HeadNode.Prev;
    ring->Prev = last;
    last->Next = ring;

    for (int run = 1;; run *= 2) {
        bNode* start = ring;  // reaching it again means the end of the ring
        bNode* p = ring;
        bNode* tail = nullptr;
        ring = nullptr;
        int merges = 0;

        while (p) {
            ++merges;
            // q starts up to `run` members after p.
            bNode* q = p;
            int psize = 0;
            for (int i = 0; i < run; ++i) {
                ++psize;
                q = q->Next == start ? nullptr : q->Next;
                if (!q) break;
            }
            int qsize = run;

            while (psize > 0 || (qsize > 0 && q)) {
                bNode* e;
                if (psize == 0) {
                    e = q;
                    q = q->Next == start ? nullptr : q->Next;
                    --qsize;
                } else if (qsize == 0 || !q || compare(p, q) > 0) {
                    e = p;
                    p = p->Next == start ? nullptr : p->Next;
                    --psize;
                } else {
                    e = q;
                    q = q->Next == start ? nullptr : q->Next;
                    --qsize;
                }
                if (tail) tail->Next = e;
                else ring = e;
                e->Prev = tail;
                tail = e;
            }
            p = q;
        }

        tail->Next = ring;
        ring->Prev = tail;
        if (merges <= 1) {
            // Sorted: put the head back between the last and the first member.
            HeadNode.Next = ring;
            HeadNode.Prev = tail;
            ring->Prev = &HeadNode;
            tail->Next = &HeadNode;
            return;
        }
    }
}
