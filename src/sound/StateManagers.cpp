// The main and pick-up managers, and what every concrete manager shares:
// the detail settings' counts and their limits.
#include "sound/StateManagers.h"

#include "core/Korb.hpp"
#include "host/os/OSReport.h"
#include "sound/LodSettings.h"
#include "sound/ZubSound.h"

bool DEBUG_AI_CAR_CONNECTIONS = false;
bool DEBUG_COP_CAR_CONNECTIONS = false;
bool DEBUG_TRAFFIC_CAR_CONNECTIONS = false;

namespace {

constexpr int kMainObjects = 0x1DF;
constexpr int kMainControllers = 0x13;  // master volume, game state, jitter
constexpr int kPickupObjects = 0x1;

}  // namespace

const Attrib::Gen::audio_lod* SoundLodAttributes()
{
    return g_pZubSound != nullptr && g_pZubSound->mpLodSettings != nullptr ? &g_pZubSound->mpLodSettings->GetAttributes()
                                                                           : nullptr;
}

int ClampStateCount(int asked, int limit, const char* manager)
{
    if (asked < 0) return 0;
    if (asked <= limit) return asked;
    OSReport("[SND_WARNING] %s: %d states asked for, %d made\n", manager, asked, limit);
    return limit;
}

void CSTATEMGR_Main::EnterWorld(eSndGameMode mode)
{
    CSTATE_Base* state = CreateState(0, 0);
    if (state != nullptr) {
        state->Setup(kMainObjects);
        state->ForceCreateSFXCtrls(kMainControllers);
    }
    CSTATEMGR_Base::EnterWorld(mode);
    // The main state is always attached, and bound to nothing.
    if (state != nullptr) state->Attach(nullptr);
}

void zyl::Audio::CSTATEMGR_Pickup::EnterWorld(eSndGameMode mode)
{
    const Attrib::Gen::audio_lod* lod = SoundLodAttributes();
    const int count = ClampStateCount(lod != nullptr ? lod->MaxPickups() : 0, kMaxStatesPerManager, "MaxPickups");
    for (int i = 0; i < count; ++i)
        if (CSTATE_Base* state = CreateState(0, 0)) state->Setup(kPickupObjects);
    CSTATEMGR_Base::EnterWorld(mode);
}
