// Joints between two bodies at a shared point, the way a fifth wheel carries
// a trailer: each step the two lever points are brought together and their
// velocities made to agree there, and angular constraints limit how far the
// bodies turn against each other. Resolved once per step after all collisions.
#pragma once

#include "core/list/bList.hpp"
#include "core/umath/UVector3.h"
#include "physics/dynamics/DynamicsEntity.h"

namespace Dynamics {
namespace Articulation {

// A joint's handle: 0 is never a joint.
using HJOINT = unsigned int;

enum eConstraint { PRISMATIC = 0, HYPERBOLIC = 1, CONICAL = 2 };

// The smallest normal float and its reciprocal.
extern const float kFloatScaleUp;
extern const float kFloatScaleDown;

// One side of a joint: a body and its joint point in the body's axes.
struct Lever {
    UVector3 mArm;
    IEntity* mEntity;
    bool mImmoblie;  // the joint does not move this side

    // The joint point in the world.
    UMath::Vector3 WorldPoint() const;
    // Brings the joint point onto f: first turning the body so its arm points
    // at f (when rotate), then moving it.
    void SetFulcrum(const UMath::Vector3& f, bool rotate) const;
};

// A limit on how far the male body's post may swing about the constraint
// frame's y axis, inward and outward.
class Constraint : public bTNode<Constraint> {
public:
    // female is the body the constraint belongs to; angles in degrees; the
    // post runs from the male lever point to its tip, in the male's axes.
    Constraint(const Lever& female, const Lever& male, const UMath::Matrix4& frame, float innerDegrees,
               float outerDegrees, const UMath::Vector3& post, eConstraint type);

    void Resolve(const UMath::Vector3& fulcrum);

    UMath::Vector4 mOrientation;  // constraint frame, relative to the female body
    UVector3 mInnerN;
    UVector3 mInnerR;
    UVector3 mOuterN;
    UVector3 mOuterR;
    const Lever& mFemale;
    const Lever& mMale;
    UVector3 mPost;
    float mInnerA;  // limits in turns
    float mOuterA;
    bool mEnabled;
    eConstraint mType;

private:
    // Turns the bodies back by x turns about the frame's y axis and stops
    // them turning further out.
    bool React(const UMath::Vector3& n, const UMath::Vector3& r, const UMath::Vector3& f, const UMath::Vector4& q,
               const UMath::Vector4& qi, float x);
    static void Rotate(const Lever& lever, const UMath::Vector4& q, const UMath::Vector4& qi,
                       const UMath::Vector3& f, float x);
};

class Joint : public bTNode<Joint> {
public:
    Joint(const Lever& female, const Lever& male, HJOINT handle) : mFemale(female), mMale(male), mHandle(handle) {}

    void Resolve();
    bool Has(const IEntity* entity) const { return mFemale.mEntity == entity || mMale.mEntity == entity; }

    Lever mFemale;
    Lever mMale;
    HJOINT mHandle;
    bTList<Constraint> mConstraints;  // deleted with the joint
};

// Joins entityA at pointA (female) and entityB at pointB (male), after
// releasing every joint of either. flags 0x2 holds the female side still,
// 0x1 the male side. 0 when it could not be made.
HJOINT Create(IEntity* entityA, const UMath::Vector3& pointA, IEntity* entityB, const UMath::Vector3& pointB,
              unsigned int flags);
// Removes every joint in which the entity takes part.
void Release(const IEntity* entity);
bool IsJoined(const IEntity* a);
bool IsJoined(const IEntity* a, const IEntity* b);
// Adds a limit to the joint of handle; nothing when there is none.
void Constrain(HJOINT handle, const IEntity* entity, const UMath::Matrix4& frame, float innerDegrees,
               float outerDegrees, const UMath::Vector3& post, eConstraint type);
// Resolves every joint in list order.
void Resolve();

// Every joint, in the order they were made.
extern bTList<Joint> JoinList;

}  // namespace Articulation
}  // namespace Dynamics
