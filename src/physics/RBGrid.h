// The broad phase of the rigid bodies: every body that collides with others
// holds an interval on the x axis and one on the z axis, their ends kept in
// one sorted list per axis. Each tick moves the ends, re-sorts the nearly
// sorted lists and walks one axis for pairs whose intervals overlap on both.
#pragma once

#include "core/umath/UMathTypes.h"

class RigidBody;

class RBGrid {
public:
    static constexpr int kMaxEntries = 64;
    enum Axis { kAxisX = 0, kAxisZ = 1 };

    struct Node {
        float key;        // the end's position, the sort key
        Node* prev;
        Node* next;
        RBGrid* entry;
        bool isMax;
    };

    // The entry of the body in slot index, intervals around position; null
    // for an index of 64 or more or a slot already taken.
    static RBGrid* Add(unsigned int index, RigidBody* body, const UMath::Vector3& position, float halfSize);
    // Unlinks the entry's ends and frees its slot; null is ignored.
    static void Remove(RBGrid* entry);

    // Moves both intervals around position; counts an axis as crowded when
    // another end lies inside this entry's interval there.
    void Set(const UMath::Vector3& position, float halfSize, int& xCount, int& zCount);

    // Re-sorts one axis's list by the ends' keys.
    static void Sweep(Axis axis);
    // Calls pair(a, b) once for every two entries whose intervals overlap on
    // both axes, walking the list of the given axis.
    template <typename F>
    static void Prune(Axis axis, F&& pair);

    RigidBody* GetBody() const { return mBody; }
    float Min(Axis axis) const { return mEnds[axis][0].key; }
    float Max(Axis axis) const { return mEnds[axis][1].key; }

private:
    static Node* Head(Axis axis);
    static Node* Tail(Axis axis);
    static void InsertSorted(Axis axis, Node* node);
    bool OverlapsOn(Axis axis, const RBGrid& other) const
    {
        return other.Min(axis) <= Max(axis) && Min(axis) <= other.Max(axis);
    }

    Node mEnds[2][2];  // [axis][min, max]
    RigidBody* mBody = nullptr;
    bool mInUse = false;
};

template <typename F>
void RBGrid::Prune(Axis axis, F&& pair)
{
    const Axis other = axis == kAxisX ? kAxisZ : kAxisX;
    for (Node* n = Head(axis)->next; n != Tail(axis); n = n->next) {
        if (n->isMax) continue;
        const Node* nMax = &n->entry->mEnds[axis][1];
        for (Node* m = n->next; m != nMax && m != Tail(axis); m = m->next) {
            if (!m->isMax && n->entry->OverlapsOn(other, *m->entry)) pair(n->entry->mBody, m->entry->mBody);
        }
    }
}
