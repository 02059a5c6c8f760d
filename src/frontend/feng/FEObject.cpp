// Packaged-screen objects: construction, copies, scripts and the setters
// that keep the scripts' base keys in step with the data block.
#include "frontend/feng/FEObject.h"
#include "frontend/FERenderObject.h"

#include "core/Korb.hpp"
#include "core/memory/MemoryOperators.h"
#include "core/memory/XAllocator.h"
#include "frontend/feng/FEngStd.h"
#include "frontend/feng/FEngine.h"
#include "frontend/feng/FEHash.h"

// Builds, copies and destroys screen objects and changes their animated fields. A value lives
// twice: in the data block, and as the base key of the matching track in each script, to which the
// track's delta keys are added. The setters therefore write both, and starting a script goes the
// other way, deriving the first delta of its move-to tracks from the block. Fields are reached
// through FieldAt, so an object whose block is too short for a field is skipped there.
FEObjectDestructorCallback FEObject::pDestructorCallback = nullptr;

namespace {
Qx::Allocator::ICoreAllocator* FEDataAllocator()
{
    return xcore::XAllocator::Get().GetCoreAllocator(kMemCategory_FE);
}
}  // namespace

FEObject::FEObject()
    : GUID(FEngine::SysGUID++), NameHash(0xFFFFFFFFu), pName(nullptr), Type(FE_None), Flags(0), RenderContext(0),
      ResourceIndex(0), UserParam(0), pData(nullptr), RenderAs3D(false), DataSize(0), pCurrentScript(nullptr),
      Cached(nullptr), Handle(0)
{
}

// Delegating first gives the copy its own GUID and empty members. UserParam and Cached stay at
// those defaults; the destructor deletes Cached, so two objects must not share one.
FEObject::FEObject(const FEObject& src, bool reference) : FEObject()
{
    SetDataSize(src.DataSize);
    if (DataSize > 0) FEngMemCpy(pData, src.pData, DataSize);
    Type = src.Type;
    Flags = src.Flags;
    RenderContext = src.RenderContext;
    ResourceIndex = src.ResourceIndex;
    Handle = src.Handle;
    RenderAs3D = src.RenderAs3D;
    SetName(src.pName);
    // Overwrites the hash SetName has just computed, so a source that has a hash but no name text
    // keeps it.
    NameHash = src.NameHash;

    for (FEMinNode* n = src.Responses.GetHead(); n != nullptr; n = n->next)
        Responses.AddTail(new FEMessageResponse(*static_cast<FEMessageResponse*>(n)));
    for (FEMinNode* n = src.Scripts.GetHead(); n != nullptr; n = n->next)
        Scripts.AddTail(new FEScript(*static_cast<FEScript*>(n), reference));

    // Each copied script chains to the copy of its source's chain target.
    FEMinNode* copy = Scripts.GetHead();
    // Both lists are in the same order, so they are walked in step. This needs a second pass
    // because a script may chain to one later in the list.
    for (FEMinNode* n = src.Scripts.GetHead(); n != nullptr; n = n->next, copy = copy->next) {
        const FEScript* chain = static_cast<FEScript*>(n)->pChainTo;
        if (chain == nullptr) continue;
        FEScript* pScript = FindScript(chain->ID);
        bAssert(pScript);
        static_cast<FEScript*>(copy)->pChainTo = pScript;
    }

    // What spoke to the source now speaks to the copy.
    const unsigned long from = src.GUID;
    const unsigned long to = GUID;
    // Numeric response parameters are mapped too: copying object 12 as object 40 turns each target
    // or parameter of 12 into 40 and leaves 7 alone.
    MapTargets([from, to](unsigned long target) { return target == from ? to : target; });

    // Comes last because it reads the copied data block and may rewrite keys of the copied
    // scripts.
    if (src.pCurrentScript != nullptr) SetCurrentScript(FindScript(src.pCurrentScript->ID));
}

FEObject::~FEObject()
{
    // Called before anything here is released, so the callback can still read name, data and
    // scripts. Destructors of derived classes have already run by then.
    if (pDestructorCallback != nullptr) pDestructorCallback(this);
    SetDataSize(0);
    FEngFree(pName);
    pName = nullptr;
    delete Cached;
    Cached = nullptr;
    Scripts.Purge();
    Responses.Purge();
}

