// The developer camera actions. The free camera gives way to the mode it
// replaced when the camera debug button comes again; the watch camera
// follows whichever car the debug values name until the watch is switched off.
#include "camera/CDActionDebug.h"

#include "attrib/AttribSupport.h"
#include "attrib/gen/AttribGen.h"
#include "camera/CDActionDrive.h"
#include "camera/CameraGeometry.h"
#include "camera/DebugCameraMovers.h"
#include "camera/DrivingCameraMover.h"
#include "core/math/bCoordSys.h"
#include "core/math/bMatrix.h"
#include "core/memory/MemoryOperators.h"
#include "sim/interfaces/ISimable.h"
#include "sim/interfaces/IVehicle.h"

// Runs two developer camera actions, both of which remember the name of the action they replace
// and hand it back through GetNext when they are finished. The free camera starts from the
// previous camera's view and reads its own input queue until the debug action arrives. The watch
// camera looks up the named car on each update, locks a world reference to it and feeds that car's
// motion to an anchor which its mover was given. Both also report a placement and velocity for the
// traffic, converted to simulation axes by SimBasis.
int Tweak_CameraDebugToggleCarList = 0;
int Tweak_CameraDebugToggleCar = 0;
bool CDActionDebug::bSwapCarToWorld = false;

namespace {

const Attrib::StringKey kDebugName("CDActionDebug");
const Attrib::StringKey kWatchName("CDActionDebugWatchCar");

CameraAI::Action::Prototype gCDActionDebug("CDActionDebug", &CDActionDebug::Construct);
CameraAI::Action::Prototype gCDActionDebugWatchCar("CDActionDebugWatchCar", &CDActionDebugWatchCar::Construct);

// The action's queue and its movers are given the same port, so they listen to the same
// controller.
constexpr int kDebugJoyPort = 5;

// The car the debug values name (the index wraps round the list), or null.
IVehicle* NamedCar()
{
    if (Tweak_CameraDebugToggleCar < 0 || Tweak_CameraDebugToggleCarList < 0 ||
        Tweak_CameraDebugToggleCarList >= VEHICLE_MAX)
        return nullptr;
    const IVehicle::List& list = IVehicle::GetList(static_cast<eVehicleList>(Tweak_CameraDebugToggleCarList));
    // An empty list must leave here, as the modulo below would divide by zero.
    if (list.empty()) return nullptr;
    // Index 7 in a list of 3 cars picks 7 % 3 = 1. Negative indices were turned away above, so the
    // cast keeps the value.
    return list[static_cast<unsigned int>(Tweak_CameraDebugToggleCar) % list.size()];
}

// The car's camera tuning collection, or 0 when it has none.
unsigned long TuningOf(const IVehicle* car)
{
    const unsigned long key = CarCameraKeyOf(car);
    // A key alone is not enough: without a collection behind it the car counts as having no
    // tuning.
    if (key == 0 || Attrib::FindCollection(Attrib::Gen::ecar::ClassKey(), key) == nullptr) return 0;
    return key;
}

// A render-axis placement and rate as the traffic wants them (simulation axes).
void SimBasis(const bMatrix4& m, const bVector3& rate, UMath::Matrix4& basis, UMath::Vector3& velocity)
{
    bMatrix4 sim;
    bConvertToVesk(sim, m);
    // Walks the four rows as an array from v0, which relies on both matrix types keeping their
    // rows next to each other in order.
    const bVector4* rows = &sim.v0;
    UMath::Vector4* out = &basis.v0;
    for (int i = 0; i < 4; ++i) out[i] = UMath::Vector4{rows[i].x, rows[i].y, rows[i].z, rows[i].w};
    bVector3 v;
    bConvertToVesk(v, rate);
    velocity = UMath::Vector3{v.x, v.y, v.z};
}

}  // namespace

CameraAI::Action* CDActionDebug::Construct(CameraAI::Director* director)
{
    return new (kMemCategory_Camera, "CDActionDebug", 0) CDActionDebug(director);
}

CDActionDebug::CDActionDebug(CameraAI::Director* director)
    : mActionQ(kDebugJoyPort, Attrib::StringHash32("debug"), "CDActionDebug", false), mMover(nullptr), mDone(false)
{
    // Used when there is no earlier camera to take the view from.
    bVector3 eye(0.0f, 0.0f, 1.0f);
    bVector3 look(0.0f, 0.0f, 1.0f);
    if (CameraAI::Action* current = director->GetAction()) {
        // The name is kept rather than the action, so nothing here depends on the old action
        // staying alive.
        mPrev = current->GetName();
        const CameraMover* mover = current->GetMover();
        if (mover != nullptr && mover->GetCamera() != nullptr) {
            const CameraParams& key = mover->GetCamera()->CurrentKey;
            eye = key.Position;
            // A point 20 units ahead of the eye: from (10, 0, 2) facing (1, 0, 0) it is (30, 0,
            // 2).
            look = CameraGeometry::Add(key.Position, CameraGeometry::Scale(key.Direction, 20.0f));
        }
    }
    const int view = director->GetViewID();
    if (bSwapCarToWorld)
        mMover = new (kMemCategory_Camera, "DebugCarCameraMover", 0) DebugCarCameraMover(view, &eye, &look, kDebugJoyPort);
    else
        mMover = new (kMemCategory_Camera, "DebugWorldCameraMover", 0)
            DebugWorldCameraMover(view, &eye, &look, kDebugJoyPort);
    // Flipped for the next action, so the world camera comes first and the two then take turns.
    bSwapCarToWorld = !bSwapCarToWorld;
}

