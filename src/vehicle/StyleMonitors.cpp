// The style scoring's vehicle monitors.
#include "vehicle/StyleMonitors.h"

#include <algorithm>

#include "core/Korb.hpp"
#include "core/umath/VU0.h"
#include "sim/interfaces/ICollisionBody.h"
#include "sim/interfaces/IRigidBody.h"
#include "sim/interfaces/ISimable.h"
#include "sim/interfaces/IVehicle.h"

namespace Style {

// Records a car's recent motion for the style scoring in small monitors that share no data with
// each other. Each Update first takes a pending reset, so the reset is spent even when no body is
// found afterwards, and only then reads the vehicle. Monitors that need the body get it from
// GetVehicleRigidBody and keep their last readings when it returns null. Most of the work is in
// the heading range, where Update passes the direction through UpdateRange to UpdateExtreme, once
// for each end of the range. NearObjects also takes in bodies between updates, through Invoke.
IRigidBody* GetVehicleRigidBody(IVehicle* vehicle)
{
    bAssert(vehicle);
    // The null tests repeat the assertions so that a missing link passes down as null, which the
    // callers check for.
    ISimable* simable = vehicle != nullptr ? vehicle->GetSimable() : nullptr;
    bAssert(simable);
    IRigidBody* body = simable != nullptr ? simable->GetRigidBody() : nullptr;
    bAssert(body);
    return body;
}

// ---- greatest range -------------------------------------------------------------------

void GreatestRange::Queue::Push(const Sample& s)
{
    // The ring has one slot more than kMaxSamples, so the 51st sample lands in a free slot before
    // Pop drops the oldest and brings the count back to 50.
    items[(head + count) % (kMaxSamples + 1)] = s;
    ++count;
    if (count > kMaxSamples) Pop();
}

void GreatestRange::Queue::Pop()
{
    if (count == 0) return;
    head = (head + 1) % (kMaxSamples + 1);
    --count;
}

void GreatestRange::ResetRange(const UMath::Vector3& value)
{
    // Both ends start at the same direction with a dot product of 1, the value for two equal unit
    // vectors, so any wider pair replaces it.
    mMin = mMax = Sample{value, 0.0f};
    mTime = mLastUpdate = 0.0f;
    mDotProduct = 1.0f;
    mPotentialMinima.Clear();
    mPotentialMaxima.Clear();
}

void GreatestRange::UpdateExtreme(Sample& extreme, Queue& queue, const Sample& other, const UMath::Vector3& value)
{
    queue.Push(Sample{value, mTime});
    const float oldest = mTime - mSamplingDuration;
    while (queue.count > 0 && queue.Front().time < oldest) queue.Pop();
    // A smaller dot product means a wider angle. With mMin at 0 degrees and mMax at 90,
    // mDotProduct is 0; a heading of 120 gives cos 120 = -0.5 against mMin and becomes the new
    // mMax.
    const float dot = VU0_v3dotprod(value, other.value);
    if (dot <= mDotProduct) {
        mDotProduct = dot;
        extreme = Sample{value, mTime};
    } else if (extreme.time < oldest) {
        // The extreme left the window: the best of what is left takes its place.
        mDotProduct = 1.0f;
        // Runs from oldest to newest, and the <= lets a later sample win a tie. The search empties
        // the queue, so the next replacement can choose only among samples pushed after this one.
        while (queue.count > 0) {
            const Sample s = queue.Front();
            const float d = VU0_v3dotprod(s.value, other.value);
            if (d <= mDotProduct) {
                mDotProduct = d;
                extreme = s;
            }
            queue.Pop();
        }
    }
}

void GreatestRange::UpdateRange(const UMath::Vector3& value, float dt)
{
    mTime += dt;
    // Samples are taken at least 0.1 s apart, so the 50 slots of a queue reach back about 5 s or
    // more.
    if (mTime < mLastUpdate + 0.1f) return;
    UpdateExtreme(mMin, mPotentialMinima, mMax, value);
    // Runs after mMin is settled, because it measures against the new mMin and the mDotProduct
    // that the first call may have lowered.
    UpdateExtreme(mMax, mPotentialMaxima, mMin, value);
    mLastUpdate = mTime;
}

void HeadingRange::Update(IVehicle* vehicle, float dt)
{
    if (TakeReset()) ResetRange(mCurrent);
    IRigidBody* body = GetVehicleRigidBody(vehicle);
    if (body == nullptr) return;
    body->GetForwardVector(mCurrent);
    UpdateRange(mCurrent, dt);
}

// ---- recent speeds --------------------------------------------------------------------

void RecentSpeeds::Update(IVehicle* vehicle, float dt)
{
    if (TakeReset()) std::fill(std::begin(mSpeeds), std::end(mSpeeds), 0.0f);
    IRigidBody* body = GetVehicleRigidBody(vehicle);
    if (body == nullptr) return;
    mTimeSinceUpdate += dt;
    if (mTimeSinceUpdate < 1.0f) return;
    mTimeSinceUpdate = 0.0f;
    // Moves entries 0 to 8 up to 1 to 9 and drops the oldest. The copy runs backward because the
    // ranges overlap and a forward one would overwrite entries not yet moved.
    std::copy_backward(mSpeeds, mSpeeds + kNumSpeeds - 1, mSpeeds + kNumSpeeds);
    UMath::Vector3 forward;
    body->GetForwardVector(forward);
    const float speed = body->GetSpeed();
    mSpeeds[0] = VU0_v3dotprod(body->GetLinearVelocity(), forward) < 0.0f ? -speed : speed;
}

// ---- near objects ---------------------------------------------------------------------

bool NearObjects::IsNear(const IRigidBody* body) const
{
    return VU0_v3distancesquare(mPosition, body->GetPosition()) > mDistanceSqr;
}

void NearObjects::Invoke(IRigidBody* body)
{
    // The distance is measured from mPosition, the car's place at the last Update. The list
    // borrows its bodies and reads them again at each Update, so they must stay alive while
    // listed.
    if (body != nullptr && mNumObjects < kMaxObjects && IsNear(body)) mObjects[mNumObjects++] = body;
}

void NearObjects::Update(IVehicle* vehicle, float)
{
    if (TakeReset()) mNumObjects = 0;
    IRigidBody* body = GetVehicleRigidBody(vehicle);
    if (body == nullptr) return;
    mPosition = body->GetPosition();
    // Compacts in place: kept never passes i, so no unread entry is overwritten. If the second of
    // three bodies fails the test, the third moves to slot 1 and the count becomes 2.
    unsigned int kept = 0;
    for (unsigned int i = 0; i < mNumObjects; ++i)
        if (IsNear(mObjects[i])) mObjects[kept++] = mObjects[i];
    mNumObjects = kept;
}

// ---- passive collisions ---------------------------------------------------------------

bool PassiveCollisions::Set::Contains(const Info& info) const
{
    for (int i = 0; i < count; ++i)
        if (items[i].geomName == info.geomName && items[i].otherObj == info.otherObj) return true;
    return false;
}

void PassiveCollisions::Set::Add(const Info& info)
{
    if (count < kMaxInfos && !Contains(info)) items[count++] = info;
}

void PassiveCollisions::Update(IVehicle* vehicle, float)
{
    if (TakeReset()) mOngoing.count = mCurrent.count = mDone.count = 0;
    // The cast also gives null for a body of another class, and the three sets then stay as they
    // are.
    const RigidBody* body = dynamic_cast<const RigidBody*>(GetVehicleRigidBody(vehicle));
    if (body == nullptr) return;
    mCurrent.count = 0;
    body->ForEachPassiveCollision([this](const Info& info) {
        if (info.geomName == mBoxName) mCurrent.Add(info);
    });
    // Boxes touched before and not now are done; those touched now go on.
    mDone.count = 0;
    // With A and B ongoing and B and C touched now, A goes to mDone and the ongoing set becomes B
    // and C.
    for (int i = 0; i < mOngoing.count; ++i)
        if (!mCurrent.Contains(mOngoing.items[i])) mDone.Add(mOngoing.items[i]);
    mOngoing = mCurrent;
}

// ---- slip angle, altitude, velocity ---------------------------------------------------

void SlipAngle::Update(IVehicle* vehicle, float)
{
    if (TakeReset()) mMaxSlipAngle = mLatestSlipAngle = 0.0f;
    if (vehicle == nullptr) return;
    mLatestSlipAngle = vehicle->GetSlipAngle();
    // The maximum starts from 0 after a reset, so negative angles show only in the latest value.
    mMaxSlipAngle = std::max(mMaxSlipAngle, mLatestSlipAngle);
}

void Altitude::Update(IVehicle* vehicle, float)
{
    if (TakeReset()) {
        mMaxAltitude = mLatestAltitude = 0.0f;
        mGroundContact = true;
    }
    IRigidBody* body = GetVehicleRigidBody(vehicle);
    ICollisionBody* collision = nullptr;
    if (body == nullptr || body->GetOwner() == nullptr || !body->GetOwner()->QueryInterface(&collision)) return;
    // The ground plane: the normal followed by its distance term.
    const UMath::Vector4& plane = reinterpret_cast<const UMath::Vector4&>(collision->GetGroundNormal());
    // The sign is turned: a distance term of -1.5 is recorded as an altitude of 1.5.
    mLatestAltitude = -plane.w;
    mMaxAltitude = std::max(mMaxAltitude, mLatestAltitude);
    mGroundContact = collision->IsInGroundContact();
}

void Velocity::Update(IVehicle* vehicle, float)
{
    if (TakeReset()) mLatestVelocity = UMath::Vector3{0.0f, 0.0f, 0.0f};
    if (IRigidBody* body = GetVehicleRigidBody(vehicle)) mLatestVelocity = body->GetLinearVelocity();
}

}  // namespace Style