FEObject* FEObject::Clone(bool reference) { return new (kMemCategory_FE, "FEObject", 0) FEObject(*this, reference); }

// The allocator is given the size on Free, so DataSize must always match the block. Contents are
// lost even when the size stays the same.
void FEObject::SetDataSize(unsigned long size)
{
    if (pData != nullptr) FEDataAllocator()->Free(pData, DataSize);
    pData = nullptr;
    DataSize = 0;
    if (size == 0) return;
    pData = static_cast<unsigned char*>(FEDataAllocator()->Alloc(size, "FEObject data", 0));
    bAssert(pData);
    DataSize = size;
}

void FEObject::SetName(const char* name)
{
    FEngFree(pName);
    pName = FEngStrDup(name);
    NameHash = pName != nullptr ? FEHashUpper(pName) : 0xFFFFFFFFu;
}

FEScript* FEObject::FindScript(unsigned long id) const
{
    for (FEMinNode* n = Scripts.GetHead(); n != nullptr; n = n->next)
        if (static_cast<FEScript*>(n)->ID == id) return static_cast<FEScript*>(n);
    return nullptr;
}

FEMessageResponse* FEObject::FindResponse(unsigned long msg) const
{
    for (FEMinNode* n = Responses.GetHead(); n != nullptr; n = n->next)
        if (static_cast<FEMessageResponse*>(n)->MsgID == msg) return static_cast<FEMessageResponse*>(n);
    return nullptr;
}

void FEObject::SetCurrentScript(FEScript* script)
{
    pCurrentScript = script;
    if (script != nullptr) SetupMoveToTracks();
}

// A null script, as from an id that FindScript does not know, leaves the current one running.
void FEObject::SetScript(FEScript* script, bool force)
{
    if (script == nullptr || (!force && script == pCurrentScript)) return;
    SetCurrentScript(script);
    script->CurTime = 0;
}

void FEObject::SetScript(unsigned long id, bool force) { SetScript(FindScript(id), force); }

// The whole field must fit: in a 68-byte block, 8 bytes at offset 68 end at 76 and give null.
void* FEObject::FieldAt(unsigned long offset, unsigned long size) const
{
    return offset + size <= DataSize ? pData + offset : nullptr;
}

// Sets the first delta to field minus base, so that base plus delta starts at the value now shown:
// field 30 and base 10 give 20. Needs a current script; every track of it loses its at-rest state,
// move-to or not.
void FEObject::SetupMoveToTracks()
{
    FEScript* script = pCurrentScript;
    for (unsigned long i = 0; i < script->TrackCount; ++i) {
        FEKeyTrack& track = script->pTracks[i];
        track.ClearAtRest();
        if (track.InterpType != FEInterp_MoveTo && track.InterpType != FEInterp_MoveToUnchanged) continue;
        const void* field = FieldAt(track.LongOffset * 4u, track.ParamSize);
        if (track.GetFirstDeltaKey() == nullptr || field == nullptr) continue;
        // A shared key list belongs to the library object: start from here in a copy of our own.
        track.MakeKeysPrivate();
        FEKeyNode* first = track.GetFirstDeltaKey();
        const FEKeyNode& base = track.BaseKey;
        switch (track.ParamType) {
        case PT_Integer:
            first->Set<long>(*static_cast<const long*>(field) - base.Get<long>());
            break;
        case PT_Float:
            first->Set<float>(*static_cast<const float*>(field) - base.Get<float>());
            break;
        case PT_Vector2:
            first->Set<FEVector2>(*static_cast<const FEVector2*>(field) - base.Get<FEVector2>());
            break;
        case PT_Vector3:
            first->Set<FEVector3>(*static_cast<const FEVector3*>(field) - base.Get<FEVector3>());
            break;
        case PT_Quaternion:
            // Rotations are applied as delta x base, so the difference is the field times the
            // inverse of the base; the conjugate is that inverse only for a unit quaternion.
            first->Set<FEQuaternion>(*static_cast<const FEQuaternion*>(field) * base.Get<FEQuaternion>().Conjugate());
            break;
        case PT_Color:
            first->Set<FEColor>(*static_cast<const FEColor*>(field) - base.Get<FEColor>());
            break;
        default:
            break;
        }
    }
}

