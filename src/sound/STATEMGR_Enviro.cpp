// The environment manager: world objects near the players get a state.
#include "sound/StateManagers.h"

#include "gameplay/GWorldSoundTags.h"
#include "sound/world/AudioWorldAnim.h"
#include "sound/SndCamera.h"
#include "sound/SoundStates.h"
#include "sound/sfxctl/ZubSndUtil.h"

namespace {

// Binds sound states to world objects and animated objects while a player's car is near, and
// releases them when no car is. Each update walks both object sources, detaches bound states that
// are out of range and attaches free ones to objects that came into range, before the base class
// updates the states. Distances are measured from the car positions in SndCamera, so those must be
// refreshed first.
constexpr int kWorldObjectObjects = 0x1;
constexpr float kWorldObjectRangeSquared = 4900.0f;     // 70 m
constexpr float kAnimatedObjectRangeSquared = 40000.0f;  // 200 m

// Compares squared distances, which spares a square root: a car 60 m away gives 3600, below 4900,
// while one at exactly 70 m is already out. With no players the answer is false.
bool NearAPlayer(const bVector3* position, float rangeSquared)
{
    for (int i = 0; i < SndCamera::NumPlayers && i < SndCamera::kMaxPlayers; ++i)
        if (DistSqrdBetween(position, &SndCamera::m_v3WorldCarPos[i]) < rangeSquared) return true;
    return false;
}

}  // namespace

void CSTATEMGR_Enviro::EnterWorld(eSndGameMode mode)
{
    const Attrib::Gen::audio_lod* lod = SoundLodAttributes();
    const int count =
        ClampStateCount(lod != nullptr ? lod->MaxWorldObjects() : 0, kMaxStatesPerManager, "MaxWorldObjects");
    for (int i = 0; i < count; ++i)
        if (CSTATE_Base* state = CreateState(0, 0)) state->Setup(kWorldObjectObjects);
    CSTATEMGR_Base::EnterWorld(mode);
}

void CSTATEMGR_Enviro::UpdateParams(float dt)
{
    // Without a player every object would count as out of range; returning here leaves bound
    // states as they are and skips the base update too.
    if (SndCamera::NumPlayers < 1) return;
    // World objects go first and so get the free states ahead of the animated ones, which draw on
    // the same pool.
    UpdateWorldObjects();
    UpdatedWorldAnimObjects();
    CSTATEMGR_Base::UpdateParams(dt);
}

void CSTATEMGR_Enviro::UpdateWorldObjects()
{
    const GAudioObjectManager* objects = GAudioObjectManager::Get();
    if (objects == nullptr) return;
    for (int i = 0;; ++i) {
        AudioWorldObject* object = objects->GetAudioObject(i);
        // The first null marks the end of the objects, so the loop needs no count.
        if (object == nullptr) return;
        const bool inRange = NearAPlayer(&object->mPos, kWorldObjectRangeSquared);
        CSTATE_Base* bound = GetStateObj(static_cast<void*>(object));
        if (bound != nullptr) {
            if (!inRange) bound->Detach();
            continue;
        }
        if (!inRange) continue;
        // When no state is free the object is passed over and tried again on the next update.
        if (auto* state = static_cast<CSTATE_WorldObject*>(GetFreeState(object))) {
            // The type and the animated flag are set before Attach, since the base Attach already
            // initialises controllers and requests data. Both walks write the flag because a
            // reused state may have served the other kind.
            state->mSndType = object->mType;
            state->mIsAnimated = false;
            state->Attach(&object->mPos);
        }
    }
}

void CSTATEMGR_Enviro::UpdatedWorldAnimObjects()
{
    AudioWorldAnim* table = AudioWorldAnim::Get();
    for (int i = 0; i < table->mNumObj; ++i) {
        const sAudioAnimatedObject& entry = table->mObjects[i];
        if (entry.Position == nullptr) continue;
        bVector3* position = entry.Position;
        const bool inRange = NearAPlayer(position, kAnimatedObjectRangeSquared);
        // The position pointer identifies the object: the same pointer is looked up here and
        // handed to Attach below.
        CSTATE_Base* bound = GetStateObj(static_cast<void*>(position));
        if (bound != nullptr) {
            if (!inRange) bound->Detach();
            continue;
        }
        if (!inRange) continue;
        if (auto* state = static_cast<CSTATE_WorldObject*>(GetFreeState(position))) {
            state->mSndAnimatedType = entry.Type;
            state->mIsAnimated = true;
            state->Attach(position);
        }
    }
}
