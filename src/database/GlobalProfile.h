// The profile every player on the console shares: the options, the per-track
// bests, the quick-race settings, the playlist, the easter-egg bits and the
// car stable.
#pragma once

#include "database/Jukebox.h"
#include "database/MemcardSavable.h"
#include "database/OptionsSettings.h"
#include "database/RaceSettings.h"
#include "database/TrackStats.h"

class FEPlayerCarDB;

// The car stable of the front-end manager's global profile; null before the
// profiles are set up.
FEPlayerCarDB* GetGlobalCarStable();

// Circuit, drag, speed trap and timed circuit get no traffic unless the
// tuning switch allows traffic in races.
void ClearTrafficUnlessAllowed(RaceSettings& settings, DAL_EVENT_TYPE type);

class GlobalProfile : public IMemcardSavable {
public:
    static constexpr int kNumRaceTypes = DAL_EVENT_TYPE_MAX;

    GlobalProfile();
    ~GlobalProfile() override;
    GlobalProfile(const GlobalProfile&) = delete;
    GlobalProfile& operator=(const GlobalProfile&) = delete;

    void Default();
    void DefaultQuickRaceSettings();
    // The settings a quick race of that type starts from.
    void SetQuickRaceSettingsToDefault(DAL_EVENT_TYPE type);
    void InitPlaylist();
    void InitAdvData();
    void DestroyAdvData();
    FEPlayerCarDB* GetCarStable() { return mCarStable; }
    // Registers the profile and, beside it, its car stable's save entries.
    void RegisterForSave(const char* name, eSaveType type, int index) override;

    // Easter eggs, track bests, gameplay and audio options, then the playlist
    // (the video options are not saved).
    char* SaveData(char* buffer, char* endOfBuffer) override;
    void LoadData(VeldScript* script) override;
    unsigned int GetSizeOfSaveData() const;

    unsigned int mEasterEggs = 0;
    FEPlayerCarDB* mCarStable;
    OptionsSettings mOptionsSettings;
    TrackStats mTrackStats;
    Jukebox mPlaylist;
    RaceSettings mQuickRaceSettings[kNumRaceTypes];
    bool mPlaylistInited = false;
};
