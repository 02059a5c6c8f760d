// The track streamer, as the resource loader switches its zone switching.
// Interim: the zone-switching switch, the loading phase and the two service
// calls (which count themselves); streaming comes with the world. Opening and
// closing a region and setting a streaming position enter the call log.
#pragma once

#include "core/CallLog.h"

struct bVector3;

enum eLoadingPhase { LOADING_IDLE = 0 };

class TrackStreamer {
public:
    void EnableZoneSwitching() { mZoneSwitchingEnabled = true; }
    void DisableZoneSwitching(const char*) { mZoneSwitchingEnabled = false; }
    bool IsZoneSwitchingEnabled() const { return mZoneSwitchingEnabled; }

    void ServiceNonGameState() { ++mNonGameServices; }
    void ServiceGameState() { ++mGameServices; }

    // Streaming regions of the game flow.
    // Interim: the region file is remembered; nothing streams, so nothing is
    // ever loading.
    void InitRegion(const char* streamFile, bool splitScreen)
    {
        CallLog::Record("TrackStreamer::InitRegion(%s,%d)", streamFile != nullptr ? streamFile : "", splitScreen);
        mRegionFile = streamFile;
        mSplitScreen = splitScreen;
    }
    void CloseRegion()
    {
        CallLog::Record("TrackStreamer::CloseRegion");
        mRegionFile = nullptr;
    }
    bool IsLoadingInProgress() const { return false; }
    void WaitForCurrentLoadingToComplete() {}
    void BlockUntilLoadingComplete() {}

    // The four streaming positions (players and cinematic).
    static constexpr int kNumStreamingPositions = 4;
    void SetStreamingPosition(int index, const bVector3* position);
    void ClearStreamingPositions();
    // Where to stream for player camera `index`. Interim: the position is
    // kept as it stands (no look-ahead) and the call enters the call log.
    void PredictStreamingPosition(int index, const bVector3* position, const bVector3* velocity,
                                  const bVector3* direction, bool driving);
    bool HasStreamingPosition(int index) const { return index >= 0 && index < kNumStreamingPositions && mStreamingPositionSet[index]; }

    bool mZoneSwitchingEnabled = false;
    bool PermFileLoading = false;
    const char* mRegionFile = nullptr;
    bool mSplitScreen = false;
    int LoadingPhase = LOADING_IDLE;
    int mNonGameServices = 0;
    int mGameServices = 0;
    float mStreamingPositions[kNumStreamingPositions][3] = {};
    bool mStreamingPositionSet[kNumStreamingPositions] = {};
};

extern TrackStreamer TheTrackStreamer;

// Lets the streamer re-read the visible sections.
// Interim: nothing streams yet; the call enters the call log.
void RefreshTrackStreamer();

// Set by the cinematic while it loads, cleared when it plays.
extern int bStreamingPositionFromKIV;
