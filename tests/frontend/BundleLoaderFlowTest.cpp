// The in-race bundle loader: the loading path by reserved size, the hand-over
// to the next flow from the loading service's callback, the wait behind an
// error screen, the one-loader rule and the unload when the loader goes.
#include <gtest/gtest.h>

#include <string>

#include "frontend/flows/FEBundleStateManager.h"
#include "frontend/FlowTestSupport.h"
#include "main/ResourceFile.h"
#include "support/ScopedFEng.h"
#include "support/ThrowingAsserts.h"

namespace {

// The flow a loader runs: notes its start and its deletion.
struct NextFlow : FEStateManager {
    // The flag may be null, in which case the deletion goes unrecorded.
    NextFlow(FEStateManager* parent, bool* deleted) : FEStateManager(parent), mDeleted(deleted) {}
    ~NextFlow() override
    {
        if (mDeleted != nullptr) *mDeleted = true;
    }
    // A count and not a flag, so that a flow started twice shows up as 2.
    void Start() override { ++starts; }
    int starts = 0;
    bool* mDeleted;
};

bool Listed(const ResourceFile* file)
{
    // Compares addresses only and never reads through the pointer given, so it can be asked about
    // a file that has already been unloaded.
    for (ResourceFile* f = ResourceFileList.GetHead(); f != ResourceFileList.EndOfList(); f = f->GetNext())
        if (f == file) return true;
    return false;
}

struct BundleLoaderTest : FlowTestBase {
    // Runs before the base class is torn down, so that no load is still outstanding when the flows
    // go.
    ~BundleLoaderTest() override { WaitForResourceLoadingComplete(); }
    // A loader pushed under the root with a fresh next flow.
    FEBundleStateManager* Push(const char* bundle, int size)
    {
        auto* loader = new FEBundleStateManager(&root, bundle, size);
        next = new NextFlow(loader, &nextDeleted);
        // Set before the push, because pushing starts the load and the hand-over needs the next
        // flow when the load completes.
        loader->mpNextStateManager = next;
        root.PushChildManager(loader, 5);
        return loader;
    }
    NextFlow* next = nullptr;
    bool nextDeleted = false;
};

TEST_F(BundleLoaderTest, TheReservedSizeChoosesTheLoadingPathAndTheCallbackHandsOverInTheService)
{
    struct Case {
        const char* bundle;
        // Chooses the path: 0 loads the bundle as RESOURCE_FILE_INGAME, and the two other sizes
        // load it as RESOURCE_FILE_TRACK.
        int size;
        ResourceFileType type;
    } cases[] = {
        {"GLOBAL\\POSTRACE.bun", 0, RESOURCE_FILE_INGAME},
        {"GLOBAL\\InGamePause.bun", 0x37000, RESOURCE_FILE_TRACK},
        {"GLOBAL\\FE_WORLDMAP.bun", 0x2A000, RESOURCE_FILE_TRACK},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.bundle);
        FEBundleStateManager* loader = Push(c.bundle, c.size);
        EXPECT_EQ(FEBundleStateManager::spInstance, loader);
        EXPECT_EQ(loader->mCurState, FEBundleStateManager::BUNDLE_STATE_LOADING);
        ASSERT_NE(loader->mpBundle, nullptr);
        EXPECT_EQ(loader->mpBundle->Type, c.type);
        EXPECT_STREQ(loader->mpBundle->GetFilename(), c.bundle);
        EXPECT_EQ(loader->mpBundle->MemCategory, _kCategoryIndex_FE);
        EXPECT_EQ(loader->mpBundle->Alignment, 128u);
        EXPECT_EQ(loader->mpBundleFileName, nullptr) << "the name copy goes once loading starts";
        EXPECT_EQ(next->starts, 0) << "nothing runs before the loading service";

        // The loader's callback runs inside this call, so the step from loading to running and the
        // start of the next flow are both done when it returns.
        ServiceResourceLoading();
        EXPECT_EQ(loader->mCurState, FEBundleStateManager::BUNDLE_STATE_RUNNING);
        EXPECT_EQ(loader->mChildManager, next);
        EXPECT_EQ(next->starts, 1);
        EXPECT_EQ(root.GetActiveManager(), next);

        // The next flow's end is the loader's, with its exit point.
        root.done.clear();
        FlowFinisher::Finish(next, 7);
        EXPECT_EQ(root.done, std::vector<int>{7});
        EXPECT_FALSE(nextDeleted) << "deleted with the deferred deletion";
        // Saved now, because the flush below deletes the loader that holds the pointer.
        ResourceFile* file = loader->mpBundle;
        EventSys::Flush(0);
        EXPECT_TRUE(nextDeleted);
        EXPECT_FALSE(Listed(file)) << "the bundle is unloaded with its loader";
        EXPECT_EQ(FEBundleStateManager::spInstance, nullptr);
        // The loader is gone, so the root's pointer to it is cleared by hand before the next case
        // pushes another.
        root.mChildManager = nullptr;
        nextDeleted = false;
    }
}

