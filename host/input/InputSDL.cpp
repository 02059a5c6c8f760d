// The SDL2 back end of the input host: the keyboard (SDL scancodes are the
// USB usage codes the keyboard library reports) and up to four game
// controllers, each read as the GameCube pad and the remote (with nunchuk)
// of its channel. Without SDL2 in the build the back end cannot start.
#include "host/input/InputHostInternal.h"

#include "host/os/OSReport.h"

#if defined(ZYL_HAVE_SDL2)

#include <SDL.h>

#include <cstring>

namespace {

SDL_GameController* gControllers[PAD_MAX_CONTROLLERS];
bool gStarted = false;

void OpenControllers()
{
    for (int i = 0, chan = 0; i < SDL_NumJoysticks() && chan < PAD_MAX_CONTROLLERS; ++i) {
        if (!SDL_IsGameController(i)) continue;
        while (chan < PAD_MAX_CONTROLLERS && gControllers[chan] != nullptr) ++chan;
        if (chan >= PAD_MAX_CONTROLLERS) break;
        SDL_GameController* pad = SDL_GameControllerOpen(i);
        bool known = false;
        for (SDL_GameController* c : gControllers) known = known || c == pad;
        if (pad != nullptr && !known) gControllers[chan] = pad;
    }
}

void CloseControllers()
{
    for (SDL_GameController*& c : gControllers) {
        if (c != nullptr) SDL_GameControllerClose(c);
        c = nullptr;
    }
}

float Axis(SDL_GameController* c, SDL_GameControllerAxis axis)
{
    const float v = SDL_GameControllerGetAxis(c, axis) / 32767.0f;
    return v < -1.0f ? -1.0f : (v > 1.0f ? 1.0f : v);
}

bool Button(SDL_GameController* c, SDL_GameControllerButton button)
{
    return SDL_GameControllerGetButton(c, button) != 0;
}

s8 Stick(float v, float range) { return static_cast<s8>(v * range); }

void ReadController(s32 chan, SDL_GameController* c)
{
    InputHostState& s = InputHostGetState();
    InputHostPad& pad = s.pads[chan];
    InputHostRemote& remote = s.remotes[chan];
    if (c == nullptr || !SDL_GameControllerGetAttached(c)) {
        std::memset(&pad.next, 0, sizeof(pad.next));
        pad.next.err = PAD_ERR_NO_CONTROLLER;
        remote.nextPresent = false;
        remote.dropped = false;
        return;
    }
    const float lx = Axis(c, SDL_CONTROLLER_AXIS_LEFTX), ly = -Axis(c, SDL_CONTROLLER_AXIS_LEFTY);
    const float rx = Axis(c, SDL_CONTROLLER_AXIS_RIGHTX), ry = -Axis(c, SDL_CONTROLLER_AXIS_RIGHTY);
    const float lt = Axis(c, SDL_CONTROLLER_AXIS_TRIGGERLEFT), rt = Axis(c, SDL_CONTROLLER_AXIS_TRIGGERRIGHT);
    const bool up = Button(c, SDL_CONTROLLER_BUTTON_DPAD_UP), down = Button(c, SDL_CONTROLLER_BUTTON_DPAD_DOWN);
    const bool left = Button(c, SDL_CONTROLLER_BUTTON_DPAD_LEFT), right = Button(c, SDL_CONTROLLER_BUTTON_DPAD_RIGHT);

    // GameCube pad: south A, east B, west X, north Y, start, right shoulder Z.
    PADStatus& p = pad.next;
    std::memset(&p, 0, sizeof(p));
    u16 b = 0;
    if (left) b |= PAD_BUTTON_LEFT;
    if (right) b |= PAD_BUTTON_RIGHT;
    if (down) b |= PAD_BUTTON_DOWN;
    if (up) b |= PAD_BUTTON_UP;
    if (Button(c, SDL_CONTROLLER_BUTTON_RIGHTSHOULDER)) b |= PAD_TRIGGER_Z;
    if (Button(c, SDL_CONTROLLER_BUTTON_A)) b |= PAD_BUTTON_A;
    if (Button(c, SDL_CONTROLLER_BUTTON_B)) b |= PAD_BUTTON_B;
    if (Button(c, SDL_CONTROLLER_BUTTON_X)) b |= PAD_BUTTON_X;
    if (Button(c, SDL_CONTROLLER_BUTTON_Y)) b |= PAD_BUTTON_Y;
    if (Button(c, SDL_CONTROLLER_BUTTON_START)) b |= PAD_BUTTON_START;
    if (lt > 0.9f) b |= PAD_TRIGGER_L;
    if (rt > 0.9f) b |= PAD_TRIGGER_R;
    p.button = b;
    p.stickX = Stick(lx, 100.0f);
    p.stickY = Stick(ly, 100.0f);
    p.substickX = Stick(rx, 80.0f);
    p.substickY = Stick(ry, 80.0f);
    p.triggerLeft = static_cast<u8>(lt * 255.0f);
    p.triggerRight = static_cast<u8>(rt * 255.0f);
    p.err = PAD_ERR_NONE;

    // Remote with nunchuk: A, B; X is 1, Y is 2; start plus, back minus,
    // guide home; the shoulders Z and C; the left stick the nunchuk's; the
    // right stick tilts the remote (acceleration) and moves the pointer.
    if (remote.dropped) return;
    KPADStatus& r = remote.next;
    InputHostNeutralRemote(&r, WPAD_DEV_FREESTYLE);
    u32 h = 0;
    if (left) h |= WPAD_BUTTON_LEFT;
    if (right) h |= WPAD_BUTTON_RIGHT;
    if (down) h |= WPAD_BUTTON_DOWN;
    if (up) h |= WPAD_BUTTON_UP;
    if (Button(c, SDL_CONTROLLER_BUTTON_A)) h |= WPAD_BUTTON_A;
    if (Button(c, SDL_CONTROLLER_BUTTON_B)) h |= WPAD_BUTTON_B;
    if (Button(c, SDL_CONTROLLER_BUTTON_X)) h |= WPAD_BUTTON_1;
    if (Button(c, SDL_CONTROLLER_BUTTON_Y)) h |= WPAD_BUTTON_2;
    if (Button(c, SDL_CONTROLLER_BUTTON_START)) h |= WPAD_BUTTON_PLUS;
    if (Button(c, SDL_CONTROLLER_BUTTON_BACK)) h |= WPAD_BUTTON_MINUS;
    if (Button(c, SDL_CONTROLLER_BUTTON_GUIDE)) h |= WPAD_BUTTON_HOME;
    if (Button(c, SDL_CONTROLLER_BUTTON_RIGHTSHOULDER) || rt > 0.5f) h |= WPAD_BUTTON_Z;
    if (Button(c, SDL_CONTROLLER_BUTTON_LEFTSHOULDER) || lt > 0.5f) h |= WPAD_BUTTON_C;
    r.hold = h;
    r.ex_status.fs.stick = {lx, ly};
    r.acc = {-rx, -1.0f, ry};
    r.pos = {rx, -ry};
    r.dpd_valid_fg = 1;
    remote.nextPresent = true;
}

}  // namespace

