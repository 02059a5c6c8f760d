// Finding traffic spawn places: the race's markers near where a traffic
// centre will be, else a walk along the road ahead of one.
#include "ai/AISurveyor.h"

#include <algorithm>
#include <cmath>

#include "ai/AIMath.h"
#include "attrib/gen/AttribGen.h"
#include "core/memory/MemoryOperators.h"
#include "core/random/bRandom.h"
#include "gameplay/GRaceParameters.h"
#include "gameplay/GRaceStatus.h"
#include "gameplay/GTrafficMarker.h"
#include "physics/VehicleClass.h"
#include "physics/dynamics/DynamicsVector.h"
#include "sim/Sim.h"
#include "sim/interfaces/ITrafficCenter.h"
#include "sim/interfaces/IVehicle.h"
#include "world/WCollisionMgr.h"
#include "world/WRoadNetwork.h"

using Dynamics::Vec::Dot;

// Finds where the next traffic car may appear and hands the place out as a position and a road
// navigator. A search scores the race's markers near one randomly picked traffic centre, then
// walks the road ahead of the centres until a place passes, and last tries the markers again
// within their far range. The searches share m_RoadNav and m_Location, which count only while
// m_IsValidLocation is set, so a search has to start with that flag down. The clocks run in the
// surveyor's own task, and a chosen marker's clock stands in for the common one.
float g_fSpawnDist = 160.0f;

namespace {

constexpr float kWalkSearchRadius = 32.0f;
constexpr float kWalkDirWeight = 1.0f;
constexpr int kMaxWalkSegments = 40;
constexpr int kMaxBranches = 10;


// The unit direction of travel along the segment at its end `end`, leaving
// the node there when `leaving`, else arriving at it.
UMath::Vector3 EndDirection(const WRoadSegment& segment, int end, bool leaving)
{
    UMath::Vector3 point, vec;
    WRoadNetwork::GetPointAndVecOnSegment(segment, end == 0 ? 0.0f : 1.0f, point, vec);
    // Leaving end 0 and arriving at end 1 both run along the segment, so the vector is kept; the
    // other two cases run against it and flip the sign.
    const bool alongSegment = (end == 0) == leaving;
    const UMath::Vector3 d = AI::Math::Unit(vec);
    return alongSegment ? d : UMath::Vector3{-d.x, -d.y, -d.z};
}

bool Racing() { return GRaceStatus::Exists() && GRaceStatus::Get().GetPlayMode() == kPlayMode_Racing; }

}  // namespace

// ---- RandomSurveyor ---------------------------------------------------------------------------

RandomSurveyor::RandomSurveyor() : Sim::Activity(0)
{
    SetClear();
    m_Task = AddTask(6, 1.0f, 0.5f, Sim::TASK_FRAME_VARIABLE);
    Sim::ProfileTask(m_Task, "RandomSurveyor");
}

RandomSurveyor::~RandomSurveyor()
{
    if (m_Task != nullptr) RemoveTask(m_Task);
}

void RandomSurveyor::SetClear()
{
    m_IsValidLocation = false;
    m_Location = {0.0f, 0.0f, 0.0f};
    mSpawnTimer = 0.0f;
    m_RoadNav.Reset();
    // Set after Reset, so the filter is on whatever Reset leaves behind.
    m_RoadNav.bTrafficFilter = true;
}

bool RandomSurveyor::OnTask(HSIMTASK task, float dt)
{
    if (task != m_Task) return false;
    // Virtual, so in the derived surveyor this task also advances the clocks of the held markers.
    UpdateSpawnTimes(dt);
    return true;
}

bool RandomSurveyor::GetLocation(UMath::Vector3& location)
{
    if (!m_IsValidLocation) return false;
    location = m_Location;
    return true;
}

bool RandomSurveyor::GetLocationNav(WRoadNav& nav)
{
    if (!m_IsValidLocation) return false;
    nav.InitFromOtherNav(m_RoadNav, false);
    return true;
}

void RandomSurveyor::ForceFindLocation()
{
    // The random search sets the flag only for a place it goes on to test and never clears it at
    // its start, so an old place would otherwise survive a search that finds nothing.
    m_IsValidLocation = false;
    FindLocation();
}

void RandomSurveyor::TrafficCentreSort()
{
    // Reorders the shared table itself, so the caller must not be iterating over it.
    TrafficCentreSortAscending = !TrafficCentreSortAscending;
    auto& centres = ITrafficCenter::_mTable;
    if (TrafficCentreSortAscending)
        std::sort(centres.begin(), centres.end(), std::less<ITrafficCenter*>());
    else
        std::sort(centres.begin(), centres.end(), std::greater<ITrafficCenter*>());
}

