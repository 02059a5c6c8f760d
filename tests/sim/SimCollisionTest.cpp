// Tests of the collision dispatcher: registration, delivery order, removal and its limits.
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "core/Korb.hpp"
#include "InterfaceStubs.h"
#include "sim/interfaces/ISimable.h"
#include "sim/SimCollision.h"

namespace {

using Sim::Collision::Info;
using Sim::Internal::CDispatcher;

// Drives the collision dispatcher through the free functions of Sim::Collision and checks who
// hears a record, in which order, and which registrations are refused. The fixture makes a new
// dispatcher for each test and turns a failed assertion into an exception, so a test can read its
// text and go on. Delivery tests compare a log into which the listeners write their names; removal
// tests read the dispatcher's node list instead. The bodies serve as participants, known to the
// dispatcher by their instance handles.
struct CollidingBody : UCOM::Object, Stubs::StubSimable {
    CollidingBody() : UCOM::Object(1), Stubs::StubSimable(this) {}
};

// Appends its name to a shared log on every delivery.
struct Recorder : Sim::Collision::IListener {
    std::string name;
    std::vector<std::string>* log = nullptr;
    void OnCollision(const Info&) override { log->push_back(name); }
};

// Takes the place of the assertion handler. The throw leaves the failing call at once, so nothing
// after the failed check runs, and the text travels in the exception to Failure.
void ThrowOnAssert(const char* text) { throw std::runtime_error(text); }

class SimCollision : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The handler is a global that outlives the test, so the old one is kept for TearDown to
        // put back.
        mSavedSink = bAssertFailFunction;
        bAssertFailFunction = ThrowOnAssert;
        Sim::Internal::CreateCollisionDispatcher();
        for (int i = 0; i < 3; ++i) {
            // Index 0, 1, 2 gives the names "1", "2", "3", so a log reads as a list of listener
            // numbers.
            mListeners[i].name = std::string(1, static_cast<char>('1' + i));
            mListeners[i].log = &mLog;
        }
    }
    void TearDown() override
    {
        // Also runs after a test that has destroyed the dispatcher itself, so a second destroy has
        // to be harmless.
        Sim::Internal::DestroyCollisionDispatcher();
        bAssertFailFunction = mSavedSink;
    }

    // The assertion text a call stops with; empty when it does not stop.
    template <typename F>
    static std::string Failure(F f)
    {
        try {
            f();
        } catch (const std::runtime_error& e) {
            return e.what();
        }
        return "";
    }

    std::vector<std::string> Deliver(unsigned int type, HSIMABLE b)
    {
        Info info;
        info.type = type;
        info.objA = mA.GetInstanceHandle();
        info.objB = b;
        // Emptied first, so that the result holds the calls of this one record.
        mLog.clear();
        Sim::Collision::Respond(info);
        return mLog;
    }

    // mA is constructed first, and the tests count on its handle sorting before that of mB.
    CollidingBody mA, mB;
    Recorder mListeners[3];
    std::vector<std::string> mLog;
    bAssertFailFunctionType mSavedSink = nullptr;
};

TEST_F(SimCollision, RecordTypeAndFlagsShareOneWordTypeOnTop)
{
    Info info;
    EXPECT_EQ(info.flags, 0u);
    EXPECT_EQ(info.type, Info::NONE);
    info.type = Info::GROUND;
    info.objAImmobile = 1;
    info.sliding = 1;
    // The type fills the bits from 29 up and the two flags take bits 28 and 24: 0x60000000 +
    // 0x10000000 + 0x01000000 = 0x71000000.
    EXPECT_EQ(info.flags, (3u << 29) | (1u << 28) | (1u << 24));
    Info copy = info;
    EXPECT_EQ(copy.type, Info::GROUND);
}

