// The SDL2 back end of the input host: the keyboard (SDL scancodes are the
// USB usage codes the keyboard library reports) and up to four game
// controllers, each read as the remote of its channel with a classic
// controller (InputSDLMap.h); the keyboard is also remote 0 while no
// controller is on channel 0, and the window's mouse that remote's pointer
// and its A. Without SDL2 in the build the back end cannot start.
#include "host/input/InputHostInternal.h"
#include "host/input/InputSDLMap.h"

#include "host/os/OSReport.h"

#if defined(ZYL_HAVE_SDL2)

#include <SDL.h>

#include <atomic>
#include <cstring>

namespace {

SDL_GameController* gControllers[PAD_MAX_CONTROLLERS];
bool gStarted = false;
// The keys as the frame shows them, by USB usage code. A key changes at most
// once a frame: a press and its release between two frames show as a frame
// held, and every later change waits for the frames after.
bool gKeysHeld[256];
u8 gKeysPending[256];  // changes still to show, one a frame
bool gKeysChanged[256];
constexpr u8 kMaxPending = 8;
float gRoll = 0.0f;  // the keyboard's remote: its roll, as the steering keys ramp it
// The mouse's left button takes usage code 0, which is no key's, so that it
// changes at most once a frame as the keys do. Its presses and releases are
// counted as SDL takes them in, before anything empties the queue.
constexpr int kMouseButtonSlot = 0;
std::atomic<u32> gMousePresses{0}, gMouseReleases{0};
u32 gMousePressesShown = 0, gMouseReleasesShown = 0;

int WatchMouseButton(void*, SDL_Event* e)
{
    if ((e->type == SDL_MOUSEBUTTONDOWN || e->type == SDL_MOUSEBUTTONUP) && e->button.button == SDL_BUTTON_LEFT)
        ++(e->type == SDL_MOUSEBUTTONDOWN ? gMousePresses : gMouseReleases);
    return 1;
}

// Where the mouse is over the picture of the window it is in.
InputSDLMouse MouseOverPicture()
{
    int wx = 0, wy = 0;
    SDL_GetMouseState(&wx, &wy);
    SDL_Window* window = SDL_GetMouseFocus();
    if (window == nullptr) return InputSDLMouse{};
    int w = 0, h = 0;
    SDL_GetWindowSize(window, &w, &h);
    float x = float(wx), y = float(wy);
    // A picture kept in shape in a window of another shape: its own size.
    if (SDL_Renderer* renderer = SDL_GetRenderer(window)) {
        int lw = 0, lh = 0;
        SDL_RenderGetLogicalSize(renderer, &lw, &lh);
        if (lw > 0 && lh > 0) {
            SDL_RenderWindowToLogical(renderer, wx, wy, &x, &y);
            w = lw, h = lh;
        }
    }
    return InputSDLMouseOver(x, y, float(w), float(h));
}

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

InputSDLController Read(SDL_GameController* c)
{
    InputSDLController r;
    r.leftX = Axis(c, SDL_CONTROLLER_AXIS_LEFTX), r.leftY = -Axis(c, SDL_CONTROLLER_AXIS_LEFTY);
    r.rightX = Axis(c, SDL_CONTROLLER_AXIS_RIGHTX), r.rightY = -Axis(c, SDL_CONTROLLER_AXIS_RIGHTY);
    r.triggerLeft = Axis(c, SDL_CONTROLLER_AXIS_TRIGGERLEFT), r.triggerRight = Axis(c, SDL_CONTROLLER_AXIS_TRIGGERRIGHT);
    r.a = Button(c, SDL_CONTROLLER_BUTTON_A), r.b = Button(c, SDL_CONTROLLER_BUTTON_B);
    r.x = Button(c, SDL_CONTROLLER_BUTTON_X), r.y = Button(c, SDL_CONTROLLER_BUTTON_Y);
    r.start = Button(c, SDL_CONTROLLER_BUTTON_START), r.back = Button(c, SDL_CONTROLLER_BUTTON_BACK);
    r.guide = Button(c, SDL_CONTROLLER_BUTTON_GUIDE);
    r.leftShoulder = Button(c, SDL_CONTROLLER_BUTTON_LEFTSHOULDER);
    r.rightShoulder = Button(c, SDL_CONTROLLER_BUTTON_RIGHTSHOULDER);
    r.up = Button(c, SDL_CONTROLLER_BUTTON_DPAD_UP), r.down = Button(c, SDL_CONTROLLER_BUTTON_DPAD_DOWN);
    r.left = Button(c, SDL_CONTROLLER_BUTTON_DPAD_LEFT), r.right = Button(c, SDL_CONTROLLER_BUTTON_DPAD_RIGHT);
    return r;
}

// A key held: pressing one brings back the keyboard's remote the game
// disconnected, as a button press wakes a remote.
bool AnyKeyHeld()
{
    for (bool held : gKeysHeld)
        if (held) return true;
    return false;
}

void ReadController(s32 chan, SDL_GameController* c)
{
    InputHostState& s = InputHostGetState();
    InputHostPad& pad = s.pads[chan];
    InputHostRemote& remote = s.remotes[chan];
    const bool attached = c != nullptr && SDL_GameControllerGetAttached(c);
    const bool keyboard = !attached && chan == 0;
    // A controller is a remote with a classic controller, never a pad too:
    // one press would otherwise come from two ports.
    std::memset(&pad.next, 0, sizeof(pad.next));
    pad.next.err = PAD_ERR_NO_CONTROLLER;
    if (!attached && !keyboard) {
        remote.nextPresent = false;
        remote.dropped = false;
        return;
    }
    KPADStatus r;
    if (attached) InputSDLMapController(Read(c), &r);
    else InputSDLMapKeyboard(gKeysHeld, gRoll, &r);
    if (chan == 0) {
        InputSDLMouse mouse = MouseOverPicture();
        mouse.left = gKeysHeld[kMouseButtonSlot];
        InputSDLMapMouse(mouse, &r);
    }
    if (keyboard && remote.dropped && AnyKeyHeld()) remote.dropped = false;
    // A remote the game disconnected stays away until it is plugged again.
    if (remote.dropped) return;
    remote.next = r;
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
    std::memset(gKeysHeld, 0, sizeof(gKeysHeld));
    std::memset(gKeysPending, 0, sizeof(gKeysPending));
    gRoll = 0.0f;
    gMousePressesShown = gMousePresses, gMouseReleasesShown = gMouseReleases;
    SDL_AddEventWatch(WatchMouseButton, nullptr);
    OpenControllers();
    return true;
}

void InputSDLStop()
{
    if (!gStarted) return;
    SDL_DelEventWatch(WatchMouseButton, nullptr);
    CloseControllers();
    SDL_QuitSubSystem(SDL_INIT_EVENTS | SDL_INIT_GAMECONTROLLER);
    gStarted = false;
}

namespace {

// A key goes down or up: shown now unless the key has changed this frame
// already, else in a frame to come.
void KeyTo(int code, bool down)
{
    const bool last = gKeysHeld[code] != ((gKeysPending[code] & 1) != 0);  // as the changes leave it
    if (down == last) return;
    if (gKeysChanged[code] || gKeysPending[code] != 0) {
        if (gKeysPending[code] < kMaxPending) ++gKeysPending[code];
        return;
    }
    gKeysHeld[code] = down;
    gKeysChanged[code] = true;
}

}  // namespace

void InputSDLPoll()
{
    if (!gStarted) return;
    // The changes held back show first, one each.
    for (int code = 0; code < 256; ++code) {
        gKeysChanged[code] = gKeysPending[code] != 0;
        if (gKeysPending[code] == 0) continue;
        --gKeysPending[code];
        gKeysHeld[code] = !gKeysHeld[code];
    }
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
            KeyTo(code, k.type == SDL_KEYDOWN);
            InputHostInjectKey(0, static_cast<u8>(code), mode);
        }
    }
    // The left button's changes in the order they came: they alternate.
    while (gMousePressesShown != gMousePresses || gMouseReleasesShown != gMouseReleases) {
        const bool held = gKeysHeld[kMouseButtonSlot] != ((gKeysPending[kMouseButtonSlot] & 1) != 0);
        if (!held && gMousePressesShown != gMousePresses) ++gMousePressesShown, KeyTo(kMouseButtonSlot, true);
        else if (held && gMouseReleasesShown != gMouseReleases) ++gMouseReleasesShown, KeyTo(kMouseButtonSlot, false);
        else if (held) ++gMousePressesShown;  // a press seen while held: nothing to show
        else ++gMouseReleasesShown;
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
    gRoll = InputSDLSteerStep(gRoll, InputSDLSteerKeys(gKeysHeld));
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
