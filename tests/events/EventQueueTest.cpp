// Tests of the event queues: sizes in the queue, overflow, run order across
// dependent queues, clearing and start-up checks.
#include <gtest/gtest.h>

#include <cstring>
#include <new>
#include <vector>
#include "EventTestSupport.h"
#include "events/EventQueue.h"

using namespace EventSys;
using EventTest::AssertText;

namespace {

// Exercises the event queues through events that do their work in their destructors: Flush and Pop
// destroy an event to run it, and the destructor writes its tag to the shared log. Events are
// built with placement new in memory that Allocate reserves in a queue's buffer, so they are not
// deleted by hand. Queue 1 depends on queue 0, which is drained around each queue 1 event. The
// queues and the log are global, so the fixture empties them before each test.
std::vector<int> gRunLog;
int gDestructorRuns = 0;

// An event of a chosen class size that logs its tag when it runs.
template <unsigned N>
class SizedEvent : public Event {
public:
    explicit SizedEvent(int tag) : Event(EventRoundSize(sizeof(SizedEvent))), mTag(tag) {}
    ~SizedEvent() override
    {
        ++gDestructorRuns;
        gRunLog.push_back(mTag);
    }
    static SizedEvent* Create(int tag, int queue) { return new (Allocate(sizeof(SizedEvent), queue)) SizedEvent(tag); }

    int mTag;
    // The 12 bytes are the 32-bit base class (8) and mTag (4). N = 17 adds 5 bytes of pad, which
    // alignment takes to 20 and rounding to 32.
    unsigned char mPad[N - 12];
};
typedef SizedEvent<12> Event12;
typedef SizedEvent<17> Event17;
typedef SizedEvent<16> Event16;
static_assert(sizeof(Event12) == 12 && sizeof(Event16) == 16);

// An event that embeds a text behind itself.
class TextEvent : public Event {
public:
    explicit TextEvent(const char* text) : Event(EventRoundSize(sizeof(TextEvent))), mText(nullptr)
    {
        // The terminator is counted, so "abcd" takes 5 bytes at offset 16 and the event grows from
        // 16 to 32. A null text has length 0, and the event stays at 16.
        mText = static_cast<const char*>(EmbedField(0, text, text ? std::strlen(text) + 1 : 0));
    }
    const char* mText;
};

// A queue-1 event that creates three queue-0 events when it runs.
class SpawningEvent : public Event {
public:
    explicit SpawningEvent(int tag) : Event(EventRoundSize(sizeof(SpawningEvent))), mTag(tag) {}
    ~SpawningEvent() override
    {
        // Logged before the new events are made, so the tag comes ahead of theirs: 1, then 11, 12,
        // 13.
        gRunLog.push_back(mTag);
        for (int i = 1; i <= 3; ++i)
            Event16::Create(mTag * 10 + i, 0);
    }
    int mTag;
};

class EventQueueTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        EventTest::StartEventSys();
        // -1 clears both queues. Events still waiting are dropped without running, so this adds
        // nothing to the log.
        ClearQueues(-1);
        gRunLog.clear();
        gDestructorRuns = 0;
    }
    void TearDown() override { ClearQueues(-1); }

    static Internal::Queue& Q(int q) { return *Internal::Queues[q]; }
};

TEST_F(EventQueueTest, EventsOccupyTheirRoundedSize)
{
    unsigned char* start = Q(0).mCreationPoint;
    Event* a = Event12::Create(1, 0);
    EXPECT_EQ(16u, a->fEventSize);
    Event* b = Event17::Create(2, 0);
    EXPECT_EQ(32u, b->fEventSize);
    EXPECT_EQ(start + 16, reinterpret_cast<unsigned char*>(b));
    EXPECT_EQ(start + 48, Q(0).mCreationPoint);
    // Print returns the address just past the event, where the next one would start.
    EXPECT_EQ(reinterpret_cast<const void*>(start + 48), b->Print());
}

