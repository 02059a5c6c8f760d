// The truck's body and its trailer: hitching at the fifth wheel, posing the
// trailer behind the truck, the trailer task and letting go.
#include "physics/RBTractor.h"

#include "attrib/gen/AttribGen.h"
#include "core/com/UCOMFactory.h"
#include "events/EventSys.h"
#include "events/generated/EventClasses.h"
#include "physics/Articulation.h"
#include "physics/CollisionGeometry.h"
#include "physics/PVehicle.h"
#include "physics/PhysicsObject.h"
#include "physics/dynamics/DynamicsVector.h"
#include "sim/IAttachable.h"
#include "sim/interfaces/IInput.h"
#include "sim/interfaces/ISuspension.h"
#include "sim/interfaces/IVehicle.h"

using namespace Dynamics::Vec;

namespace {

// The trailer task: every tenth tick with the physics objects.
constexpr int kTrailerSchedule = 4;
constexpr float kTrailerRate = 0.1f;

template <class T>
T* Query(ISimable* simable)
{
    // Starts null, so a null simable or a query that finds nothing and writes nothing reads as not
    // found.
    T* out = nullptr;
    if (simable != nullptr) simable->QueryInterface(&out);
    return out;
}

void PostJointDetached(HSIMABLE object)
{
    if (!EventSys::Exists()) return;
    new (EventSys::Event::Allocate(sizeof(EJointDetached), 0)) EJointDetached(object);
}

// A missing suspension counts as no wheels down, which lets the detach timer in UpdateTrailer run.
int WheelsOnGround(ISuspension* suspension) { return suspension != nullptr ? suspension->GetNumWheelsOnGround() : 0; }

}  // namespace

Behavior* RBTractor::Construct(const BehaviorParams& bp) { return ConstructAs<RBTractor>(bp, "RBTractor"); }

RBTractor::RBTractor(const BehaviorParams& bp, const RBComplexParams& params, unsigned char slot)
    : RBVehicle(bp, params, slot),
      IArticulatedVehicle(this),
      IVehicleCache(this),
      mTrailer(nullptr),
      mIInput(nullptr),
      mTrailerTask(nullptr),
      mHitched(false),
      m5thWheel{0.0f, 0.0f, 0.0f},
      mTrailer5thWheel{0.0f, 0.0f, 0.0f},
      mDetachTimer(0.0f)
{
    QueryBehavior(UCrc32(BEHAVIOR_MECHANIC_AI.GetHash32()), &mIInput);
    // Comes last because it hands out this truck as a vehicle cache and may hitch at once, both of
    // which need the members above initialised.
    SpawnTrailer();
}

void RBTractor::SpawnTrailer()
{
    ISimable* owner = GetIOwner();
    if (owner == nullptr) return;
    const unsigned int key = Attrib::Gen::pvehicle(owner->GetAttributes()).Trailer().GetCollectionKey();
    // A zero key means the tuning names no trailer.
    if (key == 0) return;
    // Driverless, with this truck as its vehicle cache: the budget asks the
    // truck before it removes cars to make room.
    const UMath::Vector3 forward = GetForwardVector();
    const UMath::Vector3 position = GetPosition();
    const VehicleParams params(this, DRIVER_NONE, key, forward, position);
    ISimable* made =
        UCOM::Factory<Sim::Param, ISimable, UCrc32>::CreateInstance(UCrc32("PVehicle"), Sim::Param::Of(params));
    // A tuning naming a missing trailer, or no room for it: the truck runs alone.
    if (made == nullptr) return;
    IVehicle* trailer = Query<IVehicle>(made);
    if (trailer == nullptr) {
        made->Kill();
        return;
    }
    // Must be set before SetHitch, which finds the trailer's body through this pointer.
    mTrailer = trailer;
    if (IAttachable* attachments = Query<IAttachable>(owner); attachments != nullptr) attachments->Attach(made);
    SetHitch(true);
}

RBTractor::~RBTractor()
{
    // Releases the joint directly instead of through SetHitch(false), so no detach events are
    // posted, and does so before the trailer is killed.
    if (mHitched) Dynamics::Articulation::Release(this);
    if (mTrailer != nullptr) {
        if (ISimable* trailer = mTrailer->GetSimable(); trailer != nullptr) trailer->Kill();
    }
    RemoveTrailerTask();
}

