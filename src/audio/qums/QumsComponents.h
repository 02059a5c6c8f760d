// The player component's update, kept apart from the other components.
#pragma once

#include <cstdint>

namespace Snd9 {

int32_t SNDQUMSI_updateplayer(void* state);

}  // namespace Snd9
