// The collision primitives of a full rigid body: boxes and spheres placed in
// the body's axes, each with its surface and flags.
#pragma once

#include "core/hash/UCrc32.h"
#include "core/list/bList.hpp"
#include "core/umath/UMathTypes.h"
#include "physics/RigidBody.h"
#include "physics/dynamics/DynamicsGeometry.h"

namespace Attrib { class Collection; }

class RigidBody::Primitive : public bTNode<RigidBody::Primitive> {
public:
    enum Flags : unsigned int {
        kCollideWorld = 0x01,
        kCollideObjects = 0x02,  // and counts for the mass distribution
        kCollideInstances = 0x04,
        kDisabled = 0x08,
        kSphere = 0x10,
        kPassive = 0x20,  // contacts are recorded, never resolved
    };

    // Places the primitive in the world for this tick: centre, axes and its
    // motion since the start of the tick. Always true.
    bool SetCollision(const RigidBody::State& state, Dynamics::Collision::Geometry& geometry) const;
    // The primitive's world centre for the body's pose.
    UMath::Vector3 WorldCenter(const RigidBody::State& state) const;

    bool IsPassive() const { return (mFlags & kPassive) != 0; }
    bool CollidesWithObjects() const { return (mFlags & (kCollideObjects | kDisabled)) == kCollideObjects; }

    UMath::Vector4 mOrientation;  // relative to the body
    UMath::Vector3 mDimension;    // half extents, or the radius three times
    Dynamics::Collision::Geometry::Shape mShape;
    UMath::Vector3 mOffset;       // centre in body axes
    UCrc32 mName;                 // the bounds node it came from
    UMath::Vector3 mPrevPosition; // world centre at the start of the tick
    unsigned int mFlags;
    const Attrib::Collection* mMaterial;  // its simulation surface
};