bool RandomSurveyor::CanSegmentSpawnTraffic(const WRoadSegment* segment)
{
    if (segment == nullptr) return false;
    if (segment->fFlags & (kSegDecision | kSegNoTraffic)) return false;
    const WRoadProfile& start = WRoadNetwork::GetSegmentProfile(*segment, 0);
    const WRoadProfile& end = WRoadNetwork::GetSegmentProfile(*segment, 1);
    // Only the profile at the start is asked for lanes, and one traffic lane in either direction
    // is enough.
    if (start.GetNumTrafficLanes(true) == 0 && start.GetNumTrafficLanes(false) == 0) return false;
    // A segment whose zone count differs between its ends is refused, even when it has traffic
    // lanes.
    return start.fNumZones == end.fNumZones;
}

bool RandomSurveyor::FindSpawnPoint(const UMath::Vector3& pos, const UMath::Vector3& dir)
{
    m_RoadNav.InitAtPoint(pos, dir, false, kWalkDirWeight, 0, 0, kWalkSearchRadius);
    if (!m_RoadNav.IsValid()) return false;
    int segment = m_RoadNav.fSegmentInd;
    int end = m_RoadNav.fNodeInd;
    // The first step takes the start segment's whole length off again, so the distance is measured
    // from that segment's far end. With 160 m to go, a 50 m start segment and then ones of 100 m
    // and 80 m, the budget runs 210, 160, 60, -20, and the walk stops on the segment after the 80
    // m one.
    float remaining = g_fSpawnDist + WRoadNetwork::GetSegment(segment).GetLength();
    for (int step = 0; step < kMaxWalkSegments && remaining > 0.0f; ++step) {
        const WRoadSegment& current = WRoadNetwork::GetSegment(segment);
        const WRoadNode& node = WRoadNetwork::GetNode(current.fNodeIndex[end]);
        remaining -= current.GetLength();
        // `end` is the end being walked towards, so `node` is where the current segment is left.
        const WRoadSegment* next = WRoadNetwork::GetNextDriveSegment(node, segment);
        if (next == nullptr && node.fNumSegments > 1) {
            // A junction without a plain way on: any branch that does not turn back.
            const UMath::Vector3 arriving = EndDirection(current, end, false);
            const WRoadSegment* branches[kMaxBranches];
            int count = 0;
            for (int i = 0; i < node.fNumSegments && count < kMaxBranches; ++i) {
                const int other = node.fSegmentIndex[i];
                if (other == segment) continue;
                const WRoadSegment& candidate = WRoadNetwork::GetSegment(other);
                const int at = candidate.fNodeIndex[0] == node.fIndex ? 0 : 1;
                // Both directions are unit vectors, so 0.2 admits turns up to about 78 degrees. A
                // right-angle branch gives 0 and is refused, as is anything that leads back.
                if (Dot(EndDirection(candidate, at, true), arriving) >= 0.2f) branches[count++] = &candidate;
            }
            if (count > 0) next = branches[bRandom(count)];
        }
        // At a dead end the walk stops early on the current segment, even with distance left and
        // even if that segment may not spawn; CheckLocation has the last word.
        if (next == nullptr) break;
        // The place must be on road that may spawn traffic, so the walk goes past any that may not.
        if (!CanSegmentSpawnTraffic(next)) remaining = std::max(remaining, 1.0f);
        // The segment was entered at this node, so the walk heads for its other end. Segments may
        // be stored either way round, which is why the index is compared each time.
        end = next->fNodeIndex[0] == node.fIndex ? 1 : 0;
        segment = next->fIndex;
    }
    // The random part keeps successive cars on one segment from appearing at the same spot.
    m_RoadNav.InitAtSegment(segment, 0, 0.25f + bRandom(0.5f));
    return m_RoadNav.IsValid();
}

bool RandomSurveyor::CheckLocation()
{
    if (!m_RoadNav.IsValid() || !m_RoadNav.CanTrafficSpawn()) return false;
    WCollisionMgr collision(0, 3);
    float height = 0.0f;
    // Only the success of the lookup matters: a place with no ground under it is refused, and the
    // height itself is dropped.
    return collision.GetWorldHeightAtPointRigorous(m_RoadNav.fPosition, height, nullptr);
}