// Updates all scripts, not just the current one, so a later switch keeps the change. When
// relative, base and field each add the value to their own: base 5 and field 8 moved by 2 become 7
// and 10.
template <typename T>
void FEObject::SetFieldValue(FEKeyTrack_Indices index, const T& value, bool relative)
{
    for (FEMinNode* n = Scripts.GetHead(); n != nullptr; n = n->next) {
        FEKeyTrack* track = static_cast<FEScript*>(n)->FindTrack(index);
        if (track == nullptr) continue;
        T base = relative ? track->BaseKey.Get<T>() : value;
        if (relative) base += value;
        track->BaseKey.Set<T>(base);
        track->ClearAtRest();
    }
    // A block without the field (a plain object) keeps only the keys.
    if (T* field = static_cast<T*>(FieldAt(GetDataOffset(index), sizeof(T)))) {
        if (relative) *field += value; else *field = value;
    }
}

void FEObject::SetTrackValue(FEKeyTrack_Indices index, const FEVector3& value, bool relative)
{
    SetFieldValue(index, value, relative);
}
void FEObject::SetTrackValue(FEKeyTrack_Indices index, const FEVector2& value, bool relative)
{
    SetFieldValue(index, value, relative);
}
void FEObject::SetTrackValue(FEKeyTrack_Indices index, const FEColor& value, bool relative)
{
    SetFieldValue(index, value, relative);
}

void FEObject::SetPosition(const FEVector3& position, bool relative)
{
    if (IsUserType()) return;
    const FEVector3* field = static_cast<const FEVector3*>(FieldAt(GetDataOffset(FETrack_Position), sizeof(FEVector3)));
    // A relative position is itself the change, so it is compared with zero. The test must precede
    // SetTrackValue, which overwrites the field; smaller changes are still stored, just without
    // forcing an update.
    const FEVector3 from = relative || field == nullptr ? FEVector3() : *field;
    if (FEngAbs(position.x - from.x) > 0.000001f || FEngAbs(position.y - from.y) > 0.000001f ||
        FEngAbs(position.z - from.z) > 0.000001f)
        Flags |= FF_ForceUpdate;
    SetTrackValue(FETrack_Position, position, relative);
}

void FEObject::SetColor(const FEColor& colour, bool relative)
{
    if (IsUserType()) return;
    const FEColor* field = static_cast<const FEColor*>(FieldAt(GetDataOffset(FETrack_Color), sizeof(FEColor)));
    const FEColor d = colour - (relative || field == nullptr ? FEColor() : *field);
    // A step of one in a channel is stored without forcing an update: 128 to 129 does not set the
    // flag, 128 to 130 does.
    auto beyondOne = [](long c) { return c > 1 || c < -1; };
    if (beyondOne(d.r) || beyondOne(d.g) || beyondOne(d.b) || beyondOne(d.a)) Flags |= FF_ForceUpdate;
    SetTrackValue(FETrack_Color, colour, relative);
}

// Kept apart from SetFieldValue because rotations combine by multiplication, not addition. The
// order, old value times new rotation, must be the same for base keys and field.
void FEObject::SetRotation(const FEQuaternion& rotation, bool relative)
{
    if (IsUserType()) return;
    Flags |= FF_ForceUpdate;
    for (FEMinNode* n = Scripts.GetHead(); n != nullptr; n = n->next) {
        FEKeyTrack* track = static_cast<FEScript*>(n)->FindTrack(FETrack_Rotation);
        if (track == nullptr) continue;
        track->BaseKey.Set<FEQuaternion>(relative ? track->BaseKey.Get<FEQuaternion>() * rotation : rotation);
        track->ClearAtRest();
    }
    if (auto* field = static_cast<FEQuaternion*>(FieldAt(GetDataOffset(FETrack_Rotation), sizeof(FEQuaternion))))
        *field = relative ? *field * rotation : rotation;
}

// The table counts four-byte words: an entry of 7 gives byte 28, where Pos lies. A result of 0 is
// also the offset of Col, so it cannot be read as a failure.
unsigned long FEObject::GetDataOffset(FEKeyTrack_Indices index) const
{
    return index >= 0 && index < Num_BaseFETracks ? FETrackOffsets[index] * 4u : 0u;
}
