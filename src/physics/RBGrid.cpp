// The broad-phase entries: a fixed pool of 64 indexed by body slot, and one
// sorted list of interval ends per axis between two sentinels.
#include "physics/RBGrid.h"

#include <cfloat>

namespace {

RBGrid gEntries[RBGrid::kMaxEntries];

// The sentinels of each axis's list: keys below and above every end.
struct Lists {
    RBGrid::Node head[2];
    RBGrid::Node tail[2];
    Lists()
    {
        for (int a = 0; a < 2; ++a) {
            head[a] = {-FLT_MAX, nullptr, &tail[a], nullptr, false};
            tail[a] = {FLT_MAX, &head[a], nullptr, nullptr, true};
        }
    }
};

Lists& TheLists()
{
    static Lists lists;
    return lists;
}

// Sort order: by key; at equal keys a minimum comes before a maximum, so
// intervals that only touch still overlap (closed intervals).
bool Before(const RBGrid::Node* a, const RBGrid::Node* b)
{
    return a->key < b->key || (a->key == b->key && !a->isMax && b->isMax);
}

void Unlink(RBGrid::Node* node)
{
    node->prev->next = node->next;
    node->next->prev = node->prev;
    node->prev = node->next = nullptr;
}

void LinkBefore(RBGrid::Node* node, RBGrid::Node* at)
{
    node->prev = at->prev;
    node->next = at;
    at->prev->next = node;
    at->prev = node;
}

}  // namespace

RBGrid::Node* RBGrid::Head(Axis axis) { return &TheLists().head[axis]; }
RBGrid::Node* RBGrid::Tail(Axis axis) { return &TheLists().tail[axis]; }

void RBGrid::InsertSorted(Axis axis, Node* node)
{
    Node* at = Head(axis)->next;
    while (at != Tail(axis) && !Before(node, at)) at = at->next;
    LinkBefore(node, at);
}

RBGrid* RBGrid::Add(unsigned int index, RigidBody* body, const UMath::Vector3& position, float halfSize)
{
    if (index >= static_cast<unsigned int>(kMaxEntries) || gEntries[index].mInUse) return nullptr;
    RBGrid& e = gEntries[index];
    e.mInUse = true;
    e.mBody = body;
    const float centre[2] = {position.x, position.z};
    for (int a = 0; a < 2; ++a) {
        e.mEnds[a][0] = {centre[a] - halfSize, nullptr, nullptr, &e, false};
        e.mEnds[a][1] = {centre[a] + halfSize, nullptr, nullptr, &e, true};
        InsertSorted(static_cast<Axis>(a), &e.mEnds[a][0]);
        InsertSorted(static_cast<Axis>(a), &e.mEnds[a][1]);
    }
    return &e;
}

void RBGrid::Remove(RBGrid* entry)
{
    if (entry == nullptr || !entry->mInUse) return;
    for (int a = 0; a < 2; ++a) {
        Unlink(&entry->mEnds[a][0]);
        Unlink(&entry->mEnds[a][1]);
    }
    entry->mInUse = false;
    entry->mBody = nullptr;
}

void RBGrid::Set(const UMath::Vector3& position, float halfSize, int& xCount, int& zCount)
{
    const float centre[2] = {position.x, position.z};
    for (int a = 0; a < 2; ++a) {
        mEnds[a][0].key = centre[a] - halfSize;
        mEnds[a][1].key = centre[a] + halfSize;
    }
    if (mEnds[kAxisX][0].next != &mEnds[kAxisX][1]) ++xCount;
    if (mEnds[kAxisZ][0].next != &mEnds[kAxisZ][1]) ++zCount;
}

void RBGrid::Sweep(Axis axis)
{
    // Insertion sort: each end moves back past the ends it sorts before.
    Node* tail = Tail(axis);
    for (Node* n = Head(axis)->next->next; n != nullptr && n != tail;) {
        Node* next = n->next;
        Node* at = n->prev;
        while (Before(n, at)) at = at->prev;
        if (at != n->prev) {
            Unlink(n);
            LinkBefore(n, at->next);
        }
        n = next;
    }
}
