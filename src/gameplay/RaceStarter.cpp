// The race starter: start-up switches, front-end picks and quick-race
// settings turned into race-start parameters and a startup race.
#include "gameplay/RaceStarter.h"

#include <cstdio>
#include <cstring>

#include "core/Korb.hpp"
#include "database/DALManager.h"
#include "database/GlobalProfile.h"
#include "database/carstable/PlayerCameraSelect.h"
#include "devlink/MoskInterface.h"
#include "frontend/localization/Localization.h"
#include "frontend/FEManagerServices.h"
#include "gameplay/GRaceCustom.h"
#include "gameplay/GRaceDatabase.h"
#include "gameplay/RaceParameters.h"
#include "main/GameFlowManager.h"
#include "main/Startup.h"

namespace {

// Turns three kinds of request into a running race or free roam. The start-up switches are written
// straight into TheRaceParameters, while a front-end race is looked up in the race database,
// copied to a custom race, adjusted and set as the startup race. Player choices such as car
// handles, local player count and class restriction travel through the data manager,
// gTheDALManager. The front-end starts also report to the developer link when it is connected.
// Settings must be in place before the game flow is called, so that call comes last in each start.
constexpr int kMaxLocalPlayers = 4;
constexpr int kEntryQuickRace = 3;
constexpr int kEntryCareer = 7;

// In the front end the game flow is asked to unload it; in other states there is nothing to
// unload, so the track load is requested directly.
void Go()
{
    if (TheGameFlowManager.GetState() == GAMEFLOW_STATE_IN_FRONTEND)
        TheGameFlowManager.UnloadFrontend();
    else
        TheGameFlowManager.LoadTrack();
}

// Null without a front-end manager or a profile, so callers test the result before use.
FECarRecord* CarRecord(int handle)
{
    GlobalProfile* global = FEManager::mInstance != nullptr ? FEManager::mInstance->GetGlobalProfile() : nullptr;
    if (global == nullptr) return nullptr;
    return global->GetCarStable()->GetCarRecordByHandle(static_cast<unsigned int>(handle));
}

// Counts one more race on the developer link and sends the count; the
// telemetry plug-in, or null when the link is not connected or has none.
Mosk::TelemetryPlugin* CountRaceOnLink()
{
    using Mosk::MoskInterface;
    if (!MoskInterface::IsConnected()) return nullptr;
    // Wraps rather than overflows after the largest count.
    MoskInterface::mNumRaces = static_cast<int>(static_cast<unsigned int>(MoskInterface::mNumRaces) + 1u);
    // The count above has already gone up by now, so a race is counted even when the link has no
    // telemetry plug-in.
    Mosk::TelemetryPlugin* telemetry = MoskInterface::GetTelemetryPlugin();
    if (telemetry != nullptr) {
        // Room for any 32-bit count with its sign.
        char count[12];
        std::snprintf(count, sizeof(count), "%d", MoskInterface::mNumRaces);
        telemetry->SetState("Race", count);
    }
    return telemetry;
}

void SendNumber(Mosk::TelemetryPlugin& telemetry, const char* name, int value)
{
    char text[12];
    std::snprintf(text, sizeof(text), "%d", value);
    telemetry.SetState(name, text);
}

// The quick-race settings of the race's event type; null when the type is
// none the profile keeps settings for.
RaceSettings* QuickRaceSettingsFor(int raceHash, GRaceParameters* race)
{
    // The data manager's answer for the event comes first and the race's own type is the fallback.
    // With neither, the type stays -1 and the range check below gives null.
    int type = -1;
    if (!gTheDALManager.GetInt(DALManager::kEventInterface, type, raceHash) && race != nullptr)
        type = race->GetRaceType();
    GlobalProfile* global = FEManager::mInstance != nullptr ? FEManager::mInstance->GetGlobalProfile() : nullptr;
    if (global == nullptr || type < 0 || type >= GlobalProfile::kNumRaceTypes) return nullptr;
    return &global->mQuickRaceSettings[type];
}

// The best (lowest) car class of the local players' quick-race cars, from 3.
int BestLocalCarClass(int numLocal)
{
    // Players without a car record are passed over. Cars of class 2, 3 and 1 give 1; with no
    // record at all the result is 3.
    int best = 3;
    for (int player = 0; player < numLocal && player < kMaxLocalPlayers; ++player) {
        int handle = -1;
        gTheDALManager.GetInt(DALManager::kQuickRaceCarHandle, handle, player);
        if (const FECarRecord* car = CarRecord(handle)) {
            if (car->GetTier() < best) best = car->GetTier();
        }
    }
    return best;
}

void SetQuickRace(GRaceCustom& custom, RaceSettings& settings)
{
    int numLocal = 1;
    gTheDALManager.GetInt(DALManager::kNumLocalRacers, numLocal);
    // Has to run before the opponent count is set below, because it writes settings.NumOpponents
    // into the same field.
    RaceStarter::FillCustomRace(&custom, &settings);
    custom.SetNumLaps(settings.NumLaps);
    // NumRacers counts everyone on the grid, so the local players are taken off: 8 racers with 2
    // local players leave 6 opponents. More players than racers gives 0, not a negative count.
    custom.SetNumOpponents(settings.NumRacers > numLocal ? settings.NumRacers - numLocal : 0);
    // Values below 4 name a class directly, and 4 means the best class among the local players'
    // cars. Anything higher leaves the stored restriction as it was.
    if (settings.CarClassRestriction < 4) {
        gTheDALManager.SetInt(DALManager::kCarClassRestriction, settings.CarClassRestriction);
    } else if (settings.CarClassRestriction == 4) {
        const int bestCarClass = BestLocalCarClass(numLocal);
        bAssertMsg(bestCarClass >= 0 && bestCarClass <= 3, "bestCarClass >=0 && bestCarClass <= 3");
        gTheDALManager.SetInt(DALManager::kCarClassRestriction, bestCarClass);
    }
}

void SendQuickRaceSettings(Mosk::TelemetryPlugin& telemetry, const RaceSettings& settings)
{
    SendNumber(telemetry, "QRLaps", settings.NumLaps);
    telemetry.SetState("QRCops", settings.CopsOn ? "True" : "False");
    telemetry.SetState("QRTraffic", settings.TrafficOn ? "True" : "False");
    telemetry.SetState("QRPickups", settings.PickupOn ? "True" : "False");
    SendNumber(telemetry, "QRTier", settings.CarClassRestriction);
    SendNumber(telemetry, "QRNumRacers", settings.NumRacers);
    SendNumber(telemetry, "QRAISkill", settings.AISkill);
}

}  // namespace

