// Which HUD elements a frame wants, and switching them.
#include "menus/hud/FEngHud.h"

#include "core/utl/UCollections.h"
#include "database/DALManager.h"
#include "database/DALPauseStates.h"
#include "frontend/cFEng.h"
#include "frontend/feng/FEngine.h"
#include "gameplay/GArcadeStatus.h"
#include "gameplay/GRaceParameters.h"
#include "gameplay/GRaceStatus.h"
#include "main/GameFlowManager.h"
#include "menus/hud/Countdown.h"
#include "menus/hud/FEPickUp.h"
#include "menus/hud/FeCTKzones.h"
#include "menus/hud/FeCountdownTimer.h"
#include "menus/hud/FeHeatMeter.h"
#include "menus/hud/FeHudMetrics.h"
#include "menus/hud/FeHudPickupHelp.h"
#include "menus/hud/FeHudReady.h"
#include "menus/hud/FeSpeedTrapInfo.h"
#include "menus/hud/FeStylePoints.h"
#include "menus/hud/GenericMessage.h"
#include "menus/hud/HudHelpers.h"
#include "menus/hud/Minimap.h"
#include "menus/hud/NitrousGauge.h"
#include "menus/hud/RaceInformation.h"
#include "menus/hud/RaceOverMessage.h"
#include "menus/hud/Tachometer.h"
#include "menus/hud/TargetedIndi.h"
#include "menus/hud/WrongWIndi.h"
#include "render/FullScreenFade.h"
#include "sim/interfaces/INIS.h"
#include "sim/interfaces/IPlayer.h"
#include "sim/interfaces/ISimable.h"
#include "sim/interfaces/IVehicle.h"

namespace {

// On a failed read the caller's variable keeps its value, so what it was initialised with serves
// as the default. The return value tells a missing setting from one that is 0.
bool ReadFlag(int id, bool& out, int player = -1)
{
    int value = 0;
    if (!gTheDALManager.GetInt(id, value, player)) return false;
    out = value != 0;
    return true;
}

// A screen that takes input is up, or is on its way: a push or switch waits
// in the engine's queue until its next update, and the HUD it hid then must
// not come back for the frame in between.
bool ScreenWithControl()
{
    const cFEng* fe = cFEng::mInstance;
    if (fe == nullptr) return false;
    // The queue is asked only if no package has control yet and the engine exists.
    return fe->FindPackageWithControl() != nullptr || (fe->mFEng != nullptr && fe->mFEng->FindQueuedNodeWithControl() != nullptr);
}

using HudUtil::RacerOf;
}  // namespace

// The early returns are ranked: the first state that applies decides the whole mask, and the later
// ones are not looked at. Only a frame that passes them all builds its mask up from the settings
// and the race type.
unsigned long long FEngHud::DetermineHudFeatures(IPlayer*)
{
    if (!TheHudResourceManager.AreResourcesLoaded(mPlayerHudType)) return 0;
    bool wide = false;
    ReadFlag(HudUtil::kIdWidescreen, wide);
    if (wide != mCurrentWidescreenSetting) return 0;
    int staging = 0;
    gTheDALManager.GetInt(HudUtil::kIdStaging, staging, PlayerNumber);
    // Ranks above cinematics, pausing and screens. The mask holds the ready element alone but is
    // not empty, so Update still reaches JoyHandle, where the confirming press is read.
    if (staging == 1 || mIsWaitingForPlayers) return HUD_READY;
    // During a cinematic the mask is either empty or the countdown alone.
    if (INIS* nis = UTL::Collections::Singleton<INIS>::mInstance) return nis->GetDrawHud() ? 0ull : static_cast<unsigned long long>(HUD_COUNTDOWN);
    int attached = 1;
    // The HUD is hidden only if the value was read and is 0; when the read fails, the camera
    // counts as attached.
    if (gTheDALManager.GetInt(HudUtil::kIdCameraAttached, attached, PlayerNumber) && attached == 0) return 0;
    if (DALPauseStates::ShouldPause()) return 0;
    if (ScreenWithControl()) return 0;
    const GameFlowState flow = TheGameFlowManager.GetState();
    if (flow == GAMEFLOW_STATE_LOADING_REGION || flow == GAMEFLOW_STATE_LOADING_TRACK) return 0;

    bool gauges = false, score = false, split = false;
    ReadFlag(HudUtil::kIdGaugesOn, gauges, PlayerNumber);
    unsigned long long features = HUD_PICKUP_HELP | HUD_METRICS;
    if (gauges) features |= HUD_PICKUP | HUD_NITROUS | HUD_TACHOMETER;
    ReadFlag(HudUtil::kIdScoreOn, score, PlayerNumber);
    ReadFlag(DALManager::kSplitScreen, split);
    int type = 0;
    // Without an event type the race elements are left out, and the result is the base set, the
    // gauges if they are on, and the generic message.
    if (!gTheDALManager.GetInt(DALManager::kEventInterface, type)) return features | HUD_GENERIC_MESSAGE;
    features |= HUD_TARGETED | HUD_COUNTDOWN | HUD_WRONG_WAY | HUD_RACE_OVER_MESSAGE;
    // These three types share the heat meter and the zones as well as the race information.
    const bool circuitLike =
        type == GRace::kRaceType_Circuit || type == GRace::kRaceType_EliminationRace || type == GRace::kRaceType_TeamRace;
    if (circuitLike || type == GRace::kRaceType_Drag || type == GRace::kRaceType_TimeAttack) {
        if (score) features |= HUD_RACE_INFORMATION;
    } else if (type == GRace::kRaceType_SpeedTrap) {
        features |= HUD_SPEED_TRAP_INFO;
    }
    if (circuitLike) features |= HUD_HEAT_METER | HUD_CTK_ZONES;
    if (type == GRace::kRaceType_EliminationRace || type == GRace::kRaceType_DriftChallenge ||
        type == GRace::kRaceType_SpeedTrap)
        features |= HUD_COUNTDOWN_TIMER;
    // A drag race in split screen is the one case that loses style points; drag on a full screen
    // keeps them.
    if (!(type == GRace::kRaceType_Drag && split)) features |= HUD_STYLE_POINTS;
    // The minimap exists only for the first player's HUD type and draws from textures loaded
    // separately, so both the player number and the loading are checked.
    if (PlayerNumber == 0 && TheHudResourceManager.IsMinimapLoaded() && type != GRace::kRaceType_Drag)
        features |= HUD_MINIMAP;
    return features | HUD_GENERIC_MESSAGE;
}

