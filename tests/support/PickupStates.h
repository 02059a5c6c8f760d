// The sound system's own pick-up states for a scope: a fresh sound system
// root with a few states in its pick-up slot, so that the pick-up sounds game
// code asks for are handed to a state as in a race. The states have no sound
// objects: what a state holds is what would play.
#pragma once

#include "attrib/AttribHash.h"
#include "sound/PickupEvent.h"
#include "sound/SoundStates.h"
#include "sound/StateManagers.h"
#include "support/TestSound.h"

class PickupStates {
public:
    static constexpr int kStates = 2;

    PickupStates() : mClasses(CSTATEMGR_Base::m_STATEClassList)
    {
        CSTATEMGR_Base::RegisterSTATE(&zyl::Audio::CSTATE_Pickup::s_StateInfo);
        mStates.Initialize(eMM_PICKUP);
        for (int i = 0; i < kStates; ++i) mStates.CreateState(0, 0);
        mStates.CSTATEMGR_Base::EnterWorld(SND_STREETRACE);
        mSound->m_pStateMgr[eMM_PICKUP] = &mStates;
    }
    ~PickupStates()
    {
        mStates.ExitWorld();
        mSound->m_pStateMgr[eMM_PICKUP] = nullptr;
        CSTATEMGR_Base::m_STATEClassList = mClasses;
    }
    PickupStates(const PickupStates&) = delete;
    PickupStates& operator=(const PickupStates&) = delete;

    // The event of that collection a state holds, or null.
    const zyl::Audio::PickupEvent* Held(const char* collection) const
    {
        for (int i = 0; i < kStates; ++i) {
            const auto* state = static_cast<const zyl::Audio::CSTATE_Pickup*>(mStates.GetStateObj(i));
            if (state != nullptr && state->bIsAttached && state->mpEvent != nullptr &&
                state->mpEvent->mParams.attribKey == Attrib::StringHash32(collection))
                return state->mpEvent;
        }
        return nullptr;
    }
    // Lets every state go, as when their sounds end.
    void EndAll()
    {
        for (int i = 0; i < kStates; ++i)
            if (CSTATE_Base* state = mStates.GetStateObj(i); state != nullptr && state->bIsAttached) state->Detach();
    }

private:
    CSTATEMGR_Base::StateClassList mClasses;
    TestSound mSound;
    zyl::Audio::CSTATEMGR_Pickup mStates;
};
