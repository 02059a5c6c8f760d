// The police manager.
// Interim: only what its roadblocks and heavy support use, with a pool that
// has no cars to give, until the manager is built.
#pragma once

#include <vector>

#include "ai/AISpawnManager.h"
#include "core/containers/UTLVector.h"
#include "core/hash/UCrc32.h"
#include "sim/SimActivity.h"

class AIPursuit;
class AIRoadBlock;
class IVehicle;
struct GroundSupportRequest;

class AICopManager : public Sim::Activity, public AISpawnManager {
public:
    typedef std::vector<AIRoadBlock*> RoadBlockList;
    typedef UTL::FixedVector<IVehicle*, 16, 16> SupportVehicleList;

    // Interim: the pool is empty.
    IVehicle* GetAvailableCopVehicleByName(const char*, bool) { return nullptr; }
    IVehicle* GetAvailableCopVehicleByClass(UCrc32, bool, bool) { return nullptr; }
    IVehicle* GetActiveCopVehicleFromOutOfView(UCrc32) { return nullptr; }
    void UpdateCopPriorities(int) {}
    int CountPendingSupportCops() const { return 0; }

    // Roadblocks and heavy support.
    bool CreateRoadBlock(AIPursuit* pursuit, int count, IVehicle* helicopter, SupportVehicleList* supportVehicles);
    bool GetHeavySupportVehicles(GroundSupportRequest* request);
    void UpdateSupportCops(AIPursuit* pursuit);
    void UpdateRoadBlocks();

    int mNumActiveCopCars = 0;
    float mHeavySupportDelayTimer = 0.0f;
    RoadBlockList mRoadBlockList;
};
