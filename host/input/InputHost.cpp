// The input host's device tables, its controls and the console's remote,
// pad and keyboard calls over them.
#include "host/input/InputHostInternal.h"

#include <cmath>
#include <cstring>

#include "host/os/OSReport.h"

namespace {

// The one record behind the calls below: back ends and injection fill each device's next state,
// publishing copies it to status, and the console calls read status. Reach it through
// InputHostGetState, since all-zero memory is not yet a valid start state.
InputHostState gState;
bool gStateReady = false;
// Start-up's input frames so far, and whether frame 0 has begun (start-up is over).
u32 gStartupFrames = 0;
bool gMainFramesBegun = false;

// Zeroing alone gives no back end, no keyboard library, motors and pointing off. The loops then
// set what must not be zero in an absent device.
void ResetState()
{
    std::memset(&gState, 0, sizeof(gState));
    for (s32 c = 0; c < WPAD_MAX_CONTROLLERS; ++c) {
        InputHostNeutralRemote(&gState.remotes[c].status, WPAD_DEV_NOT_FOUND);
        gState.remotes[c].status.wpad_err = static_cast<s8>(WPAD_ERR_NO_CONTROLLER);
        gState.remotes[c].next = gState.remotes[c].status;
        // A battery left at zero would be reported as nearly empty.
        gState.remotes[c].battery = 4;
    }
    for (s32 c = 0; c < PAD_MAX_CONTROLLERS; ++c) {
        gState.pads[c].status.err = PAD_ERR_NO_CONTROLLER;
        gState.pads[c].next.err = PAD_ERR_NO_CONTROLLER;
    }
    gStateReady = true;
}

bool ValidRemote(s32 chan) { return chan >= 0 && chan < WPAD_MAX_CONTROLLERS; }
bool ValidPad(s32 chan) { return chan >= 0 && chan < PAD_MAX_CONTROLLERS; }

// Works out the edges from the hold bits before and after: old hold 0x5 and new hold 0x6 give trig
// 0x2 and release 0x1. The trig and release a back end left in next are overwritten.
void PublishRemote(InputHostRemote& r)
{
    // The old bits must be saved before status is replaced. An absent remote counts as holding
    // nothing, so buttons already down when it appears are reported as pressed.
    const u32 oldHold = r.present ? r.status.hold : 0;
    const bool oldClassic = r.present && (r.status.dev_type == WPAD_DEV_CLASSIC || r.status.dev_type == WPAD_DEV_MPLS_CLASSIC);
    const u32 oldClHold = oldClassic ? r.status.ex_status.cl.hold : 0;
    r.present = r.nextPresent;
    // A remote that goes away reads as neutral, with no release for the buttons it held.
    if (!r.present) {
        InputHostNeutralRemote(&r.status, WPAD_DEV_NOT_FOUND);
        r.status.wpad_err = static_cast<s8>(WPAD_ERR_NO_CONTROLLER);
        return;
    }
    r.status = r.next;
    r.status.wpad_err = static_cast<s8>(WPAD_ERR_NONE);
    r.status.trig = r.status.hold & ~oldHold;
    r.status.release = oldHold & ~r.status.hold;
    if (r.status.dev_type == WPAD_DEV_CLASSIC || r.status.dev_type == WPAD_DEV_MPLS_CLASSIC) {
        KPADCLStatus& cl = r.status.ex_status.cl;
        cl.trig = cl.hold & ~oldClHold;
        cl.release = oldClHold & ~cl.hold;
    }
}

void PublishPad(InputHostPad& p)
{
    p.status = p.next;
    // Whatever next still holds, an absent pad shows centred sticks and no buttons.
    if (p.status.err == PAD_ERR_NO_CONTROLLER) {
        std::memset(&p.status, 0, sizeof(p.status));
        p.status.err = PAD_ERR_NO_CONTROLLER;
    }
}

// The character a key gives under the modifier state, 0 when none.
u16 KeyUnicode(u8 hid, KBDModState mods)
{
    if (hid >= 4 && hid <= 29) {
        // Shift and Caps Lock cancel each other. With just one of them on, key 6 gives 'A' + 2 =
        // 'C'; with both or neither it gives 'c'.
        const bool upper = ((mods & KBD_MS_SHIFT) != 0) != ((mods & KBD_MS_CAPS_LOCK) != 0);
        return static_cast<u16>((upper ? 'A' : 'a') + (hid - 4));
    }
    // Digits ignore Shift. Zero has its own case because its key follows 9, while its character
    // comes before '1'.
    if (hid >= 30 && hid <= 38) return static_cast<u16>('1' + (hid - 30));
    if (hid == 39) return '0';
    if (hid == 40) return '\r';
    if (hid == 44) return ' ';
    if (hid == 71) return KBK_Scroll_Lock;
    return 0;
}

// The modifier bit of keys 224 to 231 (left and right alike).
KBDModState ModifierBit(u8 hid)
{
    static const KBDModState kBits[4] = {KBD_MS_CTRL, KBD_MS_SHIFT, KBD_MS_ALT, KBD_MS_GUI};
    // The usage codes run through four left keys, then the same four on the right, so the low two
    // bits choose the modifier: 229 - 224 = 5, and 5 & 3 = 1, which is Shift.
    return hid >= 224 && hid <= 231 ? kBits[(hid - 224) & 3] : 0;
}

}  // namespace

