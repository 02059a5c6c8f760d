// Leaving the program while a resource file is still loading.
#include <gtest/gtest.h>

#include <cstdlib>

#include "lib/BundleWriter.h"
#include "main/ResourceFile.h"
#include "tests/platform/GameFileFixture.h"

namespace {

using ResourceFileExit = GameFileFixture;

TEST_F(ResourceFileExit, LeavingWhileAFileStillLoadsLeavesTheFileAlone)
{
    BundleWriter writer(false);
    writer.AddPaddingChunk(64);
    mDrv.files["tst:/A.BUN"] = writer.GetBundle(false);
    ResourceFile* file =
        LoadResourceFile("A.BUN", RESOURCE_FILE_TRACK, 0, _kCategoryIndex_Asset, 128, 0, nullptr, nullptr);
    ASSERT_EQ(file->LoadingFinishedFlag, 0);
    // A program that leaves now (a child process here) leaves with its own status.
    EXPECT_EXIT(std::exit(0), testing::ExitedWithCode(0), "");
    UnloadResourceFile(file);
}

}  // namespace
