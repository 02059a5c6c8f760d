// Joint limits: how far the male body's post may swing about the constraint
// frame's y axis, and the turn and impulse that bring it back inside.
#include <cmath>

#include "core/umath/VU0.h"
#include "physics/Articulation.h"
#include "physics/ArticulationMath.h"
#include "physics/dynamics/DynamicsContact.h"
#include "physics/dynamics/DynamicsMoment.h"
#include "physics/dynamics/DynamicsVector.h"

namespace Dynamics {
namespace Articulation {

using namespace Vec;

namespace {

// Keeps the male post's swing between two angles about the y axis of a frame fixed to the female
// body. Resolve carries the post tip into that frame and measures its angle in turns; past a
// limit, React turns the bodies back by the excess and then corrects their velocities, by clearing
// spin when one side is held or through a frictionless contact when both are free. The male lever
// point is expected on the fulcrum already, as Joint::Resolve leaves it, and Rotate restores this
// for the body it turns.
constexpr int kConstraintReactIterations = 32;
const UMath::Vector3 kAxisX{1.0f, 0.0f, 0.0f};
const UMath::Vector3 kAxisY{0.0f, 1.0f, 0.0f};
const UMath::Vector3 kAxisZ{0.0f, 0.0f, 1.0f};

UMath::Vector4 FrameOf(const UMath::Matrix4& m)
{
    UMath::Vector4 q;
    VU0_m4toquat(m, q);
    return q;
}

// Zeroes the entity's spin about the frame's y axis when it runs against
// direction, the way the correction turned it back.
void StopOutwardSpin(IEntity& entity, const UMath::Vector4& q, const UMath::Vector4& qi, float direction)
{
    // Only the y part within the frame is tested and cleared; spin about the other two axes is
    // kept. With a direction of -0.05, a w.y of 2 gives a negative product and is zeroed, while -2
    // is left alone.
    UMath::Vector3 w = Turn(qi, entity.GetAngularVelocity());
    if (w.y * direction >= 0.0f) return;
    w.y = 0.0f;
    entity.SetAngularVelocity(Turn(q, w));
}

}  // namespace

Constraint::Constraint(const Lever& female, const Lever& male, const UMath::Matrix4& frame, float innerDegrees,
                       float outerDegrees, const UMath::Vector3& post, eConstraint type)
    : mOrientation(FrameOf(frame)),
      mFemale(female),
      mMale(male),
      mPost(post),
      mInnerA(innerDegrees / 360.0f),
      mOuterA(outerDegrees / 360.0f),
      mEnabled(true),
      mType(type)
{
    const float twoPi = 2.0f * static_cast<float>(M_PI);
    const float ti = mInnerA * twoPi;
    const float to = mOuterA * twoPi;
    const float l = Length(post);
    // Each R is the post tip at its limit, and each N is the unit vector square to it that points
    // back into the allowed range. An inner limit of 90 degrees gives N near (0, 0, 1) and R near
    // (l, 0, 0).
    mInnerN = UVector3(-std::cos(ti), 0.0f, std::sin(ti));
    mInnerR = UVector3(l * std::sin(ti), 0.0f, l * std::cos(ti));
    mOuterN = UVector3(std::cos(to), 0.0f, std::sin(to));
    mOuterR = UVector3(-l * std::sin(to), 0.0f, l * std::cos(to));
}

void Constraint::Resolve(const UMath::Vector3& f)
{
    if (!mEnabled) return;
    const IEntity& male = *mMale.mEntity;
    const UMath::Vector3 tip = Add(male.GetPosition(), ToWorld(Add(mMale.mArm, mPost), male.GetRotation()));
    const UMath::Vector3 d = Sub(tip, f);

    // Takes frame axes to world axes: first the frame within the female body, then the body's own
    // orientation.
    UMath::Vector4 q = Mul(mFemale.mEntity->GetOrientation(), mOrientation);
    if (mType != PRISMATIC) {
        // Follow the post about x (and, for a cone, about z) before measuring.
        const UMath::Vector3 e = Turn(Conjugate(q), d);
        // Tilting the frame about x brings its z axis up or down to the post, so that a rise or
        // dip is not measured as swing.
        UMath::Vector4 r = Quaternion(kAxisX, -VU0_Atan2(e.y, e.z));
        if (mType == CONICAL) r = Mul(Quaternion(kAxisZ, VU0_Atan2(e.y, e.x)), r);
        q = Mul(q, r);
    }
    const UMath::Vector4 qi = Conjugate(q);
    const UMath::Vector3 e = Turn(qi, d);
    const float yaw = VU0_Atan2(e.x, e.z);
    // With both limits at 0.25, a yaw of 0.3 gives x = -0.05 and a yaw of -0.3 gives x = 0.05. A
    // yaw exactly on a limit is left alone.
    if (yaw > mInnerA)
        React(mInnerN, mInnerR, f, q, qi, mInnerA - yaw);
    else if (yaw < -mOuterA)
        React(mOuterN, mOuterR, f, q, qi, -mOuterA - yaw);
}

bool Constraint::React(const UMath::Vector3& n, const UMath::Vector3& r, const UMath::Vector3& f,
                       const UMath::Vector4& q, const UMath::Vector4& qi, float x)
{
    IEntity& female = *mFemale.mEntity;
    IEntity& male = *mMale.mEntity;
    if (mFemale.mImmoblie) {
        Rotate(mMale, q, qi, f, x);
        StopOutwardSpin(male, q, qi, x);
        return true;
    }
    if (mMale.mImmoblie) {
        // Turning the female by -x changes the angle between the bodies as turning the male by x
        // would.
        Rotate(mFemale, q, qi, f, -x);
        StopOutwardSpin(female, q, qi, -x);
        return true;
    }
    // The lighter body turns more.
    const float mf = female.GetMass();
    // A female of 3000 and a male of 1000 give c = 0.75; for x = -0.04 the female turns by 0.01
    // and the male by -0.03, a relative turn of x.
    const float c = mf / (mf + male.GetMass());
    Rotate(mFemale, q, qi, f, -(1.0f - c) * x);
    Rotate(mMale, q, qi, f, c * x);

    Collision::Plane plane;
    plane.point = Add(f, Turn(q, r));
    plane.normal = Turn(q, n);
    plane.friction.mUk = plane.friction.mUs = 0.0f;
    // Built after both Rotate calls, so the moments start from the turned bodies.
    Collision::Moment mfMoment(female);
    Collision::Moment mmMoment(male);
    mfMoment.mImmobile = mFemale.mImmoblie;
    mmMoment.mImmobile = mMale.mImmoblie;
    mfMoment.mBrakingForce = mmMoment.mBrakingForce = 0.0f;
    if (mmMoment.React(mfMoment, plane, kConstraintReactIterations)) {
        female.SetLinearVelocity(mfMoment.mLinearVelocity);
        female.SetAngularVelocity(mfMoment.mAngularVelocity);
        male.SetLinearVelocity(mmMoment.mLinearVelocity);
        male.SetAngularVelocity(mmMoment.mAngularVelocity);
    }
    return true;
}

void Constraint::Rotate(const Lever& lever, const UMath::Vector4& q, const UMath::Vector4& qi,
                        const UMath::Vector3& f, float x)
{
    IEntity& entity = *lever.mEntity;
    // Read from the right: into the frame, x turns about its y axis, back to the world.
    const UMath::Vector4 turn = Mul(Mul(q, Quaternion(kAxisY, x)), qi);
    entity.SetOrientation(Normalised(Mul(turn, entity.GetOrientation())));
    // The new orientation swings the lever point off f; this moves the body back without turning
    // it again.
    lever.SetFulcrum(f, false);
}

}  // namespace Articulation
}  // namespace Dynamics