// Sets up the state on first use, so no call here depends on an init call having come first.
InputHostState& InputHostGetState()
{
    if (!gStateReady) ResetState();
    return gState;
}

void InputHostNeutralRemote(KPADStatus* status, u8 devType)
{
    std::memset(status, 0, sizeof(*status));
    status->acc = {0.0f, -1.0f, 0.0f};
    status->acc_value = 1.0f;
    status->horizon = {1.0f, 0.0f};
    status->dist = 1.0f;
    status->dev_type = devType;
    status->ex_status.fs.acc = {0.0f, -1.0f, 0.0f};
    status->ex_status.fs.acc_value = 1.0f;
    status->mpls.dir.X = {1.0f, 0.0f, 0.0f};
    status->mpls.dir.Y = {0.0f, 1.0f, 0.0f};
    status->mpls.dir.Z = {0.0f, 0.0f, 1.0f};
    // Takes back the fs values written above, so a classic record starts with its whole ex_status
    // zero.
    if (devType == WPAD_DEV_CLASSIC || devType == WPAD_DEV_MPLS_CLASSIC) {
        std::memset(&status->ex_status, 0, sizeof(status->ex_status));
    }
}

bool InputHostSetBackend(InputHostBackend backend)
{
    InputHostState& s = InputHostGetState();
    // The running SDL back end is stopped before another takes over. Choosing SDL while it already
    // runs neither stops nor restarts it.
    if (s.backend == INPUT_HOST_SDL && backend != INPUT_HOST_SDL) InputSDLStop();
    bool ok = true;
    if (backend == INPUT_HOST_SDL && s.backend != INPUT_HOST_SDL) {
        ok = InputSDLStart();
        if (!ok) backend = INPUT_HOST_NONE;
    }
    // Recorded before the keyboard changes, because that step may call the game's attach or detach
    // callback, which then sees the new back end.
    s.backend = backend;
    // The script and SDL back ends have a keyboard on channel 0.
    InputHostSetKeyboard(0, backend != INPUT_HOST_NONE);
    return ok;
}

InputHostBackend InputHostGetBackend() { return InputHostGetState().backend; }

namespace {

// The order matters: the back end fills the next states, publishing makes them visible, and only
// then are information requests answered, from this frame's state.
void BeginFrame(u32 frame, bool startup)
{
    InputHostState& s = InputHostGetState();
    if (s.backend == INPUT_HOST_SCRIPT) InputScriptApply(frame, startup);
    if (s.backend == INPUT_HOST_SDL) InputSDLPoll();
    InputHostPublishAll();
    for (s32 c = 0; c < WPAD_MAX_CONTROLLERS; ++c) {
        InputHostRemote& r = s.remotes[c];
        if (r.infoCallback == nullptr) continue;
        WPADCallback callback = r.infoCallback;
        // Cleared before the call, so the callback may ask again for the same remote without
        // getting WPAD_ERR_BUSY; that new request is answered next frame.
        r.infoCallback = nullptr;
        // Stays the answer when the remote went away after the request; infoOut is then left
        // untouched.
        s32 result = WPAD_ERR_NO_CONTROLLER;
        if (r.present) {
            std::memset(r.infoOut, 0, sizeof(*r.infoOut));
            r.infoOut->dpd = r.dpd;
            r.infoOut->attach = r.status.dev_type != WPAD_DEV_CORE;
            r.infoOut->battery = r.battery;
            // Level 1 is low only; level 0 is both low and nearly empty.
            r.infoOut->lowBat = r.battery <= 1;
            r.infoOut->nearempty = r.battery == 0;
            r.infoOut->led = static_cast<u8>(1u << c);
            result = WPAD_ERR_NONE;
        }
        callback(c, result);
    }
}

}  // namespace

