// The dynamic music controller's view of the race.
#pragma once

namespace zyl { namespace Audio {

class SFXCTL_DynMusic {
public:
    // The racer the music should follow and the chance of a take-over; false
    // without a race status or while no take-over is likely.
    static bool GetMusicTakeOverProbability(int& racerIdx, float& prob);
    // The sub-directory of the music's current track. Interim: the dynamic
    // music controller is not built; the name is empty.
    static const char* GetCurrentTrackSubDir() { return ""; }
};

}}  // namespace zyl::Audio