void RaceStarter::StartSkipFERace()
{
    // Joystick ports and split screen are set only when the front end is really skipped; the race
    // parameters below are written either way.
    if (SkipFE) {
        if (FEManager* fe = FEManager::mInstance) {
            fe->SetPlayersJoystickPort(0, static_cast<signed char>(ControlScheme == 5 ? 8 : 4));
            if (ControlScheme == 0) fe->SetWiiMoteScheme(0, false);
            // In split screen players 1 to 3 get ports 5 to 7; otherwise they get -1.
            for (int player = 1; player < kMaxLocalPlayers; ++player)
                fe->SetPlayersJoystickPort(player, static_cast<signed char>(SkipFESplitScreen ? 4 + player : -1));
        }
        if (SkipFESplitScreen) gTheDALManager.SetInt(DALManager::kSplitScreen, 1);
    }

    // Fields not assigned below, TrafficDensity among them, keep the value they had before.
    RaceParameters& p = TheRaceParameters;
    p.NumPlayerCars = SkipFENumPlayerCars;
    gTheDALManager.SetInt(DALManager::kNumLocalRacers, SkipFENumPlayerCars);
    p.TrackNumber = SkipFETrackNumber;
    p.TrackDirection = static_cast<eTrackDirection>(SkipFETrackDirection);
    p.TrafficOncoming = SkipFETrafficOncoming;
    p.RaceType = SkipFERaceType;
    p.Point2Point = SkipFEPoint2Point;
    p.NumLapsInRace = SkipFENumLaps;
    p.NumAICars = SkipFENumAICars;
    p.nMaxCops = SkipFEMaxCops;
    p.DamageEnabled = SkipFEDamageEnabled;
    p.OpponentStrength = static_cast<eOpponentStrength>(SkipFEDifficulty);
    p.CopStrength = static_cast<eOpponentStrength>(SkipFEDifficulty);
    // Players line up behind the AI cars: with 7 of those the positions are 8, 9, 10 and 11.
    // NumAICars must therefore be set first.
    for (int i = 0; i < kMaxLocalPlayers; ++i) p.PlayerStartPosition[i] = static_cast<signed char>(p.NumAICars + 1 + i);

    const int configs[kMaxLocalPlayers] = {SkipFEControllerConfig1, SkipFEControllerConfig2, SkipFEControllerConfig3,
                                           SkipFEControllerConfig4};
    // A switch left at -1 keeps that player's stored controller configuration.
    for (int player = 0; player < kMaxLocalPlayers; ++player)
        if (configs[player] != -1) gTheDALManager.SetInt(DALManager::kControllerConfig, configs[player], player);
    // The first player's view switch decides the camera for all four players.
    const int camera = GetPlayerCameraFromPOVType(static_cast<POVTypes>(SkipFEPovType1));
    for (int player = 0; player < kMaxLocalPlayers; ++player)
        gTheDALManager.SetInt(DALManager::kCurrentCamera, camera, player);

    for (float& scale : p.BoostScale) scale = 1.0f;
    p.NumDriverInfo = 0;
    Go();
}