void InputHostBeginFrame(u32 frame)
{
    // Set first, so a start-up frame requested from a callback during this frame does nothing.
    gMainFramesBegun = true;
    BeginFrame(frame, false);
}

void InputHostRestartFrames()
{
    gStartupFrames = 0;
    gMainFramesBegun = false;
}

void InputHostBeginStartupFrame()
{
    if (gMainFramesBegun) return;
    BeginFrame(gStartupFrames++, true);
}

// Publishing again with unchanged next states clears a remote's trig and release, as old and new
// hold are then equal. Keyboards have no next state; their changes take effect at once.
void InputHostPublishAll()
{
    InputHostState& s = InputHostGetState();
    for (InputHostRemote& r : s.remotes) PublishRemote(r);
    for (InputHostPad& p : s.pads) PublishPad(p);
}

void InputHostReset()
{
    // SDL has to stop while the state still names it as the back end. The reset then drops the
    // keyboard callbacks without delivering a detach.
    if (gStateReady && gState.backend == INPUT_HOST_SDL) InputSDLStop();
    InputScriptClear();
    ResetState();
    InputHostRestartFrames();
}

void InputHostSetRemote(s32 chan, const KPADStatus* status)
{
    if (!ValidRemote(chan)) return;
    InputHostRemote& r = InputHostGetState().remotes[chan];
    r.nextPresent = status != nullptr;
    if (status != nullptr) r.next = *status;
    // Lets the SDL back end drive this channel again after the game had disconnected it.
    r.dropped = false;
    // Publishing at once makes the press visible before the next frame. If next stays the same,
    // that frame's publish shows the button held but no longer in trig.
    PublishRemote(r);
}

void InputHostSetPad(s32 chan, const PADStatus* status)
{
    if (!ValidPad(chan)) return;
    InputHostPad& p = InputHostGetState().pads[chan];
    if (status != nullptr) {
        p.next = *status;
        // The caller's err is ignored: a record means present, and only null makes the pad absent.
        p.next.err = PAD_ERR_NONE;
    } else {
        std::memset(&p.next, 0, sizeof(p.next));
        p.next.err = PAD_ERR_NO_CONTROLLER;
    }
    PublishPad(p);
}

void InputHostSetKeyboard(u8 chan, bool attached)
{
    InputHostState& s = InputHostGetState();
    // Setting the state it already has delivers no second event.
    if (chan >= KBD_MAX_CHANNELS || s.keyboards[chan].attached == attached) return;
    s.keyboards[chan].attached = attached;
    // Before KBDInit the change is only recorded; KBDInit then reports the keyboards already
    // attached.
    if (!s.kbdInitialized) return;
    KBDDevEvent event{chan};
    KBDDevCallback callback = attached ? s.kbdAttach : s.kbdDetach;
    if (callback != nullptr) callback(&event);
}

void InputHostInjectKey(u8 chan, u8 hid, KBDKeyMode mode)
{
    InputHostState& s = InputHostGetState();
    // Keys injected before the library runs are dropped and leave the modifier state unchanged.
    if (chan >= KBD_MAX_CHANNELS || !s.kbdInitialized) return;
    InputHostKeyboard& k = s.keyboards[chan];
    // The game gets the attach event before the first key of a keyboard.
    if (!k.attached) InputHostSetKeyboard(chan, true);
    if (mode == KBD_KM_DOWN) {
        k.modState |= ModifierBit(hid);
        // Locks flip on the first press only; repeats and the release leave them alone, so holding
        // the key does not toggle it back and forth.
        if (hid == 57) k.modState ^= KBD_MS_CAPS_LOCK;
        if (hid == 83) k.modState ^= KBD_MS_NUM_LOCK;
        if (hid == 71) k.modState ^= KBD_MS_SCROLL_LOCK;
    } else if (mode == KBD_KM_NULL) {
        k.modState &= ~ModifierBit(hid);
    }
    KBDKeyEvent event{};
    event.channel = chan;
    event.hid = hid;
    event.mode = mode;
    // Taken after the update, so the press of Shift itself already carries the Shift bit.
    event.modState = k.modState;
    event.unicode = KeyUnicode(hid, k.modState);
    if (s.kbdKey != nullptr) s.kbdKey(&event);
}

void InputHostSetBattery(s32 chan, u8 level)
{
    if (ValidRemote(chan)) InputHostGetState().remotes[chan].battery = level > 4 ? 4 : level;
}

void InputHostSetHidOpenBusy(u32 count) { InputHostGetState().hidBusy = count; }

