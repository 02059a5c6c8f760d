// The front-end manager's profiles, controller bookkeeping and map coordinates.
#include <cstdio>
#include <cstring>

#include "core/Korb.hpp"
#include "core/math/bVector.h"
#include "database/DALManager.h"
#include "database/memcard/MemcardManager.h"
#include "frontend/FEManager.h"
#include "frontend/fyt/FytIntegration.h"
#include "frontend/FEngJoyInput.h"
#include "frontend/cFEng.h"
#include "fyt/FytHostCalls.h"
#include "gameplay/RaceParameters.h"
#include "host/input/WPAD.h"
#include "platform/input/IOModule.h"
#include "platform/input/InputDevice.h"
#include "world/TrackInfo.h"

namespace {
// Settings of this player's controller set-up are read and written through the DALManager with the
// player as index.
constexpr int kDALDriveWithAnalog = 5030;
// Highest controller configuration a wheel may keep; SetWheelControllerConfigValidity puts
// anything above it back to 0.
constexpr int kMaxWheelConfig = 1;
// Each extension has two type values, compared whole and not as bits, so FEControllerTypeFromMask
// tests both of a pair.
constexpr int kCtmNunchuk = 3, kCtmMplsNunchuk = 9, kCtmClassic = 5, kCtmMplsClassic = 11;
// Remote ports map to WPAD channels by subtracting the first one: port 6 is channel 2.
constexpr int kFirstRemotePort = 4, kLastRemotePort = 7;

bool ValidPlayer(int player) { return player >= 0 && player < FEManager::kNumPlayers; }
bool ValidSlot(int slot) { return slot >= 0 && slot < UserProfile::kNumSlots; }
bool IsRemotePort(int port) { return port >= kFirstRemotePort && port <= kLastRemotePort; }

// The value starts at 0, so a setting that GetInt leaves unwritten reads as 0.
int GetPlayerDALInt(int id, int player)
{
    int value = 0;
    DALManager::Get().GetInt(id, value, player);
    return value;
}
}  // namespace

// Whether the profiles are already in the profiles' list of savables.
bool FEProfilesRegistered(const GlobalProfile* global)
{
    // The match is by address, not contents: another manager's global profile in the list does not
    // count.
    const MemcardManager::SavableList<IMemcardSavable>& list = MemcardManager::GetSavables(SAVETYPE_PROFILES, 0);
    for (int i = 0; i < list.mCount; ++i)
        if (list.mItems[i] == global) return true;
    return false;
}

// Every profile to its defaults, its save sections named once (a second
// start-up must not list them twice).
void FEManager::InitUserProfiles()
{
    // Decided once, before the registrations below change the list that this test looks at.
    const bool registering = !FEProfilesRegistered(mGlobalProfile);
    // The save lists name one manager's profiles, with their car stable's
    // pictures: another's are replaced, not added to.
    if (registering) MemcardManager::ClearSavables();
    mGlobalProfile->Default();
    if (registering) mGlobalProfile->RegisterForSave("GlobalProfile", SAVETYPE_PROFILES, 0);
    // Every slot owns three sections; slot 2 registers UserProfile2, Options2 and Career2.
    for (int i = 0; i < UserProfile::kNumSlots; ++i) {
        UserProfile& user = *mProfiles[i];
        user.Default();
        // A repeated call still resets the profile above and skips only the registration.
        if (!registering) continue;
        char name[24];  // room for any number
        std::snprintf(name, sizeof name, "UserProfile%i", i);
        user.RegisterForSave(name, SAVETYPE_PROFILES, 0);
        std::snprintf(name, sizeof name, "Options%i", i);
        user.mOptionsSettings.RegisterForSave(name, SAVETYPE_PROFILES, 0);
        std::snprintf(name, sizeof name, "Career%i", i);
        user.mCareerSettings.RegisterForSave(name, SAVETYPE_PROFILES, 0);
    }
}

UserProfile* FEManager::GetProfile(const int slot) const
{
    if (!ValidSlot(slot)) {
        bAssertMsg(false, "Invalid slot index");
        return nullptr;
    }
    return mProfiles[slot];
}

// Two look-ups: player to slot, then slot to profile. Players whose slots are equal get the same
// UserProfile object.
UserProfile* FEManager::GetUserProfile(const int player) const
{
    if (!ValidPlayer(player)) {
        bAssertMsg(false, "Invalid player index");
        return nullptr;
    }
    return GetProfile(mPlayerProfile[player]);
}

// An invalid player gives 0, which is also a real slot, so the result alone does not tell the two
// apart.
int FEManager::GetPlayerProfileIndex(const int player) const
{
    if (!ValidPlayer(player)) {
        bAssertMsg(false, "Invalid player index");
        return 0;
    }
    return mPlayerProfile[player];
}

