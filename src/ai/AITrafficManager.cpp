// The traffic manager: density, model choice, spawning from the cache and
// sending cars back to it.
#include "ai/AITrafficManager.h"

#include <algorithm>

#include "ai/AIMath.h"
#include "ai/AISurveyor.h"
#include "attrib/AttribHash.h"
#include "attrib/AttribUserTypes.h"
#include "core/Korb.hpp"
#include "core/com/UCOMFactory.h"
#include "core/hash/UCrc32.h"
#include "core/memory/MemoryOperators.h"
#include "core/random/bRandom.h"
#include "events/EventSys.h"
#include "events/messages/Messages.h"
#include "gameplay/GRaceStatus.h"
#include "host/os/OSReport.h"
#include "main/Startup.h"
#include "physics/BoundsPack.h"
#include "physics/CollisionGeometry.h"
#include "physics/PVehicle.h"
#include "physics/VehicleClass.h"
#include "sim/Sim.h"
#include "sim/interfaces/IArticulatedVehicle.h"
#include "sim/interfaces/ICopMgr.h"
#include "sim/interfaces/IModel.h"
#include "sim/interfaces/INIS.h"
#include "sim/interfaces/IRigidBody.h"
#include "sim/interfaces/ISimable.h"
#include "sim/interfaces/ITrafficAI.h"
#include "sim/interfaces/IVehicle.h"
#include "sim/interfaces/IVehicleAI.h"
#include "world/WRoadNav.h"
#include "world/WRoadNetwork.h"

// Keeps the streets filled by reusing a cache of cars instead of making a new one for each spawn.
// At a fixed period Update asks the surveyor for a place, adopts the traffic pattern that comes
// with it, works out the wanted density, tries to spawn at most one car and then unspawns cars
// that are no longer needed. mVehicles is the cache: attaching and detaching maintain it, and an
// unspawned car stays in it, idle, until its model is wanted again. The chosen model is held in
// mNextVehicleKey across updates, because a new car may need several of them to load.
bool Tweak_TrafficStopSpawning = false;
float Tweak_TrafficMinSpawnOverlap = 50.0f;

namespace {

constexpr float kMphToMps = 0.44703f;

float RaceTime() { return GRaceStatus::Exists() ? GRaceStatus::Get().GetRaceTimeElapsed() : 0.0f; }

bool CinematicExists() { return INIS::mInstance != nullptr; }

// Stops asking once any part is in view.
struct PartChecker : IModel::Enumerator {
    // Starts false, so a model with no parts to enumerate counts as out of view.
    bool isVisible = false;
    bool OnModel(IModel* model) override
    {
        isVisible = isVisible || model->InView();
        return !isVisible;
    }
};

}  // namespace

void VehicleCounter::operator()(const IVehicle* vehicle)
{
    bool counted = false;
    // Mode 0 counts everything. Bit 1 matches one model, and with bit 2 only its active cars; bit
    // 8 counts active racers. Otherwise bit 2 takes active cars and bit 4 loading ones, so mode 6
    // means either. Every vehicle passed in lands in one of the two totals.
    if (mode == 0) {
        counted = true;
    } else if (mode & 1) {
        counted = vehicle->GetVehicleKey() == vehicleKey && (!(mode & 2) || vehicle->IsActive());
    } else if (mode & 8) {
        counted = vehicle->IsActive() && vehicle->GetDriverClass() == DRIVER_RACER;
    } else {
        if (mode & 2) counted = vehicle->IsActive();
        if (!counted && (mode & 4)) counted = vehicle->IsLoading();
    }
    if (counted)
        ++vehicleCount;
    else
        ++vehicleExcludes;
}

// ---- Life -----------------------------------------------------------------------------------

Sim::IActivity* AITrafficManager::Construct(Sim::Param param)
{
    // When the start-up override sets the density to exactly zero, no manager is made at all.
    if (SkipFE && SkipFEOverrideTrafficDensity && SkipFETrafficDensity == 0.0f) return nullptr;
    return new (kMemCategory_AI, "AITrafficManager", 0) AITrafficManager(param);
}

