// The race-start countdown element.
#include "menus/hud/Countdown.h"

#include "attrib/gen/AttribGen.h"
#include "core/hash/bStringHash.h"
#include "database/DALManager.h"
#include "events/RaceFlowPlayers.h"
#include "events/generated/EventClasses.h"
#include "events/messages/Messages.h"
#include "frontend/FEObjectHelpers.h"
#include "frontend/feng/FEGroup.h"
#include "frontend/feng/FEHash.h"
#include "frontend/feng/FEString.h"
#include "gameplay/RUrTheZone.h"
#include "main/TimeManager.h"
#include "menus/hud/HudHelpers.h"
#include "menus/hud/HudTypes.h"
#include "sound/AudioNis.h"
#include "sound/SoundPause.h"
#include "sound/ZubSound.h"

// These are seconds since mSecondTimer was last restarted, which Update does at each step, not
// since the countdown began.
float TWK_CountdownTimeToShowNumbers = 1.0f;
float TWK_CountdownTimeToShowGo = 2.0f;
float TWK_CountdownTimeToShowIntructions = 2.5f;

static_assert(Attrib::Gen::warmup_launch::ClassKey() == 0xAA8D175Bu);

namespace {
constexpr unsigned int kDefaultCollection = 0xEEC2271Au;  // "default"
// Three steps match the number pictures there are.
constexpr int kDefaultCountdownLength = 3;

const char* const kTollBoothArms[] = {"EN_TollBoothArm_01", "EN_TollBoothArm_02", "EN_TollBoothArm_03",
                                      "EN_TollBoothArm_04"};

// Does nothing when there is no sound system.
void PlayUISound(eMenuSoundTriggers trigger)
{
    if (g_pZubSound != nullptr) g_pZubSound->PlayUISoundFX(trigger);
}

}  // namespace

Countdown::Countdown(const char* package, int playerNumber) : HudElement(package, HUD_COUNTDOWN), mPlayerNumber(playerNumber)
{
    Refresh();
}

// The length comes from the default warmup_launch collection, and is 3 when that collection is
// missing.
int Countdown::GetCountdownLength()
{
    Attrib::Collection* collection = Attrib::FindCollection(Attrib::Gen::warmup_launch::ClassKey(), kDefaultCollection);
    if (collection == nullptr) return kDefaultCountdownLength;
    return Attrib::Gen::warmup_launch(collection, 0).CountdownLength();
}

void Countdown::Refresh()
{
    // Releases the old registrations first, so that Refresh can be called again without
    // registering the groups twice. The running count is left alone.
    ReleaseObjects();
    mOnlineOffsetTime = 0.0f;
    mHadInstructions = false;
    mLiftWiimoteGroup = static_cast<FEGroup*>(RegisterGroup(FEHashUpper("LIFT_WIIMOTE_GROUP")));
    RegisterGroup(FEHashUpper("MAIN_TICK_GROUP"));
    pMessage = FE::String::FindString(pPackageName, FEHashUpper("321_GO"));
    mCountDownGroup = RegisterGroup(FEHashUpper("COUNTDOWN_ICON_GROUP"));
    pCountdownTexture = FE::Image::FindImage(pPackageName, static_cast<int>(FEHashUpper("COUNTDOWN_ICON")));
}

void Countdown::ShowTexture(const char* name) { FE::Image::SetTextureHash(pCountdownTexture, bStringHashUpper(name)); }

void Countdown::BeginCountdown(int isHidden)
{
    // One more than the length, because Update lowers the count before it shows anything. A length
    // of 3 starts at 4, and the first step then shows 3.
    mCountdown = GetCountdownLength() + 1;
    mIsHidden = isHidden != 0;
    mHadInstructions = false;
    // Switched off again by Update when the count reaches GO, so a countdown that never gets there
    // leaves this state on.
    zyl::Audio::SoundPause::Instance().SetSoundControlState(eSndState_On, SNDSTATE_NIS_321, "Countdown");
    ShowTexture("COUNTDOWN_NONE");
}

void Countdown::PostArmTriggers(bool paused) const
{
    // Sends the same trigger to all four arms, with 1 at step 3 and 0 at GO.
    for (const char* arm : kTollBoothArms) RaceFlow::Post<ENISWorldAnimTrigger>(arm, 0.0f, paused ? 1L : 0L, 0L);
}

