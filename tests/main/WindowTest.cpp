// The game's real window under a virtual display: Xvfb with a screen the
// window's size, then
//   zyl --window --virtual-clock --frames 600 --screenshot FILE
//       --frame-dump DIR --dump-frames 599
// on it (the front end's road as input; the dump of the last frame draws
// only the frames before it). Beneath the game's window lies one
// of the test's own with no background, so the screen keeps the game
// window's last picture once zyl has left; xwd grabs it, and it must be the
// screenshot of the same frame scaled to the window. Closing the window (the
// window manager's delete message) is the power button. Skipped, saying
// why, where Xvfb or xwd is missing or Xvfb cannot start.
#include <gtest/gtest.h>

#include <dlfcn.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <thread>
#include <filesystem>
#include <fstream>
#include <string>
#include <type_traits>
#include <vector>

#include "host/gx/GXHostFrameOutput.h"
#include "lib/DemoDisc.h"
#include "tests/race/ZylRun.h"

namespace fs = std::filesystem;

namespace window_test {

// The window of the 4:3 setting.
constexpr int kWidth = 640, kHeight = 480;

fs::path BuildDir() { return fs::read_symlink("/proc/self/exe").parent_path().parent_path(); }

bool OnPath(const char* program)
{
    return std::system((std::string("command -v ") + program + " > /dev/null 2>&1").c_str()) == 0;
}

// An X server of its own: started with -displayfd, which writes the display
// number it took once it accepts clients, and -noreset, or the server resets
// when its last client leaves and refuses the next test's while it does.
struct VirtualDisplay {
    pid_t pid = -1;
    std::string name;  // ":N"

    bool Start(const fs::path& log)
    {
        int fds[2];
        if (pipe(fds) != 0) return false;
        pid = fork();
        if (pid == 0) {
            close(fds[0]);
            const int out = open(log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
            if (out >= 0) dup2(out, 1), dup2(out, 2);
            const std::string fd = std::to_string(fds[1]);
            const std::string screen = std::to_string(kWidth) + "x" + std::to_string(kHeight) + "x24";
            execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", screen.c_str(), "-nolisten", "tcp",
                   "-background", "none", "-noreset", static_cast<char*>(nullptr));
            _exit(127);
        }
        close(fds[1]);
        if (pid < 0) {
            close(fds[0]);
            return false;
        }
        std::string number;
        char c;
        while (read(fds[0], &c, 1) == 1 && c != '\n') number += c;
        close(fds[0]);
        if (number.empty()) return false;
        name = ":" + number;
        return true;
    }

    ~VirtualDisplay()
    {
        if (pid <= 0) return;
        kill(pid, SIGTERM);
        waitpid(pid, nullptr, 0);
    }
};

// The few Xlib calls the test makes, from the library SDL2 loads too.
class XClient {
public:
    using Window = unsigned long;

    bool Open(const std::string& display)
    {
        mLib = dlopen("libX11.so.6", RTLD_NOW | RTLD_LOCAL);
        if (mLib == nullptr) return false;
        bool all = true;
        auto get = [&](auto& fn, const char* name) {
            fn = reinterpret_cast<std::remove_reference_t<decltype(fn)>>(dlsym(mLib, name));
            all = all && fn != nullptr;
        };
        get(mOpenDisplay, "XOpenDisplay"), get(mCloseDisplay, "XCloseDisplay"), get(mRoot, "XDefaultRootWindow");
        get(mCreateSimpleWindow, "XCreateSimpleWindow"), get(mSetBackgroundPixmap, "XSetWindowBackgroundPixmap");
        get(mMapWindow, "XMapWindow"), get(mSync, "XSync"), get(mQueryTree, "XQueryTree"), get(mFree, "XFree");
        get(mInternAtom, "XInternAtom"), get(mSendEvent, "XSendEvent");
        mDisplay = all ? mOpenDisplay(display.c_str()) : nullptr;
        return mDisplay != nullptr;
    }
    ~XClient()
    {
        if (mDisplay != nullptr) mCloseDisplay(mDisplay);
        if (mLib != nullptr) dlclose(mLib);
    }

    // A window over the whole screen with no background: what is drawn
    // over it stays on the screen when the window above goes.
    void Underlay(unsigned width, unsigned height)
    {
        mUnderlay = mCreateSimpleWindow(mDisplay, mRoot(mDisplay), 0, 0, width, height, 0, 0, 0);
        mSetBackgroundPixmap(mDisplay, mUnderlay, 0);  // None
        mMapWindow(mDisplay, mUnderlay);
        mSync(mDisplay, 0);
    }

    // The top-level window that is not the test's own, 0 while there is none.
    Window OtherWindow()
    {
        Window root = 0, parent = 0, found = 0;
        Window* children = nullptr;
        unsigned count = 0;
        if (mQueryTree(mDisplay, mRoot(mDisplay), &root, &parent, &children, &count) == 0) return 0;
        for (unsigned i = 0; i < count; ++i)
            if (children[i] != mUnderlay) found = children[i];
        if (children != nullptr) mFree(children);
        return found;
    }

