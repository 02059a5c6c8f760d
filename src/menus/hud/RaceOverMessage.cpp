// The race-over message and the way to the results.
#include "menus/hud/RaceOverMessage.h"

#include <cstdio>

#include "core/hash/bStringHash.h"
#include "events/RaceFlowPlayers.h"
#include "events/generated/EventClasses.h"
#include "frontend/localization/Localization.h"
#include "menus/hud/HudHelpers.h"
#include "menus/hud/HudTypes.h"

namespace {

constexpr unsigned int kEngineBlownText = 0x83802176u;
constexpr unsigned int kTimeLimitExceededText = 0x381B2A32u;
constexpr unsigned int kRaceFinishedText = 0x76BF0A11u;
constexpr unsigned int kRaceOverTimeLabel = 0x01AC073Cu;
constexpr unsigned int kRaceOverScript = 0xA2B7D07Cu;
// Counted in world time from the moment the message is posted, not from the request.
constexpr float kSecondsToResults = 5.0f;

const char* Text(unsigned int label) { return GetLocalizedString(label); }
}  // namespace

RaceOverMessage::RaceOverMessage(const char* package, int playerNumber, UCOM::Object* hud)
    : HudElement(package, HUD_RACE_OVER_MESSAGE), IRaceOverMessage(hud), mPlayerNumber(playerNumber)
{
    mEvtCompleteGroup = RegisterGroup(bStringHashUpper("EVT_COMPLETE_FINISH_GROUP"));
    mFinishPosition = FE::String::FindString(package, bStringHashUpper("EVT_COMPLETE_FINISH"));
    mFinishLine1 = FE::String::FindString(package, bStringHashUpper("EVT_COMPLETE_LINE1"));
    mFinishLine2 = FE::String::FindString(package, bStringHashUpper("EVT_COMPLETE_LINE2"));
}

// Only records the request; Update posts the message later. The last request before that decides
// about the results: true followed by false shows none.
void RaceOverMessage::RequestRaceOverMessage(IPlayer*, bool followWithResults)
{
    mShowMessage = true;
    mFollowWithResults = followWithResults;
}

// The causes are tested by priority: a blown engine hides a missed time limit, and the race time
// is added only when neither a blown engine nor a time limit applies. snprintf cuts the text to
// fit size, including its terminator.
void RaceOverMessage::ComposeMessage(char* text, int size) const
{
    const float raceTime = HudUtil::ReadFloat(HudUtil::kIdRaceTime, 0.0f, mPlayerNumber);
    if (HudUtil::ReadInt(HudUtil::kIdEngineBlown, 0, mPlayerNumber) != 0) {
        std::snprintf(text, static_cast<size_t>(size), "%s", Text(kEngineBlownText));
    } else if (HudUtil::ReadInt(HudUtil::kIdTimeLimited, 0) != 0) {
        // The time limit belongs to the event, so it is read with the event's hash where the other
        // values use the player number.
        const int event = HudUtil::ReadInt(HudUtil::kIdRunningEventHash, 0);
        // Finished exactly at the limit is finished: only a later time exceeds it.
        const bool exceeded = raceTime > HudUtil::ReadFloat(HudUtil::kIdTimeLimit, 0.0f, event);
        std::snprintf(text, static_cast<size_t>(size), "%s", Text(exceeded ? kTimeLimitExceededText : kRaceFinishedText));
    } else {
        char clock[32] = {};
        Timer(raceTime).PrintToString(clock, 0);
        std::snprintf(text, static_cast<size_t>(size), "%s\n%s %s", Text(kRaceFinishedText), Text(kRaceOverTimeLabel), clock);
    }
}

// Works in two stages over several frames: first the pending message, then the wait for the
// results.
void RaceOverMessage::Update(IPlayer*)
{
    if (mShowMessage) {
        // The message waits for the driving camera. mShowMessage stays set, so each later frame
        // tries again.
        if (HudUtil::ReadInt(HudUtil::kIdDrivingCameraActive, 0, mPlayerNumber) == 0) return;
        char text[64];
        ComposeMessage(text, sizeof(text));
        mShowMessage = false;
        if (mFollowWithResults) {
            mFollowWithResults = false;
            // A message without results leaves a timer that is already running untouched.
            mTimerToNextStep = TimeManager::WorldTimer;
        }
        RaceFlow::Post<EFlasherGeneric>(mPlayerNumber, static_cast<const char*>(text), 0, static_cast<int>(kRaceOverScript),
                                        static_cast<int>(MESSAGE_MODE_LOOP), static_cast<int>(MESSAGE_PLACEMENT_PRIMARY),
                                        static_cast<int>(MESSAGE_PRIORITY_ONE));
        return;
    }
    // A timer set at 100.0 fires on the first frame at 105.0 or later. It is unset before posting,
    // so the results are requested once.
    if (mTimerToNextStep.IsSet() && HudUtil::WorldSecondsSince(mTimerToNextStep) >= kSecondsToResults) {
        mTimerToNextStep.Unset();
        RaceFlow::Post<EShowResults>();
    }
}
