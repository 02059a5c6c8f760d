// The demo disc built into a scratch folder and the host set up to race it
// headless on the virtual clock with the demo race's input script.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "host/main/HostOptions.h"
#include "host/main/HostRun.h"
#include "host/os/OSTime.h"
#include "lib/DemoDisc.h"

// Builds the disc under a folder named `name` and the process id; the folder is returned.
inline std::filesystem::path PrepareHeadlessDemoRace(const std::string& name)
{
    namespace fs = std::filesystem;
    const fs::path root = fs::path(testing::TempDir()) / (name + "_" + std::to_string(getpid()));
    fs::remove_all(root);
    EXPECT_TRUE(BuildDemoDiscData(ZYL_DEMO_DATA_DIR, (root / "disc").string()));
    HostOptions options;
    options.discDir = (root / "disc").string();
    options.outDir = (root / "out").string();
    options.inputScript = std::string(ZYL_DEMO_DATA_DIR) + "/input/demo-race.txt";
    options.headless = true;
    std::string error;
    EXPECT_TRUE(HostApplyOptions(options, &error)) << error;
    return root;
}
