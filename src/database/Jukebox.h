// The player's playlist: which music tracks play. It keeps no flags of its
// own; it saves and restores the music-track list's.
#pragma once

#include "database/MemcardSavable.h"

class Jukebox : public IMemcardSavable {
public:
    static constexpr unsigned int kSizeOfSaveDataPerTrack = 6;
    // The track list keeps its own flags.
    void Default() {}
    // One flag per track, in the list's order; a missing one leaves the track.
    char* SaveData(char* buffer, char* endOfBuffer) override;
    void LoadData(VeldScript* script) override;
    unsigned int GetSizeOfSaveData() const;
};
