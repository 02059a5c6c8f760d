// The race-start countdown element.
#include "menus/hud/Countdown.h"

#include "attrib/AttribSupport.h"
#include "attrib/Instance.h"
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
#include "menus/hud/HudTypes.h"
#include "sound/AudioNis.h"
#include "sound/SoundPause.h"
#include "sound/ZubSound.h"

float TWK_CountdownTimeToShowNumbers = 1.0f;
float TWK_CountdownTimeToShowGo = 2.0f;
float TWK_CountdownTimeToShowIntructions = 2.5f;

namespace {
constexpr unsigned int kLaunchTuningClass = 0xAA8D175Bu;
constexpr unsigned int kDefaultCollection = 0xEEC2271Au;  // "default"
// Three steps match the number pictures there are.
constexpr int kDefaultCountdownLength = 3;
constexpr int kIdStalled = 2033;
constexpr int kIdPerfectLaunch = 2032;

const char* const kTollBoothArms[] = {"EN_TollBoothArm_01", "EN_TollBoothArm_02", "EN_TollBoothArm_03",
                                      "EN_TollBoothArm_04"};

bool WorldTimerRunning()
{
    const s64 now = TimeManager::WorldTimer.mOSTime;
    return now != 0 && static_cast<u64>(now) != ~0ull;
}

float SecondsSince(const Timer& then)
{
    Timer elapsed;
    elapsed.mOSTime = TimeManager::WorldTimer.mOSTime - then.mOSTime;
    return elapsed.GetSeconds();
}

void PlayUISound(eMenuSoundTriggers trigger)
{
    if (g_pZubSound != nullptr) g_pZubSound->PlayUISoundFX(trigger);
}

void SetScript(FEObject* object, const char* script, bool forced)
{
    FE::Object::SetScript(object, FEHashUpper(script), forced);
}
}  // namespace

Countdown::Countdown(const char* package, int playerNumber) : HudElement(package, HUD_COUNTDOWN), mPlayerNumber(playerNumber)
{
    Refresh();
}

int Countdown::GetCountdownLength()
{
    Attrib::Collection* collection = Attrib::FindCollection(kLaunchTuningClass, kDefaultCollection);
    if (collection == nullptr) return kDefaultCountdownLength;
    Attrib::Instance tuning(collection, 0);
    const int* layout = static_cast<const int*>(tuning.GetLayoutPointer());
    return layout != nullptr ? *layout : kDefaultCountdownLength;
}

void Countdown::Refresh()
{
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
    mCountdown = GetCountdownLength() + 1;
    mIsHidden = isHidden != 0;
    mHadInstructions = false;
    zyl::Audio::SoundPause::Instance().SetSoundControlState(eSndState_On, SNDSTATE_NIS_321, "Countdown");
    ShowTexture("COUNTDOWN_NONE");
}

void Countdown::PostArmTriggers(bool paused) const
{
    for (const char* arm : kTollBoothArms) RaceFlow::Post<ENISWorldAnimTrigger>(arm, 0.0f, paused ? 1L : 0L, 0L);
}

void Countdown::Update(IPlayer*)
{
    if (pMessage == nullptr) return;
    int stalled = 0, perfectLaunch = 0;
    gTheDALManager.GetInt(kIdStalled, stalled, mPlayerNumber);
    gTheDALManager.GetInt(kIdPerfectLaunch, perfectLaunch, mPlayerNumber);
    if (!WorldTimerRunning() || stalled != 0 || perfectLaunch != 0) {
        SetScript(mCountDownGroup, "LEAVE", false);
        SetScript(mLiftWiimoteGroup, "HIDE", false);
        FE::Object::SetScript(pPackageName, FEHashUpper("COUNTDOWN_GO_LIGHT_GROUP"), FEHashUpper("HIDE"), false);
        mSecondTimer.Unset();
        return;
    }
    const float elapsed = SecondsSince(mSecondTimer);
    if (!mHadInstructions && mCountdown == 0 && elapsed >= TWK_CountdownTimeToShowIntructions) {
        mHadInstructions = true;
        RaceFlow::Post<EShowCanyonInstructionFlashers>();
    }
    if (mCountdown < 0) return;
    const float stepTime = mCountdown > 0 ? TWK_CountdownTimeToShowNumbers : TWK_CountdownTimeToShowGo;
    if (elapsed < stepTime) return;

    --mCountdown;
    if (mCountdown < 0) {
        mSecondTimer.Unset();
        return;
    }
    if (mCountdown == 0) {
        if (!mIsHidden) {
            PlayUISound(UISND_COMMON_RACE_GO);
            ShowTexture("COUNTDOWN_GO");
            FE::Object::SetScript(pPackageName, FEHashUpper("COUNTDOWN_GO_LIGHT_GROUP"), FEHashUpper("LEAVE"), true);
            SetScript(mCountDownGroup, "LEAVE", false);
            SetScript(mLiftWiimoteGroup, "HIDE", false);
        }
        MCountdownDone().Enqueue(EventSys::Hash32("Gameplay"), 0);
        mSecondTimer = TimeManager::WorldTimer;
        PostArmTriggers(false);
        zyl::Audio::SoundPause::Instance().SetSoundControlState(eSndState_Off, SNDSTATE_NIS_321, "NIS 321");
        RUrTheZone::Enable(true);
        return;
    }
    if (!mIsHidden) {
        PlayUISound(UISND_COMMON_RACE_COUNT);
        if (mCountdown == 3) ShowTexture("COUNTDOWN_3");
        if (mCountdown == 2) ShowTexture("COUNTDOWN_2");
        if (mCountdown == 1) ShowTexture("COUNTDOWN_1");
    }
    if (mCountdown == 3) {
        SetScript(mCountDownGroup, "APPEAR", false);
        SetScript(mLiftWiimoteGroup, "SHOW", false);
        PostArmTriggers(true);
        zyl::Audio::AudioNis::START_321Countdown();
    }
    if (!mIsHidden) FE::String::Printf(pMessage, "%d", mCountdown);
    mSecondTimer = TimeManager::WorldTimer;
}

float Countdown::GetSecondsBeforeRaceStart() const
{
    if (mCountdown <= 0) return 0.0f;
    return static_cast<float>(mCountdown) - SecondsSince(mSecondTimer);
}

void Countdown::Reset()
{
    mCountdown = -1;
    mIsHidden = false;
    mHadInstructions = false;
}
