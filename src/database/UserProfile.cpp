// A user profile: defaults, its cars in the stable and its saved record.
#include "database/UserProfile.h"

#include <cstring>

#include "core/script/VeldScript.h"
#include "database/carstable/FECarRecord.h"
#include "database/carstable/FEPlayerCarDB.h"
#include "database/GlobalProfile.h"
#include "database/TrackStats.h"

// Keeps one player slot's state and ties it to the shared car stable, where the slot's cars carry
// an ownership bit derived from the slot number. Resetting the profile releases those cars and
// restores the quick-race rows, one per event type. The first car pick of the circuit row doubles
// as the chosen career car, so the career lookup, the quick-race defaults and the saved record all
// work on that one field. Saving and loading go through the fields in the same order, with the
// career car last.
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
    // The paint, logo and preview records are reset by slot number, before the loop visits the
    // cars themselves.
    stable->ResetCarPaintRecord(mSavedSlot);
    stable->ResetLogoPaintRecord(mSavedSlot);
    stable->ResetCarPreviewRecord(mSavedSlot);
    // Slot 0 gives bit 26 and slot 5 gives bit 31, the top of a 32-bit word, so a slot above 5
    // would shift out of range.
    const unsigned int slotBit = GetCarOwnershipBit();
    for (int i = 0; i < FEPlayerCarDB::kNumCarRecords; ++i) {
        FECarRecord* car = stable->GetCarByIndex(i);
        if (car == nullptr || car->Handle == 0xFFFFFFFFu) continue;
        // Only a car this slot customised has its customisation released.
        if ((car->FilterBits & 1u) != 0 && (car->FilterBits & slotBit) != 0)
            stable->ResetCustomizationRecord(car->Customization);
        // Clears this slot's bit alone; other slots' bits in the same record stay. It must follow
        // the customisation test above, which still reads the bit.
        car->FilterBits &= ~slotBit;
    }
}

void UserProfile::DefaultQuickRaceSettings()
{
    for (int type = 0; type < kNumRaceTypes; ++type) {
        RaceSettings& settings = mQuickRaceSettings[type];
        settings.Default();
        // In the circuit row this also forgets the chosen career car, so GetCareerCar falls back
        // to the slot's first one.
        settings.SelectedCar[0] = settings.SelectedCar[1] = 0;
        // The lap overrides come after Default, which would otherwise replace them.
        if (type == DAL_EVENT_TYPE_DRAG || type == DAL_EVENT_TYPE_SPEED_TRAP) settings.NumLaps = 1;
        if (type == DAL_EVENT_TYPE_TIMED_CIRCUIT) settings.NumLaps = 10;
        ClearTrafficUnlessAllowed(settings, static_cast<DAL_EVENT_TYPE>(type));
    }
}

namespace {

// The player's choice of career car is kept as his own pick of the circuit
// row, the row the quick race keeps its picks in.
constexpr int kCareerCarRow = DAL_EVENT_TYPE_CIRCUIT;

}  // namespace

unsigned int UserProfile::GetCareerCarFilter() const
{
    return GetCarOwnershipBit() | FECarRecord::kClassMask | FECarRecord::kCareer;
}

FECarRecord* UserProfile::GetCareerCar() const
{
    FEPlayerCarDB* stable = GetGlobalCarStable();
    if (stable == nullptr) return nullptr;
    // For slot 5 the ownership bit is the sign bit, so the int is negative, but its bits are
    // unchanged.
    const int filter = static_cast<int>(GetCareerCarFilter());
    const unsigned int pick = mQuickRaceSettings[kCareerCarRow].SelectedCar[0];
    FECarRecord* first = nullptr;
    for (int i = 0; i < FEPlayerCarDB::kNumCarRecords; ++i) {
        FECarRecord* car = stable->GetCarByIndex(i);
        if (car == nullptr || car->Handle == FECarRecord::kFreeHandle || !car->MatchesFilter(filter)) continue;
        // The pick wins wherever it stands in the stable, so the loop cannot stop at the first
        // match. With career cars 7 and 9, a pick of 9 returns 9, while a pick of 12 returns 7.
        if (car->Handle == pick) return car;
        if (first == nullptr) first = car;
    }
    return first;
}

bool UserProfile::SetCareerCar(unsigned int handle)
{
    FEPlayerCarDB* stable = GetGlobalCarStable();
    const FECarRecord* car =
        stable != nullptr && handle != FECarRecord::kFreeHandle ? stable->GetCarRecordByHandle(handle) : nullptr;
    // Uses the same filter as GetCareerCar, so an accepted handle is one that method will find.
    if (car == nullptr || !car->MatchesFilter(static_cast<int>(GetCareerCarFilter()))) return false;
    mQuickRaceSettings[kCareerCarRow].SelectedCar[0] = handle;
    return true;
}

// The track list keeps its own flags; the playlist only marks that it began.
void UserProfile::InitPlaylist()
{
    // The flag is not cleared by Default, so a later reset of the profile leaves the playlist as
    // it is.
    if (mPlaylistInited) return;
    mPlaylistInited = true;
    mPlaylist.Default();
}

char* UserProfile::SaveData(char* buffer, char* end)
{
    // Each writer returns the position after its bytes, which the next one starts from; LoadData
    // reads in this same order.
    buffer = WriteStringToBuffer(mName, buffer, end);
    buffer = WriteIntToBuffer(static_cast<int>(mEasterEggs), buffer, end);
    buffer = WriteS64ToBuffer(mCreationDate, buffer, end);
    buffer = mCareerSettings.SaveData(buffer, end);
    return WriteIntToBuffer(static_cast<int>(mQuickRaceSettings[kCareerCarRow].SelectedCar[0]), buffer, end);
}

void UserProfile::LoadData(VeldScript* script)
{
    // A record that ends early stops the load here or at a later check, and the fields not reached
    // keep the values they had.
    if (!LoadStringField(script, mName, sizeof mName)) return;
    if (!script->IsAnotherArgument()) return;
    mEasterEggs = static_cast<unsigned int>(script->GetNextArgumentInt());
    if (!script->IsAnotherArgument()) return;
    mCreationDate = script->GetNextArgumentS64();
    if (!script->IsAnotherArgument()) return;
    mCareerSettings.LoadData(script);
    // A save from before the choice was kept leaves the default: the first career car.
    if (script->IsAnotherArgument())
        mQuickRaceSettings[kCareerCarRow].SelectedCar[0] = static_cast<unsigned int>(script->GetNextArgumentInt());
}
