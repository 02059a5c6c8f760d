// Resource files over the in-memory file device: finishing order, byte
// orders and LZ bundles, empty resources, delayed callbacks, unloading and
// rejected bundles.
#include <gtest/gtest.h>

#include <cstdio>
#include <stdexcept>
#include <string>
#include <vector>

#include "core/Korb.hpp"
#include "core/chunk/bChunkLoader.h"
#include "lib/BundleWriter.h"
#include "main/BlockingTask.h"
#include "main/ResourceFile.h"
#include "support/ThrowingAsserts.h"
#include "tests/platform/GameFileFixture.h"

namespace {

// One log of what the callbacks did, in order: "load x" and "unload x" for a chunk tagged x, "done
// X" for a finished file. It is global because the chunk loaders and the callback are plain
// functions that cannot reach the fixture.
std::vector<std::string> gEvents;

int LoadTag(bChunk* chunk)
{
    gEvents.push_back("load " + std::string(chunk->GetData(), 1));
    return 1;
}
int UnloadTag(bChunk* chunk)
{
    gEvents.push_back("unload " + std::string(chunk->GetData(), 1));
    return 1;
}
// Ties the two functions to the chunk id that TagBundle writes. Both sides must use the same id,
// or no tag reaches the log.
bChunkLoader gTagLoader(0x00FE0002u, LoadTag, UnloadTag);

void Done(void* param) { gEvents.push_back(std::string("done ") + static_cast<const char*>(param)); }

// A bundle of tagged chunks with padding between them.
std::vector<unsigned char> TagBundle(const char* tags, bool reversed, bool compressed)
{
    BundleWriter writer(reversed);
    // "ab" becomes padding, a, padding, b. A tag is a single byte, so it reads the same in either
    // byte order.
    for (const char* t = tags; *t; ++t) {
        writer.AddPaddingChunk(32);
        writer.AddChunk(0x00FE0002u, t, 1);
    }
    return writer.GetBundle(compressed);
}

class ResourceFileTest : public GameFileFixture {
protected:
    void SetUp() override
    {
        GameFileFixture::SetUp();
        // The previous test's TearDown unloads its files and so logs "unload" entries, which must
        // not show up in this test.
        gEvents.clear();
    }
    void TearDown() override
    {
        while (!ResourceFileList.IsEmpty()) UnloadResourceFile(ResourceFileList.GetHead());
        // The base comes last: unloading a file that is still loading finishes the load first, and
        // that needs the device to be there.
        GameFileFixture::TearDown();
    }
    void AddFile(const std::string& name, const std::vector<unsigned char>& bytes) { mDrv.files["tst:/" + name] = bytes; }
    ResourceFile* Load(const char* name, const char* tag, int compression = 0)
    {
        // The tag's pointer is kept until the file finishes, so it must outlive the load; the
        // tests pass string literals. Done only reads it, which makes the const_cast harmless.
        return LoadResourceFile(name, RESOURCE_FILE_TRACK, 0, _kCategoryIndex_Asset, 128, compression, Done,
                                const_cast<char*>(tag));
    }
    // Services until the callbacks seen grow; no call may finish two files.
    void ServiceUntilDone(size_t doneCount)
    {
        // The bound turns a load that never finishes into a failed test instead of a hang.
        for (int i = 0; i < 100000; ++i) {
            const size_t before = Dones();
            ServiceResourceLoading();
            ASSERT_LE(Dones(), before + 1) << "one file finishes per service";
            if (Dones() >= doneCount) return;
            UpdateCoreLoopFromBlockingTask();
        }
        FAIL() << "files never finished";
    }
    static size_t Dones()
    {
        size_t n = 0;
        // rfind from position 0 matches only at the start of the entry, so this counts "done A"
        // but not "load d". The comparison adds 0 or 1.
        for (const std::string& e : gEvents) n += e.rfind("done", 0) == 0;
        return n;
    }
};

}  // namespace