AITrafficManager::AITrafficManager(Sim::Param)
    : Sim::Activity(2), ITrafficMgr(this), IVehicleCache(this), mPattern(0u, 0)
{
    mVehicles.reserve(kMaxTrafficCars);
    mTask = AddTask(7, 1.0f, 0.5f, Sim::TASK_FRAME_VARIABLE);
    Sim::ProfileTask(mTask, "AITrafficManager");
    TrafficPatternTimersClear();
    TrafficPatternSet(Attrib::StringHash32("default"));
    mNextVehicleKey = 0;
    mNextVehicleIndex = 0;
    // A creation hook takes precedence over the standard surveyor. The manager owns the result and
    // deletes it; without one it still runs, but SpawnTraffic refuses every time.
    mSurveyor = CreateSurveyor != nullptr ? CreateSurveyor() : ISurveyor::Create();
    if (mSurveyor == nullptr)
        OSReport("Traffic Surveyor failed to create - No traffic will appear\n");
    else
        mSurveyor->SetSpawnTime(0.0f);
    mMinNewInstanceTimer = 0.0f;
    mTrafficCrashBlockTime = 0.0f;
}

AITrafficManager::~AITrafficManager()
{
    if (mTask != nullptr) RemoveTask(mTask);
    delete mSurveyor;
}

bool AITrafficManager::OnTask(HSIMTASK task, float dt)
{
    if (task != mTask) return false;
    Update(dt);
    return true;
}

void AITrafficManager::OnAttached(IAttachable* other)
{
    Sim::Activity::OnAttached(other);
    IVehicle* vehicle = UCOM::QueryInterface<IVehicle>(other);
    // Anything attached that is not a vehicle is ignored, as is a car already held, so the cache
    // has no duplicates.
    if (vehicle != nullptr && !Cached(vehicle) && mVehicles.size() < kMaxCachedCars) mVehicles.push_back(vehicle);
}

void AITrafficManager::OnDetached(IAttachable* other)
{
    Sim::Activity::OnDetached(other);
    if (IVehicle* vehicle = UCOM::QueryInterface<IVehicle>(other)) UTL::Collections::_Remove(mVehicles, vehicle);
}

bool AITrafficManager::Cached(const IVehicle* vehicle) const
{
    return std::find(mVehicles.begin(), mVehicles.end(), vehicle) != mVehicles.end();
}

eVehicleCacheResult AITrafficManager::OnQueryVehicleCache(const IVehicle* vehicle, const IVehicleCache* requester) const
{
    if (vehicle == nullptr || !Cached(vehicle)) return VCR_DONTCARE;
    // The manager claims its own cars only while they are active or loading, so idle ones are not
    // held back.
    if (requester == static_cast<const IVehicleCache*>(this) && (vehicle->IsActive() || vehicle->IsLoading()))
        return VCR_WANT;
    // The cop manager gets the same answer for active cars only; a car that is still loading is
    // left open.
    if (requester != nullptr && ICopMgr::mInstance != nullptr && UCOM::ComparePtr(requester, ICopMgr::mInstance) &&
        vehicle->IsActive())
        return VCR_WANT;
    return VCR_DONTCARE;
}

// ---- Traffic manager interface ----------------------------------------------------------------

void AITrafficManager::FlushAllTraffic(bool all)
{
    if (all) {
        // Killing detaches, so work from a copy.
        const VehicleList cars = mVehicles;
        for (IVehicle* car : cars) {
            if (ISimable* simable = car->GetSimable()) simable->Kill();
        }
        mVehicles.clear();
    } else {
        // The milder flush only takes active cars off the road. They stay cached and can be
        // spawned again without loading.
        for (IVehicle* car : mVehicles) {
            if (!car->IsActive()) continue;
            if (IVehicleAI* ai = car->GetAIVehiclePtr()) ai->UnSpawn();
        }
    }
    TrafficPatternTimersInit();
}

UMath::Vector3 AITrafficManager::GetClosestPos(UMath::Vector3 position)
{
    const unsigned int semi = Attrib::StringHash32("semib");
    // This is a squared distance, so cars more than 10 km away are never taken as the closest.
    float best = 1.0e8f;
    // No car near enough: the position asked about.
    UMath::Vector3 closest = position;
    for (const IVehicle* car : mVehicles) {
        if (!car->IsActive() || car->GetVehicleKey() == semi) continue;
        const UMath::Vector3& p = car->GetPosition();
        const float dx = p.x - position.x, dy = p.y - position.y, dz = p.z - position.z;
        const float d2 = dx * dx + dy * dy + dz * dz;
        if (d2 < best) {
            best = d2;
            closest = p;
        }
    }
    return closest;
}

