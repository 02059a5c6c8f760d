// The demo disc's debug text package, read back as the game reads packages.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "frontend/feng/FEHash.h"
#include "frontend/feng/FEPackage.h"
#include "frontend/feng/FEString.h"
#include "frontend/feng/FEngine.h"
#include "lib/DemoDisc.h"
#include "lib/FngWriter.h"

namespace fs = std::filesystem;

namespace {

// Builds the demo disc in a temporary folder, reads the debug text package into memory and loads
// it into an engine from those bytes. The names SCREENPRINTF0 to SCREENPRINTF31 are then looked up
// by hash, and each must lead to a text object.
TEST(ScreenPrintfPackageTest, TheDiscHoldsThe32TextObjectsUnderTheirNames)
{
    const fs::path disc = fs::path(testing::TempDir()) / ("screenprintf_disc_" + std::to_string(getpid()));
    // The process id keeps parallel runs apart; this clears what an earlier run with the same id
    // left.
    fs::remove_all(disc);
    ASSERT_TRUE(BuildDemoDiscData(ZYL_DEMO_DATA_DIR, disc.string()));
    std::ifstream in(disc / "FRONTEND" / "ScreenPrintf.fng", std::ios::binary);
    ASSERT_TRUE(in) << "the disc has no FRONTEND/ScreenPrintf.fng";
    const std::vector<unsigned char> image{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    // The image is in memory by now, so a later failed assertion leaves no folder behind.
    fs::remove_all(disc);

    fng::SilentGame game;
    FEngine engine;
    engine.pInterface = &game;
    FEPackage* package = engine.LoadPackage(image.data(), static_cast<unsigned long>(image.size()), false);
    ASSERT_NE(package, nullptr);
    engine.PackList.AddPackage(package);  // the engine frees it
    EXPECT_STREQ(package->name, "ScreenPrintf.fng");
    EXPECT_EQ(package->Objects.GetNumElements(), 32u);
    for (int i = 0; i < 32; ++i) {
        const std::string name = "SCREENPRINTF" + std::to_string(i);
        FEObject* object = package->FindObjectByHash(FEHashUpper(name.c_str()));
        ASSERT_NE(object, nullptr) << name;
        EXPECT_NE(FEObjectAs<FEString>(object, FE_String), nullptr) << name << " is not a text object";
    }
    // Detached first, so that the engine's teardown runs without the game interface.
    engine.pInterface = nullptr;
}

}  // namespace
