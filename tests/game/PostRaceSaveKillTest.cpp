// The save after the career's race, which holds the race's progress, killed
// (SIGKILL) at several points of the road that writes it, then the game
// started again on what is left:
//   zyl --virtual-clock --no-draw --headless --verbose --input career-demo.txt
// Each run is watched from outside, as a player's power cut would fall: on
// the log's lines (standard error is written as it happens) and on the save
// folder's files. The profiles entry left is the one before the race or the
// one after it, whole; the next start loads it without a question, Career
// opens on it (the career screen after the race, the new-profile screen
// before it) and the folder is left as it was found.
#include <gtest/gtest.h>

#include <errno.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "lib/DemoDisc.h"
#include "support/SaveFolder.h"
#include "tests/race/ZylRun.h"

namespace fs = std::filesystem;

namespace post_race_kill {

constexpr const char* kProfiles = "GBP_ZYLP";
// The career road's last frame (the career screen after the race), and the
// next start's: the career screen opened by frame 702.
constexpr long kRoadFrames = 17633;
constexpr long kBootFrames = 900;
constexpr const char* kResults = "pushes package FePostRaceResults.fng";

// Where a run is killed: the first line after the results that holds `line`,
// or with `inProgress` the first file in progress in the folder after them.
struct KillPoint {
    const char* name;
    const char* line;
    bool inProgress;
};
const KillPoint kPoints[] = {
    {"save asked", "pushes package Autosave_Overlay.fng", false},
    {"file in progress", "", true},
    {"first change", "changes the save folder", false},
    {"save shown done", "pops package Autosave_Overlay.fng", false},
};
constexpr size_t kKillCount = sizeof kPoints / sizeof kPoints[0];

std::string ReadText(const fs::path& file)
{
    std::ifstream in(file, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

// The part of `log` after its first `kResults` line, "" before it.
std::string AfterResults(const std::string& log)
{
    const size_t at = log.find(kResults);
    return at == std::string::npos ? "" : log.substr(at);
}

struct Killed {
    ZylRun run;
    bool caught = false;
    std::string before;  // the profiles entry as the results came up
    std::map<std::string, std::string> left;
    ZylRun boot;
    std::map<std::string, std::string> afterBoot;
};

class PostRaceSaveKill : public testing::Test {
protected:
    static void SetUpTestSuite()
    {
        sRoot = fs::path(testing::TempDir()) / ("post_race_kill_" + std::to_string(getpid()));
        fs::remove_all(sRoot);
        if (!BuildDemoDiscData(ZYL_DEMO_DATA_DIR, (sRoot / "disc").string())) return;
        std::vector<std::function<void()>> work = {[] { sWhole = Road("whole"); }};
        for (size_t k = 0; k < kKillCount; ++k) work.push_back([k] { Kill(k); });
        Parallel(work);
        sWholeSave = ReadSaveFolder(sRoot / "whole" / "save");
        work.clear();
        for (size_t k = 0; k < kKillCount; ++k)
            work.push_back([k] {
                const std::string name = "kill" + std::to_string(k);
                sKilled[k].boot = Boot(name);
                sKilled[k].afterBoot = ReadSaveFolder(sRoot / name / "save");
            });
        Parallel(work);
        sBuilt = true;
    }
    static void TearDownTestSuite() { fs::remove_all(sRoot); }
    void SetUp() override { ASSERT_TRUE(sBuilt) << "the demo disc was not built"; }

    static void Parallel(const std::vector<std::function<void()>>& work)
    {
        std::vector<std::thread> threads;
        for (const auto& w : work) threads.emplace_back(w);
        for (std::thread& t : threads) t.join();
    }

    static std::string Arguments(const std::string& name, const char* script, long frames)
    {
        const fs::path dir = sRoot / name;
        fs::create_directories(dir / "save");
        return "--disc " + (sRoot / "disc").string() + " --save " + (dir / "save").string() + " --out " +
               (dir / "out").string() + " --virtual-clock --no-draw --headless --verbose --input " +
               ZYL_DEMO_DATA_DIR + "/input/" + script + " --frames " + std::to_string(frames);
    }

    static ZylRun Road(const std::string& name)
    {
        return RunZyl(Arguments(name, "career-demo.txt", kRoadFrames), sRoot / name / "stdout.txt",
                      sRoot / name / "stderr.txt");
    }

    static ZylRun Boot(const std::string& name)
    {
        return RunZyl(Arguments(name, "career-open.txt", kBootFrames), sRoot / name / "boot_stdout.txt",
                      sRoot / name / "boot_stderr.txt");
    }

    // Stops the game and waits until it has; false once it has left (its
    // wait status in `status`).
    static bool Stop(pid_t pid, int& status)
    {
        kill(pid, SIGSTOP);
        pid_t waited;
        while ((waited = waitpid(pid, &status, WUNTRACED)) < 0 && errno == EINTR) {
        }
        return waited == pid && WIFSTOPPED(status);
    }

    // Up to the results the run is watched as it goes; from the save's
    // question on it runs in short turns, stopped between them, and each
    // point is looked for while it stands still: the point seen is the point
    // it is killed at, and the run cannot end by itself meanwhile. A file in
    // progress lives for a few frames only: should they all fall within one
    // turn (a busy machine can keep the watcher from running for longer), the
    // road is driven again.
    static void Kill(size_t k)
    {
        for (int attempt = 0; attempt < 3; ++attempt) {
            sKilled[k] = Killed();
            fs::remove_all(sRoot / ("kill" + std::to_string(k)));
            Attempt(k);
            if (sKilled[k].caught || !kPoints[k].inProgress) return;
            std::printf("[ again     ] the file in progress came and went within one turn\n");
        }
    }

    static void Attempt(size_t k)
    {
        const std::string name = "kill" + std::to_string(k);
        const fs::path dir = sRoot / name;
        const fs::path errors = dir / "stderr.txt";
        const pid_t pid = StartZyl(Arguments(name, "career-demo.txt", kRoadFrames), dir / "stdout.txt", errors);
        Killed& killed = sKilled[k];
        bool stepping = false, left = false;
        int status = 0;
        const auto start = std::chrono::steady_clock::now();
        // The whole road takes about a minute on an idle machine and four on
        // a busy one: the limit only stops a run that hangs.
        while (pid != 0 && !killed.caught && std::chrono::steady_clock::now() - start < std::chrono::seconds(900)) {
            if (stepping && !Stop(pid, status)) {
                left = true;
                break;
            }
            const std::string after = AfterResults(ReadText(errors));
            if (!after.empty() && killed.before.empty()) killed.before = ReadText(dir / "save" / kProfiles);
            stepping = stepping || after.find(kPoints[0].line) != std::string::npos;
            if (!after.empty() && kPoints[k].inProgress) {
                std::error_code ignored;
                for (const auto& entry : fs::directory_iterator(dir / "save", ignored))
                    killed.caught |= IsSaveFileInProgress(entry.path().filename().string());
                // The save shown done: the file's moment is past.
                if (!killed.caught && after.find(kPoints[3].line) != std::string::npos) break;
            } else if (!after.empty()) {
                killed.caught = after.find(kPoints[k].line) != std::string::npos;
            }
            if (killed.caught) break;
            if (stepping) kill(pid, SIGCONT);
            std::this_thread::sleep_for(std::chrono::microseconds(stepping ? 100 : 200));
        }
        if (pid != 0 && !left) kill(pid, SIGKILL);
        killed.run = left ? ZylRunOutputs(status, dir / "stdout.txt", errors) : FinishZyl(pid, dir / "stdout.txt", errors);
        killed.left = ReadSaveFolder(dir / "save");
    }

    static inline fs::path sRoot;
    static inline bool sBuilt = false;
    static inline ZylRun sWhole;
    static inline std::map<std::string, std::string> sWholeSave;
    static inline Killed sKilled[kKillCount];
};

// Killed before, while and after the entry is written: it is the old or the
// new one, whole, and the next start takes it as it is.
TEST_F(PostRaceSaveKill, ProgressIsTheOldOrTheNewAndTheNextStartLoadsIt)
{
    ASSERT_EQ(sWhole.status, 0) << sWhole.out;
    ASSERT_EQ(sWholeSave.count(kProfiles), 1u);
    const std::string& saved = sWholeSave.at(kProfiles);
    size_t sawOld = 0, sawNew = 0;
    for (size_t k = 0; k < kKillCount; ++k) {
        const Killed& killed = sKilled[k];
        SCOPED_TRACE(kPoints[k].name);
        ASSERT_TRUE(killed.caught) << "the run never reached the point";
        EXPECT_EQ(killed.run.status, -1) << "left by itself: " << killed.run.out;
        ASSERT_FALSE(killed.before.empty()) << "no profiles entry before the race's save";
        ASSERT_NE(killed.before, saved) << "the race changed nothing in the save";
        ASSERT_EQ(killed.left.count(kProfiles), 1u) << "the profiles entry was lost";
        const std::string& left = killed.left.at(kProfiles);
        EXPECT_TRUE(left == killed.before || left == saved) << "the profiles entry is neither the old nor the new";
        (left == saved ? sawNew : sawOld)++;
        std::printf("[ outcome   ] killed at %s: the next start loads the save %s the race\n", kPoints[k].name,
                    left == saved ? "after" : "before");
        for (const auto& [name, bytes] : SaveEntries(killed.left)) {
            if (name != kProfiles && sWholeSave.count(name) == 1) {
                EXPECT_TRUE(bytes == sWholeSave.at(name)) << name << " changed";
            }
        }

        const ZylRun& boot = killed.boot;
        EXPECT_EQ(boot.status, 0) << boot.out << boot.errors;
        EXPECT_EQ(boot.errors.find("pushes package FeDialog.fng"), std::string::npos) << "the next start asked";
        EXPECT_EQ(LinesWith(boot.errors, "Save entry"), std::vector<std::string>{}) << boot.errors;
        // The driver's name is saved when it is given, before the race: on
        // the old progress or the new, Career opens the career screen.
        const char* screen = "screen screens/CareerMode/CareerMode";
        EXPECT_NE(boot.errors.find(screen), std::string::npos) << "not the " << screen;
        EXPECT_EQ(TemporarySaveFiles(killed.afterBoot), "") << "the next start left them";
        EXPECT_TRUE(SaveEntries(killed.afterBoot) == SaveEntries(killed.left)) << "the next start wrote to the folder";
    }
    std::printf("[ outcome   ] next start: %zu on the save before the race, %zu on the one after it\n", sawOld, sawNew);
    EXPECT_GT(sawNew, 0u) << "no kill left the race's progress";
}

}  // namespace post_race_kill
