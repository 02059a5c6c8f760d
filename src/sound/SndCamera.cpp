// The game audio's switches.
#include "sound/SndCamera.h"

bool Tweak_DisableRoadNoise = false;

void SetNewSndCamAction(Attrib::StringKey action, EVIEW_ID view)
{
    if (view < EVIEW_PLAYER1 || view > EVIEW_PLAYER4) return;
    SndCamera::m_NewCamAction[view - EVIEW_PLAYER1] = action;
}
