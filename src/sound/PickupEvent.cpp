// Pick-up events: what the collection lets play, the player number, the
// hand-over to a free pick-up state and the references of holder and state.
#include "sound/PickupEvent.h"

#include "attrib/gen/AttribGen.h"
#include "core/Korb.hpp"
#include "core/math/bCoordSys.h"
#include "database/DALManager.h"
#include "main/Startup.h"
#include "sim/interfaces/IPlayer.h"
#include "sim/interfaces/ISimable.h"
#include "sound/CollisionEvent.h"
#include "sound/STATEMGR_Base.h"
#include "sound/STATE_Base.h"
#include "sound/ZubSound.h"

namespace zyl { namespace Audio {

namespace {

using Attrib::Gen::audio_pickup;

constexpr int kDalNumLocalRacers = 3009;

bool IsPositional(int type)
{
    return type == eAudioPickupEventType_PositionalSingleShot || type == eAudioPickupEventType_PositionalPersistent;
}

// Null without a sound system or without a manager in that slot; Play treats either as having no
// free state.
CSTATEMGR_Base* PickupStates()
{
    return g_pZubSound != nullptr ? g_pZubSound->m_pStateMgr[eMM_PICKUP] : nullptr;
}

}  // namespace

// The event starts with mRefCount at 1, which belongs to whoever constructed it. The player number
// is worked out once here and is not refreshed by later updates.
PickupEvent::PickupEvent(const AudioEventParams& params, eAudioPickupEventType type, int qumsId, float volume)
    : AudioEvent(params), mType(type), mQumsId(qumsId), mfVolume(volume)
{
    GetPlayerParams(params.pPickupOwner, mPlayerId);
}

void PickupEvent::PlaySingleShotPickup(const unsigned long& key, ISimable* owner)
{
    if (owner == nullptr) return;
    const UMath::Vector3& p = owner->GetPosition();
    UMath::Vector3 v{0.0f, 0.0f, 0.0f};
    // The velocity is zeroed beforehand, so an owner that leaves it untouched counts as standing
    // still.
    owner->GetLinearVelocity(v);
    AudioEventParams params;
    params.position = bVector3(p.x, p.y, p.z);
    params.velocity = bVector3(v.x, v.y, v.z);
    params.attribKey = key;
    params.pPickupOwner = owner;
    params.magnitude = 0.0f;
    // A persistent sound keeps its state's reference and plays on until the state is taken.
    if (AudioEvent* event = CreateInstance(audio_pickup::ClassKey(), params)) event->ReleaseRef();
}

// Runs its refusals before allocating, so a disabled, non-player or too distant sound costs no
// event. A null result does not mean silence: a one-shot that a state took also returns null,
// because its caller has nothing to hold.
AudioEvent* PickupEvent::Play(const AudioEventParams& params)
{
    // Without the sound system there is nothing to play on: as with sound off.
    if (!IsSoundEnabled || g_pZubSound == nullptr) return nullptr;
    const audio_pickup pickupAttrib(static_cast<unsigned int>(params.attribKey), 0);
    xcoreAssertMsg(pickupAttrib.IsValid(), "%s", "pickupAttrib.IsValid()");
    if (pickupAttrib.Disable()) return nullptr;
    ISimable* owner = params.pPickupOwner;
    if (!pickupAttrib.PlayForNonPlayers() && (owner == nullptr || !owner->IsPlayer())) return nullptr;

    const int type = pickupAttrib.EventType();
    // The type comes from data, so its range is checked before the cast to the enum.
    if (type < 0 || type >= eAudioPickupEventType_Max) {
        xcoreAssertMsg(false, "%s", "false");
        return nullptr;
    }
    if (IsPositional(type) && DistanceToView(params.position) > kMaxDistance) return nullptr;

    auto* event = new (kMemCategory_Audio, "PickupEvent", 1)
        PickupEvent(params, static_cast<eAudioPickupEventType>(type), pickupAttrib.QUMS_Id(), pickupAttrib.Volume());
    if (event == nullptr) return nullptr;
    bool taken = false;
    if (CSTATEMGR_Base* states = PickupStates()) {
        if (CSTATE_Base* state = states->GetFreeState(event)) {
            state->Attach(event);
            ++event->mRefCount;  // the state's
            taken = true;
        }
    }
    // The count is 1 after construction and 2 once a state has taken the event. A one-shot drops
    // back to 1 and lives on through its state; an event nobody took drops to 0 and deletes itself
    // here. A persistent event returns with 2, one for the state and one for the caller.
    if (!taken || !event->IsPersistent()) {
        event->ReleaseRef();
        return nullptr;
    }
    return event;
}

float PickupEvent::DistanceToView(const bVector3& position)
{
    bVector3 world;
    // The point is in the simulation frame and must be converted before it is measured against the
    // cameras.
    bConvertFromVesk(world, position);
    return Sound::DistanceToView(&world);
}

// The result is 0 unless the owner is a player and the local racer count is 3 or 4. Settings index
// 1 gives 3 with three racers and 2 with four.
void PickupEvent::GetPlayerParams(ISimable* owner, int& playerId)
{
    playerId = 0;
    IPlayer* player = owner != nullptr ? owner->GetPlayer() : nullptr;
    if (player == nullptr || !owner->IsPlayer()) return;
    const int index = player->GetSettingsIndex();
    int racers = 0;
    DALManager::Get().GetInt(kDalNumLocalRacers, racers);
    if (racers == 3)
        playerId = index + 2;
    else if (racers == 4)
        playerId = index + 1;
}

// May delete the event, so the caller must not use it after giving up its reference.
void PickupEvent::ReleaseRef()
{
    bAssertMsg(mRefCount > 0, "%s", "mRefCount");
    if (--mRefCount == 0) delete this;
}

void PickupEvent::Release()
{
    bAssertMsg(mRefCount > 0, "%s", "mRefCount");
    // Set before the reference goes, since ReleaseRef may delete the event. If the state still
    // holds its reference, the event survives with the flag set.
    mbStopped = true;
    ReleaseRef();
}

namespace {
// The only product of the audio_pickup class.
AudioEvent::Prototype gPickupPrototype(audio_pickup::ClassKey(), PickupEvent::Play);
}  // namespace

}}  // namespace zyl::Audio
