// The function-object classes by type.
#include "anim/qxgl4/FnAnimFactory.h"

#include <new>
#include <type_traits>

#include "anim/qxgl4/Combinators.h"
#include "anim/qxgl4/CompoundChannel.h"
#include "anim/qxgl4/DeltaChannels.h"
#include "anim/qxgl4/DeltaFloatChannels.h"
#include "anim/qxgl4/DeltaQuatChannels.h"
#include "anim/qxgl4/DeltaSingleQChannel.h"
#include "anim/qxgl4/EventChannels.h"
#include "anim/qxgl4/MemoryPoolManager.h"
#include "anim/qxgl4/PoseAnim.h"
#include "anim/qxgl4/PhaseChannel.h"
#include "anim/qxgl4/PoseBlender.h"
#include "anim/qxgl4/RawLinearChannel.h"
#include "anim/qxgl4/RawPoseChannel.h"
#include "anim/qxgl4/RawStateChannel.h"
#include "anim/qxgl4/RunBlender.h"
#include "anim/qxgl4/StatelessChannels.h"
#include "anim/qxgl4/TurnBlender.h"

namespace QxGL4Anim {

// Holds the address of a one-byte allocation made at start-up; the functions here work from the
// constant table and never read it.
void* FnAnimFactory::mpFactory = nullptr;

namespace {
// What the pool needs to make one type. A value-initialised entry has size 0 and no constructor,
// which marks a type the pool cannot make.
struct ClassOfType {
    u32 size;
    FnAnim* (*construct)(void* block);
    bool readsRecord;
};

// Fills an entry from the class itself, so size and constructor cannot disagree. The lambda
// captures nothing and so converts to a plain function pointer; T must be default constructible
// and derive from FnAnim.
template <typename T>
constexpr ClassOfType Class()
{
    return {sizeof(T), [](void* block) -> FnAnim* { return new (block) T(); }, std::is_base_of_v<FnAnimMemoryMap, T>};
}

// Indexed directly by type id, so the order must follow the enumeration and a type without a pool
// class still needs its empty entry. Leaving one out would shift every later type onto the wrong
// class.
const ClassOfType kClasses[AnimTypeId::ANIM_TRELEVENT + 1] = {
    Class<FnRawPoseChannel>(),    // ANIM_RAWPOSE
    Class<FnRawEventChannel>(),   // ANIM_RAWEVENT
    Class<FnRawLinearChannel>(),  // ANIM_RAWLINEAR
    Class<FnCycle>(),             // ANIM_CYCLE
    Class<FnEventBlender>(),      // ANIM_EVENTBLENDER
    Class<FnGraft>(),             // ANIM_GRAFT
    Class<FnPoseBlender>(),       // ANIM_POSEBLENDER
    Class<FnPoseMirror>(),        // ANIM_POSEMIRROR
    Class<FnRunBlender>(),        // ANIM_RUNBLENDER
    Class<FnTurnBlender>(),       // ANIM_TURNBLENDER
    Class<FnDeltaLerpChan>(),     // ANIM_DELTALERP
    Class<FnDeltaQuatChan>(),     // ANIM_DELTAQUAT
    Class<FnKeyLerpChan>(),       // ANIM_KEYLERP
    Class<FnKeyQuatChan>(),       // ANIM_KEYQUAT
    Class<FnPhaseChan>(),         // ANIM_PHASE
    Class<FnCompoundChannel>(),   // ANIM_COMPOUND
    Class<FnRawStateChan>(),      // ANIM_RAWSTATE
    Class<FnDeltaQ>(),            // ANIM_DELTAQ
    Class<FnDeltaQFast>(),        // ANIM_DELTAQFAST
    Class<FnDeltaSingleQ>(),      // ANIM_DELTASINGLEQ
    Class<FnDeltaF3>(),           // ANIM_DELTAF3
    Class<FnDeltaF1>(),           // ANIM_DELTAF1
    {}, {},                       // stateless Q and F3 live in their banks
    Class<FnTrelEventChannel>(),  // ANIM_TRELEVENT
};
}  // namespace

// The range test also covers ANIM_INVALID and ids past the table, such as ANIM_POSEANIM, which
// give 0 like the empty entries.
u32 FnAnimFactory::GetObjectSize(FnAnim::Type type)
{
    return (type >= 0 && type <= AnimTypeId::ANIM_TRELEVENT) ? kClasses[type].size : 0;
}

// Must be true before a new object is cast to FnAnimMemoryMap; for a combinator that does not
// derive from it, the cast would be invalid.
bool FnAnimFactory::ReadsRecord(FnAnim::Type type)
{
    return type >= 0 && type <= AnimTypeId::ANIM_TRELEVENT && kClasses[type].readsRecord;
}

// Does no checks: the type must have a non-zero GetObjectSize, and the block must hold that many
// bytes. NewFnAnimAux tests the size before it gets here.
FnAnim* FnAnimFactory::Construct(FnAnim::Type type, void* block) { return kClasses[type].construct(block); }

// Dispatches on the id stored in the record itself. Types without a case, unknown ids included,
// are left as they are.
void FnAnimFactory::InitAnimMemoryMap(AnimMemoryMap* anim)
{
    switch (anim->mAnimTypeId.mId) {
    case AnimTypeId::ANIM_RAWPOSE:
        RawPoseChannel::InitAnimMemoryMap(anim);
        break;
    case AnimTypeId::ANIM_COMPOUND:
        CompoundChannel::InitAnimMemoryMap(anim);
        break;
    case AnimTypeId::ANIM_STATELESSQ:
        StatelessQ::InitAnimMemoryMap(anim);
        break;
    case AnimTypeId::ANIM_STATELESSF3:
        StatelessF3::InitAnimMemoryMap(anim);
        break;
    case AnimTypeId::ANIM_POSEANIM:
        PoseAnim::InitAnimMemoryMap(anim);
        break;
    default:
        break;
    }
}

}  // namespace QxGL4Anim
