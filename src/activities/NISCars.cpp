// The cinematic's cars and scene placement: the car table by animation
// channel, the race's cars and the scene's own cars, the scene origin, the
// start camera and the clearing of props around a scene.
#include "activities/NISActivity.h"

#include <algorithm>
#include <cstdio>
#include <new>

#include "anim/AnimLocator.h"
#include "camera/KIVManager.h"
#include "camera/KIVTake.h"
#include "cars/CarLoader.h"
#include "cars/CarPartDatabase.h"
#include "cars/PresetCar.h"
#include "cars/RideInfo.h"
#include "cars/VehicleCustomizations.h"
#include "core/Korb.hpp"
#include "core/math/bCoordSys.h"
#include "core/math/bMatrix.h"
#include "core/memory/MemoryOperators.h"
#include "gameplay/GRaceStatus.h"
#include "physics/PVehicle.h"
#include "physics/PhysicsObject.h"
#include "sim/interfaces/IDamageable.h"
#include "sim/interfaces/IModel.h"
#include "sim/interfaces/IPlaceableScenery.h"
#include "sim/interfaces/IPlayer.h"
#include "sim/interfaces/IRenderable.h"
#include "sim/interfaces/ISceneryModel.h"
#include "sim/interfaces/IVehicle.h"

namespace {

// Shared by the two free functions below and not tied to one activity; it reads (0, 0, 0) until
// the setter is first called.
UMath::Vector3 sLastStartLocation{0.0f, 0.0f, 0.0f};
// Room for every live vehicle when the race cars are sorted.
constexpr int kMaxSortedCars = 64;

// Callers count from zero and pass index + 1, so index 0 with "car%d" gives the hash of "car1".
// Sixteen bytes hold a three-letter prefix with any int.
UCrc32 Channel(const char* format, int number)
{
    char name[16];
    std::snprintf(name, sizeof(name), format, number);
    return UCrc32(stringhash32(name));
}

// Lowest first: the first local player's car 1, any other car 4, a ghost 5.
int OrderKey(IVehicle* vehicle, const ISimable* playerCar)
{
    // Without the null test, a vehicle that has no simable would equal a missing player and be
    // ranked first.
    if (playerCar != nullptr && vehicle->GetSimable() == playerCar) return 1;
    return vehicle->GetDriverClass() == DRIVER_GHOST ? 5 : 4;
}

const ISimable* FirstPlayerCar()
{
    const IPlayer* player = IPlayer::First(PLAYER_LOCAL);
    return player != nullptr ? player->GetSimable() : nullptr;
}

// The new car starts at the origin and is not yet in the car table. A null custom passes no
// customizations. The result can be null, so callers must be ready for that.
IVehicle* MakeSceneCar(IVehicleCache* cache, unsigned int key, const VehicleCustomizations* custom)
{
    const UMath::Vector3 zero{0.0f, 0.0f, 0.0f};
    VehicleParams params(cache, DRIVER_NIS, key, zero, zero, VehicleParams::kPlaceOnGround | VehicleParams::kCritical,
                         custom);
    ISimable* simable =
        UCOM::Factory<Sim::Param, ISimable, UCrc32>::CreateInstance(UCrc32("PVehicle"), Sim::Param::Of(params));
    return UCOM::QueryInterface<IVehicle>(simable);
}

void ResetDamage(IVehicle* vehicle)
{
    if (IDamageable* damage = UCOM::QueryInterface<IDamageable>(vehicle)) damage->ResetDamage();
}

// Scenery, placeable scenery, or a part of either or of a vehicle.
bool IsValidModelToNuke(IModel* model)
{
    if (UCOM::QueryInterface<ISceneryModel>(model) != nullptr) return true;
    if (UCOM::QueryInterface<IPlaceableScenery>(model) != nullptr) return true;
    // A root model that is neither kind of scenery is kept; that spares a whole car while its
    // separate parts can still go.
    if (model->IsRootModel()) return false;
    IModel* root = model->GetRootModel();
    if (root == nullptr) return false;
    return UCOM::QueryInterface<ISceneryModel>(root) != nullptr ||
           UCOM::QueryInterface<IPlaceableScenery>(root) != nullptr ||
           UCOM::QueryInterface<IVehicle>(root->GetSimable()) != nullptr;
}

}  // namespace

void NISSetLastStartLocation(const UMath::Vector3& location) { sLastStartLocation = location; }

const UMath::Vector3& NIS_GetLastStartLocation() { return sLastStartLocation; }