bool RandomSurveyor::FindLocation()
{
    TrafficCentreSort();
    TrafficSpawnCenterDistance = g_fSpawnDist;
    TrafficMinSpawnDistance = g_fSpawnDist - 40.0f;
    TrafficMaxSpawnDistance = g_fSpawnDist + 40.0f;
    const bool racing = Racing();
    const float clearance = racing ? 10.0f : 50.0f;
    // A race that names no pattern leaves the previous one in force.
    if (racing && GRaceStatus::Get().mTrafficPattern != 0) mTrafficPattern = GRaceStatus::Get().mTrafficPattern;

    // Squared once here because the distances below are compared squared. At the default 160 m
    // reach, the nearest permitted place is 120 m from a centre, or 14400 when squared.
    const float minSq = TrafficMinSpawnDistance * TrafficMinSpawnDistance;
    for (ITrafficCenter* centre : ITrafficCenter::_mTable) {
        UMath::Matrix4 basis;
        UMath::Vector3 velocity;
        if (!centre->GetTrafficBasis(basis, velocity)) continue;
        const UMath::Vector3 position{basis.v3.x, basis.v3.y, basis.v3.z};
        const UMath::Vector3 forward{basis.v2.x, basis.v2.y, basis.v2.z};
        if (!FindSpawnPoint(position, forward) || !CheckLocation()) continue;
        // Assumed good first; the checks that follow can only take the flag down, and a failure
        // moves the search on to the next centre.
        m_IsValidLocation = true;
        m_Location = m_RoadNav.fPosition;
        // Out of every centre's sight and clear of every car in play.
        for (ITrafficCenter* other : ITrafficCenter::_mTable) {
            UMath::Matrix4 b;
            UMath::Vector3 v;
            // The centre that started the walk is tested too, since a winding road can bring the
            // place back near it.
            if (other->GetTrafficBasis(b, v) && AI::Math::DistSqXZ({b.v3.x, b.v3.y, b.v3.z}, m_Location) < minSq)
                m_IsValidLocation = false;
        }
        for (IVehicle* vehicle : IVehicle::GetList(VEHICLE_ALL)) {
            if (!m_IsValidLocation) break;
            if (!vehicle->IsActive()) continue;
            // A position is a single point, so a long trailer gets 10 m more: 20 m while racing
            // and 60 m otherwise.
            const float reach = vehicle->GetVehicleClass() == VehicleClass::TRAILER ? clearance + 10.0f : clearance;
            if (AI::Math::DistSqXZ(vehicle->GetPosition(), m_Location) < reach * reach) m_IsValidLocation = false;
        }
        if (m_IsValidLocation) return true;
    }
    return false;
}

// ---- AugementedRandomSurveyor -----------------------------------------------------------------

ISurveyor* ISurveyor::Create() { return new (kMemCategory_AI, "AugementedRandomSurveyor", 0) AugementedRandomSurveyor(); }

// An index equal to the marker count means no marker is current, so zero and zero is a valid empty
// state.
AugementedRandomSurveyor::AugementedRandomSurveyor() : mCurrentPlayer(0), NumberOfTrafficMarkers(0), mClosestMarker(0) {}

void AugementedRandomSurveyor::Initialize()
{
    GTrafficMarker* markers[kMaxMarkers];
    unsigned int count = 0;
    const GRaceParameters* parms = GRaceStatus::Exists() ? GRaceStatus::Get().GetRaceParameters() : nullptr;
    if (parms != nullptr) {
        // The cap protects the local array, which has room for kMaxMarkers entries.
        const unsigned int spawners = std::min(parms->GetNumberOfTrafficSpawners(), kMaxMarkers);
        for (unsigned int i = 0; i < spawners; ++i) markers[count++] = parms->GetTrafficMarker(i);
    }
    SetMarkers(markers, count);
}

void AugementedRandomSurveyor::SetMarkers(GTrafficMarker* const* markers, unsigned int count)
{
    NumberOfTrafficMarkers = 0;
    for (unsigned int i = 0; i < count && NumberOfTrafficMarkers < kMaxMarkers; ++i) {
        // Null markers are dropped and the rest close up, so the other methods may use every held
        // entry without a test.
        if (markers[i] != nullptr) mMarkerList[NumberOfTrafficMarkers++] = markers[i];
    }
    mClosestMarker = NumberOfTrafficMarkers;
    mNumberOfPlayers = 0;
}

void AugementedRandomSurveyor::UpdateSpawnTimes(float dt)
{
    RandomSurveyor::UpdateSpawnTimes(dt);
    // All held markers age, not just the current one, so a marker chosen later already knows how
    // long it has waited.
    for (unsigned int i = 0; i < NumberOfTrafficMarkers; ++i) mMarkerList[i]->Update(dt);
}

