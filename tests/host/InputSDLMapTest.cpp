// The SDL back end's controllers and keys as the console's devices: a
// controller is its remote with a classic controller (its sticks in
// proportion, its triggers analogue), and the keyboard is remote 0 alone in
// the wheel while no controller is on channel 0, its steering keys rolling
// it in and out over a fraction of a second; a key pressed and released
// between two frames is held for one. The window's mouse is remote 0's
// pointer over the picture, and its left button that remote's A.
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

TEST(InputSDLMap, AControllerIsItsRemoteWithAClassicControllerItsSticksAndTriggersAnalogue)
{
    InputSDLController c;
    c.a = c.start = c.rightShoulder = c.down = true;
    c.leftX = -0.5f, c.leftY = 0.25f, c.rightY = -1.0f;
    c.triggerRight = 1.0f;
    c.triggerLeft = 0.3f;  // short of the click
    KPADStatus remote;
    InputSDLMapController(c, &remote);
    EXPECT_EQ(remote.dev_type, WPAD_DEV_CLASSIC);
    EXPECT_EQ(remote.hold, 0u) << "the remote's own buttons are not pressed";
    EXPECT_EQ(remote.dpd_valid_fg, 0) << "nor does it point: the classic controller's stick moves the pointer";
    const KPADCLStatus& cl = remote.ex_status.cl;
    EXPECT_EQ(cl.hold, WPAD_CL_BUTTON_A | WPAD_CL_BUTTON_PLUS | WPAD_CL_TRIGGER_ZR | WPAD_CL_BUTTON_DOWN |
                           WPAD_CL_TRIGGER_R);
    EXPECT_FLOAT_EQ(cl.lstick.x, -0.5f);
    EXPECT_FLOAT_EQ(cl.lstick.y, 0.25f);
    EXPECT_FLOAT_EQ(cl.rstick.y, -1.0f);
    EXPECT_FLOAT_EQ(cl.ltrigger, 0.3f);
    EXPECT_FLOAT_EQ(cl.rtrigger, 1.0f);

    c = InputSDLController();
    c.b = c.x = c.y = c.back = c.guide = c.leftShoulder = c.left = c.right = c.up = true;
    InputSDLMapController(c, &remote);
    EXPECT_EQ(remote.ex_status.cl.hold, WPAD_CL_BUTTON_B | WPAD_CL_BUTTON_X | WPAD_CL_BUTTON_Y | WPAD_CL_BUTTON_MINUS |
                                            WPAD_CL_BUTTON_HOME | WPAD_CL_TRIGGER_ZL | WPAD_CL_BUTTON_LEFT |
                                            WPAD_CL_BUTTON_RIGHT | WPAD_CL_BUTTON_UP);
}

// Held, a steering key rolls the remote in over 18 frames (0.3 s) to a
// quarter turn; let go, it rolls back over 9; the other key first brings it
// back at that rate, then rolls it over the other way.
TEST(InputSDLMap, TheSteeringKeysRampTheRollInAndOut)
{
    bool held[256] = {};
    held[0x4F] = true;  // Right
    float roll = 0;
    roll = InputSDLSteerStep(roll, InputSDLSteerKeys(held));
    EXPECT_NEAR(roll, 1.0f / 18, 1e-6f) << "a one-frame tap steers a little";
    for (int i = 1; i < 9; ++i) roll = InputSDLSteerStep(roll, InputSDLSteerKeys(held));
    EXPECT_NEAR(roll, 0.5f, 1e-5f) << "half lock after 0.15 s";
    for (int i = 9; i < 18; ++i) roll = InputSDLSteerStep(roll, InputSDLSteerKeys(held));
    EXPECT_NEAR(roll, 1.0f, 1e-5f);
    roll = InputSDLSteerStep(roll, InputSDLSteerKeys(held));
    EXPECT_FLOAT_EQ(roll, 1.0f) << "no further than a quarter turn";

    held[0x4F] = false, held[0x50] = true;  // Left instead
    for (int i = 0; i < 9; ++i) roll = InputSDLSteerStep(roll, InputSDLSteerKeys(held));
    EXPECT_NEAR(roll, 0.0f, 1e-5f) << "level again in 9 frames";
    roll = InputSDLSteerStep(roll, InputSDLSteerKeys(held));
    EXPECT_NEAR(roll, -1.0f / 18, 1e-5f);
    held[0x4F] = true;  // both: let go
    roll = InputSDLSteerStep(roll, InputSDLSteerKeys(held));
    EXPECT_FLOAT_EQ(roll, 0.0f);

    KPADStatus remote;
    InputSDLMapKeyboard(held, 0.5f, &remote);
    EXPECT_NEAR(RollDegrees(remote), 45.0f, 0.01f);
    EXPECT_NEAR(Length(remote.acc), 1.0f, 1e-5f) << "one g, at rest";
}

