// The developer commands of the debug keyboard: choosing a view port and the
// racer it follows, handing out pick-ups and nitrous, ending the race, giving
// cash, stars, rewards and heat, forcing police formations, playing movies
// and showing the loading screens.
#include "gameplay/GDebugCommands.h"

#include "ai/AIFormationType.h"
#include "ai/AIVehicle.h"
#include "core/Korb.hpp"
#include <cstring>

#include "frontend/localization/Localization.h"
#include "frontend/FEManagerServices.h"
#include "menus/loading/GameTips.h"
#include "frontend/fyt/FytIntegration.h"
#include "frontend/FrontendFlow.h"
#include "frontend/FrontendServices.h"
#include "frontend/FEPackageManager.h"
#include "frontend/cFEng.h"
#include "menus/loading/LoadingTips.h"
#include "gameplay/GManager.h"
#include "gameplay/GRaceParameters.h"
#include "gameplay/GRaceStatus.h"
#include "gameplay/GRacerInfo.h"
#include "gameplay/ePickUpType.h"
#include "main/GameFlow.h"
#include "main/Startup.h"
#include "menus/movie/FEAnyMovieScreen.h"
#include "platform/input/KeyboardManager.h"
#include "sim/interfaces/ICopMgr.h"
#include "sim/interfaces/IEngine.h"
#include "sim/interfaces/IPerpetrator.h"
#include "sim/interfaces/ISimable.h"
#include "sim/interfaces/IVehicle.h"
#include "sim/interfaces/IVehicleAI.h"

// Binds keys of the debug keyboard to static commands of the gameplay manager and carries those
// commands out. Three helpers register the bindings, one for each keyboard mode they serve, and
// RegisterDebugCommands calls them. Picking a camera target takes two presses, a view port and
// then a racer or cop; the pick is stored in the manager and read back by the pick-up and nitrous
// commands, while heat has a target of its own. Commands that need a race, a career or a car look
// for it first and change nothing when it is absent.
bool Twk_ScreenPrintDCBRacersInfo = false;
bool Twk_DisplayDriftingSmokeInfo = false;
bool Twk_CopTarget = false;
// -1 means the cycling has not begun; the next press starts with GAME_TIP_SIMPLE.
int gCurrentLoadingScreenTip = -1;
const char* gCurrentLoad_screen = nullptr;

