// The per-frame layer memory (cursor, overflow, sizing by game state) and
// the display-list pools of display-list packets.
#include "render/layers/LayerMemory.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "database/DALManager.h"
#include "gameplay/GRaceDatabase.h"
#include "host/gx/GX.h"
#include "host/gx/GXHostLog.h"
#include "host/os/OSReport.h"
#include "render/layers/PacketDisplayList.h"
#include "support/DisplayListPoolScope.h"
#include "support/LayerScope.h"

namespace {

using namespace Rendering;

// A packet of N bytes in all: the base's size is taken off the array, so tests can fill the pool
// to the byte. N must not be below sizeof(Packet), or the unsigned subtraction wraps.
template <u32 N>
struct Block : Packet {
    u8 bytes[N - sizeof(Packet)] = {};
};

// Global because the report hook is a plain function pointer and its lambda can't capture the
// fixture.
std::vector<std::string> gMemoryReports;

class LayerMemoryTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        gMemoryReports.clear();
        mSavedHook = OSHostSetReportHook([](const char* text) { gMemoryReports.push_back(text); });
        mMemory = LayerMemory::instance();
        // The memory is a single shared instance, so each test first brings it to the front-end
        // size and then empties it, whatever ran before.
        mMemory->setupLayerMemory(LayerMemoryMode_FE);  // back to 1 MiB
        mMemory->purge();
    }
    // Undoes the hook and any race-sized pools. The race database is shut down only if this
    // fixture made it, so one that existed before the test is left alone.
    void TearDown() override
    {
        OSHostSetReportHook(mSavedHook);
        mMemory->setupLayerMemory(LayerMemoryMode_FE);
        if (mMadeDatabase) GRaceDatabase::Shutdown();
    }
    // Makes the race database on first use and notes that it did, so that TearDown() knows whom it
    // belongs to. Later calls only change the number.
    void LocalRacers(int n)
    {
        if (!GRaceDatabase::Exists()) {
            GRaceDatabase::Init();
            mMadeDatabase = true;
        }
        gTheDALManager.SetInt(DALManager::kNumLocalRacers, n);
    }

    LayerScope mScope;
    LayerMemory* mMemory = nullptr;
    OSHostReportHook mSavedHook = nullptr;
    bool mMadeDatabase = false;
};

TEST_F(LayerMemoryTest, ThePoolFillsExactlyThenHandsOutTheSparePacketUntilPurged)
{
    ASSERT_EQ(mMemory->mSize, 0x100000u);
    u8* last = nullptr;
    // Sixteen blocks of 0x10000 bytes are exactly the 0x100000 of the pool, so the last one starts
    // at 15 * 0x10000 = 0xF0000. An exact fit is no overflow and reports nothing.
    for (int i = 0; i < 16; ++i) last = reinterpret_cast<u8*>(mMemory->alloc<Block<0x10000>>());
    EXPECT_EQ(last, mMemory->mPool + 0xF0000);
    EXPECT_TRUE(gMemoryReports.empty());

    Block<4>* spare = mMemory->alloc<Block<4>>();
    // The number in the message is the size that would have been needed: 1048576 bytes in use plus
    // the 4 of this block.
    EXPECT_EQ(gMemoryReports,
              (std::vector<std::string>{"Rendering::LayerMemory overflow ! You need to increase LayerMemoryPool (1048580)\n"}));
    EXPECT_FALSE(reinterpret_cast<u8*>(spare) >= mMemory->mPool &&
                 reinterpret_cast<u8*>(spare) < mMemory->mPool + mMemory->mSize);
    // Once past the end, every packet of the frame overflows, and one type
    // always gets the same spare.
    EXPECT_EQ(mMemory->alloc<Block<4>>(), spare);
    // Every overflowing request reports again, even when it gets the same spare.
    EXPECT_EQ(gMemoryReports.size(), 2u);

    mMemory->purge();
    EXPECT_EQ(reinterpret_cast<u8*>(mMemory->alloc<Block<4>>()), mMemory->mPool);
    EXPECT_EQ(gMemoryReports.size(), 2u);
}

TEST_F(LayerMemoryTest, PurgeKeepsTheHighestCursorAndStartsAgainAtZero)
{
    // The highest mark survives purge(), so one left by an earlier test has to be cleared before
    // measuring.
    mMemory->mCursorMax = 0;
    for (int i = 0; i < 5; ++i) mMemory->alloc<Block<100000>>();
    mMemory->purge();
    for (int i = 0; i < 3; ++i) mMemory->alloc<Block<100000>>();
    mMemory->purge();
    // Five blocks of 100000 bytes in the first round set the mark to 500000; the 300000 of the
    // second round must not lower it.
    EXPECT_EQ(mMemory->mCursorMax, 500000u);
    EXPECT_EQ(mMemory->mCursor, 0u);
}

