// The global profile: defaults and its saved record.
#include "database/GlobalProfile.h"

#include <new>

#include "core/Korb.hpp"
#include "core/memory/MemCategory.h"
#include "core/memory/MemoryOperators.h"
#include "core/script/VeldScript.h"
#include "database/carstable/FEPlayerCarDB.h"
#include "frontend/FrontendServices.h"
#include "gameplay/GRaceStatus.h"

// Owns the car stable, resets the shared settings and turns most of them into save text and back.
// The constructor creates the stable, which Default, RegisterForSave and the AdvData calls then
// use without a null check, and the destructor deletes it. Saved fields carry no names, so
// SaveData and LoadData must visit the same parts in the same order. The quick-race settings are
// reset here but not written.
GlobalProfile::GlobalProfile()
{
    for (RaceSettings& settings : mQuickRaceSettings) {
        settings.EventHash = 0;
        settings.Default();
    }
    void* stable = operator new(sizeof(FEPlayerCarDB), kMemCategory_FE, "Global Profile Car Stable", 1);
    bAssertMsg(stable != nullptr, "Global Profile Car Stable");
    mCarStable = new (stable) FEPlayerCarDB();
}

GlobalProfile::~GlobalProfile() { delete mCarStable; }

FEPlayerCarDB* GetGlobalCarStable()
{
    GlobalProfile* global = FEManager::mInstance != nullptr ? FEManager::mInstance->GetGlobalProfile() : nullptr;
    return global != nullptr ? global->GetCarStable() : nullptr;
}

void GlobalProfile::Default()
{
    mEasterEggs = 0;
    mCarStable->Default();
    DefaultQuickRaceSettings();
    mOptionsSettings.Default();
    mTrackStats.Reset();
    InitPlaylist();
}

void GlobalProfile::DefaultQuickRaceSettings()
{
    for (int type = 0; type < kNumRaceTypes; ++type) SetQuickRaceSettingsToDefault(static_cast<DAL_EVENT_TYPE>(type));
}

void GlobalProfile::SetQuickRaceSettingsToDefault(DAL_EVENT_TYPE type)
{
    // Guards the table index below, since callers can cast a plain int to the enum.
    if (type < 0 || type >= kNumRaceTypes) return;
    RaceSettings& settings = mQuickRaceSettings[type];
    // Comes before the switch, which changes just the fields where a race type differs from the
    // common defaults.
    settings.Default();
    for (unsigned int& car : settings.SelectedCar) car = 0;
    switch (type) {
        case DAL_EVENT_TYPE_SPEED_TRAP: settings.NumLaps = 1; break;
        case DAL_EVENT_TYPE_ELIMINATION: settings.NumLaps = 9; break;
        case DAL_EVENT_TYPE_TIMED_CIRCUIT: settings.NumLaps = 10; break;
        case DAL_EVENT_TYPE_DRAG:
            settings.NumLaps = 1;
            settings.NumRacers = 4;
            break;
        case DAL_EVENT_TYPE_TEAM_RACE:
            // Alternates the teams: players 0 to 3 get 0, 1, 0, 1.
            for (int i = 0; i < 4; ++i) settings.PlayerTeams[i] = i % 2;
            break;
        default: break;
    }
    // Runs after settings.Default(), so a traffic density set there cannot survive for a type that
    // bars traffic.
    ClearTrafficUnlessAllowed(settings, type);
}

void ClearTrafficUnlessAllowed(RaceSettings& settings, DAL_EVENT_TYPE type)
{
    const bool noTrafficType = type == DAL_EVENT_TYPE_CIRCUIT || type == DAL_EVENT_TYPE_DRAG ||
                               type == DAL_EVENT_TYPE_SPEED_TRAP || type == DAL_EVENT_TYPE_TIMED_CIRCUIT;
    if (!Tweak_TrafficAllowInRace && noTrafficType) settings.TrafficDensity = 0;
}

// The track list keeps its own flags; the playlist only marks that it began.
void GlobalProfile::InitPlaylist()
{
    // The flag is not cleared again in this class, so a second Default() stops here and leaves the
    // playlist alone.
    if (mPlaylistInited) return;
    mPlaylistInited = true;
    mPlaylist.Default();
}

void GlobalProfile::RegisterForSave(const char* name, eSaveType type, int index)
{
    // The qualified name matters: a plain RegisterForSave call would enter this override again
    // without end.
    IMemcardSavable::RegisterForSave(name, type, index);
    mCarStable->RegisterSavables();
}

void GlobalProfile::InitAdvData() { mCarStable->InitAdvData(); }
void GlobalProfile::DestroyAdvData() { mCarStable->DestroyAdvData(); }

char* GlobalProfile::SaveData(char* buffer, char* end)
{
    // The bits go out as a signed number, so 0x80000000 is written as -2147483648; the cast in
    // LoadData turns that int back into the same bits.
    buffer = WriteIntToBuffer(static_cast<int>(mEasterEggs), buffer, end);
    buffer = mTrackStats.SaveData(buffer, end);
    buffer = mOptionsSettings.TheGameplaySettings.SaveData(buffer, end);
    buffer = mOptionsSettings.TheAudioSettings.SaveData(buffer, end);
    return mPlaylist.SaveData(buffer, end);
}

void GlobalProfile::LoadData(VeldScript* script)
{
    // A line with no fields keeps the current bits.
    if (script->IsAnotherArgument()) mEasterEggs = static_cast<unsigned int>(script->GetNextArgumentInt());
    mTrackStats.LoadData(script);
    mOptionsSettings.TheGameplaySettings.LoadData(script);
    mOptionsSettings.TheAudioSettings.LoadData(script);
    mPlaylist.LoadData(script);
}

unsigned int GlobalProfile::GetSizeOfSaveData() const
{
    return mTrackStats.GetSizeOfSaveData() + mOptionsSettings.TheGameplaySettings.GetSizeOfSaveData() +
           mOptionsSettings.TheAudioSettings.GetSizeOfSaveData() + mPlaylist.GetSizeOfSaveData() + 6;
}
