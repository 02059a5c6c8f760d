// The scene origin of a cinematic: where and at which angle the scene plays.
// Interim: keeps the origin and gives the start matrices of a scene turned
// about the up axis by the angle and moved to the position.
#pragma once

#include "core/math/bVector.h"

namespace Attrib { namespace Gen { class nis; } }

class CAnimLocator {
public:
    static void SetAnimOriginPosition(const bVector3& position, unsigned short angle, Attrib::Gen::nis nis);
    static void GetInitialAnimMatricies(bMatrix4* rotation, bMatrix4* transform, bool renderSpace);

    static inline bVector3 mOrigin{0.0f, 0.0f, 0.0f};
    static inline unsigned short mAngle = 0;
};