bool InputSDLStart()
{
    if (SDL_InitSubSystem(SDL_INIT_EVENTS | SDL_INIT_GAMECONTROLLER) != 0) {
        OSReport("Input: SDL could not start (%s); no input devices\n", SDL_GetError());
        return false;
    }
    gStarted = true;
    OpenControllers();
    return true;
}

void InputSDLStop()
{
    if (!gStarted) return;
    CloseControllers();
    SDL_QuitSubSystem(SDL_INIT_EVENTS | SDL_INIT_GAMECONTROLLER);
    gStarted = false;
}

void InputSDLPoll()
{
    if (!gStarted) return;
    SDL_PumpEvents();
    // Only keyboard and controller-device events are taken; the window's
    // events stay in the queue for whoever owns the window.
    SDL_Event events[32];
    int count = 0;
    while ((count = SDL_PeepEvents(events, 32, SDL_GETEVENT, SDL_KEYDOWN, SDL_KEYUP)) > 0) {
        for (int i = 0; i < count; ++i) {
            const SDL_KeyboardEvent& k = events[i].key;
            const int code = k.keysym.scancode;
            if (code <= 0 || code > 255) continue;
            const KBDKeyMode mode = k.type == SDL_KEYUP ? KBD_KM_NULL : (k.repeat ? KBD_KM_REPEAT : KBD_KM_DOWN);
            InputHostInjectKey(0, static_cast<u8>(code), mode);
        }
    }
    bool changed = false;
    while ((count = SDL_PeepEvents(events, 32, SDL_GETEVENT, SDL_CONTROLLERDEVICEADDED,
                                   SDL_CONTROLLERDEVICEREMAPPED)) > 0) {
        changed = true;
    }
    if (changed) {
        SDL_GameControllerUpdate();
        for (SDL_GameController*& c : gControllers) {
            if (c != nullptr && !SDL_GameControllerGetAttached(c)) {
                SDL_GameControllerClose(c);
                c = nullptr;
            }
        }
        OpenControllers();
    }
    for (s32 chan = 0; chan < PAD_MAX_CONTROLLERS; ++chan) ReadController(chan, gControllers[chan]);
}

#else

bool InputSDLStart()
{
    OSReport("Input: this build has no SDL2; no input devices\n");
    return false;
}
void InputSDLStop() {}
void InputSDLPoll() {}

#endif