TEST_F(ResourceFileTest, FilesFinishInCreationOrderWhateverTheirByteOrderOrCompression)
{
    AddFile("A.BUN", TagBundle("ab", false, false));
    AddFile("B.BUN", TagBundle("cd", true, false));   // other byte order
    AddFile("C.LZC", TagBundle("e", true, true));     // LZ container
    Load("A.BUN", "A");
    Load("B.BUN", "B");
    ResourceFile* c = Load("C.LZC", "C", RESOURCE_FILE_COMPRESSION_LZ);
    // Nothing has been serviced yet, so all three files still count as loading.
    EXPECT_EQ(NumResourcesBeingLoaded, 3);
    ServiceUntilDone(3);
    EXPECT_EQ(gEvents, (std::vector<std::string>{"load a", "load b", "done A", "load c", "load d", "done B",
                                                 "load e", "done C"}));
    EXPECT_EQ(NumResourcesBeingLoaded, 0);
    // The size is that of the unpacked chunks, not of the container. Byte order does not change
    // it, so the plain bundle serves as the measure.
    EXPECT_EQ(c->SizeofChunks, static_cast<int>(TagBundle("e", false, false).size()));
    // All three files have the track type, and the lookup returns the one created last.
    EXPECT_EQ(FindResourceFile(RESOURCE_FILE_TRACK), c);
    EXPECT_EQ(FindResourceFile(RESOURCE_FILE_CAR), nullptr);

    gEvents.clear();
    // The head is A, the oldest file. Its chunks are unloaded in reverse, b before a, and the null
    // call after it adds nothing to the log.
    UnloadResourceFile(ResourceFileList.GetHead());
    UnloadResourceFile(nullptr);
    EXPECT_EQ(gEvents, (std::vector<std::string>{"unload b", "unload a"}));
}

TEST_F(ResourceFileTest, MissingOrShortFileLoadsAsEmptyResource)
{
    // Three bytes are too few for even one chunk header.
    AddFile("SHORT.BUN", {1, 2, 3});
    ResourceFile* missing = Load("NOWHERE.BUN", "missing");
    ResourceFile* shortFile = Load("SHORT.BUN", "short");
    EXPECT_EQ(missing->SizeofChunks, 0);
    EXPECT_EQ(missing->pFirstChunk, nullptr);
    ServiceUntilDone(2);
    // The callback still runs for a file with no data, so whoever waits for it is not left
    // waiting.
    EXPECT_EQ(gEvents, (std::vector<std::string>{"done missing", "done short"}));
    EXPECT_EQ(shortFile->pFirstChunk, nullptr);
}

TEST_F(ResourceFileTest, UnloadingFinishesLoadingFirst)
{
    AddFile("A.BUN", TagBundle("a", false, false));
    ResourceFile* a = Load("A.BUN", "A");
    // No service call comes before this: the unload itself drives the load to its end, callback
    // included, and only then unloads the chunk.
    UnloadResourceFile(a);
    EXPECT_EQ(gEvents, (std::vector<std::string>{"load a", "done A", "unload a"}));
    EXPECT_TRUE(ResourceFileList.IsEmpty());
}

TEST_F(ResourceFileTest, FreeAfterLoadingDropsTheBuffer)
{
    AddFile("A.BUN", TagBundle("a", false, false));
    ResourceFile* a = LoadResourceFile("A.BUN", RESOURCE_FILE_GLOBAL, RESOURCE_FILE_FLAG_FREE_AFTER_LOADING,
                                       _kCategoryIndex_Asset, 128, 0, nullptr, nullptr);
    // This file has no callback, so ServiceUntilDone, which counts "done" entries, could not see
    // it finish.
    WaitForResourceLoadingComplete();
    EXPECT_EQ(a->LoadingFinishedFlag, 1);
    EXPECT_EQ(a->pFirstChunk, nullptr);
    EXPECT_EQ(a->SizeofChunks, 0);
    gEvents.clear();
    UnloadResourceFile(a);
    EXPECT_TRUE(gEvents.empty()) << "nothing is left to unload";
}