// A's listeners first, then B's, and B's only for body-to-body records; the
// listeners of one object in registration order, whatever the handles' order.
TEST_F(SimCollision, DeliveryOrderFollowsObjectsThenRegistration)
{
    Recorder& l1 = mListeners[0];
    Recorder& l2 = mListeners[1];
    Recorder& l3 = mListeners[2];
    // Registered as 3 on B, 2 on A, 1 on A, so that neither the names nor the overall order of
    // registration gives the expected log by chance.
    Sim::Collision::AddListener(&l3, mB.GetInstanceHandle(), "l3");
    Sim::Collision::AddListener(&l2, &mA, "l2");
    Sim::Collision::AddListener(&l1, mA.GetInstanceHandle(), "l1");
    Sim::Collision::AddListener(&l2, mA.GetInstanceHandle(), "again");  // ignored
    // Four calls leave three nodes: listener and participant make the key, so l2 on mA counts
    // once, whether it came by pointer or by handle and whatever its name text.
    EXPECT_EQ(CDispatcher::Get()->GetList().size(), 3u);

    const HSIMABLE b = mB.GetInstanceHandle();
    struct Case {
        unsigned int type;
        HSIMABLE objB;
        std::vector<std::string> expected;
    } cases[] = {
        {Info::OBJECT, b, {"2", "1", "3"}},
        {Info::OBJECT, nullptr, {"2", "1"}},
        {Info::WORLD, b, {"2", "1"}},
        {Info::GROUND, b, {"2", "1"}},
    };
    // Listener 3 is heard in the first case alone. A null B with type OBJECT is allowed and just
    // leaves it out, and a handle left in objB has no effect for WORLD or GROUND.
    for (const Case& c : cases) EXPECT_EQ(Deliver(c.type, c.objB), c.expected) << "type " << c.type;

    // With the objects swapped, the larger handle is A: its listeners still come first.
    Info swapped;
    swapped.type = Info::OBJECT;
    swapped.objA = b;
    swapped.objB = mA.GetInstanceHandle();
    mLog.clear();
    Sim::Collision::Respond(swapped);
    EXPECT_EQ(mLog, (std::vector<std::string>{"3", "2", "1"}));
}

TEST_F(SimCollision, RemovalByListenerByParticipantAndByPair)
{
    CollidingBody c;
    Recorder &l1 = mListeners[0], &l2 = mListeners[1];
    // Registers 1 before 2 on each body. Run again after a partial removal, it restores just the
    // missing pairs at the end of each body's group, which is why later lists show "2" before "1".
    auto Fill = [&] {
        for (CollidingBody* body : {&mA, &mB, &c}) {
            Sim::Collision::AddListener(&l1, body, "l1");
            Sim::Collision::AddListener(&l2, body, "l2");
        }
    };
    auto Nodes = [] {
        std::vector<std::pair<HSIMABLE, std::string>> out;
        for (const CDispatcher::Node& n : CDispatcher::Get()->GetList())
            out.emplace_back(n.Participant, static_cast<Recorder*>(n.Listener)->name);
        return out;
    };
    const HSIMABLE a = mA.GetInstanceHandle(), b = mB.GetInstanceHandle(), h = c.GetInstanceHandle();

    Fill();
    Sim::Collision::RemoveListener(&l1);
    EXPECT_EQ(Nodes(), (std::vector<std::pair<HSIMABLE, std::string>>{{a, "2"}, {b, "2"}, {h, "2"}}));

    Fill();
    Sim::Collision::RemoveParticipant(b);
    EXPECT_EQ(Nodes(), (std::vector<std::pair<HSIMABLE, std::string>>{{a, "2"}, {a, "1"}, {h, "2"}, {h, "1"}}));

    // Takes away one pair only: l2 stays registered on mA.
    Sim::Collision::RemoveListener(&l2, &c);
    EXPECT_EQ(Nodes(), (std::vector<std::pair<HSIMABLE, std::string>>{{a, "2"}, {a, "1"}, {h, "1"}}));

    // Nothing is recorded for a participant without listeners.
    Sim::Collision::AddParticipant(b);
    EXPECT_EQ(Nodes().size(), 3u);
}

