// Tests of the generated events and the event registry: ids, definitions,
// the search-tree table, building from static data and embedded texts.
#include <gtest/gtest.h>

#include <cstring>
#include <new>
#include <set>
#include <vector>
#include "EventTestSupport.h"
#include "core/hash/UCrc32.h"
#include "events/EventList.h"
#include "events/EventQueue.h"
#include "events/EventSysBTree.h"
#include "events/generated/EventClasses.h"

using namespace EventSys;
using EventTest::AssertText;

namespace {

// Checks the name hashes, the generated event definitions with the search table that finds them,
// and the building of events from static and dynamic data. An id is the hash of the event's name:
// the search turns it into a table index, the same index selects the definition, and firing builds
// the event in a queue. The registry and firing tests use this fixture, which starts the package
// if needed and empties the queues before and after a test. Tests rely on that when they read the
// first event at queue 0's mDeletionPoint and compare exact Flush counts.
class EventRegistryTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        EventTest::StartEventSys();
        ClearQueues(-1);
    }
    void TearDown() override { ClearQueues(-1); }
};

// Walks the table as an implicit binary tree: node n has its children at 2n+1 and 2n+2, and an
// index at or past the count is an empty branch. The ids come out in ascending order exactly when
// the table is a valid search tree.
void InOrder(unsigned int node, std::vector<unsigned int>& out)
{
    if (node >= kNumEventDefs)
        return;
    InOrder(2 * node + 1, out);
    out.push_back(gEventKeyOrderTable[node]);
    InOrder(2 * node + 2, out);
}

TEST(EventHashTest, NameKeys)
{
    // Literal values pin the hash itself; comparing one hash call with another would still pass if
    // the function changed.
    EXPECT_EQ(0xeec2271au, Hash32("default").Value);
    EXPECT_EQ(0xd32299d9u, Hash32("MMiscSound").Value);
    // A null name and an empty name both give key 0, so neither can be told from "no name" by its
    // key.
    EXPECT_EQ(0u, Hash32("").Value);
    EXPECT_EQ(0u, Hash32(static_cast<const char*>(nullptr)).Value);
    EXPECT_EQ(0u, Hash64("").Value);
    EXPECT_EQ(0u, Hash64(static_cast<const char*>(nullptr)).Value);
    // The compile-time key agrees with the run-time one over every block length.
    const char* texts[] = {"a", "abcd", "ESimTick", "abcdefghijk", "abcdefghijkl", "EShowCanyonInstructionFlashers"};
    // The lengths are 1, 4, 8, 11, 12 and 30 characters.
    for (const char* t : texts)
        EXPECT_EQ(stringhash32(t), ConstHash32(t)) << t;
    EXPECT_NE(Hash64("ESimTick").Value, Hash64("ESimTack").Value);
}

TEST(EventHashTest, Lookup8MatchesTheBlockAndTailRules)
{
    // A 24-byte block and a 23-byte tail differ only in the one byte moved.
    const unsigned char zeros[48] = {};
    // The bytes are all zero, so the length alone can make these results differ.
    EXPECT_NE(Lookup8(zeros, 24, 0), Lookup8(zeros, 23, 0));
    EXPECT_NE(Lookup8(zeros, 47, 0), Lookup8(zeros, 48, 0));
    // With length 17 the byte at index 16 is the last one hashed; dropping it would make both
    // results equal.
    unsigned char one[24] = {};
    one[16] = 1;  // first byte of the third word of the tail
    EXPECT_NE(Lookup8(one, 17, 7), Lookup8(zeros, 17, 7));
}

TEST(EventBTreeTest, BreadthFirstSearch)
{
    const unsigned int keys[] = {20, 10, 30};
    EXPECT_EQ(0u, BTree::Search(3, keys, 20u));
    EXPECT_EQ(1u, BTree::Search(3, keys, 10u));
    EXPECT_EQ(2u, BTree::Search(3, keys, 30u));
    // A miss returns an index at or past the count. For 25 the path is 20, then right to 30 at
    // index 2, then left to 2*2+1 = 5, which is outside the three keys.
    EXPECT_GE(BTree::Search(3, keys, 25u), 3u);
    EXPECT_GE(BTree::Search(3, keys, 5u), 3u);
    EXPECT_GE(BTree::Search(0, keys, 20u), 0u);
}

