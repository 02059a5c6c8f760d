// The track streamer, as the resource loader switches its zone switching.
// Interim: only the zone-switching switch; streaming comes with the world.
#pragma once

class TrackStreamer {
public:
    void EnableZoneSwitching() { mZoneSwitchingEnabled = true; }
    void DisableZoneSwitching(const char*) { mZoneSwitchingEnabled = false; }
    bool IsZoneSwitchingEnabled() const { return mZoneSwitchingEnabled; }

    bool mZoneSwitchingEnabled = false;
};

extern TrackStreamer TheTrackStreamer;