namespace {

using KM = KeyboardManager;

// Bounds the index into mTargetVehicle; a view port outside 0 to 3 must not reach that array.
constexpr int kNumViewPorts = 4;
constexpr float kHeatStep = 0.1f;
// About eleven and a half days, so the time does not run out during play and the formation can be
// ended by the clear key.
constexpr float kForcedFormationSeconds = 999999.0f;
constexpr float kWinningTrapSpeed = 250.0f;
constexpr float kWinTime = 1.0f;
constexpr float kLoseTime = 600.0f;
constexpr int kCash = 100000;

// The movies the movie keys play, in key order.
const char* const kMovieNames[] = {
    "Studio_Logo", "Studio_Bumper", "Intro_Harbour", "Intro_Desert", "Intro_Plaza", "Intro_Straits", "Intro_Towers",
};
// Bounds both the keys bound to movies and the check in PlayFMV. The label table in
// AddGameplay2Keys needs as many entries, and kDigitKeys at least as many: 7 movies now, 8 digit
// keys.
constexpr int kNumMovies = sizeof(kMovieNames) / sizeof(kMovieNames[0]);

// The rewards the reward key hands out; all unlocked without the new-item mark.
const char* const kRewardCar = "mkestrelgt";
const char* const kRewardBrush = "brush_01";
constexpr unsigned int kRewardPart = 1, kRewardPartTier = 3;
constexpr unsigned char kRewardPartLevel = 1;
constexpr unsigned char kRewardCup = 3;

// Callers test GRaceStatus::Exists first, since Get is used here without a check. Null covers both
// a missing racer and one without a car.
ISimable* RacerCar(int index)
{
    GRacerInfo* racer = GRaceStatus::Get().GetRacerInfo(index);
    return racer != nullptr ? racer->GetSimable() : nullptr;
}

// Gives the career of profile 0, or null while there is no front end manager or no such profile,
// which the cash, star and reward commands answer with false.
CareerSettings* FirstCareer()
{
    UserProfile* profile = (FEManager::mInstance != nullptr ? FEManager::mInstance->GetProfile(0) : nullptr);
    return profile != nullptr ? &profile->mCareerSettings : nullptr;
}

// Shared by the force and clear commands: a clear is the same call with 0 seconds. False means
// there is no cop manager.
bool ForceFormation(int formation, float seconds)
{
    if (ICopMgr::mInstance == nullptr) return false;
    ICopMgr::mInstance->ForceCopsFormation(formation, seconds);
    return true;
}

const KM::eKey kDigitKeys[] = {KM::eKey_0, KM::eKey_1, KM::eKey_2, KM::eKey_3,
                               KM::eKey_4, KM::eKey_5, KM::eKey_6, KM::eKey_7};

// Keys 0 to 7 pick racers 0 to 7 for the command.
void AddRacerKeys(bool (*command)(int), KM::eKeyboardMode mode)
{
    static const char* const racers[] = {"Selected Racer 0", "Selected Racer 1", "Selected Racer 2",
                                         "Selected Racer 3", "Selected Racer 4", "Selected Racer 5",
                                         "Selected Racer 6", "Selected Racer 7"};
    for (int i = 0; i < 8; ++i) KM::AddFunctionWith1Param(kDigitKeys[i], racers[i], command, i, mode);
}

void AddGameplayKeys()
{
    constexpr KM::eKeyboardMode mode = KM::eKeyboardMode_Gameplay;
    // Q, W, A and S lie on the keyboard as the four view ports lie on the screen. A choice made
    // here waits in mViewPortID for the racer or cop key that follows.
    KM::AddFunctionWith1Param(KM::eKey_Q, "Selected Viewport Up/Left", GManager::SelectViewPort, 0, mode);
    KM::AddFunctionWith1Param(KM::eKey_W, "Selected Viewport Up/Right", GManager::SelectViewPort, 1, mode);
    KM::AddFunctionWith1Param(KM::eKey_A, "Selected Viewport Down/Left", GManager::SelectViewPort, 2, mode);
    KM::AddFunctionWith1Param(KM::eKey_S, "Selected Viewport Down/Right", GManager::SelectViewPort, 3, mode);
    AddRacerKeys(GManager::SelectCameraTarget, mode);
    KM::AddFunctionWith1Param(KM::eKey_8, "Selected Cop 0", GManager::SelectCameraTarget, 8, mode);
    KM::AddFunctionWith1Param(KM::eKey_9, "Selected Cop 1", GManager::SelectCameraTarget, 9, mode);
    KM::AddFunctionWith1Param(KM::eKey_KeypadMinus, "Selected Cop 2", GManager::SelectCameraTarget, 10, mode);
    KM::AddFunctionWith1Param(KM::eKey_KeypadPlus, "Selected Cop 3", GManager::SelectCameraTarget, 11, mode);
    KM::AddFunction(KM::eKey_D, "Toggle DCB Info", GManager::ToggleDCBInfo, mode);
    KM::AddFunction(KM::eKey_Z, "Toggle Drift Smoke", GManager::ToggleDisplayDriftingSmokeInfo, mode);
    KM::AddFunctionWith1Param(KM::eKey_L, "Lose Heat PickUp", GManager::GivePickUp, ePickUpType_LoseHeat, mode);
    KM::AddFunctionWith1Param(KM::eKey_G, "Give Heat PickUp", GManager::GivePickUp, ePickUpType_HeatOpponents, mode);
    KM::AddFunctionWith1Param(KM::eKey_R, "Repair PickUp", GManager::GivePickUp, ePickUpType_Repair, mode);
    KM::AddFunction(KM::eKey_N, "Toggle Unlimited NOS", GManager::ToggleUnlimitedNOS, mode);
    KM::AddFunction(KM::eKey_I, "Remove All AI Players", GManager::RemoveAIPlayers, mode);
}

// Reuses letters of the first set, such as N, D, W and L; the mode passed with each binding tells
// them apart.
void AddGameplay2Keys()
{
    constexpr KM::eKeyboardMode mode = KM::eKeyboardMode_Gameplay2;
    KM::AddFunction(KM::eKey_N, "Turn on race never finish", GManager::RaceNeverFinish, mode);
    KM::AddFunction(KM::eKey_D, "Debug DAT", GManager::DebugDAT, mode);
    KM::AddFunction(KM::eKey_U, "Unlock All", GManager::UnlockAll, mode);
    KM::AddFunction(KM::eKey_W, "Force Win", GManager::ForceWin, mode);
    KM::AddFunction(KM::eKey_L, "Force Lose", GManager::ForceLose, mode);
    KM::AddFunction(KM::eKey_T, "Force Tie", GManager::ForceTie, mode);
    KM::AddFunction(KM::eKey_C, "Give 100,000$", GManager::GiveCash, mode);
    KM::AddFunction(KM::eKey_S, "Give Stars", GManager::GiveStars, mode);
    static const char* const movies[] = {"FMV Qx Logo",          "FMV Qx Bumper",         "FMV City Intro Rio",
                                         "FMV City Intro Cairo", "FMV City Intro Madrid", "FMV City Intro Singapor",
                                         "FMV City Intro Dubai"};
    for (int i = 0; i < kNumMovies; ++i) KM::AddFunctionWith1Param(kDigitKeys[i], movies[i], GManager::PlayFMV, i, mode);
    KM::AddFunction(KM::eKey_R, "Give Rewards", GManager::GiveRewards, mode);
}

// Here the digit keys choose who receives heat, not whom the camera follows: SelectGiveHeatTarget
// writes mHeatTarget and leaves the view ports alone.
void AddCopKeys()
{
    constexpr KM::eKeyboardMode mode = KM::eKeyboardMode_Cops;
    AddRacerKeys(GManager::SelectGiveHeatTarget, mode);
    KM::AddFunctionWith1Param(KM::eKey_KeypadPlus, "Giving 0.1 Heat", GManager::SelectGiveHeat, 1, mode);
    KM::AddFunctionWith1Param(KM::eKey_KeypadMinus, "Removing 0.1 Heat", GManager::SelectGiveHeat, 0, mode);
    const struct {
        KM::eKey key;
        const char* text;
        FormationType formation;
    } formations[] = {
        {KM::eKey_F, "Formation Follow Far", FORMATION_FOLLOWFAR},
        {KM::eKey_G, "Formation Follow Near", FORMATION_FOLLOWNEAR},
        {KM::eKey_H, "Formation Follow Close", FORMATION_FOLLOWCLOSE},
        {KM::eKey_E, "Formation Follow Heat", FORMATION_FOLLOWHEAT},
        {KM::eKey_Q, "Formation Side Ram", FORMATION_SIDERAM},
        {KM::eKey_A, "Formation Nos Ram", FORMATION_NOSRAM},
        {KM::eKey_Z, "Formation Pit Ram", FORMATION_RAMPIT},
        {KM::eKey_W, "Formation Block No Follow", FORMATION_BLOCK_NOFOLLOW},
        {KM::eKey_S, "Formation Block", FORMATION_BLOCK},
        {KM::eKey_X, "Formation Block Handbrake", FORMATION_BLOCK_HANDBRAKE},
    };
    for (const auto& f : formations)
        KM::AddFunctionWith1Param(f.key, f.text, GManager::SelectForceFormation, f.formation, mode);
    KM::AddFunctionWith1Param(KM::eKey_C, "Clear Formation", GManager::SelectClearForcedFormation, 0, mode);
    KM::AddFunction(KM::eKey_D, "Draw Targets Arrows", GManager::DrawTargetArrows, mode);
}

}  // namespace

