// The engine's toolkit: name hashes, guarded lists, pools, colour, angles and text.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "core/memory/XAllocator.h"
#include "frontend/feng/FEHash.h"
#include "frontend/feng/FEMessageResponse.h"
#include "frontend/feng/FEScript.h"
#include "frontend/feng/FEList.h"
#include "frontend/feng/FEMath.h"
#include "frontend/feng/FEObjectPool.h"
#include "frontend/feng/FEWideString.h"
#include "frontend/feng/FEngStd.h"
#include "support/ThrowingAsserts.h"

// Checks the engine's small building blocks without running an engine: hashing and comparing
// names, lists that guard their links, block pools, colour packing, angle and matrix maths, and
// wide text. Misuse that should be refused runs inside FailureOf, and a text that is not empty
// shows that the check fired. The last test measures pools from outside, by watching the front
// end's memory figures while objects are made and deleted.
TEST(FEngHash, MessageAndNameHashesMatchTheirFigures)
{
    EXPECT_EQ(FEHash("PAD_ACCEPT"), 0x406415E3u);
    EXPECT_EQ(FEHash(nullptr), 0xFFFFFFFFu);
    EXPECT_EQ(FEHash(""), 0xFFFFFFFFu);
    EXPECT_NE(FEHash("init"), FEHash("INIT")) << "message ids keep their case";
    // Only a to z are upper-cased, and every byte counts as 0..255: 0xE9 stays
    // and adds 233 to 0xFFFFFFFF * 33.
    struct Case { const char* name; unsigned int hash; } cases[] = {
        {"\xE9", 0x000000C8u}, {nullptr, 0xFFFFFFFFu}, {"", 0xFFFFFFFFu},
        {"Init", 0x001744B3u}, {"init", 0x001744B3u}, {"INIT", 0x001744B3u}, {"Scroll Right", 0x030471ACu}};
    // For the byte 0xE9, 0xFFFFFFFF * 33 wraps to -33, and 233 more gives 200, which is 0xC8. A
    // signed byte would count as -23 and give 0xFFFFFFC8. The null name is replaced in the failure
    // text because a null char pointer must not be streamed.
    for (const Case& c : cases) EXPECT_EQ(FEHashUpper(c.name), c.hash) << (c.name ? c.name : "(null)");
}

TEST(FEngHash, StricmpComparesUpperCasedCharacters)
{
    EXPECT_EQ(FEStricmp("Scroll Up", "SCROLL UP"), 0);
    EXPECT_LT(FEStricmp("abc", "abd"), 0);
    EXPECT_GT(FEStricmp("abd", "ABC"), 0);
    // A prefix sorts first, because its closing zero is compared with the other string's next
    // letter.
    EXPECT_LT(FEStricmp("ab", "abc"), 0);
}

namespace {
// Counts destructor calls, which shows that a list deletes its nodes through the virtual
// destructor of the base.
struct Counted : FEMinNode {
    explicit Counted(int* deaths) : mDeaths(deaths) {}
    ~Counted() override { ++*mDeaths; }
    int* mDeaths;
};
}  // namespace

TEST(FEngList, AddingALinkedNodeOrRemovingTwiceIsRefused)
{
    FEMinList list;
    // These nodes live on the stack, while a list deletes the nodes it still holds when it dies.
    // Both must therefore be removed before the test ends.
    FEMinNode a, b;
    list.AddTail(&a);
    list.AddNode(nullptr, &b);  // at the head
    EXPECT_EQ(list.GetHead(), &b);
    EXPECT_EQ(list.GetTail(), &a);
    // The list now reads b, a, and positions count from 0, so position 1 is a.
    EXPECT_EQ(list.FindNode(1ul), &a);
    EXPECT_NE(FailureOf([&] { list.AddTail(&a); }), "");
    EXPECT_NE(FailureOf([&] { FEMinList other; other.AddTail(&b); }), "") << "still linked in another list";
    list.RemNode(&a);
    EXPECT_FALSE(a.IsLinked());
    EXPECT_NE(FailureOf([&] { list.RemNode(&a); }), "");
    // One node is left, so position 1 fails the check 1 < 1.
    EXPECT_NE(FailureOf([&] { list.FindNode(1ul); }).find("ordinalnumber < numElements"), std::string::npos);
    list.RemNode(&b);
    EXPECT_EQ(list.GetHead(), nullptr);
    EXPECT_EQ(list.GetTail(), nullptr);
}

