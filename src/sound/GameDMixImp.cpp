// The game's side of the mix map: copies per state and exchange blocks.
#include "sound/GameDMixImp.h"

#include "sound/STATEMGR_Base.h"
#include "sound/ZubSound.h"

bool GameDMixImp::ConnectDMixIO(Morvex::DMixIO* io)
{
    if (g_pZubSound == nullptr || io == nullptr) return true;
    if (SndBase* object = g_pZubSound->GetSndBase_Object(static_cast<int>(io->GetDMixID()))) object->m_pDMixIO = io;
    return true;
}

int GameDMixImp::GetStateCount(int state)
{
    if (g_pZubSound == nullptr || state < 0 || state >= eMM_MAX_MAIN_MIXSTATES) return 0;
    const CSTATEMGR_Base* manager = g_pZubSound->m_pStateMgr[state];
    return manager != nullptr ? manager->m_CurNumStates : 0;
}