TEST_F(EventRegistryTest, KeyTableIsASearchTreeOfAllEvents)
{
    std::vector<unsigned int> ids;
    InOrder(0, ids);
    ASSERT_EQ(212u, ids.size());
    // Strictly ascending order also rules out two events sharing an id.
    for (size_t i = 1; i < ids.size(); ++i)
        EXPECT_LT(ids[i - 1], ids[i]);
    // The key table and gEventDefs run in parallel, so reordering one without the other would make
    // a look-up return the wrong definition.
    for (unsigned int i = 0; i < kNumEventDefs; ++i) {
        ASSERT_NE(nullptr, gEventDefs[i]);
        EXPECT_EQ(gEventKeyOrderTable[i], gEventDefs[i]->ID);
        EXPECT_EQ(Hash32(gEventDefs[i]->Name).Value, gEventDefs[i]->ID) << gEventDefs[i]->Name;
        EXPECT_EQ(gEventDefs[i], Registry::LookupEvent(Hash32(gEventDefs[i]->Name)));
    }
}

TEST_F(EventRegistryTest, LookupDefinitions)
{
    const EventDef* tick = Registry::LookupEvent(Hash32("ESimTick"));
    ASSERT_NE(nullptr, tick);
    EXPECT_STREQ("ESimTick", tick->Name);
    EXPECT_EQ(nullptr, tick->Construct);
    EXPECT_EQ(0u, tick->Properties);
    EXPECT_EQ(0u, tick->StaticDataSize);

    const EventDef* call = Registry::LookupEvent(Hash32("ECellCall"));
    ASSERT_NE(nullptr, call);
    ASSERT_EQ(1u, call->StaticFieldsCount);
    EXPECT_EQ(0xcb6e83a7u, call->StaticFields[0].Type);
    EXPECT_EQ(Hash32("fID").Value, call->StaticFields[0].Name);
    EXPECT_EQ(4u, call->StaticFields[0].Size);
    EXPECT_EQ(0u, call->StaticFields[0].Properties);
    // Four bytes for the id that heads the record plus four for fID.
    EXPECT_EQ(8u, call->StaticDataSize);
    EXPECT_EQ(3u, call->Properties);
    EXPECT_EQ(&ECellCall::Fire, call->Construct);

    const EventDef* debug = Registry::LookupEvent(Hash32("EDebugPrint"));
    ASSERT_NE(nullptr, debug);
    EXPECT_EQ(7u, debug->Properties);
    EXPECT_EQ(0xadfefc2cu, debug->StaticFields[0].Type);
    EXPECT_EQ(3u, debug->StaticFields[0].Properties);

    const EventDef* trigger = Registry::LookupEvent(Hash32("EGTriggerInternal"));
    ASSERT_NE(nullptr, trigger);
    EXPECT_EQ(1u, trigger->Properties);
    ASSERT_EQ(1u, trigger->StaticFieldsCount);
    EXPECT_EQ(0x6ce5937cu, trigger->StaticFields[0].Type);
}

TEST_F(EventRegistryTest, UnknownAndNullIds)
{
    const char* absent[] = {"ENoSuchEvent", "MMiscSound", "default", "E"};
    for (const char* name : absent) {
        EXPECT_EQ(nullptr, Registry::LookupEvent(Hash32(name))) << name;
        // 212 ids fill eight levels: a miss leaves the tree by index 510 at the latest.
        EXPECT_LT(BTree::Search(kNumEventDefs, gEventKeyOrderTable, Hash32(name).Value), 511u);
    }
    // These ids test the ends and the middle of the unsigned range. Unless an event has the id
    // 0xffffffff, that key goes right all the way: 0, 2, 6, 14, 30, 62, 126, then 254, which is
    // past the last index 211.
    for (unsigned int id : {1u, 0xffffffffu, 0x80000000u})
        EXPECT_LT(BTree::Search(kNumEventDefs, gEventKeyOrderTable, id), 511u);
    // The null id raises an assertion, while an unknown id just gives a null result.
    EXPECT_NE(std::string::npos, AssertText([] { Registry::LookupEvent(Hash32()); }).find("Invalid tag in resolving event"));
}

