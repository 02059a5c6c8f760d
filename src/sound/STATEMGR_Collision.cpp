// The collision manager: which collisions win a state.
#include "sound/StateManagers.h"

#include "main/TimeManager.h"
#include "sound/CollisionEvent.h"
#include "sound/SoundStates.h"

namespace {

using Sound::CollisionEvent;

// Builds a pool of collision states on entering the world and decides, for each new collision
// event, which state may play it. GetFreeState first drops a repeat of a recent hit, then asks the
// base class for a free state, and at last ranks the attached events and detaches the weakest if
// the newcomer outranks it. The events held by the attached states are the record that both the
// repeat test and the ranking read.
constexpr int kCollisionObjects = 0x1;
constexpr float kRepeatWindow = 0.25f;  // seconds within which one pair's soft hit is not played again
constexpr int kSoftIntensity = 70;
constexpr int kHardIntensity = 100;
constexpr int kNoPriority = 11;  // above every priority

bool SamePair(const CollisionEvent& a, const CollisionEvent& b)
{
    // The roles may be swapped between two events, so A hitting B matches B hitting A.
    return (a.mActor == b.mActor && a.mActee == b.mActee) || (a.mActor == b.mActee && a.mActee == b.mActor);
}

float SecondsSince(const Timer& then)
{
    Timer age;
    age.mOSTime = TimeManager::WorldTimer.mOSTime - then.mOSTime;
    return age.GetSeconds();
}

// A recent soft smokable hit of the same pair is still playing: this one is not heard.
bool RepeatsAPlayingHit(const CSTATEMGR_Base& manager, const CollisionEvent& event)
{
    for (const CSTATE_Base* s = manager.m_pHeadStateObj; s != nullptr; s = s->m_pNextState) {
        if (!s->bIsAttached) continue;
        const CollisionEvent* e = static_cast<const CSTATE_Collision*>(s)->m_pCollisionEvent;
        if (e == nullptr || SecondsSince(e->CollisionTime) > kRepeatWindow) continue;
        if ((e->Description & CollisionEvent::kSmokable) == 0 || (e->Description & CollisionEvent::kScrape) != 0)
            continue;
        // Against a playing hit of 50, a new 60 from the same pair is dropped and a new 90 is
        // heard; against one of 80, both are dropped.
        if ((event.Intensity <= kSoftIntensity || e->Intensity >= kSoftIntensity) && SamePair(event, *e)) return true;
    }
    return false;
}

}  // namespace

// The flags are tested in order, so kEvent decides before kPrimary, and kPrimary before kCar,
// whatever else is set. Results run from 3 to 10, and kNoPriority has to stay above them. An
// intensity of 100 is not yet hard: a primary wall hit gives 8 at 100 and 9 at 101.
int GetCollisionPriority(CollisionEvent* event)
{
    const unsigned int flags = event->Description;
    const bool hard = event->Intensity > kHardIntensity;
    const bool wall = (flags & (CollisionEvent::kWall | CollisionEvent::kWallLike)) != 0;
    const bool smokable = (flags & CollisionEvent::kSmokable) != 0;
    if (flags & CollisionEvent::kEvent) return 10;
    if (flags & CollisionEvent::kPrimary) {
        if (wall) return hard ? 9 : 8;
        if (smokable) return hard ? 7 : 6;
        return 7;
    }
    if (flags & CollisionEvent::kCar) {
        if (wall) return hard ? 6 : 5;
        if (smokable) return hard ? 5 : 4;
        return 4;
    }
    if (smokable && (flags & CollisionEvent::kWall)) return hard ? 4 : 3;
    return 3;
}

void CSTATEMGR_Collision::EnterWorld(eSndGameMode mode)
{
    const Attrib::Gen::audio_lod* lod = SoundLodAttributes();
    const int count = ClampStateCount(lod != nullptr ? lod->MaxCollisions() : 0, kMaxStatesPerManager, "MaxCollisions");
    for (int i = 0; i < count; ++i)
        if (CSTATE_Base* state = CreateState(0, 0)) state->Setup(kCollisionObjects);
    CSTATEMGR_Base::EnterWorld(mode);
}

CSTATE_Base* CSTATEMGR_Collision::GetFreeState(void* thing)
{
    auto* event = static_cast<CollisionEvent*>(thing);
    if (event == nullptr) return CSTATEMGR_Base::GetFreeState(thing);
    // Tested before a state is sought, so a repeat neither takes a free slot nor pushes another
    // sound out.
    if ((event->Description & CollisionEvent::kSmokable) != 0 && RepeatsAPlayingHit(*this, *event)) return nullptr;
    if (CSTATE_Base* free = CSTATEMGR_Base::GetFreeState(thing)) return free;
    // Every state busy: the lowest-priority sound gives way to a higher one.
    CSTATE_Base* lowest = nullptr;
    int lowestPriority = kNoPriority;
    for (CSTATE_Base* s = m_pHeadStateObj; s != nullptr; s = s->m_pNextState) {
        CollisionEvent* e = static_cast<CSTATE_Collision*>(s)->m_pCollisionEvent;
        if (!s->bIsAttached || e == nullptr) continue;
        const int p = GetCollisionPriority(e);
        // The strict comparison leaves a tie with the state nearer the head of the list.
        if (p < lowestPriority) {
            lowest = s;
            lowestPriority = p;
        }
    }
    // With states at 8, 4 and 4, an event of 6 takes over the first 4, while another event of 4 is
    // refused.
    if (lowest == nullptr || GetCollisionPriority(event) <= lowestPriority) return nullptr;
    lowest->Detach();
    return lowest;
}