TEST_F(LayerMemoryTest, ARaceSizesThePoolsForItsLocalRacers)
{
    // The layer pool grows by 1 MiB per racer. The display lists grow more slowly, from 1 MiB to
    // 1.5, 1.75 and 2 MiB, and the column gives both pools together.
    const struct {
        int racers;
        u32 pool, displayLists;
    } cases[] = {{1, 0x100000, 0x100000}, {2, 0x200000, 0x180000}, {3, 0x300000, 0x1C0000}, {4, 0x400000, 0x200000},
                 // A count out of range is kept to one to four racers.
                 {0, 0x100000, 0x100000}, {7, 0x400000, 0x200000}};
    for (const auto& c : cases) {
        // Needed before each case because a race never shrinks the pools: without it, the case of
        // 0 racers would still find the 0x400000 bytes left by four.
        mMemory->setupLayerMemory(LayerMemoryMode_FE);
        LocalRacers(c.racers);
        mMemory->setupLayerMemory(LayerMemoryMode_GAME);
        EXPECT_EQ(mMemory->mSize, c.pool) << c.racers;
        // msPoolSize is the size of one of the two pools, hence the doubling.
        EXPECT_EQ(PacketDisplayList::msPoolSize * 2, c.displayLists) << c.racers;
    }
}

TEST_F(LayerMemoryTest, ARaceNeverShrinksThePoolAndTheFrontEndOnlyWaits)
{
    LocalRacers(4);
    mMemory->setupLayerMemory(LayerMemoryMode_GAME);
    LocalRacers(2);
    mMemory->setupLayerMemory(LayerMemoryMode_GAME);
    EXPECT_EQ(mMemory->mSize, 0x400000u);
    // Half of the 0x200000 bytes that four racers get; two racers alone would have 0xC0000.
    EXPECT_EQ(PacketDisplayList::msPoolSize, 0x100000u);

    // Without the race database the read fails: one racer, nothing changes.
    mMemory->setupLayerMemory(LayerMemoryMode_FE);
    GRaceDatabase::Shutdown();
    // The database is already gone, so TearDown() must not shut it down a second time.
    mMadeDatabase = false;
    u8* pool = mMemory->mPool;
    mMemory->setupLayerMemory(LayerMemoryMode_GAME);
    EXPECT_EQ(mMemory->mSize, 0x100000u);
    // One racer needs the 1 MiB already there, and the unchanged address shows that the pool was
    // not allocated anew.
    EXPECT_EQ(mMemory->mPool, pool);

    u8* displayList = PacketDisplayList::msPool[0];
    // The setup calls above may have logged waits of their own; clearing leaves the one under test
    // to be counted.
    GXHostClearLog();
    mMemory->setupLayerMemory(LayerMemoryMode_FE);
    EXPECT_EQ(mMemory->mPool, pool);
    EXPECT_EQ(PacketDisplayList::msPool[0], displayList);
    EXPECT_EQ(GXHostCount("GXDrawDone"), 1u);
}

// Inherits the report hook and the return to front-end sizes, so these tests also start without
// reports.
class DisplayListTest : public LayerMemoryTest {
protected:
    // Records a list of `quads` quads into the packet.
    static void Record(PacketDisplayList& packet, int quads)
    {
        GXClearVtxDesc();
        // Positions are three direct floats and nothing else, so a vertex takes 12 bytes and a
        // quad 48, besides the draw command.
        GXSetVtxDesc(GX_VA_POS, GX_DIRECT);
        GXSetVtxAttrFmt(GX_VTXFMT0, GX_VA_POS, GX_POS_XYZ, GX_F32, 0);
        packet.beginDisplayList();
        for (int i = 0; i < quads; ++i) {
            GXBegin(GX_QUADS, GX_VTXFMT0, 4);
            for (int v = 0; v < 4; ++v) GXPosition3f32(float(v), float(i), 0.0f);
            GXEnd();
        }
        packet.endDisplayList();
    }
};

