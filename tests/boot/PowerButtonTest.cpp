// The power button at points of start-up and in the front end: the game
// program runs on a disc made by the writers, gets SIGTERM, SIGINT or SIGHUP when it
// reaches a point, and must power off as the console does: one report line
// "OSShutdownSystem(0)" and exit status 12.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/inotify.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <string>

#include "lib/BundleWriter.h"
#include "lib/GameplayPackWriter.h"
#include "lib/LanguageWriter.h"
#include "lib/MixMapWriter.h"
#include "lib/MemcardDiscWriter.h"
#include "lib/SoundControlDiscWriter.h"
#include "lib/SpliceDiscWriter.h"
#include "lib/VaultWriter.h"

extern char** environ;

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

// Where the signal is sent: at once, when the program prints a text, or when
// it opens a file of the disc; then after a pause, if any.
enum class Trigger { AtLaunch, Printed, Opened };

struct PowerCase {
    const char* name;
    Trigger trigger;
    const char* what;  // the printed text, or the disc folder and file opened
    int signal;
    double pauseSeconds;
};

void PrintTo(const PowerCase& c, std::ostream* os) { *os << c.name; }

// What the program wrote to standard error, kept small even if it floods.
struct ErrorLog {
    std::string head;  // the first lines, for the failure message
    std::string line;  // the line being read
    std::string last;  // the last complete line
    long lines = 0;
    long floods = 0;   // lines of a blocking task stuck off its thread
    long shutdowns = 0;
    bool sawText = false;

    void Add(const char* data, size_t n, const char* text)
    {
        for (size_t i = 0; i < n; ++i) {
            if (data[i] != '\n') {
                if (line.size() < 4096) line += data[i];
                continue;
            }
            ++lines;
            if (line.find("Blocking task from another thread") != std::string::npos) ++floods;
            if (line == "OSShutdownSystem(0)") ++shutdowns;
            if (text && line.find(text) != std::string::npos) sawText = true;
            if (head.size() < 4096) head += line + "\n";
            last = line;
            line.clear();
        }
    }
};

class PowerButtonTest : public testing::TestWithParam<PowerCase> {
protected:
    void SetUp() override
    {
        const fs::path build = fs::read_symlink("/proc/self/exe").parent_path().parent_path();
        run32 = build / "run32";
        zyl = build / "zyl";
        ASSERT_TRUE(fs::exists(run32) && fs::exists(zyl)) << "build the game program first (make test does)";
        dir = fs::path(testing::TempDir()) / ("power_" + std::to_string(getpid()));
        fs::remove_all(dir);
        disc = dir / "disc";
        fs::create_directories(disc);
        ASSERT_TRUE(VaultWriter::BuildAttributeVaults(ZYL_DEMO_DATA_DIR, disc.string()));
        ASSERT_TRUE(BuildStartupBundles(ZYL_DEMO_DATA_DIR, disc.c_str()));
        ASSERT_TRUE(GameplayPackWriter::BuildGameplayPackFiles(ZYL_DEMO_DATA_DIR, disc.string()));
        ASSERT_TRUE(LanguageWriter::BuildLanguageFiles(ZYL_DEMO_DATA_DIR, disc.string()));  // start-up loads the language
        ASSERT_TRUE(MemcardDiscWriter::BuildMemcardDiscFiles(ZYL_DEMO_DATA_DIR, disc.string()));  // and its save texts
        // The sound system starts with the audio core's patches and its event-system images.
        ASSERT_TRUE(SoundControlDiscWriter::Build(ZYL_DEMO_DATA_DIR, disc.string()));
        ASSERT_TRUE(MixMapWriter::BuildMixMapFiles(ZYL_DEMO_DATA_DIR, disc.string()));
        ASSERT_TRUE(SpliceDiscWriter::Build(ZYL_DEMO_DATA_DIR, disc.string()));
    }
    void TearDown() override { fs::remove_all(dir); }

    fs::path run32, zyl, dir, disc;
};

