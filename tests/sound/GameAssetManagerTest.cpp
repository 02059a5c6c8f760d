// The game's asset manager: per-track keys, stream file names, file-name
// safety, splice-bank release polls, and load operations.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>

#include "core/qx/QxAllocator.h"

#include "../audio/SplicerTestSupport.h"
#include "sound/AssetManager.h"
#include "sound/FileLoaderImp.h"
#include "sound/ZylGameInterface.h"

using namespace zyl::Audio::AssetManagement;

namespace {

// The sound off, the manager is never initialized: it goes without a word
// (in a child, so that a halt would fail the test, not end the program).
TEST(GameAssetManager, OneNeverInitializedGoesQuietly)
{
    // The inner braces end the manager's life before std::exit, which does not destroy automatic
    // objects: without them the destructor would never run in the child.
    EXPECT_EXIT(
        {
            { AssetManager manager; }
            std::exit(0);
        },
        testing::ExitedWithCode(0), "");
}

TEST(GameAssetManager, PerTrackKeys)
{
    // Tracks 2022, 2032 and 1000 share the key 0x4C057186, while 2011, 2021, 2023 and 2031 each
    // have one of their own. Keys do not go by ranges of numbers: 2022 has the shared key between
    // two neighbours that do not.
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
    // This directory ends in two backslashes where the Splicer one ends in one. The test pins the
    // exact text, so tidying the path would fail here.
    EXPECT_STREQ(GetDataPath(eAssetDataPath_PathCurrentTrack), "sound\\PFData\\\\");
    char out[kMaxFilenameSize];
    // Everything from the first dot of the file name goes, not just the last extension:
    // "X.abk.old" becomes "X.ast", not "X.abk.ast".
    ASSERT_TRUE(ZylGameInterface::StreamFileName("sound\\IG_Global\\X.abk.old", out, sizeof out));
    EXPECT_STREQ(out, "sound\\IG_Global\\X.ast");
    EXPECT_TRUE(BuildAssetFileName(eAssetDataPath_Splicer, "impacts.spl", out));
    EXPECT_STREQ(out, "sound\\Splicer\\impacts.spl");
    // These 250 letters hold no dot, slash or colon, so only their length can get the name
    // refused. The string is a named local because the loop below keeps a bare pointer into it.
    const std::string longName(250, 'a');
    for (const char* bad : {"..\\x.spl", "a/b", "c:x", "x..y", longName.c_str()})
        EXPECT_FALSE(BuildAssetFileName(eAssetDataPath_Splicer, bad, out)) << bad;
}

// For a splice bank UnresolveData answers false, so the caller has to poll; for raw data it
// answers true at once and no poll follows.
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
    // The attempt number is passed in and counts from 0: attempts 0, 1 and 2 answer false, 3 and 4
    // answer true. The fourth poll is therefore attempt 3.
    for (int attempt = 0; attempt < 5; ++attempt)
        EXPECT_EQ(gi.IsDataUnresolved(1, eAssetType_SpliceBank, attempt), attempt >= 3);
    EXPECT_TRUE(gi.UnresolveData(0, eAssetType_Raw));
    m.Destroy();
}