// The cut at capacity comes before the sort, so it follows the list's order and not the rank. A
// list of ghost, rival, player, cop has keys 5, 4, 1, 4 and comes out as player, rival, cop,
// ghost.
int GetNISSortedCarList(IVehicle** out, int capacity)
{
    const ISimable* playerCar = FirstPlayerCar();
    int count = 0;
    for (IVehicle* vehicle : IVehicle::GetList(VEHICLE_ALL)) {
        if (count == capacity) break;
        out[count++] = vehicle;
    }
    // Stable, so equal keys keep the list's order and every run sorts alike.
    std::stable_sort(out, out + count, [playerCar](IVehicle* a, IVehicle* b) {
        return OrderKey(a, playerCar) < OrderKey(b, playerCar);
    });
    return count;
}

void NIS_NukeSmackablesWithinRange(const UMath::Vector3& centre, float radius)
{
    const auto& models = UTL::Collections::Listable<IModel, Sim::MaxModels>::_mTable;
    std::vector<IModel*> doomed;
    for (IModel* model : models) {
        if (!IsValidModelToNuke(model)) continue;
        bAssertMsg(UCOM::QueryInterface<IVehicle>(model->GetSimable()) == nullptr,
                   "!UCOM::Is<IVehicle>(model->GetSimable())");
        UMath::Matrix4 transform;
        model->GetTransform(transform);
        const float dx = transform.v3.x - centre.x, dy = transform.v3.y - centre.y, dz = transform.v3.z - centre.z;
        // Compares squares to avoid a root, and measures to the model's origin, not its edges.
        // With radius 10, an offset of (6, 0, 7) gives 85 < 100 and goes; (6, 8, 0) gives exactly
        // 100 and stays.
        if (dx * dx + dy * dy + dz * dz < radius * radius) doomed.push_back(model);
    }
    // Released after the walk: releasing takes a model off the list.
    for (IModel* model : doomed) {
        model->HideModel();
        model->ReleaseModel();
    }
}

// ---- The car table ----------------------------------------------------------------------------

void NISActivity::AddCar(UCrc32 channel, IVehicle* vehicle, bool createdForNIS)
{
    // A failed creation or a refused attachment leaves the table untouched. The attachment is what
    // lets OnDetached drop the entry when the vehicle goes away.
    if (vehicle == nullptr || !Attach(vehicle)) return;
    vehicle->SetAnimating(true);
    vehicle->SetSpeed(0.0f);
    vehicle->GlareOn(static_cast<VehicleFX::ID>(7));
    auto it = mVehicleTable.find(channel.GetValue());
    // The table owns its NISCar records through raw pointers, so the old record on a reused
    // channel has to be freed before its slot is filled again. The vehicle itself is not destroyed
    // here.
    if (it != mVehicleTable.end()) {
        delete it->second;
        mVehicleTable.erase(it);
    }
    mVehicleTable[channel.GetValue()] = new (kMemCategory_Gameplay, "NISCar", 0) NISCar(vehicle, createdForNIS);
}

IVehicle* NISActivity::GetCar(UCrc32 channel) const
{
    auto it = mVehicleTable.find(channel.GetValue());
    return it != mVehicleTable.end() ? it->second->mIVehiclePtr : nullptr;
}

// The index follows the ascending channel hashes, not the car numbers, so index 0 need not be
// "car1", and adding or removing a car can shift the others.
IVehicle* NISActivity::GetCarByIndex(int index) const
{
    if (index < 0 || index >= GetNumNISCars()) return nullptr;
    auto it = mVehicleTable.begin();
    std::advance(it, index);
    return it->second->mIVehiclePtr;
}

void NISActivity::RemoveCar(IVehicle* vehicle)
{
    for (auto it = mVehicleTable.begin(); it != mVehicleTable.end(); ++it) {
        if (it->second->mIVehiclePtr != vehicle) continue;
        NISCar* car = it->second;
        // Erasing invalidates the iterator, which is why the record is saved first and the
        // function returns without continuing the loop.
        mVehicleTable.erase(it);
        vehicle->SetAnimating(false);
        delete car;
        return;
    }
}

void NISActivity::OnDetached(IAttachable* other)
{
    Sim::Activity::OnDetached(other);
    if (IVehicle* vehicle = UCOM::QueryInterface<IVehicle>(other)) RemoveCar(vehicle);
}

eVehicleCacheResult NISActivity::OnQueryVehicleCache(const IVehicle* vehicle, const IVehicleCache*) const
{
    // Only cars already in the table are claimed; one still being built by MakeSceneCar gets
    // VCR_DONTCARE.
    for (const auto& [channel, car] : mVehicleTable)
        if (car->mIVehiclePtr == vehicle) return VCR_WANT;
    return VCR_DONTCARE;
}