TEST_P(PowerButtonTest, PowersOffWithOneReportLine)
{
    const PowerCase& c = GetParam();

    // Opens of the named disc file are seen through the disc folder.
    int watch = -1, notify = -1;
    std::string openedName;
    if (c.trigger == Trigger::Opened) {
        const fs::path file = disc / c.what;
        ASSERT_TRUE(fs::exists(file)) << file;
        notify = inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
        ASSERT_GE(notify, 0);
        watch = inotify_add_watch(notify, file.parent_path().c_str(), IN_OPEN);
        ASSERT_GE(watch, 0);
        openedName = file.filename().string();
    }

    int err[2];
    ASSERT_EQ(pipe2(err, O_CLOEXEC), 0);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, err[1], 2);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    // The signals take their default action until the program takes them;
    // sent at launch, the signal waits, blocked, until the program runs.
    posix_spawnattr_t attr;
    posix_spawnattr_init(&attr);
    sigset_t mask, defaults;
    sigemptyset(&mask);
    if (c.trigger == Trigger::AtLaunch) sigaddset(&mask, c.signal);
    sigemptyset(&defaults);
    sigaddset(&defaults, SIGINT);
    sigaddset(&defaults, SIGTERM);
    sigaddset(&defaults, SIGHUP);
    posix_spawnattr_setsigmask(&attr, &mask);
    posix_spawnattr_setsigdefault(&attr, &defaults);
    posix_spawnattr_setflags(&attr, POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);
    const std::string out = (dir / "out").string();
    // --verbose: the start-up reports the trigger points wait for are shown only then.
    // On the virtual clock the warning screen passes as fast as it is drawn.
    const char* argv[] = {run32.c_str(), zyl.c_str(), "--disc", disc.c_str(), "--out", out.c_str(),
                          "--verbose", "--headless", "--virtual-clock", nullptr};
    pid_t pid = -1;
    const int spawned = posix_spawn(&pid, run32.c_str(), &actions, &attr, const_cast<char**>(argv), environ);
    posix_spawn_file_actions_destroy(&actions);
    posix_spawnattr_destroy(&attr);
    close(err[1]);
    ASSERT_EQ(spawned, 0);

    // Generous limits: they only stop a program that never powers off.
    const auto start = Clock::now();
    const auto kReachLimit = std::chrono::seconds(120), kExitLimit = std::chrono::seconds(60);
    ErrorLog log;
    bool reached = c.trigger == Trigger::AtLaunch, sent = false, open = true;
    Clock::time_point reachedAt = start, sentAt = start;
    while (open) {
        const auto now = Clock::now();
        if (!sent && reached && now - reachedAt >= std::chrono::duration<double>(c.pauseSeconds)) {
            kill(pid, c.signal);
            sent = true;
            sentAt = now;
        }
        if ((!sent && now - start > kReachLimit) || (sent && now - sentAt > kExitLimit)) break;
        pollfd fds[2] = {{err[0], POLLIN, 0}, {notify, POLLIN, 0}};
        if (poll(fds, notify >= 0 ? 2 : 1, 50) <= 0) continue;
        if (fds[0].revents) {
            char buffer[65536];
            const ssize_t n = read(err[0], buffer, sizeof(buffer));
            if (n <= 0) open = false;
            else log.Add(buffer, static_cast<size_t>(n), c.trigger == Trigger::Printed ? c.what : nullptr);
        }
        if (notify >= 0 && (fds[1].revents & POLLIN)) {
            alignas(inotify_event) char events[4096];
            const ssize_t n = read(notify, events, sizeof(events));
            for (ssize_t at = 0; at < n;) {
                const inotify_event* e = reinterpret_cast<const inotify_event*>(events + at);
                if (e->len && openedName == e->name) log.sawText = true;
                at += static_cast<ssize_t>(sizeof(inotify_event) + e->len);
            }
        }
        if (!reached && log.sawText) {
            reached = true;
            reachedAt = Clock::now();
        }
    }
    const double secondsToExit = std::chrono::duration<double>(Clock::now() - sentAt).count();
    if (open) kill(pid, SIGKILL);
    int status = 0;
    waitpid(pid, &status, 0);
    close(err[0]);
    if (notify >= 0) close(notify);

    ASSERT_TRUE(sent) << c.name << ": the program never reached its point\n" << log.head;
    EXPECT_FALSE(open) << c.name << ": no power-off " << secondsToExit << " s after the signal";
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 12) << c.name << ": status " << status;
    EXPECT_EQ(log.shutdowns, 1) << log.head;
    EXPECT_EQ(log.last, "OSShutdownSystem(0)");
    EXPECT_EQ(log.floods, 0) << log.lines << " lines";
    RecordProperty("seconds_to_exit", std::to_string(secondsToExit));
}

// Points from the first instruction to the front end: the OS start, the
// database vault, the global bundle, the front end's bundles and the front
// end itself, with each of the signals that press the button. The last pause only lets the front end come up.
const PowerCase kCases[] = {
    {"AtLaunch", Trigger::AtLaunch, nullptr, SIGTERM, 0.0},
    {"OSStart", Trigger::Printed, "OS Physical Size", SIGTERM, 0.0},
    {"PlatformUp", Trigger::Printed, "===Mosk has problem initializing.===", SIGINT, 0.0},
    {"DatabaseVault", Trigger::Opened, "GLOBAL/ATTRIBUTES.BIN", SIGTERM, 0.0},
    {"GlobalBundle", Trigger::Opened, "GLOBAL/GLOBALB.BUN", SIGHUP, 0.0},  // the terminal closed
    {"FrontEndBundle", Trigger::Opened, "FRONTEND/FRONTB1.BUN", SIGTERM, 0.0},
    {"FrontEnd", Trigger::Opened, "FRONTEND/FRONTB2.BUN", SIGINT, 3.0},
};

INSTANTIATE_TEST_SUITE_P(Points, PowerButtonTest, testing::ValuesIn(kCases),
                         [](const testing::TestParamInfo<PowerCase>& info) { return std::string(info.param.name); });

}  // namespace
