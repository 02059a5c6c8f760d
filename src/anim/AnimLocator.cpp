// The scene origin, the start matrices of a scene and the ground under it.
#include "anim/AnimLocator.h"

#include "attrib/gen/AttribGen.h"
#include "camera/KIVManager.h"
#include "core/math/bAngle.h"
#include "core/math/bCoordSys.h"
#include "core/umath/UMathTypes.h"
#include "world/WCollisionMgr.h"
#include "world/WWorldPos.h"

// Keeps one scene origin and heading in globals: SetAnimOriginPosition writes them,
// GetAnimOriginPosition reads them back, and GetInitialAnimMatricies turns them into separate
// rotation and translation matrices after a ground query. ANIM_GetWorldHeight works in simulation
// axes, where y is up, while the origin is in render axes, where z is up, so the point is
// converted before the query.
bVector3 gNISSceneOrigin{0.0f, 0.0f, 0.0f};
unsigned short gNISSceneAngle = 0;

void AnimIdentityMatrix(bMatrix4& m)
{
    m.v0 = bVector4(1.0f, 0.0f, 0.0f, 0.0f);
    m.v1 = bVector4(0.0f, 1.0f, 0.0f, 0.0f);
    m.v2 = bVector4(0.0f, 0.0f, 1.0f, 0.0f);
    m.v3 = bVector4(0.0f, 0.0f, 0.0f, 1.0f);
}

void CAnimLocator::SetAnimOriginPosition(const bVector3& position, unsigned short angle, Attrib::Gen::nis nis)
{
    if (!KIVManager::IsEditorOff()) return;
    gNISSceneOrigin = bVector3(position.x + nis.ScenePosOffsetX(), position.y + nis.ScenePosOffsetY(),
                               position.z + nis.ScenePosOffsetZ());
    // The sum is cut to 16 bits, so a heading past a full turn wraps: 0xF000 plus 0x2000 gives
    // 0x1000.
    gNISSceneAngle = static_cast<unsigned short>(angle + bDegToAng(nis.SceneRotationOffset()));
}

bool CAnimLocator::GetAnimOriginPosition(bVector3& position, unsigned short& angle, bool useOrigin)
{
    position = useOrigin ? gNISSceneOrigin : bVector3(0.0f, 0.0f, 0.0f);
    angle = useOrigin ? gNISSceneAngle : 0;
    return true;
}

void CAnimLocator::GetInitialAnimMatricies(bMatrix4* rotation, bMatrix4* translation, bool useOrigin)
{
    bMatrix4 r;
    bMatrix4 t;
    AnimIdentityMatrix(r);
    AnimIdentityMatrix(t);
    bVector3 origin;
    unsigned short angle = 0;
    GetAnimOriginPosition(origin, angle, useOrigin);
    bVector3 sim;
    bConvertToVesk(sim, origin);
    float height = 0.0f;
    // The simulation height goes straight into the render z; when no ground is found the origin
    // keeps its own z.
    if (ANIM_GetWorldHeight(UMath::Vector3{sim.x, sim.y, sim.z}, height, nullptr)) origin.z = height;
    t.v3 = bVector4(origin.x, origin.y, origin.z, 1.0f);
    if (useOrigin) {
        // Scenes are authored facing a quarter turn from the origin's heading.
        const unsigned short turn = static_cast<unsigned short>(angle - 0x4000);
        // An angle of 0x4000 gives turn 0 and so the identity; an angle of 0 wraps to 0xC000,
        // three quarters of a turn.
        const float c = bCos(turn);
        const float s = bSin(turn);
        r.v0 = bVector4(c, s, 0.0f, 0.0f);
        r.v1 = bVector4(-s, c, 0.0f, 0.0f);
    }
    if (rotation != nullptr) *rotation = r;
    if (translation != nullptr) *translation = t;
}

bool ANIM_GetWorldHeight(const UMath::Vector3& point, float& height, UMath::Vector3* normal)
{
    WWorldPos road(0.025f);
    if (road.FindClosestFace(point, true) && road.FaceValid()) {
        height = road.HeightAtPoint(point);
        if (normal != nullptr) road.UNormal(normal);
        return true;
    }
    // Reached only when no valid road face was found; the segment starts at the point itself and
    // rises, so it does not meet faces below the point.
    const UMath::Vector4 segment[2] = {{point.x, point.y, point.z, 1.0f}, {point.x, point.y + 4000.0f, point.z, 1.0f}};
    WCollisionMgr::WorldCollisionInfo hit;
    if (!WCollisionMgr(0, 3).CheckHitWorld(segment, hit, 1)) return false;
    height = hit.fCollidePt.y;
    if (normal != nullptr) *normal = UMath::Vector3{-hit.fNormal.x, -hit.fNormal.y, -hit.fNormal.z};
    return true;
}
