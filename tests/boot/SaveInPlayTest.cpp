// Saves in play, the game program run as a player runs it, on a save folder
// of its own and the virtual clock:
//   zyl --virtual-clock --verbose --save S --input SCRIPT --frames N
// (drawing nothing, --no-draw, but where a picture is looked at). The save the road writes is read back from the folder with the writers'
// reader; the road stopped at every frame in which it changes the folder
// (--verbose names them), and once killed while a file is being written,
// leaves a folder the next start takes whole or as no save; a save damaged
// between runs is refused, named once on the debug channel, and the player is
// told (golden/save-in-play.txt pins that frame; `make golden` rewrites it).
#include <gtest/gtest.h>

#include <signal.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "core/hash/bStringHash.h"
#include "database/CareerSettings.h"
#include "host/gx/GXHostFrameOutput.h"
#include "lib/DemoDisc.h"
#include "lib/SaveEntryFile.h"
#include "support/GoldenPins.h"
#include "support/SaveFolder.h"
#include "support/Sha256.h"
#include "tests/race/ZylRun.h"

namespace fs = std::filesystem;

namespace save_in_play {

// The road that writes the save, from power-on on an empty folder: the save
// question's Yes creates the save's entries, and the main menu is idle from
// frame 2001.
constexpr const char* kSaveScript = "fe-to-race.txt";
constexpr long kSaveFrames = 2050;
// Profile 0's career in the save the road writes: a new career's cash and
// no stars (a raced career adds the race's reward and stars).
constexpr long kSavedCash = CareerSettings::kStartingCash;
constexpr long kSavedStars = 0;
// A start on a folder that holds the save: A on the notice and the title,
// then the main menu; on an empty folder the same presses reach the save
// question, and on a damaged save the memory-card flow's dialog.
constexpr const char* kBootScript = "0 remote0\n60 remote0 buttons=A\n62 remote0\n120 remote0 buttons=A\n122 remote0\n";
constexpr long kBootFrames = 600;
constexpr long kBootPicture = kBootFrames - 1;
// On the damaged save's dialog, RIGHT to "Delete all" and A; once the entries
// are deleted (by frame 2400), A on the save question's Yes, and the new
// save is written by frame 4300.
constexpr const char* kDeleteAllScript = "640 remote0 buttons=RIGHT\n642 remote0\n700 remote0 buttons=A\n702 remote0\n"
                                         "2500 remote0 buttons=A\n2502 remote0\n";
constexpr long kDeleteAllFrames = 4500;

constexpr const char* kProfiles = "GBP_ZYLP";
constexpr const char* kGoldenName = "save-in-play.txt";
constexpr unsigned kBlockSize = 16384;
// The driver's header, the library's FileHeader, the game's header part.
constexpr unsigned kDriverHeader = 8, kFileHeader = 12, kHeaderPart = 84;

using Folder = std::map<std::string, std::string>;  // file name to its bytes

std::string Bytes(const fs::path& file)
{
    std::ifstream in(file, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

constexpr size_t kCareerCash = 7, kCareerStars = 8;

std::string GoldenPath() { return std::string(ZYL_GOLDEN_DIR) + "/" + kGoldenName; }

// The golden file: "NAME FRAME SHA256" lines.
std::map<std::string, std::string> ReadGolden()
{
    std::map<std::string, std::string> pins;
    std::ifstream in(GoldenPath());
    std::string line;
    while (std::getline(in, line)) {
        if (line.empty() || line[0] == '#') continue;
        std::istringstream fields(line);
        std::string name, sha;
        long frame = 0;
        if (fields >> name >> frame >> sha && frame == kBootPicture) pins[name] = sha;
    }
    return pins;
}

struct SaveRun : ZylRun {
    fs::path save;
    std::string picture;  // SHA-256 of the dumped frame's RGB rows, "" without one
    double seconds = 0.0;
};

class SaveInPlay : public testing::Test {
protected:
    static void SetUpTestSuite()
    {
        sRoot = fs::path(testing::TempDir()) / ("save_in_play_" + std::to_string(getpid()));
        fs::remove_all(sRoot);
        sBuilt = BuildDemoDiscData(ZYL_DEMO_DATA_DIR, (sRoot / "disc").string());
    }
    static void TearDownTestSuite() { fs::remove_all(sRoot); }
    void SetUp() override { ASSERT_TRUE(sBuilt) << "the demo disc was not built"; }

    static std::string Arguments(const fs::path& dir, bool verbose)
    {
        return "--disc " + (sRoot / "disc").string() + " --save " + (dir / "save").string() + " --out " +
               (dir / "out").string() + " --virtual-clock" + (verbose ? " --verbose" : "");
    }

    // The save road in a fresh folder `name`: to its end, or stopped with `--frames frames`.
    static SaveRun Save(const std::string& name, long frames = kSaveFrames, bool verbose = true)
    {
        const fs::path dir = sRoot / name;
        fs::create_directories(dir);
        const std::string arguments = Arguments(dir, verbose) + " --no-draw --input " + ZYL_DEMO_DATA_DIR +
                                      "/input/" + kSaveScript + " --frames " + std::to_string(frames);
        return Timed(dir, [&] { return RunZyl(arguments, dir / "stdout.txt", dir / "stderr.txt"); });
    }

    // A start on the folder `name` holds (its save folder as it is), with the
    // picture shown after frame kBootPicture; `more` goes on with the script.
    static SaveRun Boot(const std::string& name, const std::string& more = "", long frames = kBootFrames)
    {
        const fs::path dir = sRoot / name;
        fs::create_directories(dir);
        std::ofstream(dir / "boot.txt") << kBootScript << more;
        const std::string arguments = Arguments(dir, true) + " --input " + (dir / "boot.txt").string() +
                                      " --frames " + std::to_string(frames) +
                                      DumpFramesOptions(dir / "dump", {kBootPicture});
        SaveRun run = Timed(dir, [&] { return RunZyl(arguments, dir / "boot_stdout.txt", dir / "boot_stderr.txt"); });
        std::vector<u8> rgb;
        u32 width = 0, height = 0;
        const fs::path file = dir / "dump" / GXHostFrameDumpName(static_cast<u32>(kBootPicture));
        if (GXHostReadPng(file.c_str(), &rgb, &width, &height) && width == 640 && height == 480)
            run.picture = Sha256Hex(std::string(rgb.begin(), rgb.end()));
        return run;
    }

    template <typename F>
    static SaveRun Timed(const fs::path& dir, F run)
    {
        const auto start = std::chrono::steady_clock::now();
        SaveRun timed;
        static_cast<ZylRun&>(timed) = run();
        timed.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        timed.save = dir / "save";
        return timed;
    }

    // Runs `work(i)` for i in [0, count) on a few threads: the runs share nothing.
    template <typename F>
    static void Parallel(size_t count, F work)
    {
        constexpr size_t kThreads = 6;
        std::vector<std::thread> threads;
        for (size_t t = 0; t < kThreads; ++t)
            threads.emplace_back([&, t] {
                for (size_t i = t; i < count; i += kThreads) work(i);
            });
        for (std::thread& thread : threads) thread.join();
    }

    static void Report(const char* what, const SaveRun& run)
    {
        std::printf("[ wall time ] %s: %.1f s\n", what, run.seconds);
    }

    static inline fs::path sRoot;
    static inline bool sBuilt = false;
};

// The run ends with its summary and status 0, and nothing on standard error
// but the debug reports: the same road without --verbose prints nothing there
// and leaves the same folder to the byte. The folder holds the game's entries
// and no file in progress; the profiles entry is whole, signed and of this
// build's format, and a start on the folder loads it and leaves it as it was.
TEST_F(SaveInPlay, TheSaveReadsBackWholeAndTheNextStartLoadsItUnchanged)
{
    SaveRun quiet;
    std::thread side([&] { quiet = Save("quiet", kSaveFrames, false); });
    const SaveRun run = Save("saved");
    side.join();
    Report("save road, --verbose", run);
    Report("save road, quiet", quiet);
    for (const SaveRun* r : std::initializer_list<const SaveRun*>{&run, &quiet}) {
        EXPECT_EQ(r->status, 0) << r->out << r->errors;
        EXPECT_EQ(r->out.rfind("zyl: ran " + std::to_string(kSaveFrames) + " frames", 0), 0u) << r->out;
    }
    EXPECT_EQ(quiet.errors, "");
    EXPECT_NE(run.errors.find("Memcard Stats: File GBPData: Count=1"), std::string::npos) << run.errors;
    EXPECT_FALSE(SaveFolderChangeFrames(run.errors).empty()) << "--verbose names the frames that write the save";
    const Folder folder = ReadSaveFolder(run.save);
    EXPECT_TRUE(folder == ReadSaveFolder(quiet.save)) << "the two runs left different folders";
    EXPECT_EQ(TemporarySaveFiles(folder), "");
    std::set<std::string> names;
    for (const auto& [name, bytes] : SaveEntries(folder)) names.insert(name);
    EXPECT_EQ(names, kSaveEntryNames);
    ASSERT_EQ(folder.count(kProfiles), 1u);

    const std::string& file = folder.at(kProfiles);
    writer::SaveEntryFileParts parts;
    std::string error;
    ASSERT_TRUE(writer::ReadSaveEntryFile(std::vector<char>(file.begin(), file.end()), parts, error)) << error;
    // The driver's header: the user data (the library's header and the
    // game's parts) + 8, and the user data; the library's: the whole file.
    EXPECT_EQ(parts.driverUserSize, kFileHeader + kHeaderPart + parts.bodySize);
    EXPECT_EQ(parts.driverFileSize, parts.driverUserSize + kDriverHeader);
    EXPECT_EQ(parts.fileSize, file.size());
    EXPECT_EQ(parts.headerSize, kHeaderPart);
    const unsigned blocks = (kDriverHeader + kFileHeader + kHeaderPart + parts.bodySize + kBlockSize - 1) / kBlockSize;
    EXPECT_EQ(file.size(), static_cast<size_t>(blocks) * kBlockSize);
    // The game's own count of the entry's blocks at the start-up check.
    EXPECT_NE(run.errors.find("File GBPData: Count=1, Size=" + std::to_string(blocks) + "\n"), std::string::npos)
        << run.errors;
    writer::SaveEntry entry;
    ASSERT_TRUE(writer::ParseSaveBody(parts.headerPart, parts.bodyPart, entry, error)) << error;
    EXPECT_EQ(entry.header.mCompressedDataSize, 0);
    EXPECT_EQ(entry.header.mVersion, 23);
    EXPECT_NE(entry.header.mCarStableVersion, 0u);
    EXPECT_NE(entry.header.mRaceDBVersion, 0u);
    EXPECT_EQ(entry.contentName, "GData");
    ASSERT_EQ(entry.records.size(), 2u) << "the car stable and its vinyls";
    int binary = 16;
    for (const writer::SaveEntryRecord& record : entry.records) binary += 16 + static_cast<int>(record.data.size());
    EXPECT_EQ(entry.header.mBinaryDataSize, binary) << "the signature and the records";
    EXPECT_EQ(entry.records[0].data.size() + 16, 277696u) << "the car stable's record";
    // Without the vinyls' record the entry is 22 blocks.
    EXPECT_EQ((kDriverHeader + kFileHeader + kHeaderPart + parts.bodySize - entry.records[1].data.size() - 16 +
               kBlockSize - 1) / kBlockSize, 22u);
    entry.bodySize = parts.bodySize;
    EXPECT_TRUE(writer::BuildSaveBody(entry) == parts.bodyPart) << "the signature does not match the body";
    const std::vector<std::string> career = SaveCareerFields(file, 0);
    ASSERT_GT(career.size(), kCareerStars);
    EXPECT_EQ(career[kCareerCash], std::to_string(kSavedCash));
    EXPECT_EQ(career[kCareerStars], std::to_string(kSavedStars));

    // The next start: no refusal, the versions and sizes checked on loading
    // pass, and an unchanged profile is not written again.
    const SaveRun boot = Boot("saved");
    Report("start on the save", boot);
    EXPECT_EQ(boot.status, 0) << boot.out << boot.errors;
    EXPECT_NE(boot.out.find("GAMEFLOW_STATE_IN_FRONTEND"), std::string::npos) << boot.out;
    EXPECT_EQ(LinesWith(boot.errors, "Save entry"), std::vector<std::string>{}) << boot.errors;
    EXPECT_EQ(SaveFolderChangeFrames(boot.errors), std::vector<long>{});
    EXPECT_TRUE(ReadSaveFolder(boot.save) == folder) << "the save was written again";
    EXPECT_EQ(boot.errors.find("pushes package FeDialog.fng"), std::string::npos) << boot.errors;

    // A file of the player's beside the entries is none of the save's: the
    // save still loads, with no question put, and the file is left alone.
    std::ofstream(boot.save / "notes.txt") << "my lap times\n";
    const SaveRun stray = Boot("saved");
    EXPECT_EQ(stray.status, 0) << stray.out << stray.errors;
    EXPECT_EQ(stray.errors.find("pushes package FeDialog.fng"), std::string::npos) << stray.errors;
    EXPECT_EQ(stray.picture, boot.picture);
    Folder withNotes = folder;
    withNotes["notes.txt"] = "my lap times\n";
    EXPECT_TRUE(ReadSaveFolder(stray.save) == withNotes) << "the save or the file was changed";
}

// The road stopped by --frames right after each frame in which it changes
// the save folder, and once killed while a file is being written. Each
// entry left is whole or, made but not yet written, empty: a file is written
// beside its entry and replaces it whole at its close. The next start removes
// what was in progress and either finds no save and asks to create one, or
// loads the whole save; a stop part way through the creation of the save's
// entries leaves some of them, which the memory-card flow puts to the player
// as damaged or missing, never loading them.
TEST_F(SaveInPlay, AStopWhileTheSaveIsWrittenLeavesNoSaveOrTheWholeOne)
{
    const SaveRun full = Save("full");
    ASSERT_EQ(full.status, 0) << full.out << full.errors;
    Report("save road, --verbose", full);
    const std::vector<long> changes = SaveFolderChangeFrames(full.errors);
    ASSERT_FALSE(changes.empty()) << full.errors;
    const Folder whole = SaveEntries(ReadSaveFolder(full.save));
    const std::map<std::string, std::string> pins = ReadGolden();
    ASSERT_EQ(pins.count("damaged_dialog"), 1u) << "no pinned frame in " << GoldenPath();

    // What the next start shows on the whole save and on an empty folder.
    SaveRun onWhole, onEmpty;
    fs::create_directories(sRoot / "empty" / "save");
    std::thread side([&] { onWhole = Boot("full"); });
    onEmpty = Boot("empty");
    side.join();
    ASSERT_FALSE(onWhole.picture.empty());
    ASSERT_NE(onEmpty.picture, onWhole.picture) << "the save question looks like the main menu";

    // --frames N stops after frame N - 1: before the first change, then after each.
    std::vector<long> stopAt = {changes.front()};
    for (long frame : changes) stopAt.push_back(frame + 1);
    std::vector<SaveRun> stops(stopAt.size() + 1);
    std::vector<std::string> names;
    for (long frames : stopAt) names.push_back("frames" + std::to_string(frames));
    names.push_back("killed");
    const auto started = std::chrono::steady_clock::now();
    Parallel(stopAt.size(), [&](size_t i) { stops[i] = Save(names[i], stopAt[i], false); });
    // Killed at once (SIGKILL) when a file in progress shows in the folder.
    {
        const fs::path dir = sRoot / "killed";
        fs::create_directories(dir);
        const std::string arguments = Arguments(dir, false) + " --no-draw --input " + ZYL_DEMO_DATA_DIR + "/input/" +
                                      kSaveScript;
        const pid_t pid = StartZyl(arguments, dir / "stdout.txt", dir / "stderr.txt");
        ASSERT_NE(pid, 0);
        bool caught = false;
        const auto start = std::chrono::steady_clock::now();
        while (!caught && std::chrono::steady_clock::now() - start < std::chrono::seconds(120)) {
            std::error_code ignored;
            for (const auto& entry : fs::directory_iterator(dir / "save", ignored))
                caught |= IsSaveFileInProgress(entry.path().filename());
            if (!caught) std::this_thread::sleep_for(std::chrono::microseconds(200));
        }
        kill(pid, SIGKILL);
        static_cast<ZylRun&>(stops.back()) = FinishZyl(pid, dir / "stdout.txt", dir / "stderr.txt");
        stops.back().save = dir / "save";
        EXPECT_TRUE(caught) << "no file in progress seen in two minutes";
        EXPECT_EQ(stops.back().status, -1) << "the killed run left by itself";
    }
    std::printf("[ wall time ] %zu stopped runs and one killed: %.1f s\n", stopAt.size(),
                std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count());

    std::vector<Folder> left(stops.size());
    for (size_t i = 0; i < stops.size(); ++i) left[i] = SaveEntries(ReadSaveFolder(stops[i].save));
    std::vector<SaveRun> boots(stops.size());
    const auto booted = std::chrono::steady_clock::now();
    Parallel(stops.size(), [&](size_t i) { boots[i] = Boot(names[i]); });
    std::printf("[ wall time ] %zu next starts: %.1f s\n", boots.size(),
                std::chrono::duration<double>(std::chrono::steady_clock::now() - booted).count());

    size_t fresh = 0, loaded = 0, partial = 0;
    std::set<std::string> dialogs;
    for (size_t i = 0; i < stops.size(); ++i) {
        SCOPED_TRACE(names[i]);
        if (i < stopAt.size()) {
            EXPECT_EQ(stops[i].status, 0) << stops[i].out << stops[i].errors;
            EXPECT_EQ(stops[i].errors, "");
        }
        const Folder& entries = left[i];
        for (const auto& [name, bytes] : entries) {
            ASSERT_EQ(whole.count(name), 1u) << name << " is no entry of the save";
            EXPECT_TRUE(bytes.empty() || bytes == whole.at(name)) << name << " is neither whole nor empty";
        }
        const SaveRun& boot = boots[i];
        EXPECT_EQ(boot.status, 0) << boot.out << boot.errors;
        EXPECT_EQ(TemporarySaveFiles(ReadSaveFolder(boot.save)), "") << "the next start left them";
        Folder loadable = whole;
        loadable.erase("banner.bin");  // written with the profiles; a save without it loads
        bool complete = true;
        for (const auto& [name, bytes] : loadable) complete &= entries.count(name) == 1 && entries.at(name) == bytes;
        if (entries.empty()) {
            ++fresh;
            EXPECT_EQ(boot.picture, onEmpty.picture) << "not the save question";
        } else if (complete) {
            ++loaded;
            EXPECT_EQ(boot.picture, onWhole.picture) << "the whole save did not load";
            EXPECT_EQ(LinesWith(boot.errors, "Save entry"), std::vector<std::string>{}) << boot.errors;
        } else {
            // Entries missing, or the profiles made but empty: a dialog
            // (damaged or missing, or damaged), and nothing written.
            ++partial;
            dialogs.insert(boot.picture);
            EXPECT_NE(boot.picture, onWhole.picture) << "a part of the save was loaded";
            EXPECT_NE(boot.picture, onEmpty.picture) << "a part of the save was taken for no save";
            EXPECT_TRUE(SaveEntries(ReadSaveFolder(boot.save)) == entries) << "the next start wrote to the folder";
        }
    }
    std::printf("[ outcome   ] next start: %zu without a save, %zu on the whole save, %zu on a part of its entries\n",
                fresh, loaded, partial);
    // Among them the dialog of the damaged save's start: entries missing.
    EXPECT_EQ(dialogs.count(pins.at("damaged_dialog")), 1u);
    EXPECT_GT(fresh, 0u);
    EXPECT_GT(loaded, 0u);
}

// The profiles entry rewritten (signed) with other cash, then one byte of
// its body flipped: the load is refused before any of it is read, one report
// names the entry, and the memory-card flow puts it to the player. Nothing is
// written while the dialog waits; "Delete all" and a new save then write
// the save of a new game to the byte: nothing of the damaged file reached
// the profiles.
TEST_F(SaveInPlay, ADamagedSaveIsRefusedWithOneReportAndTheDialog)
{
    const SaveRun saved = Save("damaged", kSaveFrames, false);
    ASSERT_EQ(saved.status, 0) << saved.out << saved.errors;
    Report("save road, quiet", saved);
    const Folder fresh = ReadSaveFolder(saved.save);
    const fs::path profiles = saved.save / kProfiles;
    ASSERT_TRUE(fs::exists(profiles));
    {
        const std::string bytes = Bytes(profiles);
        const std::vector<char> file(bytes.begin(), bytes.end());
        writer::SaveEntryFileParts parts;
        writer::SaveEntry entry;
        std::string error;
        ASSERT_TRUE(writer::ReadSaveEntryFile(file, parts, error)) << error;
        ASSERT_TRUE(writer::ParseSaveBody(parts.headerPart, parts.bodyPart, entry, error)) << error;
        entry.bodySize = parts.bodySize;
        const unsigned key = bStringHash("Career0");
        for (writer::SaveEntryLine& line : entry.lines)
            if (line.key == key) line.fields.replace(line.fields.find("\t10000\t"), 7, "\t54321\t");
        const std::vector<char> out = writer::ReplaceSaveEntryParts(file, entry);
        ASSERT_EQ(out.size(), file.size());
        std::ofstream(profiles, std::ios::binary).write(out.data(), static_cast<std::streamsize>(out.size()));
        ASSERT_EQ(SaveCareerFields(Bytes(profiles), 0).at(kCareerCash), "54321");
    }
    {
        std::fstream f(profiles, std::ios::in | std::ios::out | std::ios::binary);
        const std::streamoff at = kDriverHeader + kFileHeader + kHeaderPart + 300;
        f.seekg(at);
        char c = 0;
        f.get(c);
        f.seekp(at);
        f.put(static_cast<char>(c ^ 0x04));
    }

    const SaveRun boot = Boot("damaged", kDeleteAllScript, kDeleteAllFrames);
    Report("start on the damaged save, deleted and saved anew", boot);
    EXPECT_EQ(boot.status, 0) << boot.out << boot.errors;
    EXPECT_EQ(LinesWith(boot.errors, kProfiles),
              std::vector<std::string>{"Save entry GBP_ZYLP refused: its signature does not match its data"})
        << boot.errors;
    const std::vector<long> changes = SaveFolderChangeFrames(boot.errors);
    ASSERT_FALSE(changes.empty());
    EXPECT_GT(changes.front(), 640) << "the folder changed before the player answered";
    const Folder after = ReadSaveFolder(boot.save);
    EXPECT_TRUE(after == fresh) << "the new save is not a new game's";
    ASSERT_EQ(after.count(kProfiles), 1u);
    const std::vector<std::string> career = SaveCareerFields(after.at(kProfiles), 0);
    ASSERT_GT(career.size(), kCareerStars);
    EXPECT_EQ(career[kCareerCash], "10000");
    EXPECT_EQ(career[kCareerStars], "0");

    ASSERT_FALSE(boot.picture.empty()) << "no picture after frame " << kBootPicture;
    if (GoldenUpdating()) {
        std::ofstream out(GoldenPath(), std::ios::trunc);
        out << "# A start on a save whose profiles entry is damaged (tests/boot/SaveInPlayTest.cpp): NAME, the frame\n"
               "# of the run after which it shows, the SHA-256 of its RGB rows. make golden rewrites it.\n"
            << "damaged_dialog " << kBootPicture << ' ' << boot.picture << '\n';
        EXPECT_TRUE(static_cast<bool>(out)) << GoldenPath();
        return;
    }
    const std::map<std::string, std::string> pins = ReadGolden();
    ASSERT_EQ(pins.count("damaged_dialog"), 1u) << "no pinned frame in " << GoldenPath();
    EXPECT_EQ(boot.picture, pins.at("damaged_dialog")) << "the dialog's frame changed: look at it, then make golden";
}

}  // namespace save_in_play
