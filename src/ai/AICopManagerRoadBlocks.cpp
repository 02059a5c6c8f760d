// Roadblocks and heavy support for the police manager's pursuits. No pursuit
// asks for either yet, so nothing is built and nothing gathered.
#include "ai/AICopManager.h"

bool AICopManager::CreateRoadBlock(AIPursuit*, int, IVehicle*, SupportVehicleList*) { return false; }

bool AICopManager::GetHeavySupportVehicles(GroundSupportRequest*) { return false; }

void AICopManager::UpdateSupportCops(AIPursuit*) {}

void AICopManager::UpdateRoadBlocks() {}
