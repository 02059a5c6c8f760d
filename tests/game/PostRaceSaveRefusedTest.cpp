// The save after the career's race into a save folder that can no longer
// take it: deleted, full, made read-only or immutable while the race runs.
//   zyl --virtual-clock --no-draw --headless --verbose --input career-demo.txt
// with one more A for the dialog. The player is told that the game could not
// be saved, his Continue leaves the results for the career screen, and the
// folder keeps the save from before the race, whole, which the next start
// loads without a question. A folder this machine cannot put in a state (a
// full or read-only storage needs a mount, an immutable one the right to
// set it) is skipped, and says so.
#include <gtest/gtest.h>

#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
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

namespace post_race_refused {

constexpr const char* kProfiles = "GBP_ZYLP";
constexpr long kRoadFrames = 17783;
// The results' last page saves at about frame 17211; the dialog's Continue.
constexpr const char* kContinue = "17285 remote0 buttons=A\n17287 remote0\n";
constexpr const char* kRacing = "game flow GAMEFLOW_STATE_RACING";
constexpr const char* kResults = "pushes package FePostRaceResults.fng";
constexpr const char* kDialog = "pushes package FeDialog.fng";
constexpr const char* kCareer = "screen screens/CareerMode/CareerMode";
constexpr const char* kFrontEnd = "game flow GAMEFLOW_STATE_LOADING_FRONTEND";

std::string ReadText(const fs::path& file)
{
    std::ifstream in(file, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

bool Shell(const std::string& command) { return std::system((command + " >/dev/null 2>&1").c_str()) == 0; }

// How a case spoils its folder, and whether this machine lets it.
struct Spoil {
    const char* name;
    bool mounted;                          // the folder is a small storage of its own
    std::function<bool(const fs::path&)> apply;  // during the race
    std::function<void(const fs::path&)> undo;   // before the next start
};

bool MountSmall(const fs::path& at)
{
    fs::create_directories(at);
    return mount("tmpfs", at.c_str(), "tmpfs", 0, "size=24m") == 0;
}

bool CanSetImmutable(const fs::path& scratch)
{
    fs::create_directories(scratch);
    const bool can = Shell("chattr +i '" + scratch.string() + "'");
    if (can) Shell("chattr -i '" + scratch.string() + "'");
    return can;
}

const Spoil kSpoils[] = {
    {"deleted", false, [](const fs::path& save) { return fs::remove_all(save) > 0; }, [](const fs::path&) {}},
    {"full", true,
     [](const fs::path& save) {
         // Fill what is left of the storage.
         Shell("dd if=/dev/zero of='" + (save.parent_path() / "filler").string() + "' bs=1M count=64");
         return true;
     },
     [](const fs::path& save) { fs::remove(save.parent_path() / "filler"); }},
    {"read-only", true,
     [](const fs::path& save) { return mount(nullptr, save.parent_path().c_str(), nullptr, MS_REMOUNT | MS_RDONLY, nullptr) == 0; },
     [](const fs::path& save) { mount(nullptr, save.parent_path().c_str(), nullptr, MS_REMOUNT, nullptr); }},
    {"immutable", false, [](const fs::path& save) { return Shell("chattr +i '" + save.string() + "'"); },
     [](const fs::path& save) { Shell("chattr -i '" + save.string() + "'"); }},
};
constexpr size_t kSpoilCount = sizeof kSpoils / sizeof kSpoils[0];

struct Outcome {
    std::string skipped;  // why the case could not be arranged here
    bool spoiled = false;
    std::string before;   // the profiles entry as the race began
    ZylRun run;
    std::map<std::string, std::string> left;
    ZylRun boot;
};

class PostRaceSaveRefused : public testing::Test {
protected:
    static void SetUpTestSuite()
    {
        sRoot = fs::path(testing::TempDir()) / ("post_race_refused_" + std::to_string(getpid()));
        fs::remove_all(sRoot);
        fs::create_directories(sRoot);
        if (!BuildDemoDiscData(ZYL_DEMO_DATA_DIR, (sRoot / "disc").string())) return;
        std::ofstream(sRoot / "script.txt") << ReadText(fs::path(ZYL_DEMO_DATA_DIR) / "input/career-demo.txt")
                                           << kContinue;
        const bool immutable = CanSetImmutable(sRoot / "probe");
        std::vector<std::thread> runs;
        for (size_t k = 0; k < kSpoilCount; ++k) {
            const fs::path dir = sRoot / kSpoils[k].name;
            if (kSpoils[k].mounted && !MountSmall(dir / "storage")) {
                sOutcomes[k].skipped = "no small storage can be mounted here";
                continue;
            }
            if (std::string(kSpoils[k].name) == "immutable" && !immutable) {
                sOutcomes[k].skipped = "no folder can be made immutable here";
                continue;
            }
            runs.emplace_back([k] { Play(k); });
        }
        for (std::thread& t : runs) t.join();
        sBuilt = true;
    }
    static void TearDownTestSuite()
    {
        for (size_t k = 0; k < kSpoilCount; ++k) {
            const fs::path save = Save(k);
            if (sOutcomes[k].skipped.empty()) kSpoils[k].undo(save);
            if (kSpoils[k].mounted) umount(save.parent_path().c_str());
        }
        fs::remove_all(sRoot);
    }
    void SetUp() override { ASSERT_TRUE(sBuilt) << "the demo disc was not built"; }

    static fs::path Save(size_t k) { return sRoot / kSpoils[k].name / "storage" / "save"; }

    static std::string Arguments(size_t k, const std::string& script, long frames)
    {
        const fs::path dir = sRoot / kSpoils[k].name;
        return "--disc " + (sRoot / "disc").string() + " --save " + Save(k).string() + " --out " +
               (dir / "out").string() + " --virtual-clock --no-draw --headless --verbose --input " + script +
               " --frames " + std::to_string(frames);
    }

    static void Play(size_t k)
    {
        const fs::path dir = sRoot / kSpoils[k].name;
        fs::create_directories(Save(k));
        Outcome& o = sOutcomes[k];
        const fs::path errors = dir / "stderr.txt";
        const pid_t pid = StartZyl(Arguments(k, (sRoot / "script.txt").string(), kRoadFrames), dir / "stdout.txt",
                                   errors);
        const auto start = std::chrono::steady_clock::now();
        // Spoiled once the race runs, long before its save.
        while (pid != 0 && std::chrono::steady_clock::now() - start < std::chrono::seconds(240)) {
            const std::string log = ReadText(errors);
            if (log.find(kRacing) != std::string::npos) {
                o.before = ReadText(Save(k) / kProfiles);
                o.spoiled = log.find(kResults) == std::string::npos && kSpoils[k].apply(Save(k));
                break;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        o.run = FinishZyl(pid, dir / "stdout.txt", errors);
        kSpoils[k].undo(Save(k));
        o.left = ReadSaveFolder(Save(k));
        if (fs::exists(Save(k)))
            o.boot = RunZyl(Arguments(k, std::string(ZYL_DEMO_DATA_DIR) + "/input/career-open.txt", 900),
                            dir / "boot_stdout.txt", dir / "boot_stderr.txt");
    }

    static inline fs::path sRoot;
    static inline bool sBuilt = false;
    static inline Outcome sOutcomes[kSpoilCount];
};

TEST_F(PostRaceSaveRefused, ThePlayerIsToldAndTheSaveBeforeTheRaceIsKept)
{
    size_t tried = 0;
    for (size_t k = 0; k < kSpoilCount; ++k) {
        const Outcome& o = sOutcomes[k];
        SCOPED_TRACE(kSpoils[k].name);
        if (!o.skipped.empty()) {
            std::printf("[ skipped   ] %s: %s\n", kSpoils[k].name, o.skipped.c_str());
            continue;
        }
        ++tried;
        ASSERT_TRUE(o.spoiled) << "the folder was not spoiled during the race";
        ASSERT_FALSE(o.before.empty()) << "no profiles entry before the race";
        EXPECT_EQ(o.run.status, 0) << o.run.out << o.run.errors;
        const std::string& log = o.run.errors;
        const size_t results = log.find(kResults);
        ASSERT_NE(results, std::string::npos) << "the results never opened";
        const size_t dialog = log.find(kDialog, results);
        ASSERT_NE(dialog, std::string::npos) << "no dialog told the player the save failed";
        EXPECT_NE(log.find(kFrontEnd, dialog), std::string::npos) << "the dialog's Continue did not leave the results";
        EXPECT_EQ(LinesWith(log, "Assertion"), std::vector<std::string>{});
        // With the folder gone the front end asks about the save again.
        if (std::string(kSpoils[k].name) == "deleted") continue;
        EXPECT_NE(log.find(kCareer, dialog), std::string::npos) << "no career screen after the results";

        ASSERT_EQ(o.left.count(kProfiles), 1u) << "the profiles entry was lost";
        EXPECT_TRUE(o.left.at(kProfiles) == o.before) << "the profiles entry is not the one before the race";
        EXPECT_EQ(TemporarySaveFiles(o.left), "");
        EXPECT_EQ(o.boot.status, 0) << o.boot.out << o.boot.errors;
        EXPECT_EQ(o.boot.errors.find(kDialog), std::string::npos) << "the next start asked about the save";
        EXPECT_EQ(LinesWith(o.boot.errors, "Save entry"), std::vector<std::string>{});
    }
    EXPECT_GT(tried, 0u);
}

}  // namespace post_race_refused
