// Key tracks: key look-up, insertion and the step and linear interpolations.
#include "frontend/feng/FEKeyTrack.h"

#include "core/Korb.hpp"
#include "frontend/feng/FEObject.h"
#include "frontend/feng/FEObjectPool.h"
#include "frontend/feng/FEScript.h"
#include "frontend/feng/FEngStd.h"

// Stores, edits and evaluates animated fields. FEKeyInterp checks a track's types and hands it to
// the step or the linear routine; these pick keys through GetKeyAt and GetDeltaKeyAt, and the
// linear one combines them with the base key. The script form first finds the destination in the
// object's data block. Delta keys must stay sorted by time, and a track may share another's list,
// so inserting a key first makes the list private.
const unsigned char FEKeyTypeSize[PT_ParamTypeCount] = {4, 4, 4, 8, 12, 16, 16};
// Rows are parameter types, columns interpolation types: opaque values allow only step, and
// quaternions refuse the two Unchanged kinds.
const unsigned char FEKeyInterpValid[PT_ParamTypeCount][FEInterp_TypeCount] = {
    {1, 0, 0, 0, 0}, {1, 1, 1, 1, 1}, {1, 1, 1, 1, 1}, {1, 1, 1, 1, 1},
    {1, 1, 1, 1, 1}, {1, 1, 0, 1, 0}, {1, 1, 1, 1, 1}};
// Each default must be marked valid in the table above, which is why opaque values start with
// step.
const unsigned char FEKeyInterpDefault[PT_ParamTypeCount] = {0, 1, 1, 1, 1, 1, 1};
// The gaps are the field sizes in words: position starts at word 7 (byte 28) and takes three, so
// rotation starts at 10.
const unsigned char FETrackOffsets[Num_BaseFETracks] = {0, 4, 7, 10, 14, 17, 19, 21, 25, 29, 33};

namespace {
ObjectPool<FEKeyNode, 256>& FEKeyNodePool()
{
    // Built on first use, so keys created during static initialisation already find the pool.
    static ObjectPool<FEKeyNode, 256> pool;
    return pool;
}
}  // namespace

void* FEKeyNode::operator new(size_t) { return FEKeyNodePool().AllocSingle(); }
void FEKeyNode::operator delete(void* p) { FEKeyNodePool().FreeSingle(p); }

FEKeyTrack& FEKeyTrack::operator=(const FEKeyTrack& src)
{
    // Assigning a track to itself would otherwise purge the keys it is about to copy.
    if (&src == this) return *this;
    // Sharing must end first, because Purge asserts that the list is its own.
    if (DeltaKeys.bIsReference) DeltaKeys.ReferenceList(nullptr);
    DeltaKeys.Purge();
    CopyHeader(src);
    if (src.DeltaKeys.bIsReference)
        DeltaKeys.ReferenceList(src.DeltaKeys.pRef);
    else
        AppendKeyCopies(src.DeltaKeys);
    return *this;
}

void FEKeyTrack::CopyHeader(const FEKeyTrack& src)
{
    // InterpAction is taken whole, including the at-rest bit.
    ParamType = src.ParamType;
    ParamSize = src.ParamSize;
    InterpType = src.InterpType;
    InterpAction = src.InterpAction;
    LongOffset = src.LongOffset;
    Length = src.Length;
    // Time and value are copied one by one so that the base key's list links stay out of it.
    BaseKey.tTime = src.BaseKey.tTime;
    BaseKey.Val = src.BaseKey.Val;
}

void FEKeyTrack::AppendKeyCopies(const FERefList& keys)
{
    for (FEMinNode* n = keys.GetHead(); n != nullptr; n = n->next) {
        FEKeyNode* copy = new FEKeyNode;
        copy->tTime = static_cast<FEKeyNode*>(n)->tTime;
        copy->Val = static_cast<FEKeyNode*>(n)->Val;
        // Adding at the tail keeps the source's time order.
        DeltaKeys.AddNode(DeltaKeys.GetTail(), copy);
    }
}

FEKeyNode* FEKeyTrack::GetDeltaKeyAt(long t)
{
    FEKeyNode* key = GetFirstDeltaKey();
    if (key == nullptr) return nullptr;
    // The loop ends on the last key without testing its time, so the result may lie before t. With
    // keys at 100 and 200, t = 150 and t = 300 both give the key at 200.
    for (; key->GetNextKey() != nullptr; key = key->GetNextKey())
        if (key->tTime >= t) return key;
    return key;
}

FEKeyNode* FEKeyTrack::GetKeyAt(long t)
{
    FEKeyNode* key = t < 0 ? nullptr : GetDeltaKeyAt(t);
    return key != nullptr ? key : &BaseKey;
}

void FEKeyTrack::MakeKeysPrivate()
{
    FERefList* source = DeltaKeys.GetRefSource();
    if (source == nullptr) return;
    // The share is dropped before copying because AddNode refuses a sharing list; the source was
    // saved above for that reason.
    DeltaKeys.ReferenceList(nullptr);
    AppendKeyCopies(*source);
}

