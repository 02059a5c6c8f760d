// The "Game" object's players, race set-up, quick-race rules, options and
// race start.
#include "menus/cmdtranslators/GameCmdTranslator.h"

#include <cstdio>
#include <cstring>

#include "attrib/AttribHash.h"
#include "camera/CameraMover.h"
#include "database/DALManager.h"
#include "database/GlobalProfile.h"
#include "database/carstable/PlayerCameraSelect.h"
#include "frontend/FEManager.h"
#include "frontend/flows/FEFytMainStateManager.h"
#include "fyt/value/FytValue.h"
#include "fyt/value/QxString.h"
#include "gameplay/GRaceCustom.h"
#include "gameplay/GRaceDatabase.h"
#include "gameplay/RaceParameters.h"
#include "host/os/OSReport.h"

namespace {

using GameCmds = GameCmdTranslator;

// The race contexts the menus know.
constexpr int kRaceContextQuickRace = 0;
// Scripts learn these values from GetGameModes and hand them back through SetGameMode, which puts
// them in TheRaceParameters.RaceType. The numbers are not consecutive: 1 is not offered.
constexpr int kRaceContextCareer = 2;
constexpr int kRaceContextArcade = 3;
// An event name is stored as a hash; the menus' names are shorter than this.
constexpr std::size_t kMaxEventName = 16;
// The players the team row knows are 0 to 3; a script may ask for more members,
// each answered -1 without asking the row (which would halt), but never for an
// endless number.
constexpr int kTeamPlayers = 4;
// A request for 1000 members is answered with 64.
constexpr int kMaxTeamMembers = 64;

// Data-layer ids, used in the same calls as DALManager's own. The first is read and written for a
// given player, the second without one.
constexpr int kDriveWithAssist = 5031;
constexpr int kRubberBandAssist = 5043;



int GameDalInt(int id, int player = -1)
{
    // Starts at 0, so a setting that GetInt leaves unwritten reads as 0.
    int value = 0;
    gTheDALManager.GetInt(id, value, player);
    return value;
}
FytValue* GameDalValue(int id) { return FytValueFactory::CreateInteger(GameDalInt(id)); }

// Null while there is no front-end manager; the row helpers below test for that before they reach
// into the profile.
GlobalProfile* GameGlobal() { return FEManager::mInstance != nullptr ? FEManager::mInstance->GetGlobalProfile() : nullptr; }

RaceSettings* GameTeamSettings()
{
    GlobalProfile* global = GameGlobal();
    if (global == nullptr) {
        OSReport("Could not get team race settings from FE!\n");
        return nullptr;
    }
    // The profile's own row, not a copy: what SetPlayerTeam writes through it changes the stored
    // settings.
    return &global->mQuickRaceSettings[DAL_EVENT_TYPE_TEAM_RACE];
}

// The quick-race row of a race type from a script; a type out of range is
// reported rather than read past the rows.
RaceSettings* GameQuickRaceRow(int raceType)
{
    if (raceType < 0 || raceType >= GlobalProfile::kNumRaceTypes) {
        // Also marks the call as failed, so the guard answers undefined whatever the caller
        // returns after the null.
        GameCmds::ReportArgumentFault("Invalid race type %d", raceType);
        return nullptr;
    }
    GlobalProfile* global = GameGlobal();
    // A missing profile gives null with no report, since the script's argument was not at fault.
    return global != nullptr ? &global->mQuickRaceSettings[raceType] : nullptr;
}

// A rule setter: the race type and one integer.
template <void (*Apply)(RaceSettings&, int)> FytValue* GameSetRule()
{
    const int raceType = GameCmds::GetFytInt(0);
    const int value = GameCmds::GetFytInt(1);
    // Has to come before the row is looked up: a mistyped race type reads as 0, which is a valid
    // row, and the rule would be written to the wrong race type.
    if (GameCmds::ArgumentsFailed()) return GameCmds::GetUndefinedValue();
    if (RaceSettings* row = GameQuickRaceRow(raceType)) Apply(*row, value);
    return GameCmds::GetUndefinedValue();
}

void GameSetLaps(RaceSettings& row, int n) { row.SetNumLaps(n); }
// The on/off rules arrive as numbers because GameSetRule reads them with GetFytInt. Whatever is
// not 0 turns the rule on, so 2 is stored as true and GetQuickRaceRules gives it back as 1.
void GameSetCops(RaceSettings& row, int on) { row.CopsOn = on != 0; }
void GameSetPickups(RaceSettings& row, int on) { row.PickupOn = on != 0; }
void GameSetTraffic(RaceSettings& row, int on) { row.TrafficOn = on != 0; }
void GameSetRacers(RaceSettings& row, int n) { row.SetNumRacers(n); }
void GameSetCarClass(RaceSettings& row, int n) { row.SetCarClassRestriction(n); }
void GameSetDamage(RaceSettings& row, int on) { row.DamageOn = on != 0; }
void GameSetSkill(RaceSettings& row, int n) { row.SetAISkill(n); }

// A data-layer option: its getter and setter.
FytValue* GameSetOption(int id)
{
    const int value = GameCmds::GetFytInt(0);
    // A failed read gives 0, a value an option may really have, so it must be stopped here or it
    // would overwrite the setting.
    if (!GameCmds::ArgumentsFailed()) gTheDALManager.SetInt(id, value);
    return GameCmds::GetUndefinedValue();
}

}  // namespace

