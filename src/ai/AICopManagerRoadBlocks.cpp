// The police manager's roadblocks and heavy support.
#include "ai/AICopManager.h"
#include "ai/AIRoadBlockDeploy.h"

// Passes roadblock and heavy support work on to RoadBlockDeploy, handing over the manager itself
// as the object to act on; the unnamed int and vehicle arguments of CreateRoadBlock have no
// effect.
bool AICopManager::CreateRoadBlock(AIPursuit* pursuit, int, IVehicle*, SupportVehicleList* supportVehicles)
{
    return RoadBlockDeploy::CreateRoadBlock(*this, pursuit, supportVehicles);
}

bool AICopManager::GetHeavySupportVehicles(GroundSupportRequest* request)
{
    return RoadBlockDeploy::GetHeavySupportVehicles(*this, request);
}

void AICopManager::UpdateSupportCops(AIPursuit* pursuit) { RoadBlockDeploy::UpdateSupportCops(*this, pursuit); }

void AICopManager::UpdateRoadBlocks() { RoadBlockDeploy::UpdateRoadBlocks(*this); }