bool WPADHostIsMotorOn(s32 chan) { return ValidRemote(chan) && InputHostGetState().remotes[chan].motor; }
bool KPADHostIsDPDEnabled(s32 chan) { return ValidRemote(chan) && InputHostGetState().remotes[chan].dpd; }
bool PADHostIsMotorOn(s32 chan) { return ValidPad(chan) && InputHostGetState().pads[chan].motor; }
u32 InputHostPadResetCount(s32 chan) { return ValidPad(chan) ? InputHostGetState().pads[chan].resets : 0; }
u8 KBDHostGetLeds(u8 chan) { return chan < KBD_MAX_CHANNELS ? InputHostGetState().keyboards[chan].leds : 0; }

// --- remote ------------------------------------------------------------------

namespace {
WPADAlloc gWpadAlloc = nullptr;
WPADFree gWpadFree = nullptr;
}  // namespace

void WPADRegisterAllocator(WPADAlloc alloc, WPADFree free)
{
    // The host's remote library keeps no buffers of its own; the allocator
    // is kept so that it is registered as on the console.
    gWpadAlloc = alloc;
    gWpadFree = free;
}

// Only makes sure the state exists; devices set earlier are kept.
void KPADInit() { InputHostGetState(); }

s32 WPADProbe(s32 chan, u32* type)
{
    if (!ValidRemote(chan)) return WPAD_ERR_INVALID;
    const InputHostRemote& r = InputHostGetState().remotes[chan];
    // The type is written for an absent remote too, but not for an invalid channel.
    if (type != nullptr) *type = r.present ? r.status.dev_type : WPAD_DEV_NOT_FOUND;
    return r.present ? WPAD_ERR_NONE : WPAD_ERR_NO_CONTROLLER;
}

// Gives at most one sample, however long the array. Reading again before the next publish returns
// the same sample, with the same trig bits.
s32 KPADRead(s32 chan, KPADStatus* samples, u32 length)
{
    if (!ValidRemote(chan) || samples == nullptr || length == 0) return 0;
    const InputHostRemote& r = InputHostGetState().remotes[chan];
    if (!r.present) return 0;
    samples[0] = r.status;
    // Only the caller's copy is changed, so turning pointing on shows the pointer without waiting
    // for a new frame.
    if (!r.dpd) samples[0].dpd_valid_fg = 0;
    return 1;
}

void WPADDisconnect(s32 chan)
{
    if (!ValidRemote(chan)) return;
    InputHostRemote& r = InputHostGetState().remotes[chan];
    r.nextPresent = false;
    // Without this mark the SDL back end would bring the remote back at its next poll.
    r.dropped = true;
    r.motor = false;
    PublishRemote(r);
}

void WPADControlMotor(s32 chan, u32 command)
{
    if (ValidRemote(chan)) InputHostGetState().remotes[chan].motor = command == WPAD_MOTOR_RUMBLE;
}

s32 WPADControlDpd(s32 chan, u32 command, WPADCallback callback)
{
    if (!ValidRemote(chan)) return WPAD_ERR_INVALID;
    InputHostRemote& r = InputHostGetState().remotes[chan];
    // Kept for an absent remote too, so the setting is in force when it connects.
    r.dpd = command != WPAD_DPD_OFF;
    const s32 result = r.present ? WPAD_ERR_NONE : WPAD_ERR_NO_CONTROLLER;
    // Called before this function returns, unlike the completion of WPADGetInfoAsync.
    if (callback != nullptr) callback(chan, result);
    return result;
}

void KPADEnableDPD(s32 chan) { WPADControlDpd(chan, WPAD_DPD_STANDARD, nullptr); }
void KPADDisableDPD(s32 chan) { WPADControlDpd(chan, WPAD_DPD_OFF, nullptr); }

// Only files the request; BeginFrame answers it, so `info` must stay valid until then. A non-null
// infoCallback marks the request as pending, one per remote. When an error is returned, the
// callback is not called.
s32 WPADGetInfoAsync(s32 chan, WPADInfo* info, WPADCallback callback)
{
    if (!ValidRemote(chan) || info == nullptr) return WPAD_ERR_INVALID;
    InputHostRemote& r = InputHostGetState().remotes[chan];
    if (!r.present) return WPAD_ERR_NO_CONTROLLER;
    if (r.infoCallback != nullptr) return WPAD_ERR_BUSY;
    // A request without completion still has to be answered; use a no-op.
    r.infoOut = info;
    r.infoCallback = callback != nullptr ? callback : [](s32, s32) {};
    return WPAD_ERR_NONE;
}

// --- GameCube pad ----------------------------------------------------------------

BOOL PADInit()
{
    InputHostGetState();
    return TRUE;
}

