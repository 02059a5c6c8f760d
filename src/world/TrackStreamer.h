// The track streamer, as the resource loader switches its zone switching.
// Interim: the zone-switching switch, the loading phase and the two service
// calls (which count themselves); streaming comes with the world.
#pragma once

enum eLoadingPhase { LOADING_IDLE = 0 };

class TrackStreamer {
public:
    void EnableZoneSwitching() { mZoneSwitchingEnabled = true; }
    void DisableZoneSwitching(const char*) { mZoneSwitchingEnabled = false; }
    bool IsZoneSwitchingEnabled() const { return mZoneSwitchingEnabled; }

    void ServiceNonGameState() { ++mNonGameServices; }
    void ServiceGameState() { ++mGameServices; }

    bool mZoneSwitchingEnabled = false;
    int LoadingPhase = LOADING_IDLE;
    int mNonGameServices = 0;
    int mGameServices = 0;
};

extern TrackStreamer TheTrackStreamer;