bool AITrafficManager::TrafficPatternSet(unsigned int collectionKey)
{
    // The surveyor may report the same pattern on each update. Setting it again would restart the
    // entry rotation every time, and only the first entries would get a turn.
    if (collectionKey != mPattern.GetCollection()) {
        mPattern = Attrib::Gen::trafficpattern(collectionKey, 0);
        TrafficPatternTimersInit();
    }
    return mPattern.IsValid();
}

// ---- Update ----------------------------------------------------------------------------------

void AITrafficManager::Update(float dt)
{
    mMinNewInstanceTimer += dt;
    // Counted down on every frame, before the period check, so the crash block lasts real time and
    // not a number of updates.
    mTrafficCrashBlockTime -= dt;
    if (mMinNewInstanceTimer < kUpdatePeriod) return;
    mMinNewInstanceTimer = 0.0f;
    // Drops the surveyor's current marker and reloads the race's markers, so the search below
    // starts from the current race.
    if (mSurveyor != nullptr) mSurveyor->Initialize();
    if (INIS::mInstance != nullptr && INIS::mInstance->IsPlaying()) return;
    if (mSurveyor != nullptr) {
        mSurveyor->ForceFindLocation();
        // Has to come before the density is computed, since ramp, density and first spawn time are
        // all read from mPattern.
        if (mSurveyor->IsValid()) TrafficPatternSet(mSurveyor->GetTrafficPattern());
    }
    const float density = ComputeDensity();
    if (density > 0.0f && RaceTime() >= mPattern.FirstSpawnTime()) {
        TrafficPatternTimersUpdate(dt);
        // The search for this update has already run, so the new reach takes effect with the next
        // one.
        g_fSpawnDist = mPattern.SpawnRange();
        SpawnTraffic(density);
    }
    // Unspawning can detach, so work from a copy.
    const VehicleList cars = mVehicles;
    // Runs even when the density is zero, so cars already out are still taken off once they are no
    // longer needed.
    for (IVehicle* car : cars) {
        if (!car->IsActive() || IsValidVehicle(car)) continue;
        if (IVehicleAI* ai = car->GetAIVehiclePtr()) ai->UnSpawn();
    }
}

float AITrafficManager::ComputeDensity() const
{
    if (ITrafficMgr::mDisableTraffic || Tweak_TrafficStopSpawning || CinematicExists()) return 0.0f;
    float ramp = 1.0f;
    const float rampTime = mPattern.DensityRampTime();
    // A ramp time of zero means full density from the start, and also keeps the division below
    // from dividing by zero.
    if (rampTime != 0.0f) {
        const float t = std::clamp(RaceTime() / rampTime, 0.0f, 1.0f);
        const UMath::Matrix4& c = mPattern.DensityRampCurve();
        const float u = 1.0f - t;
        // A cubic Bezier curve through the y values of the four rows. Halfway, at t = 0.5, the
        // weights are 0.125, 0.375, 0.375 and 0.125, so rows of 0, 0, 1 and 1 give a ramp of 0.5.
        ramp = u * u * u * c.v0.y + 3.0f * t * u * u * c.v1.y + 3.0f * t * t * u * c.v2.y + t * t * t * c.v3.y;
    }
    // The start-up override comes before the play mode and works even without a race status.
    // Densities are percentages, so 40 becomes 0.4 before the ramp.
    if (SkipFE && SkipFEOverrideTrafficDensity) return ramp * std::clamp(SkipFETrafficDensity / 100.0f, 0.0f, 1.0f);
    if (!GRaceStatus::Exists()) return 0.0f;
    switch (GRaceStatus::Get().GetPlayMode()) {
    case kPlayMode_Racing: return ramp * std::clamp(mPattern.RaceDensity() / 100.0f, 0.0f, 1.0f);
    case kPlayMode_Roaming: return ramp * 0.5f;
    }
    return 0.0f;
}

