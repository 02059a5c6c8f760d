// The distance of a sound to the nearest player camera.
#include "sound/AudioEvent.h"

#include <cmath>

#include "camera/Camera.h"
#include "camera/CameraMover.h"
#include "render/View.h"

namespace Sound {

float DistanceToView(const bVector3* position)
{
    // Both the cap and the answer when no player view has a camera: a sound 150000 units away also
    // yields 100000.
    float best = 100000.0f;
    for (int id = View::PLAYER1; id <= View::PLAYER4; ++id) {
        View* view = View::Get(id);
        CameraMover* mover = view != nullptr ? view->GetGameCameraMover() : nullptr;
        const Camera* camera = mover != nullptr ? mover->GetCamera() : nullptr;
        // Any missing link of view, mover or camera skips just that player, so unused player slots
        // do not affect the minimum.
        if (camera == nullptr) continue;
        const bVector3& c = camera->CurrentKey.Position;
        const float dx = position->x - c.x, dy = position->y - c.y, dz = position->z - c.z;
        const float d = std::sqrt(dx * dx + dy * dy + dz * dz);
        if (d < best) best = d;
    }
    return best;
}

}  // namespace Sound
