// Tests of simulation objects: two-sided attachments, the checked
// construction parameter and the task and service counts a dying object checks.
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "sim/IAttachable.h"
#include "sim/SimAttachments.h"
#include "sim/Sim.h"
#include "sim/SimConnection.h"
#include "sim/SimObject.h"
#include "sim/SimPacket.h"
#include "support/ThrowingAsserts.h"

namespace {


// A simulation object that keeps partners through an attachment list and
// records what it hears.
class Node : public Sim::Object, public IAttachable {
public:
    // The list is told that this node is its owner. The log may be null, and then the node keeps
    // its counts without writing anything.
    explicit Node(std::vector<std::string>* log = nullptr, const char* name = "")
        : Sim::Object(1), IAttachable(this), mList(new Sim::Attachments(this)), mLog(log), mName(name)
    {
    }
    // Deleting the list detaches the remaining partners, and that calls OnDetached on this node
    // too. It has to happen here in the destructor body, while the log pointer, the name and the
    // counters still exist. After Refuse the pointer is null and the delete does nothing.
    ~Node() override { delete mList; }

    // A node without a list answers false. That is how a node refuses when a partner tries to link
    // to it.
    bool Attach(UCOM::IUnknown* object) override { return mList ? mList->Attach(object) : false; }
    bool Detach(UCOM::IUnknown* object) override { return mList ? mList->Detach(object) : false; }
    bool IsAttached(const UCOM::IUnknown* object) const override { return mList && mList->IsAttached(object); }
    void OnAttached(IAttachable* other) override
    {
        ++attached;
        // Writes "a+b" when a hears that b was attached. The cast holds because the partners in
        // these tests are all Nodes.
        if (mLog) mLog->push_back(mName + "+" + static_cast<Node*>(other)->mName);
    }
    void OnDetached(IAttachable* other) override
    {
        ++detached;
        if (mLog) mLog->push_back(mName + "-" + static_cast<Node*>(other)->mName);
    }
    const Sim::Attachments* GetAttachments() const override { return mList; }

    // Partners in list order.
    std::vector<IAttachable*> Partners() const
    {
        // Returns a copy, or an empty vector when the list is gone, so callers need not care
        // whether the node has refused.
        return mList ? std::vector<IAttachable*>(mList->GetList().begin(), mList->GetList().end())
                     : std::vector<IAttachable*>();
    }
    // Drops the list without telling anyone: later attaches to this node fail.
    void Refuse()
    {
        mList->DetachAll();
        delete mList;
        // From here on Attach, Detach and IsAttached return false, and the destructor has nothing
        // left to delete.
        mList = nullptr;
    }

