// The sound system's frame: every audio service and state manager in a fixed
// order, and the voice statistics print.
#include "sound/ZubSound.h"

#include <cstdio>

#include "audio/controller/ControllerSystem.h"
#include "audio/product/AudioCore.h"
#include "audio/product/QvPatchManager.h"
#include "core/Korb.hpp"
#include "devlink/ScreenPrintf.h"
#include "main/Startup.h"
#include "sound/CarAttachmentLogic.h"
#include "sound/CarSoundConn.h"
#include "sound/NIS_RevManager.h"
#include "sound/STATEMGR_Base.h"
#include "sound/SndBase.h"
#include "sound/SndCamera.h"
#include "sound/SoundPause.h"
#include "sound/SpeechManager.h"
#include "sound/ZylSpliceManager.h"
#include "sound/music/FrontEndMusic.h"

// Runs one frame of sound, with an optional probe called around it for timing. UpdateServices
// first checks the flags that loads, race starts and restarts leave behind; each of these uses up
// a whole update before normal work resumes. A normal frame then advances the banks, splices and
// cameras, runs the managers and the mixer, and ends with the menu music, the UI and speech.
// WaitForPendingLoads drives the same path, so everything here must also work while banks are
// still loading.
void ZubSound::Update(float dt)
{
    if (sUpdateProbe == nullptr) return UpdateServices(dt);
    sUpdateProbe(true);
    UpdateServices(dt);
    sUpdateProbe(false);
}

void ZubSound::UpdateServices(float dt)
{
    // A negative step is dropped, while a step of zero still runs the services.
    if (!IsSoundEnabled || dt < 0.0f) return;
    // Printed before the skip checks, so the statistics stay on screen during skipped updates.
    if (mbAttribsAccessible && AudioDebug::PrintVoiceStatsInfo()) PrintVoiceStatistics();
    // A front-end load skips the next two updates, a race start the next one.
    if (mHasStartLoadFEBeenProcessed != 0) {
        // A negative value is not counted down and would hold back all updates until it is set
        // anew.
        if (mHasStartLoadFEBeenProcessed > 0) --mHasStartLoadFEBeenProcessed;
        return;
    }
    if (mbHasStartNewGamePlayBeenProcessed) {
        mbHasStartNewGamePlayBeenProcessed = false;
        return;
    }
    if (mbDoRestartRace) {
        RebuildAfterRestart();
        return;
    }
    if (mbIs321) {
        if (g_pNISRevMgr != nullptr) g_pNISRevMgr->Start321Reving();
        // Cleared even when there is no rev manager, so the request is not kept for later.
        mbIs321 = false;
    }
    UpdateAssetMan();
    if (mpSpliceManager != nullptr) mpSpliceManager->Update(dt);
    SndCamera::UpdateCameras();
    if (g_pNISRevMgr != nullptr) g_pNISRevMgr->Update(dt);
    if (mpCarAttachmentLogic != nullptr) mpCarAttachmentLogic->Update();

    SndBase::m_fDeltaTime = dt;
    // Skipped updates return earlier and add nothing, but a paused game still adds its full step.
    SndBase::m_fRunningTime += dt;
    // The patches' fades run on the step the managers' updates bring.
    if (m_pAudioCore != nullptr && m_pAudioCore->mpPatchManager != nullptr &&
        m_pAudioCore->mpPatchManager->mQvAudioControllerSystem != nullptr)
        m_pAudioCore->mpPatchManager->mQvAudioControllerSystem->SetElapsedTime(dt);
    // While paused the managers stand still on a step of 0; the mixer, splices and speech keep the
    // real one.
    const float managerDt = zyl::Audio::SoundPause::Instance().IsPaused() ? 0.0f : dt;
    for (CSTATEMGR_Base* manager : m_pStateMgr)
        if (manager != nullptr) manager->UpdateParams(managerDt);
    mGameDMixImp.SetCameraState(SndCamera::m_CurCamState[0]);
    // Placed between the two manager passes, after their parameters are updated and before
    // ProcessUpdate, so the second pass follows this frame's mix.
    mGameDMixImp.ProcessMixMap(dt);
    for (CSTATEMGR_Base* manager : m_pStateMgr)
        if (manager != nullptr) manager->ProcessUpdate();
    if (mpFrontEndMusic != nullptr) mpFrontEndMusic->Update();
    AudioUi::Update();
    // Last use of the mode in the frame: a change of mode is visible as a difference up to this
    // line.
    m_prevSndGameMode = m_eSndGameMode;
    if (!AreResourceLoadsPending())
        for (CarSoundConn* conn : CarSoundConn::_mTable) CarSoundConn::SetAssetsLoaded(conn);
    if (mpSpeechManager != nullptr) mpSpeechManager->Update(dt);
}

// The caller's buffer must hold 127 bytes: each part is cut to 63 characters, plus the terminator.
// The 128-byte line in PrintVoiceStatistics is enough.
void SetStatString(const char* name, const zyl::Audio::VoiceStatistics::Stats& stats, char* out)
{
    char counts[64];
    std::snprintf(counts, sizeof(counts), "%9s %3d(%3d))", name, stats.currentVoiceCount, stats.voicePeakCount);
    char drops[64] = "";
    if (stats.voiceDropCount >= 1) {
        // Protects the division: 5 drops over 40 releases print as 5(0.1250).
        bAssert(stats.voiceReleaseCount > 0);
        std::snprintf(drops, sizeof(drops), " : %5d(%1.4f)", stats.voiceDropCount,
                      static_cast<double>(static_cast<float>(stats.voiceDropCount) /
                                          static_cast<float>(stats.voiceReleaseCount)));
    }
    std::sprintf(out, "%s%s", counts, drops);
}

void ZubSound::PrintVoiceStatistics() const
{
    using namespace zyl::Audio;
    if (mpVoiceLoopback == nullptr) return;
    // Indexed by the subsystem enum, so the names must keep its order.
    static const char* const kSubsystems[eSubSystem_Max] = {"RCMP", "Path", "QUMS", "Splicer", "Vidoriv", "Game"};
    static const char* const kTypes[eVoiceType_Max] = {"HW Voice", "SW Voice"};
    constexpr int kX = -300;
    constexpr int kLine = 15;
    constexpr int kGap = 10;
    VoiceStatistics& statistics = mpVoiceLoopback->mVoiceStats;
    char line[128];
    ScreenPrintf(kX, -60, "Voice count(max) : Voices dropped(ratio)");
    int y = -45;
    for (int s = 0; s < eSubSystem_Max; ++s, y += kLine) {
        SetStatString(kSubsystems[s], statistics.GetStatsForSubsystem(static_cast<eSubSystem>(s)), line);
        ScreenPrintf(kX, y, "%s", line);
    }
    // With six subsystems y has gone from -45 to 45, and the gap puts the voice types at 55.
    y += kGap;
    for (int t = 0; t < eVoiceType_Max; ++t, y += kLine) {
        SetStatString(kTypes[t], statistics.GetStatsForType(static_cast<eVoiceType>(t)), line);
        ScreenPrintf(kX, y, "%s", line);
    }
    y += kGap;
    SetStatString("Streams", statistics.GetStreamStats(), line);
    ScreenPrintf(kX, y, "%s", line);
}
