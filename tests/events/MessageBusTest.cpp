// Tests of the message bus: keys, subscription order, id filters, unsubscribing and queued delivery.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "MessageTestSupport.h"
#include "events/DudazaPostman.h"
#include "events/EventQueue.h"
#include "events/messages/Messages.h"

namespace {

using Dudaza::Handler;
using Dudaza::HHANDLER;
using EventSys::Hash32;

// Records what each of its handlers receives.
struct Listener {
    // The handlers are const member functions, so the log has to be mutable for them to write to
    // it.
    mutable std::vector<std::string> log;
    std::string tag;

    void OnSound(const MMiscSound& message) const { log.push_back(tag + ":" + std::to_string(message.fSoundID)); }
    // A null name is logged as "(null)", because a std::string cannot be built from a null
    // pointer.
    void OnTimer(const MNotifyTimer& message) const { log.push_back(message.fName ? message.fName : "(null)"); }
    void OnCops(const MSpawnCop& message) const
    {
        log.push_back(std::string(message.fVehicleName) + (message.fInPursuit ? " pursuit" : "") +
                      (message.fRoadBlock ? " roadblock" : ""));
    }
};

// A plain function has no object to record into, so its log is global and SetUp clears it before
// each test.
std::vector<int> gFunctionLog;
void OnSoundFunction(const MMiscSound& message) { gFunctionLog.push_back(message.fSoundID); }

// A message outside the catalogue.
struct MTestOnly : Dudaza::Message {
    static constexpr unsigned int kKind = 0x12345678;
    int fValue;
    explicit MTestOnly(int value) : Dudaza::Message(Hash32(kKind), sizeof(MTestOnly)), fValue(value) {}
};

class MessageBus : public ::testing::Test {
protected:
    void SetUp() override
    {
        MessageTest::StartBus();
        // Handlers may exist before the test starts, so the tests compare against this count and
        // not against zero.
        mHandlersBefore = Handler::Count();
        gFunctionLog.clear();
    }
    // The listeners are locals of the test body and are gone by now. The handlers must therefore
    // go before the flush, or a message still queued would be delivered to a dead object. The
    // final count catches a handler that a test created and forgot.
    void TearDown() override
    {
        for (HHANDLER handle : mHandles) Handler::Destroy(handle);
        EventSys::Flush(0);
        EXPECT_EQ(Handler::Count(), mHandlersBefore);
    }
    // Registers a handler for destruction in TearDown. A handle that the test destroys itself must
    // not be passed here, since destroying it a second time stops on an assertion.
    HHANDLER Keep(HHANDLER handle)
    {
        mHandles.push_back(handle);
        return handle;
    }

