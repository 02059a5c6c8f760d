// SAP::Grid: a sweep-and-prune broad phase that finds owners whose square
// footprints on the ground plane (x and z) overlap.
//
// Each entry has an interval on x and one on z; every interval end is a node of
// one of two sorted doubly linked lists shared by all entries of the same owner
// type. Owners move their intervals, a sweep re-sorts each list by insertion,
// and a prune walks one list and reports the pairs overlapping on both axes.
#pragma once

#include "core/umath/UMathTypes.h"

namespace SAP {

template <typename T>
class Grid {
public:
    class Axis {
    public:
        // One interval end, linked into its axis's class-wide sorted list.
        class Node {
        public:
            Node(Axis& axis, Node*& root, float value)
                : mHead(nullptr), mTail(nullptr), mPosition(value), mSort(value), mAxis(axis), mRoot(root)
            {
                Insert();
            }
            ~Node() { Unlink(); }

            Node(const Node&) = delete;
            Node& operator=(const Node&) = delete;

            // Moves the node between prev and next (either may be null).
            void Link(Node* prev, Node* next)
            {
                Unlink();
                mHead = prev;
                mTail = next;
                if (prev) prev->mTail = this;
                if (next) next->mHead = this;
                if (next != nullptr && next == mRoot) mRoot = this;
            }

            void Unlink()
            {
                if (mRoot == this) mRoot = mTail;
                if (mHead) mHead->mTail = mTail;
                if (mTail) mTail->mHead = mHead;
                mHead = nullptr;
                mTail = nullptr;
            }

            bool IsValid() const
            {
                return (mHead == nullptr || mSort >= mHead->mSort) && (mTail == nullptr || mSort <= mTail->mSort);
            }

            bool IsMin() const { return this == &mAxis.mMin; }

            // One insertion-sort pass over the list starting at first; returns
            // the work done (one per node plus one per node passed).
            static int Sweep(Node* first)
            {
                int count = 0;
                for (Node* node = first; node != nullptr;) {
                    Node* next = node->mTail;
                    node->mSort = node->mPosition;
                    const float v = node->mSort;

                    Node* passed = nullptr;
                    for (Node* p = node->mHead; p != nullptr && v < p->mSort; p = p->mHead) {
                        ++count;
                        passed = p;
                    }
                    if (passed) {
                        node->Link(passed->mHead, passed);
                    } else {
                        for (Node* p = node->mTail; p != nullptr && v > p->mSort; p = p->mTail) {
                            ++count;
                            passed = p;
                        }
                        if (passed) node->Link(passed, passed->mTail);
                    }
                    ++count;
                    node = next;
                }
                return count;
            }

            Node* mHead;      // previous node (smaller coordinate); null at the front
            Node* mTail;      // next node; null at the back
            float mPosition;  // the coordinate now
            float mSort;      // the coordinate the list is sorted by
            Axis& mAxis;
            Node*& mRoot;     // front of this node's list

        private:
            // A new node goes after the nodes below its value and before equal ones.
            void Insert()
            {
                if (mRoot == nullptr) {
                    mRoot = this;
                    return;
                }
                Node* last = nullptr;
                for (Node* n = mRoot; n != nullptr && n->mPosition < mPosition; n = n->mTail) last = n;
                if (last) {
                    Link(last, last->mTail);
                } else {
                    Link(nullptr, mRoot);
                }
            }
        };

        Axis(Grid& grid, Node*& root, float centre, float r)
            : mMin(*this, root, centre - r), mMax(*this, root, centre + r), mGrid(grid)
        {
        }

        void SetPosition(float centre, float r)
        {
            mMin.mPosition = centre - r;
            mMax.mPosition = centre + r;
        }

        Node mMin;
        Node mMax;
        Grid& mGrid;
    };

    typedef typename Axis::Node Node;
    typedef void (*Callback)(T& a, T& b, float param);

    Grid(T& owner, const UMath::Vector3& pos, float r) : mX(*this, mRootX, pos.x, r), mZ(*this, mRootZ, pos.z, r), mOwner(owner) {}

    Grid(const Grid&) = delete;
    Grid& operator=(const Grid&) = delete;

    // New interval ends; the lists are re-sorted by the next sweep.
    void SetPosition(const UMath::Vector3& pos, float r)
    {
        mX.SetPosition(pos.x, r);
        mZ.SetPosition(pos.z, r);
    }

    // Reports every pair overlapping on both axes once, walking the x list
    // when useX, else the z list; the entry met first is the first owner.
    static void Prune(bool useX, Callback callback, float param)
    {
        for (Node* n = useX ? mRootX : mRootZ; n != nullptr; n = n->mTail) {
            Axis& axis = n->mAxis;
            if (!n->IsMin() || n->mTail == &axis.mMax) continue;
            const Axis& other = useX ? axis.mGrid.mZ : axis.mGrid.mX;
            const float lo = other.mMin.mPosition, hi = other.mMax.mPosition;
            for (Node* m = n->mTail; m != nullptr && m != &axis.mMax; m = m->mTail) {
                if (!m->IsMin()) continue;
                const Axis& mo = useX ? m->mAxis.mGrid.mZ : m->mAxis.mGrid.mX;
                const float a = mo.mMin.mPosition, b = mo.mMax.mPosition;
                if ((a >= lo && a <= hi) || (b >= lo && b <= hi) || (a < lo && b > hi)) {
                    callback(axis.mGrid.mOwner, m->mAxis.mGrid.mOwner, param);
                }
            }
        }
    }

    Axis mX;
    Axis mZ;
    T& mOwner;

    // Fronts of the x and z lists of every entry of this owner type.
    static inline Node* mRootX = nullptr;
    static inline Node* mRootZ = nullptr;
};

}  // namespace SAP
