// The function-object frame of the animation runtime: record header, type
// enumeration, pose masks, attributes and the base function object whose
// virtual operations every channel, blender and combinator implements.
#pragma once

#include <cstdint>
#include <new>

#include "core/CoreTypes.h"

namespace QxGL4Anim {

struct AnimTypeId {
    // Every int is a value (a record's type id may be any 16-bit number).
    enum Type : int {
        ANIM_INVALID = -1,
        ANIM_RAWPOSE = 0,
        ANIM_RAWEVENT = 1,
        ANIM_RAWLINEAR = 2,
        ANIM_CYCLE = 3,
        ANIM_EVENTBLENDER = 4,
        ANIM_GRAFT = 5,
        ANIM_POSEBLENDER = 6,
        ANIM_POSEMIRROR = 7,
        ANIM_RUNBLENDER = 8,
        ANIM_TURNBLENDER = 9,
        ANIM_DELTALERP = 10,
        ANIM_DELTAQUAT = 11,
        ANIM_KEYLERP = 12,
        ANIM_KEYQUAT = 13,
        ANIM_PHASE = 14,
        ANIM_COMPOUND = 15,
        ANIM_RAWSTATE = 16,
        ANIM_DELTAQ = 17,
        ANIM_DELTAQFAST = 18,
        ANIM_DELTASINGLEQ = 19,
        ANIM_DELTAF3 = 20,
        ANIM_DELTAF1 = 21,
        ANIM_STATELESSQ = 22,
        ANIM_STATELESSF3 = 23,
        ANIM_TRELEVENT = 24,
        ANIM_POSEANIM = 25,
        ANIM_MAX = 26,
    };
    u16 mId;
};

// The bytes of a record from `offset` on, and those that follow its fixed
// fields: its variable part, in the image that holds the record. A pointer worked out from the record alone
// still points into the fixed fields as far as the optimiser is concerned
// (a round trip through an integer keeps that), and reading past them
// through it is undefined: GCC then took the frame loops of the raw linear
// channel for loops without effect and dropped their calls. Laundered, the
// address is the image's storage.
template <typename Record>
const char* RecordBytesAt(const Record* record, unsigned int offset)
{
    return std::launder(reinterpret_cast<const char*>(record) + offset);
}
template <typename Record>
char* RecordBytesAt(Record* record, unsigned int offset)
{
    return std::launder(reinterpret_cast<char*>(record) + offset);
}
template <typename Record>
const char* FollowingBytes(const Record* record)
{
    return RecordBytesAt(record, sizeof(Record));
}
template <typename Record>
char* FollowingBytes(Record* record)
{
    return RecordBytesAt(record, sizeof(Record));
}

// Header of every animation record in a bank.
struct AnimMemoryMap {
    AnimTypeId mAnimTypeId;
    u16 mTargetCheckSum;  // of the skeleton the animation was made for
};
static_assert(sizeof(AnimMemoryMap) == 4);

// Poses: 12 floats per bone (scale x, y, z and its fourth word; rotation
// quaternion x, y, z, w; translation x, y, z and a twelfth word).
constexpr int kPoseFloatsPerBone = 12;
constexpr int kPoseRotation = 4;
constexpr int kPoseTranslation = 8;

// 256 bones; a null mask selects every bone.
struct BoneMask {
    u32 mBits[8];

