// What AI drivers steer round: every AI car and hazards such as oil slicks.
// Each avoidable is in the class-wide list and keeps the avoidables that
// overlapped it at the last avoidance update.
#pragma once

#include "core/com/UCOM.h"
#include "core/sap/SAPGrid.h"
#include "core/umath/UMathTypes.h"

namespace AI {
// An object that scripts and events may take out of (or put back into) the
// set of things AI drivers avoid.
class IAvoidable {
public:
    virtual ~IAvoidable() {}
    virtual void MakeAIAvoidable(bool avoidable) = 0;
};
}  // namespace AI

class AIAvoidable {
public:
    static constexpr int kMaxAvoidables = 50;

    // A fixed list of avoidables in the order they were added.
    class List {
    public:
        int size() const { return mCount; }
        bool empty() const { return mCount == 0; }
        bool full() const { return mCount == kMaxAvoidables; }
        AIAvoidable* operator[](int i) const { return mItems[i]; }
        AIAvoidable* const* begin() const { return mItems; }
        AIAvoidable* const* end() const { return mItems + mCount; }
        // False when the list is full.
        bool push_back(AIAvoidable* item);
        void remove(AIAvoidable* item);
        void clear() { mCount = 0; }

    private:
        AIAvoidable* mItems[kMaxAvoidables] = {};
        int mCount = 0;
    };

    // Its sweep-and-prune entry; made by the avoidance update.
    class Grid;

    AIAvoidable(UCOM::IUnknown* owner, bool simple);
    virtual ~AIAvoidable();
    AIAvoidable(const AIAvoidable&) = delete;
    AIAvoidable& operator=(const AIAvoidable&) = delete;

    // Whether it takes part in this update, with its position and sweep radius.
    virtual bool OnUpdateAvoidable(UMath::Vector3& position, float& sweep) = 0;

    const List& GetAvoidableNeighbors() const { return mNeighbors; }
    UCOM::IUnknown* GetAvoidableOwner() const { return mUnk; }
    bool IsSimpleAvoidable() const { return mSimpleAvoidable; }
    // The owner's interface T; false and null without an owner.
    template <typename T>
    bool QueryInterface(T** out) const
    {
        *out = mUnk != nullptr ? UCOM::QueryInterface<T>(mUnk) : nullptr;
        return *out != nullptr;
    }

    // Enters the pair in each other's neighbour list.
    static void OnOverLap(AIAvoidable* a, AIAvoidable* b, float dt);

    // The avoidance update: every avoidable reports where it is, and each
    // pair whose squares overlap becomes neighbours until the next update.
    static void UpdateAllAvoidables(float dt);
    static void DrawAll() {}

    bool HasGridNode() const { return mGridNode != nullptr; }

    // Every live avoidable, in construction order; the list has room for
    // kMaxAvoidables and one made past that is not listed.
    static List mAll;

protected:
    Grid* mGridNode = nullptr;
    List mNeighbors;
    UCOM::IUnknown* mUnk;
    bool mSimpleAvoidable;
};

// Its place in the sweep-and-prune lists: an interval on x and one on z.
class AIAvoidable::Grid : public SAP::Grid<AIAvoidable> {
public:
    using SAP::Grid<AIAvoidable>::Grid;
    // All four interval ends are still linked into their lists.
    bool IsValid() const { return Linked(mX.mMin) && Linked(mX.mMax) && Linked(mZ.mMin) && Linked(mZ.mMax); }

private:
    static bool Linked(const Node& n)
    {
        const bool front = n.mHead != nullptr ? n.mHead->mTail == &n : n.mRoot == &n;
        return front && (n.mTail == nullptr || n.mTail->mHead == &n);
    }
};
