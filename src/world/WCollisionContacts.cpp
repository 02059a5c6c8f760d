// Contacts of a moving box with the faces of the world, found by casts
// along the box's four body diagonals. Each contact goes to the handler,
// which decides whether the box is pushed out of it.
#include "physics/dynamics/DynamicsGeometry.h"
#include "physics/dynamics/DynamicsVector.h"
#include "world/WCollisionMgr.h"

using Dynamics::Collision::Geometry;

namespace {
// Corner signs of the four body diagonals, from and to.
constexpr float kDiagonals[4][2][3] = {
    {{-1, -1, 1}, {1, 1, -1}},
    {{-1, 1, 1}, {1, -1, -1}},
    {{1, 1, 1}, {-1, -1, -1}},
    {{1, -1, 1}, {-1, 1, -1}},
};

UMath::Vector3 Corner(const Geometry& g, const float* sign)
{
    using namespace Dynamics::Vec;
    UMath::Vector3 c = XYZ(g.mPosition);
    const float half[3] = {g.mDimension.x, g.mDimension.y, g.mDimension.z};
    for (int k = 0; k < 3; ++k) c = Add(c, Scale(g.mNormal[k], sign[k] * half[k]));
    return c;
}
}  // namespace

bool WCollisionMgr::Collide(Geometry* geometry, const WCollisionInstanceCacheList* instances,
                            ICollisionHandler* handler, void* userData)
{
    using namespace Dynamics::Vec;
    if (geometry == nullptr || instances == nullptr || instances->empty()) return false;
    bool result = false;
    UMath::Vector3 push{0.0f, 0.0f, 0.0f};
    for (const auto& diagonal : kDiagonals) {
        const UMath::Vector3 from = Add(Corner(*geometry, diagonal[0]), push);
        const UMath::Vector3 to = Add(Corner(*geometry, diagonal[1]), push);
        const UMath::Vector4 segment[2] = {{from.x, from.y, from.z, 1.0f}, {to.x, to.y, to.z, 1.0f}};
        WorldCollisionInfo info;
        if (!GetWorldNormal(instances, nullptr, segment, info)) continue;
        if (handler == nullptr) return true;
        // The diagonal's end nearer the face is the corner inside it.
        const UMath::Vector3 hit = XYZ(info.fCollidePt);
        const UMath::Vector3 e = LengthSq(Sub(from, hit)) < LengthSq(Sub(to, hit)) ? from : to;
        UMath::Vector3 n = XYZ(info.fNormal);
        float depth = -Dot(Sub(e, hit), n);
        if (depth < 0.0f) {
            n = Neg(n);
            depth = -depth;
        }
        info.fNormal = {n.x, n.y, n.z, depth};
        // Later diagonals start from the box pushed out of an accepted contact.
        if (handler->OnWCollide(info, e, userData)) push = Add(push, Scale(n, depth));
        result = true;
    }
    return result;
}
