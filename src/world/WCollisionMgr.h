// Collision queries against the static world: ground height, segment casts
// and contacts of a moving shape with a collider's barriers and instances.
// The gatherings (instances, objects, triangles, barriers) read the loaded
// collision world, and so do the height queries and the face searches of the
// ground position cache, the segment casts and the contacts.
#pragma once

#include "core/containers/UTLVector.h"
#include "core/umath/UMathTypes.h"
#include "world/WCollider.h"
#include "world/WCollisionItems.h"

namespace Dynamics { namespace Collision { class Geometry; } }

// The face in world space, from a face in the local space of worldToLocal;
// fSurfaceRef is left as it was.
void MakeWorldSpaceFace(WCollisionTri& out, const WCollisionTri& in, const UMath::Matrix4& worldToLocal);
// The upward normal of the face through three points (as WCollisionTri::GetNormal).
void CalcCollisionFaceNormal(UMath::Vector3* n, UMath::Vector4* pts);

class WCollisionMgr {
public:
    // A cast's hit or a contact.
    struct WorldCollisionInfo {
        UMath::Vector4 fCollidePt{0.0f, 0.0f, 0.0f, 1.0f};  // hit or contact point
        UMath::Vector4 fNormal{0.0f, 0.0f, 0.0f, 1.0f};     // xyz the normal; w as the query says
        WCollisionBarrierListEntry fBle{};  // the barrier hit, in world space
        const WCollisionObject* fObj = nullptr;
        float fDist = 0.0f;
        unsigned char fAnimated = 0;  // the barrier's instance is animated
        unsigned char fType = 0;      // 0 none, 1 face, 2 barrier
        unsigned short fPad = 0;
        const WCollisionInstance* fCInst = nullptr;  // the barrier's instance, when found through one
        bool HitSomething() const { return fType != 0; }
    };

    class ICollisionHandler {
    public:
        virtual ~ICollisionHandler() {}
        // One contact; true when the handler reacted to it and the shape is
        // to be moved out of it.
        virtual bool OnWCollide(const WorldCollisionInfo& info, const UMath::Vector3& point, void* userData) = 0;
    };

    // Node index lists of the gatherings: room for 64, filled no further.
    typedef UTL::FixedVector<unsigned int, 64, 16> NodeIndList;

    WCollisionMgr(unsigned int surfaceExclusionMask, unsigned int primitiveMask);
    ~WCollisionMgr();

    // Appends the instances whose reach comes within radius of pt
    // horizontally. cylinder is the asking collider's shape; it does not
    // change the answer.
    void GetInstanceList(WCollisionInstanceCacheList& list, const UMath::Vector3& pt, float radius, bool cylinder);
    // Appends the instances a segment (two points) passes near: within their
    // radius horizontally and, for upright ones, meeting their height slab.
    void GetInstanceList(WCollisionInstanceCacheList& list, const UMath::Vector4* segment);
    // Appends the boxes among the world objects near pt, once per node listing them.
    void GetObjectList(WCollisionObjectList& list, const UMath::Vector3& pt, float radius);
    // Appends, in world space, the faces of the instances that come within radius of pt.
    void GetTriList(const WCollisionInstanceCacheList& instances, const UMath::Vector3& pt, float radius,
                    WCollisionTriList& tris);
    // Inserts the barriers of the instances within radius of pt, nearest first, in world space.
    void GetBarrierList(WCollisionBarrierList& list, const WCollisionInstanceCacheList& instances,
                        const UMath::Vector3& pt, float radius);

    // The same on a given node list (which they leave as it was).
    void GetInstanceListGuts(WCollisionInstanceCacheList& list, const NodeIndList& nodes, const UMath::Vector3& pt,
                             float radius);
    void GetInstanceListGuts(WCollisionInstanceCacheList& list, const NodeIndList& nodes,
                             const UMath::Vector4* segment);
    void GetObjectListGuts(WCollisionObjectList& list, const NodeIndList& nodes, const UMath::Vector3& pt,
                           float radius);

