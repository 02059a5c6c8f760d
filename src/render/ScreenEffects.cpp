// The screen flash: its timing task and its flash-layer packet.
#include "render/ScreenEffects.h"

#include "core/Korb.hpp"
#include "core/memory/MemoryOperators.h"
#include "render/RenderEngine.h"
#include "render/View.h"
#include "render/layers/LayerManager.h"
#include "render/layers/LayerType.h"
#include "render/layers/Packets.h"

// Runs one flash per player as a small state machine: TriggerFlash starts it, the simulation task
// advances mode and intensity through OnTask, and Render turns the current intensity into a
// packet. Init must run before Get returns an instance, and Shutdown empties the slots so that
// Init can run again.
FlashFX* FlashFX::msInstance[4] = {};

void FlashFX::Init()
{
    for (unsigned int i = 0; i < 4; ++i) {
        bAssertMsg(msInstance[i] == nullptr, "msInstance[i] == 0");
        msInstance[i] = new (kMemCategory_Render, "FlashFX", 0) FlashFX(i);
    }
}

void FlashFX::Shutdown()
{
    for (FlashFX*& flash : msInstance) {
        delete flash;
        flash = nullptr;
    }
}

// The scripts ask with a racer's number: anything past the four players has no flash.
FlashFX* FlashFX::Get(unsigned int player) { return player < 4 ? msInstance[player] : nullptr; }

FlashFX::FlashFX(unsigned int player) : Sim::Object(1), mPlayerId(player)
{
    mSimTask = AddTask(11, 1.0f, 0.0f, Sim::TASK_FRAME_FIXED);
}

FlashFX::~FlashFX()
{
    if (mSimTask != nullptr) RemoveTask(mSimTask);
}

void FlashFX::TriggerFlash()
{
    // mIntensity may still hold the last flash's value; the zero time keeps Render from drawing it
    // before the first tick.
    mActiveTime = 0.0f;
    mMode = eMode_FadeIn;
    const Rendering::Viewport& vp = Rendering::Engine::viewport(int(Rendering::eViewport_Player1) + int(mPlayerId));
    mScreenPos[0] = vp.x + vp.w / 2.0f;
    mScreenPos[1] = vp.y + vp.h / 2.0f;
    mScreenPos[2] = 0.0f;
}

bool FlashFX::OnTask(HSIMTASK, float dt)
{
    mActiveTime += dt;
    if (mMode == eMode_FadeIn) {
        if (mActiveTime > kFadeInTime) {
            mMode = eMode_FadeOut;
            // Carries the excess over, and the fade-out block below runs in the same tick: 0.08 s
            // leaves 0.005 s, an intensity of about 0.97.
            mActiveTime -= kFadeInTime;
        } else {
            mIntensity = mActiveTime / kFadeInTime;
        }
    }
    if (mMode == eMode_FadeOut) {
        if (mActiveTime > kFadeOutTime) {
            mMode = eMode_Off;
        } else {
            const float f = 1.0f - mActiveTime / kFadeOutTime;
            // Squaring makes the light drop fast and then trail off: halfway, at 0.15 s, it is
            // 0.25.
            mIntensity = f * f;
        }
    }
    return true;
}

void FlashFX::Render()
{
    if (mMode == eMode_Off || mActiveTime <= 0.0f) return;
    auto* packet = static_cast<Rendering::PacketFlash*>(
        Rendering::LayerManager::get(Rendering::LAYER_FLASH)->createPacket(mPlayerId));
    packet->screenPos = bVector3(mScreenPos[0], mScreenPos[1], mScreenPos[2]);
    // Size and opacity shrink together: intensity 0.25 gives size 2000 and alpha 63.
    packet->size = 2.0f * 4000.0f * mIntensity;
    packet->alpha = u8(255.0f * mIntensity);
}
