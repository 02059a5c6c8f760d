// Cinematic engine revving (interim; see NIS_RevManager.h).
#include "sound/NIS_RevManager.h"

NIS_RevManager* g_pNISRevMgr = nullptr;

NIS_RevManager::NIS_RevManager() { g_pNISRevMgr = this; }

NIS_RevManager::~NIS_RevManager()
{
    if (g_pNISRevMgr == this) g_pNISRevMgr = nullptr;
}

void NIS_RevManager::AddVehicle(IVehicle* vehicle)
{
    if (vehicle == nullptr || mNumVehicles == kMaxVehicles) return;
    mVehicles[mNumVehicles++] = vehicle;
}