// Moves the count on by at most one step per call. With a length of 3 it goes 4, 3, 2, 1, 0 and
// -1, where 0 is GO and -1 is idle. A hidden countdown keeps the same timing and still sends its
// events, but without pictures, numbers or count sounds.
void Countdown::Update(IPlayer*)
{
    // Without the message string nothing advances at all, including the events that start the
    // race.
    if (pMessage == nullptr) return;
    int stalled = 0, perfectLaunch = 0;
    gTheDALManager.GetInt(HudUtil::kIdStalled, stalled, mPlayerNumber);
    gTheDALManager.GetInt(HudUtil::kIdPerfectLaunch, perfectLaunch, mPlayerNumber);
    // A stopped world timer, a stall or a perfect launch hides the graphics and clears the timer.
    // The count is kept, so this is not the same as Reset.
    if (!HudUtil::WorldTimerRunning() || stalled != 0 || perfectLaunch != 0) {
        HudUtil::RunScript(mCountDownGroup, "LEAVE", false);
        HudUtil::RunScript(mLiftWiimoteGroup, "HIDE", false);
        FE::Object::SetScript(pPackageName, FEHashUpper("COUNTDOWN_GO_LIGHT_GROUP"), FEHashUpper("HIDE"), false);
        mSecondTimer.Unset();
        return;
    }
    const float elapsed = HudUtil::WorldSecondsSince(mSecondTimer);
    if (!mHadInstructions && mCountdown == 0 && elapsed >= TWK_CountdownTimeToShowIntructions) {
        mHadInstructions = true;
        RaceFlow::Post<EShowCanyonInstructionFlashers>();
    }
    if (mCountdown < 0) return;
    // The numbers stay for one second each and GO for two, by the default settings.
    const float stepTime = mCountdown > 0 ? TWK_CountdownTimeToShowNumbers : TWK_CountdownTimeToShowGo;
    if (elapsed < stepTime) return;

    --mCountdown;
    // GO has had its time: the count is now idle, and later calls leave at the check above.
    if (mCountdown < 0) {
        mSecondTimer.Unset();
        return;
    }
    if (mCountdown == 0) {
        if (!mIsHidden) {
            PlayUISound(UISND_COMMON_RACE_GO);
            ShowTexture("COUNTDOWN_GO");
            FE::Object::SetScript(pPackageName, FEHashUpper("COUNTDOWN_GO_LIGHT_GROUP"), FEHashUpper("LEAVE"), true);
            HudUtil::RunScript(mCountDownGroup, "LEAVE", false);
            HudUtil::RunScript(mLiftWiimoteGroup, "HIDE", false);
        }
        // From here on the steps run for a hidden countdown too, since the race start depends on
        // them and not on the pictures.
        MCountdownDone().Enqueue(EventSys::Hash32("Gameplay"), 0);
        // Restarted here so that the time GO stays up is measured from GO itself.
        mSecondTimer = TimeManager::WorldTimer;
        PostArmTriggers(false);
        zyl::Audio::SoundPause::Instance().SetSoundControlState(eSndState_Off, SNDSTATE_NIS_321, "NIS 321");
        RUrTheZone::Enable(true);
        return;
    }
    if (!mIsHidden) {
        PlayUISound(UISND_COMMON_RACE_COUNT);
        // There are pictures for 3, 2 and 1 only. A longer countdown still plays the sound and
        // prints the number for its earlier steps, but the picture stays at COUNTDOWN_NONE until
        // 3.
        if (mCountdown == 3) ShowTexture("COUNTDOWN_3");
        if (mCountdown == 2) ShowTexture("COUNTDOWN_2");
        if (mCountdown == 1) ShowTexture("COUNTDOWN_1");
    }
    // Tied to the number 3, not to the first step: with a length of 5 the icon, the arms and the
    // countdown audio wait for two steps. These run for a hidden countdown as well.
    if (mCountdown == 3) {
        HudUtil::RunScript(mCountDownGroup, "APPEAR", false);
        HudUtil::RunScript(mLiftWiimoteGroup, "SHOW", false);
        PostArmTriggers(true);
        zyl::Audio::AudioNis::START_321Countdown();
    }
    if (!mIsHidden) FE::String::Printf(pMessage, "%d", mCountdown);
    mSecondTimer = TimeManager::WorldTimer;
}

// Counts each remaining step as one second: at 3 with 0.25 seconds gone it gives 2.75. It matches
// the real wait only while TWK_CountdownTimeToShowNumbers is 1. At GO and when idle the result is
// 0.
float Countdown::GetSecondsBeforeRaceStart() const
{
    if (mCountdown <= 0) return 0.0f;
    return static_cast<float>(mCountdown) - HudUtil::WorldSecondsSince(mSecondTimer);
}

void Countdown::Reset()
{
    // -1 is the idle value, so Update takes no further step until BeginCountdown sets a new count.
    mCountdown = -1;
    mIsHidden = false;
    mHadInstructions = false;
}
