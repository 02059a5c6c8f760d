// Tests of a streaming pack whose header names a resident part: the part is
// loaded as a bundle with the header, over the game's own file layer and
// resource loader, and goes when the pack closes.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "TexturePackTestSupport.h"
#include "core/chunk/bChunkLoader.h"
#include "lib/ChunkWriter.h"
#include "main/BlockingTask.h"
#include "main/ResourceFile.h"
#include "render/StreamPackLoader.h"
#include "support/ThrowingAsserts.h"
#include "tests/platform/GameFileFixture.h"

namespace {

constexpr unsigned int kResidentChunk = 0x00FE0107u;
int gResidentLoads = 0;
int gResidentUnloads = 0;
// The two counters show when the resident chunk passes through the resource loader and when it
// leaves again.
int LoadResident(bChunk*)
{
    ++gResidentLoads;
    return 1;
}
int UnloadResident(bChunk*)
{
    ++gResidentUnloads;
    return 1;
}
bChunkLoader gResidentLoader(kResidentChunk, LoadResident, UnloadResident);

// Where the header's resident part lies; the phase-2 stand-in names it.
int gResidentPosition = 0;
int gResidentAmount = 0;
void Phase2WithResidentPart(eStreamingPackHeaderLoadingInfoPhase2* info)
{
    // The texture phase 2 runs first, so that the resident part's place set below is what the
    // loader finds in the info.
    TextureLoadingStreamingPackPhase2(info);
    info->LoadResourceFilePosition = gResidentPosition;
    info->LoadResourceFileAmount = gResidentAmount;
}

// A loader of the test's own, with the texture callbacks and a 128-byte alignment; only its phase
// 2 differs.
eStreamPackLoader gResidentPacks(128, TextureLoadedStreamingEntryCallback, TextureUnloadedStreamingEntryCallback,
                                 TextureLoadingStreamingPackPhase1, Phase2WithResidentPart,
                                 TextureUnloadingStreamingPack);

// The -1 values mean that the callback has not run.
struct Opened {
    int ResidentLoadsSeen = -1;
    int HeaderLoadedSeen = -1;
};
// Takes its readings at the moment the pack reports itself open. Looking only after the load could
// not show whether the resident part came in before the callback or after it.
void NoteOpened(void* param)
{
    auto* opened = static_cast<Opened*>(param);
    opened->ResidentLoadsSeen = gResidentLoads;
    eStreamingPack* pack = gResidentPacks.GetLoadedStreamingPack("CAR.BIN");
    opened->HeaderLoadedSeen = pack != nullptr ? pack->HeaderLoaded : -1;
}

class StreamPackResidentPart : public GameFileFixture {
protected:
    void SetUp() override
    {
        GameFileFixture::SetUp();
        // The counters are globals shared by the tests, so each test starts them from zero.
        gResidentLoads = gResidentUnloads = 0;
        // The pack, padded to a 128-byte boundary, then its resident part:
        // one chunk the test's loader counts.
        std::vector<unsigned char> file = WriteStreamingTexturePack("CAR.BIN", {SmallTexture("CAR_SKIN")});
        // Rounds the size up to a multiple of 128: 300 becomes 427 / 128 * 128 = 384, while 384
        // stays as it is.
        file.resize((file.size() + 127) / 128 * 128, 0);
        ChunkWriter resident;
        const char payload[24] = "resident";
        resident.AddChunk(kResidentChunk, payload, sizeof(payload));
        // Taken after the padding and before the part is appended, so it is the part's offset in
        // the file.
        gResidentPosition = static_cast<int>(file.size());
        gResidentAmount = static_cast<int>(resident.GetBuffer().size());
        file.insert(file.end(), resident.GetBuffer().begin(), resident.GetBuffer().end());
        mDrv.files["tst:/CAR.BIN"] = file;
    }
    void TearDown() override
    {
        while (!gResidentPacks.LoadedStreamingPackList.IsEmpty()) {
            eStreamingPack* pack = gResidentPacks.LoadedStreamingPackList.GetHead();
            // Forcing the count to 1 lets a single delete close the pack however often it was
            // opened; otherwise the loop could meet the same head again.
            pack->RefCount = 1;
            gResidentPacks.DeleteStreamingPack(pack->Filename);
        }
        // The base goes down last, after the packs have been closed.
        GameFileFixture::TearDown();
    }
    // Services the file layer and the resource loader until the pack is open.
    void ServiceUntilOpen()
    {
        // The pass limit turns a load that never finishes into a failed test instead of a hang.
        // Each pass services both the resource loader and the file layer.
        for (int i = 0; i < 100000 && gResidentPacks.IsLoading("CAR.BIN") != 0; ++i) {
            ServiceResourceLoading();
            UpdateCoreLoopFromBlockingTask();
        }
        ASSERT_EQ(gResidentPacks.IsLoading("CAR.BIN"), 0) << "the pack never opened";
    }
    TextureLookupScope mScope;
};

TEST_F(StreamPackResidentPart, OpensOnlyOnceItsResidentPartIsInAndDropsItOnClose)
{
    // The loader is given this object's address, so it has to outlive the load.
    Opened opened;
    eStreamingPack* pack = gResidentPacks.CreateStreamingPack("CAR.BIN", NoteOpened, &opened,
                                                              _kCategoryIndex_Streamer, 0);
    ASSERT_NE(pack, nullptr);
    ServiceUntilOpen();
    // Exactly one resident load had been counted by the time the callback ran, and the header was
    // marked loaded too.
    EXPECT_EQ(opened.ResidentLoadsSeen, 1);
    EXPECT_EQ(opened.HeaderLoadedSeen, 1);
    ASSERT_NE(pack->pResourceFile, nullptr);
    EXPECT_EQ(pack->pResourceFile->Type, RESOURCE_FILE_CAR);
    EXPECT_EQ(pack->pResourceFile->FileOffset, gResidentPosition);
    EXPECT_EQ(pack->pResourceFile->FileSize, gResidentAmount);
    EXPECT_EQ(gResidentUnloads, 0);

    // The count was still zero just before, so it is this delete that unloads the resident part
    // and removes its resource file.
    EXPECT_EQ(gResidentPacks.DeleteStreamingPack("CAR.BIN"), 1);
    EXPECT_EQ(gResidentUnloads, 1);
    EXPECT_EQ(FindResourceFile(RESOURCE_FILE_CAR), nullptr);
}

TEST_F(StreamPackResidentPart, APartOutsideTheFileIsRefusedNamingIt)
{
    struct Case {
        const char* what;
        int position;
        int amount;
    };
    // This is the file's size, computed before the loop overwrites the two globals it comes from.
    const int end = gResidentPosition + gResidentAmount;
    // The first case starts 8 bytes before the end and asks for 64, so it runs 56 bytes over. The
    // place -128 is a multiple of 128, so alignment alone would not rule it out.
    const Case cases[] = {
        {"past the end", end - 8, 64},
        {"a negative place", -128, 64},
        {"a negative size", gResidentPosition, -8},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        gResidentPosition = c.position;
        gResidentAmount = c.amount;
        const std::string failure = FailureOf([&] {
            gResidentPacks.CreateStreamingPack("CAR.BIN", nullptr, nullptr, _kCategoryIndex_Streamer, 0);
            ServiceUntilOpen();
        });
        EXPECT_NE(failure.find("CAR.BIN"), std::string::npos) << failure;
        EXPECT_NE(failure.find("resident part"), std::string::npos) << failure;
        // The refusal has to come before any of the part reaches the chunk loader.
        EXPECT_EQ(gResidentLoads, 0);
        // The refused pack would otherwise still be known under the same name when the next case
        // opens it.
        DropRefusedStreamingPack(gResidentPacks, "CAR.BIN");
    }
}

}  // namespace
