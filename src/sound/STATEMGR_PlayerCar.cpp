// The player-car manager: a state per local player, bound by the sound system.
#include "sound/StateManagers.h"

#include "gameplay/GRaceStatus.h"
#include "sim/interfaces/IPlayer.h"
#include "sound/LodSettings.h"
#include "sound/ZubSound.h"
#include "sound/Zub_CarState.h"

namespace {

constexpr int kPlayerCarControllers = 0x100;  // the rear positioner

// Whether a player drives a truck.
bool PlayerDrivesTruck()
{
    for (const Zub_CarState* car : Zub_CarState::_mTable)
        if (car->mContext == Sound::CONTEXT_PLAYER && car->mAttributes.IsTruck()) return true;
    return false;
}

}  // namespace

void CSTATEMGR_PlayerCar::EnterWorld(eSndGameMode mode)
{
    const bool isTruck = PlayerDrivesTruck();
    const zyl::Audio::LodSettings* lod = g_pZubSound != nullptr ? g_pZubSound->mpLodSettings : nullptr;
    const unsigned int mask = lod != nullptr ? lod->GetPlayerCarSfxIds(isTruck) : 0u;
    const int count = static_cast<int>(IPlayer::Count(PLAYER_LOCAL)) + (GRaceStatus::IsEliminationRace() ? 1 : 0);
    for (int i = 0; i < count; ++i) {
        CSTATE_Base* state = CreateState(0, 0);
        if (state == nullptr) break;
        state->Setup(static_cast<int>(mask));
        state->ForceCreateSFXCtrls(kPlayerCarControllers);
    }
    CSTATEMGR_Base::EnterWorld(mode);
}