TEST_F(DisplayListTest, ListsOfAFrameLieBackToBackAndTheNextFrameUsesTheOtherPool)
{
    DisplayListPoolScope pools(0x180000);
    EXPECT_EQ(PacketDisplayList::msPoolSize, 0xC0000u);
    // Starts a frame: recording moves to the other pool and begins at its start, so the first list
    // must lie at the pool's first byte.
    PacketDisplayList::swapPool();
    const u32 pool = PacketDisplayList::msCurrentPool;
    PacketDisplayList first, second;
    Record(first, 2);
    Record(second, 1);
    EXPECT_EQ(first.mDisplayListData, PacketDisplayList::msPool[pool]);
    EXPECT_GT(first.mDisplayListSize, 0u);
    // The graphics hardware takes display lists in whole blocks of 32 bytes, so the size is a
    // multiple of 32 and the next list starts aligned too.
    EXPECT_EQ(first.mDisplayListSize % 32, 0u);
    EXPECT_EQ(second.mDisplayListData, static_cast<u8*>(first.mDisplayListData) + first.mDisplayListSize);
    EXPECT_EQ(PacketDisplayList::msPoolOffset, first.mDisplayListSize + second.mDisplayListSize);

    PacketDisplayList::swapPool();
    PacketDisplayList next;
    Record(next, 1);
    // The pools are numbered 0 and 1, so 1 - pool is always the other one.
    EXPECT_EQ(next.mDisplayListData, PacketDisplayList::msPool[1 - pool]);
    EXPECT_TRUE(gMemoryReports.empty());

    // Pools made anew (the layer memory resized) hold no list yet.
    PacketDisplayList::initPool(0x10000);
    // The list just recorded had moved the offset on, so the zero comes from initPool().
    EXPECT_EQ(PacketDisplayList::msPoolOffset, 0u);
}

TEST_F(DisplayListTest, AFullPoolRecordsNothingAndSaysSo)
{
    const std::string warning = "<< RENDERING WARNING >> PacketDisplayList needs more memory !\n";
    PacketDisplayList::swapPool();
    u8* pool = PacketDisplayList::msPool[PacketDisplayList::msCurrentPool];

    // 32 bytes left: the packet gets the place but no recording starts, and
    // the end step writes nothing into the pools.
    PacketDisplayList::msPoolOffset = PacketDisplayList::msPoolSize - 32;
    // A copy of the last 32 bytes, compared after the end step to catch any stray write.
    std::vector<u8> before(pool + PacketDisplayList::msPoolOffset, pool + PacketDisplayList::msPoolSize);
    GXClearVtxDesc();
    GXSetVtxDesc(GX_VA_POS, GX_DIRECT);
    GXSetVtxAttrFmt(GX_VTXFMT0, GX_VA_POS, GX_POS_XYZ, GX_F32, 0);
    PacketDisplayList tight;
    tight.beginDisplayList();
    EXPECT_EQ(tight.mDisplayListData, pool + PacketDisplayList::msPoolSize - 32);
    // After the begin step the size is the room left, not the length of a list. The end step turns
    // it into 0 and is the one that warns.
    EXPECT_EQ(tight.mDisplayListSize, 32u);
    EXPECT_TRUE(gMemoryReports.empty());
    GXBegin(GX_QUADS, GX_VTXFMT0, 4);
    for (int v = 0; v < 4; ++v) GXPosition3f32(float(v), 0.0f, 0.0f);
    GXEnd();
    tight.endDisplayList();
    EXPECT_EQ(tight.mDisplayListSize, 0u);
    // The offset does not move for a failed list, so the same 32 bytes remain free.
    EXPECT_EQ(PacketDisplayList::msPoolOffset, PacketDisplayList::msPoolSize - 32);
    EXPECT_EQ(std::vector<u8>(pool + PacketDisplayList::msPoolOffset, pool + PacketDisplayList::msPoolSize), before);
    EXPECT_EQ(gMemoryReports, std::vector<std::string>{warning});

    // Nothing left: the warning at once, and the packet stays empty.
    gMemoryReports.clear();
    // With the offset at the very end, the begin step alone has to warn; no end step follows here.
    PacketDisplayList::msPoolOffset = PacketDisplayList::msPoolSize;
    PacketDisplayList full;
    full.beginDisplayList();
    EXPECT_EQ(gMemoryReports, std::vector<std::string>{warning});
    EXPECT_EQ(full.mDisplayListData, nullptr);
    EXPECT_EQ(full.mDisplayListSize, 0u);
}

TEST_F(DisplayListTest, AListThatOutgrowsItsRoomEndsEmptyWithOneWarning)
{
    PacketDisplayList::swapPool();
    PacketDisplayList::msPoolOffset = PacketDisplayList::msPoolSize - 64;
    PacketDisplayList packet;
    // Eight quads need 8 * 4 * 12 = 384 bytes for their positions alone, far more than the 64
    // left.
    Record(packet, 8);
    EXPECT_EQ(packet.mDisplayListSize, 0u);
    EXPECT_EQ(PacketDisplayList::msPoolOffset, PacketDisplayList::msPoolSize - 64);
    EXPECT_EQ(gMemoryReports,
              std::vector<std::string>{"<< RENDERING WARNING >> PacketDisplayList needs more memory !\n"});
}

}  // namespace