// Each step only ANDs the mask, so nothing is added and the rules can stack. A finished racer in
// split screen who also gets the 0xE2 mask ends with 0xE2 & 0xC4 = 0xC0.
unsigned long long FEngHud::SelectGameModeHudFeatures(IPlayer* player, unsigned long long features)
{
    bool split = false;
    ReadFlag(DALManager::kSplitScreen, split);
    const FullScreenFade* fade = FullScreenFade::Get(PlayerNumber);
    IVehicle* vehicle = player != nullptr ? UCOM::QueryInterface<IVehicle>(player->GetSimable()) : nullptr;
    // A player without a vehicle counts as not busted.
    const bool busted = vehicle != nullptr && vehicle->GetArcadeStatus().IsBusted();
    if ((fade != nullptr && fade->IsActive()) || busted) {
        if (split) {
            // The race status is checked for existence before it is asked for anything; outside an
            // elimination race the pointer is null and the narrower split mask applies.
            GEliminationRace* elimination = GRaceStatus::Exists() && GRaceStatus::IsEliminationRace()
                                                ? GRaceStatus::Get().GetEliminationRace()
                                                : nullptr;
            const bool playableCop = elimination != nullptr && elimination->IsEliminationRacePlayableCop(RacerOf(player));
            features &= playableCop ? 0xE2ull : 0xC0ull;
        } else {
            features &= HUD_GENERIC_MESSAGE;
        }
    }
    const GRacerInfo* racer = RacerOf(player);
    // The finish reason is a set of bits, so it is tested with a mask; a racer who stopped for
    // another reason keeps the features as they are.
    if (racer != nullptr && (racer->GetFinishReason() & kFinishReason_Completed) != 0)
        features &= split ? 0xC4ull : 0x84ull;
    return features;
}

void FEngHud::SetHudFeatures(unsigned long long features)
{
    // Only the low 32 bits carry elements.
    const unsigned long long changed = (CurrentHudFeatures ^ features) & 0xFFFFFFFFull;
    // XOR leaves a 1 where old and new differ: going from 0x5 to 0x6 gives 0x3, so an element with
    // mask 0x4 is not toggled again. Toggle gets the whole new mask, not just the difference.
    HudElement* const elements[] = {pTachometer, pNitrous, pMinimap, pRaceInformation, pWrongWIndi, pTargetedIndi,
                                    pRaceOverMessage, pGenericMessage, Ready(), TheCountdown(), pPickUp, pHudMetrics,
                                    pCTKzones, pStylePoints, pSpeedTraps, pCountdownTimer, pHeatMeter, pPickupHelp};
    for (HudElement* element : elements)
        if (element != nullptr && (changed & element->Mask) != 0) element->Toggle(features);
    // Kept with all 64 bits, so the comparison in Update settles even for bits that switch no
    // element.
    CurrentHudFeatures = features;
}