TEST_F(EventQueueTest, EmbeddedTextFollowsTheEvent)
{
    TextEvent* e = new (Event::Allocate(sizeof(TextEvent), 0)) TextEvent("abcd");
    EXPECT_EQ(32u, e->fEventSize);
    ASSERT_NE(nullptr, e->mText);
    EXPECT_STREQ("abcd", e->mText);
    EXPECT_EQ(reinterpret_cast<const char*>(e) + 16, e->mText);

    TextEvent* n = new (Event::Allocate(sizeof(TextEvent), 0)) TextEvent(nullptr);
    EXPECT_EQ(16u, n->fEventSize);
    EXPECT_EQ(nullptr, n->mText);
}

TEST_F(EventQueueTest, EmbeddingOutsideTheConstructorIsRefused)
{
    struct Late : TextEvent {
        using TextEvent::TextEvent;
        void* EmbedAgain(const char* text) { return EmbedField(0, text, 4); }
    };
    Late* first = new (Event::Allocate(sizeof(Late), 0)) Late("x");
    // With a newer event directly behind it, the first can no longer grow: another field would
    // overwrite its neighbour.
    Event16::Create(1, 0);
    EXPECT_NE(std::string::npos,
              AssertText([&] { first->EmbedAgain("abc"); }).find("A field can only be embedded during an event's constructor"));
}

TEST_F(EventQueueTest, FullBufferStopsTheNextEvent)
{
    ASSERT_EQ(16384u, Q(0).mEventBufferSize);
    ASSERT_EQ(Q(0).mMemoryBuffer, Q(0).mCreationPoint);
    // 16384 / 16 would make room for 1024 events, but one that would end exactly at the buffer's
    // end is refused. After 1023 events 16368 bytes are used, and the next stops.
    for (int i = 0; i < 1023; ++i)
        Event16::Create(i, 0);
    const std::string text = AssertText([] { Event16::Create(1023, 0); });
    EXPECT_NE(std::string::npos, text.find("Too many events created, increase gEventBufferSize")) << text;
    EXPECT_EQ(1023, Flush(0));
    EXPECT_EQ(1023u, gRunLog.size());
    EXPECT_EQ(1022, gRunLog.back());
}

TEST_F(EventQueueTest, EmptyQueueRestartsAtTheBufferStart)
{
    unsigned char* start = Q(0).mCreationPoint;
    Event16::Create(1, 0);
    Event16::Create(2, 0);
    EXPECT_EQ(1, Pop(0));
    EXPECT_EQ(start + 16, Q(0).mDeletionPoint);
    EXPECT_EQ(1, Pop(0));
    // Taking the last event moves both points back to the buffer's start, so space is regained
    // when the queue runs empty, not event by event.
    EXPECT_EQ(start, Q(0).mDeletionPoint);
    EXPECT_EQ(start, reinterpret_cast<unsigned char*>(Event16::Create(3, 0)));
    EXPECT_EQ(1, Flush(0));
}

TEST_F(EventQueueTest, QueueZeroDrainsBeforeEachQueueOneEvent)
{
    new (Event::Allocate(sizeof(SpawningEvent), 1)) SpawningEvent(1);
    new (Event::Allocate(sizeof(SpawningEvent), 1)) SpawningEvent(2);
    // Two queue 1 events and three children each make 8. The children of event 1 run before event
    // 2, and those of event 2 run although queue 1 is empty by then.
    EXPECT_EQ(8, Flush(1));
    EXPECT_EQ((std::vector<int>{1, 11, 12, 13, 2, 21, 22, 23}), gRunLog);
}

TEST_F(EventQueueTest, OneQueueOneEventCountsFour)
{
    new (Event::Allocate(sizeof(SpawningEvent), 1)) SpawningEvent(5);
    EXPECT_EQ(4, Flush(1));
}

TEST_F(EventQueueTest, EventsMadeDuringAFlushRunInIt)
{
    struct Chain : Event {
        // The size handed to Event must match what Allocate reserves: sizeof(Chain) is 12, rounded
        // to 16.
        explicit Chain(int n) : Event(16), mN(n) {}
        ~Chain() override
        {
            gRunLog.push_back(mN);
            if (mN < 3)
                new (Allocate(sizeof(Chain), 0)) Chain(mN + 1);
        }
        int mN;
    };
    new (Event::Allocate(sizeof(Chain), 0)) Chain(1);
    EXPECT_EQ(3, Flush(0));
    EXPECT_EQ((std::vector<int>{1, 2, 3}), gRunLog);
}

