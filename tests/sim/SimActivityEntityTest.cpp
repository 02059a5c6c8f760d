// Tests of the entity base: the simable it drives, its position, its lists,
// deferred deletion and the entity factory.
#include <gtest/gtest.h>

#include "sim/SimAttachments.h"
#include "sim/SimEntity.h"
#include "sim/InterfaceStubs.h"

namespace {

// A simulated body that keeps an attachment list; its rigid body is optional.
class Body : public UCOM::Object, public Stubs::StubSimable, public IAttachable {
public:
    Body() : UCOM::Object(2), Stubs::StubSimable(this), IAttachable(this), mList(new Sim::Attachments(this)) {}
    // Harmless after an explicit Die, because the list pointer is then null and deleting null does
    // nothing.
    ~Body() override { Die(); }

    // Once Die has run there is no list, so this returns false; that is how the tests get a
    // simable that refuses attachment.
    bool Attach(UCOM::IUnknown* object) override { return mList ? mList->Attach(object) : false; }
    bool Detach(UCOM::IUnknown* object) override { return mList ? mList->Detach(object) : false; }
    bool IsAttached(const UCOM::IUnknown* object) const override { return mList && mList->IsAttached(object); }
    void OnAttached(IAttachable*) override { ++attached; }
    void OnDetached(IAttachable*) override { ++detached; }
    const Sim::Attachments* GetAttachments() const override { return mList; }
    const UMath::Vector3& GetPosition() const override { return position; }
    IRigidBody* GetRigidBody() override { return rigidBody; }

    // Drops the list, detaching every partner, as a dying object does.
    void Die()
    {
        // The member is cleared before the list is deleted, so a call that comes back into this
        // body during the deletion finds no list and returns false instead of using one that is
        // half destroyed.
        Sim::Attachments* list = mList;
        mList = nullptr;
        delete list;
    }

