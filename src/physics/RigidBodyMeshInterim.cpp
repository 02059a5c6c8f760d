// Interim: a body's collision meshes come with its world collisions; until
// then a body takes none from its bounds.
#include "physics/RigidBody.h"

bool RigidBody::AddCollisionMesh(UCrc32, const UMath::Vector4*, unsigned int, const SimSurface&, unsigned int, bool)
{
    return false;
}
