// The actions of the per-frame update events (animation, cameras, render,
// sound, world) and of the small system events: asset commits, autosave,
// debug screen text, gameplay state changes and game-flow sound states.
#include <new>

#include "anim/WorldAnims.h"
#include "camera/Camera.h"
#include "camera/CameraAI.h"
#include "camera/KIVManager.h"
#include "cars/CarLoader.h"
#include "database/memcard/MemcardManager.h"
#include "devlink/ScreenPrintf.h"
#include "events/generated/EventClasses.h"
#include "gameplay/GManager.h"
#include "gameplay/GRuntimeInstance.h"
#include "main/TimeManager.h"
#include "render/RenderConnPackets.h"
#include "render/RenderFrameServices.h"
#include "sound/SndCamera.h"
#include "sound/SoundConn.h"
#include "sound/ZubSound.h"
#include "world/Props.h"
#include "world/WorldConn.h"

void EAnimUpdate::OnPerform()
{
    UpdateWorldAnims(fTimeDelta);
    Props::Pose();
}

void ECameraUpdate::OnPerform()
{
    CameraAI::Update(fRealTimeDelta);
    Camera::UpdateAll(fRealTimeDelta);
}

void ERenderUpdate::OnPerform() { RenderConn::UpdateServices(fTimeDelta); }

void ESoundUpdate::OnPerform()
{
    SoundConn::UpdateServices(fTimeDelta);
    new (EventSys::Event::Allocate(sizeof(EAudioWorldTest), 0)) EAudioWorldTest();
}

void EWorldUpdate::OnPerform()
{
    TimeManager::PrepareWorldTimestep(fTimeDelta);
    TheKIVManager.Update();
    WorldConn::UpdateServices(fTimeDelta);
}

void ECommitAudioAssets::OnPerform()
{
    if (g_pZubSound != nullptr) g_pZubSound->CommitAssets();
}

void ECommitRenderAssets::OnPerform() { TheCarLoader.BeginLoading(nullptr, nullptr); }

void EAutoSave::OnPerform()
{
    // Without a memory-card manager there is nothing to save to.
    if (MemcardManager* memcard = MemcardManager::spInstance) memcard->RequestAutosave();
}

void EDebugScreenMessage::OnPerform()
{
    // The message is data: it is shown as text, never read as a format, so a
    // stray '%' cannot make the printer read arguments that were never passed.
    ScreenPrintf(static_cast<int>(fX), static_cast<int>(fY), fDuration, "%s", fDebugMsg);
}

void EChangeState::OnPerform()
{
    GManagerBase* manager = GManagerBase::Get();
    GRuntimeInstance* activity = manager->FindInstance(fActivityKey);
    GRuntimeInstance* state = manager->FindInstance(fStateKey);
    if (activity == nullptr || state == nullptr) return;
    // A key naming some other kind of gameplay object is not an activity to change.
    if (activity->GetType() != kGameplayObjType_Activity) return;
    static_cast<GActivity*>(activity)->EnterState(static_cast<GState*>(state));
}

void ESndGameState::OnPerform()
{
    // A state number outside the table names no level: nothing is written.
    if (fState < 0 || fState >= kNumGameFlowSndStates) return;
    GameFlowSndState[fState] = fTurningOn ? 0x7fff : 0;
}
