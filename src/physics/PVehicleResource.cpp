// The vehicle budget: what each vehicle's car model costs, and the removal
// of vehicles no owner wants so that a new one fits.
#include <algorithm>

#include "core/hash/bStringHash.h"
#include "physics/PVehicle.h"
#include "sim/Sim.h"

namespace {

// Vehicles the console holds at once; roadblocks may go two over.
constexpr unsigned int kVehicleLimit = 14;
constexpr unsigned int kRoadblockVehicleLimit = 16;

// Must pass before a type is used as an index into an array of NUM_CARTYPES entries.
bool IsCarType(int type) { return type >= 0 && type < NUM_CARTYPES; }

// Asks every registered cache but the requester; true when one wants the vehicle.
bool AnyOtherCacheWants(IVehicle* vehicle, const IVehicleCache* requester)
{
    // The requester is left out because MakeRoom has already asked it. The first cache that wants
    // the vehicle settles the answer.
    for (IVehicleCache* cache : IVehicleCache::_mTable) {
        if (cache != requester && cache->OnQueryVehicleCache(vehicle, requester) == VCR_WANT) return true;
    }
    return false;
}

}  // namespace

// An unknown model leaves the cost at 0 with no flags set. A known model that costs 0 keeps its
// other flags but does not get kValid.
PVehicle::Resource::Resource(const Attrib::Gen::pvehicle& attributes, bool spooled, bool player, bool lowRez)
    : Type(CARTYPE_NONE), Cost(0), Flags(0)
{
    const char* model = attributes.MODEL().GetString();
    Type = CarPartDB.GetCarType(bStringHash(model != nullptr ? model : ""));
    if (!IsCarType(Type)) return;
    if (CarInfo_IsSkinned(Type)) Flags |= kSkinned;
    Cost = static_cast<unsigned int>(
        CarInfo_GetResourceCost(Type, player, Sim::GetUserMode() == Sim::USER_SPLIT_SCREEN, lowRez));
    if (spooled) Flags |= kSpooled;
    if (lowRez) Flags |= kLowRez;
    if (Cost != 0) Flags |= kValid;
}

bool PVehicle::CanInstancesShareResourceCost(CarType type)
{
    if (!IsCarType(type)) return false;
    const int mode = CarInfo_GetResourceSharingMode(type);
    return mode == 1 || mode == 2;
}

void PVehicle::CleanResources()
{
    for (PVehicle* vehicle = mInstances.GetHead(); vehicle != mInstances.EndOfList();) {
        // The successor is read before the delete, since a deleted vehicle can no longer be asked
        // for it.
        PVehicle* next = vehicle->GetNext();
        if (vehicle->IsDying()) delete vehicle;
        vehicle = next;
    }
}

// Models whose instances share their cost are charged once, others per vehicle. Two cars of a
// sharing type at 100 each add 100; two of a type that does not share add 200.
unsigned int PVehicle::CountResources()
{
    bool counted[NUM_CARTYPES] = {};
    unsigned int total = 0;
    for (PVehicle* vehicle = mInstances.GetHead(); vehicle != mInstances.EndOfList(); vehicle = vehicle->GetNext()) {
        const Resource& resource = vehicle->mResources;
        // A type outside the range must not index the array, so its cost is added without the
        // sharing test.
        if (IsCarType(resource.Type)) {
            if (counted[resource.Type] && CanInstancesShareResourceCost(resource.Type)) continue;
            counted[resource.Type] = true;
        }
        total += resource.Cost;
    }
    return total;
}

// Groups nodes by car type with the wanted ones in front. MakeRoom relies on this when it keeps
// the first node of a requested type: if one is wanted already, no further vehicle is held back.
bool PVehicle::ManageNode::sort_by_keep(const ManageNode& a, const ManageNode& b)
{
    const unsigned int ta = static_cast<unsigned int>(a.resource.Type);
    const unsigned int tb = static_cast<unsigned int>(b.resource.Type);
    if (ta != tb) return ta < tb;
    return a.result == VCR_WANT && b.result != VCR_WANT;
}