    int attached = 0;
    int detached = 0;

private:
    Sim::Attachments* mList;
    std::vector<std::string>* mLog;
    std::string mName;
};

// An interface that is not attachable.
struct IOther : UCOM::IUnknown {
    static const char* _IName() { return "IOther"; }
    explicit IOther(UCOM::Object* owner) : UCOM::IUnknown(owner, _IName) {}
};
// Has an interface but no IAttachable, for the cases where an object cannot be attached.
struct Plain : UCOM::Object, IOther {
    Plain() : UCOM::Object(1), IOther(this) {}
};

// Gives the pointer type that the lists hold. Node has several bases, so its IAttachable address
// can differ from the address of the node itself.
IAttachable* Of(Node& node) { return &node; }

TEST(SimAttachments, AttachingFromEitherSideListsBothOnceEach)
{
    for (bool fromA : {true, false}) {
        SCOPED_TRACE(fromA ? "A attaches B" : "B attaches A");
        Node a, b;
        EXPECT_TRUE(fromA ? a.Attach(&b) : b.Attach(&a));
        EXPECT_EQ(a.Partners(), std::vector<IAttachable*>{Of(b)});
        EXPECT_EQ(b.Partners(), std::vector<IAttachable*>{Of(a)});
        // One call from one side has to produce one entry and one callback on both sides; a second
        // round of notices would show up here as 2.
        EXPECT_EQ(a.attached, 1);
        EXPECT_EQ(b.attached, 1);
        EXPECT_TRUE(a.IsAttached(&b));
        EXPECT_TRUE(b.IsAttached(&a));
        b.Detach(&a);
    }
}

TEST(SimAttachments, RefusedAttachesChangeNothing)
{
    Node a, b, refusing;
    Plain plain;
    // This link is the state that the refused cases below must leave exactly as it is.
    ASSERT_TRUE(a.Attach(&b));
    refusing.Refuse();

    struct Case {
        const char* what;
        UCOM::IUnknown* object;
    } cases[] = {
        {"itself", static_cast<IAttachable*>(&a)},
        {"twice", static_cast<IAttachable*>(&b)},
        {"not attachable", static_cast<IOther*>(&plain)},
        {"partner refuses", static_cast<IAttachable*>(&refusing)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_FALSE(a.Attach(c.object));
        // Matters most for the refusing partner: a must not keep an entry for a node that did not
        // accept the link, as that would leave a one-sided attachment.
        EXPECT_EQ(a.Partners(), std::vector<IAttachable*>{Of(b)});
        EXPECT_EQ(b.Partners(), std::vector<IAttachable*>{Of(a)});
        EXPECT_EQ(a.attached, 1);
        EXPECT_EQ(b.attached, 1);
    }
    // A second interface of the same object names the same object.
    EXPECT_TRUE(a.IsAttached(static_cast<IAttachable*>(&b)));
    EXPECT_FALSE(a.IsAttached(&plain));
    a.Detach(&b);
}

TEST(SimAttachments, DetachIsTwoSidedAndKeepsTheRestInOrder)
{
    std::vector<std::string> log;
    Node a(&log, "a"), b(&log, "b"), c(&log, "c"), d(&log, "d");
    ASSERT_TRUE(a.Attach(&b));
    // Made from the other side, yet c still goes to the end of a's list. The order follows the
    // time of linking, not who asked.
    ASSERT_TRUE(c.Attach(&a));
    ASSERT_TRUE(a.Attach(&d));
    EXPECT_EQ(a.Partners(), (std::vector<IAttachable*>{Of(b), Of(c), Of(d)}));

    log.clear();
    EXPECT_TRUE(c.Detach(&a));
    // Although c makes the call, its partner hears of it first: "a-c" comes before "c-a".
    EXPECT_EQ(log, (std::vector<std::string>{"a-c", "c-a"}));
    EXPECT_EQ(a.Partners(), (std::vector<IAttachable*>{Of(b), Of(d)}));
    EXPECT_TRUE(c.Partners().empty());

    // Not attached (any more), or not attachable at all.
    Plain plain;
    EXPECT_FALSE(a.Detach(&c));
    EXPECT_FALSE(c.Detach(&a));
    EXPECT_FALSE(a.Detach(&plain));
    // Still 1 after the three failed calls, because a detach that finds no link notifies nobody.
    EXPECT_EQ(a.detached, 1);
    EXPECT_EQ(c.detached, 1);
}

TEST(SimAttachments, DestroyingTheListDetachesEveryPartnerOnce)
{
    std::vector<std::string> log;
    Node b(&log, "b"), c(&log, "c");
    {
        Node a(&log, "a");
        ASSERT_TRUE(a.Attach(&b));
        ASSERT_TRUE(a.Attach(&c));
        // Drops the entries of the attaches, so that what remains comes from the destruction of a
        // at the end of this scope.
        log.clear();
    }
    // Oldest partner first; each side hears it once.
    EXPECT_EQ(log, (std::vector<std::string>{"b-a", "a-b", "c-a", "a-c"}));
    EXPECT_TRUE(b.Partners().empty());
    EXPECT_TRUE(c.Partners().empty());
    EXPECT_EQ(b.detached, 1);
    EXPECT_EQ(c.detached, 1);
}

TEST(SimAttachments, NullObjectAndMissingOwnerAssert)
{
    ThrowingAsserts asserts;
    Node a;
    // Making a list without an owner is allowed; the assertion comes when it is used to attach.
    Sim::Attachments orphan(nullptr);
    Node b;
    EXPECT_THROW(a.Attach(nullptr), AssertionThrown);
    EXPECT_THROW(a.Detach(nullptr), AssertionThrown);
    EXPECT_THROW(a.IsAttached(nullptr), AssertionThrown);
    try {
        orphan.Attach(&b);
        // Reached only if Attach returns. The try block is used here because the text of the
        // assertion has to be read.
        ADD_FAILURE() << "no assertion";
    } catch (const AssertionThrown& e) {
        EXPECT_NE(std::string(e.what()).find("[mOwner]"), std::string::npos) << e.what();
    }
}

// Test-local parameter records.
struct VehicleParams {
    // A Param is matched by the hash of this name, as the "null source" case below shows by
    // building one from it.
    static const char* TypeName() { return "VehicleParams"; }
    int key;
};
struct ExplosionParams {
    static const char* TypeName() { return "ExplosionParams"; }
    float radius;
};

TEST(SimParam, ReadsOnlyItsOwnRecordType)
{
    ExplosionParams explosion{12.5f};
    const Sim::Param param = Sim::Param::Of(explosion);
    // The same address comes back, so the Param refers to the record without copying it, and the
    // record must outlive it.
    EXPECT_EQ(param.As<ExplosionParams>(), &explosion);

    ThrowingAsserts asserts;
    // The first two cases fail on the type. The third has the right type and fails on the null
    // pointer, so the two errors keep separate messages.
    struct Case {
        const char* what;
        Sim::Param param;
        const char* message;
    } cases[] = {
        {"other type", param, "Sim::Param invalid type"},
        {"no type", Sim::Param(), "Sim::Param invalid type"},
        {"null source", Sim::Param(UCrc32(VehicleParams::TypeName()), nullptr), "Sim::Param NULL source"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        try {
            c.param.As<VehicleParams>();
            ADD_FAILURE() << "no assertion";
        } catch (const AssertionThrown& e) {
            EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << e.what();
        }
    }
}

// A connection class of this test: opened through a Pkt_Probe_Open, deleted by the test.
class ProbeConnection : public Sim::Connection {
public:
    explicit ProbeConnection(const Sim::ConnectionData& data) : Sim::Connection(data) {}
    void OnClose() override {}
    // CheckService has to pass this 3 through; it cannot be confused with the -1 given for a
    // service that is not open.
    int OnStatusCheck() override { return 3; }
    static Sim::Connection* Make(const Sim::ConnectionData& data) { return new ProbeConnection(data); }
};
// The name has to match the one in the packet's identity below, since OpenService gets the packet
// and no connection class.
Sim::Connection::Prototype gProbeConnection(UCrc32("ProbeConnection"), ProbeConnection::Make);

class Pkt_Probe_Open : public Sim::Packet {
public:
    SIM_PACKET_IDENTITY(Pkt_Probe_Open, "ProbeConnection")
};

TEST(SimObject, CountsTheServicesItOpens)
{
    Sim::Object object(0);
    Pkt_Probe_Open open;
    HSIMSERVICE service = object.OpenService(UCrc32("ProbeServer"), &open);
    ASSERT_NE(service, nullptr);
    EXPECT_EQ(object.GetServiceCount(), 1u);
    EXPECT_EQ(service->GetClient(), static_cast<Sim::IServiceable*>(&object));
    EXPECT_EQ(object.CheckService(service), 3);

    object.CloseService(nullptr);  // ignored
    EXPECT_EQ(object.GetServiceCount(), 1u);
    object.CloseService(service);
    EXPECT_EQ(object.GetServiceCount(), 0u);
    // The object no longer knows the handle, so it answers -1 without asking the connection, which
    // would say 3.
    EXPECT_EQ(object.CheckService(service), -1);
    // Closing does not delete this connection, and the check above still passes the handle, so the
    // delete comes after it.
    delete service;

    object.RemoveTask(nullptr);  // ignored
    EXPECT_EQ(object.GetTaskCount(), 0u);
}

TEST(SimObjectDeathTest, DyingWithAnOpenServiceStops)
{
    // A death test runs its statement in a separate process. Throwing from the assertion would not
    // help here, because destructors are noexcept by default and an exception leaving one ends the
    // program.
    EXPECT_DEATH(
        {
            Sim::Object* object = new Sim::Object(0);
            Pkt_Probe_Open open;
            object->OpenService(UCrc32("ProbeServer"), &open);
            delete object;
        },
        "mServiceCount==0");
}

TEST(SimObject, CountsTheTasksItAdds)
{
    // The tasks are added to a running simulation, so Init comes first; the service test above
    // needs no such step.
    Sim::Init(UCrc32("NoKernel"), Sim::USER_SINGLE);
    {
        // The inner scope makes the object die before Shutdown, with both tasks removed, so its
        // own check on the count passes.
        Sim::Object object(0);
        HSIMTASK first = object.AddTask(12, 1.0f, 0.0f, Sim::TASK_FRAME_FIXED);
        HSIMTASK second = object.AddTask(14, 0.5f, 0.0f, Sim::TASK_FRAME_VARIABLE);
        ASSERT_NE(first, nullptr);
        ASSERT_NE(second, nullptr);
        EXPECT_EQ(object.GetTaskCount(), 2u);
        object.RemoveTask(first);
        EXPECT_EQ(object.GetTaskCount(), 1u);
        object.RemoveTask(second);
        EXPECT_EQ(object.GetTaskCount(), 0u);
    }
    Sim::Shutdown();
}

TEST(SimObjectDeathTest, DyingWithALiveTaskStops)
{
    // Init is part of the statement, so the simulation starts in the dying process and the test
    // itself needs no Shutdown.
    EXPECT_DEATH(
        {
            Sim::Init(UCrc32("NoKernel"), Sim::USER_SINGLE);
            Sim::Object* object = new Sim::Object(0);
            object->AddTask(12, 1.0f, 0.0f, Sim::TASK_FRAME_FIXED);
            delete object;
        },
        "mTaskCount==0");
}

}  // namespace
