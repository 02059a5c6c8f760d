// The world map's tracks as the data-access layer offers them: walked by
// handle, each with its event hash and its owned and dominated state.
// Interim: a small table its owner (or a test) fills.
#pragma once

using DALWorldMapHandle = int;

class DALWorldMap {
public:
    static constexpr int kTrackEventHash = 9016;
    static constexpr int kMaxTracks = 32;

    // The first track; false when there is none. `ownedOnly` skips tracks not owned.
    static bool GetFirstTrack(DALWorldMapHandle& handle, bool ownedOnly);
    // The next track after `handle` (by the same filter); false at the end.
    static bool GetNextTrack(DALWorldMapHandle& handle);
    // A value of the track; only the event hash (9016) is known.
    static bool GetInt(DALWorldMapHandle handle, int id, int& value, int param);
    static bool IsOwned(unsigned int eventHash);
    static bool IsDominated(unsigned int eventHash);

    // Interim: fills the table; false when it is full.
    static bool AddTrack(unsigned int eventHash, bool owned, bool dominated);
    static void Reset();

private:
    struct Track {
        unsigned int eventHash;
        bool owned;
        bool dominated;
    };
    static int Next(int from);
    static inline Track sTracks[kMaxTracks] = {};
    static inline int sCount = 0;
    static inline bool sOwnedOnly = false;
};
