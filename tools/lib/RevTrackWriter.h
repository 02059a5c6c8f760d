// Writes a cinematic rev track: the 24-byte points back to back, no header,
// in the byte order the game reads them in place.
#pragma once

#include <vector>

#include "sound/NIS_RevManager.h"

namespace RevTrackWriter {

std::vector<unsigned char> Write(const std::vector<sNISRevvingPoint>& points);

}  // namespace RevTrackWriter
