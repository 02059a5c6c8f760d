// Registers the plug-ins sound modules and the game build voices from:
// resamplers, panners, filters, dynamics, gains and the hardware voice
// player with its pan, gain and effect-return plug-ins.
#pragma once

namespace qv { namespace audio { namespace core {

class PlugInRegistry;

void RegisterVoicePlugIns(PlugInRegistry* registry);

}}}  // namespace qv::audio::core