// The same key does different things by mode: D toggles the DCB info, the DAT switch or the target
// arrows. The loading screen key is the one binding made here in the system mode.
void GManager::RegisterDebugCommands()
{
    // Cash, stars and unlocks are cheats: nothing is bound unless the program
    // was started with the debug keyboard.
    if (!KM::IsDebugKeyboardEnabled()) return;
    AddGameplayKeys();
    AddGameplay2Keys();
    AddCopKeys();
    KM::AddFunction(KM::eKey_Y, "Cycle through Loading Screens", GManager::CycleLoadingScreens, KM::eKeyboardMode_System);
}

// Falls back twice. With no view port waiting, as after a successful SelectCameraTarget, view port
// 0 is read; and a target outside the eight racers, such as 9 for a cop, becomes racer 0.
int GManager::GetDebugTargetRacer() const
{
    const int viewPort = mViewPortID >= 0 && mViewPortID < kNumViewPorts ? mViewPortID : 0;
    const int target = mTargetVehicle[viewPort];
    return target >= eTARGET_VEHICLE_RACER0 && target <= eTARGET_VEHICLE_RACER7 ? target : 0;
}

bool GManager::SelectViewPort(int viewPort)
{
    Get().mViewPortID = viewPort;
    return true;
}

bool GManager::SelectCameraTarget(int target)
{
    GManager& manager = Get();
    if (manager.mViewPortID < 0 || manager.mViewPortID >= kNumViewPorts) return false;
    manager.mTargetVehicle[manager.mViewPortID] = static_cast<eTARGET_VEHICLE>(target);
    // Uses up the choice, so a second digit without a new view port key changes nothing. For
    // example W then 3 sets view port 1 to target 3, and a following 4 returns false at the test
    // above.
    manager.mViewPortID = -1;
    return true;
}

