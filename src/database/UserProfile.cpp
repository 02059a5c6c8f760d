// A user profile: defaults, its cars in the stable and its saved record.
#include "database/UserProfile.h"

#include <cstring>

#include "core/script/VeldScript.h"
#include "database/carstable/FEPlayerCarDB.h"
#include "database/GlobalProfile.h"
#include "database/TrackStats.h"

UserProfile::UserProfile(int slot) : mCareerSettings(this), mSavedSlot(slot)
{
    for (RaceSettings& settings : mQuickRaceSettings) {
        settings.EventHash = 0;
        settings.Default();
    }
    std::memset(mName, 0, sizeof mName);
}

void UserProfile::Default()
{
    mName[0] = '\0';
    mEasterEggs = 0;
    InitCarList();
    DefaultQuickRaceSettings();
    mOptionsSettings.Default();
    mCareerSettings.Reset();
    InitPlaylist();
}

void UserProfile::InitCarList()
{
    FEPlayerCarDB* stable = GetGlobalCarStable();
    if (stable == nullptr) return;
    stable->ResetCarPaintRecord(mSavedSlot);
    stable->ResetLogoPaintRecord(mSavedSlot);
    stable->ResetCarPreviewRecord(mSavedSlot);
    const unsigned int slotBit = GetCarOwnershipBit();
    for (int i = 0; i < FEPlayerCarDB::kNumCarRecords; ++i) {
        FECarRecord* car = stable->GetCarByIndex(i);
        if (car == nullptr || car->Handle == 0xFFFFFFFFu) continue;
        // Only a car this slot customised has its customisation released.
        if ((car->FilterBits & 1u) != 0 && (car->FilterBits & slotBit) != 0)
            stable->ResetCustomizationRecord(car->Customization);
        car->FilterBits &= ~slotBit;
    }
}

void UserProfile::DefaultQuickRaceSettings()
{
    for (int type = 0; type < kNumRaceTypes; ++type) {
        RaceSettings& settings = mQuickRaceSettings[type];
        settings.Default();
        settings.SelectedCar[0] = settings.SelectedCar[1] = 0;
        if (type == DAL_EVENT_TYPE_DRAG || type == DAL_EVENT_TYPE_SPEED_TRAP) settings.NumLaps = 1;
        if (type == DAL_EVENT_TYPE_TIMED_CIRCUIT) settings.NumLaps = 10;
        ClearTrafficUnlessAllowed(settings, static_cast<DAL_EVENT_TYPE>(type));
    }
}

// The track list keeps its own flags; the playlist only marks that it began.
void UserProfile::InitPlaylist()
{
    if (mPlaylistInited) return;
    mPlaylistInited = true;
    mPlaylist.Default();
}

char* UserProfile::SaveData(char* buffer, char* end)
{
    buffer = WriteStringToBuffer(mName, buffer, end);
    buffer = WriteIntToBuffer(static_cast<int>(mEasterEggs), buffer, end);
    buffer = WriteS64ToBuffer(mCreationDate, buffer, end);
    return mCareerSettings.SaveData(buffer, end);
}

void UserProfile::LoadData(VeldScript* script)
{
    if (!LoadStringField(script, mName, sizeof mName)) return;
    if (!script->IsAnotherArgument()) return;
    mEasterEggs = static_cast<unsigned int>(script->GetNextArgumentInt());
    if (!script->IsAnotherArgument()) return;
    mCreationDate = script->GetNextArgumentS64();
    if (!script->IsAnotherArgument()) return;
    mCareerSettings.LoadData(script);
}
