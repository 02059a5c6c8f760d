// Tests of the activity base: handles, deferred deletion, attachments and the
// activity factory.
#include <gtest/gtest.h>

#include "sim/SimActivity.h"
#include "sim/SimAttachments.h"

namespace {

// An activity that reports its death and what it hears.
class Probe : public Sim::Activity {
public:
    // The flag is borrowed and must outlive the probe; null means that nobody watches for its
    // death.
    explicit Probe(bool* dead = nullptr) : Sim::Activity(0), mDead(dead) {}
    ~Probe() override
    {
        if (mDead) *mDead = true;
    }
    void OnAttached(IAttachable*) override { ++attached; }
    void OnDetached(IAttachable*) override { ++detached; }

    static Sim::IActivity* Construct(Sim::Param) { return new Probe; }

    int attached = 0;
    int detached = 0;

private:
    bool* mDead;
};

Sim::Activity::Garbage::Collector& ActivityCollector() { return Sim::Activity::Garbage::_mCollector; }

TEST(SimActivity, ReleasedActivityLivesUntilTheNextCollect)
{
    bool dead = false;
    Probe* probe = new Probe(&dead);
    // Kept by value, so it can still be looked up once the probe is gone, when the pointer may no
    // longer be used.
    const HACTIVITY handle = probe->GetInstanceHandle();
    ASSERT_NE(handle, nullptr);
    EXPECT_EQ(Sim::IActivity::FindInstance(handle), static_cast<Sim::IActivity*>(probe));

    probe->Release();
    EXPECT_FALSE(dead);
    // A released activity can still be found by its handle; only its deletion in Collect ends
    // that.
    EXPECT_EQ(Sim::IActivity::FindInstance(handle), static_cast<Sim::IActivity*>(probe));
    probe->Release();  // a second release changes nothing
    EXPECT_FALSE(dead);

    ActivityCollector().Collect();
    EXPECT_TRUE(dead);
    EXPECT_EQ(Sim::IActivity::FindInstance(handle), nullptr);
    // The double release must not leave a second entry behind for the same probe.
    EXPECT_EQ(ActivityCollector()._mCount, 0u);
}

TEST(SimActivity, CollectedActivityDetachesItsPartners)
{
    // Automatic and never released, so it outlives the collected probe and can report the detach.
    Probe partner;
    Probe* doomed = new Probe;
    ASSERT_TRUE(doomed->Attach(static_cast<Sim::IActivity*>(&partner)));
    EXPECT_EQ(partner.attached, 1);
    EXPECT_EQ(doomed->attached, 1);
    EXPECT_TRUE(partner.IsAttached(static_cast<IAttachable*>(doomed)));

    doomed->Release();
    ActivityCollector().Collect();
    EXPECT_EQ(partner.detached, 1);
    EXPECT_TRUE(partner.GetAttachments()->GetList().empty());
}

TEST(SimActivity, DetachAllDropsTheListAndLaterAttachesFail)
{
    Probe a, b, c;
    // The two attaches run in opposite directions, a to b and c to a, so DetachAll has to undo
    // links whichever side made them.
    ASSERT_TRUE(a.Attach(static_cast<IAttachable*>(&b)));
    ASSERT_TRUE(c.Attach(static_cast<IAttachable*>(&a)));
    a.DetachAll();
    EXPECT_EQ(a.GetAttachments(), nullptr);
    EXPECT_EQ(b.detached, 1);
    EXPECT_EQ(c.detached, 1);
    // One notice for b and one for c.
    EXPECT_EQ(a.detached, 2);
    EXPECT_FALSE(a.IsAttached(static_cast<IAttachable*>(&b)));
    // The list is not made anew on demand: after DetachAll the activity refuses attachments for
    // good.
    EXPECT_FALSE(a.Attach(static_cast<IAttachable*>(&b)));
    EXPECT_FALSE(a.Detach(static_cast<IAttachable*>(&b)));
    // Nor can others attach to it.
    EXPECT_FALSE(b.Attach(static_cast<IAttachable*>(&a)));
    // The refused attach must leave no one-sided entry in b's list.
    EXPECT_TRUE(b.GetAttachments()->GetList().empty());
}

TEST(SimActivity, ShutdownDeletesReleasedAndLiveActivities)
{
    bool deadReleased = false, deadLive = false;
    Probe* released = new Probe(&deadReleased);
    // No pointer is kept, so only Shutdown can delete this probe. It was never released, which
    // shows that Shutdown reaches live activities too.
    new Probe(&deadLive);
    released->Release();
    // Deletes live activities as well, so no automatic probe may exist at this point.
    ActivityCollector().Shutdown();
    EXPECT_TRUE(deadReleased);
    EXPECT_TRUE(deadLive);
    EXPECT_EQ(ActivityCollector()._mCount, 0u);
}

// Registers the maker during static initialisation, before the tests look up its name.
UCOM::Factory<Sim::Param, Sim::IActivity, UCrc32>::Prototype gProbePrototype(UCrc32("ProbeActivity"),
                                                                              Probe::Construct);

TEST(SimActivity, FactoryMakesActivitiesByName)
{
    EXPECT_EQ(Sim::IActivity::CreateInstance(UCrc32("NoSuchActivity"), Sim::Param()), nullptr);
    Sim::IActivity* made = Sim::IActivity::CreateInstance(UCrc32("ProbeActivity"), Sim::Param());
    // Stops here on null, since the lines below call through the pointer.
    ASSERT_NE(made, nullptr);
    IAttachable* attachable = nullptr;
    // The factory returns the activity interface; the attachment side has to be reachable from it
    // by query.
    EXPECT_TRUE(made->QueryInterface(&attachable));
    made->Release();
    ActivityCollector().Collect();
    EXPECT_EQ(ActivityCollector()._mCount, 0u);
}

}  // namespace
