// How the police manager deploys roadblocks and gathers heavy support. The
// steps are written against the manager's pool and counts so that the
// manager and a stand-in share them.
#pragma once

#include <algorithm>

#include "ai/AIPursuit.h"
#include "ai/AIRoadBlock.h"
#include "ai/AIRoadblockSetup.h"
#include "attrib/gen/AttribGen.h"
#include "core/random/SimRandom.h"
#include "physics/VehicleClass.h"
#include "sim/Sim.h"
#include "sim/interfaces/IPerpetrator.h"
#include "sim/interfaces/IPursuitAI.h"
#include "sim/interfaces/IRigidBody.h"
#include "sim/interfaces/ISimable.h"
#include "sim/interfaces/IVehicle.h"
#include "sim/interfaces/IVehicleAI.h"

class IPlaceableScenery;

namespace RoadBlockDeploy {

constexpr int kMaxCars = 16;
// A readied roadblock car is announced to the sound side with this reason.
constexpr int kUnspawnReadied = 3;
constexpr float kRamSupportDelay = 3.0f;

// Makes a placeable prop; the props system's maker unless a stand-in replaces it.
extern bool (*CreateProp)(IPlaceableScenery** out, const char* name, unsigned long attributes);

// The road a roadblock goes across: its edges and direction 250 m down the
// road from a car.
struct Site {
    UMath::Vector3 left;
    UMath::Vector3 right;
    UMath::Vector3 forward;
    float width;
};
// False when there is no road there or its segment does not suit a roadblock.
bool FindSite(const UMath::Vector3& position, const UMath::Vector3& direction, Site& site);
// Cars a roadblock across a road of that width asks for.
int CarsWanted(float width);

// Where a layout stands on the site: from the edge nearer the pursued car,
// with its across-road offsets stretched to the road.
struct Frame {
    UMath::Vector3 centre;
    UMath::Matrix4 orientation;
    float stretch;
};
Frame MakeFrame(const Site& site, const RoadblockSetup& setup, const UMath::Vector3& target);
void PlaceElement(const Frame& frame, const RoadblockElement& element, UMath::Vector3& position,
                  UMath::Vector3& facing);
// Makes the element's prop, stands it on the ground and gives it to the roadblock.
void PlaceProp(AIRoadBlock& roadBlock, AIPursuit& pursuit, const RoadblockElement& element,
               const UMath::Vector3& position, const UMath::Vector3& facing);
// Makes an "AIRoadBlock" activity; null when no more may stand.
AIRoadBlock* MakeRoadBlock();

void SendRoadBlockMessage(const char* port, int data);
void SendUnspawnCop(IVehicle* vehicle, int reason);

// The vehicles and their support goals a heavy-support strategy asks for.
struct SupportPlan {
    int vehicles;
    const char* goals[4];
};
const SupportPlan& PlanFor(int strategy);

// Builds a roadblock 250 m ahead of the pursuit's target, with the support
// vehicles when given, else with cars from the manager's pool.
template <class Manager>
bool CreateRoadBlock(Manager& m, AIPursuit* pursuit, typename Manager::SupportVehicleList* support)
{
    ISimable* target = pursuit != nullptr ? pursuit->GetTargetSimable() : nullptr;
    IPerpetrator* perp = UCOM::QueryInterface<IPerpetrator>(target);
    const IRigidBody* body = UCOM::QueryInterface<IRigidBody>(target);
    if (perp == nullptr || body == nullptr) return false;
    const Attrib::Gen::pursuitlevels& level = perp->GetPursuitLevelAttrib();
    UMath::Vector3 direction;
    body->GetForwardVector(direction);
    const UMath::Vector3 targetPos = target->GetPosition();
    Site site;
    if (!FindSite(targetPos, direction, site)) return false;
    const int wanted = CarsWanted(site.width);
    const bool spikes = Sim::GetRandom()._SimRandom_FloatRange(100.0f) < level.SpikeStripChance();

    IVehicle* cars[kMaxCars];
    int count = 0;
    if (support != nullptr) {
        if (static_cast<int>(support->size()) < wanted - 1) return false;
        for (IVehicle* vehicle : *support) {
            if (count == kMaxCars) break;
            if (IPursuitAI* cop = UCOM::QueryInterface<IPursuitAI>(vehicle)) cop->SetSupportGoal(UCrc32::kNull);
            cars[count++] = vehicle;
        }
    } else {
        m.UpdateCopPriorities(m.mNumActiveCopCars + std::min(wanted + m.CountPendingSupportCops(), 3));
        while (count < wanted && count < kMaxCars) {
            IVehicle* vehicle = m.GetAvailableCopVehicleByClass(VehicleClass::CAR, true, true);
            if (vehicle == nullptr) break;
            vehicle->Activate();
            cars[count++] = vehicle;
        }
        // Pool cars wait parked until their place is known. They were never
        // counted as active, so parking them leaves the count alone.
        for (int i = 0; i < count; ++i) {
            if (IVehicleAI* ai = cars[i]->GetAIVehiclePtr()) ai->UnSpawn();
            SendUnspawnCop(cars[i], kUnspawnReadied);
        }
        while (count < wanted && count < kMaxCars) {
            IVehicle* vehicle = m.GetActiveCopVehicleFromOutOfView(VehicleClass::CAR);
            if (vehicle == nullptr) break;
            cars[count++] = vehicle;
        }
        if (count < wanted - 1) return false;
    }
    const RoadblockSetup* setup = PickRoadblockSetup(site.width + 1.0f, count, spikes);
    if (setup == nullptr) return false;
    AIRoadBlock* roadBlock = MakeRoadBlock();
    if (roadBlock == nullptr) return false;

    m.mRoadBlockList.push_back(roadBlock);
    m.Attach(static_cast<IAttachable*>(roadBlock));
    pursuit->AddRoadBlock(roadBlock);
    roadBlock->SetPursuit(pursuit);
    const Frame frame = MakeFrame(site, *setup, targetPos);
    roadBlock->mRoadBlockCentre = frame.centre;
    roadBlock->mRoadBlockDir = site.forward;
    int next = 0;
    for (const RoadblockElement& element : setup->mContents) {
        if (element.mElementType == kNone) break;
        UMath::Vector3 position, facing;
        PlaceElement(frame, element, position, facing);
        if (element.mElementType != kCar) {
            PlaceProp(*roadBlock, *pursuit, element, position, facing);
            continue;
        }
        if (next >= count) continue;
        IVehicle* car = cars[next++];
        car->Activate();
        if (IVehicleAI* ai = car->GetAIVehiclePtr()) {
            ai->ResetVehicleToRoadPos(position, facing);
            ai->SetSpawned();
        }
        roadBlock->AddVehicle(car);
        ++m.mNumActiveCopCars;
    }
    ++pursuit->mNumRoadblocksDeployed;
    return true;
}

// Gathers the vehicles the request's heavy support asks for, a few per
// step; true once all are there and the support's delay has run out.
template <class Manager>
bool GetHeavySupportVehicles(Manager& m, GroundSupportRequest* request)
{
    if (request == nullptr || request->mHeavySupport == nullptr) return false;
    const HeavySupport& heavy = *request->mHeavySupport;
    const SupportPlan& plan = PlanFor(heavy.HeavyStrategy);
    const int have = static_cast<int>(request->mIVehicleList.size());
    m.UpdateCopPriorities(m.mNumActiveCopCars + m.CountPendingSupportCops() + plan.vehicles - 2 * have);
    int gathered = have;
    for (int i = have; i < plan.vehicles; ++i) {
        const bool big = Sim::GetRandom()._SimRandom_FloatRange(100.0f) < heavy.ChanceBigSUV;
        IVehicle* vehicle = m.GetAvailableCopVehicleByName(big ? "copsuv" : "copsuvl", false);
        if (vehicle == nullptr || request->mIVehicleList.size() >= request->mIVehicleList.GetMaxCapacity()) break;
        request->mIVehicleList.push_back(vehicle);
        ++gathered;
        if (IPursuitAI* cop = UCOM::QueryInterface<IPursuitAI>(vehicle)) cop->SetSupportGoal(UCrc32(plan.goals[i]));
        if (heavy.HeavyStrategy == RAM) m.mHeavySupportDelayTimer = kRamSupportDelay;
    }
    return m.mHeavySupportDelayTimer < 0.0f && gathered >= plan.vehicles;
}

// Serves the pursuit's pending heavy support; a heavy roadblock is built
// once its vehicles are gathered.
template <class Manager>
void UpdateSupportCops(Manager& m, AIPursuit* pursuit)
{
    if (pursuit == nullptr || !pursuit->RequestGroundSupport()) return;
    GroundSupportRequest& request = pursuit->mGroundSupportRequest;
    if (request.mSupportRequestStatus != GroundSupportRequest::PENDING || request.mHeavySupport == nullptr) return;
    if (!m.GetHeavySupportVehicles(&request)) return;
    if (request.mHeavySupport->HeavyStrategy != HEAVY_ROADBLOCK || pursuit->GetRoadBlock() != nullptr) return;
    if (m.CreateRoadBlock(pursuit, 4, nullptr, &request.mIVehicleList)) {
        request.mSupportRequestStatus = GroundSupportRequest::NOT_ACTIVE;
        request.mHeavySupport = nullptr;
        request.mLeaderSupport = nullptr;
        request.mIVehicleList.make_empty();
        SendRoadBlockMessage("Created", 1);
    } else {
        SendRoadBlockMessage("Created", 0);
    }
}

// Notes roadblocks the pursued car got past, and takes away those whose
// cops have all gone, props and all.
template <class Manager>
void UpdateRoadBlocks(Manager& m)
{
    AIRoadBlock* spent[AIRoadBlock::kMaxRoadBlocks];
    int numSpent = 0;
    for (AIRoadBlock* roadBlock : m.mRoadBlockList) {
        if (roadBlock->GetNumCops() == 0) {
            if (numSpent < AIRoadBlock::kMaxRoadBlocks) spent[numSpent++] = roadBlock;
            continue;
        }
        AIPursuit* pursuit = roadBlock->Pursuit;
        const ISimable* target = pursuit != nullptr ? pursuit->GetTargetSimable() : nullptr;
        if (roadBlock->mDodged || target == nullptr) continue;
        const UMath::Vector3& t = target->GetPosition();
        const UMath::Vector3& c = roadBlock->mRoadBlockCentre;
        const UMath::Vector3& d = roadBlock->mRoadBlockDir;
        // Past the centre: the way back to it points against the road.
        if ((c.x - t.x) * d.x + (c.y - t.y) * d.y + (c.z - t.z) * d.z < 0.0f) {
            roadBlock->mDodged = true;
            ++pursuit->mNumRoadblocksDodged;
            SendRoadBlockMessage("Dodged", 0);
        }
    }
    for (int i = 0; i < numSpent; ++i) {
        AIRoadBlock* roadBlock = spent[i];
        roadBlock->ReleaseAllSmackables();
        roadBlock->Release();
        m.Detach(static_cast<IAttachable*>(roadBlock));
        auto& list = m.mRoadBlockList;
        list.erase(std::remove(list.begin(), list.end(), roadBlock), list.end());
    }
}

}  // namespace RoadBlockDeploy