    const Hash32 mPort{"TestPort"};
    std::vector<HHANDLER> mHandles;
    unsigned int mHandlersBefore = 0;
};

TEST(MessageBusKey, InterleavesPortInEvenBitsAndKindInOddBits)
{
    // Bit n of the port goes to bit 2n of the key and bit n of the kind to bit 2n + 1. For {3, 5},
    // port 3 gives bits 0 and 2 (0x05), kind 5 gives bits 1 and 5 (0x22), and together they make
    // 0x27.
    struct Case {
        unsigned int port, kind;
        unsigned long long key;
    } cases[] = {
        {1, 0, 1},
        {0, 1, 2},
        {0x80000000u, 0, 0x4000000000000000ull},
        {0, 0x80000000u, 0x8000000000000000ull},
        {0xFFFFFFFFu, 0, 0x5555555555555555ull},
        {0xFFFFFFFFu, 0xFFFFFFFFu, 0xFFFFFFFFFFFFFFFFull},
        {3, 5, 0x27},
    };
    for (const Case& c : cases) EXPECT_EQ(Dudaza::System::CreateKey(c.port, c.kind), c.key) << c.port << "," << c.kind;
}

TEST_F(MessageBus, EventPackageStartUpBringsTheBusUp)
{
    EXPECT_TRUE(DudazaInitied);
    EXPECT_NE(Dudaza::System::mObj, nullptr);
}

TEST_F(MessageBus, HandlersRunInCreationOrderAndOnlyOnTheirPair)
{
    Listener first{{}, "a"}, second{{}, "b"};
    // This handle is not kept, because the test destroys it halfway through.
    HHANDLER a = Handler::Create(&first, &Listener::OnSound, mPort, 0);
    Keep(Handler::Create(&second, &Listener::OnSound, mPort, 0));
    Keep(Handler::Create(&OnSoundFunction, mPort, 0));
    EXPECT_EQ(Handler::Count(), mHandlersBefore + 3);

    MMiscSound sound(5);
    sound.Send(mPort);
    // Send writes the target port into the message itself.
    EXPECT_EQ(sound.mPort, mPort);
    sound.Send(Hash32("OtherPort"));  // nobody listens there
    MTestOnly other(1);
    other.Send(mPort);  // same port, another kind

    // One entry each proves that neither the other port nor the other kind got through.
    EXPECT_EQ(first.log, std::vector<std::string>{"a:5"});
    EXPECT_EQ(second.log, std::vector<std::string>{"b:5"});
    EXPECT_EQ(gFunctionLog, std::vector<int>{5});

    // Destroying the first keeps the others working, in their order.
    Handler::Destroy(a);
    MMiscSound(6).Send(mPort);
    EXPECT_EQ(first.log.size(), 1u);
    EXPECT_EQ(second.log, (std::vector<std::string>{"b:5", "b:6"}));
    EXPECT_EQ(gFunctionLog, (std::vector<int>{5, 6}));
}

TEST_F(MessageBus, IdFilterSkipsOtherIdsUntilTurnedOff)
{
    Listener listener{{}, "l"};
    HHANDLER handle = Keep(Handler::Create(&listener, &Listener::OnSound, mPort, 0));
    MMiscSound sound(1);
    // The handler was created with id 0 and its filter is on from the start, so a message with id
    // 7 is skipped.
    sound.mID = 7;
    sound.Send(mPort);
    EXPECT_TRUE(listener.log.empty());

    Handler::SetIDFilter(handle, false);
    sound.Send(mPort);
    EXPECT_EQ(listener.log.size(), 1u);

    Handler::SetIDFilter(handle, true);
    sound.Send(mPort);
    EXPECT_EQ(listener.log.size(), 1u);

    // A handler with the message's id takes it with the filter on.
    Listener matching{{}, "m"};
    Keep(Handler::Create(&matching, &Listener::OnSound, mPort, 7));
    sound.Send(mPort);
    EXPECT_EQ(matching.log.size(), 1u);

    // SetIDFilter ignores a handle it does not know, unlike Destroy, which stops on one.
    Handler::SetIDFilter(reinterpret_cast<HHANDLER>(0x7FFFFFF0), false);  // unknown: ignored
}

TEST_F(MessageBus, DestroyingTheLastHandlerRemovesThePair)
{
    const unsigned long long key = Dudaza::System::CreateKey(mPort.Value, MMiscSound::kKind);
    Listener listener{{}, "l"};
    HHANDLER handle = Handler::Create(&listener, &Listener::OnSound, mPort, 0);
    ASSERT_NE(Dudaza::System::Get()->mPortMessageMap.find(key), nullptr);
    // Counted after Create, so the total includes this pair and must fall by exactly one.
    const unsigned int pairs = Dudaza::System::Get()->mPortMessageMap.size();

    Handler::Destroy(handle);
    EXPECT_EQ(Dudaza::System::Get()->mPortMessageMap.find(key), nullptr);
    EXPECT_EQ(Dudaza::System::Get()->mPortMessageMap.size(), pairs - 1);
    // Sending to a pair that has no entry is allowed and reaches nobody.
    MMiscSound(3).Send(mPort);
    EXPECT_TRUE(listener.log.empty());

    Handler::Destroy(0);  // a null handle is ignored
}

TEST_F(MessageBus, DestroyingAnUnknownHandleStops)
{
    Listener listener{{}, "l"};
    HHANDLER handle = Handler::Create(&listener, &Listener::OnSound, mPort, 0);
    Handler::Destroy(handle);
    // The first Destroy removed the pair along with its last handler, so the second finds nothing
    // to unregister. The count checked in TearDown also shows that the refused call did not lower
    // it.
    EXPECT_NE(EventTest::AssertText([&] { Handler::Destroy(handle); })
                  .find("(!\"Dudaza: PortMessage not found on handler unregistration\")"),
              std::string::npos);
}

// Notes its place in the order of creation when called.
struct Ordered {
    std::vector<int>* out;
    int index;
    void On(const MMiscSound&) const { out->push_back(index); }
};

TEST_F(MessageBus, DestroyingAHandlerKeepsTheOthersInCreationOrder)
{
    // Removes the first, a middle and the last handler in turn, since moving the last entry into
    // the gap would pass only in the last case.
    struct Case { int removed; std::vector<int> calls; } cases[] = {
        {0, {1, 2, 3, 4}}, {2, {0, 1, 3, 4}}, {4, {0, 1, 2, 3}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.removed);
        std::vector<int> calls;
        std::vector<Ordered> ordered;
        // All objects are in the vector before any handler takes an address. A push_back after
        // that could move them and leave the handlers with stale pointers.
        for (int i = 0; i < 5; ++i) ordered.push_back(Ordered{&calls, i});
        std::vector<HHANDLER> handles;
        for (const Ordered& o : ordered) handles.push_back(Handler::Create(&o, &Ordered::On, mPort, 0));
        Handler::Destroy(handles[c.removed]);
        MMiscSound(1).Send(mPort);
        EXPECT_EQ(calls, c.calls);
        // The rest are destroyed here and not in TearDown, because the next case needs the port
        // without handlers.
        for (int i = 0; i < 5; ++i)
            if (i != c.removed) Handler::Destroy(handles[i]);
    }
}

TEST_F(MessageBus, ListGrowsPastEightKeepingOrder)
{
    std::vector<int> calls, expected;
    std::vector<Ordered> ordered;
    for (int i = 0; i < 20; ++i) {
        ordered.push_back(Ordered{&calls, i});
        expected.push_back(i);
    }
    for (const Ordered& o : ordered) Keep(Handler::Create(&o, &Ordered::On, mPort, 0));
    MMiscSound(1).Send(mPort);
    EXPECT_EQ(calls, expected);
}

TEST_F(MessageBus, EnqueueDeliversTheValuesOfTheMomentAtTheFlush)
{
    Listener listener{{}, "q"};
    Keep(Handler::Create(&listener, &Listener::OnSound, mPort, 0));
    MMiscSound sound(11);
    // The second argument picks the queue, and Flush(0) below empties that same one.
    sound.Enqueue(mPort, 0);
    sound.fSoundID = 99;  // the sender changes its copy afterwards
    EXPECT_TRUE(listener.log.empty());

    // Flush returns the number of events it delivered.
    EXPECT_EQ(EventSys::Flush(0), 1);
    EXPECT_EQ(listener.log, std::vector<std::string>{"q:11"});
}

TEST_F(MessageBus, EnqueuedTextsOutliveTheSender)
{
    Listener listener{{}, "t"};
    Keep(Handler::Create(&listener, &Listener::OnTimer, mPort, 0));
    Keep(Handler::Create(&listener, &Listener::OnCops, mPort, 0));
    {
        // The texts live in local buffers that are overwritten and then go out of scope before the
        // flush. The expected log can only appear if Enqueue copied the characters and not just
        // the pointers; a null text must stay null.
        char name[16] = "LapTimer";
        char vehicle[16] = "copmidsize";
        MNotifyTimer(name).Enqueue(mPort, 0);
        MNotifyTimer(nullptr).Enqueue(mPort, 0);
        MSpawnCop(UMath::Vector3{}, UMath::Vector3{}, vehicle, true, false).Enqueue(mPort, 0);
        std::strcpy(name, "overwritten");
        std::strcpy(vehicle, "overwritten");
    }
    EXPECT_EQ(EventSys::Flush(0), 3);
    EXPECT_EQ(listener.log, (std::vector<std::string>{"LapTimer", "(null)", "copmidsize pursuit"}));
}

TEST_F(MessageBus, AHandlerMayEnqueueDuringTheFlush)
{
    // Each sound below 3 enqueues the next one; all arrive in the same flush.
    struct Chain {
        // A local struct cannot reach the fixture's members, so it carries its own copy of the
        // port.
        Hash32 port;
        mutable std::vector<int> seen;
        void On(const MMiscSound& message) const
        {
            seen.push_back(message.fSoundID);
            if (message.fSoundID < 3) MMiscSound(message.fSoundID + 1).Enqueue(port, 0);
        }
    } chain{mPort, {}};
    Keep(Handler::Create(&chain, &Chain::On, mPort, 0));
    MMiscSound(1).Enqueue(mPort, 0);
    // The flush must look for new events after each delivery: 1 queues 2, 2 queues 3, and 3 queues
    // nothing, so three are counted. A flush that fixed its end at the start would return 1.
    EXPECT_EQ(EventSys::Flush(0), 3);
    EXPECT_EQ(chain.seen, (std::vector<int>{1, 2, 3}));
}

TEST_F(MessageBus, PostmanIsNamedAfterItsMessage)
{
    const EventSys::Internal::Queue* queue = EventSys::Internal::Queues[0];
    MNotifyTimer timer("x");
    timer.Enqueue(mPort, 0);
    // The deletion point is where the oldest undelivered event starts. This reads the right event
    // only because the queue was empty before the Enqueue, and it has to happen before the flush.
    const auto* postman = reinterpret_cast<const EventSys::Event*>(queue->mDeletionPoint);
    EXPECT_STREQ(postman->GetEventName(), "MNotifyTimer");
    // Event, message copy and text copy, each in whole 16-byte steps.
    EXPECT_EQ(postman->fEventSize, 16u + 32u + 16u);
    // The 20-byte message takes 32 bytes and the two bytes of "x" with its terminator take 16,
    // which with 16 for the event makes 64.
    EventSys::Flush(0);

    MTestOnly(4).Enqueue(mPort, 0);
    // The flush moved the deletion point, so it is read again. This kind is not in the catalogue,
    // and the event falls back to a general name.
    postman = reinterpret_cast<const EventSys::Event*>(queue->mDeletionPoint);
    EXPECT_STREQ(postman->GetEventName(), "Hemes::EPostman");
    EventSys::Flush(0);
}

TEST_F(MessageBus, EnqueueRefusesASizeOfZero)
{
    MMiscSound sound(1);
    sound.mSize = 0;
    EXPECT_NE(EventTest::AssertText([&] { sound.Enqueue(mPort, 0); }).find("Didn't expect a message size of zero"),
              std::string::npos);
    // The refused message must leave nothing behind in the queue.
    EXPECT_EQ(EventSys::Flush(0), 0);
}

TEST_F(MessageBus, ASecondInitStops)
{
    // SetUp has already brought the bus up, so this call is the second one.
    EXPECT_NE(EventTest::AssertText([] { Dudaza::Init(); }).find("( Dudaza::System::mObj == 0)"), std::string::npos);
}

}  // namespace