void NISActivity::ReleaseCars()
{
    std::map<unsigned int, NISCar*> table;
    // Emptying the member first means that a detach arriving during this loop finds nothing in
    // RemoveCar, and so cannot delete a record the loop is still using.
    table.swap(mVehicleTable);
    for (auto& [channel, car] : table) {
        IVehicle* vehicle = car->mIVehiclePtr;
        if (vehicle != nullptr) {
            // Cars borrowed from the race are only handed back; those made for the scene are
            // killed with it.
            if (car->mCreatedJustForNIS) {
                if (ISimable* simable = vehicle->GetSimable()) simable->Kill();
            }
            vehicle->SetAnimating(false);
        }
        delete car;
    }
}

void NISActivity::ResetCarDamage()
{
    for (auto& [channel, car] : mVehicleTable) ResetDamage(car->mIVehiclePtr);
}

bool NISActivity::IsCarListLoaded() const
{
    // This counter is global, so a load for a car outside the cinematic also delays the answer.
    // With the loader idle, an empty table counts as loaded.
    if (TheCarLoader.LoadingInProgress != 0) return false;
    for (const auto& [channel, car] : mVehicleTable) {
        const IRenderable* renderable = UCOM::QueryInterface<IRenderable>(car->mIVehiclePtr);
        if (renderable != nullptr && !renderable->IsRenderable()) return false;
    }
    return true;
}

// ---- Race cars and scene cars -----------------------------------------------------------------

void NISActivity::AddRaceCars(CAnimChooser::eType type, const char* name)
{
    (void)name;
    int n = std::min(static_cast<int>(IVehicle::GetList(VEHICLE_RACERS).size()), NIS_MAX_RACERS);
    // Has to run before the sorted list is built, so that removed racers get no channel. With 6
    // racers including the player, 5 are killed and n becomes 1, leaving just "car1".
    if (type == CAnimChooser::Ending) n = KillRacers(n);
    IVehicle* sorted[kMaxSortedCars];
    const int count = GetNISSortedCarList(sorted, static_cast<int>(sizeof(sorted) / sizeof(sorted[0])));
    if (count > 0 && FirstPlayerCar() != nullptr)
        bAssertMsg(sorted[0]->GetDriverClass() == DRIVER_HUMAN, "list[0]->GetDriverClass() == DRIVER_HUMAN");
    for (int i = 0; i < n && i < count; ++i) {
        // Ghosts sort behind the other cars, so passing over them leaves no gap in the channel
        // numbers.
        if (sorted[i]->GetDriverClass() == DRIVER_GHOST) continue;
        AddCar(Channel("car%d", i + 1), sorted[i], false);
    }
}

int NISActivity::KillRacers(int count)
{
    const ISimable* player = FirstPlayerCar();
    // Gathered first and killed afterwards, so the vehicle list is not changed while it is being
    // walked.
    std::vector<ISimable*> doomed;
    for (IVehicle* vehicle : IVehicle::GetList(VEHICLE_RACERS)) {
        ISimable* simable = vehicle->GetSimable();
        if (simable == nullptr || simable == player || simable->IsPlayer()) continue;
        doomed.push_back(simable);
    }
    for (ISimable* simable : doomed) simable->Kill();
    // Collects at once instead of leaving the dead cars for later, since the caller lists the
    // vehicles again straight away.
    if (!doomed.empty()) PhysicsObject::Garbage::_mCollector.Collect();
    return count - static_cast<int>(doomed.size());
}