bool AITrafficManager::NeedsTraffic(float density) const
{
    VehicleCounter inUse;
    inUse.mode = 6;
    inUse.Count(mVehicles);
    // The product is rounded down, and cars still loading count as present, so no replacements are
    // ordered for them.
    const int wanted = static_cast<int>(kMaxTrafficCars * density) - static_cast<int>(inUse.vehicleCount);
    const int world = static_cast<int>(IVehicle::GetList(VEHICLE_ALL).size());
    // Idle cached cars are in the world list but take no room on the road, so they come off the
    // count: 12 vehicles with 4 of them idle leave 8 against the limit.
    const int room = kMaxWorldVehicles - (world - static_cast<int>(inUse.vehicleExcludes));
    // A model already chosen keeps the answer true, so a car that is being loaded for it is still
    // followed through.
    return std::min(wanted, room) > 0 || mNextVehicleKey != 0;
}

unsigned int AITrafficManager::NumPatternEntries() const
{
    return std::min(mPattern.Num_Vehicles(), kMaxPatternEntries);
}

unsigned int AITrafficManager::NextSpawn()
{
    // A choice stands until SpawnTraffic has a car ready for it; drawing again on each update
    // could start loading one model after another.
    if (mNextVehicleKey != 0) return mNextVehicleKey;
    const unsigned int n = NumPatternEntries();
    for (unsigned int tries = 0; tries < n && mNextVehicleKey == 0; ++tries) {
        // The rotation carries on from the last entry tried. With four entries and a fresh index
        // of 0 the order is 1, 2, 3, 0. An empty pattern never enters the loop, so n is not zero
        // here.
        mNextVehicleIndex = (mNextVehicleIndex + 1) % n;
        if (!mPatternGeometry[mNextVehicleIndex]) continue;
        const TrafficPatternRecord& entry = mPattern.Vehicles(mNextVehicleIndex);
        if (entry.MaxCount != 0) {
            VehicleCounter inUse;
            inUse.mode = 3;
            inUse.vehicleKey = entry.mVehicle.GetCollectionKey();
            // Only active cars of this model count towards its limit, so idle cached ones do not
            // block it.
            if (inUse.Count(mVehicles).vehicleCount >= entry.MaxCount) continue;
        }
        // A chance of zero means no draw at all: the entry is always taken. A chance of 30 passes
        // for draws 0 to 29. If every entry fails, the key stays zero and nothing spawns in this
        // update.
        if (entry.Chance == 0 || static_cast<unsigned int>(bRandom(100)) < entry.Chance)
            mNextVehicleKey = entry.mVehicle.GetCollectionKey();
    }
    return mNextVehicleKey;
}