// Fills an entry for every channel, so the array needs PAD_MAX_CONTROLLERS of them. Channel 0 is
// the highest bit of the mask and later channels move right.
u32 PADRead(PADStatus* status)
{
    u32 mask = 0;
    for (s32 c = 0; c < PAD_MAX_CONTROLLERS; ++c) {
        status[c] = InputHostGetState().pads[c].status;
        if (status[c].err == PAD_ERR_NONE) mask |= PAD_CHAN0_BIT >> c;
    }
    return mask;
}

void PADClamp(PADStatus* status)
{
    auto clamp = [](s8& v, s8 limit) {
        if (v > limit) v = limit;
        // The negative side is held to the same limit, so -128 becomes -limit.
        if (v < -limit) v = static_cast<s8>(-limit);
    };
    for (s32 c = 0; c < PAD_MAX_CONTROLLERS; ++c) {
        if (status[c].err != PAD_ERR_NONE) continue;
        clamp(status[c].stickX, PAD_HOST_STICK_MAX);
        clamp(status[c].stickY, PAD_HOST_STICK_MAX);
        clamp(status[c].substickX, PAD_HOST_SUBSTICK_MAX);
        clamp(status[c].substickY, PAD_HOST_SUBSTICK_MAX);
    }
}

BOOL PADReset(u32 mask)
{
    for (s32 c = 0; c < PAD_MAX_CONTROLLERS; ++c) {
        // A reset is only counted; the pad's published state does not change.
        if ((mask & (PAD_CHAN0_BIT >> c)) != 0) ++InputHostGetState().pads[c].resets;
    }
    return TRUE;
}

void PADControlMotor(s32 chan, u32 command)
{
    if (ValidPad(chan)) InputHostGetState().pads[chan].motor = command == PAD_MOTOR_RUMBLE;
}

void PADControlAllMotors(const u32* commands)
{
    for (s32 c = 0; c < PAD_MAX_CONTROLLERS; ++c) PADControlMotor(c, commands[c]);
}

// --- keyboard and USB host -------------------------------------------------------------

KBDEc KBDInit(void* memory, KBDDevCallback attach, KBDDevCallback detach, KBDKeyCallback key)
{
    // The memory is checked for null but not otherwise used.
    if (memory == nullptr) return KBD_ERR_BAD_VALUE;
    InputHostState& s = InputHostGetState();
    s.kbdAttach = attach;
    s.kbdDetach = detach;
    s.kbdKey = key;
    // Set before the attach calls, so a key injected from within the callback is delivered.
    s.kbdInitialized = true;
    for (u8 c = 0; c < KBD_MAX_CHANNELS; ++c) {
        if (!s.keyboards[c].attached || attach == nullptr) continue;
        KBDDevEvent event{c};
        attach(&event);
    }
    return KBD_SUCCESS;
}

// The region calls change nothing: KeyUnicode has a single layout.
KBDEc KBDInitRegionUS() { return KBD_SUCCESS; }
KBDEc KBDInitRegionJP() { return KBD_SUCCESS; }
KBDEc KBDInitRegionEU() { return KBD_SUCCESS; }

KBDEc KBDGetModState(u8 channel, KBDModState* state)
{
    if (channel >= KBD_MAX_CHANNELS || state == nullptr) return KBD_ERR_BAD_VALUE;
    *state = InputHostGetState().keyboards[channel].modState;
    return KBD_SUCCESS;
}

KBDEc KBDSetModState(u8 channel, KBDModState state)
{
    if (channel >= KBD_MAX_CHANNELS) return KBD_ERR_BAD_VALUE;
    // Replaces all the bits, locks included; later key events build on this value.
    InputHostGetState().keyboards[channel].modState = state;
    return KBD_SUCCESS;
}

KBDEc KBDSetLedsRetry(u8 channel, u8 leds)
{
    if (channel >= KBD_MAX_CHANNELS) return KBD_ERR_BAD_VALUE;
    // Only the low three bits are kept, so 0xFF is stored as 7.
    InputHostGetState().keyboards[channel].leds = leds & 7;
    return KBD_SUCCESS;
}

s32 HIDOpenAsync(void* memory, HIDClientCallback callback, u32 context)
{
    if (memory == nullptr) return KBD_ERR_BAD_VALUE;
    InputHostState& s = InputHostGetState();
    // With a count of 2, two calls answer busy without calling back, and the third succeeds,
    // calling back before it returns.
    if (s.hidBusy > 0) {
        --s.hidBusy;
        return HID_ERR_BUSY;
    }
    if (callback != nullptr) callback(HID_ERR_NONE, context);
    return HID_ERR_NONE;
}