// Models with many removable instances go first, then expensive models, then
// by car type; equal nodes keep their creation order (the sort is stable).
bool PVehicle::ManageNode::sort_remove_instances(const ManageNode& a, const ManageNode& b)
{
    // Three removable cars costing 50 each therefore come before a single one costing 200; cost
    // decides only between equal counts.
    if (a.instancecount != b.instancecount) return a.instancecount > b.instancecount;
    if (a.resource.Cost != b.resource.Cost) return a.resource.Cost > b.resource.Cost;
    return static_cast<unsigned int>(a.resource.Type) < static_cast<unsigned int>(b.resource.Type);
}

// Returns true when the requested vehicles fit, removing others if needed. On false no living
// vehicle has been deleted, because the deletions start only once enough candidates are known.
bool PVehicle::MakeRoom(IVehicleCache* requester, const ResourceList& resources, bool roadblock)
{
    const unsigned int limit = roadblock ? kRoadblockVehicleLimit : kVehicleLimit;
    // Dying vehicles go first so that they neither count against the limit nor turn up as
    // candidates.
    CleanResources();
    const unsigned int wanted = IVehicle::Count(VEHICLE_ALL) + static_cast<unsigned int>(resources.size());
    // With 13 vehicles and 3 requested, wanted is 16: 2 over the normal limit, 0 over the
    // roadblock limit. The comparison keeps the unsigned subtraction from wrapping.
    const unsigned int over = wanted > limit ? wanted - limit : 0;
    if (over == 0) return true;
    if (requester == nullptr) return false;

    ManagementList nodes;
    for (PVehicle* vehicle = mInstances.GetHead(); vehicle != mInstances.EndOfList(); vehicle = vehicle->GetNext()) {
        // The list has a fixed capacity; vehicles past it are not considered for removal.
        if (nodes.size() == nodes.GetMaxCapacity()) break;
        nodes.push_back(ManageNode{vehicle, vehicle->mResources, VCR_DONTCARE, 0});
    }
    for (ManageNode& node : nodes) {
        node.result = requester->OnQueryVehicleCache(node.vehicle, requester);
        // Other caches are asked only when the requester does not care. Any other answer it gives
        // stands.
        if (node.result == VCR_DONTCARE && AnyOtherCacheWants(node.vehicle, requester))
            node.result = VCR_WANT;
    }
    std::stable_sort(nodes.begin(), nodes.end(), ManageNode::sort_by_keep);

    // One vehicle of each requested model stays, so the model stays loaded.
    for (const Resource& resource : resources) {
        for (ManageNode& node : nodes) {
            if (node.resource.Type != resource.Type) continue;
            node.result = VCR_WANT;
            break;
        }
    }
    // Kept nodes leave the list here, so everything below counts and sorts removable vehicles
    // only.
    nodes.erase(std::stable_partition(nodes.begin(), nodes.end(),
                                      [](const ManageNode& node) { return !ManageNode::is_kept(node); }),
                nodes.end());
    if (nodes.size() == 0) return false;

    // The counts must be complete before the sort, whose comparison reads them.
    for (ManageNode& node : nodes) {
        node.instancecount = static_cast<unsigned int>(std::count_if(
            nodes.begin(), nodes.end(), [&node](const ManageNode& other) { return other.resource.Type == node.resource.Type; }));
    }
    std::stable_sort(nodes.begin(), nodes.end(), ManageNode::sort_remove_instances);
    if (nodes.size() < over) return false;

    // Counts are not refreshed as vehicles go. With three removable cars of one model, two of
    // another and 3 over, all three of the first model are deleted.
    for (unsigned int i = 0; i < over; ++i) {
        const ManageNode& node = nodes[i];
        if (node.result == VCR_WANT) bAssertFail("node.result!=VCR_WANT", KORB_FILE, __LINE__);
        // The caches, the requester among them, are told while the vehicle still exists, so the
        // delete has to come after this loop.
        for (IVehicleCache* cache : IVehicleCache::_mTable) cache->OnRemovedVehicleCache(node.vehicle);
        delete node.vehicle;
    }
    return true;
}