bool AITrafficManager::SpawnTraffic(float density)
{
    if (mSurveyor == nullptr || !mSurveyor->IsValid()) return false;
    if (!mPattern.IsValid() || !NeedsTraffic(density)) return false;

    // A crashed car that came from the spawner now chosen starts the block again on each update,
    // so the countdown only runs out after the wreck is gone or recovered. Cars placed without a
    // marker share one index and so block each other's spawner.
    for (IVehicle* car : mVehicles) {
        ITrafficAI* traffic = UCOM::QueryInterface<ITrafficAI>(car->GetSimable());
        IVehicleAI* ai = car->GetAIVehiclePtr();
        if (traffic != nullptr && ai != nullptr && ai->IsCrashed() &&
            traffic->GetSpawnerID() == mSurveyor->GetSpawnerIndex())
            mTrafficCrashBlockTime = mPattern.CrashBlockTime();
    }
    if (mTrafficCrashBlockTime > 0.0f) return false;

    const unsigned int key = NextSpawn();
    if (key == 0) return false;
    // The model is chosen before this wait, so the choice is already made when the time is up.
    if (mSurveyor->GetSpawnTime() < mPattern.SpawnWaitTime()) return false;

    IVehicle* car = GetAvailableTrafficVehicle(key, true);
    // A car that is still loading keeps its key, and the next update finds the same car in the
    // cache.
    if (car == nullptr || car->IsLoading()) return false;
    // Cleared before the place is tested, so if the spawn fails below, the next attempt moves on
    // to another model.
    mNextVehicleKey = 0;

    WRoadNav nav;
    if (!mSurveyor->GetLocationNav(nav)) return false;

    if (car->GetVehicleClass() == VehicleClass::TRACTOR) {
        // A tractor needs more room than the surveyor checked for: 55 m from other active vehicles
        // and 60 m from trailers.
        const float reach = 5.0f + Tweak_TrafficMinSpawnOverlap;
        for (const IVehicle* other : IVehicle::GetList(VEHICLE_ALL)) {
            if (other == car || !other->IsActive()) continue;
            const float r = other->GetVehicleClass() == VehicleClass::TRAILER ? 60.0f : reach;
            if (AI::Math::DistSqXZ(other->GetPosition(), nav.fPosition) < r * r) return false;
        }
    }

    IVehicleAI* ai = car->GetAIVehiclePtr();
    if (ai == nullptr || !ai->ResetVehicleToRoadNav(&nav)) {
        // The place is used up, because trying it again would fail in the same way.
        mSurveyor->SetLocationSuccess(false);
        return false;
    }
    // Position, cull limits and spawn state are set before Activate, so the car comes to life
    // already standing in its new place.
    car->SetVehicleOnGround(nav.fPosition, nav.fForwardVector);
    car->SetCullDistance(mPattern.CullDistance());
    car->SetCullPixelSize(mPattern.CullPixels());
    ai->SetSpawned();
    car->Activate();

    ISimable* simable = car->GetSimable();
    if (ITrafficAI* traffic = UCOM::QueryInterface<ITrafficAI>(simable)) {
        traffic->SetSpawnerID(mSurveyor->GetSpawnerIndex());
        // Starts at three quarters of the lower limit, converted to metres per second. Limits of
        // 40 and 60 give 40 * 0.44703 * 0.75, about 13.4.
        const float speed = std::min(mPattern.SpeedCity(), mPattern.SpeedHighway()) * kMphToMps * 0.75f;
        traffic->StartDriving(speed, mPattern.LookAheadRange());
    }
    // Carries both limits as the pattern states them, without the conversion used above.
    MSetTrafficSpeed speed(mPattern.SpeedCity(), mPattern.SpeedHighway(), 0);
    speed.mID = simable != nullptr ? simable->GetWorldID() : 0;
    speed.Enqueue(EventSys::Hash32("AIAction"), 0);

    TrafficPatternTimersClear(car->GetVehicleKey());
    mSurveyor->SetLocationSuccess(true);
    // Restarts the wait at the place just used: the marker's own clock when one is current, the
    // common clock otherwise. The marker is still current here, because using up the location does
    // not change it.
    mSurveyor->SetSpawnTime(0.0f);
    return true;
}

IVehicle* AITrafficManager::GetAvailableTrafficVehicle(unsigned int key, bool create)
{
    if (key == 0) return nullptr;
    for (IVehicle* car : mVehicles) {
        // A loading car counts as a match, so asking again while it loads does not create a second
        // one.
        if (car->GetVehicleKey() == key && (car->IsLoading() || !car->IsActive())) return car;
    }
    // A full cache keeps its cars: a new one could not be tracked.
    if (!create || mVehicles.size() >= kMaxCachedCars) return nullptr;
    const UMath::Vector3 zero{0.0f, 0.0f, 0.0f};
    VehicleParams params(this, DRIVER_TRAFFIC, key, zero, zero);
    ISimable* simable =
        UCOM::Factory<Sim::Param, ISimable, UCrc32>::CreateInstance(UCrc32("PVehicle"), Sim::Param::Of(params));
    IVehicle* car = UCOM::QueryInterface<IVehicle>(simable);
    if (car == nullptr) return nullptr;
    Attach(car);
    // A new car starts out idle, like the others in the cache; SpawnTraffic brings it out once it
    // has loaded.
    if (IVehicleAI* ai = car->GetAIVehiclePtr()) ai->UnSpawn();
    // The wait starts over, so a car that needs loading is placed no sooner than a full wait after
    // it was made.
    if (mSurveyor != nullptr) mSurveyor->SetSpawnTime(0.0f);
    return car;
}