TEST_F(EventQueueTest, EmptyFlushAndClearRunNothing)
{
    EXPECT_EQ(0, Flush(0));
    EXPECT_EQ(0, Flush(1));
    Event16::Create(1, 0);
    Event16::Create(2, 1);
    ClearQueues(-1);
    // Clearing is not running: no destructor was called for either event.
    EXPECT_EQ(0, gDestructorRuns);
    EXPECT_EQ(Q(0).mCreationPoint, Q(0).mDeletionPoint);
    EXPECT_EQ(Q(1).mCreationPoint, Q(1).mDeletionPoint);
    EXPECT_EQ(0, Flush(1));
}

TEST_F(EventQueueTest, RefusedCalls)
{
    struct Case {
        const char* expected;
        void (*call)();
    };
    // With two queues the valid indexes are 0 and 1, so 2 and -1 test the values just outside;
    // ClearQueues alone takes -1 here, for both queues.
    const Case cases[] = {
        {"EventManager already initialized", [] { InitParameters p; Init(&p); }},
        {"EventSys::Event::Allocate: Invalid allocation size of 0", [] { Event::Allocate(0, 0); }},
        {"Event priority 2 larger than number of event sys queues, increase EVENTSYS_USER_NUM_QUEUES",
         [] { Event::Allocate(16, 2); }},
        {"queue_index<EventSys::NUM_QUEUES", [] { Flush(2); }},
        {"queue_index>=0", [] { Pop(-1); }},
        {"queue_index<EventSys::NUM_QUEUES", [] { ClearQueues(2); }},
        {"parent>=0", [] { SetQueueDependancy(-1, 0); }},
        {"child<EventSys::NUM_QUEUES", [] { SetQueueDependancy(0, 2); }},
        {"child != parent", [] { SetQueueDependancy(0, 1); }},
        {"child != parent", [] { SetQueueDependancy(1, 1); }},
    };
    for (const Case& c : cases) {
        const std::string text = AssertText(c.call);
        EXPECT_NE(std::string::npos, text.find(c.expected)) << c.expected << " / " << text;
    }
    // The refused calls must leave the dependency as it was, since the drain order rests on it.
    EXPECT_EQ(Internal::Queues[0], Internal::Queues[1]->mDependant);
    EXPECT_EQ(nullptr, Internal::Queues[0]->mDependant);
}

// Running, popping or clearing from inside an event is refused.
TEST_F(EventQueueTest, QueueCallsFromInsideAnEventStop)
{
    struct Reentrant : Event {
        explicit Reentrant(int what) : Event(16), mWhat(what) {}
        ~Reentrant() override
        {
            if (mWhat == 0)
                Flush(0);
            else if (mWhat == 1)
                ClearQueues(-1);
            else
                Flush(1);
        }
        int mWhat;
    };
    // EXPECT_DEATH runs its statement in a child process, so the half-run queue does not reach
    // later tests.
    EXPECT_DEATH({ new (Event::Allocate(16, 0)) Reentrant(0); Flush(0); }, "Cannot run events from inside an event");
    EXPECT_DEATH({ new (Event::Allocate(16, 0)) Reentrant(1); Flush(0); }, "Cannot shut down eventsys from inside an event");
    EXPECT_DEATH({ new (Event::Allocate(16, 0)) Reentrant(2); Flush(0); },
                 "Event Queue attempting to empty from inside an event");
}

TEST_F(EventQueueTest, DeletingAnEventStops)
{
    EXPECT_DEATH({ delete Event16::Create(1, 0); }, "Event::Invalid op delete");
}

TEST_F(EventQueueTest, DynamicDataStartsZeroed)
{
    alignas(DynamicData) unsigned char raw[sizeof(DynamicData)];
    // A non-zero fill makes any byte the constructor leaves untouched show up in the loop below.
    std::memset(raw, 0xab, sizeof(raw));
    DynamicData* d = new (raw) DynamicData;
    for (unsigned char byte : raw)
        ASSERT_EQ(0, byte);
    EXPECT_EQ(0u, d->fEventSeqState.Value);
}

}  // namespace
