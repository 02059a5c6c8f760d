// The "Game" script object: how the menu movies set up a race (players and
// teams, the player's car, the race context, location and event, the
// quick-race rules, a few options) and start it. It keeps nothing itself:
// every method reads or writes the data layer, the global profile and its
// car stable, or the race-start parameters.
#pragma once

#include "menus/cmdtranslators/FytBaseCmdTranslator.h"

class FECarRecord;

class GameCmdTranslator : public FytBaseCmdTranslator {
public:
    // The car table's slots, 0 to kNumCarSlots - 1.
    static constexpr int kNumCarSlots = 236;
    // A car that the list shows only once it is unlocked.
    static constexpr unsigned int kUnlockToList = 0x10;

    GameCmdTranslator() : FytBaseCmdTranslator("Game") {}
    void Initialize() override;

    // The car summaries the car methods answer: -1 for no slot.
    static FytValue* CarSummary(const FECarRecord& car, int index, bool withFEHash);
    // The qualifying car after `index` in `direction`, wrapping round; undefined when none.
    static FytValue* CycleCar(int index, int direction, int filter);
    static FytValue* GetCarList(int filter, int profile);
    // Fills the race-start parameters from the menus' choices and asks the
    // main-menu flow to go to the game.
    static void StartGame();

private:
#define GAME_SCRIPT_METHODS(X)                                                                                      \
    X(SetNumPlayers) X(GetNumPlayers) X(GetPlayerTeams) X(SetPlayerTeam) X(SetCarByHandle) X(GetCarByPlayer)       \
    X(GetPresetCarByName) X(GetCarStats) X(CycleCar) X(GetCarList) X(GetAssist) X(SetAssist) X(SetGameMode)        \
    X(GetGameMode) X(GetGameModes) X(SetLocation) X(GetLocation) X(GetEventName) X(SetEventName) X(StartGame)      \
    X(PlayMovie) X(GetQuickRaceRules) X(SetQuickRaceDefaultRules) X(SetQuickRaceRulesNumLaps)                      \
    X(SetQuickRaceRulesCops) X(SetQuickRaceRulesPickups) X(SetQuickRaceRulesTraffic) X(SetQuickRaceRulesNumRacers) \
    X(SetQuickRaceRulesCarClass) X(SetQuickRaceRulesDamage) X(SetQuickRaceRulesAISkill) X(GetGameSettings)         \
    X(GetSpeedoUnits) X(SetSpeedoUnits) X(GetRubberBandAssist) X(SetRubberBandAssist) X(GetGamecubeRumble)         \
    X(SetGamecubeRumble) X(GetAutosaveOn) X(SetAutosaveOn)
#define GAME_DECLARE_METHOD(name)                    \
    static FytValue* sMethod_##name(FytValue*, int); \
    static inline FytNativeFunction* psMethod_##name = nullptr;
    GAME_SCRIPT_METHODS(GAME_DECLARE_METHOD)
#undef GAME_DECLARE_METHOD
};
