// The music playlist: each track is a directory of music (a map and its
// streams) with the name shown to the player, a volume and whether the
// player left it on. Filled once from the interactive-music attributes; the
// options and saves switch tracks on and off.
#pragma once

struct sMusicTrack {
    const char* Name;
    const char* ScreenName;
    float Volume;
    bool IsEnable;
};

class MusicTracksManager {
public:
    static constexpr int MAX_TRACKS = 30;

    // The one list, filled from the attributes on the first call.
    static MusicTracksManager& Get();
    // Forgets the list (its names are the attributes'): the next Get reads
    // them again (the game's shutdown).
    static void Forget();

    void Init();
    // Appends a track; a thirty-first is fatal.
    void AddTrack(const char* name, const char* screenName, float volume, bool enabled);
    bool IsMusicDisabled() const { return GetNumEnabledTracks() == 0; }
    int GetNumEnabledTracks() const;

    int mNumTracks = 0;
    sMusicTrack mTracks[MAX_TRACKS] = {};

private:
    static inline bool sRead = false;
};
