// The SDL back end's mapping of controllers and keys to pads and remotes.
#include "host/input/InputSDLMap.h"

#include <cmath>
#include <cstring>

#include "host/input/InputHost.h"

namespace {

// Past half way an analogue trigger counts as a button.
constexpr float kTriggerPressed = 0.5f;

s8 Stick(float v, float range) { return static_cast<s8>(v * range); }

// The remote tilted as far as the stick leans, a full lean a quarter turn:
// rolled left and right (which steers) and pitched forward and back.
void Tilt(float x, float y, KPADStatus* remote)
{
    constexpr float kQuarterTurn = 1.5707963f;
    const float roll = x * kQuarterTurn, pitch = y * kQuarterTurn;
    remote->acc = {-std::sin(roll), -std::cos(roll) * std::cos(pitch), std::cos(roll) * std::sin(pitch)};
}

// USB usage codes of the keys played.
enum : u8 {
    kKeyB = 0x05, kKeyH = 0x0B, kKeyM = 0x10, kKeyP = 0x13, kKeyX = 0x1B, kKeyZ = 0x1D,
    kKey1 = 0x1E, kKey2 = 0x1F, kKeyReturn = 0x28, kKeyEscape = 0x29, kKeyBackspace = 0x2A, kKeySpace = 0x2C,
    kKeyRight = 0x4F, kKeyLeft = 0x50, kKeyDown = 0x51, kKeyUp = 0x52,
};

}  // namespace

void InputSDLMapController(const InputSDLController& c, PADStatus* pad, KPADStatus* remote)
{
    // GameCube pad: south A, east B, west X, north Y, start, right shoulder Z.
    std::memset(pad, 0, sizeof(*pad));
    u16 b = 0;
    if (c.left) b |= PAD_BUTTON_LEFT;
    if (c.right) b |= PAD_BUTTON_RIGHT;
    if (c.down) b |= PAD_BUTTON_DOWN;
    if (c.up) b |= PAD_BUTTON_UP;
    if (c.rightShoulder) b |= PAD_TRIGGER_Z;
    if (c.a) b |= PAD_BUTTON_A;
    if (c.b) b |= PAD_BUTTON_B;
    if (c.x) b |= PAD_BUTTON_X;
    if (c.y) b |= PAD_BUTTON_Y;
    if (c.start) b |= PAD_BUTTON_START;
    if (c.triggerLeft > 0.9f) b |= PAD_TRIGGER_L;
    if (c.triggerRight > 0.9f) b |= PAD_TRIGGER_R;
    pad->button = b;
    pad->stickX = Stick(c.leftX, 100.0f);
    pad->stickY = Stick(c.leftY, 100.0f);
    pad->substickX = Stick(c.rightX, 80.0f);
    pad->substickY = Stick(c.rightY, 80.0f);
    pad->triggerLeft = static_cast<u8>(c.triggerLeft * 255.0f);
    pad->triggerRight = static_cast<u8>(c.triggerRight * 255.0f);
    pad->err = PAD_ERR_NONE;

    // The remote alone: A, B; X is 1 and Y is 2, and so are the left and
    // right triggers (brake and throttle in the wheel); start plus, back
    // minus, guide home. Either stick tilts the remote, the one leant
    // further; the right stick also moves the pointer.
    InputHostNeutralRemote(remote, WPAD_DEV_CORE);
    u32 h = 0;
    if (c.left) h |= WPAD_BUTTON_LEFT;
    if (c.right) h |= WPAD_BUTTON_RIGHT;
    if (c.down) h |= WPAD_BUTTON_DOWN;
    if (c.up) h |= WPAD_BUTTON_UP;
    if (c.a) h |= WPAD_BUTTON_A;
    if (c.b) h |= WPAD_BUTTON_B;
    if (c.x || c.triggerLeft > kTriggerPressed) h |= WPAD_BUTTON_1;
    if (c.y || c.triggerRight > kTriggerPressed) h |= WPAD_BUTTON_2;
    if (c.start) h |= WPAD_BUTTON_PLUS;
    if (c.back) h |= WPAD_BUTTON_MINUS;
    if (c.guide) h |= WPAD_BUTTON_HOME;
    remote->hold = h;
    const bool leftLeans = c.leftX * c.leftX + c.leftY * c.leftY > c.rightX * c.rightX + c.rightY * c.rightY;
    Tilt(leftLeans ? c.leftX : c.rightX, leftLeans ? c.leftY : c.rightY, remote);
    remote->pos = {c.rightX, -c.rightY};
    remote->dpd_valid_fg = 1;
}

void InputSDLMapKeyboard(const bool (&held)[256], KPADStatus* remote)
{
    // Arrows the D-pad (menus), left and right also tilting the remote (the
    // wheel's steering); Return A, Backspace or Escape B; X or Space the
    // throttle (2), Z the brake (1), the digits 1 and 2 too; B also B;
    // P plus, M minus, H home.
    InputHostNeutralRemote(remote, WPAD_DEV_CORE);
    struct Key {
        u8 code;
        u32 button;
    };
    static constexpr Key kKeys[] = {
        {kKeyUp, WPAD_BUTTON_UP},       {kKeyDown, WPAD_BUTTON_DOWN}, {kKeyLeft, WPAD_BUTTON_LEFT},
        {kKeyRight, WPAD_BUTTON_RIGHT}, {kKeyReturn, WPAD_BUTTON_A},  {kKeyBackspace, WPAD_BUTTON_B},
        {kKeyEscape, WPAD_BUTTON_B},    {kKeyB, WPAD_BUTTON_B},       {kKeyX, WPAD_BUTTON_2},
        {kKeySpace, WPAD_BUTTON_2},     {kKey2, WPAD_BUTTON_2},       {kKeyZ, WPAD_BUTTON_1},
        {kKey1, WPAD_BUTTON_1},         {kKeyP, WPAD_BUTTON_PLUS},    {kKeyM, WPAD_BUTTON_MINUS},
        {kKeyH, WPAD_BUTTON_HOME},
    };
    u32 h = 0;
    for (const Key& k : kKeys)
        if (held[k.code]) h |= k.button;
    remote->hold = h;
    // Both arrows held cancel out, as a stick cannot lean both ways.
    const float tilt = (held[kKeyRight] ? 1.0f : 0.0f) - (held[kKeyLeft] ? 1.0f : 0.0f);
    Tilt(tilt, 0.0f, remote);
}
