// The shown picture to PNG files (libpng) and to an SDL2 window.
#include "host/gx/GXHostFrameOutput.h"

#include <png.h>

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <mutex>
#include <thread>

#include "host/gx/GXRaster.h"
#include "host/gx/GXRenderMode.h"
#include "host/os/OSInterrupt.h"
#include "host/os/OSPower.h"
#include "host/os/OSReport.h"
#include "host/vi/VI.h"
#if defined(ZYL_HAVE_SDL2)
#include <SDL2/SDL.h>
#endif

namespace {

GXHostFrameOutputSettings sSettings;
u32 sDumped = 0;
std::string sDumpFailure;  // the first frame of the dump that could not be written
u32 sLastFlip = 0;
bool sAnyShown = false;
std::thread::id sOutputThread;
std::mutex sDumpLock;
std::vector<GXHostPresent> sPresents;
constexpr size_t MAX_PRESENTS = 65536;

#if defined(ZYL_HAVE_SDL2)
SDL_Window* sWindow = nullptr;
SDL_Renderer* sRenderer = nullptr;
SDL_Texture* sTexture = nullptr;
u32 sTextureW = 0, sTextureH = 0;

void CloseWindow() {
    if (sTexture) SDL_DestroyTexture(sTexture);
    if (sRenderer) SDL_DestroyRenderer(sRenderer);
    if (sWindow) {
        SDL_DestroyWindow(sWindow);
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
    }
    sTexture = nullptr, sRenderer = nullptr, sWindow = nullptr;
}

bool OpenWindow(bool widescreen) {
    if (!std::getenv("DISPLAY") && !std::getenv("WAYLAND_DISPLAY")) return false;
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return false;
    // The window keeps the TV's shape: 4:3, or 16:9 with the wide setting.
    const int w = widescreen ? 854 : 640, h = 480;
    sWindow = SDL_CreateWindow("zyl", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, w, h, SDL_WINDOW_RESIZABLE);
    if (sWindow) sRenderer = SDL_CreateRenderer(sWindow, -1, 0);
    if (!sRenderer) {
        CloseWindow();
        return false;
    }
    SDL_RenderSetLogicalSize(sRenderer, w, h);
    return true;
}

void Show(const std::vector<u8>& rgb, u32 width, u32 height) {
    if (!sRenderer) return;
    if (!sTexture || sTextureW != width || sTextureH != height) {
        if (sTexture) SDL_DestroyTexture(sTexture);
        sTexture = SDL_CreateTexture(sRenderer, SDL_PIXELFORMAT_RGB24, SDL_TEXTUREACCESS_STREAMING, int(width),
                                     int(height));
        sTextureW = width, sTextureH = height;
    }
    if (!sTexture) return;
    SDL_UpdateTexture(sTexture, nullptr, rgb.data(), int(width * 3));
    SDL_RenderClear(sRenderer);
    SDL_RenderCopy(sRenderer, sTexture, nullptr, nullptr);
    SDL_RenderPresent(sRenderer);
    if (sPresents.size() < MAX_PRESENTS) {
        const s64 now = std::chrono::duration_cast<std::chrono::nanoseconds>(
                            std::chrono::steady_clock::now().time_since_epoch()).count();
        sPresents.push_back({now, sLastFlip, now - VIHostLastFlipTime()});
    }
}

// Closing the window is the power button, as the console's is: the game
// shuts down its own way. The window's other events (moves, exposes) are
// SDL's; the input back end takes the keyboard's and the controllers'.
void PollWindowEvents() {
    SDL_PumpEvents();
    SDL_Event events[16];
    int count = 0;
    bool closed = false;
    while ((count = SDL_PeepEvents(events, 16, SDL_GETEVENT, SDL_QUIT, SDL_WINDOWEVENT)) > 0) {
        for (int i = 0; i < count; ++i)
            closed |= events[i].type == SDL_QUIT ||
                      (events[i].type == SDL_WINDOWEVENT && events[i].window.event == SDL_WINDOWEVENT_CLOSE);
    }
    // The pointer's events would fill the queue: nothing reads them.
    SDL_FlushEvents(SDL_MOUSEMOTION, SDL_MOUSEWHEEL);
    if (closed) OSHostPowerOff();
}
#else
void CloseWindow() {}
bool OpenWindow(bool) { return false; }
void Show(const std::vector<u8>&, u32, u32) {}
void PollWindowEvents() {}
#endif

}  // namespace

void GXHostShownPicture(std::vector<u8>* rgb, u32* width, u32* height) {
    const GXRenderModeObj* mode = VIHostMode();
    const u32 w = mode ? mode->fbWidth : 640, h = mode ? mode->xfbHeight : 480;
    rgb->assign(size_t(w) * h * 3, 0);
    *width = w, *height = h;
    const void* xfb = VIHostShownFrameBuffer();
    if (!xfb || !w || !h) return;
    GXHostReadXfb(xfb, w, h, rgb->data());
}

bool GXHostWritePng(const char* path, const u8* rgb, u32 width, u32 height) {
    FILE* file = std::fopen(path, "wb");
    if (!file) {
        OSReport("Frames: cannot write %s\n", path);
        return false;
    }
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    bool ok = png && info;
    // libpng reports errors by longjmp; nothing here owns anything to unwind.
    if (ok && setjmp(png_jmpbuf(png))) ok = false;
    else if (ok) {
        png_init_io(png, file);
        png_set_IHDR(png, info, width, height, 8, PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
                     PNG_FILTER_TYPE_DEFAULT);
        png_write_info(png, info);
        for (u32 y = 0; y < height; ++y) png_write_row(png, rgb + size_t(y) * width * 3);
        png_write_end(png, nullptr);
    }
    png_destroy_write_struct(&png, &info);
    ok = std::fclose(file) == 0 && ok;
    if (!ok) OSReport("Frames: writing %s failed\n", path);
    return ok;
}