void RBTractor::OnBehaviorChange(const UCrc32& mechanic)
{
    QueryBehavior(mechanic, &mIInput);
    RBVehicle::OnBehaviorChange(mechanic);
}

// Null when there is no trailer, no simable or no full body. The downcast relies on the IsSimple
// test before it.
RigidBody* RBTractor::TrailerBody() const
{
    if (mTrailer == nullptr || mTrailer->GetSimable() == nullptr) return nullptr;
    IRigidBody* body = mTrailer->GetSimable()->GetRigidBody();
    // Only full bodies carry bounds a hitch can join.
    if (body == nullptr || body->IsSimple()) return nullptr;
    return static_cast<RigidBody*>(static_cast<RigidBodyBodySide*>(body));
}

void RBTractor::RemoveTrailerTask()
{
    if (mTrailerTask == nullptr) return;
    RemoveTask(mTrailerTask);
    // Cleared so that a second call does nothing and SetHitch(true) can add the task again.
    mTrailerTask = nullptr;
}

// --- hitching ----------------------------------------------------------------------------

void RBTractor::SetHitch(bool hitched)
{
    // Can be called repeatedly: an existing joint or task is kept. The task is added even if no
    // joint could be made, and a later call tries the joint again.
    if (hitched) {
        RigidBody* trailer = TrailerBody();
        if (trailer != nullptr && !mHitched) {
            const UCrc32 wheel("5THWHEEL");
            if (CollisionGeometry::CreateJoint(this, wheel, trailer, wheel, &m5thWheel, &mTrailer5thWheel, 0) != 0) {
                // Set before Pose, which returns early while unhitched. Pose also needs the two
                // joint offsets that CreateJoint has just been given to fill.
                mHitched = true;
                Pose();
            }
        }
        if (mTrailerTask == nullptr) mTrailerTask = AddTask(kTrailerSchedule, kTrailerRate, 0.0f, Sim::TASK_FRAME_FIXED);
        return;
    }
    if (mHitched && mTrailer != nullptr) {
        if (IInput* input = Query<IInput>(mTrailer->GetSimable()); input != nullptr) {
            // The task that copies the truck's brakes is removed below, so the last values copied
            // would otherwise stay on the trailer.
            input->SetControlBrake(0.0f);
            input->SetControlHandBrake(0.0f);
        }
        Dynamics::Articulation::Release(this);
        mHitched = false;
        // One event for each side of the joint, posted once the joint is gone and the flag is
        // clear.
        PostJointDetached(OwnerHandle());
        if (ISimable* trailer = mTrailer->GetSimable(); trailer != nullptr) PostJointDetached(trailer->GetInstanceHandle());
    }
    RemoveTrailerTask();
}

void RBTractor::Pose()
{
    if (!mHitched || mTrailer == nullptr) return;
    mDetachTimer = 0.0f;
    // The trailer's kingpin on the truck's fifth wheel, both facing the same way.
    const UMath::Vector3 offset = ToWorld(Sub(m5thWheel, mTrailer5thWheel), GetRotation());
    // The truck's rotation serves for both offsets because the trailer is given the truck's
    // heading. With the joint at -2 on the truck and at 4 on the trailer along one local axis, the
    // trailer's origin lands 6 units back along that axis.
    mTrailer->SetVehicleOnGround(Add(GetPosition(), offset), GetForwardVector());
}

void RBTractor::PlaceObject(const UMath::Matrix4& orientation, const UMath::Vector3& position)
{
    RBVehicle::PlaceObject(orientation, position);
    if (mTrailer == nullptr) return;
    SetHitch(true);
    // SetHitch poses only when it makes a new joint; this call moves a trailer that was already
    // hitched along with the truck.
    Pose();
}

// --- the trailer task --------------------------------------------------------------------

bool RBTractor::OnTask(HSIMTASK task, float dt)
{
    // The null test keeps a null task from matching while no trailer task exists.
    if (task != mTrailerTask || mTrailerTask == nullptr) return RBVehicle::OnTask(task, dt);
    if (mTrailer != nullptr && mTrailer->IsActive()) UpdateTrailer(dt);
    return true;
}

