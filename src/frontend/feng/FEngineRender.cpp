// The per-frame render walk: every active package from the lowest priority
// to the highest, its drawable objects sorted by depth and handed to the game.
#include "core/Korb.hpp"
#include "core/memory/MemoryOperators.h"
#include "frontend/feng/FEGameInterface.h"
#include "frontend/feng/FEGroup.h"
#include "frontend/feng/FEngStd.h"
#include "frontend/feng/FEngine.h"
#include "host/os/OSReport.h"

#include <bit>

// Builds one depth-sorted draw list per package: Render resets the sorter, the walk through groups
// and objects fills it, and the sorted list goes to the game before the next package starts.
// Groups pass a combined matrix and a context number down to their children. The sort key is the
// raw bits of a float, which order like the numbers themselves only when positive, so RenderObject
// adds nothing with z at or below 0. When the list is full, AddObject only counts the loss, and
// Render has it reported.
void FEObjectSorter::AddObject(FEObject* obj, float depth)
{
    if (mulNumObjects >= NumObjects) {
        ++mulNumDropped;
        return;
    }
    mastFinalList[mulNumObjects].pobObject = obj;
    mastFinalList[mulNumObjects].ulKey = std::bit_cast<unsigned int>(depth);
    ++mulNumObjects;
}

// Sorts by one key byte per pass, lowest byte first. Each pass is stable, so earlier passes
// survive and objects at equal depth keep the order they were added in. The smallest depth comes
// first: 1.0 (0x3F800000) before 2.0 (0x40000000).
void FEObjectSorter::SortObjects()
{
    SFERadixKey* from = mastFinalList;
    SFERadixKey* to = mastScratchList;
    for (int shift = 0; shift < 32; shift += 8) {
        unsigned long counts[256] = {};
        for (unsigned long i = 0; i < mulNumObjects; ++i) ++counts[(from[i].ulKey >> shift) & 0xFF];
        unsigned long start = 0;
        // Turns the counts into start positions: 2, 0, 3 become 0, 2, 2.
        for (unsigned long& c : counts) {
            const unsigned long n = c;
            c = start;
            start += n;
        }
        for (unsigned long i = 0; i < mulNumObjects; ++i) to[counts[(from[i].ulKey >> shift) & 0xFF]++] = from[i];
        SFERadixKey* t = from;
        from = to;
        to = t;
    }
    // Four passes end where they began, in the final list.
}

namespace {
// The colour's alpha: word 3 of the data block.
long FEAlphaOf(const FEObject* obj) { return obj->DataSize >= sizeof(FEColor) ? obj->GetObjData()->Col.a : 0; }
// Callers test this before FEAlphaOf, which checks the size but not whether pData is null.
bool FEHasObjData(const FEObject* obj) { return obj->pData != nullptr && obj->DataSize >= sizeof(FEObjData); }
}  // namespace

void FEngine::Render()
{
    // Re-insert every active package so that priorities changed since the last frame take effect.
    const unsigned long count = PackList.GetNumElements();
    if (count > 0) {
        FEPackage** packages =
            static_cast<FEPackage**>(FEngMalloc(count * sizeof(FEPackage*), "FEngine::Render packages"));
        bAssert(packages);
        unsigned long n = 0;
        for (FEPackage* p = PackList.GetFirstPackage(); p != nullptr && n < count; p = p->GetNextPackage())
            packages[n++] = p;
        // All are taken out before the first goes back, so none is placed against a package still
        // in its old spot. The array is needed because this rewrites the links.
        for (unsigned long i = 0; i < n; ++i) PackList.RemNode(packages[i]);
        for (unsigned long i = 0; i < n; ++i) PackList.AddPackage(packages[i]);
        FEngFree(packages);
    }

    // Groups are numbered from 1 across all packages of the frame; 0 stands for no enclosing
    // group.
    uGroupContext = 0;
    FEMatrix4 identity;
    identity.Identify();
    for (FEPackage* package = PackList.GetFirstPackage(); package != nullptr; package = package->GetNextPackage()) {
        if (pInterface != nullptr) pInterface->BeginPackageRendering(package);
        Sorter.Reset();
        for (FEMinNode* n = package->Objects.GetHead(); n != nullptr; n = n->next) {
            FEObject* obj = static_cast<FEObject*>(n);
            if (FEGroup* group = FEObjectAs<FEGroup>(obj, FE_Group))
                RenderGroup(group, identity, 0);
            else
                RenderObject(obj, identity, 0);
        }
        Sorter.SortObjects();
        if (Sorter.mulNumDropped > 0) ReportDrawOverflow(package);
        if (pInterface != nullptr) {
            pInterface->RenderObjectList(Sorter.GetList(), Sorter.mulNumObjects);
            pInterface->EndPackageRendering(package);
        }
    }
    // A frame drawn while paused does not count, so the next running Update still holds the change
    // flags.
    bRenderedRecently = bExecuting;
}

