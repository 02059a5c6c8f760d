// The auxiliary core's loading helpers: texture tables, the background load
// of one asset, and the queues of objects waiting to be destroyed.
#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <thread>
#include <vector>

#include "FytAuxDoubles.h"
#include "fyt/fytaux/Core.h"
#include "fyt/fytaux/ResourceQueue.h"
#include "fyt/fytaux/TaskAsyncLoad.h"
#include "fyt/fytaux/TextureTables.h"
#include "fyt/fytaux/UnloadQueue.h"
#include "host/os/OSThread.h"
#include "host/os/OSTime.h"

namespace {

using namespace Qx::fytaux::runtime;
using fytaux_test::AuxLogLines;
using Lines = std::vector<std::string>;

// Only the game is attached: these objects draw on its allocator 0.
class FytAuxPackageTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        fytaux_test::gAuxLog.clear();
        // Each test attaches its own fresh game, so the live count read in TearDown covers this
        // test alone.
        Core::AttachGame(&game);
        data.data[1] = {0};
        data.data[2] = {0};
        data.data[3] = {0};
    }
    void TearDown() override
    {
        // Shutdown comes before the count, so what the runtime gives back while shutting down is
        // counted too. A test that forgets to delete an object fails here and not in its own body.
        Core::Shutdown();
        EXPECT_EQ(game.core.live, 0);
    }
    // Loads the asset and wraps it in a texture that the caller owns: delete it or hand it to a
    // queue, or TearDown finds it still live. The id shows up again in the log, as in "texture
    // freed 1".
    ITexture* Texture(fytaux_test::MemoryAssetPackage& package, long id)
    {
        return textures.CreateTexture(package.Load(id));
    }

    fytaux_test::TestGame game;
    fytaux_test::MemoryAssetPackageFactory packages;
    fytaux_test::RecordingTextureFactory textures;
    fytaux_test::MovieAssets data;
};

TEST_F(FytAuxPackageTest, TextureTablesBindIdsAndTheSingleTableAnswersEveryId)
{
    fytaux_test::MemoryAssetPackage package(&packages, "p", data);
    ITexture* a = Texture(package, 1);
    ITexture* b = Texture(package, 2);
    {
        // The inner scope ends both tables before the log is read, so a table that freed its
        // textures would be caught.
        TextureTableImpl table;
        EXPECT_EQ(table.GetTexture(5), nullptr);
        table.SetTexture(5, a);
        // Binding 5 again replaces a with b, and -1 below is an id like the others.
        table.SetTexture(5, b);
        table.SetTexture(-1, a);
        EXPECT_EQ(table.GetTexture(5), b);
        EXPECT_EQ(table.GetTexture(-1), a);
        EXPECT_EQ(table.GetTexture(6), nullptr);
        // Two ids are bound by now, so this count does not follow the number of ids.
        EXPECT_EQ(table.GetMultiTextureCount(), 1);
        const SingleTextureTable single(a);
        EXPECT_EQ(single.GetTexture(0), a);
        EXPECT_EQ(single.GetTexture(12345), a);
        EXPECT_EQ(single.GetMultiTextureCount(), 1);
    }
    // A table holds no texture of its own.
    EXPECT_TRUE(AuxLogLines("texture freed").empty());
    FYTAUX_DELETE(a, kFytAuxAllocatorCore);
    FYTAUX_DELETE(b, kFytAuxAllocatorCore);
}

TEST_F(FytAuxPackageTest, ALoadTaskAsksOnceAndGivesTheAssetWhenItArrives)
{
    // Requests now stay in pending until CompleteAll answers them; asset 3 is answered with
    // nothing.
    packages.assetsLater = true;
    packages.failingAssets = {3};
    fytaux_test::MemoryAssetPackage package(&packages, "p", data);
    auto* task = FYTAUX_NEW("TextureRef::ProcessLoad") TaskAsyncLoad<IAssetPackage>(&package, 2);
    // GetOutput takes this by reference. It starts as true, so the first check holds whether
    // GetOutput writes it or leaves it alone; only the false after the asset is handed over proves
    // a write.
    bool final = true;
    EXPECT_FALSE(task->IsFinished());
    EXPECT_EQ(task->GetOutput(final), nullptr);
    EXPECT_TRUE(final);
    task->Process(nullptr);
    // Processing again while the request is still out must not send a second one.
    task->Process(nullptr);
    EXPECT_EQ(packages.pending.size(), 1u);
    packages.CompleteAll();
    ASSERT_TRUE(task->IsFinished());
    auto* asset = static_cast<IAsset*>(task->GetOutput(final));
    ASSERT_NE(asset, nullptr);
    EXPECT_EQ(asset->GetAssetID(), 2);
    EXPECT_FALSE(final);
    // The one who took the asset keeps it.
    FYTAUX_DELETE(task, kFytAuxAllocatorCore);
    EXPECT_TRUE(AuxLogLines("asset freed").empty());
    FYTAUX_DELETE(asset, kFytAuxAllocatorCore);

    // A failed load finishes too, without an asset.
    auto* failing = FYTAUX_NEW("TextureRef::ProcessLoad") TaskAsyncLoad<IAssetPackage>(&package, 3);
    // The output is null both before the answer and after a failure, so only IsFinished tells the
    // two apart.
    failing->Process(nullptr);
    packages.CompleteAll();
    EXPECT_TRUE(failing->IsFinished());
    EXPECT_EQ(failing->GetOutput(final), nullptr);
    FYTAUX_DELETE(failing, kFytAuxAllocatorCore);
}

