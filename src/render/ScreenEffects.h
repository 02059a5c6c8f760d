// Full-screen fades, the screen flash and face pixelation.
#pragma once

#include "render/FacePixelation.h"
#include "render/FullScreenFade.h"
#include "sim/SimObject.h"

// A player's short white flash, centred on the player's viewport (race
// finish, speed trap, end-of-race camera): a quick fade-in, a slower fade-out.
class FlashFX : public Sim::Object {
public:
    enum eMode { eMode_Off = 0, eMode_FadeIn = 1, eMode_FadeOut = 2 };
    static constexpr float kFadeInTime = 0.075f;
    static constexpr float kFadeOutTime = 0.3f;

    // One per player, while a gameplay activity exists.
    static void Init();
    static void Shutdown();
    // The player's flash; null outside players 0 to 3 or when none is made.
    static FlashFX* Get(unsigned int player);

    explicit FlashFX(unsigned int player);
    ~FlashFX() override;

    // Starts (or restarts) a flash from nothing.
    void TriggerFlash();
    bool OnTask(HSIMTASK task, float dt) override;
    // A flash-layer packet for the player's view while the flash shows.
    void Render();

    unsigned int mPlayerId;
    float mScreenPos[3] = {};
    float mActiveTime = 0.0f;
    float mIntensity = 0.0f;
    eMode mMode = eMode_Off;
    HSIMTASK mSimTask = nullptr;

    static FlashFX* msInstance[4];
};