TEST(InputSDLMap, TheKeysPlayTheRemoteAlone)
{
    struct Case {
        u8 key;
        u32 button;
        float steer;  // the steering keys' way
    };
    const Case cases[] = {
        {0x52, WPAD_BUTTON_UP, 0},   {0x51, WPAD_BUTTON_DOWN, 0},       {0x50, WPAD_BUTTON_LEFT, -1},
        {0x4F, WPAD_BUTTON_RIGHT, 1}, {0x28, WPAD_BUTTON_A, 0},         {0x2A, WPAD_BUTTON_B, 0},
        {0x29, WPAD_BUTTON_B, 0},    {0x1B, WPAD_BUTTON_2, 0},          {0x2C, WPAD_BUTTON_2, 0},
        {0x1D, WPAD_BUTTON_1, 0},    {0x13, WPAD_BUTTON_PLUS, 0},       {0x10, WPAD_BUTTON_MINUS, 0},
        {0x0B, WPAD_BUTTON_HOME, 0},
    };
    for (const Case& k : cases) {
        bool held[256] = {};
        held[k.key] = true;
        KPADStatus remote;
        InputSDLMapKeyboard(held, 0.0f, &remote);
        EXPECT_EQ(remote.dev_type, WPAD_DEV_CORE);
        EXPECT_EQ(remote.hold, k.button) << int(k.key);
        EXPECT_EQ(InputSDLSteerKeys(held), k.steer) << int(k.key);
    }
}

// Where the mouse is over a picture, kept in shape in its window or not.
TEST(InputSDLMap, TheMouseOverThePicturePointsWhereItIs)
{
    const struct {
        float x, y, w, h;
        bool over;
        float px, py;
    } cases[] = {
        {320, 240, 640, 480, true, 0.0f, 0.0f},   {0, 0, 640, 480, true, -1.0f, -1.0f},
        {640, 480, 640, 480, true, 1.0f, 1.0f},   {464, 120, 640, 480, true, 0.45f, -0.5f},
        {427, 240, 854, 480, true, 0.0f, 0.0f},   {-3, 240, 640, 480, false, 0.0f, 0.0f},
        {320, 500, 640, 480, false, 0.0f, 0.0f},  {10, 10, 0, 0, false, 0.0f, 0.0f},
    };
    for (const auto& c : cases) {
        const InputSDLMouse m = InputSDLMouseOver(c.x, c.y, c.w, c.h);
        EXPECT_EQ(m.over, c.over) << c.x << ", " << c.y << " of " << c.w;
        EXPECT_NEAR(m.x, c.px, 1e-5f) << c.x;
        EXPECT_NEAR(m.y, c.py, 1e-5f) << c.y;
    }

    // Laid over the keyboard's remote: the pointer and A join the keys'.
    bool held[256] = {};
    held[0x1B] = true;  // X: the button 2
    KPADStatus remote;
    InputSDLMapKeyboard(held, 0.0f, &remote);
    InputSDLMouse mouse = InputSDLMouseOver(464, 120, 640, 480);
    mouse.left = true;
    InputSDLMapMouse(mouse, &remote);
    EXPECT_EQ(remote.hold, WPAD_BUTTON_2 | WPAD_BUTTON_A);
    EXPECT_EQ(remote.dpd_valid_fg, 1);
    EXPECT_NEAR(remote.pos.x, 0.45f, 1e-5f);
    EXPECT_NEAR(remote.pos.y, -0.5f, 1e-5f);
    // Off the picture the pointer points nowhere.
    InputSDLMapKeyboard(held, 0.0f, &remote);
    InputSDLMapMouse(InputSDLMouseOver(700, 120, 640, 480), &remote);
    EXPECT_EQ(remote.dpd_valid_fg, 0);
    EXPECT_EQ(remote.hold, WPAD_BUTTON_2);
}

#if defined(ZYL_HAVE_SDL2)
// The back end itself, with keys pressed into SDL's queue between frames.
class InputSDLKeys : public ::testing::Test {
protected:
    void SetUp() override
    {
        InputHostReset();
        if (!InputHostSetBackend(INPUT_HOST_SDL)) GTEST_SKIP() << "SDL's game-controller subsystem cannot start here";
        if (SDL_NumJoysticks() > 0) GTEST_SKIP() << "a game controller is plugged in: remote 0 is its";
    }
    void TearDown() override { InputHostReset(); }

