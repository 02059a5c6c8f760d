// The audio core the game's voices build their patches on and send their
// stream requests through.
// Interim: the sound system root that owns the audio core is not built; its
// owner (or a test) sets it here.
#pragma once

namespace zyl { namespace Audio {

class AudioCore;
inline AudioCore* gpAudioCoreInterim = nullptr;

}}  // namespace zyl::Audio
