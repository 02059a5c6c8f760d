// The names, grouped by table and, within a table, by the bound function's
// signature (which fixes the conversions of its arguments and result).
#include "lua/LuaBindingRegistry.h"

#include "lua/LuaBoxes.h"

namespace LuaBindingRegistry {

namespace {

// Builds a constant list of script-visible names and hands it out as a read-only view. Small
// constexpr helpers fill the four fields of an entry for each kind of place, so a row states just
// what varies. Nothing is bound here: an entry is a place and some text, and a caller of Names()
// has to interpret scope and bound according to place. A global function has no scope, so that
// field is null and place must be looked at before scope is used.
constexpr Name Global(const char* key) { return {Place::kGlobalFunction, nullptr, key, nullptr}; }
// Takes the global's name first and its metatable second, the reverse of the field order in the
// entry and of In, which takes its scope first. Both are plain C strings, so swapped arguments
// would still compile. The row for Career becomes scope "GCareer" and key "Career".
constexpr Name Object(const char* key, const char* meta) { return {Place::kGlobalObject, meta, key, nullptr}; }
// A key alone does not identify an entry: ShowMessage is in both HUD and Game, and AbandonRace in
// both Speech and Game, so a lookup has to compare the table as well.
constexpr Name In(const char* table, const char* key, const char* bound = nullptr)
{
    // A null bound is kept as null rather than replaced by the joined name, so whoever reads the
    // entry forms that name itself: Audio and SetFlag stand for Audio_SetFlag. Game("Fade",
    // "Game_DoFade") needs its second argument because the default would be read as Game_Fade.
    return {Place::kTableFunction, table, key, bound};
}
// A key that already carries the table's prefix must name its function too: without the second
// argument, Game_NotifyCopMadeALap would be read as Game_Game_NotifyCopMadeALap. The bound name
// may also be a class member, as GRaceStatus::IsDragRace is for IsDragRace.
constexpr Name Game(const char* key, const char* bound = nullptr) { return In("Game", key, bound); }
// The member is given just where the script's name differs from the C++ one: IsTimeLimited stands
// for GetIsTimeLimited, and IsTimedCircuit for IsLuaTimedCircuit.
constexpr Name RaceStatus(const char* key, const char* member = nullptr)
{
    // The scope is the metatable name "GRaceStatus", not the global RaceStatus that scripts use to
    // reach the object. With a null member the key itself is the member's name, without the scope
    // prefix a table function would get. Sharing the constant keeps these rows in step with the
    // metatable named in the RaceStatus object row.
    return {Place::kMethod, LuaBoxes::kRaceStatusMeta, key, member};
}
// These go into the metatable "GRacerInfo", which is a different place from the global table
// Racer: ForceStop is a plain function in that table, while Finish is called on a racer's box.
// There is no parameter for a differing member name, so the key must be the member's own name.
constexpr Name Racer(const char* key) { return {Place::kMethod, LuaBoxes::kRacerInfoMeta, key, nullptr}; }

// Being constexpr, the table is complete before any code runs, so it can be read during start-up
// in any order. The last two rows are written out in full because the career and simulation object
// metatables have no helper; their fields must follow the order place, scope, key, bound. The
// compiler does not notice a repeated or misspelt key, and adding a row does not create a binding,
// so a change here has to be matched where the name is bound.
constexpr Name kNames[] = {
    // The bindery's own.
    In("Table", "Randomize"), In("Debug", "Print"), In("Debug", "Assert"), Game("SetTimer"), Game("KillTimer"),

    // Utility globals and objects.
    Global("SPrintf"), Global("PrintValue"), Global("GetMetatable"),
    Object("RaceStatus", LuaBoxes::kRaceStatusMeta), Object("Career", LuaBoxes::kCareerMeta),

    In("Debug", "ShowScreenMessage"), In("Debug", "IsDebugScriptActive"), In("Debug", "ExecuteDebugScript"),
    In("Activity", "Run"),
    In("Audio", "SetFlag"),
    In("MiniMap", "AddEngagedRace"),
    In("Camera", "SetGenericCamera"), In("Camera", "SetSmoothExit"),
    In("NIS", "Play"), In("NIS", "FreezeCamera"),
    In("HUD", "ShowMessage"), In("HUD", "ShowTimeExtension"),
    In("Music", "RequestTransition"), In("Music", "ForcePursuitMusic"), In("Music", "ForceLicensedMusic"),
    In("Music", "SetWaitState"),
    In("Speech", "RaceOver"), In("Speech", "AbandonRace"),
    In("Render", "EnableCrashVisualTreatment"),
    In("Racer", "ForceCoast"), In("Racer", "ForceStop"), In("Racer", "EndForceStop"),

    // void ()
    Game("RaceOverCarBehaviour"), Game("ResetHumanAIState"), Game("ResetCamera"), Game("StartRaceTimers"),
    Game("SaveStartPositions"), Game("RestoreStartPositions"), Game("MaybeNavPlayer"), Game("DisablePause"),
    Game("EnablePause"), Game("EnterPostRaceFlow"), Game("NoNewPursuitsOrCops"), Game("AllowNewPursuitsOrCops"),
    Game("ResetCops"), Game("HideRaceOverSummary"), Game("SpawnPatrolCar"), Game("ClearScreenFade"),
    Game("UnspawnAllCharacters"), Game("NotifyCountdownDone"), Game("ResetDidOneCopSpawn"), Game("AbandonRace"),
    Game("CareerPostRaceFlow"), Game("RaceDone"), Game("Fade", "Game_DoFade"), Game("PlayTutorial"),
    Game("ShowLosingPostRaceScreen", "FE_ShowLosingPostRaceScreen"),
    Game("ShowAcquisitionScreen", "FE_ShowAcquisitionScreen"), Game("GenerateTrackMap"), Game("ClearRacerHitPoints"),
    Game("SpawnIcons"), Game("SetRaceEnded"), Game("OutrunWinnerCheck"), Game("SetCareerContext"),
    Game("ResetDeploymentCount"), Game("ResetInTheZone"), Game("ClearPassiveCollisions"), Game("AllCopsFlee"),
    Game("WhiteFlash"), Game("CleanUpMidNIS"), Game("QueueMidNIS"), Game("ResetPlayerDamage"), Game("ResetPlayer"),
    Game("PlayBustedSFX"), Game("PlayEvadedSFX"), Game("PlayEscapedSFX"), Game("PlayTotalledSFX"),
    Game("SavePlayerPosition"), Game("RestorePlayerPosition"), Game("PreRaceResetTriggers"),
    // void (bool), void (int), void (float)
    Game("ResetCopsForRestart"), Game("SetCopsStickAroundFlag"),
    Game("UnspawnRacer"), Game("SetAllStaging"), Game("AwardPlayerBounty"), Game("HideLoadingScreen"),
    Game("SetLowThreat"), Game("SetHighThreat"), Game("OutrunWinnerSet"), Game("DestroyRacer"), Game("FadeToBlack"),
    Game("FadeOff"), Game("FocusOnCar"),
    Game("SetChanceOfRain"), Game("UpdateHideFlasher"),
    // void (GRuntimeInstance*)
    Game("WarpPlayerToTrigger"), Game("SetPlayersStartPosition"), Game("SetRaceActivity"), Game("StartRace"),
    Game("EnterEngagableTrigger"), Game("ExitEngagableTrigger"), Game("ActivateCheckpoint"),
    Game("DeactivateCheckpoint"), Game("SpawnBotherCopCharacter"), Game("PlayIntroInstruction"),
    Game("ShowTriggerIcon"), Game("HideTriggerIcon"), Game("ReloadWorld"), Game("SetTriggerOnGround"),
    Game("FireTriggerForPlayer"), Game("NotifyTriggerScriptedCar"),
    // void (ISimable*); the key of the lap notice keeps its prefix.
    Game("ChallengeComplete"), Game("ResetTrigger"), Game("NotifyRaceFinished"),
    Game("Game_NotifyCopMadeALap", "Game_NotifyCopMadeALap"),
    // two or more parameters
    Game("SetPlayerStartPosition"), Game("SetRacerLapsLeft"), Game("SetStaging"), Game("RacerSetProximity"),
    Game("ShowOverlay"), Game("SetRacerGoal"), Game("MoveRacerToMarker"), Game("ForcePursuitStart"),
    Game("NotifyMilestoneProgress"), Game("ShowWERequirement"), Game("ShowWETimeRequirement"),
    Game("ShowWESpeedRequirement"), Game("NotifyCheckpointReached"), Game("NotifyLapFinished"), Game("AwardCash"),
    Game("AwardPoints"), Game("WarpToNearestNavNode"), Game("EnableTriggerIcon"), Game("NotifyWantedEventProgress"),
    Game("EnableTrigger"), Game("NotifyTriggerTrafficSpawnToggle"), Game("TriggerCopsSpawner"),
    Game("TriggerRoadblock"), Game("TriggerSpeedCameraZone"), Game("ShowCoutdownToPlayersWhoHaveNotFinished"),
    Game("ShowMessageAll"), Game("PlayFinishCamera"), Game("ShowMessage"), Game("SpawnCopNearRacer"),
    Game("EnterGateZone"), Game("ExitGateZone"), Game("SpawnCop"), Game("NotifySpeedTrapTriggered"),
    Game("SpawnCharacter"),
    // bool
    Game("AllRacersDone"), Game("AllHumanPlayersDone"), Game("IsDragRace", "GRaceStatus::IsDragRace"),
    Game("AllTargetsDestroyed"), Game("IsSplitScreen"), Game("PlayerHudExist"), Game("IsInfiniteTimeCheatOn"),
    Game("RacerIsHuman"), Game("AllowFinishLine"), Game("PlayerIsLocal"), Game("IsACop"), Game("IsActiveSpeedTrap"),
    Game("IsRaceUnlocked"), Game("SetCurrentTimeOfDay", "Game_SetTimeOfDay"), Game("IsTargetRaceUnlocked"),
    Game("ShouldHideSpeedTrap"), Game("IsARacer"), Game("DistanceDifference"),
    // int, float
    Game("HumanPlayersLeft"), Game("AIPlayersLeft"), Game("PlayerWon"), Game("GetRanking"), Game("GetRacerIndex"),
    Game("CalculateRanking"),
    Game("GetSimTime"), Game("GetSimableSpeedKmh"), Game("TimePlayerFacingWrongWay"),
    // text, objects
    Game("GetLocalizedString"), Game("LocaliseAmount"), Game("GetDynaIntroMovie"), Game("GetDynaIntroNIS"),
    Game("GetDynaOutroMovie"), Game("GetDynaOutroNIS"),
    Game("GetRacerElement"), Game("GetRacerCharacter"), Game("GetNextCheckpoint"),

    // Methods of the race status.
    RaceStatus("ClearRacers"), RaceStatus("InitScriptedCars"), RaceStatus("ResetScriptedCars"),
    RaceStatus("ClearScriptedCars"), RaceStatus("InitPickUps"), RaceStatus("ClearAllPickUps"),
    RaceStatus("InitCurveTags"), RaceStatus("ClearAllCurveTags"), RaceStatus("InitAudioObjects"),
    RaceStatus("ClearAudioObjects"), RaceStatus("InitWooshMarkers"), RaceStatus("ClearWooshTriggers"),
    RaceStatus("InitTunnelTags"), RaceStatus("ClearTunnelTags"), RaceStatus("ClearCheckpoints"),
    RaceStatus("SetRoaming"), RaceStatus("DisableBarriers"), RaceStatus("EnableBinBarriers"),
    RaceStatus("NotifyScriptWhenLoaded"), RaceStatus("EndStopAll"), RaceStatus("ResetRaceData"),
    RaceStatus("SetWaitForMusicTransition"), RaceStatus("StopMasterTimer"), RaceStatus("FinalizeRaceStats"),
    RaceStatus("ResetDamage"), RaceStatus("SetupTeamRace"), RaceStatus("SetupDragRaceEvent"),
    RaceStatus("ClearTimes"), RaceStatus("ResetMasterTimer"), RaceStatus("ResetEliminationRace"),
    RaceStatus("StartEliminationRaceCounter"), RaceStatus("RestartEliminationRace"),
    RaceStatus("InitRacers"), RaceStatus("AddFixedPickUpSpawner"), RaceStatus("AddCurveTag"),
    RaceStatus("AddCurveTagBin"), RaceStatus("AddAudioObject"), RaceStatus("AddWooshTrigger"),
    RaceStatus("AddTunnelTag"), RaceStatus("AddSpeedTrapToMap"), RaceStatus("AddCheckpoint"),
    RaceStatus("AddAvailableEventToMap"),
    RaceStatus("AwardBonusTime"), RaceStatus("SetTaskTime"), RaceStatus("InitEliminationRace"),
    RaceStatus("SetActivelyRacing"), RaceStatus("SetHasBeenWon"), RaceStatus("EnableBarriers"),
    RaceStatus("SetInPostRaceFlow"), RaceStatus("SetDamageLimit"), RaceStatus("SetTrafficDensity"),
    RaceStatus("IsTimeLimited", "GetIsTimeLimited"), RaceStatus("IsCareerMode"),
    RaceStatus("IsTimedCircuit", "IsLuaTimedCircuit"), RaceStatus("GetNumRacers"),
    RaceStatus("FindCheckpointIndex"), RaceStatus("GetRaceTimeElapsed"), RaceStatus("GetRacerInfo"),

    // Methods of racer records, the career and simulation objects.
    Racer("AppendDamageRatio"), Racer("GetDamageRatio"), Racer("Finish"), Racer("SetName"),
    {Place::kMethod, LuaBoxes::kCareerMeta, "SetPendingFEMovie", nullptr},
    {Place::kMethod, LuaBoxes::kSimableMeta, "IsPlayer", nullptr},
};

}  // namespace

// The array and its strings have static storage, so the view may be kept for the whole run. Its
// length comes from the array's type, so a new row is included without a count to update.
std::span<const Name> Names() { return kNames; }

}  // namespace LuaBindingRegistry
