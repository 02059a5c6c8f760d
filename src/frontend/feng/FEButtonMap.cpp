// A package's buttons and the choice of the next button in a direction.
#include "frontend/feng/FEPackage.h"

#include "core/memory/MemoryOperators.h"
#include "frontend/feng/FEGameInterface.h"
#include "frontend/feng/FEngStd.h"

namespace {
// Screen y grows downwards; 0 is up, then clockwise in eighths of a turn.
const FEVector2 DirectionVectors[8] = {
    {0.0f, -1.0f}, {0.70711f, -0.70711f}, {1.0f, 0.0f},  {0.70711f, 0.70711f},
    {0.0f, 1.0f},  {-0.70711f, 0.70711f}, {-1.0f, 0.0f}, {-0.70711f, -0.70711f},
};
// Each pass looks from the origin moved by one screen, when the wrap mode allows it.
const FEVector2 PassOffsets[5] = {{0.0f, 0.0f}, {640.0f, 0.0f}, {-640.0f, 0.0f}, {0.0f, 480.0f}, {0.0f, -480.0f}};
const unsigned long PassWrapMode[5] = {Wrap_Both, Wrap_Horizontal, Wrap_Horizontal, Wrap_Vertical, Wrap_Vertical};
// A score no candidate reaches: out of the direction's 60 degrees.
constexpr float kOffDirectionScore = 1500.0f;
}  // namespace

FEButtonMap::~FEButtonMap() { SetCount(0); }

void FEButtonMap::SetCount(unsigned long n)
{
    FEngFree(pList);
    pList = nullptr;
    Count = n;
    if (n == 0) return;
    pList = static_cast<FEObject**>(FEngMalloc(n * sizeof(FEObject*), "FEButtonMap"));
    // Empty entries, so that a map a file sizes but does not fill holds no stray pointer.
    FEngMemSet(pList, 0, n * sizeof(FEObject*));
}

void FEButtonMap::ComputeButtonLocation(FEObject* obj, FEGameInterface* iface, FEVector2& out)
{
    // An object of a type without data sits at the origin.
    const FEVector3 pos = obj->DataSize >= sizeof(FEObjData) ? obj->GetObjData()->Pos : FEVector3();
    FEMatrix4 transform;
    if (obj->RenderContext != 0 && iface != nullptr && iface->GetContextTransform(obj->RenderContext, transform)) {
        FEVector3 at;
        FEMultMatrix(&at, &transform, &pos);
        out = FEVector2(at.x, at.y);
        return;
    }
    out = FEVector2(pos.x, pos.y);
}

FEObject* FEButtonMap::GetButtonFrom(FEObject* from, long direction, FEGameInterface* iface, FEButtonWrapMode wrap) const
{
    if (Count == 0 || pList == nullptr || direction < 0 || direction > 7) return nullptr;
    FEVector2 origin(0.0f, 0.0f);
    if (from != nullptr) ComputeButtonLocation(from, iface, origin);
    const FEVector2& dir = DirectionVectors[direction];
    float bestScore = 1.0e30f;
    FEObject* best = pList[0];
    for (int pass = 0; pass < 5; ++pass) {
        if (pass > 0 && (PassWrapMode[pass] & static_cast<unsigned long>(wrap)) == 0) continue;
        const FEVector2 eye = origin + PassOffsets[pass];
        for (unsigned long i = 0; i < Count; ++i) {
            FEObject* button = pList[i];
            if (button == nullptr || button == from || (button->Flags & FF_ButtonExcluded) != 0) continue;
            FEVector2 at;
            ComputeButtonLocation(button, iface, at);
            const FEVector2 d = at - eye;
            const float dist = FEngSqrt(d.Dot(d));
            if (dist < 0.0001f) continue;
            float a = (d.x / dist) * dir.x + (d.y / dist) * dir.y;
            if (a >= 0.0f) a = a * a;
            const float score = a >= 0.25f ? 200.0f * (1.0f - a) + dist : kOffDirectionScore;
            if (score < bestScore) {
                bestScore = score;
                best = button;
            }
        }
    }
    return bestScore < kOffDirectionScore ? best : nullptr;
}