    // Differs from the origin in each component, so a position taken from the body can't be
    // mistaken for the zero an entity reports without one.
    UMath::Vector3 position{1.0f, 2.0f, 3.0f};
    // Borrowed from the test, never deleted here; null stands for a body without one.
    IRigidBody* rigidBody = nullptr;
    int attached = 0;
    int detached = 0;

private:
    Sim::Attachments* mList;
};

struct RigidBody : UCOM::Object, Stubs::StubRigidBody {
    RigidBody() : UCOM::Object(1), Stubs::StubRigidBody(this) {}
    void SetPosition(const UMath::Vector3& p) override
    {
        placed = p;
        ++moves;
    }
    UMath::Vector3 placed{};
    int moves = 0;
};

// An entity whose destructor sets a flag, so a test can see when deletion really happens. The flag
// is optional and must outlive the player.
class Player : public Sim::Entity {
public:
    explicit Player(bool* dead = nullptr) : mDead(dead) {}
    ~Player() override
    {
        if (mDead) *mDead = true;
    }
    static Sim::IEntity* Construct(Sim::Param) { return new Player; }

private:
    bool* mDead;
};

Sim::Entity::Garbage::Collector& Collector() { return Sim::Entity::Garbage::_mCollector; }

// Exact comparison is enough because the tests expect coordinates to be passed through, not
// computed.
bool SamePoint(const UMath::Vector3& a, const UMath::Vector3& b) { return a.x == b.x && a.y == b.y && a.z == b.z; }

TEST(SimEntity, ASecondSimableReplacesTheFirst)
{
    // Declared before the bodies so that it is destroyed after them, and each dying body detaches
    // from a live player. Being automatic, it must not be killed, since the collector deletes what
    // it collects.
    Player player;
    Body first, second;
    player.AttachPhysics(&first);
    EXPECT_EQ(player.GetSimable(), static_cast<ISimable*>(&first));
    // The link is held on both sides, so the body's own list must name the player too.
    EXPECT_TRUE(first.IsAttached(static_cast<Sim::IEntity*>(&player)));
    EXPECT_EQ(first.attached, 1);

    EXPECT_TRUE(player.Attach(static_cast<ISimable*>(&second)));
    EXPECT_EQ(player.GetSimable(), static_cast<ISimable*>(&second));
    EXPECT_FALSE(first.IsAttached(static_cast<Sim::IEntity*>(&player)));
    EXPECT_FALSE(player.IsAttached(static_cast<ISimable*>(&first)));
    EXPECT_EQ(first.detached, 1);
    EXPECT_TRUE(second.IsAttached(static_cast<Sim::IEntity*>(&player)));
    // One entry, not two: the replaced simable has left the player's list as well.
    EXPECT_EQ(player.GetAttachments()->GetList().size(), 1u);

    // The current simable again, through either of its interfaces.
    EXPECT_FALSE(player.Attach(static_cast<ISimable*>(&second)));
    EXPECT_FALSE(player.Attach(static_cast<IAttachable*>(&second)));
    // Still 1, so the refused attaches did not notify the body again.
    EXPECT_EQ(second.attached, 1);

    player.AttachPhysics(nullptr);
    EXPECT_EQ(player.GetSimable(), nullptr);
    EXPECT_FALSE(second.IsAttached(static_cast<Sim::IEntity*>(&player)));
    EXPECT_EQ(second.detached, 1);
}

TEST(SimEntity, ASimableAttachingTheEntityBecomesItsSimable)
{
    Player player;
    Body body;
    // The attach starts from the body's side here; the player has to pick up its simable from
    // being notified.
    EXPECT_TRUE(body.Attach(static_cast<Sim::IEntity*>(&player)));
    EXPECT_EQ(player.GetSimable(), static_cast<ISimable*>(&body));
    EXPECT_TRUE(body.Detach(static_cast<Sim::IEntity*>(&player)));
    EXPECT_EQ(player.GetSimable(), nullptr);
}

TEST(SimEntity, LosesItsSimableWhenTheSimableDies)
{
    Player player;
    Body body;
    player.AttachPhysics(&body);
    // Drops only the list, so the body itself remains a valid object while the player is checked.
    body.Die();
    EXPECT_EQ(player.GetSimable(), nullptr);
    EXPECT_TRUE(player.GetAttachments()->GetList().empty());
}

TEST(SimEntity, ARefusedSimableIsNotDriven)
{
    Player player;
    Body keeps, refuses;
    player.AttachPhysics(&keeps);
    refuses.Die();
    EXPECT_FALSE(player.Attach(static_cast<ISimable*>(&refuses)));
    // The failed attach still costs the player its earlier simable: keeps is not put back.
    EXPECT_EQ(player.GetSimable(), nullptr);
    EXPECT_TRUE(player.GetAttachments()->GetList().empty());
}

TEST(SimEntity, PositionComesFromTheSimableAndMovesItsRigidBody)
{
    Player player;
    const UMath::Vector3 target{4.0f, 5.0f, 6.0f};
    EXPECT_TRUE(SamePoint(player.GetPosition(), UMath::Vector3{0.0f, 0.0f, 0.0f}));
    EXPECT_FALSE(player.SetPosition(target));

    Body body;
    player.AttachPhysics(&body);
    EXPECT_TRUE(SamePoint(player.GetPosition(), body.position));
    EXPECT_FALSE(player.SetPosition(target));  // no rigid body

    RigidBody rigidBody;
    body.rigidBody = &rigidBody;
    EXPECT_TRUE(player.SetPosition(target));
    EXPECT_EQ(rigidBody.moves, 1);
    EXPECT_TRUE(SamePoint(rigidBody.placed, target));
}

TEST(SimEntity, KilledEntityLivesUntilCollectedAndLeavesItsListAndSimable)
{
    bool dead = false;
    Body body;
    // On the heap because the collector will delete it; the pointer must not be used after
    // Collect.
    Player* player = new Player(&dead);
    player->AttachPhysics(&body);
    EXPECT_EQ(Sim::IEntity::First(Sim::ENTITY_ALL), static_cast<Sim::IEntity*>(player));
    // An absolute count, so it holds only if earlier tests left no entity alive.
    EXPECT_EQ(Sim::IEntity::Count(Sim::ENTITY_ALL), 1u);

    player->Kill();
    EXPECT_FALSE(dead);
    // Killing does not unlist the entity; it leaves the list when it is destroyed in Collect.
    EXPECT_EQ(Sim::IEntity::Count(Sim::ENTITY_ALL), 1u);
    Collector().Collect();
    EXPECT_TRUE(dead);
    EXPECT_EQ(Sim::IEntity::Count(Sim::ENTITY_ALL), 0u);
    EXPECT_EQ(body.detached, 1);
    EXPECT_EQ(Collector()._mCount, 0u);
}

// A global, so it is constructed and registered before the tests run. The factory finds it by the
// hash of its name.
UCOM::Factory<Sim::Param, Sim::IEntity, UCrc32>::Prototype gPlayerPrototype(UCrc32("ProbePlayer"), Player::Construct);

TEST(SimEntity, FactoryMakesEntitiesByName)
{
    EXPECT_EQ(Sim::IEntity::CreateInstance(UCrc32("NoSuchPlayer"), Sim::Param()), nullptr);
    Sim::IEntity* made = Sim::IEntity::CreateInstance(UCrc32("ProbePlayer"), Sim::Param());
    ASSERT_NE(made, nullptr);
    // The factory's result is disposed of through Kill and Collect, like any other heap entity,
    // and not by a direct delete.
    made->Kill();
    Collector().Collect();
    EXPECT_EQ(Collector()._mCount, 0u);
}

}  // namespace