// Both indices are checked before the store, so a refused call leaves the old assignment. Nothing
// stops two players from taking the same slot.
void FEManager::SetPlayerProfileIndex(const int player, const int slot)
{
    if (!ValidPlayer(player)) {
        bAssertMsg(false, "Invalid player index");
        return;
    }
    if (!ValidSlot(slot)) {
        bAssertMsg(false, "Invalid slot index");
        return;
    }
    mPlayerProfile[player] = slot;
}

void FEManager::ResetProfile(const int slot)
{
    // GetProfile does the range check; a bad slot asserts there and nothing is reset.
    if (UserProfile* profile = GetProfile(slot)) profile->Default();
}

// The comparison is exact, so "Ann" and "ANN" count as different. Slots without a name are
// skipped, which makes an empty name unique; the name itself must not be null.
bool FEManager::IsUniqueName(const char* name) const
{
    for (int i = 0; i < UserProfile::kNumSlots; ++i) {
        const char* existing = mProfiles[i]->mName;
        if (existing[0] != '\0' && std::strcmp(existing, name) == 0) return false;
    }
    return true;
}

unsigned int FEManager::GetSizeOfSaveData() const
{
    unsigned int size = 0;
    for (int i = 0; i < UserProfile::kNumSlots; ++i) {
        const UserProfile& p = *mProfiles[i];
        // A slot counts with its profile, options and career sections; the global profile is not
        // part of the total.
        size += p.GetSizeOfSaveData() + p.mOptionsSettings.GetSizeOfSaveData() + p.mCareerSettings.GetSizeOfSaveData();
    }
    return size;
}

namespace {
// The unlock answer of one profile slot, or of any profile for kAllProfiles.
template <typename Unlocked, typename Newly>
UnlockInfo FEUnlockInfo(UserProfile* const* profiles, unsigned int profile, Unlocked unlocked, Newly newly)
{
    // Both answers start as false, and an invalid slot gets them unchanged.
    UnlockInfo info;
    // Tested before the range check, which would refuse this value as a slot. The search ends at
    // the first profile that has the item, and bIsNewlyUnlock stays false here.
    if (profile == FEManager::kAllProfiles) {
        for (int i = 0; i < UserProfile::kNumSlots && !info.bIsUnlock; ++i)
            info.bIsUnlock = unlocked(profiles[i]->mCareerSettings.mUnlockedAssets);
        return info;
    }
    // The unsigned comparison also refuses a negative slot that a caller converted.
    if (profile >= static_cast<unsigned int>(UserProfile::kNumSlots)) {
        bAssertMsg(false, "Invalid slot index");
        return info;
    }
    const UnlockSystem& system = profiles[profile]->mCareerSettings.mUnlockedAssets;
    info.bIsUnlock = unlocked(system);
    info.bIsNewlyUnlock = newly(system);
    return info;
}
}  // namespace

UnlockInfo FEManager::GetUnlockCarInfo(unsigned int profile, unsigned int car) const
{
    // The lambdas hold the question and FEUnlockInfo chooses which profiles are asked; the
    // newly-unlocked one runs for a single slot only.
    return FEUnlockInfo(
        mProfiles, profile, [car](const UnlockSystem& u) { return u.IsCarUnlocked(car); },
        [car](const UnlockSystem& u) { return u.IsNewlyUnlock(car, eUNLOCKABLE_TYPE_ANY); });
}

UnlockInfo FEManager::GetUnlockStickerOrBrushInfo(unsigned int profile, unsigned int key) const
{
    return FEUnlockInfo(
        mProfiles, profile, [key](const UnlockSystem& u) { return u.IsStickerOrBrushUnlocked(key); },
        [key](const UnlockSystem& u) { return u.IsNewlyUnlock(key, eUNLOCKABLE_TYPE_ANY); });
}

UnlockInfo FEManager::GetUnlockCarPartInfo(unsigned int profile, unsigned int partType, unsigned int tier,
                                           unsigned char level) const
{
    return FEUnlockInfo(
        mProfiles, profile, [=](const UnlockSystem& u) { return u.IsCarPartUnlocked(partType, tier, level); },
        [=](const UnlockSystem& u) { return u.IsCarPartNewlyUnlocked(partType, tier, level); });
}

signed char FEManager::GetPlayersJoystickPort(int player) const
{
    // -1 stands both for an invalid player and for a player without a port.
    return ValidPlayer(player) ? mPlayerJoyports[player] : static_cast<signed char>(-1);
}

