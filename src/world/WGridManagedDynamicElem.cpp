// Managed grid entries of moving things.
#include "world/WGridManagedDynamicElem.h"

#include <cmath>

#include "core/memory/MemoryOperators.h"
#include "world/WCollider.h"
#include "world/WGridMaker.h"

// The element keeps both pointers and Update reads and writes through them, so src and dst must
// outlive it.
void WGridManagedDynamicElem::AddPointElem(WGridNode_ElemType type, unsigned int ind, UMath::Vector4* dst,
                                           const UMath::Vector4* src)
{
    WGridManagedDynamicElem* e = new (kMemCategory_Physics, "WGridManagedDynamicElem", 0) WGridManagedDynamicElem;
    e->fType = kType_Point;
    e->fElem = WGridNodeElem{ind, type};
    e->fSrcPosRad = src;
    e->fPosRad = const_cast<UMath::Vector4*>(src);
    e->fDstPosRad = dst;
    fgManagedDynamicElemList.push_back(e);
}

void WGridManagedDynamicElem::RemoveElem(WGridNode_ElemType type, unsigned int ind)
{
    // Index and type must both match, since numbers of different types may coincide. The erase
    // ends the iterator's life, hence the return straight after it.
    for (auto it = fgManagedDynamicElemList.begin(); it != fgManagedDynamicElemList.end(); ++it) {
        if ((*it)->fElem.fInd == ind && (*it)->fElem.fType == type) {
            delete *it;
            fgManagedDynamicElemList.erase(it);
            return;
        }
    }
}

void WGridManagedDynamicElem::UpdateElems()
{
    for (WGridManagedDynamicElem* e : fgManagedDynamicElemList) e->Update();
}

void WGridManagedDynamicElem::Clear()
{
    for (WGridManagedDynamicElem* e : fgManagedDynamicElemList) delete e;
    fgManagedDynamicElemList.clear();
}

void WGridManagedDynamicElem::Update()
{
    const UMath::Vector4& src = *fSrcPosRad;
    // Only the position is copied; w stays, as it holds the radius used for the grid entry below.
    fDstPosRad->x = src.x;
    fDstPosRad->y = src.y;
    fDstPosRad->z = src.z;
    // Rising or falling alone never moves the entry.
    if (std::fabs(src.x - fLastPosRad.x) <= 0.01f && std::fabs(src.z - fLastPosRad.z) <= 0.01f) return;
    // Without a grid the entry waits; the position is still followed.
    WGridMaker* maker = WGridMaker::fgGridMaker;
    // fLastPosRad is not advanced on this way out, so the move is still seen once a grid exists.
    if (maker == nullptr || maker->fGrid == nullptr) return;
    const UMath::Vector4 moved = {src.x, src.y, src.z, fDstPosRad->w};
    maker->fGrid->AddOrMoveDynamicElem(&fLastPosRad, &moved, fElem.fType, fElem.fInd);
    WCollider::InvalidateIntersectingColliders(moved);
    // Advanced only with a grid move, so small steps add up: at 4 mm a step along x, the third (12
    // mm) passes the 1 cm limit.
    fLastPosRad = moved;
}