float AugementedRandomSurveyor::GetSpawnTime() const
{
    const GTrafficMarker* marker = CurrentMarker();
    return marker != nullptr ? marker->GetTimeSinceSpawn() : mSpawnTimer;
}

void AugementedRandomSurveyor::SetSpawnTime(float time)
{
    if (GTrafficMarker* marker = CurrentMarker())
        marker->SetRespawnCountdown(time);
    else
        mSpawnTimer = time;
}

bool AugementedRandomSurveyor::FindLocation()
{
    // The pass below can return before it touches the flag, when there is no centre or the centre
    // gives no basis.
    m_IsValidLocation = false;
    // The order is a preference: a marker close by, then open road, then a distant marker. If the
    // road search succeeds, no marker is current, so GetSpawnerIndex returns the marker count and
    // the common clock applies.
    return FindLocation(0) || RandomSurveyor::FindLocation() || FindLocation(1);
}

bool AugementedRandomSurveyor::FindLocation(int pass)
{
    mClosestMarker = NumberOfTrafficMarkers;
    mNumberOfPlayers = static_cast<unsigned int>(ITrafficCenter::_mTable.size());
    if (mNumberOfPlayers == 0) return false;
    // One centre is drawn per pass, so the near and far passes may look from different centres.
    mCurrentPlayer = static_cast<unsigned int>(bRandom(static_cast<int>(mNumberOfPlayers)));
    UMath::Matrix4 basis;
    UMath::Vector3 velocity;
    if (!ITrafficCenter::_mTable[mCurrentPlayer]->GetTrafficBasis(basis, velocity)) return false;
    const UMath::Vector3 forward{basis.v2.x, basis.v2.y, basis.v2.z};
    // Where the centre will be in two seconds.
    const UMath::Vector3 ahead{basis.v3.x + 2.0f * velocity.x, basis.v3.y + 2.0f * velocity.y,
                               basis.v3.z + 2.0f * velocity.z};

    unsigned int best = NumberOfTrafficMarkers;
    float bestScore = 0.0f;
    UMath::Vector3 bestPosition{}, bestDirection{};
    for (unsigned int i = 0; i < NumberOfTrafficMarkers; ++i) {
        GTrafficMarker* marker = mMarkerList[i];
        if (!marker->IsEnabled()) continue;
        UMath::Vector3 position{}, direction{};
        marker->GetPosition(position);
        marker->GetDirection(direction);
        const Attrib::Gen::trafficpattern pattern(marker->mTrafficPattern, 0);
        const float r = pass == 0 ? pattern.SpawnRange() : pattern.FarMarkerRange();
        const float d2 = AI::Math::DistSqXZ(ahead, position);
        // A marker with a zero range is never chosen, and the negated test also skips a distance
        // that is not a number.
        if (!(d2 < r * r)) continue;
        const UMath::Vector3 u = AI::Math::Unit({position.x - ahead.x, position.y - ahead.y, position.z - ahead.z});
        // Markers ahead of the centre and facing towards it score low.
        const float score = d2 + r * r * ((1.0f - Dot(forward, u)) + (1.0f + Dot(direction, u)));
        // With a range of 100 m, a marker 50 m straight ahead and facing the centre scores 2500.
        // The same marker behind the centre scores 2500 + 2 * 10000 = 22500, so bearing and facing
        // outweigh distance. On a tie the earlier marker stays.
        if (best == NumberOfTrafficMarkers || score < bestScore) {
            best = i;
            bestScore = score;
            bestPosition = position;
            bestDirection = direction;
        }
    }
    if (best == NumberOfTrafficMarkers) {
        m_IsValidLocation = false;
        return false;
    }
    m_IsValidLocation = true;
    m_Location = bestPosition;
    // The traffic manager reads this pattern right after the search and switches to it, so the
    // marker decides which cars come next.
    mTrafficPattern = mMarkerList[best]->mTrafficPattern;
    mClosestMarker = best;
    m_RoadNav.InitAtPoint(bestPosition, bestDirection, false, kWalkDirWeight, 0, 0, kWalkSearchRadius);
    // One or two lane steps, all to the same random side, so cars from one marker do not all use
    // one lane.
    const int side = bRandom(2) != 0 ? 1 : -1;
    const int lanes = bRandom(2) + 1;
    for (int i = 0; i < lanes; ++i) m_RoadNav.IncLane(side, WRoadNav::kLaneTraffic);
    return true;
}
