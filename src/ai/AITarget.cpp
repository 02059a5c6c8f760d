// AI targets and the register of targetable objects.
#include "ai/AITarget.h"

#include <algorithm>
#include <cmath>

#include "core/Korb.hpp"
#include "host/os/OSReport.h"
#include "sim/interfaces/IRigidBody.h"

// Keeps each driver's aim up to date and makes sure no record goes on pointing at an object that
// has left the register. Constructing a record links it into a static list, through which the
// static calls reach all records; a separate static array holds the objects that may be aimed at.
// An object must be registered before Aquire accepts it, and UnRegister clears the records aimed
// at it. Position, direction and distance are snapshots, refreshed by Aquire, Track and TrackAll.
AITarget::AITarget(ISimable* owner) : mOwner(owner)
{
    mNext = sHead;
    if (sHead != nullptr) sHead->mPrev = this;
    sHead = this;
}

AITarget::~AITarget()
{
    if (mPrev != nullptr) mPrev->mNext = mNext;
    else sHead = mNext;
    if (mNext != nullptr) mNext->mPrev = mPrev;
}

bool AITarget::CanAquire(const ISimable* who)
{
    return who != nullptr && std::find(sValid, sValid + sNumValid, who) != sValid + sNumValid;
}

void AITarget::Register(ISimable* who)
{
    bAssertMsg(who != nullptr, "who");
    bAssertMsg(!CanAquire(who), "std::find(TheValidTargets.begin(),TheValidTargets.end(),who)==TheValidTargets.end()");
    if (who == nullptr || CanAquire(who)) return;
    // Checked before the write below, which would otherwise run past the array with a 17th object.
    if (sNumValid == kMaxValidTargets) {
        OSReport("WARNING: the AI target register is full; the object cannot be targeted\n");
        return;
    }
    sValid[sNumValid++] = who;
}

void AITarget::UnRegister(ISimable* who)
{
    bAssertMsg(who != nullptr, "who");
    ISimable** end = sValid + sNumValid;
    ISimable** iter = std::find(sValid, end, who);
    bAssertMsg(iter != end, "iter!=TheValidTargets.end()");
    if (iter != end) {
        // Moves the later entries down one slot, so the used part stays gapless and in order: A,
        // B, C without A becomes B, C. CanAquire searches only that part.
        std::copy(iter + 1, end, iter);
        sValid[--sNumValid] = nullptr;
    }
    // Clear leaves the list links alone, so the walk can go on from the same record.
    for (AITarget* t = sHead; t != nullptr; t = t->mNext) {
        if (t->mTargetSimable == who) t->Clear();
    }
}

void AITarget::Track(const ISimable* who)
{
    bAssertMsg(who != nullptr, "who");
    for (AITarget* t = sHead; t != nullptr; t = t->mNext) {
        // An owner that moves changes the distance just as a moving target does, so both sides are
        // matched.
        if (t->mTargetSimable == who || t->mOwner == who) t->TrackInternal();
    }
}

void AITarget::TrackAll()
{
    for (AITarget* t = sHead; t != nullptr; t = t->mNext) t->TrackInternal();
}

void AITarget::Clear()
{
    mValid = false;
    mIsBreaker = false;
    mTargetSimable = nullptr;
    mTargetPosition = {0.0f, 0.0f, 0.0f};
    mTargetDirection = {0.0f, 0.0f, 0.0f};
    mDirTo = {0.0f, 0.0f, 0.0f};
    mDistTo = 0.0f;
}

void AITarget::Aquire(ISimable* who)
{
    bAssertMsg(who != nullptr, "who");
    if (who == mTargetSimable) return;
    // The old target goes before the register is asked, so aiming at an unregistered object leaves
    // the record with no target at all.
    Clear();
    if (!CanAquire(who)) return;
    mTargetSimable = who;
    mValid = true;
    TrackInternal();
}

void AITarget::Aquire(const UMath::Vector3& position) { Aquire(position, UMath::Vector3{0.0f, 0.0f, 0.0f}, false); }

void AITarget::Aquire(const UMath::Vector3& position, const UMath::Vector3& direction, bool isBreaker)
{
    Clear();
    mTargetPosition = position;
    mTargetDirection = direction;
    mIsBreaker = isBreaker;
    mValid = true;
    TrackInternal();
}

void AITarget::Aquire(const AITarget* other)
{
    // Aiming at itself is refused because the position is passed by reference, and Clear would
    // zero it before it was copied.
    if (other == nullptr || other == this || !other->mValid) return;
    // Only the aim is taken over; distance and direction are worked out from this record's own
    // owner. A fixed point brings its position alone, with zero direction and no breaker mark.
    if (other->mTargetSimable != nullptr) Aquire(other->mTargetSimable);
    else Aquire(other->mTargetPosition);
}

bool AITarget::IsTarget(const AITarget* other) const
{
    if (other == nullptr || !mValid || !other->mValid) return false;
    if (other->mTargetSimable != nullptr) return other->mTargetSimable == mTargetSimable;
    // Points count as the same within 0.1 m. Offsets of 0.05 on each axis give 0.0075, below 0.01,
    // and match.
    const float dx = mTargetPosition.x - other->mTargetPosition.x;
    const float dy = mTargetPosition.y - other->mTargetPosition.y;
    const float dz = mTargetPosition.z - other->mTargetPosition.z;
    return dx * dx + dy * dy + dz * dz < 0.1f * 0.1f;
}

float AITarget::GetSpeed() const
{
    const IRigidBody* body = mTargetSimable != nullptr ? mTargetSimable->GetRigidBody() : nullptr;
    return body != nullptr ? body->GetSpeed() : 0.0f;
}

UMath::Vector3 AITarget::GetLinearVelocity() const
{
    const IRigidBody* body = mTargetSimable != nullptr ? mTargetSimable->GetRigidBody() : nullptr;
    return body != nullptr ? body->GetLinearVelocity() : UMath::Vector3{0.0f, 0.0f, 0.0f};
}

void AITarget::TrackInternal()
{
    if (!mValid) return;
    if (mTargetSimable != nullptr) {
        mTargetPosition = mTargetSimable->GetPosition();
        // Without a rigid body the last direction stays.
        if (const IRigidBody* body = mTargetSimable->GetRigidBody()) body->GetForwardVector(mTargetDirection);
    }
    if (mOwner == nullptr) return;
    const UMath::Vector3& at = mOwner->GetPosition();
    const UMath::Vector3 d{mTargetPosition.x - at.x, mTargetPosition.y - at.y, mTargetPosition.z - at.z};
    mDistTo = std::sqrt(d.x * d.x + d.y * d.y + d.z * d.z);
    // An offset of (3, 0, 4) gives distance 5 and direction (0.6, 0, 0.8). At distance zero the
    // direction is zero, which avoids a division by zero.
    mDirTo = mDistTo > 0.0f ? UMath::Vector3{d.x / mDistTo, d.y / mDistTo, d.z / mDistTo} : UMath::Vector3{};
}
