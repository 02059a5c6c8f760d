// What the collision queries hand out of the collision world: instance
// lists, barrier walls in world space (nearest first), world object boxes
// and blocks of triangles that never move once added.
#pragma once

#include "core/containers/UTLVector.h"
#include "core/containers/XVector.h"
#include "core/umath/UMathTypes.h"
#include "world/WCollisionRecords.h"

// Room for 80 instances; the gatherings stop when it is full.
typedef UTL::FixedVector<const WCollisionInstance*, 80, 16> WCollisionInstanceCacheList;

// One barrier in world space, with its surface and its squared horizontal
// distance from the point it was gathered around.
struct WCollisionBarrierListEntry {
    WCollisionBarrier fB = {};
    const Attrib::Collection* fSurfaceRef = nullptr;
    float fDistanceToSq = 0.0f;
};

// Barriers in ascending fDistanceToSq.
class WCollisionBarrierList : public xcore::xvector<WCollisionBarrierListEntry, _kCategoryIndex_Physics, 0> {
public:
    // After every entry that is not farther, so equal distances keep their order.
    void InsertByDistance(const WCollisionBarrierListEntry& e);
};

typedef xcore::xvector<const WCollisionObject*, _kCategoryIndex_Physics, 0> WCollisionObjectList;

// A block of triangles; full at 21.
class WCollisionTriBlock : public xcore::xvector<WCollisionTri, _kCategoryIndex_Physics, 0> {
public:
    static constexpr unsigned int kTris = 21;
    WCollisionTriBlock() { reserve(kTris); }
};

// Triangles in blocks of 21: a new block is started when the current one is
// full, so a triangle's address holds until clear_all.
class WCollisionTriList : public xcore::xvector<WCollisionTriBlock*, _kCategoryIndex_Physics, 0> {
public:
    WCollisionTriList() = default;
    WCollisionTriList(const WCollisionTriList&) = delete;
    WCollisionTriList& operator=(const WCollisionTriList&) = delete;
    ~WCollisionTriList() { clear_all(); }
    void add_tri(const WCollisionTri& tri);
    void clear_all();
    unsigned int NumTris() const;

    WCollisionTriBlock* mCurrBlock = nullptr;
};