void RBTractor::UpdateTrailer(float dt)
{
    if (mTrailer == nullptr) return;
    ISimable* trailer = mTrailer->GetSimable();
    if (IInput* input = Query<IInput>(trailer); input != nullptr) {
        // While hitched the trailer brakes with the truck; unhitched, or with no input on the
        // truck, both brakes are held at zero.
        input->SetControlBrake(mHitched && mIInput != nullptr ? mIInput->GetControlBrake() : 0.0f);
        input->SetControlHandBrake(mHitched && mIInput != nullptr ? mIInput->GetControlHandBrake() : 0.0f);
    }
    if (!mHitched) return;
    const RigidBody* body = TrailerBody();
    if (body == nullptr) return;
    // Either vehicle with fewer than two wheels down runs the timer, and one update with both
    // settled resets it, so only an unbroken spell counts. The leading :: picks the helper above
    // over the member of the same name.
    if (WheelsOnGround() < 2 || ::WheelsOnGround(Query<ISuspension>(trailer)) < 2)
        mDetachTimer += dt;
    else
        mDetachTimer = 0.0f;
    const UMath::Vector3& up = GetUpVector();
    const UMath::Vector3& trailerUp = body->GetUpVector();
    // Tilt lets go at once, without waiting for the timer. The dot product compares the two up
    // vectors: 1 when they agree, 0 when one vehicle lies on its side relative to the other.
    if (up.y < kMinUpY || trailerUp.y < kMinUpY || Dot(up, trailerUp) < kMinUpDot || mDetachTimer > kMaxDetachTime)
        SetHitch(false);
}

// --- contacts ----------------------------------------------------------------------------

bool RBTractor::CanCollideWith(const RigidBody& other) const
{
    // Applies only while hitched; after letting go, the base class decides whether the two
    // collide.
    if (mHitched && &other == TrailerBody()) return false;
    return RBVehicle::CanCollideWith(other);
}

void RBTractor::ModifyCollision(const RigidBody& other, const Dynamics::Collision::Plane& plane,
                                Dynamics::Collision::Moment& moment)
{
    RBVehicle::ModifyCollision(other, plane, moment);
    FreeAgainstHeld(other, moment);
}

void RBTractor::SetInvulnerability(eInvulnerablitiy state, float time)
{
    if (mHitched) {
        if (RigidBody* trailer = TrailerBody(); trailer != nullptr) {
            IRBVehicle* body = nullptr;
            // A hitched trailer gets the same state and time as the truck; one that was let go is
            // left as it is.
            if (static_cast<IRigidBody*>(trailer)->QueryInterface(&body)) body->SetInvulnerability(state, time);
        }
    }
    RBVehicle::SetInvulnerability(state, time);
}

// --- keeping the trailer -----------------------------------------------------------------

eVehicleCacheResult RBTractor::OnQueryVehicleCache(const IVehicle* vehicle, const IVehicleCache*) const
{
    // Without the null test, a null vehicle would match a truck that has no trailer and be
    // reported as wanted.
    return vehicle != nullptr && vehicle == mTrailer ? VCR_WANT : VCR_DONTCARE;
}

// Drops the link without killing the trailer, posting events or touching its brakes. The task may
// stay, but OnTask does nothing while the pointer is null.
void RBTractor::ForgetTrailer()
{
    if (mHitched) Dynamics::Articulation::Release(this);
    mHitched = false;
    mTrailer = nullptr;
}

void RBTractor::OnRemovedVehicleCache(IVehicle* vehicle)
{
    if (vehicle != nullptr && vehicle == mTrailer) ForgetTrailer();
}

void RBTractor::OnOwnerDetached(IAttachable* attachable)
{
    if (mTrailer == nullptr || attachable == nullptr) return;
    IVehicle* vehicle = nullptr;
    if (!attachable->QueryInterface(&vehicle) || vehicle != mTrailer) return;
    // Fetched first, since ForgetTrailer clears the pointer it is read from. Forgetting before the
    // kill means that a removal or detach notice arriving during Kill finds no trailer and
    // returns.
    ISimable* trailer = mTrailer->GetSimable();
    ForgetTrailer();
    if (trailer != nullptr) trailer->Kill();
}

namespace {
Behavior::Prototype gRBTractorPrototype(UCrc32("RBTractor"), RBTractor::Construct);
}  // namespace
