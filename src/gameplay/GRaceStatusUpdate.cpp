// The race status's per-step update, its play modes, the race clock with its
// time limit and expiry, and the delayed hiding of the HUD's flashers.
#include <cmath>

#include "cars/CarLoader.h"
#include "core/Korb.hpp"
#include "devlink/ScreenPrintf.h"
#include "events/EventSys.h"
#include "events/generated/EventClasses.h"
#include "events/messages/Messages.h"
#include "gameplay/GRaceStatus.h"
#include "core/hash/bStringHash.h"
#include "frontend/FEngInterfaces.h"
#include "menus/hud/FeHudResourceManager.h"
#include "gameplay/GRuntimeInstance.h"
#include "camera/Camera.h"
#include "render/View.h"
#include "sim/interfaces/ICopMgr.h"
#include "sim/interfaces/IEngine.h"
#include "sim/interfaces/INIS.h"
#include "sound/ZubSound.h"
#include "gameplay/GCareer.h"
#include "gameplay/RUrTheZone.h"
#include "gameplay/GManager.h"
#include "main/MainLoop.h"
#include "main/Startup.h"
#include "sim/interfaces/IPlayer.h"
#include "sim/interfaces/IVehicle.h"
#include "sim/interfaces/IVehicleAI.h"
#include "world/VisibleSectionManager.h"
#include "sim/interfaces/ISimable.h"
#include "world/TrackStreamer.h"
#include "world/WRoadNetwork.h"

namespace {
// The messages sent below are all queued on this port, while HUD and screen events are built in
// event system storage instead.
const EventSys::Hash32 kGameplayNotifyPort("Gameplay");

// Builds the event in storage taken from the event system and keeps no pointer, so nothing here
// frees it. It serves events without constructor arguments; those with arguments are written out
// in the same form where they are needed.
template <typename E>
void PostEvent()
{
    new (EventSys::Event::Allocate(sizeof(E), 0)) E();
}

// A race started straight from the command line may keep the police out.
void ApplyStartupCopSwitch()
{
    // When SkipFE is zero, the current police setting is left as it is.
    if (SkipFE != 0) ICopMgr::mDisableCops = SkipFEDisableCops ? 1 : 0;
}

// Every local player in the slow-motion ability leaves it.
void LeaveChronovel()
{
    // The ability can only be toggled, so a player outside it must be skipped or the call would
    // switch it on.
    for (IPlayer* player : IPlayer::GetList(PLAYER_LOCAL))
        if (player->InChronovel()) player->ToggleChronovel();
}
}  // namespace

void GRaceStatus::Update(float dt)
{
    if (mDisplayNOSLevels) PrintNOSLevels();
    // Without a race there is no race to step: only the parts below run.
    if (mPlayMode == kPlayMode_Racing && mRacerCount > 0 && mRaceParms != nullptr) UpdateRacing(dt);

    // The rest runs in both play modes.
    const bool cinematic = INIS::mInstance != nullptr;
    // bPause_Timer records that a cinematic stopped a running clock. A clock that was already
    // stopped leaves the flag false, so the end of the cinematic does not start it by mistake.
    if (cinematic && mRaceMasterTimer.IsRunning()) {
        bPause_Timer = true;
        mRaceMasterTimer.Stop();
    } else if (!cinematic && bPause_Timer) {
        bPause_Timer = false;
        mRaceMasterTimer.Start();
    }
    UpdateLoadingAndMusic();
    UpdateMidNIS();
    UpdateTakeOverProbability();
    // The elimination race is stepped in either mode, as long as its holder exists.
    if (IsEliminationRace() && mEliminationRace != nullptr) mEliminationRace->Update(dt);
    CalculateCurrentBestHuman();
}

void GRaceStatus::UpdateRacing(float dt)
{
    int aiRacers = 0;
    for (int i = 0; i < mRacerCount; ++i)
        if (mRacerInfo[i].mIsimable != nullptr && !mRacerInfo[i].GetIsHuman()) ++aiRacers;
    // Each human counts as much as all AI racers together.
    const float humanWeight = static_cast<float>(aiRacers > 1 ? aiRacers : 1);
    float weights = 0.0f, sum = 0.0f;
    for (int i = 0; i < mRacerCount; ++i) {
        GRacerInfo& racer = mRacerInfo[i];
        // Each entry is updated, even one without a simable; such an entry is only kept out of the
        // average.
        racer.Update(dt);
        if (racer.mIsimable == nullptr) continue;
        const float w = racer.GetIsHuman() ? humanWeight : 1.0f;
        weights += w;
        sum += w * racer.mPctRaceComplete;
    }
    // Example: one human at 60 percent and AI racers at 20, 30 and 40 give the human weight 3, so
    // the average is (180 + 90) / 6 = 45. The lower bound of 1 avoids a division by zero when no
    // racer counts.
    fAveragePercentComplete = sum / (weights > 1.0f ? weights : 1.0f);

    // Comes after the loop, so that all racers are ranked on progress from the same step.
    CalculateRankings();
    DetectPassing();
    DetectOvertake();
    for (int i = 0; i < mRacerCount; ++i) mRacerInfo[i].UpdateSplits();

    const float elapsed = GetRaceTimeElapsed();
    MNotifyRaceTime(elapsed, GetIsTimeLimited(), GetRaceTimeRemaining()).Enqueue(kGameplayNotifyPort, 0);
    // The fraction is dropped, so a tick goes out when a new whole second is reached. A step that
    // jumps from 12.9 to 14.1 sends one tick, not two.
    const int seconds = static_cast<int>(elapsed);
    if (seconds > mLastSecondTickSent) {
        mLastSecondTickSent = seconds;
        MNotifyRaceTimeSecTick(elapsed).Enqueue(kGameplayNotifyPort, 0);
    }
    UpdateRevealedShortcuts();
    UpdateFinishFlareVisibility();
    UpdateTimeExpiry();
}

