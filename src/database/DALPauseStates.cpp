// The pause requests.
#include "database/DALPauseStates.h"

#include "database/DALManager.h"
#include "database/DALVehicle.h"
#include "database/DALEvent.h"
#include "frontend/localization/Localization.h"
#include "frontend/FrontendServices.h"
#include "gameplay/GRaceStatus.h"
#include "main/GameFlowManager.h"
#include "sim/interfaces/INIS.h"

namespace {
// Players 0 to 3 are asked in turn.
constexpr int kPauseMaxPlayers = 4;

bool AnyPlayerControlling()
{
    for (int player = 0; player < kPauseMaxPlayers; ++player) {
        int controlling = 0;
        // A player whose state cannot be read counts as not controlling.
        if (gTheDALManager.GetInt(DALVehicle::kIsPlayerControlling, controlling, player) && controlling != 0) return true;
    }
    return false;
}
}  // namespace

// Requests are counted, so each accepted one needs its own RequestUnPause. Without force, a second
// request fails while the first is pending.
bool DALPauseStates::RequestPause(bool force)
{
    if (!force && !IsPausePossible()) return false;
    ++mPauseRequest;
    return true;
}

void DALPauseStates::RequestUnPause()
{
    // Stops at zero: a surplus release would otherwise make the count negative, and the final test
    // in IsPausePossible would refuse further pauses.
    if (mPauseRequest > 0) --mPauseRequest;
}

bool DALPauseStates::IsPausePossible()
{
    if (TheGameFlowManager.GetState() != GAMEFLOW_STATE_RACING) return false;
    if (INIS::mInstance != nullptr && INIS::mInstance->IsPlaying()) return false;
    if (GRaceStatus::fObj != nullptr && GRaceStatus::fObj->IsMidNISQueued()) return false;
    if (mDisablePause) return false;
    if (FEMemcardStateManager::sInstance != nullptr) return false;
    const char* loading = GetLoadingScreenPackageName();
    if (cFEng::mInstance != nullptr && loading != nullptr && cFEng::mInstance->IsPackageInControl(loading))
        return false;
    int type = 0;
    // Control matters only when an event type can be read; without one, this check does not block
    // the pause.
    if (gTheDALManager.GetInt(DALEvent::kEventType, type) && !AnyPlayerControlling()) return false;
    return mPauseRequest == 0;
}
