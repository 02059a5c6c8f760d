// A police roadblock: the cops parked across the road ahead of a pursued
// car and the sawhorses and spike strips between them. It tells its pursuit
// how near the pursued car is and whether the car is hanging back out of
// reach of it.
#pragma once

#include "core/containers/UTLVector.h"
#include "core/umath/UMathTypes.h"
#include "core/utl/UListable.h"
#include "sim/SimActivity.h"

class AIPursuit;
class IPlaceableScenery;
class IVehicle;

class AIRoadBlock : public Sim::Activity, public UTL::Collections::Listable<AIRoadBlock, 8> {
public:
    static constexpr int kMaxRoadBlocks = 8;
    typedef UTL::FixedVector<IVehicle*, 16, 16> Vehicles;
    typedef UTL::FixedVector<IPlaceableScenery*, 8, 16> Smackables;

    // Null while the most roadblocks that may stand at once already do.
    static Sim::IActivity* Construct(Sim::Param param);
    explicit AIRoadBlock(Sim::Param param);
    ~AIRoadBlock() override;

    void OnAttached(IAttachable* other) override;
    void OnDetached(IAttachable* other) override;

    void SetPursuit(AIPursuit* pursuit);
    // The car joins: a cop takes up its roadblock role and its driver learns
    // the roadblock. False only when the roadblock cannot hold another car.
    bool AddVehicle(IVehicle* vehicle);
    bool RemoveVehicle(IVehicle* vehicle);
    void AddSmackable(IPlaceableScenery* prop, bool isSpikeStrip);
    // Takes every prop off the road.
    void ReleaseAllSmackables();
    int GetNumCops() const { return static_cast<int>(VehicleList.size()); }
    // The distance (m) from the nearest active cop to the pursued car, that
    // cop in nearest when asked, and in minXZ the least ground distance of a
    // cop level with the car (3.4e38 when none is); 200 without a pursued
    // car, 3.4e38 without active cops. With dt > 0 it also times how long
    // the pursued car idles near the roadblock.
    float GetMinDistanceToTarget(float dt, float& minXZ, IVehicle** nearest);

    Vehicles VehicleList;
    Smackables RoadblockSmackableList;
    AIPursuit* Pursuit = nullptr;
    bool mDodged = false;
    short mNumSpikeStrips = 0;
    UMath::Vector3 mRoadBlockCentre = {0.0f, 0.0f, 0.0f};
    UMath::Vector3 mRoadBlockDir = {0.0f, 0.0f, 0.0f};
    UMath::Vector3 mPerpCheatPoint = {0.0f, 0.0f, 0.0f};
    float mPerpCheatTime = 0.0f;
    bool mPerpCheating = false;
};