CDActionDebug::~CDActionDebug() { delete mMover; }

const Attrib::StringKey& CDActionDebug::GetName() const { return kDebugName; }

void CDActionDebug::Update(float)
{
    // The queue is drained on every update. While Tweak_EnableKIVAuthoring is set, a debug action
    // is removed without ending the camera.
    while (!mActionQ.IsEmpty()) {
        const ActionData* input = mActionQ.GetAction();
        if (input->id == CAMERAACTION_DEBUG && !Tweak_EnableKIVAuthoring) mDone = true;
        mActionQ.PopAction();
    }
}

bool CDActionDebug::GetTrafficBasis(UMath::Matrix4& basis, UMath::Vector3& velocity)
{
    const Camera* camera = mMover != nullptr ? mMover->GetCamera() : nullptr;
    if (camera == nullptr) return false;
    bMatrix4 world;
    // The camera's matrix takes world to view, so its inverse is the camera's placement in the
    // world.
    bInvertMatrix(&world, &camera->CurrentKey.Matrix);
    SimBasis(world, camera->VelocityKey.Position, basis, velocity);
    return true;
}

CameraAI::Action* CDActionDebugWatchCar::Construct(CameraAI::Director* director)
{
    // The constructor reads the current action's name without a check, so it depends on this test.
    if (director->GetAction() == nullptr) return nullptr;
    return new (kMemCategory_Camera, "CDActionDebugWatchCar", 0) CDActionDebugWatchCar(director);
}

CDActionDebugWatchCar::CDActionDebugWatchCar(CameraAI::Director* director)
    : IDebugWatchCar(this), mMover(nullptr), mAnchor(nullptr), mhSimable(nullptr)
{
    mPrev = director->GetAction()->GetName();
    // Made before the mover, which is handed the pointer; the destructor deletes them in the
    // opposite order.
    mAnchor = new (kMemCategory_Camera, "CameraAnchor", 0) CameraAnchor();
    // A list without the named car starts on the default tuning; the first
    // update picks the car by the wrapped index.
    mMover = new (kMemCategory_Camera, "DrivingCameraMover", 0)
        DrivingCameraMover(director->GetViewID(), mAnchor, TuningOf(NamedCar()), 0, false);
}

CDActionDebugWatchCar::~CDActionDebugWatchCar()
{
    ReleaseTarget();
    delete mMover;
    delete mAnchor;
}

const Attrib::StringKey& CDActionDebugWatchCar::GetName() const { return kWatchName; }

Attrib::StringKey CDActionDebugWatchCar::GetNext() const
{
    // An empty key means stay; once the watch is switched off, the replaced action's name is
    // returned.
    return Tweak_CameraDebugWatchCar ? Attrib::StringKey() : mPrev;
}

CameraMover* CDActionDebugWatchCar::GetMover() { return mMover; }

ISimable* CDActionDebugWatchCar::GetSimable()
{
    // Looked up by handle each time, so a car that has gone yields null instead of a stale
    // pointer.
    return mhSimable != nullptr ? ISimable::FindInstance(mhSimable) : nullptr;
}

void CDActionDebugWatchCar::ReleaseTarget()
{
    mhSimable = nullptr;
    mTarget.Set(0);
}

void CDActionDebugWatchCar::AquireTarget()
{
    // A vanished car is let go first, so its reference is dropped even when no new car can be
    // named.
    if (mhSimable != nullptr && ISimable::FindInstance(mhSimable) == nullptr) ReleaseTarget();
    IVehicle* car = NamedCar();
    const ISimable* simable = car != nullptr ? car->GetSimable() : nullptr;
    // With no usable car the present target stays. The same handle also leaves here, so the tuning
    // and the reference are not set again on every update.
    if (simable == nullptr || simable->GetInstanceHandle() == mhSimable || simable->GetWorldID() == 0) return;
    ReleaseTarget();
    mMover->SetECar(TuningOf(car));
    mTarget.Set(simable->GetWorldID());
    mhSimable = simable->GetInstanceHandle();
}

void CDActionDebugWatchCar::Update(float dt)
{
    AquireTarget();
    // The reference's pointers are read only while it is locked; otherwise the anchor keeps its
    // last placement.
    if (!mTarget.IsLocked()) return;
    mAnchor->mWorldID = mTarget.mWorldID;
    mAnchor->Update(dt, *mTarget.mMatrix, *mTarget.mVelocity, *mTarget.mAcceleration, false);
}

bool CDActionDebugWatchCar::GetTrafficBasis(UMath::Matrix4& basis, UMath::Vector3& velocity)
{
    if (!mTarget.IsLocked()) return false;
    // The car's matrix is already a placement in the world, so unlike the free camera's it needs
    // no inversion.
    SimBasis(*mTarget.mMatrix, *mTarget.mVelocity, basis, velocity);
    return true;
}
