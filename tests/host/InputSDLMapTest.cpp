// The SDL back end's controllers and keys as the console's devices: a
// controller is its pad and its remote alone (the demo disc has no nunchuk
// controls), either stick tilts the remote, the triggers are 1 and 2, and
// the keyboard is remote 0 while no controller is on channel 0.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

#include "host/input/InputHost.h"
#include "host/input/InputSDLMap.h"

#if defined(ZYL_HAVE_SDL2)
#include <SDL.h>
#endif

namespace {

// The remote's roll as the game reads it from the acceleration: positive
// when rolled to the right.
float RollDegrees(const KPADStatus& r) { return std::atan2(-r.acc.x, -r.acc.y) * 180.0f / 3.14159265f; }

float Length(const KPADVec3D& v) { return std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z); }

TEST(InputSDLMap, AControllerIsItsPadAndItsRemoteAloneWithTheTriggersAsOneAndTwo)
{
    InputSDLController c;
    c.a = c.start = true;
    c.triggerRight = 1.0f;
    c.triggerLeft = 0.3f;  // not half way: no button
    PADStatus pad;
    KPADStatus remote;
    InputSDLMapController(c, &pad, &remote);
    EXPECT_EQ(remote.dev_type, WPAD_DEV_CORE);
    EXPECT_EQ(remote.hold, WPAD_BUTTON_A | WPAD_BUTTON_PLUS | WPAD_BUTTON_2);
    EXPECT_EQ(pad.err, PAD_ERR_NONE);
    EXPECT_EQ(pad.button, PAD_BUTTON_A | PAD_BUTTON_START | PAD_TRIGGER_R);
    EXPECT_EQ(pad.triggerRight, 255);

    c = InputSDLController();
    c.x = c.y = c.back = c.guide = c.up = true;
    InputSDLMapController(c, &pad, &remote);
    EXPECT_EQ(remote.hold, WPAD_BUTTON_1 | WPAD_BUTTON_2 | WPAD_BUTTON_MINUS | WPAD_BUTTON_HOME | WPAD_BUTTON_UP);
    c = InputSDLController();
    c.triggerLeft = 0.8f;
    InputSDLMapController(c, &pad, &remote);
    EXPECT_EQ(remote.hold, WPAD_BUTTON_1);
}

TEST(InputSDLMap, EitherStickTiltsTheRemoteTheOneLeantFurther)
{
    struct Case {
        float leftX, leftY, rightX, rightY;
        float roll;  // degrees, right positive
    };
    const Case cases[] = {
        {0, 0, 0, 0, 0},         {1, 0, 0, 0, 90},      {-0.5f, 0, 0, 0, -45},
        {0, 0, 1, 0, 90},        {0, 0, -1, 0, -90},    {0.2f, 0, -0.6f, 0, -54},
        {-0.9f, 0, 0.3f, 0, -81},
    };
    for (const Case& k : cases) {
        InputSDLController c;
        c.leftX = k.leftX, c.leftY = k.leftY, c.rightX = k.rightX, c.rightY = k.rightY;
        PADStatus pad;
        KPADStatus remote;
        InputSDLMapController(c, &pad, &remote);
        EXPECT_NEAR(RollDegrees(remote), k.roll, 0.5f) << k.leftX << " " << k.rightX;
        EXPECT_NEAR(Length(remote.acc), 1.0f, 1e-5f) << "one g, at rest";
    }
    // Leant forward, the remote pitches; the right stick also points.
    InputSDLController c;
    c.rightY = 0.5f;
    PADStatus pad;
    KPADStatus remote;
    InputSDLMapController(c, &pad, &remote);
    EXPECT_NEAR(remote.acc.z, std::sin(3.14159265f / 4), 1e-5f);
    EXPECT_FLOAT_EQ(remote.pos.y, -0.5f);
    EXPECT_EQ(remote.dpd_valid_fg, 1);
}

TEST(InputSDLMap, TheKeysPlayTheRemoteAlone)
{
    struct Case {
        u8 key;
        u32 button;
        float roll;
    };
    const Case cases[] = {
        {0x52, WPAD_BUTTON_UP, 0},   {0x51, WPAD_BUTTON_DOWN, 0},       {0x50, WPAD_BUTTON_LEFT, -90},
        {0x4F, WPAD_BUTTON_RIGHT, 90}, {0x28, WPAD_BUTTON_A, 0},        {0x2A, WPAD_BUTTON_B, 0},
        {0x29, WPAD_BUTTON_B, 0},    {0x1B, WPAD_BUTTON_2, 0},          {0x2C, WPAD_BUTTON_2, 0},
        {0x1D, WPAD_BUTTON_1, 0},    {0x13, WPAD_BUTTON_PLUS, 0},       {0x10, WPAD_BUTTON_MINUS, 0},
        {0x0B, WPAD_BUTTON_HOME, 0},
    };
    for (const Case& k : cases) {
        bool held[256] = {};
        held[k.key] = true;
        KPADStatus remote;
        InputSDLMapKeyboard(held, &remote);
        EXPECT_EQ(remote.dev_type, WPAD_DEV_CORE);
        EXPECT_EQ(remote.hold, k.button) << int(k.key);
        EXPECT_NEAR(RollDegrees(remote), k.roll, 0.5f) << int(k.key);
    }
    bool both[256] = {};
    both[0x4F] = both[0x50] = true;
    KPADStatus remote;
    InputSDLMapKeyboard(both, &remote);
    EXPECT_NEAR(RollDegrees(remote), 0.0f, 0.01f) << "both arrows held cancel out";
}

#if defined(ZYL_HAVE_SDL2)
// The back end itself, with a key pressed into SDL's queue: remote 0 is the
// keyboard's, the key seen from the next frame.
TEST(InputSDLMap, TheSdlBackEndMakesTheKeyboardRemoteZero)
{
    InputHostReset();
    if (!InputHostSetBackend(INPUT_HOST_SDL)) GTEST_SKIP() << "SDL's game-controller subsystem cannot start here";
    if (SDL_NumJoysticks() > 0) {
        InputHostReset();
        GTEST_SKIP() << "a game controller is plugged in: remote 0 is its";
    }
    SDL_Event press{};
    press.type = SDL_KEYDOWN;
    press.key.state = SDL_PRESSED;
    press.key.keysym.scancode = SDL_SCANCODE_X;
    ASSERT_EQ(SDL_PushEvent(&press), 1) << SDL_GetError();
    InputHostBeginFrame(0);
    KPADStatus samples[4];
    ASSERT_EQ(KPADRead(0, samples, 4), 1);
    EXPECT_EQ(samples[0].dev_type, WPAD_DEV_CORE);
    EXPECT_EQ(samples[0].hold, WPAD_BUTTON_2);
    EXPECT_EQ(samples[0].trig, WPAD_BUTTON_2);
    SDL_Event release = press;
    release.type = SDL_KEYUP;
    release.key.state = SDL_RELEASED;
    ASSERT_EQ(SDL_PushEvent(&release), 1);
    InputHostBeginFrame(1);
    ASSERT_EQ(KPADRead(0, samples, 4), 1);
    EXPECT_EQ(samples[0].hold, 0u);
    EXPECT_EQ(samples[0].release, WPAD_BUTTON_2);
    EXPECT_LT(KPADRead(1, samples, 4), 1) << "no remote 1 without a controller";
    InputHostReset();
}
#endif

}  // namespace