void GRaceStatus::UpdateLoadingAndMusic()
{
    // Without a sound system there is nothing to wait for, so the music counts as ready.
    const bool musicReady = g_pZubSound == nullptr || !g_pZubSound->AreResourceLoadsPending();
    // The script is released only when the race, the track streamer, police spawning and the car
    // loader are all idle in the same step.
    if (mScriptWaitingForLoad && !IsLoading() && !TheTrackStreamer.IsLoadingInProgress() &&
        (ICopMgr::mInstance == nullptr || !ICopMgr::mInstance->IsCopSpawnPending()) &&
        TheCarLoader.LoadingInProgress == 0) {
        // If both are due, the music message is queued before the loading message. If the music is
        // late, loading completes without it and the check at the end reports it in a later step.
        if (mWaitForMusicTransition && musicReady) {
            mWaitForMusicTransition = false;
            MNotifyAudioTransitionDone().Enqueue(kGameplayNotifyPort, 0);
        }
        MLoadingComplete().Enqueue(kGameplayNotifyPort, 0);
        mScriptWaitingForLoad = false;
        TheCarLoader.UnloadUnallocatedRideInfos(0);
    }
    if (mWaitForMusicTransition && musicReady) {
        mWaitForMusicTransition = false;
        MNotifyAudioTransitionDone().Enqueue(kGameplayNotifyPort, 0);
    }
}

// A queued mid-race cinematic waits for the HUD to fade to black: one step
// to blacken the camera, one more before it plays.
void GRaceStatus::UpdateMidNIS()
{
    // The counter is the state: below 1 is idle, 1 waits for the fade, and 2 means that the camera
    // is already black.
    if (mQueueMidNIS < 1) return;
    const char* package = TheHudResourceManager.GetHudFengName(PHT_STANDARD);
    const unsigned int fade = bStringHash("FADE_TO_BLACK");
    const bool shown = FE::Object::IsScriptSet(package, fade, bStringHash("SHOW"));
    const bool appearing = FE::Object::IsScriptSet(package, fade, bStringHash("APPEAR"));
    if (shown) {
        if (mQueueMidNIS == 1) {
            View* view = View::Get(View::PLAYER1);
            if (view != nullptr && view->pCamera != nullptr) view->pCamera->SetFadeColor(0.0f, 0.0f, 0.0f, 1.0f);
        } else {
            MPlayMidNIS().Enqueue(kGameplayNotifyPort, 0);
            // The increment below turns this -1 into 0, which is idle again.
            mQueueMidNIS = -1;
        }
        ++mQueueMidNIS;
    } else if (!appearing) {
        // Asked for only when the fade is neither shown nor appearing, so a fade under way is not
        // started over.
        new (EventSys::Event::Allocate(sizeof(EHudFadeToBlackOn), 0)) EHudFadeToBlackOn(1);
    }
}

// Steps mFinishFlareState forward: 1 once the finish trigger has been hidden, 2 once it has been
// brought back, after which nothing more is done. With the leader at 74 percent of the first lap
// the trigger is off; at 75 it comes on for good.
void GRaceStatus::UpdateFinishFlareVisibility()
{
    bAssertMsg(kPlayMode_Racing == GetPlayMode(), "kPlayMode_Racing == this->GetPlayMode()");
    if (mRaceParms == nullptr || mFinishFlareState == 2) return;
    // A race that neither loops nor has checkpoints keeps its finish trigger as it is.
    if (!mRaceParms->GetIsLoopingRace() && GetCheckpointCount() == 0) return;
    GTrigger* finish = mRaceParms->GetFinishTrigger();
    if (finish == nullptr) return;
    const GRacerInfo* leader = GetRacerInfoAtRanking(1);
    // Hidden while the leader is in the first three quarters of the first lap.
    const bool hide = leader != nullptr && leader->mLapsCompleted == 0 && leader->mPctLapComplete < 75.0f;
    if (hide && mFinishFlareState == 1) return;
    if ((finish->mFlags & GRuntimeInstance::kFlag_TriggerFinishLine) == 0) return;
    const bool enabled = finish->IsEnabled();
    if (enabled && hide) {
        finish->Enable(false);
        mFinishFlareState = 1;
        finish->RefreshParticleEffects();
    } else if (!enabled && !hide) {
        mFinishFlareState = 2;
        finish->Enable(true);
        finish->RefreshParticleEffects();
    }
}

