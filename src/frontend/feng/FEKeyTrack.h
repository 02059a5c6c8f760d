// Key tracks: one animated field of an object's data block, as a base key
// and delta keys (offsets from the base) sorted by time in ticks (1/1200 s).
#pragma once

#include "frontend/feng/FEList.h"
#include "frontend/feng/FEMath.h"
#include "frontend/feng/FEngStd.h"

enum FEParamType {
    PT_Opaque = 0,
    PT_Integer = 1,
    PT_Float = 2,
    PT_Vector2 = 3,
    PT_Vector3 = 4,
    PT_Quaternion = 5,
    PT_Color = 6,
    PT_ParamTypeCount = 7,
};

enum FEInterpType {
    FEInterp_Step = 0,
    FEInterp_Linear = 1,
    FEInterp_Unchanged = 2,
    FEInterp_MoveTo = 3,
    FEInterp_MoveToUnchanged = 4,
    FEInterp_TypeCount = 5,
};

enum FEInterpAction {
    FEAction_Clamp = 0,
    FEAction_Loop = 1,
    FEAction_PingPong = 2,
    FEAction_Mask = 0x7F,
    FEAction_AtRest = 0x80,  // no delta keys, and the value has been written
};

// Bytes of a value of each parameter type.
extern const unsigned char FEKeyTypeSize[PT_ParamTypeCount];
// 1 where a parameter type allows an interpolation type.
extern const unsigned char FEKeyInterpValid[PT_ParamTypeCount][FEInterp_TypeCount];
// The interpolation a new track of each parameter type gets.
extern const unsigned char FEKeyInterpDefault[PT_ParamTypeCount];

// The standard fields of an object's data block.
enum FEKeyTrack_Indices {
    FETrack_Color = 0,
    FETrack_Pivot,
    FETrack_Position,
    FETrack_Rotation,
    FETrack_Size,
    FETrack_UpperLeft,
    FETrack_LowerRight,
    FETrack_FrameNumber,
    FETrack_Color1 = FETrack_FrameNumber,
    FETrack_Color2,
    FETrack_Color3,
    FETrack_Color4,
    Num_BaseFETracks,
};
// Each field's offset in 32-bit words.
extern const unsigned char FETrackOffsets[Num_BaseFETracks];

class FEKeyNode : public FEMinNode {
public:
    FEKeyNode() : tTime(-1), Val{} {}
    static void* operator new(size_t size);
    static void operator delete(void* p);

    FEKeyNode* GetNextKey() const { return static_cast<FEKeyNode*>(next); }
    FEKeyNode* GetPrevKey() const { return static_cast<FEKeyNode*>(prev); }
    // The value as a type of at most four words (copied, so the words are never read through another type).
    template <typename T> T Get() const
    {
        static_assert(sizeof(T) <= sizeof(Val));
        T value;
        FEngMemCpy(&value, Val.Data, sizeof(T));
        return value;
    }
    template <typename T> void Set(const T& value)
    {
        static_assert(sizeof(T) <= sizeof(Val));
        FEngMemCpy(Val.Data, &value, sizeof(T));
    }

    long tTime;
    FEGenericVal Val;
};

class FEKeyTrack {
public:
    FEKeyTrack() : ParamType(0), ParamSize(0), InterpType(0), InterpAction(0), LongOffset(0), Length(0) {}
    FEKeyTrack(const FEKeyTrack& src) : FEKeyTrack() { *this = src; }
    // Drops its own keys, copies the header and the base key; shares a shared
    // source list, otherwise copies every delta key.
    FEKeyTrack& operator=(const FEKeyTrack& src);

    // t below 0 or no delta keys: the base key; else the first delta key at or after t, or the last.
    FEKeyNode* GetKeyAt(long t);
    // The same over the delta keys only; null without them.
    FEKeyNode* GetDeltaKeyAt(long t);
    FEKeyNode* GetFirstDeltaKey() const { return static_cast<FEKeyNode*>(DeltaKeys.GetHead()); }
    // Inserts by time, after keys of the same time (a shared list becomes private first).
    void InsertKey(FEKeyNode* key);
    // The delta key at exactly t, made when there is none.
    FEKeyNode* CreateKeyAt(long t);
    // Colour tracks: t = -1 sets the base, else the key at t gets colour - base. True when a key was made.
    bool SetKeyValueAt(long t, FEColor& colour);
    // The header fields and the base key of another track.
    void CopyHeader(const FEKeyTrack& src);
    // Appends a copy of each key of the list.
    void AppendKeyCopies(const FERefList& keys);
    // Turns a shared key list into a private copy.
    void MakeKeysPrivate();

    bool IsAtRest() const { return (InterpAction & FEAction_AtRest) != 0; }
    void SetAtRest() { InterpAction |= FEAction_AtRest; }
    void ClearAtRest() { InterpAction &= static_cast<unsigned char>(~FEAction_AtRest); }
    unsigned char GetAction() const { return InterpAction & FEAction_Mask; }

    unsigned char ParamType;
    unsigned char ParamSize;
    unsigned char InterpType;
    unsigned char InterpAction;
    unsigned long LongOffset : 8;  // the field's offset in the data block, in words
    unsigned long Length : 24;     // ticks
    FEKeyNode BaseKey;
    FERefList DeltaKeys;
};

class FEScript;
class FEObject;

// The track's field in the object's data block (the track must fit in it).
void* FEKeyTrackField(const FEKeyTrack* pTrack, const FEObject* pObj);
// Writes the track's value at t into the object's data block.
void FEKeyInterp(FEScript* pScript, unsigned char TrackNum, long t, FEObject* pObj);
void FEKeyInterp(FEKeyTrack* pTrack, long t, void* out);
// Skips a track at rest; marks a track without delta keys at rest once written.
void FEKeyInterpFast(FEKeyTrack* pTrack, long t, void* out);
// Step: the key in force at t, its bytes as stored.
void FEInterpNone(FEKeyTrack* pTrack, long t, void* out);
// Linear between the keys around t (clamped, looped or mirrored), added to the base.
void FEInterpLinear(FEKeyTrack* pTrack, long t, void* out);
