// Which loading screen to show: see GameTips.h.
#include <cstring>

#include "core/Korb.hpp"
#include "core/random/bRandom.h"
#include "database/DALManager.h"
#include "devlink/MoskInterface.h"
#include "devlink/link/TelemetryPlugin.h"
#include "frontend/FEManager.h"
#include "gameplay/GRaceDatabase.h"
#include "gameplay/GRaceParameters.h"
#include "host/os/OSReport.h"
#include "main/Startup.h"
#include "menus/loading/GameTips.h"
#include "menus/loading/LoadingIds.h"

// Picks the row of GameTipInfoTable for the loading screen about to appear.
// WhatLoadingScreenShouldIUseToday settles first boot and loads into the front end itself and
// leaves loads into the game to GetARandomTipScreen, which turns the state of the event into
// level, category, flag and challenge filters and draws among the matching rows. That state is
// read through LoadingIds::ReadInt, which gives 0 on a failed read, so an unreadable flag counts
// as off. A connected debug link can override the choice.
int LoadingIds::ReadInt(int id, int player)
{
    int value = 0;
    if (!gTheDALManager.GetInt(id, value, player)) return 0;
    return value;
}

bool LoadingIds::CurrentEventIsGrandPrix()
{
    // Hash 0: no event is current, so there is no race to look up.
    const unsigned int hash = static_cast<unsigned int>(ReadInt(kEventHash));
    if (!GRaceDatabase::Exists() || hash == 0) return false;
    GRaceParameters* race = GRaceDatabase::Get().GetRaceFromHash(hash);
    return race != nullptr && race->GetGameplayObj() != nullptr && race->GetGrandPrix();
}

const GameTipInfo* FELoadingScreenSelector::GetGameTip(eGameTips tip) { return &GameTipInfoTable[tip]; }

bool FELoadingScreenSelector::TipTest_FirstBootLoadingScreen()
{
    return FEManager::mInstance != nullptr && FEManager::mInstance->mEntryPoint == FEENTRY_BOOTFLOW;
}

eGameTips FELoadingScreenSelector::GetNextTip(eGameTips tip)
{
    if (tip >= kNumGameTips - 1) {
        bAssertMsg(false, "(int)curTip < ( NUM_ELEMENTS(GameTipInfoTable) - 1 )");
        return tip;  // there is no row after it
    }
    return static_cast<eGameTips>(tip + 1);
}

eGameTips FELoadingScreenSelector::WhatLoadingScreenShouldIUseToday(eLoadingScreenDirection direction)
{
    eGameTips tip = GAME_TIP_SIMPLE;
    // First boot is tested before the direction and wins over it. A load into the front end
    // matches neither case and keeps GAME_TIP_SIMPLE.
    if (TipTest_FirstBootLoadingScreen())
        tip = GAME_TIP_NONE;
    else if (direction == LS_LOADING_GAME_FROM_FE)
        tip = GetARandomTipScreen(direction);
    if (Mosk::MoskInterface::IsConnected()) {
        int& forced = Mosk::MoskInterface::mLoadingScreenID;
        // A negative id leaves the choice alone. From 9 up it restarts at 0, and because forced is
        // a reference, the restart is stored for later loads too.
        if (forced >= 0) {
            if (forced >= 9) forced = 0;
            tip = static_cast<eGameTips>(forced);
            OSReport("[Mosk Debug] Overloading the loading screen %d\n", forced);
        }
        // Logged after the override, so the name is that of the row really used.
        if (Mosk::TelemetryPlugin* telemetry = Mosk::MoskInterface::GetTelemetryPlugin())
            telemetry->LogAsset("LOADING_SCREEN", GetGameTip(tip)->Name, nullptr, 1);
    }
    return tip;
}

eGameTips FELoadingScreenSelector::GetARandomTipScreen(eLoadingScreenDirection direction)
{
    bool career = LoadingIds::ReadInt(LoadingIds::kIsCareer) != 0;
    unsigned int category = 0;
    if (SkipFE != 0) {
        career = false;
    } else if (LoadingIds::CurrentEventIsGrandPrix()) {
        // A grand prix is raced as quick races, not as one career event.
        career = false;
        category = GT_CAT_QUICK_RACE;
    }
    // A mask left at 0 shares no bit with any row, so nothing matches and the result is
    // GAME_TIP_NONE.
    unsigned int level = 0;
    if (career)
        level = GetTipLevel();
    else if (direction == LS_LOADING_GAME_FROM_FE)
        level = GT_LVL_1;
    if (GRaceDatabase::Exists()) {
        // Free roam is asked first and wins over career and quick race. If none of the three
        // applies, a grand prix keeps the category it got above.
        if (LoadingIds::ReadInt(LoadingIds::kIsFreeRoam) != 0)
            category = GT_CAT_FREE_ROAM;
        else if (career)
            category = GT_CAT_CAREER;
        else if (LoadingIds::ReadInt(LoadingIds::kIsQuickRace) != 0)
            category = GT_CAT_QUICK_RACE;
    }
    const unsigned int flags = direction == LS_LOADING_GAME_FROM_FE ? GT_FLAG_LOADING_GAME : GT_FLAG_LOADING_FE;
    unsigned int challenge = GT_CHALLENGE_ANY;
    // The challenge is compared for equality, so a drag race outside career gets only drag tips
    // and other events get none of them. In career it stays at any, even for a drag race.
    if (!career && LoadingIds::ReadInt(LoadingIds::kEventType) == LoadingIds::kEventTypeDrag) challenge = GT_CHALLENGE_DRAG;

    int matches[kNumGameTips];
    int count = 0;
    for (int i = 0; i < kNumGameTips; ++i) {
        const GameTipInfo& row = GameTipInfoTable[i];
        if ((row.Level & level) != 0 && (row.Category & category) != 0 && (row.Flags & flags) != 0 &&
            row.Challenge == challenge && (row.Flags & GT_FLAG_NOT_RANDOM) == 0)
            matches[count++] = i;
    }
    // Returns before bRandom would be asked to choose from an empty list.
    if (count == 0) return GAME_TIP_NONE;
    return static_cast<eGameTips>(matches[bRandom(count)]);
}