    // The window manager's request to close: WM_PROTOCOLS with WM_DELETE_WINDOW.
    void AskToClose(Window window)
    {
        struct ClientMessage {  // XClientMessageEvent
            int type;
            unsigned long serial;
            int sendEvent;
            void* display;
            Window window;
            unsigned long messageType;
            int format;
            long data[5];
        };
        union {
            ClientMessage message;
            long pad[24];  // XEvent's size
        } event;
        std::memset(&event, 0, sizeof(event));
        event.message.type = 33;  // ClientMessage
        event.message.window = window;
        event.message.messageType = mInternAtom(mDisplay, "WM_PROTOCOLS", 0);
        event.message.format = 32;
        event.message.data[0] = static_cast<long>(mInternAtom(mDisplay, "WM_DELETE_WINDOW", 0));
        mSendEvent(mDisplay, window, 0, 0, &event);
        mSync(mDisplay, 0);
    }

private:
    void* mLib = nullptr;
    void* mDisplay = nullptr;
    Window mUnderlay = 0;
    void* (*mOpenDisplay)(const char*) = nullptr;
    int (*mCloseDisplay)(void*) = nullptr;
    Window (*mRoot)(void*) = nullptr;
    Window (*mCreateSimpleWindow)(void*, Window, int, int, unsigned, unsigned, unsigned, unsigned long,
                                  unsigned long) = nullptr;
    int (*mSetBackgroundPixmap)(void*, Window, unsigned long) = nullptr;
    int (*mMapWindow)(void*, Window) = nullptr;
    int (*mSync)(void*, int) = nullptr;
    int (*mQueryTree)(void*, Window, Window*, Window*, Window**, unsigned*) = nullptr;
    int (*mFree)(void*) = nullptr;
    unsigned long (*mInternAtom)(void*, const char*, int) = nullptr;
    int (*mSendEvent)(void*, Window, int, long, void*) = nullptr;
};

// An xwd file of a 24- or 32-bit true-colour screen as RGB rows.
bool ReadXwd(const fs::path& path, std::vector<uint8_t>* rgb, int* width, int* height)
{
    std::ifstream f(path, std::ios::binary);
    std::vector<uint8_t> data((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
    auto big = [&](size_t at) {
        return at + 4 <= data.size() ? uint32_t(data[at]) << 24 | uint32_t(data[at + 1]) << 16 |
                                           uint32_t(data[at + 2]) << 8 | uint32_t(data[at + 3])
                                     : 0u;
    };
    // The header's fields are 32-bit, most significant byte first.
    const uint32_t headerSize = big(0), format = big(8), w = big(16), h = big(20), byteOrder = big(28);
    const uint32_t bitsPerPixel = big(44), bytesPerLine = big(48);
    const uint32_t masks[3] = {big(56), big(60), big(64)};
    const uint32_t colours = big(76);
    const size_t pixels = size_t(headerSize) + size_t(colours) * 12;
    if (format != 2 || bitsPerPixel != 32 || w == 0 || h == 0 || masks[0] == 0 || masks[1] == 0 || masks[2] == 0 ||
        size_t(bytesPerLine) < size_t(w) * 4 || pixels + size_t(bytesPerLine) * h > data.size())
        return false;
    *width = int(w), *height = int(h);
    rgb->assign(size_t(w) * h * 3, 0);
    for (uint32_t y = 0; y < h; ++y)
        for (uint32_t x = 0; x < w; ++x) {
            const uint8_t* p = &data[pixels + size_t(y) * bytesPerLine + size_t(x) * 4];
            const uint32_t v = byteOrder == 0 ? uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24
                                              : uint32_t(p[3]) | uint32_t(p[2]) << 8 | uint32_t(p[1]) << 16 | uint32_t(p[0]) << 24;
            for (int c = 0; c < 3; ++c) {
                const int shift = __builtin_ctz(masks[c]);
                (*rgb)[(size_t(y) * w + x) * 3 + c] = uint8_t((v & masks[c]) >> shift);
            }
        }
    return true;
}

class Window : public testing::Test {
protected:
    static void SetUpTestSuite()
    {
        if (!OnPath("Xvfb") || !OnPath("xwd")) {
            sSkip = "Xvfb or xwd is not installed (scripts/setup installs them)";
            return;
        }
        sRoot = fs::path(testing::TempDir()) / ("window_" + std::to_string(getpid()));
        fs::remove_all(sRoot);
        fs::create_directories(sRoot);
        if (!BuildDemoDiscData(ZYL_DEMO_DATA_DIR, (sRoot / "disc").string())) return;
        sDisplay = new VirtualDisplay;
        if (!sDisplay->Start(sRoot / "xvfb.txt")) {
            sSkip = "Xvfb cannot start here, so there is no display for the window";
            return;
        }
        sReady = true;
    }
    static void TearDownTestSuite()
    {
        delete sDisplay;
        sDisplay = nullptr;
        if (!sRoot.empty()) fs::remove_all(sRoot);
    }
    void SetUp() override
    {
        if (!sSkip.empty()) GTEST_SKIP() << sSkip;
        ASSERT_TRUE(sReady) << "the demo disc could not be made";
        ASSERT_TRUE(mX.Open(sDisplay->name)) << "cannot reach the virtual display " << sDisplay->name;
    }

    // zyl's arguments on the demo disc, a save folder of its own and the front end's road.
    static std::string Arguments(const std::string& name, const std::string& more)
    {
        return "--disc " + (sRoot / "disc").string() + " --save " + (sRoot / name / "save").string() + " --out " +
               (sRoot / name / "out").string() + " --input " + ZYL_DEMO_DATA_DIR + "/input/fe-to-race.txt --window " +
               more;
    }

    static inline fs::path sRoot;
    static inline VirtualDisplay* sDisplay = nullptr;
    static inline std::string sSkip;
    static inline bool sReady = false;
    XClient mX;
};

TEST_F(Window, ShowsTheScreenshotsFrameScaledToItsSize)
{
    mX.Underlay(kWidth, kHeight);
    setenv("DISPLAY", sDisplay->name.c_str(), 1);
    const fs::path dir = sRoot / "shown";
    fs::create_directories(dir);
    const ZylRun run = RunZyl(Arguments("shown", "--virtual-clock --frames 600 --screenshot " + (dir / "shot.png").string() +
                                                     DumpFramesOptions(dir / "dump", {599})),
                              dir / "stdout.txt", dir / "stderr.txt");
    unsetenv("DISPLAY");
    ASSERT_EQ(run.status, 0) << run.out << run.errors;
    EXPECT_EQ(run.errors.find("no display"), std::string::npos) << run.errors;
    const std::string grab =
        "xwd -root -silent -display " + sDisplay->name + " -out " + (dir / "screen.xwd").string() + " 2> /dev/null";
    ASSERT_EQ(std::system(grab.c_str()), 0);

    std::vector<uint8_t> screen, shot;
    int sw = 0, sh = 0;
    u32 pw = 0, ph = 0;
    ASSERT_TRUE(ReadXwd(dir / "screen.xwd", &screen, &sw, &sh));
    ASSERT_TRUE(GXHostReadPng((dir / "shot.png").c_str(), &shot, &pw, &ph));
    ASSERT_EQ(sw, kWidth);
    ASSERT_EQ(sh, kHeight);
    ASSERT_GT(pw * ph, 0u);
    // The screenshot scaled to the window, pixel by pixel (nearest), against
    // the screen: a scaler may round a row or column the other way.
    long close = 0, lit = 0;
    for (int y = 0; y < sh; ++y)
        for (int x = 0; x < sw; ++x) {
            const size_t s = (size_t(y) * sw + x) * 3;
            const size_t p = ((size_t(y) * ph / sh) * pw + size_t(x) * pw / sw) * 3;
            int worst = 0;
            for (int c = 0; c < 3; ++c) worst = std::max(worst, std::abs(int(screen[s + c]) - int(shot[p + c])));
            close += worst <= 8;
            lit += shot[p] + shot[p + 1] + shot[p + 2] > 48;
        }
    const long all = long(sw) * sh;
    EXPECT_GT(lit, all / 100) << "the screenshot is all but black: nothing to compare";
    EXPECT_GE(close, all * 99 / 100) << "of " << all << " pixels, " << close << " match the " << pw << " x " << ph
                                     << " screenshot";
}

// Closed on the real clock, with no frame limit: the game powers off as at
// the console's power button (status 12).
TEST_F(Window, ClosingItPowersTheGameOff)
{
    const fs::path dir = sRoot / "closed";
    fs::create_directories(dir);
    const std::string command = "DISPLAY=" + sDisplay->name + " " + (BuildDir() / "run32").string() + " " +
                                (BuildDir() / "zyl").string() + " " + Arguments("closed", "--verbose") + " > " +
                                (dir / "stdout.txt").string() + " 2> " + (dir / "stderr.txt").string();
    const pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
        execl("/bin/sh", "sh", "-c", command.c_str(), static_cast<char*>(nullptr));
        _exit(127);
    }
    using Clock = std::chrono::steady_clock;
    const auto start = Clock::now();
    XClient::Window window = 0;
    int status = -1;
    bool left = false, asked = false;
    // Generous limits: they only stop a game that never opens its window or never leaves.
    while (Clock::now() - start < std::chrono::seconds(90)) {
        if (waitpid(pid, &status, WNOHANG) == pid) {
            left = true;
            break;
        }
        if (!asked && (window = mX.OtherWindow()) != 0 && Clock::now() - start > std::chrono::seconds(2)) {
            mX.AskToClose(window);
            asked = true;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    if (!left) {
        kill(pid, SIGKILL);
        waitpid(pid, &status, 0);
    }
    ASSERT_TRUE(asked) << "the game's window never appeared";
    ASSERT_TRUE(left) << "the game went on after its window was closed";
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 12) << "status " << status;
    std::ifstream errors(dir / "stderr.txt");
    const std::string text((std::istreambuf_iterator<char>(errors)), std::istreambuf_iterator<char>());
    EXPECT_NE(text.find("OSShutdownSystem(0)"), std::string::npos) << text.substr(text.size() > 2000 ? text.size() - 2000 : 0);
}

}  // namespace window_test
