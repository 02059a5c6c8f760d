// The ground probe of a full rigid body: the corners of its boxes and the
// points of its meshes are probed against the ground under them, at most 16
// contacts a tick, and the deepest contact that still closes is resolved.
#include "core/umath/UMath.h"
#include "core/umath/VU0.h"
#include "physics/PhysicsObject.h"
#include "physics/RigidBody.h"
#include "physics/dynamics/DynamicsMoment.h"
#include "physics/dynamics/DynamicsVector.h"
#include "sim/SimSurface.h"
#include "world/WWorldPos.h"

using namespace Dynamics::Vec;
using Dynamics::Collision::Moment;
using Dynamics::Collision::Plane;

namespace {

constexpr int kGroundIterations = 16;
constexpr float kMinProbe = 0.25f;
constexpr float kMinPenetration = 1e-6f;

}  // namespace

void RigidBody::DoInstanceCollision2d(float dt)
{
    State& s = *mState;
    s.leversInContact = 0;
    UMath::Vector4 deepest{0.0f, 0.0f, 0.0f, 0.0f};
    const float speedXZ = GetSpeedXZ();
    const UMath::Vector3 cog = ToWorld(mCOG, s.bodyMatrix);
    // A private copy, so the probes leave the owner's cached face alone.
    PhysicsObject* owner = GetOwner();
    WWorldPos probe = owner != nullptr ? owner->GetWPos() : WWorldPos(0.0f);
    // How far the body reaches up and down from its origin.
    const float reach = Length(UMath::Vector3{mDimension.x * s.bodyMatrix.v0.y, mDimension.y * s.bodyMatrix.v1.y,
                                              mDimension.z * s.bodyMatrix.v2.y});
    const float top = s.position.y + reach;

    CollisionPacket packets[kMaxPackets];
    int count = 0;
    // Probes one point (world); false once the packets are full.
    auto probePoint = [&](const UMath::Vector3& q, const Attrib::Collection* bodySurface) {
        const UMath::Vector3 arm = Sub(Sub(q, s.position), cog);
        const float vy = s.linearVel.y + s.angularVel.z * arm.x - s.angularVel.x * arm.z;
        // Far enough to catch the ground the point may sink into this tick,
        // never above the top of the body.
        const float length = VU0_floatmin(reach + speedXZ * dt + VU0_floatmax(0.0f, -vy * dt), top - q.y);
        probe.fYOffset = VU0_floatmax(kMinProbe, length);
        UMath::Vector4 plane;
        if (probe.Update(q, plane, false, mWCollider, false) && plane.w > kMinPenetration) {
            if (plane.w > deepest.w) deepest = plane;
            const UMath::Vector3 lever = Sub(q, s.position);
            packets[count++] = {lever, bodySurface, XYZ(plane), plane.w, ToBody(lever, s.bodyMatrix), probe.fSurface};
        }
        return count < kMaxPackets;
    };

    bool room = true;
    for (const Primitive* p = mPrimitives.GetHead(); room && p != mPrimitives.EndOfList(); p = p->GetNext()) {
        if (!p->Takes(Primitive::kInstance) || p->mShape != Dynamics::Collision::Geometry::BOX)
            continue;
        UMath::Matrix4 turn;
        VU0_quattom4(p->mOrientation, turn);
        for (int corner = 0; room && corner < 8; ++corner) {
            const UMath::Vector3 unit{corner & 1 ? 1.0f : -1.0f, corner & 2 ? 1.0f : -1.0f,
                                      corner & 4 ? 1.0f : -1.0f};
            const UMath::Vector3 local = Add(ToWorld(Mul(unit, p->mDimension), turn), p->mOffset);
            room = probePoint(Add(ToWorld(local, s.bodyMatrix), s.position), p->mMaterial);
        }
    }
    for (const Mesh* m = mMeshes.GetHead(); room && m != mMeshes.EndOfList(); m = m->GetNext()) {
        if (m->mFlags & Mesh::kDisabled) continue;
        const unsigned int n = m->mNumVertices < Mesh::Limit ? m->mNumVertices : Mesh::Limit;
        for (unsigned int i = 0; room && i < n; ++i)
            room = probePoint(Add(ToWorld(XYZ(m->mVerts[i]), s.bodyMatrix), s.position), m->mMaterial);
    }
    if (count == 0) return;

    s.leversInContact = static_cast<signed char>(count);
    // Deepest first; equal depths keep their probing order.
    for (int i = 1; i < count; ++i) {
        const CollisionPacket p = packets[i];
        int j = i;
        for (; j > 0 && packets[j - 1].penetration < p.penetration; --j) packets[j] = packets[j - 1];
        packets[j] = p;
    }
    ResolveGroundCollision(packets, count);
    if (deepest.w > 0.0f) s.position = Add(s.position, Scale(XYZ(deepest), deepest.w));
}

void RigidBody::ResolveGroundCollision(const CollisionPacket* packets, int count)
{
    State& s = *mState;
    if (count > kMaxPackets) count = kMaxPackets;
    for (int i = 0; i < count; ++i) {
        const CollisionPacket& packet = packets[i];
        Moment moment(static_cast<const Dynamics::IEntity&>(*this));
        Plane plane;
        SetUpContact(plane, moment, Add(packet.lever, s.position), packet.normal, mSpecs.GROUND_FRICTION(0),
                     mSpecs.GROUND_FRICTION(1), SimSurface(packet.surface).GROUND_FRICTION_SCALE(),
                     XYZ(mSpecs.GROUND_ELASTICITY()));
        moment.mInertialScale = XYZ(mSpecs.GROUND_MOMENT_SCALE());
        const UMath::Vector3 velocityBefore = s.linearVel;
        // A contact that already separates is left for the next one.
        if (!moment.React(plane, kGroundIterations)) continue;

        Sim::Collision::Info info;
        FillWorldRecord(info, moment, packet.normal, plane.point, velocityBefore);
        info.type = Sim::Collision::Info::GROUND;
        info.objAsurface = packet.bodysurface;
        info.objBsurface = packet.surface;
        info.armA = packet.arm;
        PostCollision(info);
        s.linearVel = moment.mLinearVelocity;
        s.angularVel = moment.mAngularVelocity;
        return;
    }
}
