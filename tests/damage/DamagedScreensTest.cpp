// The front end's screens damaged on a copy of the demo disc, each played from
// power-on towards the race: a screen whose movie or constants are missing,
// cut or overwritten stops the game with the data error naming the movie; it
// used to leave the front end waiting on the screen for ever.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "lib/DemoDisc.h"
#include "tests/race/ZylRun.h"

namespace fs = std::filesystem;

namespace {

enum class Harm { Remove, Cut, Overwrite };

void Damage(const fs::path& file, Harm harm)
{
    if (harm == Harm::Remove) {
        fs::remove(file);
        return;
    }
    std::vector<char> bytes;
    {
        std::ifstream in(file, std::ios::binary);
        bytes.assign(std::istreambuf_iterator<char>(in), {});
    }
    if (harm == Harm::Cut) bytes.resize(40);
    else bytes[20] = static_cast<char>(0xFF);  // the main character's offset, in the constants
    std::ofstream(file, std::ios::binary | std::ios::trunc).write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

TEST(DamagedScreens, AMissingOrDamagedScreenStopsTheGameNamingItsMovie)
{
    const fs::path root = fs::path(testing::TempDir()) / ("damaged_screens_" + std::to_string(getpid()));
    fs::remove_all(root);
    const fs::path good = root / "good-disc";
    ASSERT_TRUE(BuildDemoDiscData(ZYL_DEMO_DATA_DIR, good.string()));
    const std::string screens = "FRONTEND/FytScreens/screens/";
    struct Case {
        std::string file;
        Harm harm;
        std::string movie;  // what the message names
        std::string also;   // and beside it, when the pair was checked together
    };
    const Case cases[] = {
        {screens + "example/introtest.fyt", Harm::Remove, screens + "example/introtest.fyt", ""},
        {screens + "QuickRace/QuickRace.fyt", Harm::Cut, screens + "QuickRace/QuickRace.fyt", ""},
        // Checked as a pair, either file may be the damaged one: both named.
        {screens + "QuickRace/QuickRace.const", Harm::Overwrite, screens + "QuickRace/QuickRace.fyt",
         "checked with " + screens + "QuickRace/QuickRace.const"},
        {screens + "QuickRace/QuickRace.const", Harm::Remove, screens + "QuickRace/QuickRace.const", ""},
        // The root movie damaged: no menu could ever show.
        {"FRONTEND/FytScreens/main.fyt", Harm::Cut, "FRONTEND/FytScreens/main.fyt",
         "checked with FRONTEND/FytScreens/main.const"},
    };
    int n = 0;
    for (const Case& c : cases) {
        const fs::path run = root / ("run" + std::to_string(n++));
        fs::create_directories(run / "save");
        fs::copy(good, run / "disc", fs::copy_options::recursive);
        Damage(run / "disc" / c.file, c.harm);
        const ZylRun result = RunZyl("--disc " + (run / "disc").string() + " --save " + (run / "save").string() +
                                         " --virtual-clock --no-draw --frames 4000 --input " ZYL_DEMO_DATA_DIR
                                         "/input/fe-to-race.txt",
                                     run / "out.txt", run / "err.txt");
        EXPECT_EQ(result.status, 2) << c.file << "\n" << result.out << result.errors;
        EXPECT_NE(result.errors.find("data error in " + c.movie), std::string::npos) << c.file << "\n" << result.errors;
        EXPECT_NE(result.errors.find(c.also), std::string::npos) << c.file << "\n" << result.errors;
    }
    fs::remove_all(root);
}

}  // namespace