void FEManager::SetPlayersJoystickPort(int player, signed char port)
{
    if (!ValidPlayer(player)) return;
    cFEngJoyInput* joy = cFEngJoyInput::mInstance;
    const signed char old = mPlayerJoyports[player];
    // Only giving up a port (-1) drops the required mark of the old one, which is why the old
    // value is read before it is overwritten.
    if (port == -1 && old != -1 && joy != nullptr) joy->SetRequiredJoy(old, false);
    if (joy != nullptr) joy->ClearControllerError(port);
    // Stored before UpdatePlayerControllerConfig, which looks the port up here. It returns 1 when
    // it has already notified and 0 otherwise.
    mPlayerJoyports[player] = port;
    // Every assignment ends in exactly one change notification.
    if (UpdatePlayerControllerConfig(player) == 0) NotifyControllerChange();
}

int FEManager::GetJoystickPortsPlayer(int port) const
{
    // Searches players 3 down to 1, so the highest player wins when two share a port. Player 0 is
    // the fallback: a port that nobody holds also gives 0.
    for (int player = kNumPlayers - 1; player > 0; --player)
        if (mPlayerJoyports[player] == port) return player;
    return 0;
}

eControllerType FEControllerTypeFromMask(int mask, bool wheelStyle)
{
    // An extension outranks the wheel style: mask 3 with wheelStyle set is still a nunchuck. The
    // style matters only for the remaining masks.
    if (mask == kCtmNunchuk || mask == kCtmMplsNunchuk) return eFE_CC_RIZORIRERA_NUNCHUCK;
    if (mask == kCtmClassic || mask == kCtmMplsClassic) return eFE_CC_RIZORIRERA_CLASSIC;
    return wheelStyle ? eFE_CC_RIZORIRERA_WIIMOTE_WHEEL : eFE_CC_RIZORIRERA_WIIMOTE;
}

eControllerType FEManager::GetPlayerControllerConfig(int port) const
{
    // A port outside the table, such as the -1 of an unassigned player, reads as a plain remote.
    return port >= 0 && port < kNumControllerPorts ? mControllerConfig[port] : eFE_CC_RIZORIRERA_WIIMOTE;
}

// Refreshes the recorded kind of the player's remote and returns 1 only when it changed and the
// change was announced. Ports other than 4 to 7 keep their entry.
int FEManager::UpdatePlayerControllerConfig(int player)
{
    if (!ValidPlayer(player)) return 0;
    const int port = mPlayerJoyports[player];
    if (!IsRemotePort(port)) return 0;
    InputDevice* device = GetIOModule()->GetDevice(port);
    if (device == nullptr) return 0;
    const eControllerType kind = FEControllerTypeFromMask(device->GetControllerTypeMask(), device->IsWheelStyleActive());
    const eControllerType old = mControllerConfig[port];
    mControllerConfig[port] = kind;
    // An unchanged kind sends nothing, so repeated calls do not flood the menus with messages.
    if (kind == old) return 0;
    NotifyControllerChange();
    return 1;
}

// Tells both menu systems: the packaged screens by a queued message, the movie side by a direct
// script call. Either may be absent.
void FEManager::NotifyControllerChange()
{
    if (cFEng::Get() != nullptr) cFEng::Get()->QueueGameMessage(CONFIG_CHANGE, nullptr, 0);
    if (FytIntegration::mFytIntegrationInst != nullptr) FytCallFunction("gblControlSchemeChanged", nullptr, 0, "_level0._root", 0);
}

void FEManager::SetWiiMoteScheme(int player, bool scheme)
{
    if (!ValidPlayer(player)) return;
    const int port = mPlayerJoyports[player];
    // Neither no port nor the all-ports value names a single device to set the style on.
    if (port != -1 && port != JOYSTICK_PORT_ALL) {
        if (InputDevice* device = GetIOModule()->GetDevice(port)) device->SetWheelStyleActive(scheme);
    }
    // Brings the recorded kind in line with the new style: without an extension, a scheme of true
    // turns the entry into the remote-with-wheel kind and notifies.
    UpdatePlayerControllerConfig(player);
}

signed char FEManager::GetLastUsedFeJoyport() const
{
    return ValidPlayer(mCurrControllingPlayer) ? mLastUsedFeJoyport[mCurrControllingPlayer] : static_cast<signed char>(-1);
}

void FEManager::SetLastUsedFeJoyport(signed char port)
{
    // Without a valid controlling player the port is noted for all four, so whoever takes control
    // next finds it. GetLastUsedFeJoyport answers -1 until then.
    if (!ValidPlayer(mCurrControllingPlayer)) {
        for (int i = 0; i < kNumPlayers; ++i) mLastUsedFeJoyport[i] = port;
        return;
    }
    mLastUsedFeJoyport[mCurrControllingPlayer] = port;
}