void FEKeyTrack::InsertKey(FEKeyNode* key)
{
    MakeKeysPrivate();
    FEKeyNode* after = nullptr;
    // With keys at 100 and 200, a new key at 100 lands between them; one at 50 leaves `after` null
    // and becomes the head.
    for (FEKeyNode* k = GetFirstDeltaKey(); k != nullptr && k->tTime <= key->tTime; k = k->GetNextKey()) after = k;
    DeltaKeys.AddNode(after, key);
}

FEKeyNode* FEKeyTrack::CreateKeyAt(long t)
{
    for (FEKeyNode* k = GetFirstDeltaKey(); k != nullptr; k = k->GetNextKey())
        if (k->tTime == t) {
            MakeKeysPrivate();
            // k may belong to the formerly shared list, so the key is looked up again in the
            // private copy.
            return GetDeltaKeyAt(t);
        }
    FEKeyNode* key = new FEKeyNode;
    key->tTime = t;
    InsertKey(key);
    return key;
}

bool FEKeyTrack::SetKeyValueAt(long tTime, FEColor& colour)
{
    bAssert(tTime >= -1);
    bAssert(ParamType == PT_Color);
    bool created = false;
    // Time -1 stands for the base key, the same time a new key node starts with.
    if (tTime == -1) {
        BaseKey.Set<FEColor>(colour);
    } else {
        FEKeyNode* pKey = GetDeltaKeyAt(tTime);
        // Must be decided before CreateKeyAt, after which a key at this time exists in either
        // case.
        created = pKey == nullptr || pKey->tTime != tTime;
        pKey = CreateKeyAt(tTime);
        bAssert(pKey);
        // Stored as an offset: with a base channel of 100, a wanted 160 is kept as 60. Changing
        // the base later therefore shifts every delta key's result.
        pKey->Set<FEColor>(colour - BaseKey.Get<FEColor>());
    }
    // Without this, FEKeyInterpFast would go on skipping the track and the new value would not be
    // written.
    ClearAtRest();
    return created;
}

namespace {

// base + key for every type but rotations, which are key x base.
void FEKeyAddBase(const FEKeyTrack* track, const FEKeyNode* key, void* out)
{
    const FEKeyNode& base = track->BaseKey;
    switch (track->ParamType) {
    case PT_Integer:
        *static_cast<long*>(out) = base.Get<long>() + key->Get<long>();
        break;
    case PT_Float:
        *static_cast<float*>(out) = base.Get<float>() + key->Get<float>();
        break;
    case PT_Vector2:
        *static_cast<FEVector2*>(out) = base.Get<FEVector2>() + key->Get<FEVector2>();
        break;
    case PT_Vector3:
        *static_cast<FEVector3*>(out) = base.Get<FEVector3>() + key->Get<FEVector3>();
        break;
    case PT_Quaternion:
        *static_cast<FEQuaternion*>(out) = key->Get<FEQuaternion>() * base.Get<FEQuaternion>();
        break;
    case PT_Color:
        *static_cast<FEColor*>(out) = base.Get<FEColor>() + key->Get<FEColor>();
        break;
    default:
        FEngMemCpy(out, &key->Val, track->ParamSize);
        break;
    }
}

void FEKeyLerp(const FEKeyTrack* track, const FEKeyNode* a, const FEKeyNode* b, float f, void* out)
{
    const FEKeyNode& base = track->BaseKey;
    switch (track->ParamType) {
    case PT_Integer:
        FELerpInteger(a->Get<long>(), b->Get<long>(), f, base.Get<long>(), static_cast<long*>(out));
        break;
    case PT_Float:
        FELerpFloat(a->Get<float>(), b->Get<float>(), f, base.Get<float>(), static_cast<float*>(out));
        break;
    case PT_Vector2:
        FELerpVector2(a->Get<FEVector2>(), b->Get<FEVector2>(), f, base.Get<FEVector2>(), static_cast<FEVector2*>(out));
        break;
    case PT_Vector3:
        FELerpVector3(a->Get<FEVector3>(), b->Get<FEVector3>(), f, base.Get<FEVector3>(), static_cast<FEVector3*>(out));
        break;
    case PT_Quaternion:
        FELerpQuaternion(a->Get<FEQuaternion>(), b->Get<FEQuaternion>(), f, base.Get<FEQuaternion>(),
                         static_cast<FEQuaternion*>(out));
        break;
    case PT_Color:
        FELerpColor(a->Get<FEColor>(), b->Get<FEColor>(), f, base.Get<FEColor>(), static_cast<FEColor*>(out));
        break;
    default:
        FEngMemCpy(out, &a->Val, track->ParamSize);
        break;
    }
}

// Keys at practically the same time would divide by zero; 0 selects the earlier key instead.
float FEKeyFraction(float along, float span) { return span > 0.00001f ? along / span : 0.0f; }

}  // namespace

