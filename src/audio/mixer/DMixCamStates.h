// The kinds of view the mixer is told the listener sees, one per player.
#pragma once

namespace Morvex {

enum eCamStates {
    DMIX_DEFAULT_CAM = 0,
    DMIX_REAR_CAM = 0,
    DMIX_ZYL_BUMPER_CAM = 1,
    DMIX_ZYL_INCAR_CAM = 2,
    DMIX_ZYL_JUMP_CAM = 3,
    DMIX_ZYL_NIS_CAM = 4,
    DMIX_ZYL_COLLISION_CAM = 5,
    MAX_DMIX_CAMS = 6,
};

}  // namespace Morvex
