// The race block: position, clocks, time-attack targets and laps.
#include "menus/hud/RaceInformation.h"

#include "attrib/gen/AttribGen.h"
#include "core/hash/bStringHash.h"
#include "devlink/ScreenPrintf.h"
#include "frontend/feng/FEGroup.h"
#include "frontend/feng/FEString.h"
#include "frontend/localization/Localization.h"
#include "gameplay/GRaceParameters.h"
#include "gameplay/GRaceStatus.h"
#include "menus/hud/HudHelpers.h"
#include "menus/hud/HudTypes.h"
#include "sim/interfaces/IPlayer.h"

namespace {
// Doubles as the default for the event-type read in Update and as the value that means free roam
// there and in UpdatePosition.
constexpr int kNoEvent = -1;

constexpr unsigned int kWholeRaceClockLabel = 0x5EBFF628u;
constexpr unsigned int kLapTimeLabel = 0x6633AA01u;
constexpr unsigned int kTargetLabel = 0x7A2417A3u;
constexpr unsigned int kBestLapLabel = 0xAA9DE1BAu;
constexpr unsigned int kLapCounterLabel = 0x8569A51Cu;

// Race clocks in the lap layout; the pursuit's duration in the short one.
constexpr int kRaceClockFlags = 32;
constexpr int kPursuitClockFlags = 16;

// The shared lookup for the texts of this block: it hashes the name with bStringHash, so names
// must be passed in the case the package uses.
FEString* FindRaceString(const char* package, const char* name)
{
    return HudUtil::FindTextAsSet(package, bStringHash(name));
}


// The time is formatted once and the same text goes to both strings, so digits and shadow cannot
// differ. The shadow is optional; the main string is passed on untested.
void PrintClock(FEString* string, FEString* shadow, float seconds)
{
    // PrintToString is not told the size, so the buffer must stay large enough for the longest
    // clock text.
    char clock[32] = {};
    Timer(seconds).PrintToString(clock, kRaceClockFlags);
    FE::String::Printf(string, "%s", clock);
    if (shadow != nullptr) FE::String::Printf(shadow, "%s", clock);
}

// Hides the group unless it already runs its "HIDE".
void HideOnce(FEObject* group) { HudUtil::RunScriptOnce(group, "HIDE", false); }

void PlayOnCar(unsigned long key, ISimable* car) { HudUtil::PlaySound(key, car); }
}  // namespace

RaceInformation::RaceInformation(const char* package, int playerNumber)
    : HudElement(package, HUD_RACE_INFORMATION), mPlayerNumber(playerNumber)
{
    mTimeText = FindRaceString(package, "ZYL09_TIMER_TEXT");
    HudUtil::RunScript(mTimeText, "HIDE", true);
    mPositionGroup = RegisterGroup(bStringHash("ZYL09_POSITION_GROUP"));
    mRaceGroup = RegisterGroup(bStringHash("ZYL09_RACE_GROUP"));
    mRaceInfoGroup = RegisterGroup(bStringHash("RACE_INFO_GROUP"));
    RegisterGroup(bStringHash("FINAL_LAP_GROUP"));
    mFinalLapGroup = FE::Object::FindObject(package, bStringHash("FINAL_LAP_GROUP"));
    mRaceLapGroup = RegisterGroup(bStringHash("LAP_GROUP"));
    mRaceCurLapGroup = RegisterGroup(bStringHash("RACE_INFO_CURRENT_LAP_GROUP"));
    mRaceBestLapGroup = RegisterGroup(bStringHash("RACE_INFO_BEST_LAP_GROUP"));
    mBestLapStarGroup = FE::Object::FindGroup(package, bStringHashUpper("BEST_LAP_STAR_GROUP"));
    mPosition = FindRaceString(package, "RACE_POSITION_NUM");
    mPositionText = FindRaceString(package, "RACE_POSITION_TEXT");
    mRaceCurrentLapText = FindRaceString(package, "RACE_INFO_CURRENT_LAP_TEXT");
    mRaceCurrentLap = FindRaceString(package, "RACE_INFO_CURRENT_LAP_TIME");
    mRaceCurrentLapShadow = FindRaceString(package, "RACE_INFO_CURRENT_LAP_TIME_SHADOW");
    mRaceBestLapText = FindRaceString(package, "RACE_INFO_BEST_LAP_TEXT");
    mRaceBestLap = FindRaceString(package, "RACE_INFO_BEST_LAP_TIME");
    mRaceBestLapShadow = FindRaceString(package, "RACE_INFO_BEST_LAP_TIME_SHADOW");
    mLapText = FindRaceString(package, "LAP_TEXT");
    mLapCurrentNumText = FindRaceString(package, "ZYL09_RACE_INFO");
    mLapNumberText = FindRaceString(package, "LAP_NUMBER_TEXT");
}

