// The SDL back end's mapping of controllers and keys to remotes.
#include "host/input/InputSDLMap.h"

#include <cmath>

#include "host/input/InputHost.h"

namespace {

// Past this an analogue trigger clicks as the classic controller's does.
constexpr float kTriggerClick = 0.9f;

// USB usage codes of the keys played.
enum : u8 {
    kKeyB = 0x05, kKeyH = 0x0B, kKeyM = 0x10, kKeyP = 0x13, kKeyX = 0x1B, kKeyZ = 0x1D,
    kKey1 = 0x1E, kKey2 = 0x1F, kKeyReturn = 0x28, kKeyEscape = 0x29, kKeyBackspace = 0x2A, kKeySpace = 0x2C,
    kKeyRight = 0x4F, kKeyLeft = 0x50, kKeyDown = 0x51, kKeyUp = 0x52,
};

float Towards(float from, float to, float step)
{
    if (from < to) return from + step < to ? from + step : to;
    return from - step > to ? from - step : to;
}

}  // namespace

void InputSDLMapController(const InputSDLController& c, KPADStatus* remote)
{
    InputHostNeutralRemote(remote, WPAD_DEV_CLASSIC);
    KPADCLStatus& cl = remote->ex_status.cl;
    struct Button {
        bool held;
        u32 bit;
    };
    const Button buttons[] = {
        {c.a, WPAD_CL_BUTTON_A},       {c.b, WPAD_CL_BUTTON_B},         {c.x, WPAD_CL_BUTTON_X},
        {c.y, WPAD_CL_BUTTON_Y},       {c.start, WPAD_CL_BUTTON_PLUS},  {c.back, WPAD_CL_BUTTON_MINUS},
        {c.guide, WPAD_CL_BUTTON_HOME}, {c.leftShoulder, WPAD_CL_TRIGGER_ZL}, {c.rightShoulder, WPAD_CL_TRIGGER_ZR},
        {c.up, WPAD_CL_BUTTON_UP},     {c.down, WPAD_CL_BUTTON_DOWN},   {c.left, WPAD_CL_BUTTON_LEFT},
        {c.right, WPAD_CL_BUTTON_RIGHT}, {c.triggerLeft > kTriggerClick, WPAD_CL_TRIGGER_L},
        {c.triggerRight > kTriggerClick, WPAD_CL_TRIGGER_R},
    };
    for (const Button& b : buttons)
        if (b.held) cl.hold |= b.bit;
    cl.lstick = {c.leftX, c.leftY};
    cl.rstick = {c.rightX, c.rightY};
    cl.ltrigger = c.triggerLeft;
    cl.rtrigger = c.triggerRight;
}

float InputSDLSteerKeys(const bool (&held)[256])
{
    // Both held cancel out, as a stick cannot lean both ways.
    return (held[kKeyRight] ? 1.0f : 0.0f) - (held[kKeyLeft] ? 1.0f : 0.0f);
}

float InputSDLSteerStep(float roll, float keys)
{
    if (std::fabs(roll) < 1e-4f) roll = 0.0f;  // the steps' rounding left over at level
    // Rolled further the way the keys ask: in at the slow rate; any other
    // way (let go, or the other key) back towards level at the fast one.
    const bool further = keys != 0.0f && (roll == 0.0f || (roll > 0.0f) == (keys > 0.0f));
    if (further) return Towards(roll, keys, 1.0f / kInputSDLRollInFrames);
    return Towards(roll, 0.0f, 1.0f / kInputSDLRollOutFrames);
}

void InputSDLMapKeyboard(const bool (&held)[256], float roll, KPADStatus* remote)
{
    // Arrows the D-pad (menus; in a race up looks back, down changes the
    // camera), left and right also rolling the remote (the wheel's
    // steering); Return A (nitrous), Backspace, Escape or B the button B
    // (handbrake); X, Space or 2 the throttle (2), Z or 1 the brake (1);
    // P plus (pause), M minus (reset), H home.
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
    // Rolled about its long axis, lying otherwise flat: one g throughout.
    constexpr float kQuarterTurn = 1.5707963f;
    const float a = roll * kQuarterTurn;
    remote->acc = {-std::sin(a), -std::cos(a), 0.0f};
}

InputSDLMouse InputSDLMouseOver(float x, float y, float w, float h)
{
    InputSDLMouse m;
    if (w <= 0.0f || h <= 0.0f) return m;
    m.x = 2.0f * x / w - 1.0f;
    m.y = 2.0f * y / h - 1.0f;
    // Over the bars round a picture kept in shape the pointer points off it.
    m.over = m.x >= -1.0f && m.x <= 1.0f && m.y >= -1.0f && m.y <= 1.0f;
    if (!m.over) m.x = m.y = 0.0f;
    return m;
}

void InputSDLMapMouse(const InputSDLMouse& m, KPADStatus* remote)
{
    if (m.left) remote->hold |= WPAD_BUTTON_A;
    if (!m.over) return;
    remote->pos = {m.x, m.y};
    remote->dpd_valid_fg = 1;
}