namespace {
// 1 is logged by a callback that queues another, 2 by the one it queued.
std::vector<int> gDelayed;
void Second(void*) { gDelayed.push_back(2); }
void QueueNonRecursive(void*)
{
    gDelayed.push_back(1);
    // With true, a callback queued during a pass waits for the next service call; with false, as
    // in QueueRecursive, it runs within the same pass.
    SetDelayedResourceCallback(Second, nullptr, true);
}
void QueueRecursive(void*)
{
    gDelayed.push_back(1);
    SetDelayedResourceCallback(Second, nullptr, false);
}
void Nothing(void*) {}
}  // namespace

TEST_F(ResourceFileTest, DelayedCallbacksQueuedFromACallback)
{
    gDelayed.clear();
    SetDelayedResourceCallback(QueueNonRecursive, nullptr, true);  // not inside a pass: main table
    ServiceResourceLoading();
    EXPECT_EQ(gDelayed, (std::vector<int>{1}));
    // Second is queued but has not run: it is the one entry left for the next service call.
    EXPECT_EQ(GetNumDelayedResourceCallbacks(), 1);
    ServiceResourceLoading();
    EXPECT_EQ(gDelayed, (std::vector<int>{1, 2}));

    gDelayed.clear();
    SetDelayedResourceCallback(QueueRecursive, nullptr, false);
    ServiceResourceLoading();
    EXPECT_EQ(gDelayed, (std::vector<int>{1, 2}));
    EXPECT_EQ(GetNumDelayedResourceCallbacks(), 0);
}

TEST_F(ResourceFileTest, NinthDelayedCallbackAsserts)
{
    for (int i = 0; i < 8; ++i) SetDelayedResourceCallback(Nothing, nullptr, false);
    bAssertFailFunctionType saved = bAssertFailFunction;
    // The handler throws so that control leaves SetDelayedResourceCallback at the failed check,
    // before a ninth entry is stored.
    bAssertFailFunction = [](const char* text) { throw std::runtime_error(text); };
    try {
        SetDelayedResourceCallback(Nothing, nullptr, false);
        ADD_FAILURE() << "the ninth entry was accepted";
    } catch (const std::runtime_error& e) {
        EXPECT_NE(std::string(e.what()).find("NumDelayedResourceCallbacks < NUM_ELEMENTS"), std::string::npos);
    }
    // ADD_FAILURE does not leave the test, so the handler is put back and the table emptied
    // whether or not the assert fired.
    bAssertFailFunction = saved;
    // Runs the eight queued entries; left in the global table, they would take the room of later
    // tests.
    ServiceResourceLoading();
    EXPECT_EQ(GetNumDelayedResourceCallbacks(), 0);
}

TEST_F(ResourceFileTest, BadBundlesAreRejectedNamingTheFile)
{
    std::vector<unsigned char> overrun = TagBundle("a", false, false);
    overrun[4] += 8;  // the first chunk claims bytes the file does not hold
    AddFile("OVERRUN.BUN", overrun);
    std::vector<unsigned char> lz = TagBundle("a", false, true);
    lz.resize(lz.size() - 4);  // the container is cut short
    AddFile("CUT.LZC", lz);
    ThrowingAsserts asserts;
    for (const char* name : {"OVERRUN.BUN", "CUT.LZC"}) {
        ResourceFile* file = Load(name, "x", RESOURCE_FILE_COMPRESSION_LZ);
        // Stays empty if nothing is thrown, and the search for the file name below then fails.
        std::string message;
        try {
            WaitForResourceLoadingComplete();
        } catch (const AssertionThrown& e) {
            message = e.what();
        }
        EXPECT_NE(message.find(std::string("data error in ") + name), std::string::npos) << message;
        EXPECT_TRUE(gEvents.empty()) << "nothing of a bad bundle is loaded";
        // Let the test tear the stopped file down: nothing was loaded from it.
        file->LoadingFinishedFlag = 1;
        file->SizeofChunks = 0;
        // The stopped load never lowers this count, and the next file's wait must start from zero.
        NumResourcesBeingLoaded = 0;
    }
}