TEST(FEngList, NamedListsFindByNameRegardlessOfCaseAndPurgeDeletes)
{
    int deaths = 0;
    {
        FEMinList owned;
        owned.AddTail(new Counted(&deaths));
        owned.AddTail(new Counted(&deaths));
    }
    EXPECT_EQ(deaths, 2);

    FEList list;
    FENode* unnamed = new FENode;
    FENode* init = new FENode;
    init->SetName("Init");
    list.AddTail(unnamed);
    list.AddTail(init);
    EXPECT_EQ(list.FindNode("INIT"), init);
    EXPECT_EQ(list.FindNode("Hide"), nullptr);
    EXPECT_EQ(list.FindNode(static_cast<const char*>(nullptr)), unnamed) << "a node without a name matches only null";
    EXPECT_EQ(unnamed->GetNameHash(), 0xFFFFFFFFu);
}

TEST(FEngList, AReferenceListReadsItsSourceAndMayNotChange)
{
    FERefList source;
    FEMinNode* a = new FEMinNode;
    FEMinNode* b = new FEMinNode;
    source.AddNode(nullptr, a);
    source.AddNode(a, b);
    FERefList shared;
    shared.AddNode(nullptr, new FEMinNode);
    shared.ReferenceList(&source);  // drops its own node
    EXPECT_EQ(shared.GetHead(), a);
    EXPECT_EQ(shared.GetNumElements(), 2ul);
    EXPECT_EQ(shared.GetRefSource(), &source);
    EXPECT_NE(FailureOf([&] { shared.Purge(); }).find("bIsReference == false"), std::string::npos);
    FEMinNode extra;
    EXPECT_NE(FailureOf([&] { shared.AddNode(nullptr, &extra); }), "");
    // A null source ends the sharing and leaves the list empty; it does not keep a copy of the
    // nodes. The second null call below is refused because the list is no longer a reference.
    shared.ReferenceList(nullptr);
    EXPECT_EQ(shared.GetHead(), nullptr);
    EXPECT_EQ(source.GetNumElements(), 2ul) << "the source keeps its nodes";
    EXPECT_NE(FailureOf([&] { shared.ReferenceList(nullptr); }).find("bIsReference == true"), std::string::npos);
}

TEST(FEngList, HashListsFindAndForgetTheirNodes)
{
    FEHashList list(7);
    FEHashNode* node = new FEHashNode;
    node->SetName("Button");
    list.AddNode(node);
    EXPECT_EQ(list.FindNode("BUTTON"), node);
    list.RemNode(node);
    EXPECT_EQ(list.FindNode("Button"), nullptr);
    // Removing a node only unlinks it, so the test owns it again and has to delete it.
    delete node;
}

TEST(FEngPool, TheLastFreedObjectReleasesItsBlock)
{
    struct Item : FEMinNode {
        int payload[4];
    };
    ObjectPool<Item, 4> pool;
    void* items[5];
    for (void*& item : items) item = pool.AllocSingle();
    EXPECT_EQ(pool.NumBlocks(), 2ul) << "the fifth object opens a second block";
    EXPECT_EQ(items[1], static_cast<char*>(items[0]) + sizeof(Item)) << "a new block hands out its slots in order";
    // The fifth object is alone in the second block, so freeing it empties that block and the pool
    // gives it back.
    pool.FreeSingle(items[4]);
    EXPECT_EQ(pool.NumBlocks(), 1ul);
    pool.FreeSingle(items[2]);
    // This call also makes items[2] live again, which the loop below needs, since it frees all
    // four slots of the first block once.
    EXPECT_EQ(pool.AllocSingle(), items[2]) << "a freed slot is used again before a new block";
    for (int i = 0; i < 4; ++i) pool.FreeSingle(items[i]);
    EXPECT_EQ(pool.NumBlocks(), 0ul);
    void* again = pool.AllocSingle();
    EXPECT_EQ(pool.NumBlocks(), 1ul);
    pool.FreeSingle(again);
}

TEST(FEngColor, UnpacksAndPacksWithClampedChannels)
{
    const FEColor c(0x80FF0000ul);
    EXPECT_EQ(c.a, 128);
    EXPECT_EQ(c.r, 255);
    EXPECT_EQ(c.g, 0);
    EXPECT_EQ(c.b, 0);
    // The constructor takes red, green, blue, alpha, while the packed value has alpha on top. 300
    // is cut to 255, -5 is raised to 0 and 17 is 0x11, giving 0xFFFF0011.
    EXPECT_EQ(static_cast<unsigned long>(FEColor(300, -5, 17, 255)), 0xFFFF0011ul);
    // Channels subtract one by one: alpha 1-1, red 2-1, green 3-1, blue 4-1.
    EXPECT_EQ(FEColor(0x01020304ul) - FEColor(0x01010101ul), FEColor(1, 2, 3, 0));
}