void GRaceStatus::UpdateTimeExpiry()
{
    // The sent flag lets the expiry happen once. The limit is tested as well because the remaining
    // time is also zero when there is no limit.
    if (!GetIsTimeLimited() || mTimeExpiredMsgSent || GetRaceTimeRemaining() > 0.0f) return;
    // This kind of race only gets the message; no racer is stopped here.
    if (IsLuaTimedCircuit()) {
        if (!bRaceNeverFinish) {
            MNotifyRaceTimeExpired().Enqueue(kGameplayNotifyPort, 0);
            mTimeExpiredMsgSent = true;
        }
        return;
    }
    if (GetNumStillRacing() == 0 || bRaceNeverFinish) return;
    MNotifyRaceTimeExpired().Enqueue(kGameplayNotifyPort, 0);
    mTimeExpiredMsgSent = true;
    for (int i = 0; i < mRacerCount; ++i) {
        GRacerInfo& racer = mRacerInfo[i];
        // Only humans who have not completed the race are stopped. AI racers are left alone, and a
        // completed result is not overwritten.
        if (!racer.GetIsHuman() || racer.IsFinishReason(kFinishReason_Completed)) continue;
        racer.ForceStop();
        racer.Finish(kFinishReason_DidNotFinish);
    }
}

// Switches to racing but does not call StartMasterTimer, so the race clock is started separately.
// The mode and the cleared times are in place before the start message is queued.
void GRaceStatus::SetRacing(bool copsActLikeFreeRoam)
{
    mFreeRoamTimer.Reset(0.0f);
    mFreeRoamTimer.Stop();
    mPlayMode = kPlayMode_Racing;
    mCopsActLikeFreeRoam = copsActLikeFreeRoam;
    ClearTimes();
    mRestartAllowed = true;
    LeaveChronovel();
    PostEvent<ERefreshHud>();
    ApplyStartupCopSwitch();
    MNotifyRaceStarted().Enqueue(kGameplayNotifyPort, 0);
    bAssertMsg(mRaceParms == nullptr || mRaceParms->GetNumLaps() <= kMaxLaps, "this->mRaceParms->GetNumLaps() <= kMaxLaps");
}

void GRaceStatus::SetRoaming()
{
    TheVisibleSectionManager.UnactivateOverlay();
    if (ICopMgr::mInstance != nullptr) ICopMgr::mInstance->SetMaxCops(-1);
    while (TheTrackStreamer.IsLoadingInProgress()) MiniMainLoop();
    // Reached only when the track streamer is idle, since the loop above keeps running
    // MiniMainLoop until then.
    mPlayMode = kPlayMode_Roaming;
    mCopsActLikeFreeRoam = false;
    // Read now because mRaceParms is cleared below, while the answer is needed near the end to
    // decide whether the sound starts a new gameplay.
    const Attrib::Gen::gameplay* finished = mRaceParms != nullptr ? mRaceParms->GetGameplayObj() : nullptr;
    const bool keepGamePlay = finished != nullptr && finished->KeepGamePlay();
    GTrigger::RemoveAllRaceEffects();
    mRaceContext = GRace::kRaceContext_Career;
    RUrTheZone::Enable(true);
    mRaceParms = nullptr;
    mIsLoading = false;
    mSavedEngagePos = UMath::Vector3{0.0f, 0.0f, 0.0f};
    GCareer::Get()->mCurrentEventContext = 0;  // no event
    mRaceDistanceMap.clear();
    WRoadNetwork::ResetShortcuts();
    ResetRuntimeShortcutData();
    mFreeRoamTimer.Reset(0.0f);
    mFreeRoamTimer.Start();
    LeaveChronovel();
    for (IPlayer* player : IPlayer::GetList(PLAYER_LOCAL)) {
        IVehicle* vehicle = UCOM::QueryInterface<IVehicle>(player->GetSimable());
        if (vehicle == nullptr) continue;
        // The vehicle's own current force-stop value is handed back, so that what it reports as
        // set is what gets released.
        vehicle->ForceStopOff(vehicle->GetForceStop());
        IVehicleAI* ai = UCOM::QueryInterface<IVehicleAI>(player->GetSimable());
        // A player in a pursuit keeps the police; one without an AI interface counts as not
        // pursued.
        if ((ai == nullptr || ai->GetPursuit() == nullptr) && ICopMgr::mInstance != nullptr)
            ICopMgr::mInstance->LockoutCops(true);
    }
    PostEvent<ERefreshHud>();
    PostEvent<EAutoSave>();
    if (GManagerBase::mObj != nullptr) GManager::Get().SpawnAllLoadedSectionIcons();
    ApplyStartupCopSwitch();
    if (!keepGamePlay && g_pZubSound != nullptr) g_pZubSound->StartNewGamePlay();
    if (GManagerBase::mObj != nullptr && GManager::Get().mRestartMarker != nullptr) GManager::Get().WarpPlayerToRestart();
    new (EventSys::Event::Allocate(sizeof(ELoadingScreenOff), 0)) ELoadingScreenOff(10);
    MNotifyRoamStarted().Enqueue(kGameplayNotifyPort, 0);
    // The message is marked as played as soon as it is due, so later returns to roaming do not
    // send it again.
    if (GCareer::Get()->CheckPlayOnceMovieRegister("SMS61")) {
        GCareer::Get()->MarkMoviePlayed("SMS61");
        new (EventSys::Event::Allocate(sizeof(EAddSMS), 0)) EAddSMS(61);
    }
}

