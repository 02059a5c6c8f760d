// The pick-up sound object's pause and resume, called when the sound
// effects group is suppressed or comes back.
// Interim: pick-up sounds are not built yet; nothing plays to pause.
#pragma once

namespace zyl { namespace Audio {

class SFXObj_Pickup {
public:
    static void Pause() {}
    static void Resume() {}
};

}}  // namespace zyl::Audio