// A listener that drops another object's registrations while it is called
// makes no listener of the object being served run twice or be skipped.
TEST_F(SimCollision, ListenerRemovingOtherNodesDuringDeliveryShiftsNothing)
{
    struct Dropper : Recorder {
        HSIMABLE victim = nullptr;
        void OnCollision(const Info& info) override
        {
            // Logs before removing, so the log shows the call even though the node list changes
            // right after it.
            Recorder::OnCollision(info);
            Sim::Collision::RemoveParticipant(victim);
        }
    } dropper;
    dropper.name = "drop";
    dropper.log = &mLog;
    Sim::Collision::AddListener(&mListeners[2], mA.GetInstanceHandle(), "a");
    Sim::Collision::AddListener(&dropper, mB.GetInstanceHandle(), "drop");
    Sim::Collision::AddListener(&mListeners[0], mB.GetInstanceHandle(), "b1");
    Sim::Collision::AddListener(&mListeners[1], mB.GetInstanceHandle(), "b2");
    dropper.victim = mA.GetInstanceHandle();  // sorts before B: its removal shifts B's nodes
    Info info;
    info.type = Info::OBJECT;
    info.objA = mB.GetInstanceHandle();
    info.objB = mA.GetInstanceHandle();
    Sim::Collision::Respond(info);
    // The nodes start as A:3, B:drop, B:1, B:2. Once A:3 is gone, B:1 moves from place 2 to 1, so
    // a plain index stepping to 2 would skip it. "3" is missing because its node went before A's
    // turn came.
    EXPECT_EQ(mLog, (std::vector<std::string>{"drop", "1", "2"}));
}

TEST_F(SimCollision, AssertionsOnBadRegistrations)
{
    Recorder& l = mListeners[0];
    HSIMABLE dead;
    {
        CollidingBody gone;
        // The handle outlives its body: it is not null, yet names nothing alive.
        dead = gone.GetInstanceHandle();
    }
    EXPECT_NE(Failure([&] { Sim::Collision::AddListener(&l, dead, "dead"); })
                  .find("Error attempting to add a collision listener to a dead object"),
              std::string::npos);
    EXPECT_NE(Failure([&] { Sim::Collision::RemoveParticipant(nullptr); }).find("[participant!=NULL]"),
              std::string::npos);
    EXPECT_NE(Failure([&] { Sim::Collision::AddListener(nullptr, mA.GetInstanceHandle(), "x"); }).find("[listener]"),
              std::string::npos);
    EXPECT_TRUE(CDispatcher::Get()->GetList().empty());

    // With no dispatcher the calls differ: RemoveListener asserts, while Respond returns quietly.
    Sim::Internal::DestroyCollisionDispatcher();
    EXPECT_NE(Failure([&] { Sim::Collision::RemoveListener(&l); }).find("[Internal::CDispatcher::Exists()]"),
              std::string::npos);
    Info info;
    info.objA = mA.GetInstanceHandle();
    EXPECT_EQ(Failure([&] { Sim::Collision::Respond(info); }), "");  // no dispatcher: nothing happens
}

TEST_F(SimCollision, TheTwoHundredFiftySeventhNodeStops)
{
    // Sized once and never grown, so the listener addresses given to the dispatcher stay valid.
    std::vector<Recorder> many(257);
    for (unsigned int i = 0; i < 256; ++i) Sim::Collision::AddListener(&many[i], mA.GetInstanceHandle(), "many");
    // The list is already full here, yet a repeated pair passes without an assertion, so the
    // search for duplicates has to come before the check for room.
    EXPECT_EQ(Failure([&] { Sim::Collision::AddListener(&many[0], mA.GetInstanceHandle(), "again"); }), "");
    EXPECT_NE(Failure([&] { Sim::Collision::AddListener(&many[256], mA.GetInstanceHandle(), "one too many"); })
                  .find("[mList.size()<mList.capacity()]"),
              std::string::npos);
    EXPECT_EQ(CDispatcher::Get()->GetList().size(), 256u);
}

}  // namespace