TEST_F(BundleLoaderTest, ABundleLoadedUnderAnErrorScreenWaitsForItsDismissal)
{
    ScopedFEng feng;
    feng->mFEng->bErrorScreenMode = true;
    FEBundleStateManager* loader = Push("GLOBAL\\InGamePause.bun", 0x37000);
    // The bundle is in memory after this, but with the error screen up the callback parks the
    // loader and does not hand over.
    ServiceResourceLoading();
    EXPECT_EQ(loader->mCurState, FEBundleStateManager::BUNDLE_STATE_WAIT_ERROR);
    EXPECT_EQ(next->starts, 0);
    EXPECT_EQ(loader->mChildManager, nullptr);

    feng->mFEng->bErrorScreenMode = false;
    // The error mode is already off here, yet event 2 must change nothing: the loader goes on at
    // event 1 and does not look at the mode by itself.
    root.OnEvent(2);
    EXPECT_EQ(next->starts, 0) << "only the dismissal counts";
    root.OnEvent(1);
    EXPECT_EQ(next->starts, 1);
    EXPECT_EQ(loader->mCurState, FEBundleStateManager::BUNDLE_STATE_RUNNING);
    root.OnEvent(1);
    EXPECT_EQ(next->starts, 1) << "a second dismissal starts nothing";
}

TEST_F(BundleLoaderTest, ASecondLoaderOrAMissingNextFlowIsAProgrammingError)
{
    FEBundleStateManager* loader = Push("GLOBAL\\InGamePause.bun", 0x37000);
    // The constructor fails by throwing, so the destructor of the second loader never runs and
    // spInstance keeps pointing at the first.
    const std::string second = FailureOf([&] { FEBundleStateManager other(&root, "GLOBAL\\POSTRACE.bun", 0); });
    EXPECT_NE(second.find("Already an instance of FEBundleStateManager created at"), std::string::npos) << second;
    EXPECT_EQ(FEBundleStateManager::spInstance, loader);

    // Removed only after the push, so the missing flow is noticed when the loading service makes
    // its callback.
    loader->mpNextStateManager = nullptr;
    const std::string missing = FailureOf([] { ServiceResourceLoading(); });
    EXPECT_NE(missing.find("You need to call SetNextManager before pushing the bundle state manager!"), std::string::npos)
        << missing;
    // Put back so that the loader deletes the flow along with itself.
    loader->mpNextStateManager = next;
}

TEST_F(BundleLoaderTest, ALoaderDeletedBeforeItsBundleArrivesDeletesItsNextFlowAndStartsNothing)
{
    FEBundleStateManager* loader = Push("GLOBAL\\POSTRACE.bun", 0);
    ResourceFile* file = loader->mpBundle;
    // The loader goes while its load is still pending. The next flow was never started, so the
    // loader itself has to delete it and withdraw the file.
    EndChild();
    EXPECT_TRUE(nextDeleted);
    EXPECT_FALSE(Listed(file));
    EXPECT_EQ(FEBundleStateManager::spInstance, nullptr);
}

}  // namespace
