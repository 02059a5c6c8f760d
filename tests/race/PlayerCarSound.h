// The player car's sound state in a race run in the test's process, and its
// sound objects by class number.
#pragma once

#include "sound/STATEMGR_Base.h"
#include "sound/ZubSound.h"

inline CSTATE_Base* PlayerCarState()
{
    CSTATEMGR_Base* cars = g_pZubSound != nullptr ? g_pZubSound->m_pStateMgr[eMM_PLAYERCAR] : nullptr;
    for (CSTATE_Base* s = cars != nullptr ? cars->m_pHeadStateObj : nullptr; s != nullptr; s = s->m_pNextState)
        if (s->bIsAttached) return s;
    return nullptr;
}

template <typename Object>
Object* PlayerCarObject(int classNumber)
{
    CSTATE_Base* state = PlayerCarState();
    return state != nullptr ? static_cast<Object*>(state->GetSFXObject(classNumber)) : nullptr;
}
