// The render list's buffer hand-over, its shrink rule and the deferred
// deletion of movie files.
#include <gtest/gtest.h>

#include <vector>

#include "FytTestRuntime.h"
#include "fyt/movie/FytFile.h"
#include "fyt/render/FytRenderList.h"
#include "fyt/render/FytRenderables.h"

namespace {

std::vector<void*> gDrawn;
void RecordDraw(void* unit, FytRenderInfo*) { gDrawn.push_back(unit); }

class FytRenderListTest : public FytRuntimeTest {
protected:
    void SetUp() override
    {
        FytRuntimeTest::SetUp();
        gDrawn.clear();
        gFytFuncs.pfnDrawRenderingUnit = RecordDraw;
        FytRenderList::Initialize();
    }
    void TearDown() override
    {
        FytRenderList::Shutdown();
        gFytFuncs.pfnDrawRenderingUnit = nullptr;
        FytRuntimeTest::TearDown();
    }
    // One update recording a geometry whose unit is the given tag.
    static bool Update(uintptr_t tag, FytFile* file = nullptr)
    {
        if (!FytRenderList::Open()) return false;
        FytRenderableGeometry* g = FytRenderableGeometry::Create(reinterpret_cast<void*>(tag), file);
        FytRenderList::Add(FytRenderInfo(), nullptr, g, nullptr);
        g->Release();
        FytRenderList::Close();
        return true;
    }
    static std::vector<void*> Draw()
    {
        gDrawn.clear();
        FytRenderList::Render(0xFFFFFFFFu);
        FytRenderList::EndRender();
        return gDrawn;
    }
    static void* Tag(uintptr_t t) { return reinterpret_cast<void*>(t); }
};

TEST_F(FytRenderListTest, EachRenderDrawsTheLastClosedBuffer)
{
    ASSERT_TRUE(Update(1));
    EXPECT_EQ(Draw(), std::vector<void*>{Tag(1)});
    ASSERT_TRUE(Update(2));
    EXPECT_EQ(Draw(), std::vector<void*>{Tag(2)});
    EXPECT_EQ(Draw(), std::vector<void*>{Tag(2)});  // no update since: the same again
}

TEST_F(FytRenderListTest, AnUpdateWhoseNextBufferIsBeingDrawnRecordsNothing)
{
    ASSERT_TRUE(Update(1));
    ASSERT_TRUE(Update(2));
    ASSERT_TRUE(Update(3));  // buffers 1, 2, 3: 3 is complete
    FytRenderList::Render(0xFFFFFFFFu);  // the render thread holds buffer 3
    ASSERT_TRUE(Update(4));
    ASSERT_TRUE(Update(5));
    EXPECT_FALSE(Update(6));  // its buffer is the one being drawn
    FytRenderList::EndRender();
    ASSERT_TRUE(Update(7));   // the next update records
    EXPECT_EQ(Draw(), std::vector<void*>{Tag(7)});
}

TEST_F(FytRenderListTest, StopDropsEveryElementAndLaterAdds)
{
    ASSERT_TRUE(Update(1));
    const int32_t before = FytRenderableGeometry::nRenderableGeometries;
    FytRenderList::Stop();
    EXPECT_EQ(FytRenderableGeometry::nRenderableGeometries, before - 1);
    FytRenderableGeometry* g = FytRenderableGeometry::Create(Tag(9), nullptr);
    FytRenderList::Add(FytRenderInfo(), nullptr, g, nullptr);
    EXPECT_EQ(g->GetRefCount(), 1);
    for (FytRenderBuffer& b : gpRenderListSet->mLists) EXPECT_EQ(b.muSize, 0u);
    g->Release();
}

TEST_F(FytRenderListTest, ShrinksToTheLargestOfTheLastTenCloses)
{
    FytRenderBuffer buffer;
    FytRenderableGeometry* g = FytRenderableGeometry::Create(Tag(1), nullptr);
    for (int i = 0; i < 100; ++i) buffer.Add(FytRenderInfo(), nullptr, g, nullptr);
    ASSERT_EQ(buffer.muCapacity, 128u);
    buffer.UnsafeClear();
    for (int i = 0; i < 10; ++i) buffer.Add(FytRenderInfo(), nullptr, g, nullptr);

    // The last ten sizes all 10: 1.5 x 11 is not below 10, nothing shrinks.
    for (int i = 0; i < 10; ++i) FytRenderBuffer::SetCloseSize(10);
    buffer.Close();
    EXPECT_EQ(buffer.muCapacity, 128u);

    FytRenderBuffer::suShrinkThreshold = 16;  // 1.5 x 11 is still not below 16
    buffer.Close();
    EXPECT_EQ(buffer.muCapacity, 128u);

    FytRenderBuffer::suShrinkThreshold = 40;
    buffer.Close();
    EXPECT_EQ(buffer.muCapacity, 40u);
    EXPECT_EQ(buffer.muSize, 10u);
    buffer.UnsafeClear();
    EXPECT_EQ(g->GetRefCount(), 1);
    g->Release();
}

TEST_F(FytRenderListTest, AFileIsDeletedOnlyOnceNoBufferDrawsIt)
{
    FytFile* file = FytFile::Create("deferred.fyt");
    file->mRefCount = 0;
    ASSERT_TRUE(Update(1, file));
    FytRenderList::Destroy(file);  // buffer 1 still holds its geometry
    ASSERT_EQ(gpRenderListSet->mFileFreeQueue.Size(), 1u);
    ASSERT_TRUE(Update(2));
    ASSERT_TRUE(Update(3));
    EXPECT_EQ(gpRenderListSet->mFileFreeQueue.Size(), 1u);
    ASSERT_TRUE(Update(4));  // clears buffer 1, and its close frees the file
    EXPECT_EQ(gpRenderListSet->mFileFreeQueue.Size(), 0u);
}

TEST_F(FytRenderListTest, AFileTakenAgainLeavesTheQueueAlive)
{
    FytFile* file = FytFile::Create("kept.fyt");
    ASSERT_TRUE(Update(1, file));
    FytRenderList::Destroy(file);
    FytSharedPtr<FytFile> kept(file);
    ASSERT_TRUE(Update(2));
    EXPECT_EQ(gpRenderListSet->mFileFreeQueue.Size(), 0u);
    EXPECT_EQ(kept->GetName(), "kept.fyt");
    FytRenderList::Stop();  // the buffers let go before the last reference does
}

}  // namespace