void GameCmdTranslator::Initialize()
{
#define GAME_REGISTER_METHOD(name) AddScriptMethod<&sMethod_##name>(psMethod_##name, #name);
    // One registration for each name in the list; the handler, its pointer and the name scripts
    // use are all formed from that one name. A name added to the list therefore needs an sMethod_
    // definition, here or beside the car methods.
    GAME_SCRIPT_METHODS(GAME_REGISTER_METHOD)
#undef GAME_REGISTER_METHOD
}

// Completes TheRaceParameters from the data layer and the chosen event, then tells the main state
// manager to go to the game. That hand-over stays last so the parameters are filled in by then.
// RaceType and TrackNumber are not touched: they keep what SetGameMode and SetLocation stored.
void GameCmdTranslator::StartGame()
{
    RaceParameters& race = TheRaceParameters;
    race.NumPlayerCars = GameDalInt(DALManager::kNumLocalRacers);
    // Both counts stay 0 if there is no race database, no race for the stored hash or no custom
    // race to be had.
    race.NumLapsInRace = 0;
    race.NumAICars = 0;
    if (GRaceDatabase* races = GRaceDatabase::mObj) {
        // The cast undoes the one in SetEventName, which stored the unsigned hash as an int with
        // the same bits.
        GRaceParameters* chosen = races->GetRaceFromHash(static_cast<unsigned int>(GameDalInt(DALManager::kEventHash)));
        if (GRaceCustom* custom = chosen != nullptr ? races->AllocCustomRace(chosen) : nullptr) {
            race.NumLapsInRace = custom->GetNumRaceLaps();
            race.NumAICars = custom->GetNumOpponents();
            // The custom race was allocated only to read its laps and opponents; both are copied
            // out before it is given back.
            races->FreeCustomRace(custom);
        }
    }
    if (FEManager* fe = FEManager::mInstance) fe->SetLastUsedFeJoyport(fe->GetPlayersJoystickPort(0));
    // The view is translated into a camera once, and the loop then stores it for every front-end
    // player, whatever camera each had before.
    const int camera = GetPlayerCameraFromPOVType(POV_OUTSIDE_CLOSE);
    for (int player = 0; player < FEManager::kNumPlayers; ++player)
        gTheDALManager.SetInt(DALManager::kCurrentCamera, camera, player);
    race.OpponentStrength = eOPPONENTSTRENGTH_MEDIUM;
    race.CopStrength = eOPPONENTSTRENGTH_MEDIUM;
    race.TrackDirection = eDIRECTION_FORWARD;
    race.TrafficDensity = eTRAFFICDENSITY_OFF;
    race.TrafficOncoming = 0.0f;
    race.Point2Point = 0;
    race.DamageEnabled = true;
    for (int i = 0; i < 4; ++i) {
        // Players line up behind the opponents: with NumAICars at 3 the four entries become 4, 5,
        // 6 and 7. NumAICars must have its final value by now. All four entries are filled, even
        // for a single player.
        race.PlayerStartPosition[i] = static_cast<signed char>(race.NumAICars + i + 1);
        race.BoostScale[i] = 1.0f;
    }
    race.NumDriverInfo = 0;
    if (FEFytMainStateManager* flow = FEFytMainStateManager::spInstance) flow->OnGoToGame();
}