// Leaves the clock stopped at the race's start time, or at zero without a race.
void GRaceStatus::ResetMasterTimer()
{
    mRaceMasterTimer.Stop();
    mRaceMasterTimer.Reset(mRaceParms != nullptr ? mRaceParms->GetStartTime() : 0.0f);
}

// Starts again from the start time rather than going on from where the clock stood; resuming after
// a cinematic therefore calls Start on the timer directly.
void GRaceStatus::StartMasterTimer()
{
    mRaceMasterTimer.Reset(mRaceParms != nullptr ? mRaceParms->GetStartTime() : 0.0f);
    mRaceMasterTimer.Start();
}

// Bonus time counts towards the limit, so a limit of 0 with a bonus of 30 is a timed race.
bool GRaceStatus::GetIsTimeLimited() const
{
    return mRaceParms != nullptr && mRaceParms->GetTimeLimit() + mBonusTime > 0.0f;
}

// With a limit of 120 and a bonus of 10, 125 seconds elapsed leave 5, and 135 leave 0 rather than
// -5. Zero can also mean no limit, so callers need GetIsTimeLimited to tell the two apart.
float GRaceStatus::GetRaceTimeRemaining() const
{
    if (mRaceParms == nullptr) return 0.0f;
    const float limit = mRaceParms->GetTimeLimit() + mBonusTime;
    return limit <= 0.0f ? 0.0f : std::fmax(limit - GetRaceTimeElapsed(), 0.0f);
}

// Calls for one player share a single countdown: the latest delay replaces the earlier one, while
// the count goes up. A call with 2 seconds and then one with 3 wait 3 seconds and hide two
// flashers.
void GRaceStatus::DelayHideFlasher(int player, float delay)
{
    bAssertMsg(player >= 0, "player >= 0");
    bAssertMsg(player <= 3, "player <= 3");
    mDelayHideFlasher[player] = delay;
    mShouldHideFlasher[player] = true;
    mNumFlashers[player] += 1;
}

// Update does not call this, so the countdown moves only when a caller steps it.
void GRaceStatus::UpdateHideFlasher(float dt)
{
    for (int player = 0; player < kMaxLocalPlayers; ++player) {
        if (!mShouldHideFlasher[player]) continue;
        mDelayHideFlasher[player] -= dt;
        // The delay has to fall below zero; at exactly zero the hiding waits for the next step.
        if (mDelayHideFlasher[player] >= 0.0f) continue;
        // Sends one hide event for each DelayHideFlasher call gathered during the countdown.
        for (int i = 0; i < mNumFlashers[player]; ++i)
            new (EventSys::Event::Allocate(sizeof(EHideLoopingFlasherGeneric), 0)) EHideLoopingFlasherGeneric(player, 1, 3);
        mShouldHideFlasher[player] = false;
        mNumFlashers[player] = 0;
    }
}

void GRaceStatus::PrintNOSLevels() const
{
    for (int i = 0; i < mRacerCount; ++i) {
        const IEngine* engine = UCOM::QueryInterface<IEngine>(mRacerInfo[i].GetSimable());
        if (engine == nullptr) continue;
        // The row follows the racer's index, so a racer without an engine leaves a gap and the
        // others keep their places.
        ScreenPrintf(200, 20 * i, "%dNOS:[%3.2f][%3.2f]", i, static_cast<double>(engine->GetNOSCapacity()),
                     static_cast<double>(engine->GetPowerslideNOSCapacity()));
    }
}