// Positions 1 to 8 index the table from zero: position 3 takes kSuffixes[2]. Any other value, such
// as the 0 that UpdatePosition uses as its default, falls back to the suffix of position 1.
unsigned int RaceInformation::GetPositionSuffixLabel(int position)
{
    static const unsigned int kSuffixes[] = {0xF15793F7u, 0x3A4C75CBu, 0xF254382Au, 0x1CB84707u,
                                             0xF1576100u, 0xF242EC1Fu, 0x852D874Cu, 0x19EEB388u};
    return position >= 1 && position <= 8 ? kSuffixes[position - 1] : kSuffixes[0];
}

// A sound plays when its second lies between the last call's time and this one's. With mLastDT at
// 3.02 and 2.98 left, only n = 3 passes, and on the next call mLastDT is already below 3. mLastDT
// starts at 0, so the first call plays nothing. When UpdateTarget moves on to a slower medal the
// time left jumps up, which lets the countdown play again for the new target.
void RaceInformation::UpdateAudioTimer(float remaining, ISimable* simable)
{
    using namespace Attrib::Hash::audio_pickup;
    ScreenPrintf(-300, -150, "dT : %f", static_cast<double>(remaining));
    // Slot 0 is a filler so that the second itself is the index; the loop's test for 1 to 4 keeps
    // it from being played.
    static const unsigned long kCountdown[] = {0, key_countdown_1, key_countdown_2, key_countdown_3, key_countdown_4};
    // A frame that jumps past several seconds plays each of them.
    for (int n = 6; n >= 0; --n)
        if (remaining < static_cast<float>(n) && mLastDT >= static_cast<float>(n) && n >= 1 && n <= 4)
            PlayOnCar(kCountdown[n], simable);
    // Must follow the loop, which still needs the previous frame's value.
    mLastDT = remaining;
}

// Returns the time it prints, which Update hands to UpdateTarget as the race time. Without the
// label string nothing is read, and the clock shows and returns 0.
float RaceInformation::UpdateClock(int eventType, int player)
{
    float time = 0.0f;
    if (mRaceCurrentLapText != nullptr) {
        // Drag races and time attacks run against the time of the whole race; other events show
        // the current lap.
        const bool wholeRace = eventType == GRace::kRaceType_Drag || eventType == GRace::kRaceType_TimeAttack;
        HudUtil::PrintLabel(mRaceCurrentLapText, wholeRace ? kWholeRaceClockLabel : kLapTimeLabel);
        time = HudUtil::ReadFloat(wholeRace ? HudUtil::kIdRaceTime : HudUtil::kIdCurrentLapTime, 0.0f, player);
    }
    PrintClock(mRaceCurrentLap, mRaceCurrentLapShadow, time);
    return time;
}