bool GManager::ToggleDCBInfo()
{
    Twk_ScreenPrintDCBRacersInfo = !Twk_ScreenPrintDCBRacersInfo;
    return true;
}

bool GManager::ToggleDisplayDriftingSmokeInfo()
{
    Twk_DisplayDriftingSmokeInfo = !Twk_DisplayDriftingSmokeInfo;
    return true;
}

bool GManager::GivePickUp(int type)
{
    // Outside a race there is no racer to hand it to.
    if (!GRaceStatus::Exists()) return false;
    GRacerInfo* racer = GRaceStatus::Get().GetRacerInfo(Get().GetDebugTargetRacer());
    if (racer == nullptr) return false;
    UMath::Vector3 position;
    racer->GetPosition(position);
    // The pick-up is created where the racer is, not given to it directly.
    Get().mPickUpMan.CreatePickUpOnTheFly(position, static_cast<ePickUpType>(type));
    return true;
}

bool GManager::ToggleUnlimitedNOS()
{
    // A missing race, racer or car ends as a null engine, so one test below covers them all, as
    // well as a car without an engine interface.
    ISimable* car = GRaceStatus::Exists() ? RacerCar(Get().GetDebugTargetRacer()) : nullptr;
    IEngine* engine = car != nullptr ? UCOM::QueryInterface<IEngine>(car) : nullptr;
    if (engine == nullptr) return false;
    engine->ToggleUnlimitedNOS();
    return true;
}

bool GManager::RemoveAIPlayers()
{
    if (!GRaceStatus::Exists()) return true;
    GRaceStatus& race = GRaceStatus::Get();
    // Starts after the human racers, which relies on them having the lowest indices: with 2 humans
    // among 6 racers, 2 to 5 are removed. A racer without a car, vehicle or AI is passed over.
    for (int i = race.GetNumHumanRacers(); i < race.GetNumRacers(); ++i) {
        ISimable* car = RacerCar(i);
        const IVehicle* vehicle = car != nullptr ? UCOM::QueryInterface<IVehicle>(car) : nullptr;
        IVehicleAI* ai = vehicle != nullptr ? vehicle->GetAIVehiclePtr() : nullptr;
        if (ai != nullptr) ai->UnSpawn();
    }
    return true;
}

