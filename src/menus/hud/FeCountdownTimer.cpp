// The event timer.
#include "menus/hud/FeCountdownTimer.h"

#include "attrib/gen/AttribGen.h"
#include "core/hash/bStringHash.h"
#include "frontend/feng/FEString.h"
#include "gameplay/GRaceParameters.h"
#include "menus/hud/HudHelpers.h"
#include "menus/hud/HudTypes.h"

namespace {
// Must equal the header's starting value of mInitialRaceTime: UpdateTimedEvent compares the two
// exactly to tell whether the first reading is still to come.
constexpr float kTimeNotKnown = -999.0f;
// The race clock's layout of this timer.
constexpr int kTimerClockFlags = 4;

void ShowOnce(FEObject* group, bool show) { HudUtil::RunScriptOnce(group, show ? "SHOW" : "HIDE", false); }
}  // namespace

// The group and both texts are looked up once here and reused by each Update; the shadow is a text
// of its own and has to be written separately.
FeCountdownTimer::FeCountdownTimer(const char* package, int playerNumber)
    : HudElement(package, HUD_COUNTDOWN_TIMER), mPlayerNumber(playerNumber)
{
    mTimerGroup = RegisterGroup(bStringHashUpper("COUNTDOWN_TIMER_GROUP"));
    mTimerValue = HudUtil::FindTextAsSet(package, bStringHash("COUNTDOWN_TIMER"));
    mTimerValueShadow = HudUtil::FindTextAsSet(package, bStringHash("COUNTDOWN_TIMER_SHADOW"));
}

// Plays sound n when the time crosses n between two calls: from 5.1 to 3.8 it plays 5 and then 4.
// As mLastTime starts at 0, the first call plays nothing and only records the time.
void FeCountdownTimer::UpdateAudioTimer(float remaining)
{
    using namespace Attrib::Hash::audio_pickup;
    static const unsigned long kCountdown[] = {
        key_general_countdown_0, key_general_countdown_1, key_general_countdown_2, key_general_countdown_3,
        key_general_countdown_4, key_general_countdown_5, key_general_countdown_6, key_general_countdown_7,
        key_general_countdown_8, key_general_countdown_9, key_general_countdown_10,
    };
    ISimable* leader = HudUtil::LeaderCar();
    // Returning here leaves mLastTime as it was, so seconds crossed without a leader sound at the
    // next call that has one.
    if (leader == nullptr) return;
    // The n <= 10 test keeps the index inside the eleven entries of kCountdown.
    for (int n = 11; n >= 0; --n)
        if (remaining <= static_cast<float>(n) && mLastTime > static_cast<float>(n) && n <= 10)
            HudUtil::PlaySound(kCountdown[n], leader);
    mLastTime = remaining;
}

// The player about to go out sees red; the next two places see amber.
float FeCountdownTimer::UpdateElimination(int player, bool staging)
{
    const float left = HudUtil::ReadFloat(HudUtil::kIdRoundTimeLeft, 0.0f, player);
    const int racersLeft = HudUtil::ReadInt(HudUtil::kIdRacersLeft, 0, player);
    const int position = HudUtil::ReadInt(HudUtil::kIdPosition, 0, player);
    // With 6 racers left, position 6 is HIGH, 4 and 5 are MODERATE, and 1 to 3 are LOW. With three
    // or fewer left, no position from 1 up gives LOW.
    const char* urgency = position == racersLeft ? "HIGH" : (position >= racersLeft - 2 ? "MODERATE" : "LOW");
    HudUtil::RunScript(mTimerValue, urgency, false);
    // A negative time left hides the timer, as staging does; exactly 0 still shows it.
    ShowOnce(mTimerGroup, left >= 0.0f && !staging);
    return left;
}

// Amber from half the event's time, red from a quarter.
float FeCountdownTimer::UpdateTimedEvent(int player, bool staging)
{
    const float left = HudUtil::ReadFloat(HudUtil::kIdRaceTime, 0.0f, player);
    // The first reading becomes the full time that the urgency is measured against. If it is 120,
    // MODERATE starts at 60 and HIGH at 30.
    if (mInitialRaceTime == kTimeNotKnown) mInitialRaceTime = left;
    // Unlike the elimination timer, this one is never hidden here; staging only holds back the
    // SHOW.
    if (!staging) ShowOnce(mTimerGroup, true);
    const char* urgency = left <= 0.25f * mInitialRaceTime ? "HIGH" : (left <= 0.5f * mInitialRaceTime ? "MODERATE" : "LOW");
    HudUtil::RunScript(mTimerValue, urgency, false);
    UpdateAudioTimer(left);
    return left;
}

void FeCountdownTimer::Update(IPlayer* player, float)
{
    if (mTimerGroup == nullptr) return;
    const int index = HudUtil::PlayerIndex(player, mPlayerNumber);
    const bool staging = HudUtil::ReadInt(HudUtil::kIdStaging, 0, index) != 0;
    // An event type that matches neither branch, including the fallback of -1, leaves the group's
    // script alone and prints the clock for 0.
    const int eventType = HudUtil::ReadInt(DALManager::kEventInterface, -1);
    float shown = 0.0f;
    if (eventType == GRace::kRaceType_EliminationRace)
        shown = UpdateElimination(index, staging);
    else if (eventType == GRace::kRaceType_DriftChallenge || eventType == GRace::kRaceType_SpeedTrap)
        shown = UpdateTimedEvent(index, staging);
    char clock[16] = {};
    Timer(shown).PrintToString(clock, kTimerClockFlags);
    // Text and shadow get the same string in the same frame, or the shadow would show a different
    // time.
    FE::String::Printf(mTimerValue, "%s", clock);
    FE::String::Printf(mTimerValueShadow, "%s", clock);
}
