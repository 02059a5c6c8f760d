// The sound camera's car records (interim; see SndCameraInterim.h).
#include "sound/SndCameraInterim.h"

int SndCamera::NumPlayers = 1;
bVector3 SndCamera::m_v3WorldCarPos[SndCamera::kMaxPlayers] = {};
bVector3 SndCamera::m_v3WorldCarDir[SndCamera::kMaxPlayers] = {};
float SndCamera::m_WorldCarVel[SndCamera::kMaxPlayers] = {};