TEST_F(EventRegistryTest, DefinitionCounts)
{
    int fire = 0, textFields = 0, none = 0, fireWithoutStatics = 0, scriptOnly = 0;
    for (const EventDef* def : gEventDefs) {
        fire += def->Construct != nullptr;
        // Construct is set exactly when the Fire bit is, so either one tells whether an event can
        // be built from data.
        EXPECT_EQ(def->Construct != nullptr, (def->Properties & kEventProp_Fire) != 0) << def->Name;
        textFields += (def->Properties & kEventProp_TextFields) != 0;
        none += def->Properties == 0;
        scriptOnly += def->Properties == kEventProp_Fire;
        // An event without static fields still has a 4-byte record for its id, and its
        // StaticFields pointer is null.
        if (def->Construct != nullptr && def->StaticFieldsCount == 0) {
            ++fireWithoutStatics;
            EXPECT_EQ(4u, def->StaticDataSize) << def->Name;
            EXPECT_EQ(nullptr, def->StaticFields);
        }
        EXPECT_LE(def->StaticFieldsCount, 13u);
    }
    EXPECT_EQ(125, fire);
    EXPECT_EQ(17, textFields);
    // 125 + 87 = 212, so a definition either has the Fire bit or has no properties at all.
    EXPECT_EQ(87, none);
    EXPECT_EQ(36, fireWithoutStatics);
    EXPECT_EQ(2, scriptOnly);
}

TEST_F(EventRegistryTest, StaticRecordLayouts)
{
    // A record's size can't be computed from its field count: three 4-byte fields and the id give
    // 16 for EFireEventTag, but ESpawnSmackable needs 36 for three fields and ESpawnExplosion 28
    // for nine.
    const struct {
        const char* name;
        unsigned int size;
        unsigned int fields;
    } cases[] = {
        {"ESpawnExplosion", 28, 9}, {"ENISNukeSmack", 24, 5}, {"EFireEventTag", 16, 3},
        {"EExampleEvent", 56, 13},  {"ESpawnSmackable", 36, 3}, {"EDestroyVehicle", 4, 0},
    };
    for (const auto& c : cases) {
        const EventDef* def = Registry::LookupEvent(Hash32(c.name));
        ASSERT_NE(nullptr, def) << c.name;
        EXPECT_EQ(c.size, def->StaticDataSize) << c.name;
        EXPECT_EQ(c.fields, def->StaticFieldsCount) << c.name;
    }
    // These are sizes of the built event objects, not of their static records: EFireEventTag takes
    // 128 bytes here against 16 there.
    EXPECT_EQ(128u, sizeof(EFireEventTag));
    EXPECT_EQ(28u, sizeof(ESimTick));
    EXPECT_EQ(136u, sizeof(ECollision));
    // Text-field events keep to 4-byte static fields.
    for (const EventDef* def : gEventDefs) {
        if ((def->Properties & kEventProp_TextFields) == 0)
            continue;
        for (unsigned int i = 0; i < def->StaticFieldsCount; ++i)
            EXPECT_EQ(4u, def->StaticFields[i].Size) << def->Name;
    }
}

TEST_F(EventRegistryTest, FireBuildsFromStaticAndDynamicData)
{
    struct {
        StaticData head;
        long fID;
    } call = {{ECellCall::kEventID}, 42};
    Event* e = FireEvent(&call.head, nullptr, false);
    ASSERT_NE(nullptr, e);
    EXPECT_EQ(42, static_cast<ECellCall*>(e)->fID);
    EXPECT_STREQ("ECellCall", e->GetEventName());
    // The queues were emptied in SetUp, so the first event fired lies at the deletion point.
    EXPECT_EQ(reinterpret_cast<unsigned char*>(e), Internal::Queues[0]->mDeletionPoint);

    DynamicData dyn;
    dyn.fhSimable = reinterpret_cast<HSIMABLE>(0x1234);
    // The record carries ECellCall's id, yet EDestroyVehicle::Fire builds its event; it has no
    // static fields to read and takes fhSimable from the dynamic data.
    StaticData other = {ECellCall::kEventID};
    EDestroyVehicle* d = static_cast<EDestroyVehicle*>(EDestroyVehicle::Fire(&other, &dyn));
    ASSERT_NE(nullptr, d);
    EXPECT_EQ(dyn.fhSimable, d->fhSimable);

    StaticData unknown = {Hash32("ENoSuchEvent").Value};
    EXPECT_EQ(nullptr, FireEvent(&unknown, &dyn, false));
    // ESimTick is a known event, but its Construct is null, so nothing can be built.
    StaticData notBuildable = {ESimTick::kEventID};
    EXPECT_EQ(nullptr, FireEvent(&notBuildable, &dyn, true));
    // The two refused records left nothing in the queue: the count covers the ECellCall and the
    // EDestroyVehicle.
    EXPECT_EQ(2, Flush(0));
}

