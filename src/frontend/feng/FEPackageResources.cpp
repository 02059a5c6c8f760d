// Packages at run time: resource start-up and connection, pointer targets
// and library references.
#include "frontend/feng/FEPackage.h"

#include "core/Korb.hpp"
#include "frontend/feng/FEGameInterface.h"
#include "frontend/feng/FEGroup.h"
#include "frontend/feng/FEListBox.h"
#include "frontend/feng/FEPackageFile.h"
#include "frontend/feng/FEngStd.h"

// A null interface counts as success. A failed load is reported only through the result: objects
// are still connected and the mouse list is still built. Loading comes first because connecting
// copies the handles found in pRequests.
bool FEPackage::Startup(FEGameInterface* iface)
{
    const bool ok = iface == nullptr || iface->LoadResources(this, static_cast<long>(NumRequests), pRequests);
    ConnectObjectResources();
    BuildMouseObjectStateList();
    return ok;
}

void FEPackage::Shutdown(FEGameInterface* iface)
{
    if (iface != nullptr) iface->UnloadResources(this, static_cast<long>(NumRequests), pRequests);
}

namespace {
// Cells are stored as one flat array of columns times rows, and each gets its own copy of its
// request's handle and user parameter.
void FEConnectListCells(FEListBox* list, const FEPackage* package)
{
    for (unsigned long i = 0; i < list->mulNumColumns * list->mulNumRows; ++i) {
        ListBoxResource& res = list->mpstCells[i].stResource;
        // The reader lets only valid indexes through; anything else is taken as none.
        if (res.ResourceIndex == 0xFFFFFFFFu || res.ResourceIndex >= package->NumRequests) {
            res.Handle = 0;
            res.UserParam = 0;
        } else {
            res.Handle = package->pRequests[res.ResourceIndex].Handle;
            res.UserParam = package->pRequests[res.ResourceIndex].UserParam;
        }
    }
}
}  // namespace

// Copies handles and user parameters from the requests into the objects, so it has to run again
// whenever the requests' handles change. Groups and code lists are passed over, and a list box is
// connected cell by cell.
void FEPackage::ConnectObjectResources()
{
    struct Connector : FEObjectCallback {
        explicit Connector(FEPackage* p) : package(p) {}
        bool Callback(FEObject* obj) override
        {
            if (obj->Type == FE_Group || obj->Type == FE_CodeList) return true;
            if (FEListBox* list = FEObjectAs<FEListBox>(obj, FE_List)) {
                FEConnectListCells(list, package);
                return true;
            }
            // An object without a valid request keeps its handle and UserParam, unlike a list
            // cell, which is set to zero.
            if (obj->ResourceIndex != FENoResource && obj->ResourceIndex < package->NumRequests) {
                const FEResourceRequest& request = package->pRequests[obj->ResourceIndex];
                obj->UserParam = request.UserParam;
                obj->setHandle(request.Handle);
            }
            return true;
        }
        FEPackage* package;
    } connector(this);
    ForAllObjects(connector);
}

// Rebuilds the list in two passes: one counts the mouse objects, the other fills an array of
// exactly that length. Both must test the same flag, or the entries would not match the array.
// Earlier state pointers become invalid.
void FEPackage::BuildMouseObjectStateList()
{
    FEngFree(MouseObjectStates);
    MouseObjectStates = nullptr;
    NumMouseObjects = 0;
    struct Counter : FEObjectCallback {
        bool Callback(FEObject* obj) override
        {
            if ((obj->Flags & FF_MouseObject) != 0) ++count;
            return true;
        }
        int count = 0;
    } counter;
    ForAllObjects(counter);
    if (counter.count == 0) return;
    MouseObjectStates = static_cast<FEObjectMouseState*>(
        FEngMalloc(static_cast<unsigned long>(counter.count) * sizeof(FEObjectMouseState), "FEObjectMouseState"));
    bAssert(MouseObjectStates);
    struct Adder : FEObjectCallback {
        explicit Adder(FEPackage* p) : package(p) {}
        bool Callback(FEObject* obj) override
        {
            if ((obj->Flags & FF_MouseObject) != 0) package->AddMouseObjectState(obj);
            return true;
        }
        FEPackage* package;
    } adder(this);
    ForAllObjects(adder);
}

namespace {
// The target's position, scaled and moved through the groups above it.
FEVector2 OffsetCalculatron(FEObject* target, FEObject* current, bool& found)
{
    // An object of a type without data sits at the origin, unscaled.
    const bool hasData = current->DataSize >= sizeof(FEObjData);
    // found is shared by the whole recursion and separates a real position of (0, 0) from the (0,
    // 0) returned when the target is not in this branch.
    if (current == target) {
        found = true;
        return hasData ? FEVector2(target->GetObjData()->Pos.x, target->GetObjData()->Pos.y) : FEVector2(0.0f, 0.0f);
    }
    if (FEGroup* group = FEObjectAs<FEGroup>(current, FE_Group)) {
        for (FEObject* child = group->GetFirstChild(); child != nullptr && !found; child = child->GetNextObject()) {
            const FEVector2 at = OffsetCalculatron(target, child, found);
            if (!found) continue;
            if (!hasData) return at;
            const FEObjData* data = group->GetObjData();
            // Applied on the way back up, innermost group first. A target at (10, 5) in a group of
            // size (2, 2) at position (100, 50) comes out at (120, 60).
            return FEVector2(at.x * data->Size.x + data->Pos.x, at.y * data->Size.y + data->Pos.y);
        }
    }
    return FEVector2(0.0f, 0.0f);
}
}  // namespace

// Fills the next free entry of the array that BuildMouseObjectStateList allocated. The entry must
// be counted and its pObject set before the offset update, which finds it again through
// GetMouseObjectState.
void FEPackage::AddMouseObjectState(FEObject* obj)
{
    bAssert(obj->Flags & FF_MouseObject);
    FEObjectMouseState& state = MouseObjectStates[NumMouseObjects++];
    state.pObject = obj;
    state.Flags = 0;
    state.Offset = {0.0f, 0.0f};
    UpdateMouseObjectOffsets(obj);
}

// A linear search over the entries filled so far; null when the object has no entry.
FEObjectMouseState* FEPackage::GetMouseObjectState(FEObject* obj) const
{
    for (int i = 0; i < NumMouseObjects; ++i)
        if (MouseObjectStates[i].pObject == obj) return &MouseObjectStates[i];
    return nullptr;
}

void FEPackage::UpdateMouseObjectOffsets(FEObject* mouse_obj)
{
    bAssert(mouse_obj->Flags & FF_MouseObject);
    FEObjectMouseState* mouseState = GetMouseObjectState(mouse_obj);
    bAssert(mouseState);
    bool found = false;
    FEVector2 at(0.0f, 0.0f);
    // Stops at the first top-level object that contains the target; another round would overwrite
    // the position with (0, 0).
    for (FEMinNode* n = Objects.GetHead(); n != nullptr && !found; n = n->next)
        at = OffsetCalculatron(mouse_obj, static_cast<FEObject*>(n), found);
    bAssert(found);
    mouseState->Offset = {at.x, at.y};
}

void FEPackage::SetNumLibraryRefs(unsigned long n)
{
    pLibRefs = FEngResizeArray(pLibRefs, NumLibRefs, n, "FELibraryRef");
    NumLibRefs = n;
}

FELibraryRef* FEPackage::FindLibraryReference(unsigned long guid) const
{
    for (unsigned long i = 0; i < NumLibRefs; ++i)
        if (pLibRefs[i].ObjGUID == guid) return &pLibRefs[i];
    return nullptr;
}