TEST(GameAssetManager, AMissingFileFailsAndACancelledOperationEndsCanceled)
{
    FileLoaderImp* loader = FileLoaderImp::Instance();
    ASyncLoadOp* missing = loader->ASyncLoad(eAssetDataPath_Splicer, "no_such_file.spl", 1, 32);
    // The status is read straight after the call, with no wait or file service between: a file
    // that cannot be found has failed by the time ASyncLoad returns.
    EXPECT_EQ(missing->GetStatus(), kASyncLoadStatus_Failed);
    // A failed load still hands back an operation, which has to be released like one that
    // succeeded.
    missing->Release();

    // A read in flight, cancelled and released before its completion: the
    // completion keeps it Canceled and frees the buffer.
    struct Loader : FileLoader {
        void* SyncLoad(int, const Attrib::StringKey&, int*, unsigned long, unsigned long) override { return nullptr; }
        ASyncLoadOp* ASyncLoad(int, const Attrib::StringKey&, unsigned long, unsigned long) override { return nullptr; }
        ASyncLoadOp* ASyncLoadAt(int, const Attrib::StringKey&, void*, unsigned long) override { return nullptr; }
        bool IsSerializedAsync() override { return true; }
        // Stands in for the owner of the buffer and notes the operation's status at the moment of
        // the free. The test cannot read it after ReadDone, as the operation may be gone once its
        // last reference is.
        void ReleaseData(void* p) override
        {
            freed = p;
            // Needs watched to be set before anything is released through this loader.
            statusAtFree = watched->mStatus;
            std::free(p);
        }
        void* freed = nullptr;
        ASyncLoadOpImp* watched = nullptr;
        // Starts as Busy so that the Canceled expected at the end can only have been stored by
        // ReleaseData.
        eASyncLoadStatus statusAtFree = kASyncLoadStatus_Busy;
    } counting;
    // Comes from malloc because ReleaseData above gives it back with std::free.
    void* buffer = std::malloc(16);
    ASyncLoadOpImp* op = ASyncLoadOpImp::Create(&counting, "x", nullptr, 0);
    counting.watched = op;
    op->mpData = buffer;  // as if its read had been posted
    op->mDataSize = 16;
    op->mStatus = kASyncLoadStatus_Busy;
    // Two references, one for the caller and one for the read in flight. The Release below gives
    // up the first, so the operation lives on until ReadDone.
    op->mRefCount = 2;
    op->Cancel();
    op->Release();
    // The buffer must outlast Cancel and Release: a read still in flight could write into it. Only
    // the completion may free it.
    EXPECT_EQ(counting.freed, nullptr);
    ASyncLoadOpImp::ReadDone(op, 0);
    EXPECT_EQ(counting.freed, buffer);
    EXPECT_EQ(counting.statusAtFree, kASyncLoadStatus_Canceled);
}

// A game interface whose loads finish when the test says so. Its loader hands out one shared
// operation, and the asset manager sees whatever status the test has put there; no file is read.
struct CallbackGame : GameInterface {
    struct Heap : Qx::Allocator::ICoreAllocator {
        void* Alloc(size_t size, const char*, unsigned int) override { return std::malloc(size); }
        // The additional arguments are ignored as well, so blocks have only malloc's own
        // alignment.
        void* Alloc(size_t size, const char*, unsigned int, unsigned int, unsigned int) override { return std::malloc(size); }
        void Free(void* p, size_t) override { std::free(p); }
    } allocator;
    // Lives inside CallbackGame, so both Release methods leave it alone and it can be handed out
    // again. The one with arguments gives back null and size 0: an asset completes here without
    // data.
    struct Op : ASyncLoadOp {
        eASyncLoadStatus GetStatus() override { return status; }
        const char* GetFileName() override { return ""; }
        void Cancel() override {}
        void Release(void** data, int* size) override { *data = nullptr, *size = 0; }
        void Release() override {}
        eASyncLoadStatus status = kASyncLoadStatus_Busy;
    } op;
    struct Loader : FileLoader {
        void* SyncLoad(int, const Attrib::StringKey&, int*, unsigned long, unsigned long) override { return nullptr; }
        ASyncLoadOp* ASyncLoad(int, const Attrib::StringKey&, unsigned long, unsigned long) override { return op; }
        ASyncLoadOp* ASyncLoadAt(int, const Attrib::StringKey&, void*, unsigned long) override { return op; }
        bool IsSerializedAsync() override { return true; }
        void ReleaseData(void*) override {}
        // Null until the test points it at the operation; that has to happen before the first
        // load.
        ASyncLoadOp* op = nullptr;
    } loader;
    Qx::Allocator::ICoreAllocator* GetAllocator() override { return &allocator; }
    FileLoader* GetFileLoader() override { return &loader; }
    int GetAlignment(long) override { return 32; }
    int ResolveData(void*, long, int, int, const Attrib::StringKey&, int) override { return 0; }
    // Data is given up at once, so unloading never has to poll.
    bool UnresolveData(int, long) override { return true; }
    bool IsDataUnresolved(int, long, int) override { return true; }
    void GetGameParameters(int& b, int& s, int& l, int& e) override { b = 12, s = 16, l = 40, e = 8; }
    bool IsPermanentBank(int bank) override { return bank == 2 || bank == 4; }
};