TEST_F(EventRegistryTest, FireRefusesAnotherEventsRecord)
{
    struct {
        StaticData head;
        long fID;
    } wrong = {{EDestroyVehicle::kEventID}, 1};
    EXPECT_NE(std::string::npos,
              AssertText([&] { ECellCall::Fire(&wrong.head, nullptr); }).find("staticData->fEventID==ECellCall::kEventID"));
}

TEST_F(EventRegistryTest, EmbeddedDebugText)
{
    struct {
        StaticData head;
        const char* fDebugMsg;
    } text = {{EDebugPrint::kEventID}, "abc"};
    EDebugPrint* e = static_cast<EDebugPrint*>(FireEvent(&text.head, nullptr, false));
    ASSERT_NE(nullptr, e);
    // The text is stored behind the 16-byte object: 16 + 4 bytes for "abc" and its terminator make
    // 20, and the event takes 32.
    EXPECT_EQ(32u, e->fEventSize);
    EXPECT_STREQ("abc", e->fDebugMsg);
    // The message points into the event itself, so it doesn't depend on the caller's text.
    EXPECT_EQ(reinterpret_cast<const char*>(e) + 16, e->fDebugMsg);

    // A null text adds no space behind the object and stays null in the event.
    EDebugPrint* n = new (Event::Allocate(sizeof(EDebugPrint), 0)) EDebugPrint(nullptr);
    EXPECT_EQ(16u, n->fEventSize);
    EXPECT_EQ(nullptr, n->fDebugMsg);
}

TEST_F(EventRegistryTest, EventListFiresEachEntryInOrder)
{
    // A list of two entries whose static data follows the entries.
    alignas(16) unsigned char image[16 + 2 * 16 + 2 * 8] = {};
    Data::EventList* list = reinterpret_cast<Data::EventList*>(image);
    list->fNumEvents = 2;
    Data::EventData* entries = reinterpret_cast<Data::EventData*>(image + 16);
    const unsigned int ids[] = {ECellCall::kEventID, EEnterBin::kEventID};
    for (int i = 0; i < 2; ++i) {
        entries[i].fEventID = ids[i];
        entries[i].fEventSize = 8;
        // The offset counts from the entry itself, not from the list. Entry 0 lies at 16 and adds
        // 32 to reach 48; entry 1 lies at 32 and adds 24 to reach 56.
        entries[i].fDataOffset = (2 - i) * 16 + i * 8;
        unsigned int* data = reinterpret_cast<unsigned int*>(image + 48 + i * 8);
        // The record repeats the id of its entry as its head, and the field value follows.
        data[0] = ids[i];
        data[1] = 10u + i;
    }
    Internal::FireEventList(list, nullptr, false);
    const ECellCall* first = reinterpret_cast<const ECellCall*>(Internal::Queues[0]->mDeletionPoint);
    EXPECT_STREQ("ECellCall", first->GetEventName());
    EXPECT_EQ(10, first->fID);
    // Print returns the address behind the event, which is where the next event in the queue
    // starts.
    const EEnterBin* second = reinterpret_cast<const EEnterBin*>(static_cast<const unsigned char*>(first->Print()));
    EXPECT_STREQ("EEnterBin", second->GetEventName());
    EXPECT_EQ(11, second->fBinIndex);
    EXPECT_EQ(2, Flush(0));
}

}  // namespace
