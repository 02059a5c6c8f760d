// The game's asset manager: per-track keys, stream file names, file-name
// safety, splice-bank release polls, and load operations.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstring>

#include "../audio/SplicerTestSupport.h"
#include "sound/AssetManager.h"
#include "sound/FileLoaderImp.h"
#include "sound/ZylGameInterface.h"

using namespace zyl::Audio::AssetManagement;

namespace {

TEST(GameAssetManager, PerTrackKeys)
{
    struct Case {
        int track;
        unsigned int key;
    } cases[] = {{2011, 0x254FDDB0}, {2031, 0x5D1A8ED6}, {2022, 0x4C057186}, {1000, 0x4C057186},
                 {2021, 0x0957D087}, {2023, 0xFA181A98}, {2032, 0x4C057186}};
    for (const Case& c : cases) EXPECT_EQ(AssetManager::PerTrackKey(c.track), c.key) << c.track;
}

TEST(GameAssetManager, DataPathsStreamNamesAndRefusedNames)
{
    EXPECT_STREQ(GetDataPath(eAssetDataPath_Splicer), "sound\\Splicer\\");
    EXPECT_STREQ(GetDataPath(eAssetDataPath_PathCurrentTrack), "sound\\PFData\\\\");
    char out[kMaxFilenameSize];
    ASSERT_TRUE(ZylGameInterface::StreamFileName("sound\\IG_Global\\X.abk.old", out, sizeof out));
    EXPECT_STREQ(out, "sound\\IG_Global\\X.ast");
    EXPECT_TRUE(BuildAssetFileName(eAssetDataPath_Splicer, "impacts.spl", out));
    EXPECT_STREQ(out, "sound\\Splicer\\impacts.spl");
    const std::string longName(250, 'a');
    for (const char* bad : {"..\\x.spl", "a/b", "c:x", "x..y", longName.c_str()})
        EXPECT_FALSE(BuildAssetFileName(eAssetDataPath_Splicer, bad, out)) << bad;
}

TEST(GameAssetManager, ASpliceBankCountsAsReleasedFromTheFourthPoll)
{
    splicertest::TestSpliceManager m;
    m.Initialize();
    ZylGameInterface gi(&m);
    EXPECT_EQ(gi.GetAlignment(3), 32);
    EXPECT_EQ(gi.GetAlignment(0), 16);
    EXPECT_TRUE(gi.IsPermanentBank(4));
    EXPECT_FALSE(gi.IsPermanentBank(1));
    EXPECT_FALSE(gi.UnresolveData(1, eAssetType_SpliceBank));
    for (int attempt = 0; attempt < 5; ++attempt)
        EXPECT_EQ(gi.IsDataUnresolved(1, eAssetType_SpliceBank, attempt), attempt >= 3);
    EXPECT_TRUE(gi.UnresolveData(0, eAssetType_Raw));
    m.Destroy();
}

TEST(GameAssetManager, AMissingFileFailsAndACancelledOperationEndsCanceled)
{
    FileLoaderImp* loader = FileLoaderImp::Instance();
    ASyncLoadOp* missing = loader->ASyncLoad(eAssetDataPath_Splicer, "no_such_file.spl", 1, 32);
    EXPECT_EQ(missing->GetStatus(), kASyncLoadStatus_Failed);
    missing->Release();

    // A read in flight, cancelled and released before its completion: the
    // completion keeps it Canceled and frees the buffer.
    struct Loader : FileLoader {
        void* SyncLoad(int, const Attrib::StringKey&, int*, unsigned long, unsigned long) override { return nullptr; }
        ASyncLoadOp* ASyncLoad(int, const Attrib::StringKey&, unsigned long, unsigned long) override { return nullptr; }
        ASyncLoadOp* ASyncLoadAt(int, const Attrib::StringKey&, void*, unsigned long) override { return nullptr; }
        bool IsSerializedAsync() override { return true; }
        void ReleaseData(void* p) override
        {
            freed = p;
            statusAtFree = watched->mStatus;
            std::free(p);
        }
        void* freed = nullptr;
        ASyncLoadOpImp* watched = nullptr;
        eASyncLoadStatus statusAtFree = kASyncLoadStatus_Busy;
    } counting;
    void* buffer = std::malloc(16);
    ASyncLoadOpImp* op = ASyncLoadOpImp::Create(&counting, "x", nullptr, 0);
    counting.watched = op;
    op->mpData = buffer;  // as if its read had been posted
    op->mDataSize = 16;
    op->mStatus = kASyncLoadStatus_Busy;
    op->mRefCount = 2;
    op->Cancel();
    op->Release();
    EXPECT_EQ(counting.freed, nullptr);
    ASyncLoadOpImp::ReadDone(op, 0);
    EXPECT_EQ(counting.freed, buffer);
    EXPECT_EQ(counting.statusAtFree, kASyncLoadStatus_Canceled);
}

}  // namespace
