// Grid entries that follow a moving position (moving collision objects):
// brought up to date once per simulation step.
#pragma once

#include "core/containers/XMap.h"
#include "core/umath/UMathTypes.h"
#include "world/WGrid.h"

class WGridManagedDynamicElem {
public:
    enum { kType_Point = 1 };
    typedef xcore::xlist<WGridManagedDynamicElem*, _kCategoryIndex_Physics, MEM_PERM> List;

    static inline List fgManagedDynamicElemList;

    // A point element: dst's xyz follows src, dst's w is its radius. Nothing
    // enters the grid before the first update.
    static void AddPointElem(WGridNode_ElemType type, unsigned int ind, UMath::Vector4* dst,
                             const UMath::Vector4* src);
    // Deletes the first element of that index and type; its grid entries stay.
    static void RemoveElem(WGridNode_ElemType type, unsigned int ind);
    // Updates every element in order of creation.
    static void UpdateElems();
    // Deletes every element.
    static void Clear();

    void Update();

    unsigned int fType = kType_Point;
    UMath::Vector4* fPosRad = nullptr;
    UMath::Vector4 fOffsetVec = {0.0f, 0.0f, 0.0f, 0.0f};
    UMath::Vector4 fLastPosRad = {0.0f, 0.0f, 0.0f, 1.0f};
    WGridNodeElem fElem = {0, WGrid_kInstance};
    const UMath::Vector4* fSrcPosRad = nullptr;
    UMath::Vector4* fDstPosRad = nullptr;
    void* fDstCInst = nullptr;
    void* fDstTrigger = nullptr;
};