bool GXHostReadPng(const char* path, std::vector<u8>* rgb, u32* width, u32* height) {
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    rgb->clear();
    *width = *height = 0;
    if (!png_image_begin_read_from_file(&image, path)) return false;
    image.format = PNG_FORMAT_RGB;
    rgb->resize(PNG_IMAGE_SIZE(image));
    if (!png_image_finish_read(&image, nullptr, rgb->data(), 0, nullptr)) {
        png_image_free(&image);
        rgb->clear();
        return false;
    }
    *width = image.width, *height = image.height;
    return true;
}

std::string GXHostFrameDumpName(u32 frame) {
    char name[32];
    std::snprintf(name, sizeof name, "frame_%06u.png", frame);
    return name;
}

namespace {

bool WindowOpen() {
#if defined(ZYL_HAVE_SDL2)
    return sRenderer != nullptr;
#else
    return false;
#endif
}

// Each frame the display takes goes to the dump as it is taken, on the
// retracing thread.
void Dump() {
    std::lock_guard<std::mutex> lock(sDumpLock);
    if (sSettings.frameDump.empty()) return;
    std::vector<u8> rgb;
    u32 w = 0, h = 0;
    GXHostShownPicture(&rgb, &w, &h);
    const std::string path = (std::filesystem::path(sSettings.frameDump) / GXHostFrameDumpName(sDumped++)).string();
    if (!GXHostWritePng(path.c_str(), rgb.data(), w, h) && sDumpFailure.empty()) sDumpFailure = path;
}

// A frame the display took since the last look goes to the window, from the
// thread the output belongs to (the one that runs the frames), as soon as
// that thread comes by: at its waits for a retrace, after its frames, and
// at the calls its frame's work makes often (a frame's work takes longer
// than a retrace, so a frame taken while the thread is busy would show a
// retrace late, and then another one early).
void Present() {
    if (std::this_thread::get_id() != sOutputThread || !WindowOpen()) return;
    // Not while the thread holds interrupts off: the retraces would wait for the window.
    const BOOL enabled = OSDisableInterrupts();
    OSRestoreInterrupts(enabled);
    if (!enabled) return;
    const u32 flip = VIHostFlipCount();
    if (sAnyShown && flip == sLastFlip) return;
    sAnyShown = true, sLastFlip = flip;
    std::vector<u8> rgb;
    u32 w = 0, h = 0;
    GXHostShownPicture(&rgb, &w, &h);
    Show(rgb, w, h);
}

// With the window's events.
void Service() {
    if (std::this_thread::get_id() != sOutputThread || !WindowOpen()) return;
    PollWindowEvents();
    Present();
}

}  // namespace

bool GXHostSetFrameOutput(const GXHostFrameOutputSettings& settings) {
    CloseWindow();
    VIHostSetFlipHook(nullptr);
    VIHostSetPollHook(nullptr);
    {
        std::lock_guard<std::mutex> lock(sDumpLock);
        sSettings = settings;
        sDumped = 0;
        sDumpFailure.clear();
    }
    sAnyShown = false;
    sPresents.clear();
    sOutputThread = std::this_thread::get_id();
    VIHostSetFlipHook(settings.frameDump.empty() ? nullptr : Dump);
    VIHostSetWaitHook(nullptr);
    if (!settings.frameDump.empty()) {
        std::error_code error;
        std::filesystem::create_directories(settings.frameDump, error);
    }
    if (!settings.window) return true;
    if (OpenWindow(settings.widescreen)) {
        VIHostSetWaitHook(Service);
        VIHostSetPollHook(Present);
        return true;
    }
#if defined(ZYL_HAVE_SDL2)
    std::fprintf(stderr, "zyl: no display for a window; running without one\n");
#else
    std::fprintf(stderr, "zyl: built without SDL2, so no window; running without one\n");
#endif
    return false;
}

void GXHostFrameOutputAfterFrame() { Service(); }

std::vector<GXHostPresent> GXHostWindowPresents() { return sPresents; }

bool GXHostFrameOutputFinish() {
    VIHostSetWaitHook(nullptr);
    VIHostSetPollHook(nullptr);
    VIHostSetFlipHook(nullptr);
    bool written = true;
    // The window's last picture is the screenshot's: a retrace may have
    // flipped since the last frame showed it.
    if (!sSettings.screenshot.empty() || WindowOpen()) {
        std::vector<u8> rgb;
        u32 w = 0, h = 0;
        sLastFlip = VIHostFlipCount();
        GXHostShownPicture(&rgb, &w, &h);
        Show(rgb, w, h);
        if (!sSettings.screenshot.empty() && !GXHostWritePng(sSettings.screenshot.c_str(), rgb.data(), w, h)) {
            std::fprintf(stderr, "zyl: cannot write the screenshot %s\n", sSettings.screenshot.c_str());
            written = false;
        }
    }
    CloseWindow();
    std::lock_guard<std::mutex> lock(sDumpLock);
    if (!sDumpFailure.empty()) {
        std::fprintf(stderr, "zyl: cannot write the frame dump in %s (first at %s)\n", sSettings.frameDump.c_str(),
                     sDumpFailure.c_str());
        written = false;
    }
    sSettings = GXHostFrameOutputSettings();
    sDumpFailure.clear();
    return written;
}