bool AITrafficManager::IsValidVehicle(IVehicle* car) const
{
    if (car == nullptr) return false;
    bAssertMsg(car->GetSimable() != nullptr, "ivehicle->GetSimable( )");
    IVehicleAI* ai = car->GetAIVehiclePtr();
    WRoadNav* nav = ai != nullptr ? ai->GetDriveToNav() : nullptr;
    // Road traffic must leave (flag 2 marks it) takes the car off at once.
    if (nav != nullptr && nav->IsValid() && (nav->GetSegment().fFlags & kSegNoTraffic)) return false;

    // Leaving the world, being far away, or being hidden for long enough beyond a shorter limit
    // each marks the car for removal. These are provisional, since something still in view can
    // overrule them.
    bool valid = !car->IsOffWorld();
    if (valid) {
        const float toCamera = Sim::DistanceToCamera(car->GetPosition());
        if (car->GetOffscreenTime() > mPattern.HiddenUnspawnTime() && toCamera > mPattern.HiddenUnspawnDistance())
            valid = false;
        else if (toCamera > mPattern.UnspawnDistance())
            valid = false;
    }
    if (!valid) {
        // A car stays while its trailer or any part of its model is still seen.
        IArticulatedVehicle* articulated = UCOM::QueryInterface<IArticulatedVehicle>(car);
        IVehicle* trailer = articulated != nullptr ? articulated->GetTrailer() : nullptr;
        // The trailer is judged by the same rules through this same method; the test against the
        // car itself prevents endless recursion.
        if (trailer != nullptr && trailer != car && IsValidVehicle(trailer)) valid = true;
        ISimable* simable = car->GetSimable();
        IModel* model = simable != nullptr ? simable->GetModel() : nullptr;
        if (!valid && model != nullptr) {
            PartChecker checker;
            model->EnumerateChildren(&checker);
            valid = checker.isVisible;
        }
    }
    // Applied last, so during a race it can also remove an off-screen car that passed everything
    // above. Without a navigator or a rigid body the earlier answer stands.
    if (valid && car->GetOffscreenTime() > 0.0f && GRaceStatus::Exists() &&
        GRaceStatus::Get().GetPlayMode() == kPlayMode_Racing && nav != nullptr) {
        const IRigidBody* body = car->GetSimable() != nullptr ? car->GetSimable()->GetRigidBody() : nullptr;
        if (body != nullptr) valid = nav->CookieTrailCurvature(body->GetPosition(), body->GetLinearVelocity()) < 0.1f;
    }
    return valid;
}

// ---- Entry timers ----------------------------------------------------------------------------

void AITrafficManager::TrafficPatternTimersInit()
{
    mNextVehicleIndex = 0;
    const unsigned int n = NumPatternEntries();
    // Covers the whole table and not just the pattern's entries, so nothing from a longer previous
    // pattern stays marked as usable.
    for (unsigned int i = 0; i < kMaxPatternEntries; ++i) {
        mPatternTimer[i] = 0.0f;
        mPatternGeometry[i] = false;
        if (i >= n) continue;
        const Attrib::Gen::pvehicle tuning(mPattern.Vehicles(i).mVehicle.GetCollectionKey(), 0);
        if (!tuning.IsValid()) continue;
        const CollisionGeometry::Collection* geometry = CollisionGeometry::Lookup(UCrc32(tuning.CollisionKey()));
        // A model without collision geometry is never offered by NextSpawn. The lookup is done
        // here, once per pattern change or flush, so choosing a car only has to read a flag.
        mPatternGeometry[i] = geometry != nullptr && geometry->GetRoot() != nullptr;
    }
}

void AITrafficManager::TrafficPatternTimersUpdate(float dt)
{
    for (float& t : mPatternTimer) t += dt;
}

void AITrafficManager::TrafficPatternTimersClear()
{
    for (float& t : mPatternTimer) t = 0.0f;
}

void AITrafficManager::TrafficPatternTimersClear(unsigned int key)
{
    const unsigned int n = NumPatternEntries();
    for (unsigned int i = 0; i < n; ++i) {
        if (mPattern.Vehicles(i).mVehicle.GetCollectionKey() == key) mPatternTimer[i] = 0.0f;
    }
}