FytValue* GameCmdTranslator::sMethod_SetNumPlayers(FytValue*, int)
{
    const int n = GetFytInt(0);
    if (ArgumentsFailed()) return GetUndefinedValue();
    gTheDALManager.SetInt(DALManager::kNumLocalRacers, n);
    // Derived from the count so that the two settings agree: 1 player stores 0, 2 or more store 1.
    gTheDALManager.SetInt(DALManager::kSplitScreen, n > 1 ? 1 : 0);
    return GetUndefinedValue();
}

FytValue* GameCmdTranslator::sMethod_GetNumPlayers(FytValue*, int) { return GameDalValue(DALManager::kNumLocalRacers); }

FytValue* GameCmdTranslator::sMethod_GetPlayerTeams(FytValue*, int)
{
    const int n = GetFytInt(0);
    if (ArgumentsFailed()) return GetUndefinedValue();
    const RaceSettings* teams = GameTeamSettings();
    if (teams == nullptr) return GetUndefinedValue();
    FytValue* result = CreateNewFytObject();
    // A count of 0 or less gives an empty object. For 6, playerTeam0 to playerTeam3 come from the
    // row, and playerTeam4 and playerTeam5 are -1.
    for (int i = 0; i < n && i < kMaxTeamMembers; ++i) {
        char name[32];
        std::snprintf(name, sizeof(name), "playerTeam%d", i);
        if (i >= kTeamPlayers) OSReport("GameCmdTranslator: player %d has no team\n", i);
        SetFytMember(result, name, i < kTeamPlayers ? teams->GetPlayerTeam(i) : -1);
    }
    return result;
}

FytValue* GameCmdTranslator::sMethod_SetPlayerTeam(FytValue*, int)
{
    const int player = GetFytInt(0);
    const int team = GetFytInt(1);
    if (ArgumentsFailed()) return GetUndefinedValue();
    // Stricter than GetPlayerTeams, which answers -1 for a player past the row: a write for such a
    // player fails the call.
    if (player < 0 || player >= kTeamPlayers) {
        ReportArgumentFault("Invalid player %d", player);
        return GetUndefinedValue();
    }
    if (RaceSettings* teams = GameTeamSettings()) teams->SetPlayerTeam(player, team);
    return GetUndefinedValue();
}

FytValue* GameCmdTranslator::sMethod_GetAssist(FytValue*, int)
{
    const int player = GetFytInt(0);
    if (ArgumentsFailed()) return GetUndefinedValue();
    // The data layer holds an integer; scripts get a boolean, the same type SetAssist demands.
    return FytValueFactory::CreateBoolean(GameDalInt(kDriveWithAssist, player) != 0);
}

FytValue* GameCmdTranslator::sMethod_SetAssist(FytValue*, int)
{
    const int player = GetFytInt(0);
    // Has to be a script boolean: a number, which the quick-race rule setters take for on and off,
    // is a fault here.
    const bool on = GetFytBool(1);
    if (!ArgumentsFailed()) gTheDALManager.SetInt(kDriveWithAssist, on ? 1 : 0, player);
    return GetUndefinedValue();
}

FytValue* GameCmdTranslator::sMethod_SetGameMode(FytValue*, int)
{
    const int context = GetFytInt(0);
    // A mistyped argument reads as 0, the quick-race context, so without the check a bad call
    // would switch the mode.
    if (!ArgumentsFailed()) TheRaceParameters.RaceType = context;
    return GetUndefinedValue();
}

FytValue* GameCmdTranslator::sMethod_GetGameMode(FytValue*, int)
{
    return FytValueFactory::CreateInteger(TheRaceParameters.RaceType);
}

