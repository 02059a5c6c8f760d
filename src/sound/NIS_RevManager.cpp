// Cinematic engine revving (interim; see NIS_RevManager.h).
#include "sound/NIS_RevManager.h"

#include "sound/SoundPause.h"

namespace {
NIS_RevManager sRevManager;
}

NIS_RevManager* g_pNISRevMgr = &sRevManager;

void NIS_RevManager::AddVehicle(IVehicle* vehicle)
{
    if (vehicle == nullptr || mNumVehicles == kMaxVehicles) return;
    mVehicles[mNumVehicles++] = vehicle;
}

NIS_RevManager* ZubSound::GetNISRevMan() { return g_pNISRevMgr; }