// A lower time is better: the clock shows the best medal still in reach, and
// each target missed sounds once.
void RaceInformation::UpdateTarget(int eventType, float raceTime, int player, ISimable* car)
{
    HudUtil::PrintLabel(mRaceBestLapText, eventType == GRace::kRaceType_TimeAttack ? kTargetLabel : kBestLapLabel);
    // The race parameters hold the medal times. Without them the best lap is shown, even for a
    // time attack.
    const GRaceParameters* race = GRaceStatus::fObj != nullptr ? GRaceStatus::fObj->mRaceParms : nullptr;
    float shown = 0.0f;
    if (eventType == GRace::kRaceType_TimeAttack && race != nullptr) {
        const float gold = race->GetTargetGold(), silver = race->GetTargetSilver(), bronze = race->GetTargetBronze();
        const unsigned long fail = Attrib::Hash::audio_pickup::key_timeattack_targettime_fail;
        // With targets of 60, 70 and 80 seconds, 60.0 still shows gold. At 60.1 the fail sound
        // plays once and 70 is shown, at 70.1 it plays again for 80, and at 80.1 a last time.
        if (raceTime <= gold) {
            shown = gold;
        } else if (raceTime <= silver) {
            // mLastTargetTime remembers which target was last announced, so later frames in the
            // same range stay silent. The exact float comparison works because the stored value is
            // a plain copy of the target.
            if (mLastTargetTime != silver) {
                PlayOnCar(fail, car);
                mLastTargetTime = silver;
            }
            shown = silver;
        } else if (raceTime > bronze) {
            // -1 marks that every medal is lost. Bronze stays on the clock, and the time left
            // handed to the countdown is then negative, which plays nothing.
            if (mLastTargetTime != -1.0f) {
                PlayOnCar(fail, car);
                mLastTargetTime = -1.0f;
            }
            shown = bronze;
        } else {
            // Reached between silver and bronze. The test for -1 keeps the sound from repeating
            // should the time drop back after bronze was already missed.
            if (mLastTargetTime != bronze && mLastTargetTime != -1.0f) {
                PlayOnCar(fail, car);
                mLastTargetTime = bronze;
            }
            shown = bronze;
        }
        UpdateAudioTimer(shown - raceTime, car);
    } else {
        shown = HudUtil::ReadFloat(HudUtil::kIdBestLapTime, 0.0f, player);
    }
    PrintClock(mRaceBestLap, mRaceBestLapShadow, shown);
}

// The star is handled before the early return, because elimination races can earn it although they
// show no lap counter.
void RaceInformation::UpdateLaps(int eventType, int player, ISimable* car)
{
    const int laps = HudUtil::ReadInt(HudUtil::kIdNumLaps, 0);
    const int lap = HudUtil::ReadInt(HudUtil::kIdCurrentLap, 0, player);
    const bool career = HudUtil::ReadInt(DALManager::kIsCareerEvent, 0) != 0;
    const GRaceParameters* race = GRaceStatus::fObj != nullptr ? GRaceStatus::fObj->mRaceParms : nullptr;
    const bool grandPrix = race != nullptr && race->GetGrandPrix();
    const bool starRace = eventType == GRace::kRaceType_Circuit || eventType == GRace::kRaceType_EliminationRace;
    // A best lap that is not yet set reads as 0 and would beat any target, so at least one lap
    // must be finished. The star also has to be in its "HIDE" script: once "SHOW" has started,
    // this test fails and neither the animation nor the sound repeats.
    if (career && !grandPrix && starRace && lap > 1 && mBestLapStarGroup != nullptr &&
        HudUtil::ReadFloat(HudUtil::kIdBestLapTime, 0.0f, player) <= (race != nullptr ? race->GetTargetBestLapTime() : 0.0f) &&
        HudUtil::ScriptIs(mBestLapStarGroup, "HIDE")) {
        HudUtil::RunScript(mBestLapStarGroup, "SHOW", false);
        // In an elimination race the star appears without its sound.
        if (race != nullptr && race->GetRaceType() != GRace::kRaceType_EliminationRace)
            PlayOnCar(Attrib::Hash::audio_pickup::key_best_lap_time, car);
    }
    if (eventType == GRace::kRaceType_EliminationRace || eventType == GRace::kRaceType_TimeAttack) {
        HideOnce(mRaceLapGroup);
        return;
    }
    HudUtil::PrintLabel(mLapText, kLapCounterLabel);
    FE::String::Printf(mLapCurrentNumText, "%d", lap);
    FE::String::Printf(mLapNumberText, "/%d", laps);
    // A HUD made during the last lap never shows the banner.
    if (mIsFirstUpdate && lap == laps) mShowFinalLap = false;
    mIsFirstUpdate = false;
    // The banner shows once per HUD. In a three-lap race it appears on the first update with lap
    // 3; in a one-lap race the first update already has lap equal to laps, so it stays away.
    if (mShowFinalLap && lap == laps) {
        HudUtil::RunScript(mFinalLapGroup, "SHOW", true);
        mShowFinalLap = false;
    }
}