void FEManager::SetLastInputPort(unsigned char port)
{
    // The port is unsigned, so only its upper bound needs testing.
    bAssertMsg(port <= JOYSTICK_PORT_ALL, "input_port >= 0 && input_port <= JOYSTICK_PORT_ALL");
    mLastInputPort = port;
}

// Gives the port assigned to the controlling player, which can differ from the one last used in
// the menus.
signed char FEManager::GetCurrControllingPlayerJoyPort() const
{
    return ValidPlayer(mCurrControllingPlayer) ? mPlayerJoyports[mCurrControllingPlayer] : static_cast<signed char>(-1);
}

void FEManager::SetWheelControllerConfigValidity()
{
    for (int player = 0; player < kNumPlayers; ++player) {
        int port = mPlayerJoyports[player];
        // The all-ports value is judged by port 0 and a missing port by port 1. Only the local
        // copy changes, not the player's assignment.
        if (port == JOYSTICK_PORT_ALL) port = 0;
        if (port == -1) port = 1;
        if (!IsJoystickTypeWheel(static_cast<JoystickPort>(port))) continue;
        const int config = GetPlayerDALInt(DALManager::kControllerConfig, player);
        const int analog = GetPlayerDALInt(kDALDriveWithAnalog, player);
        // Configuration 1 with analog on is kept; configuration 2, or analog off with any
        // configuration, goes back to configuration 0 with analog on.
        if (config > kMaxWheelConfig || analog == 0) {
            DALManager::Get().SetInt(kDALDriveWithAnalog, 1, player);
            DALManager::Get().SetInt(DALManager::kControllerConfig, 0, player);
        }
    }
}

void FEManager::DisconnectUnusedControllers()
{
    int racers = 0;
    DALManager::Get().GetInt(DALManager::kNumLocalRacers, racers);
    // The clamp keeps the loops below inside the four-entry port table.
    if (racers > kNumPlayers) racers = kNumPlayers;
    // Indexed by WPAD channel: racers on ports 4 and 6 mark channels 0 and 2, so channels 1 and 3
    // are disconnected.
    bool used[4] = {};
    for (int p = 0; p < racers; ++p)
        if (IsRemotePort(mPlayerJoyports[p])) used[mPlayerJoyports[p] - kFirstRemotePort] = true;
    for (int channel = 0; channel < 4; ++channel)
        if (!used[channel]) WPADDisconnect(channel);
    cFEngJoyInput* joy = cFEngJoyInput::mInstance;
    // The marks are cleared for all ports first and then set for the racers' own; the other order
    // would wipe them again.
    if (joy != nullptr) joy->SetRequiredJoy(JOYSTICK_PORT_ALL, false);
    for (int p = 0; p < racers; ++p)
        if (mPlayerJoyports[p] != -1 && joy != nullptr) joy->SetRequiredJoy(mPlayerJoyports[p], true);
    // Players beyond the racer count lose their port: with one racer, players 1 to 3. A negative
    // count starts at 0, and each release sends its own change notification.
    for (int p = racers < 0 ? 0 : racers; p < kNumPlayers; ++p) SetPlayersJoystickPort(p, -1);
}

void ConvertWorldSpaceToNormalizedSpace(float& x, float& y, float ux, float uy, float w)
{
    // With ux = 100 and w = 1000, x = 600 becomes 0.5. The width must not be 0.
    x = (x - ux) / w;
    // World y runs against map y, and uy has the opposite sign to it: with uy = 200 and w = 1000,
    // y = -200 gives 0, y = -700 gives 0.5 and y = -1200 gives 1.
    y = 1.0f + (-(w + uy) - y) / w;
}

void ConvertWorldSpaceToNormalizedSpace(float& x, float& y)
{
    const TrackInfo* info = TrackInfo::GetTrackInfo(TheRaceParameters.TrackNumber);
    // Without track data or a map width the coordinates stay in world space; the width test also
    // prevents a division by zero.
    if (info == nullptr || info->TrackMapCalibrationMapWidthMetres == 0.0f) return;
    ConvertWorldSpaceToNormalizedSpace(x, y, info->TrackMapCalibrationUpperLeft.x, info->TrackMapCalibrationUpperLeft.y,
                                       info->TrackMapCalibrationMapWidthMetres);
}

void ConvertNormalizedSpaceToMapSpace(float& x, float& y, const bVector2& origin, const bVector2& size)
{
    // Scales before shifting: 0.5 on a map 200 wide at origin 40 gives 140. Nothing is clamped, so
    // inputs outside 0 to 1 land outside the map.
    x = x * size.x + origin.x;
    y = y * size.y + origin.y;
}