TEST_F(FytAuxPackageTest, ATaskGoingAwayWaitsForItsAssetAndDestroysOneThatCameLate)
{
    packages.assetsLater = true;
    fytaux_test::MemoryAssetPackage package(&packages, "p", data);
    auto* task = FYTAUX_NEW("TextureRef::ProcessLoad") TaskAsyncLoad<IAssetPackage>(&package, 1);
    task->Process(nullptr);
    // The asset arrives while the task's thread waits for it.
    OSHostUseVirtualClock(true, OSSecondsToTicks(10));
    // Taken here because inside the lambda the current thread would be the loader.
    OSThread* self = OSGetCurrentThread();
    // Spinning until this thread is waiting makes sure that the asset arrives inside the task's
    // destructor, not before it.
    std::thread loader([this, self] {
        while (__atomic_load_n(&self->state, __ATOMIC_ACQUIRE) != OS_THREAD_STATE_WAITING) std::this_thread::yield();
        // The asset has to be there before the clock moves. The other way round, the waiter could
        // wake, find nothing and wait again with nobody left to advance the clock.
        packages.CompleteAll();
        OSHostAdvanceClock(OSMillisecondsToTicks(10));
    });
    // Blocks until the loader has answered. Nobody took the asset through GetOutput, so the task
    // destroys it itself.
    FYTAUX_DELETE(task, kFytAuxAllocatorCore);
    // The loader may still be advancing the virtual clock, so it is joined before that clock is
    // switched off.
    loader.join();
    OSHostUseVirtualClock(false);
    EXPECT_EQ(AuxLogLines("asset freed"), (Lines{"asset freed p 1"}));
}

TEST_F(FytAuxPackageTest, ATaskWhoseAssetNeverComesGivesUpAfterWaitingFiveSeconds)
{
    fytaux_test::MovieAssets none;
    packages.assetsLater = true;
    fytaux_test::MemoryAssetPackage package(&packages, "p", none);
    auto* task = FYTAUX_NEW("TextureRef::ProcessLoad") TaskAsyncLoad<IAssetPackage>(&package, 1);
    task->Process(nullptr);
    // Time moves a millisecond at a go, only while the task's thread waits.
    OSHostUseVirtualClock(true, OSSecondsToTicks(10));
    OSThread* self = OSGetCurrentThread();
    const OSTime start = OSGetTime();
    std::atomic<bool> done{false};
    std::thread clock([&done, self] {
        // Runs until the delete below returns, with no limit of its own, so a wait longer than
        // expected still ends and gets measured.
        while (!done) {
            if (__atomic_load_n(&self->state, __ATOMIC_ACQUIRE) == OS_THREAD_STATE_WAITING)
                OSHostAdvanceClock(OSMillisecondsToTicks(1));
            std::this_thread::yield();
        }
    });
    FYTAUX_DELETE(task, kFytAuxAllocatorCore);
    done = true;
    clock.join();
    // Read while the virtual clock is still on, because start was taken from it.
    const OSTime waited = OSGetTime() - start;
    OSHostUseVirtualClock(false);
    // No wait ends before its time: 500 of 10 ms take 5 s at least.
    EXPECT_GE(waited, OSMillisecondsToTicks(5000));
    EXPECT_TRUE(AuxLogLines("asset freed").empty());
    packages.pending.clear();  // the answer nobody waits for any more
}

TEST_F(FytAuxPackageTest, AResourceQueueDestroysOldestFirstAndSkipsAQueuedObjectWhenAsked)
{
    fytaux_test::MemoryAssetPackage package(&packages, "p", data);
    {
        ResourceQueue<ITexture> queue;
        ITexture* a = Texture(package, 1);
        ITexture* b = Texture(package, 2);
        queue.Unload(a, false);
        queue.Unload(b, false);
        // With true, an object already queued is not added again. The queue holds a and b, and a
        // is freed once; with false here it would be queued for a second delete.
        queue.Unload(a, true);
        queue.Destroy();
        EXPECT_EQ(AuxLogLines("texture freed"), (Lines{"texture freed 1", "texture freed 2"}));
        EXPECT_TRUE(queue.IsEmpty());
        // The queue can be used again after Destroy, and this texture is left in it on purpose for
        // its destructor.
        queue.Unload(Texture(package, 3), false);
    }
    // The queue's end destroys what is left.
    EXPECT_EQ(AuxLogLines("texture freed").back(), "texture freed 3");
}

TEST_F(FytAuxPackageTest, AnUnloadQueueDestroysNewestFirst)
{
    fytaux_test::MemoryAssetPackage package(&packages, "p", data);
    {
        DeleteUnloadQueue queue;
        ITexture* a = Texture(package, 1);
        ITexture* b = Texture(package, 2);
        // A null is accepted and adds nothing to the freed lines checked below.
        queue.Unload(nullptr, false);
        queue.Unload(a, false);
        queue.Unload(b, true);
        // Asking with true again leaves one entry for b, so the queue is a, b and empties as 2, 1.
        queue.Unload(b, true);
        EXPECT_TRUE(queue.Contains(a));
        // Without arguments, Unload destroys what is queued instead of adding to it.
        queue.Unload();
        EXPECT_EQ(AuxLogLines("texture freed"), (Lines{"texture freed 2", "texture freed 1"}));
        EXPECT_TRUE(queue.IsEmpty());
        queue.Unload(Texture(package, 3), false);
    }
    // The log still holds the lines for 2 and 1, so only the last one is compared.
    EXPECT_EQ(AuxLogLines("texture freed").back(), "texture freed 3");
}

}  // namespace