TEST(FEngMath, AnglesComeFromTheSixteenBitTables)
{
    // One table step is a full turn over 65536, about 0.000096 radians, and the arc cosines may be
    // off by that much.
    const float step = 6.2831855f / 65536.0f;
    EXPECT_NEAR(FEngACos(0.0f), 1.5707964f, step);
    EXPECT_NEAR(FEngACos(1.0f), 0.0f, step);
    EXPECT_NEAR(FEngACos(-1.0f), 3.1415927f, step);
    EXPECT_NEAR(FEngSin(1.5707964f), 1.0f, 1e-4f);
}

TEST(FEngMath, QuaternionMatrixTurnsRowVectors)
{
    // A quarter turn about z takes x to y for a row vector.
    const float h = std::sqrt(0.5f);
    FEMatrix4 m;
    FEQuaternion(0.0f, 0.0f, h, h).GetMatrix(&m);
    m.m41 = 10.0f;
    FEVector3 v(1.0f, 0.0f, 0.0f);
    // Source and result are the same vector, so the function must not overwrite an input it still
    // needs. The turn takes (1, 0, 0) to (0, 1, 0), and the fourth row then adds 10 to x.
    FEMultMatrix(&v, &m, &v);
    EXPECT_NEAR(v.x, 10.0f, 1e-5f);
    EXPECT_NEAR(v.y, 1.0f, 1e-5f);
    const FEQuaternion twice = FEQuaternion(0.0f, 0.0f, h, h) * FEQuaternion(0.0f, 0.0f, h, h);
    // Two quarter turns make a half turn: z is h*h + h*h = 1 and w is h*h - h*h = 0.
    EXPECT_NEAR(twice.z, 1.0f, 1e-5f);
    EXPECT_NEAR(twice.w, 0.0f, 1e-5f);
}

TEST(FEngWideString, CopiesGrowAndKeepTheirText)
{
    const short hello[] = {'h', 'e', 'l', 'l', 'o', 0};
    FEWideString text;
    text = hello;
    EXPECT_EQ(text.Length(), 5ul);
    text = static_cast<const short*>(nullptr);
    EXPECT_EQ(text.Length(), 5ul) << "a null source leaves the text";
    text.SetLength(12);
    // SetLength changes the room in the buffer, not the text, so the buffer holds 12 while the
    // text still has 5 characters.
    EXPECT_EQ(text.mulBufferLength, 12ul);
    EXPECT_EQ(text.Length(), 5ul);
    FEWideString copy(text);
    EXPECT_EQ(copy.mulBufferLength, 12ul);
    short cut[4];
    // The limit of 4 includes the closing zero, so the copy is "hel" and its length 3.
    CopyString(cut, hello, 4);
    EXPECT_EQ(GetStringLength(cut), 3ul);
    EXPECT_EQ(GetStringLength(nullptr), 0ul);
}

namespace {
// Bytes the front end's category holds now.
unsigned long FrontEndBytes()
{
    const xcore::tCategoryInfo& info = xcore::XAllocator::Get().GetCategoryInfo(kMemCategory_FE);
    // Adds the ordinary and the small-block figures, so a pool's block is counted whichever of the
    // two it came from.
    return info.mMemStats[0].mAllocSize + info.mMemStatsSmallBlock.mAllocSize;
}

// How many objects of T fit in one of its pool's blocks: objects are made
// until the category grows (a new block), then counted until it grows again.
template <typename T>
int ObjectsPerFrontEndBlock()
{
    std::vector<T*> made;
    const unsigned long before = FrontEndBytes();
    while (FrontEndBytes() == before && made.size() < 1000) made.push_back(new T);
    // The first loop has used up slots left free in older blocks, and its last object opened a new
    // block. That object is not counted below, but the one that opens the next block is, so the
    // two cancel out: with 4 slots, 3 more fill the block and the fourth opens another, giving 4.
    const unsigned long oneBlock = FrontEndBytes();
    int count = 0;
    while (FrontEndBytes() == oneBlock && count < 1000) {
        made.push_back(new T);
        ++count;
    }
    for (T* object : made) delete object;
    // Returning to the starting figure shows that the blocks opened here were given back once they
    // were empty.
    EXPECT_EQ(FrontEndBytes(), before) << "emptied blocks go back to the front end's allocator";
    return count;
}
}  // namespace

TEST(FEngPool, KeysResponsesAndScriptsComeInFrontEndBlocks)
{
    EXPECT_EQ(ObjectsPerFrontEndBlock<FEKeyNode>(), 256);
    EXPECT_EQ(ObjectsPerFrontEndBlock<FEMessageResponse>(), 64);
    EXPECT_EQ(ObjectsPerFrontEndBlock<FEScript>(), 32);
}