    static void Click(bool down)
    {
        SDL_Event e{};
        e.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
        e.button.button = SDL_BUTTON_LEFT;
        e.button.state = down ? SDL_PRESSED : SDL_RELEASED;
        ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError();
    }
    static void Key(SDL_Scancode code, bool down)
    {
        SDL_Event e{};
        e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
        e.key.state = down ? SDL_PRESSED : SDL_RELEASED;
        e.key.keysym.scancode = code;
        ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError();
    }
    // The next frame's remote 0.
    KPADStatus Frame()
    {
        InputHostBeginFrame(mFrame++);
        KPADStatus samples[4] = {};
        EXPECT_EQ(KPADRead(0, samples, 4), 1);
        return samples[0];
    }
    u32 mFrame = 0;
};

TEST_F(InputSDLKeys, TheKeyboardIsRemoteZeroFromTheNextFrame)
{
    Key(SDL_SCANCODE_X, true);
    KPADStatus r = Frame();
    EXPECT_EQ(r.dev_type, WPAD_DEV_CORE);
    EXPECT_EQ(r.hold, WPAD_BUTTON_2);
    EXPECT_EQ(r.trig, WPAD_BUTTON_2);
    Key(SDL_SCANCODE_X, false);
    r = Frame();
    EXPECT_EQ(r.hold, 0u);
    EXPECT_EQ(r.release, WPAD_BUTTON_2);
    KPADStatus other[4];
    EXPECT_LT(KPADRead(1, other, 4), 1) << "no remote 1 without a controller";
}

// A tap quicker than a frame is held for a frame, not lost; a key let go and
// pressed again within a frame is released for a frame and pressed in the
// next; so is a double tap between two frames.
TEST_F(InputSDLKeys, APressThatBeginsAndEndsBetweenTwoFramesIsNotLost)
{
    Key(SDL_SCANCODE_RETURN, true);
    Key(SDL_SCANCODE_RETURN, false);
    KPADStatus r = Frame();
    EXPECT_EQ(r.trig, WPAD_BUTTON_A);
    r = Frame();
    EXPECT_EQ(r.release, WPAD_BUTTON_A);
    EXPECT_EQ(Frame().hold, 0u);

    Key(SDL_SCANCODE_UP, true);
    EXPECT_EQ(Frame().trig, WPAD_BUTTON_UP);
    Key(SDL_SCANCODE_UP, false);
    Key(SDL_SCANCODE_UP, true);
    EXPECT_EQ(Frame().release, WPAD_BUTTON_UP);
    r = Frame();
    EXPECT_EQ(r.trig, WPAD_BUTTON_UP) << "the second press";
    Key(SDL_SCANCODE_UP, false);
    EXPECT_EQ(Frame().release, WPAD_BUTTON_UP);

    // Two taps between two frames: two presses, a frame each.
    for (int i = 0; i < 2; ++i) {
        Key(SDL_SCANCODE_DOWN, true);
        Key(SDL_SCANCODE_DOWN, false);
    }
    int presses = 0;
    for (int i = 0; i < 6; ++i) presses += (Frame().trig & WPAD_BUTTON_DOWN) != 0;
    EXPECT_EQ(presses, 2);
}

// The mouse's left button is remote 0's A: held while it is, and a click
// between two frames held for one, even once the window has emptied the queue.
TEST_F(InputSDLKeys, TheMousesLeftButtonIsRemoteZerosA)
{
    Click(true);
    KPADStatus r = Frame();
    EXPECT_EQ(r.hold, WPAD_BUTTON_A);
    EXPECT_EQ(r.trig, WPAD_BUTTON_A);
    EXPECT_EQ(Frame().hold, WPAD_BUTTON_A) << "still held";
    Click(false);
    EXPECT_EQ(Frame().release, WPAD_BUTTON_A);

    Click(true);
    Click(false);
    SDL_FlushEvents(SDL_MOUSEMOTION, SDL_MOUSEWHEEL);
    EXPECT_EQ(Frame().trig, WPAD_BUTTON_A);
    EXPECT_EQ(Frame().release, WPAD_BUTTON_A);
    EXPECT_EQ(Frame().hold, 0u);
}

// The steering keys roll the keyboard's remote frame by frame.
TEST_F(InputSDLKeys, HoldingASteeringKeyRollsTheRemoteInOverFrames)
{
    Key(SDL_SCANCODE_LEFT, true);
    const float first = RollDegrees(Frame());
    EXPECT_NEAR(first, -90.0f / kInputSDLRollInFrames, 0.01f);
    float roll = first;
    for (int i = 1; i < kInputSDLRollInFrames; ++i) roll = RollDegrees(Frame());
    EXPECT_NEAR(roll, -90.0f, 0.01f);
    Key(SDL_SCANCODE_LEFT, false);
    for (int i = 0; i < kInputSDLRollOutFrames; ++i) roll = RollDegrees(Frame());
    EXPECT_NEAR(roll, 0.0f, 0.01f);
}
#endif

}  // namespace
