// The world event manager (masks, frames, kept events, handler references,
// the full pool) and the event trigger packs of the sections.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <vector>

#include "../support/ThrowingAsserts.h"
#include "tools/lib/ChunkWriter.h"
#include "tools/lib/EventTriggerPackWriter.h"
#include "world/EventManager.h"
#include "world/VisibleSectionManager.h"
#include "world/WorldChunkLoaders.h"

namespace {

// Handlers are plain functions with no context argument, so what they see and how they behave is
// kept in these globals. SetUp resets them for each test.
std::vector<unsigned int> gSeenA;
std::vector<unsigned int> gSeenB;
int gKeepFor;  // frames handler A keeps each event alive
std::vector<unsigned int> gRaiseFromA;

void HandlerA(emEvent* e)
{
    gSeenA.push_back(e->ID);
    // Any positive gKeepFor holds the event over to the next pass. Nothing counts it down, so a
    // test ends the keeping by setting it to 0, after which the next delivery releases the event.
    e->ReferenceCount = gKeepFor > 0 ? 1 : 0;
    for (unsigned int id : gRaiseFromA) emAddEvent(id);
    // Cleared after raising, so a kept event that is delivered again does not raise the same IDs
    // twice.
    gRaiseFromA.clear();
}
void HandlerB(emEvent* e) { gSeenB.push_back(e->ID); }
// Takes its one event and stops listening.
void HandlerOnce(emEvent* e)
{
    gSeenB.push_back(e->ID);
    // Removes itself while the manager is still handing out events, which the dispatch loop has to
    // survive.
    emRemoveHandler(HandlerOnce);
}

struct EventManagerTest : ::testing::Test {
    void SetUp() override
    {
        gSeenA.clear();
        gSeenB.clear();
        gKeepFor = 0;
        gRaiseFromA.clear();
    }
    void TearDown() override
    {
        // Drop every handler reference and let kept events go back to the pool.
        while (EventManagerStats[1] > 0) {
            // EventManagerStats[1] counts registered handlers, and one registered several times
            // needs as many removals, hence the loop. It ends only if A and B are the only
            // handlers a test leaves behind.
            emRemoveHandler(HandlerA);
            emRemoveHandler(HandlerB);
        }
        gKeepFor = 0;
        emProcessAllEvents();
        emProcessAllEvents();
    }
};

TEST_F(EventManagerTest, HandlersReceiveEventsSharingAMaskBit)
{
    // An event is delivered when its ID and the mask share at least one bit. An ID can carry
    // several: the call for backup is received under 0x20000 and also under 0x1.
    const struct {
        unsigned int mask;
        unsigned int id;
        bool received;
    } cases[] = {
        {0x20000, TRIGGER_EVENT_CALL_FOR_BACKUP, true},   {0x20000, TRIGGER_EVENT_SOUND, false},
        {0x1, TRIGGER_EVENT_SOUND, true},                 {0x1, TRIGGER_EVENT_CALL_FOR_BACKUP, true},
        {0x1, TRIGGER_EVENT_INITIATE_PURSUIT, false},     {0x40000, TRIGGER_EVENT_START_SIREN, true},
        {0x10000, TRIGGER_EVENT_STOP_SIREN, false},
    };
    for (const auto& c : cases) {
        gSeenB.clear();
        ASSERT_TRUE(emAddHandler(HandlerB, c.mask));
        ASSERT_NE(emAddEvent(c.id), nullptr);
        emProcessAllEvents();
        EXPECT_EQ(gSeenB.size(), c.received ? 1u : 0u) << std::hex << c.mask << " " << c.id;
        // Removed in each row, so that the next row's mask is the only one in force.
        emRemoveHandler(HandlerB);
    }
    // A null function and a mask without bits are both refused, and neither adds to the handler
    // count.
    EXPECT_FALSE(emAddHandler(nullptr, 1));
    EXPECT_FALSE(emAddHandler(HandlerB, 0));
    EXPECT_EQ(EventManagerStats[1], 0);
}

TEST_F(EventManagerTest, EventsRaisedWhileProcessingArriveNextFrameAfterKeptOnes)
{
    ASSERT_TRUE(emAddHandler(HandlerA, 0xFFFFFFFF));
    gKeepFor = 1;
    // In the first pass A sees the sound, keeps it and raises the arrow, which must wait. The
    // second pass delivers the kept sound and then the arrow, making three in all.
    gRaiseFromA = {TRIGGER_EVENT_GUIDE_ARROW};
    emAddEvent(TRIGGER_EVENT_SOUND);
    emProcessAllEvents();
    EXPECT_EQ(gSeenA, (std::vector<unsigned int>{TRIGGER_EVENT_SOUND}));
    gKeepFor = 0;
    emProcessAllEvents();  // the kept event first, then the one raised last frame
    EXPECT_EQ(gSeenA, (std::vector<unsigned int>{TRIGGER_EVENT_SOUND, TRIGGER_EVENT_SOUND, TRIGGER_EVENT_GUIDE_ARROW}));
    emProcessAllEvents();  // nothing is kept any more
    EXPECT_EQ(gSeenA.size(), 3u);
}

TEST_F(EventManagerTest, OneFunctionRegisteredTwiceNeedsTwoRemovals)
{
    ASSERT_TRUE(emAddHandler(HandlerB, 0x10000));
    ASSERT_TRUE(emAddHandler(HandlerB, 0x10000));
    // Registering again with the same mask adds a reference and not a second entry, so each event
    // still reaches B once.
    EXPECT_EQ(EventManagerStats[1], 1);
    emRemoveHandler(HandlerB);
    // One reference is left after the first removal, so this event still arrives.
    emAddEvent(TRIGGER_EVENT_SOUND);
    emProcessAllEvents();
    EXPECT_EQ(gSeenB.size(), 1u);
    emRemoveHandler(HandlerB);
    emAddEvent(TRIGGER_EVENT_SOUND);
    emProcessAllEvents();
    EXPECT_EQ(gSeenB.size(), 1u);
    EXPECT_EQ(EventManagerStats[1], 0);
    EXPECT_GE(EventManagerStats[4], 1);

    ASSERT_TRUE(emAddHandler(HandlerOnce, 0x10000));
    ASSERT_TRUE(emAddHandler(HandlerB, 0x10000));
    emAddEvent(TRIGGER_EVENT_SOUND);
    emAddEvent(TRIGGER_EVENT_SOUND);
    emProcessAllEvents();  // the handler removing itself leaves the others served
    // One was seen before; the self-removing handler adds one for the first sound only, and B adds
    // one for each of the two: 1 + 1 + 2 = 4.
    EXPECT_EQ(gSeenB.size(), 4u);
    emRemoveHandler(HandlerB);
    EXPECT_EQ(EventManagerStats[1], 0);

    // For the rest of the scope a failed assertion throws, so the test can observe it. Registering
    // a function again under a different mask is such a failure.
    ThrowingAsserts asserts;
    ASSERT_TRUE(emAddHandler(HandlerB, 0x10000));
    EXPECT_THROW(emAddHandler(HandlerB, 0x20000), AssertionThrown);
}

TEST_F(EventManagerTest, AFullPoolGivesNoEventAndDropsNothingQueued)
{
    ASSERT_TRUE(emAddHandler(HandlerB, 0xFFFFFFFF));
    // No pass runs in between, so each event keeps its place in the pool.
    for (int i = 0; i < kMaxEvents; ++i) ASSERT_NE(emAddEvent(TRIGGER_EVENT_SOUND), nullptr) << i;
    EXPECT_EQ(emAddEvent(TRIGGER_EVENT_COLLISION), nullptr);
    emProcessAllEvents();
    // The refused event neither pushed out a queued one nor got in itself.
    EXPECT_EQ(gSeenB.size(), static_cast<size_t>(kMaxEvents));
    emEvent* e = emAddEvent(TRIGGER_EVENT_COLLISION);  // the pool is free again
    ASSERT_NE(e, nullptr);
    // A reused event must come back blank, with nothing left over from its last use. The OR below
    // is zero only when all three parameters are.
    EXPECT_EQ(e->ReferenceCount, 0);
    EXPECT_EQ(e->pEventTrigger, nullptr);
    EXPECT_EQ(e->Parameter0 | e->Parameter1 | e->Parameter2, 0);
}

// A pack for section 7: one leaf box around the origin naming two triggers.
struct TriggerPackTest : ::testing::Test {
    static constexpr int kSection = 7;
    EventTriggerPackWriter pack;
    std::vector<unsigned char> bytes;
    bChunk* chunk = nullptr;

