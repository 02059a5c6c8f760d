// One named player's profile (slots 0 to 5): name, creation date, the
// player's own settings, career and quick-race settings.
#pragma once

#include "database/CareerSettings.h"
#include "database/Jukebox.h"
#include "database/MemcardSavable.h"
#include "database/PlayerSettings.h"
#include "database/RaceSettings.h"

class FECarRecord;

class UserProfile : public IMemcardSavable {
public:
    static constexpr int kNumSlots = 6;
    static constexpr int kNumRaceTypes = DAL_EVENT_TYPE_MAX;
    static constexpr unsigned int kSizeOfSaveData = 52 + CareerSettings::kSizeOfSaveData;

    explicit UserProfile(int slot);
    UserProfile(const UserProfile&) = delete;
    UserProfile& operator=(const UserProfile&) = delete;

    // An empty slot: no name, a new career, default settings; the slot's
    // cars in the stable are released.
    void Default();
    void InitCarList();
    void DefaultQuickRaceSettings();
    void InitPlaylist();
    // The slot's ownership bit in the car stable's records.
    unsigned int GetCarOwnershipBit() const { return 1u << (26 + mSavedSlot); }
    // The filter of this slot's career cars: career kind, every class, the slot's bit.
    unsigned int GetCareerCarFilter() const;

    // The career car the player drives and the garage shows: the one he
    // chose while it is still one of this slot's career cars, else the
    // slot's first in the stable's order; null when the slot has none.
    FECarRecord* GetCareerCar() const;
    // Chooses the slot's career car with that handle; any other handle
    // changes nothing and answers false.
    bool SetCareerCar(unsigned int handle);

    // Name, easter eggs, creation date, the career, then the chosen career car.
    char* SaveData(char* buffer, char* endOfBuffer) override;
    void LoadData(VeldScript* script) override;
    unsigned int GetSizeOfSaveData() const { return kSizeOfSaveData; }

    Jukebox mPlaylist;
    unsigned int mEasterEggs = 0;
    PlayerSettings mOptionsSettings;
    CareerSettings mCareerSettings;
    RaceSettings mQuickRaceSettings[kNumRaceTypes];
    char mName[32];
    long long mCreationDate = 0;  // set by the profile screens
    int mSavedSlot;
    bool mPlaylistInited = false;
};
