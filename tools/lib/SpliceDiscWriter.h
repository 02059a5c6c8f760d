// The demo disc's splice banks: synthesised one-shots (decaying noise bursts
// and filtered-noise sweeps) from a text description.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace SpliceDiscWriter {
// Builds every bank of `srcDir`/sound/splicer/SPLICES.json into
// `discDir`/SOUND/Splicer; true when there is none.
bool Build(const std::string& srcDir, const std::string& discDir);
// The samples of one sound: "burst" (a decaying noise burst) or "sweep" (a
// noise sweep whose low-pass rises then falls).
std::vector<float> SynthesiseSplice(const std::string& kind, float loudness, int milliseconds, uint32_t seed);
}  // namespace SpliceDiscWriter
