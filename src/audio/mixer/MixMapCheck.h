// The check a mix map image passes before it is built: every offset, count,
// record and id inside what the build will follow, for the copy counts the
// game reports. Building then trusts the image.
#pragma once

#include <cstddef>

#include "audio/mixer/MixMapFormat.h"

namespace Morvex {

// Limits of one built copy.
constexpr int kMixMaxScaleIds = 15;          // scale ids of one record
constexpr int kMixMaxExpandedInputs = 255;   // regular inputs of one channel copy
constexpr int kMixMax3DInputs = 31;          // 3D inputs of one master channel copy
constexpr int kMixMaxExpandedScales = 255;   // scale pointers of one control copy
constexpr int kMixMax3DControls = 255;       // 3D controls of one state

struct MixMapFault {
    char text[200];
};

// `copies[i]`: the copies of state i the game reports (read for the states
// the image has). False with what is wrong in `fault`.
bool CheckMixMap(const void* image, size_t size, const int* copies, MixMapFault& fault);

}  // namespace Morvex