    bool GetBone(int bone) const { return (mBits[bone >> 5] >> (bone & 31)) & 1u; }
    void SetBone(int bone) { mBits[bone >> 5] |= 1u << (bone & 31); }
};

inline bool IsBoneSelected(const BoneMask* mask, int bone) { return mask == nullptr || mask->GetBone(bone); }

struct AnimStat {
    int mNumEvals;
    int mNumDeltaSums;
    int mNumFrames;
    int mNumFnCreates;
    int mNumCycles;
};

struct PhaseValue {
    float mAngle;
};

struct Event {
    int eventId;
    float triggerTime;
    float duration;
    float parameter;
};

class EventHandler {
public:
    // Called for each event an evaluation passes; `data` is the caller's
    // extra data (raw events) or the event's parameters (compact events).
    // The result is not looked at.
    virtual bool HandleEvent(const Event& event, void* data, float currentTime)
    {
        return (void)event, (void)data, (void)currentTime, false;
    }
    virtual ~EventHandler() {}
    EventHandler* mpSuccessor = nullptr;  // next handler of the chain
};

// Handler tables are indexed by event id and hold this many entries; a
// bank whose events name a larger id is refused at load.
constexpr int kNumEventHandlers = 64;

// The state a state channel unpacks its fields into: a block of bytes the
// caller lays out; fields lie within its first kStateBytes bytes.
constexpr int kStateBytes = 80;
struct State {
    unsigned char mBytes[kStateBytes];
};

// A caller's test of a state.
struct StateTest {
    virtual bool Matches(const State& state) const = 0;
    virtual ~StateTest() {}
};

// The input of the run blender's phase match (RunBlender.h).
struct MatchPhaseInput;
struct PhaseChan;  // PhaseChannel.h
struct PosePaletteBank;

enum AttributeId : u16 {
    FPS = 1,  // the record's frame rate, frames per second (one byte)
};

struct Attribute {
    AttributeId mId;
    u16 mSize;
    u32 mData;  // a value of up to four bytes is kept here
};
static_assert(sizeof(Attribute) == 8);

// Attributes of a record, sorted by ascending id.
struct AttributeBlock {
    int mNumAttributes;
    // Then the mNumAttributes attributes.
    const Attribute* Attributes() const { return reinterpret_cast<const Attribute*>(this + 1); }

    const Attribute* FindAttribute(AttributeId id) const;
    bool GetAttribute(AttributeId id, void*& data) const;
};

struct AttributeMetaData {
    const char* mName;
    u16 mPad;
    u16 mType;
    u16 mSize;
    AttributeId mId;
};

struct AttributeDictionary {
    int mNumUserAttributes;
    AttributeMetaData* mUserAttributes;

    static const AttributeMetaData mReservedAttributeMetaData;  // "FPS"
};

class FnAnimSuper {
public:
    virtual ~FnAnimSuper() {}
};

// Function objects come from the runtime's pool or live in bank images; the
// in-bank ones have 16 bytes before their record (pose animations), so the
// object is its dispatch word, its type and its record.
class FnAnim : public FnAnimSuper {
public:
    typedef AnimTypeId::Type Type;

    // Statistics are not kept in this game.
    static constexpr AnimStat* mStat = nullptr;
    // A step back within a bin subtracts delta rows; false reloads the bin
    // and adds forward. Nothing in the game changes it.
    static bool gReverseDeltaSumEnabled;

    explicit FnAnim(Type type) : mType(type) {}

    virtual u16 GetTargetCheckSum() { return 0; }
    virtual void UseFPS(bool) {}
    virtual void Eval(float previousTime, float currentTime, float* out) { (void)previousTime, (void)currentTime, (void)out; }
    virtual bool GetLength(float&) { return false; }
    virtual bool FindMatchTime(const MatchPhaseInput&, float&) { return false; }
    virtual bool EvalSQT(float, float*, const BoneMask*) { return false; }
    virtual bool EvalPhase(float, PhaseValue&) { return false; }
    virtual bool EvalVel2D(float, float*) { return false; }
    virtual bool EvalEvent(float, float, EventHandler**, void*) { return false; }
    virtual bool EvalWeights(float, float*) { return false; }
    virtual bool EvalState(float, State*) { return false; }
    virtual bool EvalPose(float, const PosePaletteBank*, float*) { return false; }
    virtual bool FindTime(const StateTest&, float, float&) { return false; }
    virtual PhaseChan* GetPhaseChan() { return nullptr; }
    virtual const AttributeBlock* GetAttributes() { return nullptr; }

    // A one-byte attribute of the record; false (value untouched) when absent.
    bool GetAttribute(AttributeId id, unsigned char& value);

    Type mType;
};

// Base of every function object that reads one bank record.
class FnAnimMemoryMap : public FnAnim {
public:
    explicit FnAnimMemoryMap(Type type) : FnAnim(type) {}

    u16 GetTargetCheckSum() override { return mpAnim ? mpAnim->mTargetCheckSum : 0; }

    virtual void SetAnimMemoryMap(AnimMemoryMap* anim) { mpAnim = anim; }
    virtual AnimMemoryMap* GetAnimMemoryMap() { return mpAnim; }
    virtual const AnimMemoryMap* GetAnimMemoryMap() const { return mpAnim; }

    AnimMemoryMap* mpAnim = nullptr;
};
static_assert(sizeof(FnAnimMemoryMap) == 12, "an in-bank object leaves room for its own fields");

}  // namespace QxGL4Anim