    // True and the ground height (and normal) under the point when a ground face is found.
    bool GetWorldHeightAtPoint(const UMath::Vector3& point, float& height, UMath::Vector3* normal);
    // The plain query and, failing it, a cast of faces up from 2 m below the
    // point that finds the ground a fallen car is under; false without a world.
    bool GetWorldHeightAtPointRigorous(const UMath::Vector3& point, float& height, UMath::Vector3* normal);
    // The first face (primitiveMask 0x1) or barrier (0x2) along the segment;
    // a barrier hit cuts the segment before faces are looked for. A segment
    // shorter than 1 cm is lengthened to 1 cm; a zero-length one hits nothing.
    bool CheckHitWorld(const UMath::Vector4* segment, WorldCollisionInfo& info, unsigned int primitiveMask);
    // The nearer of the face hit among the instances and the barrier hit among the barriers (either may be null).
    bool GetWorldNormal(const WCollisionInstanceCacheList* instances, const WCollisionBarrierList* barriers,
                        const UMath::Vector4* segment, WorldCollisionInfo& info);
    // out = the hit of a or b nearer the segment start (b on a tie); left as
    // it was when neither hit.
    void ClosestCollisionInfo(const UMath::Vector4* segment, const WorldCollisionInfo& a,
                              const WorldCollisionInfo& b, WorldCollisionInfo& out);
    // The barrier of the instances nearest the segment start that the
    // segment crosses between its foot and top, in world space, its normal
    // turned towards the start.
    bool GetBarrierNormal(const WCollisionInstanceCacheList& instances, const UMath::Vector4* segment,
                          WorldCollisionInfo& info);
    // The same among world-space barriers: the nearest crossed one, and with
    // its normal (no instance).
    bool GetClosestIntersectingBarrier(const WCollisionBarrierList& barriers, const UMath::Vector4* segment,
                                       WorldCollisionInfo& info);
    bool GetBarrierNormal(const WCollisionBarrierList& barriers, const UMath::Vector4* segment,
                          WorldCollisionInfo& info);

    // A box with the world object's orientation and half extents, centred half
    // its height above the object's foot; no motion.
    void BuildGeomFromWorldObb(const WCollisionObject& object, float dt, Dynamics::Collision::Geometry& geometry,
                               UMath::Vector3& velocity);
    // Contacts with each barrier, nearest first, a wall taken as a box of no
    // thickness: a one-sided wall (and any wall when forceFacing) is met
    // only from its front. Each contact goes to the handler (without one the
    // first contact ends the call); the geometry is moved out of a contact
    // the handler accepts. True when any wall was touched.
    bool Collide(Dynamics::Collision::Geometry* geometry, const WCollisionBarrierList* barriers,
                 ICollisionHandler* handler, void* userData, bool forceFacing);
    // Contacts with the instances' faces, cast along the box's four body
    // diagonals, each to the handler (without one the first contact ends
    // the call). After an accepted contact the later diagonals start from
    // the box pushed out of it; the box itself is not moved.
    bool Collide(Dynamics::Collision::Geometry* geometry, const WCollisionInstanceCacheList* instances,
                 ICollisionHandler* handler, void* userData);

    // The ground face under a point in an instance's local space (strip by
    // strip: the first face over it in its winding), or the nearest face
    // along a segment given in segment space; faces come back in local
    // space, instance answers in world space with the height over the face.
    bool FindFaceInTriStrip(const UMath::Vector3& localPt, const WCollisionStripSphere* sphere,
                            const WCollisionStrip* strip, WCollisionTri& tri);
    bool FindFaceInTriStrip(const UMath::Matrix4& toSegSpace, const UMath::Vector3& origin,
                            const WCollisionStripSphere* sphere, const WCollisionStrip* strip, float& dist,
                            WCollisionTri& tri);
    bool FindFaceInCInst(const UMath::Vector3& pt, const WCollisionInstance& instance, WCollisionTri& out,
                         float& dist);
    bool FindFaceInCInst(const UMath::Matrix4& segSpace, const UMath::Vector3& end, const WCollisionInstance& instance,
                         WCollisionTri& out, float& dist);

    unsigned int fSurfaceExclusionMask;
    unsigned int fPrimitiveMask;
    NodeIndList nodeInds1;  // point instance gathering
    NodeIndList nodeInds2;  // segment instance gathering
    NodeIndList nodeInds4;  // object gathering

    // The stamp of the current instance gathering; an instance carrying it
    // has been examined already.
    static inline unsigned short fIterCount = 0;

private:
    // The instance behind a handle when it may be listed: present, its
    // scenery group enabled, with an article, not excluded and not yet
    // examined in this gathering (and marks it examined).
    const WCollisionInstance* Admit(unsigned int handle) const;
};