FytValue* GameCmdTranslator::sMethod_GetGameModes(FytValue*, int)
{
    FytValue* modes = CreateNewFytObject();
    SetFytMember(modes, "Career", kRaceContextCareer);
    SetFytMember(modes, "QuickRace", kRaceContextQuickRace);
    SetFytMember(modes, "Arcade", kRaceContextArcade);
    return modes;
}

FytValue* GameCmdTranslator::sMethod_SetLocation(FytValue*, int)
{
    const int track = GetFytInt(0);
    if (!ArgumentsFailed()) TheRaceParameters.TrackNumber = track;
    return GetUndefinedValue();
}

FytValue* GameCmdTranslator::sMethod_GetLocation(FytValue*, int)
{
    return FytValueFactory::CreateInteger(TheRaceParameters.TrackNumber);
}

// Answers the hash as an integer, not the text: SetEventName stores nothing else of the name.
FytValue* GameCmdTranslator::sMethod_GetEventName(FytValue*, int) { return GameDalValue(DALManager::kEventHash); }

FytValue* GameCmdTranslator::sMethod_SetEventName(FytValue*, int)
{
    const FytShortString name = GetFytString(0);
    if (ArgumentsFailed()) return GetUndefinedValue();
    // A name of 16 characters is already refused; the longest accepted has 15.
    if (std::strlen(name.c_str()) >= kMaxEventName) {
        ReportArgumentFault("Event name length exceed maximum length (16)");
        return GetUndefinedValue();
    }
    // StartGame uses this hash as the key for its search in the race database, so the name itself
    // is not needed again.
    gTheDALManager.SetInt(DALManager::kEventHash, static_cast<int>(Attrib::StringHash32(name.c_str())));
    return GetUndefinedValue();
}

FytValue* GameCmdTranslator::sMethod_StartGame(FytValue*, int)
{
    StartGame();
    return GetUndefinedValue();
}

FytValue* GameCmdTranslator::sMethod_PlayMovie(FytValue*, int)
{
    const FytShortString name = GetFytString(0);
    // A number, not a boolean: 0 means the movie may not be skipped, other values that it may.
    const int skippable = GetFytInt(1);
    if (ArgumentsFailed()) return GetUndefinedValue();
    // With no state manager the request is dropped without a report, and the script gets undefined
    // in either case.
    if (FEFytMainStateManager* flow = FEFytMainStateManager::spInstance) flow->PlayMovie(name.c_str(), skippable != 0);
    return GetUndefinedValue();
}

FytValue* GameCmdTranslator::sMethod_GetQuickRaceRules(FytValue*, int)
{
    const int raceType = GetFytInt(0);
    // The lookup is skipped after a failed read, whose 0 would otherwise fetch the rules of race
    // type 0.
    const RaceSettings* row = ArgumentsFailed() ? nullptr : GameQuickRaceRow(raceType);
    if (row == nullptr) return GetUndefinedValue();
    FytValue* rules = CreateNewFytObject();
    // Echoes the race type that was asked for; it is not the RaceType that GetGameMode answers.
    SetFytMember(rules, "gameMode", raceType);
    SetFytMember(rules, "numLaps", row->NumLaps);
    // Flags go out as 1 or 0, the form the rule setters read, so a script can send a value
    // straight back.
    SetFytMember(rules, "copsEnabled", row->CopsOn ? 1 : 0);
    SetFytMember(rules, "pickupsEnabled", row->PickupOn ? 1 : 0);
    SetFytMember(rules, "trafficEnabled", row->TrafficOn ? 1 : 0);
    SetFytMember(rules, "numRacers", row->NumRacers);
    SetFytMember(rules, "carClass", row->CarClassRestriction);
    SetFytMember(rules, "damageEnabled", row->DamageOn ? 1 : 0);
    SetFytMember(rules, "AIDifficulty", row->AISkill);
    return rules;
}

FytValue* GameCmdTranslator::sMethod_SetQuickRaceDefaultRules(FytValue*, int)
{
    const int raceType = GetFytInt(0);
    // The row itself is not used. That it is not null proves the race type is in range and the
    // global profile exists, which the cast and the unchecked GameGlobal() in the next statement
    // depend on.
    if (!ArgumentsFailed() && GameQuickRaceRow(raceType) != nullptr)
        GameGlobal()->SetQuickRaceSettingsToDefault(static_cast<DAL_EVENT_TYPE>(raceType));
    return GetUndefinedValue();
}

