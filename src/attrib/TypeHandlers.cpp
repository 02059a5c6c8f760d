// Type handlers of the referencing value types and their lookup table.
#include "attrib/TypeHandlers.h"

#include "attrib/AttribUserTypes.h"

#include <cstddef>
#include <cstring>

namespace Attrib {

namespace {
// Copies and releases attribute values that hold collection references, which a plain byte copy
// would leave wrongly counted. Assign replaces the target's reference along with the plain fields,
// and Destruct and Clean both drop the collection the reference has resolved. TypeDesc::Lookup
// searches kTypeHandlerIds and returns the entry of kTypeHandlers at the same index.
// kResolvedSlots follows that order too, so the three tables must change together.
template <typename T>
T& As(void* p)
{
    // The cast is unchecked: the caller must pass a value of the very type this handler is bound
    // to.
    return *static_cast<T*>(p);
}
template <typename T>
const T& As(const void* p)
{
    return *static_cast<const T*>(p);
}
}  // namespace

// TrafficPatternRecord: the reference, the spawn interval, the count limit and the chance.
void TrafficPatternRecord_TypeHandler::Construct(void*, const void*) {}
// Only the reference is given back. The record's storage and its plain fields stay as they are.
void TrafficPatternRecord_TypeHandler::Destruct(void* target) { As<TrafficPatternRecord>(target).mVehicle.Clean(); }
void TrafficPatternRecord_TypeHandler::Clean(void* target) { As<TrafficPatternRecord>(target).mVehicle.Clean(); }
void TrafficPatternRecord_TypeHandler::Assign(void* target, const void* source)
{
    TrafficPatternRecord& t = As<TrafficPatternRecord>(target);
    const TrafficPatternRecord& s = As<TrafficPatternRecord>(source);
    // RefSpec's assignment also releases what the target held, so the target must already be a
    // zeroed or live record. In raw memory a stray word would be released as a collection.
    t.mVehicle = s.mVehicle;
    t.SpawnInterval = s.SpawnInterval;
    t.MaxCount = s.MaxCount;
    t.Chance = s.Chance;
}

// The handlers do not set kConstruct, so TypeDesc::Construct zeroes the value instead of calling
// this. All zeroes is a valid empty reference: no keys and no resolved collection.
void EffectLinkageRecord_TypeHandler::Construct(void*, const void*) {}
void EffectLinkageRecord_TypeHandler::Destruct(void* target) { Clean(target); }
void EffectLinkageRecord_TypeHandler::Clean(void* target)
{
    // Each of the two references owns its own count, even when both resolve to the same
    // collection, so both must be cleaned.
    As<EffectLinkageRecord>(target).mSurface.Clean();
    As<EffectLinkageRecord>(target).mEffect.Clean();
}
void EffectLinkageRecord_TypeHandler::Assign(void* target, const void* source)
{
    EffectLinkageRecord& t = As<EffectLinkageRecord>(target);
    const EffectLinkageRecord& s = As<EffectLinkageRecord>(source);
    t.mSurface = s.mSurface;
    t.mEffect = s.mEffect;
    t.mMinSpeed = s.mMinSpeed;
    t.mMaxSpeed = s.mMaxSpeed;
}

void AICollisionReactionRecord_TypeHandler::Construct(void*, const void*) {}
void AICollisionReactionRecord_TypeHandler::Destruct(void* target) { Clean(target); }
void AICollisionReactionRecord_TypeHandler::Clean(void* target) { As<AICollisionReactionRecord>(target).Reaction.Clean(); }
void AICollisionReactionRecord_TypeHandler::Assign(void* target, const void* source)
{
    AICollisionReactionRecord& t = As<AICollisionReactionRecord>(target);
    const AICollisionReactionRecord& s = As<AICollisionReactionRecord>(source);
    t.Goal = s.Goal;
    t.Reaction = s.Reaction;
}

void Attrib_RefSpec_TypeHandler::Construct(void*, const void*) {}
void Attrib_RefSpec_TypeHandler::Destruct(void* target) { Clean(target); }
void Attrib_RefSpec_TypeHandler::Clean(void* target) { As<RefSpec>(target).Clean(); }
void Attrib_RefSpec_TypeHandler::Assign(void* target, const void* source)
{
    // Copies both keys and shares the source's resolved collection, for which the target takes a
    // reference of its own.
    As<RefSpec>(target) = As<RefSpec>(source);
}

void CollisionStream_TypeHandler::Construct(void*, const void*) {}
void CollisionStream_TypeHandler::Destruct(void* target) { Clean(target); }
void CollisionStream_TypeHandler::Clean(void* target) { As<CollisionStream>(target).StreamMoment.Clean(); }
void CollisionStream_TypeHandler::Assign(void* target, const void* source)
{
    CollisionStream& t = As<CollisionStream>(target);
    const CollisionStream& s = As<CollisionStream>(source);
    t.StreamMoment = s.StreamMoment;
    t.Threshold = s.Threshold;
}

void TireEffectRecord_TypeHandler::Construct(void*, const void*) {}
void TireEffectRecord_TypeHandler::Destruct(void* target) { Clean(target); }
void TireEffectRecord_TypeHandler::Clean(void* target) { As<TireEffectRecord>(target).mEmitter.Clean(); }
void TireEffectRecord_TypeHandler::Assign(void* target, const void* source)
{
    TireEffectRecord& t = As<TireEffectRecord>(target);
    const TireEffectRecord& s = As<TireEffectRecord>(source);
    t.mEmitter = s.mEmitter;
    t.mMinSpeed = s.mMinSpeed;
    t.mMaxSpeed = s.mMaxSpeed;
}

// The target forgets its resolved collection and takes the key only.
void Attrib_Gen_ClassRefSpec_rewardpackages_TypeHandler::Construct(void*, const void*) {}
void Attrib_Gen_ClassRefSpec_rewardpackages_TypeHandler::Destruct(void* target) { Clean(target); }
void Attrib_Gen_ClassRefSpec_rewardpackages_TypeHandler::Clean(void* target)
{
    As<Gen_ClassRefSpec_rewardpackages>(target).Clean();
}
void Attrib_Gen_ClassRefSpec_rewardpackages_TypeHandler::Assign(void* target, const void* source)
{
    Gen_ClassRefSpec_rewardpackages& t = As<Gen_ClassRefSpec_rewardpackages>(target);
    // Without this the old pointer would go on answering for the new key, because GetCollection
    // looks up only while the pointer is null.
    t.Clean();
    t.mCollectionKey = As<Gen_ClassRefSpec_rewardpackages>(source).mCollectionKey;
}

// The handlers carry the bits kDestruct | kAssign | kClean, 0x02 | 0x04 | 0x08 = 0x0E.
TrafficPatternRecord_TypeHandler TrafficPatternRecord_singleton;
EffectLinkageRecord_TypeHandler EffectLinkageRecord_singleton;
AICollisionReactionRecord_TypeHandler AICollisionReactionRecord_singleton;
Attrib_RefSpec_TypeHandler Attrib_RefSpec_singleton;
CollisionStream_TypeHandler CollisionStream_singleton;
TireEffectRecord_TypeHandler TireEffectRecord_singleton;
Attrib_Gen_ClassRefSpec_rewardpackages_TypeHandler Attrib_Gen_ClassRefSpec_rewardpackages_singleton;

// Breadth-first order of the balanced search tree over the keys.
const unsigned int kTypeHandlerIds[kTypeHandlerCount] = {
    0x600994C4,  // TrafficPatternRecord
    0x341F03A0,  // EffectLinkageRecord
    0xAA229CD7,  // AICollisionReactionRecord
    0x2B936EB7,  // Attrib::RefSpec
    0x57D382C9,  // CollisionStream
    0x681D219C,  // TireEffectRecord
    0xCCFA57DD,  // class reference of rewardpackages
};

namespace {
// Where each handled type (in the order of kTypeHandlerIds) keeps the
// collections its references resolve to.
struct ResolvedSlots {
    // Number of offsets in use. The rest of mOffset is zero and is not read; a type with three
    // references would need a longer array.
    unsigned int mCount;
    unsigned int mOffset[2];
};
// With 4-byte pointers this is 8, behind the two keys. A RefSpec at offset 0x10 of a record would
// have its slot at 0x18.
constexpr unsigned int kRefSpecSlot = offsetof(RefSpec, mCollectionPtr);
const ResolvedSlots kResolvedSlots[kTypeHandlerCount] = {
    {1, {offsetof(TrafficPatternRecord, mVehicle) + kRefSpecSlot}},
    {2, {offsetof(EffectLinkageRecord, mSurface) + kRefSpecSlot, offsetof(EffectLinkageRecord, mEffect) + kRefSpecSlot}},
    {1, {offsetof(AICollisionReactionRecord, Reaction) + kRefSpecSlot}},
    {1, {kRefSpecSlot}},
    {1, {offsetof(CollisionStream, StreamMoment) + kRefSpecSlot}},
    {1, {offsetof(TireEffectRecord, mEmitter) + kRefSpecSlot}},
    {1, {offsetof(Gen_ClassRefSpec_rewardpackages, mCollectionPtr)}},
};
}  // namespace

bool HoldsNoResolvedCollection(unsigned int typeKey, const void* value)
{
    for (unsigned int i = 0; i < kTypeHandlerCount; ++i) {
        if (kTypeHandlerIds[i] != typeKey) continue;
        for (unsigned int s = 0; s < kResolvedSlots[i].mCount; ++s) {
            unsigned int word = 0;
            // Copied as raw bytes, so the value needs no particular alignment. The length of 4
            // relies on 4-byte pointers.
            std::memcpy(&word, static_cast<const char*>(value) + kResolvedSlots[i].mOffset[s], 4);
            // One filled slot is enough to fail the value: Clean would later release that word as
            // if it were a counted collection.
            if (word != 0) return false;
        }
    }
    return true;
}

// Entry i serves the type kTypeHandlerIds[i]; key 0x2B936EB7 at index 3 gets
// Attrib_RefSpec_singleton. If the orders differed, a value would be cast to the wrong record
// type.
ITypeHandler* const kTypeHandlers[kTypeHandlerCount] = {
    &TrafficPatternRecord_singleton, &EffectLinkageRecord_singleton,    &AICollisionReactionRecord_singleton,
    &Attrib_RefSpec_singleton,       &CollisionStream_singleton,        &TireEffectRecord_singleton,
    &Attrib_Gen_ClassRefSpec_rewardpackages_singleton,
};

}  // namespace Attrib