// Returns the new setting, so switching it off gives false; DebugDAT does the same.
bool GManager::RaceNeverFinish() { return bRaceNeverFinish = !bRaceNeverFinish; }

bool GManager::DebugDAT() { return bDebugDAT = !bDebugDAT; }

bool GManager::UnlockAll()
{
    UnlockAllThings = 1;
    return true;
}

bool GManager::ForceWin()
{
    if (!GRaceStatus::Exists()) return true;
    GRaceStatus& race = GRaceStatus::Get();
    const GRaceParameters* parms = race.GetRaceParameters();
    GRacerInfo* first = race.GetRacerInfo(0);
    if (parms != nullptr && parms->GetRaceType() == kRaceType_SpeedTrap && first != nullptr) {
        // The count is limited to kNumSpeedTraps, so a race that reports more traps does not carry
        // the index beyond it.
        const int traps = race.nSpeedTraps < GRacerInfo::kNumSpeedTraps ? race.nSpeedTraps : GRacerInfo::kNumSpeedTraps;
        for (int i = 0; i < traps; ++i) first->mSpeedTrapSpeed[i] = kWinningTrapSpeed;
    }
    race.SkipToEndOfRaceInPlace(1, kWinTime);
    return true;
}

bool GManager::ForceLose()
{
    // ForceWin passes 1 here; the number of racers stands for last place, 8 in a race of eight,
    // with a long time to match.
    if (GRaceStatus::Exists()) GRaceStatus::Get().SkipToEndOfRaceInPlace(GRaceStatus::Get().GetNumRacers(), kLoseTime);
    return true;
}

bool GManager::ForceTie()
{
    if (GRaceStatus::Exists()) GRaceStatus::Get().SkipToEndOfRaceTie();
    return true;
}

bool GManager::GiveCash()
{
    CareerSettings* career = FirstCareer();
    if (career == nullptr) return false;
    career->IncrementCash(kCash);
    return true;
}

bool GManager::GiveStars()
{
    CareerSettings* career = FirstCareer();
    if (career == nullptr) return false;
    career->AwardStars(3, 2, true);
    return true;
}

bool GManager::PlayFMV(int movie)
{
    // Accepts 0 to 6 for the seven movies, so the index cannot leave kMovieNames.
    if (movie < 0 || movie >= kNumMovies) {
        bAssertMsg(false, "false");
        return false;
    }
    FEAnyMovieScreen::PushMovie(kMovieNames[movie], true);
    return true;
}

bool GManager::GiveRewards()
{
    CareerSettings* career = FirstCareer();
    // The rewards are shown on a screen of the UI movies.
    if (FytIntegration::mFytIntegrationInst == nullptr || career == nullptr) return false;
    // All career changes come before ChangeScreen at the end, so they are already made when the
    // reward screen is asked for.
    career->AwardStars(0, kRewardCup, true);
    career->mCupNewlyUnlocked = true;
    CityCareerInformation* first = career->GetCityInformation(0, 0);
    CityCareerInformation* third = career->GetCityInformation(0, 2);
    third->unlockState = eUNLOCK_STATE_NEWLY_UNLOCKED;
    // The loop marks the first three events of the city at index 0; the city at index 2 gets its
    // own mark and one on its first event.
    for (int event = 0; event < 3; ++event) first->events[event].unlockState = eUNLOCK_STATE_NEWLY_UNLOCKED;
    third->events[0].unlockState = eUNLOCK_STATE_NEWLY_UNLOCKED;
    // One above the current ranking, so the two differ: at rank 12 the last reported one becomes
    // 13.
    career->mLastReportedRanking = static_cast<unsigned char>(career->GetCurrentRanking() + 1);
    UnlockSystem& unlocks = career->mUnlockedAssets;
    unlocks.UnlockCar(kRewardCar, true);
    unlocks.UnlockCarPart(kRewardPart, kRewardPartTier, kRewardPartLevel, true);
    unlocks.UnlockStickerOrBrush(kRewardBrush, true);
    FytIntegration::mFytIntegrationInst->ChangeScreen("screens/CareerMode/CareerMode", "CW07_RewardListClass", false);
    return true;
}

