// The music-track list the jukebox saves: each licensed track with its
// on-screen name, volume and whether the player left it on.
// Interim: an empty list its owner (or a test) fills, until the music system
// fills it from the interactive-music attributes.
#pragma once

struct sMusicTrack {
    char* Name = nullptr;
    char* ScreenName = nullptr;
    float Volume = 1.0f;
    bool IsEnable = true;
};

class MusicTracksManager {
public:
    static constexpr int kMaxTracks = 30;
    static MusicTracksManager& Get()
    {
        static MusicTracksManager manager;
        return manager;
    }
    int mNumTracks = 0;
    sMusicTrack mTracks[kMaxTracks];
};