void RaceStarter::StartCareerFreeRoam(const int entryPoint)
{
    // Stored before the car check, so it changes even when a missing car record stops the start.
    if (FEManager::mInstance != nullptr) FEManager::mInstance->mEntryPoint = entryPoint;
    FECarRecord* pCarRecord = CarRecord(0);
    bAssertMsg(pCarRecord != nullptr, "pCarRecord");
    if (pCarRecord == nullptr) return;
    if (Mosk::TelemetryPlugin* telemetry = CountRaceOnLink()) telemetry->SetState("TrackName", "FreeRoam");
    Go();
}

void RaceStarter::StartRace(int raceHash, const int entryPoint)
{
    // Past this test the game is known to be in the front end, which is why the end of the method
    // unloads it without going through Go.
    if (TheGameFlowManager.GetState() != GAMEFLOW_STATE_IN_FRONTEND) return;
    if (FEManager::mInstance != nullptr) FEManager::mInstance->mEntryPoint = entryPoint;
    // Entry point 7 gives the career context; any other value counts as a quick race.
    const GRace::Context context = entryPoint == kEntryCareer ? GRace::kRaceContext_Career : GRace::kRaceContext_QuickRace;

    int handle = -1;
    gTheDALManager.GetInt(DALManager::kQuickRaceCarHandle, handle, 0);
    // When the first player has no quick-race car picked, the default car stands in.
    if (handle == -1) gTheDALManager.GetInt(DALManager::kDefaultCar, handle);
    const FECarRecord* pCarRecord = CarRecord(handle);
    bAssertMsg(pCarRecord != nullptr, "pCarRecord");
    // Unlike in free roam, a missing car record does not stop the start; only the stored car name
    // is left as it was.
    if (pCarRecord != nullptr) {
        const char* name = GetLocalizedString(pCarRecord->GetNameHash());
        gTheDALManager.SetString(DALManager::kQuickRaceCarName, name, static_cast<int>(std::strlen(name)));
    }

    GRaceParameters* race =
        GRaceDatabase::Exists() ? GRaceDatabase::Get().GetRaceFromHash(static_cast<unsigned int>(raceHash)) : nullptr;
    RaceSettings* settings = QuickRaceSettingsFor(raceHash, race);
    if (race != nullptr) {
        // The settings go onto a copy, so the database race keeps its own laps, opponents and
        // traffic for the next start.
        GRaceCustom* custom = GRaceDatabase::Get().AllocCustomRace(race);
        if (custom != nullptr) {
            // Only entry point 3 applies the quick-race settings; a career race runs with the
            // values copied from the database.
            if (entryPoint == kEntryQuickRace && settings != nullptr) SetQuickRace(*custom, *settings);
            GRaceDatabase::Get().SetStartupRace(custom, context);
            GRaceDatabase::Get().FreeCustomRace(custom);
        }
    }

    if (Mosk::TelemetryPlugin* telemetry = CountRaceOnLink()) {
        if (race != nullptr) telemetry->SetState("TrackName", race->GetEventID());
        if (settings != nullptr) SendQuickRaceSettings(*telemetry, *settings);
    }
    TheGameFlowManager.UnloadFrontend();
}

void RaceStarter::FillCustomRace(GRaceCustom* race, RaceSettings* settings)
{
    if (race == nullptr || settings == nullptr) return;
    race->SetCatchUp(settings->CatchUp);
    race->SetCopsEnabled(settings->CopsOn);
    race->mNosEnabled = settings->N2O;
    // With cops off the race keeps the heat level it already had.
    if (settings->CopsOn) race->mHeatLevel = settings->CopDensity;
    race->SetDifficulty(static_cast<GRace::Difficulty>(settings->AISkill));
    race->SetNumOpponents(settings->NumOpponents);
    race->SetNumLaps(settings->NumLaps);
    // The four-step setting becomes a number: low 8, medium 30, high 100. Off, or a value outside
    // the enumeration, gives 0.
    int density = 0;
    switch (settings->TrafficDensity) {
        case eTRAFFICDENSITY_LOW: density = 8; break;
        case eTRAFFICDENSITY_MEDIUM: density = 30; break;
        case eTRAFFICDENSITY_HIGH: density = 100; break;
        default: break;
    }
    race->SetTrafficDensity(density);
    race->SetNumOpponents(settings->NumOpponents);
}