// Each press moves one tip on: the first shows the plain loading screen, later ones follow
// GetNextTip, and the press after the last tip takes the screen down and resets both globals.
bool GManager::CycleLoadingScreens()
{
    cFEng* feng = cFEng::mInstance;
    if (gCurrentLoadingScreenTip < 0) {
        gCurrentLoadingScreenTip = GAME_TIP_SIMPLE;
    } else if (FELoadingScreenSelector::IsLastTip(static_cast<eGameTips>(gCurrentLoadingScreenTip))) {
        if (feng != nullptr) feng->QueuePackagePop(1);
        // Start over on the next press; otherwise each press would take down
        // whatever screen lies under the loading screen.
        gCurrentLoadingScreenTip = -1;
        gCurrentLoad_screen = nullptr;
        return true;
    } else {
        gCurrentLoadingScreenTip = FELoadingScreenSelector::GetNextTip(static_cast<eGameTips>(gCurrentLoadingScreenTip));
    }
    const eGameTips tip = static_cast<eGameTips>(gCurrentLoadingScreenTip);
    const char* package = tip == GAME_TIP_NONE     ? "Loading_First.fng"
                          : tip == GAME_TIP_SIMPLE ? "Loading.fng"
                                                   : "Loading_Tips.fng";
    // Names are compared as text. If the package stays the same, only the tip on the screen
    // already up is changed, without a pop and push.
    if (gCurrentLoad_screen == nullptr || std::strcmp(package, gCurrentLoad_screen) != 0) {
        LoadingScreenBase::mDoneLoading = false;
        if (gCurrentLoad_screen != nullptr && feng != nullptr) feng->QueuePackagePop(1);
        SetLoadingScreenPackageName(package);
        if (feng != nullptr) {
            if (feng->IsPackageInControl(LoadingBootName)) feng->QueuePackagePop(1);
            if (!feng->IsPackagePushed(package)) feng->QueuePackagePush(package, tip);
        }
        // The pointer can be kept because package points to a string literal.
        gCurrentLoad_screen = package;
    } else if (MenuScreen* shown = FEPackageManager::Get() != nullptr ? FEPackageManager::Get()->FindScreen(package) : nullptr) {
        // Only the tips screen is kept from one tip to the next.
        static_cast<LoadingTips*>(shown)->SetCurGameTip(tip);
    }
    bSawLoadingScreen = false;
    return true;
}

bool GManager::SelectGiveHeatTarget(int racer)
{
    // Unlike SelectCameraTarget this refuses cops, since GiveHeat uses the stored value as a racer
    // index.
    if (racer < eTARGET_VEHICLE_RACER0 || racer > eTARGET_VEHICLE_RACER7) return false;
    Get().mHeatTarget = static_cast<eTARGET_VEHICLE>(racer);
    return true;
}

bool GManager::SelectGiveHeat(int more)
{
    GiveHeat(more != 0 ? kHeatStep : -kHeatStep);
    return true;
}

void GManager::GiveHeat(float amount)
{
    if (!GRaceStatus::Exists()) return;
    ISimable* car = RacerCar(Get().mHeatTarget);
    IPerpetrator* perpetrator = car != nullptr ? UCOM::QueryInterface<IPerpetrator>(car) : nullptr;
    // A car without IPerpetrator gets no heat; with no race or no car the call ends without effect
    // as well.
    if (perpetrator != nullptr) perpetrator->AddHeat(amount);
}

bool GManager::SelectForceFormation(int formation) { return ForceFormation(formation, kForcedFormationSeconds); }

bool GManager::SelectClearForcedFormation(int formation) { return ForceFormation(formation, 0.0f); }

bool GManager::DrawTargetArrows()
{
    Twk_CopTarget = !Twk_CopTarget;
    return false;
}
