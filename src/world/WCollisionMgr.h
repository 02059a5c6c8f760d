// Collision queries against the static world: ground height, segment casts
// and contacts of a moving shape with a collider's barriers and instances.
// Interim: the world's ground is the plane y = 0; barriers, instances and
// world objects are only those a collider holds (see WCollisionItems.h); the
// real queries come with the collision world.
#pragma once

#include "core/umath/UMathTypes.h"
#include "world/WCollider.h"

namespace Dynamics { namespace Collision { class Geometry; } }

class WCollisionMgr {
public:
    struct WorldCollisionInfo {
        UMath::Vector4 fCollidePt;  // contact point
        UMath::Vector4 fNormal;     // xyz contact normal, w penetration depth
        const WCollisionBarrierListEntry* fBle;  // the barrier touched, or null
        const WCollisionObject* fObj;
        const WCollisionInstance* fCInst;
        float fDist;  // distance along a cast segment
        int fType;    // 0 none, 1 face, 2 barrier, 3 object
        bool HitSomething() const { return fType != 0; }
    };

    class ICollisionHandler {
    public:
        virtual ~ICollisionHandler() {}
        // One contact; true to go on.
        virtual bool OnWCollide(const WorldCollisionInfo& info, const UMath::Vector3& point, void* userData) = 0;
    };

    WCollisionMgr(unsigned int surfaceExclusionMask, unsigned int primitiveMask);
    ~WCollisionMgr();

    // True and the ground height (and normal) under the point when a ground face is found.
    bool GetWorldHeightAtPoint(const UMath::Vector3& point, float& height, UMath::Vector3* normal);
    // False without a loaded world; else the plain query and, failing it, a longer probe.
    bool GetWorldHeightAtPointRigorous(const UMath::Vector3& point, float& height, UMath::Vector3* normal);
    // Segment (points[0] to points[1]) against the world; non-zero on a hit, filling fNormal and fDist.
    unsigned int CheckHitWorld(const UMath::Vector4* points, WorldCollisionInfo& info, unsigned int flags);

    // A box with the world object's orientation and half extents, centred half
    // its height above the object's foot; no motion.
    void BuildGeomFromWorldObb(const WCollisionObject& object, float dt, Dynamics::Collision::Geometry& geometry,
                               UMath::Vector3& velocity);
    // Contacts with each barrier (as a thin box) or collision instance: each
    // goes to the handler, when one is given, and the geometry is moved out
    // of it; true when any was touched.
    bool Collide(Dynamics::Collision::Geometry* geometry, const WCollisionBarrierList* barriers,
                 ICollisionHandler* handler, void* userData, bool isSphere);
    bool Collide(Dynamics::Collision::Geometry* geometry, const WCollisionInstanceCacheList* instances,
                 ICollisionHandler* handler, void* userData);

    unsigned int fSurfaceExclusionMask;
    unsigned int fPrimitiveMask;
};
