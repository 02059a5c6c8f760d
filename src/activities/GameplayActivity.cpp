// The gameplay layer's lifetime for one race.
#include "activities/GameplayActivity.h"

#include <new>

#include "core/memory/MemoryOperators.h"
#include "events/messages/Messages.h"
#include "gameplay/GManager.h"
#include "gameplay/GRaceStatus.h"
#include "gameplay/RUrTheZone.h"
#include "lua/LuaAttributes.h"
#include "lua/LuaBindery.h"
#include "lua/LuaPostOffice.h"
#include "lua/LuaRuntime.h"
#include "render/ScreenEffects.h"
#include "sim/Sim.h"

namespace {
// Brings up the gameplay services for a race, ticks them and takes them down again. The
// constructor starts the screen effects, race status and script layers between the manager's
// PreBeginGameplay and BeginGameplay, and the destructor ends gameplay before it shuts them down.
// In between, OnTask runs on the one task the constructor adds.
constexpr int kGameplaySchedule = 18;
}  // namespace

Sim::IActivity* GameplayActivity::Construct(Sim::Param param)
{
    return new (kMemCategory_Gameplay, "GameplayActivity", 0) GameplayActivity(param);
}

GameplayActivity::GameplayActivity(Sim::Param) : Sim::Activity(0), mTask(nullptr)
{
    mTask = AddTask(kGameplaySchedule, 1.0f, 0.0f, Sim::TASK_FRAME_VARIABLE);
    GManagerBase::Get()->PreBeginGameplay();
    FullScreenFade::Init();
    FlashFX::Init();
    GRaceStatus::Init();
    RUrTheZone::Init();
    LuaRuntime::Init();
    LuaPostOffice::Init();
    LuaBindery::Init();
    LuaAttributes::Init();
    // The state exists only after LuaRuntime::Init, and both bindings must be in it before
    // BeginGameplay.
    lua_State* state = LuaRuntimeBase::Get()->mState;
    LuaBindery::Get()->BindToGameCode(state);
    LuaAttributes::Get()->BindAccessors(state);
    GManagerBase::Get()->BeginGameplay();
}

GameplayActivity::~GameplayActivity()
{
    // Gameplay ends first, while the services it was begun with are still up.
    GManagerBase::Get()->EndGameplay();
    LuaAttributes::Shutdown();
    LuaBindery::Shutdown();
    LuaPostOffice::Shutdown();
    LuaRuntime::Shutdown();
    GRaceStatus::Shutdown();
    RUrTheZone::Shutdown();
    FullScreenFade::Shutdown();
    FlashFX::Shutdown();
    if (mTask != nullptr) RemoveTask(mTask);
}

bool GameplayActivity::OnTask(HSIMTASK task, float dt)
{
    if (task != mTask) return false;
    MNotifySimTick tick(Sim::GetTime(), Sim::GetTimeStep());
    // The tick message is queued before the manager updates.
    tick.Enqueue(EventSys::Hash32("Gameplay"), 0);
    GManagerBase::Get()->Update(dt);
    return true;
}

namespace {
Sim::IActivity::Prototype sGameplayActivity(UCrc32("GameplayActivity"), GameplayActivity::Construct);
}  // namespace