void FEInterpNone(FEKeyTrack* pTrack, long t, void* out)
{
    FEKeyNode* key = pTrack->GetKeyAt(t);
    // GetKeyAt returns the key at or after t, so step goes back one: with keys at 100 and 200, t =
    // 150 uses 100. Before the first key there is nothing to go back to and that key is used.
    if (key != &pTrack->BaseKey && key->GetPrevKey() != nullptr && t < key->tTime) key = key->GetPrevKey();
    FEngMemCpy(out, &key->Val, pTrack->ParamSize);
}

void FEInterpLinear(FEKeyTrack* pTrack, long t, void* out)
{
    if (pTrack->GetFirstDeltaKey() == nullptr) {
        FEngMemCpy(out, &pTrack->BaseKey.Val, pTrack->ParamSize);
        return;
    }
    const long length = static_cast<long>(pTrack->Length);
    FEKeyNode* prev = nullptr;
    FEKeyNode* next = nullptr;
    // With prev left null this means "next alone", which is how times outside the keys are
    // clamped.
    float f = 1.0f;
    if (pTrack->GetAction() == FEAction_Loop) {
        next = pTrack->GetDeltaKeyAt(t);
        if (next->tTime < t) {
            prev = next;
            next = pTrack->GetFirstDeltaKey();
            // Past the last key the span runs over the loop's end to the first key: length 300,
            // keys at 100 and 250, t = 280 gives 30 / (50 + 100) = 0.2.
            f = FEKeyFraction(static_cast<float>(t - prev->tTime),
                              static_cast<float>((length - prev->tTime) + next->tTime));
        } else if (next->tTime == t) {
            prev = next;
            f = 0.0f;
        } else if (next->GetPrevKey() != nullptr) {
            prev = next->GetPrevKey();
            f = FEKeyFraction(static_cast<float>(t - prev->tTime), static_cast<float>(next->tTime - prev->tTime));
        } else {
            // Before the first key the blend continues from the previous round: in the same track
            // t = 40 gives (40 + 300 - 250) / 150 = 0.6.
            prev = pTrack->GetKeyAt(length);
            f = FEKeyFraction(static_cast<float>(t + length - prev->tTime),
                              static_cast<float>((length - prev->tTime) + next->tTime));
        }
    } else {
        // Ping-pong mirrors the time into the first half, then clamps like the default.
        if (pTrack->GetAction() == FEAction_PingPong && t > length) t = 2 * length - t;
        // With length 300, a ping-pong time of 400 has become 200 here.
        next = pTrack->GetDeltaKeyAt(t);
        if (next->GetPrevKey() != nullptr && t < next->tTime) {
            prev = next->GetPrevKey();
            f = FEKeyFraction(static_cast<float>(t - prev->tTime), static_cast<float>(next->tTime - prev->tTime));
        }
    }
    // f is 0 only on paths that have set prev, so prev can be used without a null test.
    if (f == 0.0f) {
        FEKeyAddBase(pTrack, prev, out);
    } else if (f == 1.0f || prev == nullptr) {
        FEKeyAddBase(pTrack, next, out);
    } else {
        FEKeyLerp(pTrack, prev, next, f, out);
    }
}

void FEKeyInterp(FEKeyTrack* pTrack, long t, void* out)
{
    // Codes past the table are refused before the table is read.
    if (pTrack->InterpType >= FEInterp_TypeCount || pTrack->ParamType >= PT_ParamTypeCount) bAssert(false);
    bAssert(FEKeyInterpValid[pTrack->ParamType][pTrack->InterpType]);
    switch (pTrack->InterpType) {
    case FEInterp_Step:
        FEInterpNone(pTrack, t, out);
        break;
    case FEInterp_Linear:
    case FEInterp_MoveTo:
        FEInterpLinear(pTrack, t, out);
        break;
    // The destination keeps whatever it holds.
    case FEInterp_Unchanged:
    case FEInterp_MoveToUnchanged:
        break;
    default:
        bAssert(false);
    }
}

void FEKeyInterpFast(FEKeyTrack* pTrack, long t, void* out)
{
    if (pTrack->IsAtRest()) return;
    FEKeyInterp(pTrack, t, out);
    // Without delta keys the value is constant, so one write is enough. The mark must follow the
    // write, and later calls are expected to pass the same destination, as they leave it
    // untouched.
    if (pTrack->GetFirstDeltaKey() == nullptr) pTrack->SetAtRest();
}

void FEKeyInterp(FEScript* pScript, unsigned char TrackNum, long t, FEObject* pObj)
{
    bAssert(TrackNum < pScript->TrackCount);
    FEKeyTrack* pTrack = &pScript->pTracks[TrackNum];
    FEKeyInterp(pTrack, t, FEKeyTrackField(pTrack, pObj));
}

void* FEKeyTrackField(const FEKeyTrack* pTrack, const FEObject* pObj)
{
    // LongOffset counts words: a position at word 7 with 12 bytes needs a block of at least 40
    // bytes.
    bAssert(pTrack->LongOffset * 4u + pTrack->ParamSize <= pObj->DataSize);
    return pObj->pData + pTrack->LongOffset * 4u;
}