    // Two spheres on the x axis, at 10 with radius 2 and at -10 with radius 3. The leaf's box is
    // smaller than the root's, so a point can lie inside the root and still outside every leaf.
    TriggerPackTest()
    {
        pack.section = kSection;
        pack.triggers = {
            {0x1234, TRIGGER_EVENT_SOUND, 5, 0, 10.0f, 0.0f, 0.0f, 2.0f},
            {0x5678, TRIGGER_EVENT_ACTIVATE_TRAIN, 6, 0, -10.0f, 0.0f, 0.0f, 3.0f},
        };
        const int root = pack.tree.AddNode(-1, 0, 0, 0, 100, 100, 100);
        const int leaf = pack.tree.AddNode(root, 0, 0, 0, 50, 50, 50);
        pack.tree.SetLeafItems(leaf, {0, 1});
    }
    ~TriggerPackTest() override
    {
        // A test that unloads its pack itself sets chunk to null, so that it is not unloaded
        // twice.
        if (chunk != nullptr) UnloaderEventManager(chunk);
        // Events fired by a test stay queued until a pass takes them; this returns them to the
        // pool for the next test.
        emProcessAllEvents();
    }
    // The chunk points into bytes, which owns the memory. A loaded pack must therefore be unloaded
    // before building again, and changes to pack count only when made before this call.
    void Build()
    {
        ChunkWriter writer;
        pack.WriteContainer(writer);
        bytes = writer.GetBuffer();
        chunk = reinterpret_cast<bChunk*>(bytes.data());
    }
    // The payload of the first sub-chunk of that ID, at its 16-byte aligned address.
    char* Sub(unsigned int id)
    {
        // GetLastChunk serves as the end of the walk and is not itself examined.
        for (bChunk* s = chunk->GetFirstChunk(); s != chunk->GetLastChunk(); s = s->GetNext())
            if (s->GetID() == id) return s->GetAlignedData(16);
        return nullptr;
    }
    // Null both when the section has no user info and when it has one without a pack.
    void* SectionPack() const
    {
        const VisibleSectionUserInfo* info = TheVisibleSectionManager.GetUserInfo(kSection);
        return info == nullptr ? nullptr : info->pEventTriggerPack;
    }
    // Really fires the triggers and counts the resulting events. The list ends at a null entry,
    // and a null list counts as none.
    static int Fired(float x, float y, float z, std::vector<emEvent*>* out = nullptr)
    {
        const bVector3 p(x, y, z);
        emEvent** list = emTriggerEventsInSection(&p, kSection);
        int n = 0;
        for (; list != nullptr && list[n] != nullptr; ++n)
            if (out) out->push_back(list[n]);
        return n;
    }
};

// A second pack for a section that has one is refused and never listed, so
// unloading both leaves no pack behind.
TEST_F(TriggerPackTest, ASecondPackForASectionIsRefused)
{
    Build();
    std::vector<unsigned char> copy = bytes;
    bChunk* second = reinterpret_cast<bChunk*>(copy.data());
    ASSERT_EQ(LoaderEventManager(chunk), 1);
    // A refused pack still returns 1, since the chunk was of the loader's own kind. The address
    // check below tells which of the two identical packs the section kept.
    ASSERT_EQ(LoaderEventManager(second), 1);
    EXPECT_EQ(SectionPack(), static_cast<void*>(Sub(kEventTriggerPackHeaderChunk)));
    // Unloading the refused pack must not detach the one in use, though both name the same
    // section.
    EXPECT_EQ(UnloaderEventManager(second), 1);
    EXPECT_EQ(SectionPack(), static_cast<void*>(Sub(kEventTriggerPackHeaderChunk)));
    EXPECT_EQ(UnloaderEventManager(chunk), 1);
    chunk = nullptr;
    EXPECT_EQ(SectionPack(), nullptr);
    EXPECT_TRUE(EventTriggerPackList.IsEmpty());
    EXPECT_TRUE(EmptyEventTriggerPackList.IsEmpty());
}

TEST_F(TriggerPackTest, SpheresFireOnlyForPointsStrictlyInside)
{
    Build();
    ASSERT_EQ(LoaderEventManager(chunk), 1);
    ASSERT_NE(SectionPack(), nullptr);
    std::vector<emEvent*> fired;
    // The point is 1 from the first centre, inside its radius of 2, and 21 from the second, so
    // only one sphere fires. Its parameter, 5, confirms which.
    EXPECT_EQ(Fired(11.0f, 0.0f, 0.0f, &fired), 1);
    ASSERT_EQ(fired.size(), 1u);
    EXPECT_EQ(fired[0]->ID, TRIGGER_EVENT_SOUND);
    ASSERT_NE(fired[0]->pEventTrigger, nullptr);
    EXPECT_EQ(fired[0]->pEventTrigger->Parameter, 5u);
    // Exactly 2 from the centre, and a distance equal to the radius does not count. Around the
    // second sphere 3.0 misses in the same way while 2.9 hits.
    EXPECT_EQ(Fired(12.0f, 0.0f, 0.0f), 0);   // on the surface
    EXPECT_EQ(Fired(-10.0f, 3.0f, 0.0f), 0);  // on the surface
    EXPECT_EQ(Fired(-10.0f, 2.9f, 0.0f), 1);
    EXPECT_EQ(Fired(70.0f, 0.0f, 0.0f), 0);  // outside every leaf
    const bVector3 p(11.0f, 0.0f, 0.0f);
    EXPECT_EQ(emTriggerEventsInSection(&p, kSection + 1), nullptr);  // no pack there

    EXPECT_EQ(UnloaderEventManager(chunk), 1);
    chunk = nullptr;
    EXPECT_EQ(SectionPack(), nullptr);
    EXPECT_EQ(Fired(11.0f, 0.0f, 0.0f), 0);
    EXPECT_TRUE(EventTriggerPackList.IsEmpty());
}

TEST_F(TriggerPackTest, OtherChunksAreNotClaimed)
{
    bChunk other = {};
    other.ID = 0x80036001u;
    // Returning 0 tells the caller that the chunk belongs to some other loader.
    EXPECT_EQ(LoaderEventManager(&other), 0);
    EXPECT_EQ(UnloaderEventManager(&other), 0);
}

TEST_F(TriggerPackTest, APackWithoutTreeGoesToTheEmptyList)
{
    // Must be set before Build, which writes the pack out.
    pack.withTree = false;
    Build();
    ASSERT_EQ(LoaderEventManager(chunk), 1);
    // The pack is still attached to its section. It only goes on the other list, and without a
    // tree no trigger can be found.
    EXPECT_NE(SectionPack(), nullptr);
    EXPECT_TRUE(EventTriggerPackList.IsEmpty());
    EXPECT_FALSE(EmptyEventTriggerPackList.IsEmpty());
    EXPECT_EQ(Fired(11.0f, 0.0f, 0.0f), 0);
}

TEST_F(TriggerPackTest, DamagedOrOutOfDatePacksAreClaimedButNeverUsed)
{
    // Each row spoils one thing in a freshly built, valid pack, so a refusal can be traced to that
    // one check.
    const struct {
        const char* what;
        std::function<void(TriggerPackTest&)> corrupt;
    } cases[] = {
        {"old version", [](TriggerPackTest& t) { reinterpret_cast<EventTriggerPack*>(t.Sub(kEventTriggerPackHeaderChunk))->Version = 1; }},
        {"count past the triggers",
         [](TriggerPackTest& t) { reinterpret_cast<EventTriggerPack*>(t.Sub(kEventTriggerPackHeaderChunk))->NumEventTriggers = 3; }},
        {"negative count",
         [](TriggerPackTest& t) { reinterpret_cast<EventTriggerPack*>(t.Sub(kEventTriggerPackHeaderChunk))->NumEventTriggers = -1; }},
        {"section out of range",
         [](TriggerPackTest& t) { reinterpret_cast<EventTriggerPack*>(t.Sub(kEventTriggerPackHeaderChunk))->ScenerySectionNumber = 7000; }},
        {"leaf names a trigger out of range",
         [](TriggerPackTest& t) {
             auto* tree = reinterpret_cast<vAABBTree*>(t.Sub(kEventTriggerTreeChunk));
             // The nodes follow the tree header directly, with the root at 0 and the leaf at 1.
             // The pack has triggers 0 and 1, so index 2 is the first one out of range.
             reinterpret_cast<vAABB*>(tree + 1)[1].ChildrenIndicies[1] = 2;
         }},
        {"leaf claims too many triggers",
         [](TriggerPackTest& t) {
             auto* tree = reinterpret_cast<vAABBTree*>(t.Sub(kEventTriggerTreeChunk));
             // A negative count marks a leaf, so -11 claims eleven triggers.
             reinterpret_cast<vAABB*>(tree + 1)[1].NumChildren = -11;
         }},
        {"tree child out of range",
         [](TriggerPackTest& t) {
             auto* tree = reinterpret_cast<vAABBTree*>(t.Sub(kEventTriggerTreeChunk));
             // The tree has only nodes 0 and 1.
             reinterpret_cast<vAABB*>(tree + 1)[0].ChildrenIndicies[0] = 5;
         }},
        {"tree child naming the root",
         [](TriggerPackTest& t) {
             auto* tree = reinterpret_cast<vAABBTree*>(t.Sub(kEventTriggerTreeChunk));
             // The index is in range, but a root that is its own child would send a walk down the
             // tree round in circles.
             reinterpret_cast<vAABB*>(tree + 1)[0].ChildrenIndicies[0] = 0;
         }},
        {"tree nodes past the chunk",
         [](TriggerPackTest& t) { reinterpret_cast<vAABBTree*>(t.Sub(kEventTriggerTreeChunk))->TotalNodes = 3; }},
        {"sub-chunk past the container",
         [](TriggerPackTest& t) { t.chunk->GetFirstChunk()->Size = t.chunk->GetSize(); }},
        {"no header", [](TriggerPackTest& t) { t.chunk->GetFirstChunk()->ID = 0; }},
    };
    for (const auto& c : cases) {
        // Writes the bytes anew, so damage from the previous row does not carry over.
        Build();
        c.corrupt(*this);
        // Still claimed with 1 although the pack is rejected; the checks that follow show that it
        // was neither attached to the section nor listed.
        EXPECT_EQ(LoaderEventManager(chunk), 1) << c.what;
        EXPECT_EQ(SectionPack(), nullptr) << c.what;
        EXPECT_TRUE(EventTriggerPackList.IsEmpty()) << c.what;
        // Unloading has to cope with a pack that was never taken on, and claims it all the same.
        EXPECT_EQ(UnloaderEventManager(chunk), 1) << c.what;
        EXPECT_EQ(SectionPack(), nullptr) << c.what;
        chunk = nullptr;
    }
}

}  // namespace
