// The scene origin of a cinematic: where and at which angle a scene plays,
// and the start matrices of a scene placed there on the ground.
#pragma once

#include "core/math/bVector.h"

namespace Attrib { namespace Gen { class nis; } }
namespace UMath { struct Vector3; }

// The scene origin (render axes) and its 16-bit angle (0x10000 a turn).
extern bVector3 gNISSceneOrigin;
extern unsigned short gNISSceneAngle;

class CAnimLocator {
public:
    // The origin and angle of the next scene, moved and turned by the
    // scene's own offsets; nothing while the camera editor runs.
    static void SetAnimOriginPosition(const bVector3& position, unsigned short angle, Attrib::Gen::nis nis);
    // The stored origin and angle, or zero when useOrigin is clear; true.
    static bool GetAnimOriginPosition(bVector3& position, unsigned short& angle, bool useOrigin);
    // rotation: about the vertical by the origin's angle less a quarter turn
    // (identity when useOrigin is clear); translation: to the origin, put on
    // the ground when there is ground there.
    static void GetInitialAnimMatricies(bMatrix4* rotation, bMatrix4* translation, bool useOrigin);
};

// The ground under a point (simulation axes): the nearest road face, else the
// first face a segment 4000 m up from the point meets (its normal turned
// down). False when neither finds ground.
bool ANIM_GetWorldHeight(const UMath::Vector3& point, float& height, UMath::Vector3* normal);

// A matrix that is the identity.
void AnimIdentityMatrix(bMatrix4& m);