void FEngine::RenderGroup(FEGroup* group, const FEMatrix4& parent, unsigned short context)
{
    // Leaving here skips the whole subtree: a group with alpha 0 hides its children whatever their
    // own alpha.
    if (!FEHasObjData(group) || FEAlphaOf(group) == 0) return;
    if (!bExecuting && (group->Flags & FF_HideWhenPaused) != 0) return;
    if (pInterface != nullptr && !pInterface->IsFEObjectVisible(group)) return;

    const FEObjData* data = group->GetObjData();
    FEMatrix4 local;
    if (data->Rot.IsIdentity()) {
        local = parent;
        local.m41 += data->Pos.x;
        local.m42 += data->Pos.y;
        local.m43 += data->Pos.z;
    } else {
        FEMatrix4 r;
        data->Rot.GetMatrix(&r);
        // Turn about the pivot, then move to the position.
        r.m41 = r.m42 = r.m43 = 0.0f;
        // A half turn about z with pivot x 10 and position x 5 turns -10 into 10, so m41 is 25.
        // The pivot point itself then lands at -10 + 25 = 15, which is pivot plus position.
        const FEVector3 negPivot(-data->Pivot.x, -data->Pivot.y, -data->Pivot.z);
        FEVector3 turned;
        FEMultMatrix(&turned, &r, &negPivot);
        r.m41 = turned.x + data->Pivot.x + data->Pos.x;
        r.m42 = turned.y + data->Pivot.y + data->Pos.y;
        r.m43 = turned.z + data->Pivot.z + data->Pos.z;
        FEMultMatrix(&local, &r, &parent);
    }

    // Kept in a local because subgroups advance the counter: if this group is 1 and its subgroup
    // 2, a child after the subgroup still gets 1.
    const unsigned short n = ++uGroupContext;
    group->RenderContext = context;
    if (pInterface != nullptr) pInterface->GenerateRenderContext(n, group);
    for (FEObject* child = group->GetFirstChild(); child != nullptr; child = child->GetNextObject()) {
        if (FEGroup* sub = FEObjectAs<FEGroup>(child, FE_Group))
            RenderGroup(sub, local, n);
        else
            RenderObject(child, local, n);
    }
}

void FEngine::RenderObject(FEObject* obj, const FEMatrix4& matrix, unsigned short context)
{
    if (!FEHasObjData(obj) || FEAlphaOf(obj) == 0) return;
    if (pInterface != nullptr && !pInterface->IsFEObjectVisible(obj)) return;
    const FEObjData* data = obj->GetObjData();
    const FEVector3 p = data->Pivot + data->Pos;
    // The sorter needs only depth, so just the third component is worked out: a point at 0, 0, 5
    // under a plain move with m43 = 2 gives 7.
    const float z = matrix.m13 * p.x + matrix.m23 * p.y + matrix.m33 * p.z + matrix.m43;
    obj->RenderContext = context;
    if (z > 0.0f) Sorter.AddObject(obj, z);
}

void FEngine::ReportDrawOverflow(FEPackage* package)
{
    for (int i = 0; i < NumReportedOverflows; ++i)
        if (ReportedOverflows[i] == package->nameHash) return;
    // Once the table is full, a further package cannot be remembered and is reported each time it
    // overflows.
    if (NumReportedOverflows < MaxReportedOverflows) ReportedOverflows[NumReportedOverflows++] = package->nameHash;
    OSReport("FEngine: package \"%s\" has more than %lu drawable objects; %lu are not drawn\n",
             package->name != nullptr ? package->name : "", FEObjectSorter::NumObjects, Sorter.mulNumDropped);
}