// The texts are rewritten on each call, but the animations start only when the position differs
// from the last one seen. mPlayerPosition starts at 0, so the first real position animates too.
void RaceInformation::UpdatePosition(int eventType, int player)
{
    const int position = HudUtil::ReadInt(HudUtil::kIdPosition, 0, player);
    if (eventType != kNoEvent) {
        FE::String::Printf(mPosition, "%d", position);
        HudUtil::PrintLabel(mPositionText, GetPositionSuffixLabel(position));
    }
    if (position == mPlayerPosition) return;
    mPlayerPosition = position;
    for (const char* name : {"RACE_POSITION_NUM_ANIM", "RACE_POSITION_TEXT_ANIM", "POS_BOX_ANIM"})
        FE::Object::SetScript(pPackageName, bStringHashUpper(name), bStringHashUpper("ANIM"), true);
}

// UpdateClock has to run before UpdateTarget, which compares its result with the medal times. The
// helpers write the texts, while this method decides which groups are visible.
void RaceInformation::Update(IPlayer* player, float)
{
    const int index = HudUtil::PlayerIndex(player, mPlayerNumber);
    ISimable* car = player != nullptr ? player->GetSimable() : nullptr;
    const int eventType = HudUtil::ReadInt(DALManager::kEventInterface, kNoEvent);
    const bool pursuit = HudUtil::ReadInt(HudUtil::kIdPursuitExists, 0) != 0;
    // All three groups are hidden first, so the early return for a pursuit leaves the race block
    // off. The normal path shows them again at the end of the same call.
    HudUtil::RunScript(mPositionGroup, "HIDE", true);
    HudUtil::RunScript(mRaceGroup, "HIDE", true);
    HudUtil::RunScript(mRaceInfoGroup, "HIDE", true);
    if (pursuit && eventType == kNoEvent) {
        float duration = 0.0f;
        // If the duration cannot be read, the text keeps its last value.
        if (gTheDALManager.GetFloat(HudUtil::kIdPursuitDuration, duration, index) && mTimeText != nullptr) {
            char clock[16] = {};
            Timer(duration).PrintToString(clock, kPursuitClockFlags);
            FE::String::Printf(mTimeText, "%s", clock);
        }
        return;
    }
    const float time = UpdateClock(eventType, index);
    // A drag race has neither laps nor a medal target, so both groups are hidden and their updates
    // skipped.
    if (eventType == GRace::kRaceType_Drag) {
        HideOnce(mRaceLapGroup);
        HideOnce(mRaceBestLapGroup);
    } else {
        UpdateTarget(eventType, time, index, car);
        UpdateLaps(eventType, index, car);
    }
    const int racers = HudUtil::ReadInt(HudUtil::kIdNumRacers, 0);
    HudUtil::RunScript(mRaceGroup, "SHOW", true);
    HudUtil::RunScript(mRaceInfoGroup, "SHOW", true);
    // A lone racer has no position worth showing. A count that reads as 0 still shows the group.
    HudUtil::RunScript(mPositionGroup, racers == 1 ? "HIDE" : "SHOW", true);
    UpdatePosition(eventType, index);
}
