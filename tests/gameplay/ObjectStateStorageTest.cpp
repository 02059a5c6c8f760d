// Object state storage: keyed blocks in the manager's 16384-byte buffer,
// compaction, and the persistent blocks' save form.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "gameplay/GManager.h"

namespace {

// The tests work on the one shared manager, so its storage is emptied both before and after each
// of them. Without that, blocks left by one test would shift the sizes and addresses the next one
// expects.
class ObjectStateStorage : public ::testing::Test {
protected:
    void SetUp() override { M().ResetObjectStateStorage(); }
    void TearDown() override { M().ResetObjectStateStorage(); }
    static GManagerBase& M() { return *GManagerBase::Get(); }
    // Bytes from the start of the buffer to the free mark, so a hole below the mark counts as used
    // until compaction closes it.
    static unsigned int Used() { return static_cast<unsigned int>(M().mObjectStateBufferFree - M().mObjectStateBuffer); }
};

// The 8-byte header is added before rounding: 8 + 0 becomes 16, and 8 + 9 = 17 becomes 32.
TEST_F(ObjectStateStorage, BlocksTakeHeaderAndDataRoundedTo16)
{
    EXPECT_EQ(M().mObjectStateBufferSize, 16384u);
    unsigned char* empty = M().AllocObjectStateBlock(0x10, 0, true);
    ASSERT_NE(empty, nullptr);
    EXPECT_EQ(Used(), 16u) << "a 0-byte block still takes 16 bytes";
    M().AllocObjectStateBlock(0x11, 9, false);
    EXPECT_EQ(Used(), 16u + 32u);
    EXPECT_EQ(reinterpret_cast<uintptr_t>(empty) % 16u, 8u) << "data follows the 8-byte header";
}

TEST_F(ObjectStateStorage, SmallerKeepsTheDataAndLargerStartsAFreshZeroedBlock)
{
    unsigned char* data = M().AllocObjectStateBlock(0x20, 40, true);
    std::memset(data, 0xAB, 40);
    EXPECT_EQ(M().AllocObjectStateBlock(0x20, 24, true), data);
    EXPECT_EQ(data[23], 0xAB) << "not cleared";
    // The header lies directly before the data, so index -1 reaches it. Shrinking rewrites its
    // size in place and keeps the address.
    EXPECT_EQ(reinterpret_cast<GManagerBase::ObjectStateBlockHeader*>(data)[-1].mSize, 24u);

    unsigned char* grown = M().AllocObjectStateBlock(0x20, 100, true);
    EXPECT_NE(grown, data);
    EXPECT_EQ(grown[0], 0) << "a persistent block starts zeroed";
    EXPECT_EQ(M().GetObjectStateBlock(0x20), grown);
    EXPECT_EQ(M().mPersistentStateBlocks.size(), 1u);

    // The same key may be in the session map and the persistent map at once, as two separate
    // blocks.
    unsigned char* session = M().AllocObjectStateBlock(0x20, 4, false);
    EXPECT_EQ(M().GetObjectStateBlock(0x20), session) << "the session map is searched first";
    M().ClearObjectStateBlock(0x20);
    EXPECT_EQ(M().GetObjectStateBlock(0x20), nullptr) << "cleared from both maps";
}

// Each block takes 8 + 1000 = 1008 bytes, already a multiple of 16, and 16 * 1008 = 16128.
// Clearing one leaves 256 + 1008 = 1264 free bytes, enough for one more block only once the hole
// is joined to the end.
TEST_F(ObjectStateStorage, AFullBufferCompactsOnceThenSucceedsOrGivesNull)
{
    // Sixteen blocks of 1008 bytes leave 256 free.
    std::vector<unsigned char*> blocks;
    for (unsigned int key = 1; key <= 16; ++key) {
        blocks.push_back(M().AllocObjectStateBlock(key, 1000, key % 2 == 0));
        ASSERT_NE(blocks.back(), nullptr);
        std::memset(blocks.back(), static_cast<int>(key), 1000);
    }
    M().ClearObjectStateBlock(3);
    unsigned char* fresh = M().AllocObjectStateBlock(99, 1000, true);
    ASSERT_NE(fresh, nullptr) << "the hole of block 3 is gathered";
    for (unsigned int key = 1; key <= 16; ++key) {
        if (key == 3) continue;
        // Compaction moves blocks, so a pointer kept from before an allocation may be stale.
        // Blocks must be looked up again by key.
        const unsigned char* moved = M().GetObjectStateBlock(key);
        ASSERT_NE(moved, nullptr);
        EXPECT_EQ(moved[0], key);
        EXPECT_EQ(moved[999], key);
        if (key > 3) {
            EXPECT_EQ(moved, blocks[key - 1] - 1008) << "later blocks move down by the hole";
        }
    }
    EXPECT_EQ(M().AllocObjectStateBlock(100, 1000, false), nullptr) << "full even after compacting";

    M().ClearAllSessionData();
    EXPECT_EQ(M().GetObjectStateBlock(1), nullptr);
    EXPECT_EQ(M().GetObjectStateBlock(2)[0], 2);
    EXPECT_EQ(Used(), 9u * 1008u) << "eight even keys and the fresh block";
}

TEST_F(ObjectStateStorage, ASizeNearFourGigabytesIsRefused)
{
    // With the header added and rounded up to 16, this size wraps to 0 in 32 bits and would seem
    // to fit. The next one is plainly too big: 16384 + 8 rounds to 16400.
    EXPECT_EQ(M().AllocObjectStateBlock(0x30, 0xFFFFFFF0u, true), nullptr);
    EXPECT_EQ(M().AllocObjectStateBlock(0x30, 16384u, true), nullptr) << "larger than the whole storage";
    EXPECT_EQ(Used(), 0u);
    EXPECT_NE(M().AllocObjectStateBlock(0x30, 16384u - 8u, true), nullptr) << "exactly the storage";
}

TEST_F(ObjectStateStorage, PersistentBlocksSaveInKeyOrderAndLoadBack)
{
    // Allocated before 0x40 on purpose: the save must follow the keys, not the order of
    // allocation.
    M().AllocObjectStateBlock(0x50, 5, true)[4] = 0x55;
    M().AllocObjectStateBlock(0x40, 20, true)[19] = 0x44;
    M().AllocObjectStateBlock(0x60, 3, false);

    alignas(16) unsigned char save[64] = {};
    unsigned char* cursor = save;
    unsigned int count = 0;
    // The blocks need 32 and 16 bytes, so a limit of 40 stops the save after the first. The count
    // still gives both persistent blocks, and the session block 0x60 is not among them.
    EXPECT_FALSE(M().SavePersistentStateBlocks(cursor, save, 40, count)) << "room for the first block only";
    EXPECT_EQ(count, 2u);
    EXPECT_EQ(cursor - save, 32) << "0x40 first: 8 + 20 rounded to 32";

    cursor = save;
    EXPECT_TRUE(M().SavePersistentStateBlocks(cursor, save, sizeof(save), count));
    EXPECT_EQ(cursor - save, 48);

    // Emptied first, so the data found afterwards can only come from the save. Loading reads as
    // many blocks as count says and moves the cursor by the same 48 bytes.
    M().ResetObjectStateStorage();
    cursor = save;
    M().LoadPersistentStateBlocks(cursor, count);
    EXPECT_EQ(cursor - save, 48);
    EXPECT_EQ(M().GetObjectStateBlock(0x40)[19], 0x44);
    EXPECT_EQ(M().GetObjectStateBlock(0x50)[4], 0x55);
    EXPECT_EQ(M().GetObjectStateBlock(0x60), nullptr);
}

}  // namespace