void NISActivity::PrepareVehicles()
{
    // The list holds at most 8 keys: a scene that names more keeps the first 8.
    const int authored = static_cast<int>(mSceneAttrib.Num_RaceCar());
    if (authored > kMaxSceneRaceCars)
        OSReport("NISActivity: scene 0x%08x names %d race cars; the first %d are used\n", mSceneKey, authored,
                 kMaxSceneRaceCars);
    mNumSceneRaceCars = std::min(authored, kMaxSceneRaceCars);
    for (int i = 0; i < mNumSceneRaceCars; ++i) nisRaceCarList[i] = mSceneAttrib.RaceCar(i).GetHash32();

    const int racers = static_cast<int>(IVehicle::GetList(VEHICLE_RACERS).size());
    const unsigned int defaultKey = Attrib::StringToKey("default");
    const bool career = GRaceStatus::fObj != nullptr && GRaceStatus::fObj->mRaceContext == GRace::kRaceContext_Career;
    // Cars already racing take the low numbers, and the scene only fills up the rest. With 3
    // racers and 5 authored keys, i runs over 3 and 4 and makes "car4" and "car5".
    for (int i = racers; i < mNumSceneRaceCars; ++i) {
        const unsigned int key = nisRaceCarList[i];
        // A skipped key leaves its channel empty; later cars keep the number of their own
        // position.
        if (key == 0 || key == defaultKey) continue;
        // Declared outside the skin block because skin may point to it until MakeSceneCar has run.
        VehicleCustomizations custom;
        const VehicleCustomizations* skin = nullptr;
        // Skins pair with cars by index, and a shorter skin list gives 0, meaning no skin.
        const unsigned int skinKey =
            i < static_cast<int>(mSceneAttrib.Num_PresetSkins()) ? mSceneAttrib.PresetSkins(i).GetHash32() : 0u;
        if (skinKey != 0 && career) {
            if (PresetSkin* preset = FindFEPresetSkin(skinKey)) {
                const Attrib::Gen::pvehicle attributes(key, 0);
                RideInfo ride(CarPartDB.GetCarType(attributes.MODEL().GetHash32()), 0, 0, 0);
                // Stock parts go in first as the base that the preset is then laid over.
                ride.SetStockParts();
                ride.FillWithPreset(preset);
                custom.ReadFrom(&ride);
                skin = &custom;
            }
        }
        AddCar(Channel("car%d", i + 1), MakeSceneCar(this, key, skin), true);
    }

    const int cops = static_cast<int>(mSceneAttrib.Num_CopCar());
    bAssertMsg(cops <= kMaxCopCars, "numCopCars <= 4");
    for (int j = 0; j < cops && j < kMaxCopCars; ++j) {
        const unsigned int key = mSceneAttrib.CopCar(j).GetHash32();
        if (key == 0) continue;
        IVehicle* cop = MakeSceneCar(this, key, nullptr);
        // AddCar would accept a null, but the damage reset after it needs a real car, hence the
        // check here.
        if (cop == nullptr) continue;
        AddCar(Channel("cop%d", j + 1), cop, true);
        ResetDamage(cop);
    }
}

// ---- Scene placement --------------------------------------------------------------------------

void NISActivity::StartLocation(const UMath::Vector3& position, float direction)
{
    mStartLocation = position;
    bConvertFromVesk(mNISPosition, bVector3(position.x, position.y, position.z));
    mNISDirection = direction;
    // Direction is a fraction of a full turn: 0.25 becomes 16384. Going through int lets values
    // outside one turn wrap, so -0.25 becomes -16384 and then 49152; a direct cast from a negative
    // float would be undefined.
    CAnimLocator::SetAnimOriginPosition(mNISPosition, static_cast<unsigned short>(static_cast<int>(65536.0f * direction)),
                                        mSceneAttrib);
}

// The counterpart of StartLocation: it fills the same fields from the other side, converting the
// position back and turning an angle of 16384 into 0.25.
void NISActivity::StartLocationInRenderCoords(const bVector3& position, int angle)
{
    mNISPosition = position;
    bVector3 sim;
    bConvertToVesk(sim, position);
    mStartLocation = {sim.x, sim.y, sim.z};
    mNISDirection = static_cast<float>(angle) / 65536.0f;
    CAnimLocator::SetAnimOriginPosition(mNISPosition, static_cast<unsigned short>(angle), mSceneAttrib);
}

// Returns false and leaves out unchanged when there is no scene hash, no camera eye at time zero,
// or a space other than 1 or 3.
bool NISActivity::GetNISStartLocation(UMath::Vector3& out) const
{
    if (mSceneHash == 0) return false;
    KIV::Vector3 eye{};
    int space = 0;
    if (!TheKIVManager.GetNisCameraEyeAtTimeZero(mSceneHash, mCameraTrackNumber, &eye, &space)) return false;
    bVector3 p(eye.x, eye.y, eye.z);
    // In space 3 the eye is moved by the animation's initial matrices; in space 1 it is used as it
    // stands.
    if (space == 3) {
        bMatrix4 rotation;
        bMatrix4 transform;
        CAnimLocator::GetInitialAnimMatricies(&rotation, &transform, true);
        bMatrix4 m;
        bMulMatrix(&m, &transform, &rotation);
        // The w of 1 makes the matrix's translation apply to the point as well as its rotation.
        const bVector4 v(p.x, p.y, p.z, 1.0f);
        bVector4 q;
        bMulMatrix(&q, &m, &v);
        p = bVector3(q.x, q.y, q.z);
    } else if (space != 1) {
        return false;
    }
    // Reorders the axes from render to simulation coordinates: (10, 4, 2) becomes (-4, 2, 10), so
    // render z ends up as y.
    out = {-p.y, p.z, p.x};
    return true;
}