// Scripts call these rule setters alike, with the race type first and the value second; the
// template argument alone decides which field of the row changes.
FytValue* GameCmdTranslator::sMethod_SetQuickRaceRulesNumLaps(FytValue*, int) { return GameSetRule<&GameSetLaps>(); }
FytValue* GameCmdTranslator::sMethod_SetQuickRaceRulesCops(FytValue*, int) { return GameSetRule<&GameSetCops>(); }
FytValue* GameCmdTranslator::sMethod_SetQuickRaceRulesPickups(FytValue*, int) { return GameSetRule<&GameSetPickups>(); }
FytValue* GameCmdTranslator::sMethod_SetQuickRaceRulesTraffic(FytValue*, int) { return GameSetRule<&GameSetTraffic>(); }
FytValue* GameCmdTranslator::sMethod_SetQuickRaceRulesNumRacers(FytValue*, int) { return GameSetRule<&GameSetRacers>(); }
FytValue* GameCmdTranslator::sMethod_SetQuickRaceRulesCarClass(FytValue*, int) { return GameSetRule<&GameSetCarClass>(); }
FytValue* GameCmdTranslator::sMethod_SetQuickRaceRulesDamage(FytValue*, int) { return GameSetRule<&GameSetDamage>(); }
FytValue* GameCmdTranslator::sMethod_SetQuickRaceRulesAISkill(FytValue*, int) { return GameSetRule<&GameSetSkill>(); }

FytValue* GameCmdTranslator::sMethod_GetGameSettings(FytValue*, int)
{
    // Both volumes start at 0, so one that GetFloat leaves unwritten is shown as silent.
    float music = 0.0f;
    float effects = 0.0f;
    gTheDALManager.GetFloat(DALManager::kInGameMusicVolume, music);
    gTheDALManager.GetFloat(DALManager::kSoundEffectsVolume, effects);
    FytValue* settings = CreateNewFytObject();
    // Volumes go out in whole tenths, cut off and not rounded: 0.75 becomes 7 and 1.0 becomes 10.
    SetFytMember(settings, "soundMusic", static_cast<int>(music * 10.0f));
    SetFytMember(settings, "soundSFX", static_cast<int>(effects * 10.0f));
    // These members come from the same ids as the single getters below, so both ways of asking
    // agree.
    SetFytMember(settings, "speedUnits", GameDalInt(DALManager::kMetricUnits));
    SetFytMember(settings, "RBAssist", GameDalInt(kRubberBandAssist));
    SetFytMember(settings, "GCRumble", GameDalInt(DALManager::kGCVibrationOption));
    return settings;
}

// In these option pairs the getter and setter share one id and pass a plain integer, so a script
// boolean given to a setter is refused as not a number.
FytValue* GameCmdTranslator::sMethod_GetSpeedoUnits(FytValue*, int) { return GameDalValue(DALManager::kMetricUnits); }
FytValue* GameCmdTranslator::sMethod_SetSpeedoUnits(FytValue*, int) { return GameSetOption(DALManager::kMetricUnits); }
FytValue* GameCmdTranslator::sMethod_GetRubberBandAssist(FytValue*, int) { return GameDalValue(kRubberBandAssist); }
FytValue* GameCmdTranslator::sMethod_SetRubberBandAssist(FytValue*, int) { return GameSetOption(kRubberBandAssist); }
FytValue* GameCmdTranslator::sMethod_GetGamecubeRumble(FytValue*, int) { return GameDalValue(DALManager::kGCVibrationOption); }
FytValue* GameCmdTranslator::sMethod_SetGamecubeRumble(FytValue*, int) { return GameSetOption(DALManager::kGCVibrationOption); }
// Autosave is not among the members of GetGameSettings; a script has to ask for it here.
FytValue* GameCmdTranslator::sMethod_GetAutosaveOn(FytValue*, int) { return GameDalValue(DALManager::kAutosaveOption); }
FytValue* GameCmdTranslator::sMethod_SetAutosaveOn(FytValue*, int) { return GameSetOption(DALManager::kAutosaveOption); }