TEST(GameAssetManager, TheLoadCallbackWaitsUntilNothingIsPendingAndRunsOnce)
{
    CallbackGame game;
    game.loader.op = &game.op;
    AssetManager am;
    // The audio asset manager is made here on the test's own game interface, in place of the
    // AssetManager's own initialization.
    am.mpAudioAssetManager = AudioAssetManager::Create(&game);
    int calls = 0;
    // A lambda without captures converts to the plain function pointer wanted here, so the counter
    // travels as the void pointer. It must stay alive until the callback has run.
    am.SetExternalLoadCallback([](void* p) { ++*static_cast<int*>(p); }, &calls);
    am.LoadCommonInGameFile("common.bnk", eAssetDataPath_InGame, eAssetType_Raw, 0);
    am.LoadCommonInGameFile("", eAssetDataPath_InGame, eAssetType_Raw, 0);  // a missing name loads nothing
    am.UpdateAssetMan();
    am.UpdateAssetMan();
    EXPECT_EQ(calls, 0);
    // From here the one real load reports itself complete. The next update finds nothing pending
    // and makes the call.
    game.op.status = kASyncLoadStatus_Complete;
    am.UpdateAssetMan();
    EXPECT_EQ(calls, 1);
    // A further update with nothing pending must not call again; the pointer is back to null, so
    // another wait needs the callback set anew.
    am.UpdateAssetMan();
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(am.m_ExternalLoadCallback, nullptr);
    am.UnloadVolatileData();
    EXPECT_EQ(am.mpAudioAssetManager->GetNumAssets(eBankTypeSelector_Volatile), 0);
}

}  // namespace

#include <filesystem>
#include <fstream>
#include <iterator>

#include "lib/SpliceDiscWriter.h"

namespace {

TEST(GameAssetManager, TheDemoSpliceBanksLoadIntoTheSplicer)
{
    namespace fs = std::filesystem;
    // An array, not a pointer to a literal, because mkdtemp writes the name it chose over the X's.
    char tmpl[] = "/tmp/zyl-splices-XXXXXX";
    const fs::path dir = mkdtemp(tmpl);
    ASSERT_TRUE(SpliceDiscWriter::Build(ZYL_DEMO_DATA_DIR, dir.string()));
    splicertest::TestSpliceManager m;
    m.Initialize();
    int slot = 0;
    for (const char* name : {"IMPACTS.SPL", "WHOOSH.SPL"}) {
        std::ifstream in(dir / "SOUND" / "Splicer" / name, std::ios::binary);
        // The extra parentheses around the first iterator keep this from being read as a function
        // declaration.
        const std::vector<uint8_t> image((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        ASSERT_FALSE(image.empty()) << name;
        splicertest::AlignedBank bank(image);
        ASSERT_TRUE(m.LoadSpliceBank(bank.p, static_cast<signed char>(slot), bank.size)) << name;
        EXPECT_NE(m.FindSplice(static_cast<signed char>(slot), 0), nullptr);
        // The impacts hold the landings' splices, 80 to 84 for a landing by
        // its strength and 92 and 93 for a big one (a number past the bank
        // would read its last splice), each a sound of its own kind.
        if (slot == 0) {
            // The highest splice a landing asks for is number 93, and numbers count from 0, so the
            // bank needs at least 94.
            EXPECT_GE(m.GetContainer(0)->GetBankHeader()->NumberOfSplices, 94);
            EXPECT_NE(m.FindSplice(0, 80), m.FindSplice(0, 3));
            // Two different pointers show that both numbers lie in the bank. With 50 splices, 80
            // and 92 would both give the last one, number 49, and compare equal.
            EXPECT_NE(m.FindSplice(0, 92), m.FindSplice(0, 80));
        }
        // The whooshes reach the last splice the whoosh table's blocks allow.
        if (slot == 1) {
            EXPECT_NE(m.FindSplice(1, 86), nullptr);
        }
        // The old number is unloaded before slot moves on. This has to come before the end of the
        // loop body, where the bank's memory goes while the splicer could still point into it.
        m.UnloadSpliceData(static_cast<signed char>(slot++));
    }
    m.Destroy();
    fs::remove_all(dir);
}

}  // namespace
