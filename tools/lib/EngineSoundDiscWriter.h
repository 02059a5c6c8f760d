// The demo disc's engine sounds: crossfade tables of the cars' engine sides,
// each one granular asset (a synthesised engine sweep) heard over an RPM
// window, from a text description.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "lib/GranularEngineWriter.h"

namespace EngineSoundDiscWriter {

// One side's table: its RPM input's range and the window over which its sweep is heard.
struct SideTable {
    float rpmMin = 1000.0f, rpmMax = 10000.0f;
    float windowIn = 500.0f, windowRise = 400.0f, windowOut = 10100.0f, windowFall = 100.0f;
    GranularSweep sweep;
};

// The table: input group 0 of four slots (RPM, load, throttle, one spare),
// one track on the RPM driving output 0, an "SLK " asset of the sweep.
std::vector<unsigned char> WriteSideTable(const SideTable& side);

// Builds every table of `srcDir`/sound/engine/ENGINES.json into
// `discDir`/SOUND/Engine/SLK; true when there is none.
bool Build(const std::string& srcDir, const std::string& discDir);

}  // namespace EngineSoundDiscWriter
