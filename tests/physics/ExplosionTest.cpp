// Explosions: growth and death, the smallest sphere, the push on an
// overlapping prop and the spared source model.
#include <gtest/gtest.h>

#include "core/com/UCOMFactory.h"
#include "physics/Explosion.h"
#include "physics/SimpleRigidBody.h"
#include "sim/interfaces/ICollisionBody.h"
#include "support/PhysicsCars.h"
#include "support/PropScene.h"
#include "support/RigidBodySetup.h"

namespace {

using PhysicsCars::Value;
using PropScene::PropModel;

// One tick; at a speed of 30 the radius grows by 30 / 60 = 0.5 in it.
constexpr float kDt = 1.0f / 60.0f;

class ExplosionTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(mScene.Loaded()); }
    // Runs after each test and clears explosions as well as props, then checks that no table entry
    // or body is left. Body slots are limited, so leftovers would reach into the next test.
    void TearDown() override
    {
        for (IExplosion* e : IExplosion::_mTable) static_cast<Explosion*>(e)->Kill();
        PropScene::Clear();
        EXPECT_TRUE(IExplosion::_mTable.empty());
        EXPECT_EQ(SimpleRigidBody::mCount, 0);
        EXPECT_EQ(RigidBody::mCount, 0);
    }
    // Goes through the factory by name, as any simable does, so a refused creation comes back as
    // null; callers have to check before using it.
    Explosion* Make(float speed, float start, float radius, HMODEL source = nullptr, bool effectSource = false,
                    unsigned int targets = Explosion::kTargetSmackables)
    {
        const UMath::Vector3 at{0.0f, 3.0f, 0.0f};
        const ExplosionParams params(speed, start, radius, at, source, effectSource, false, targets);
        ISimable* s = UCOM::Factory<Sim::Param, ISimable, UCrc32>::CreateInstance(UCrc32("Explosion"),
                                                                                  Sim::Param::Of(params));
        return s ? dynamic_cast<Explosion*>(s) : nullptr;
    }

    // The attributes are written before the tests run, because the props below are created under
    // the name "explodes" and take their mass and explosion response from this collection.
    RigidBodyScene::Setup mScene{[](VaultWriter::VaultBuilder& db) {
        VaultWriter::CollectionBuilder* c = db.AddCollection("smackable", "explodes");
        c->Set("MASS", 0, Value(50.0f));
        c->Set("EXPLOSION_RESPONSE", 0, Value(0.5f));
    }};
    RigidBodyScene::Bounds mBounds = PropScene::BoxBounds({0.5f, 0.5f, 0.5f});
};

TEST_F(ExplosionTest, GrowsAtItsSpeedAndDiesPastItsMaximum)
{
    Explosion* e = Make(30.0f, 1.0f, 2.0f);
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(e->GetRadius(), 1.0f);
    EXPECT_EQ(e->GetSimableType(), SIMABLE_EXPLOSION);
    EXPECT_TRUE(e->GetRigidBody()->IsSimple());
    e->OnTaskSimulate(kDt);
    EXPECT_EQ(e->GetRadius(), 1.5f);
    e->OnTaskSimulate(kDt);
    // Reaching the maximum exactly does not end the explosion: the radius goes 1, 1.5, 2, and it
    // is the third tick, which would pass 2, that makes it die.
    EXPECT_EQ(e->GetRadius(), 2.0f);
    EXPECT_FALSE(e->IsDying());
    e->OnTaskSimulate(kDt);
    EXPECT_TRUE(e->IsDying());

    // A start radius of 0 still makes a sphere; a speed of 0 never ends it.
    Explosion* point = Make(0.0f, 0.0f, 2.0f);
    ASSERT_NE(point, nullptr);
    // The smallest sphere, used in place of 0.
    EXPECT_EQ(point->GetRadius(), 0.01f);
    for (int i = 0; i < 100; ++i) point->OnTaskSimulate(kDt);
    EXPECT_FALSE(point->IsDying());
    // The centre stays put over 100 ticks; the explosion's body does not fall.
    EXPECT_EQ(point->GetOrigin().y, 3.0f);
}

TEST_F(ExplosionTest, PushesAnOverlappingPropOutwardsButSparesItsSource)
{
    for (bool effectSource : {false, true}) {
        SCOPED_TRACE(effectSource ? "source affected" : "source spared");
        // The two props sit one unit either side of the centre with half dimensions of 0.5, so
        // their near sides at 0.5 are inside the starting radius of 1.
        PropModel* source = new PropModel(nullptr, "explodes", mBounds.Root(), {1.0f, 3.0f, 0.0f});
        PropModel* bystander = new PropModel(nullptr, "explodes", mBounds.Root(), {-1.0f, 3.0f, 0.0f});
        Smackable* a = PropScene::Spawn(source);
        Smackable* b = PropScene::Spawn(bystander);
        ASSERT_NE(a, nullptr);
        ASSERT_NE(b, nullptr);
        Explosion* e = Make(20.0f, 1.0f, 5.0f, source->GetInstanceHandle(), effectSource);
        ASSERT_NE(e, nullptr);
        // Has to come before OnTaskSimulate: the push goes to the overlaps this update finds, and
        // without it there would be none to act on.
        SimpleRigidBody::Update(kDt, nullptr);  // the overlaps of this tick
        e->OnTaskSimulate(kDt);

        const auto* bodyA = dynamic_cast<const ICollisionBody*>(a->GetRigidBody());
        const auto* bodyB = dynamic_cast<const ICollisionBody*>(b->GetRigidBody());
        EXPECT_LT(bodyB->GetForce().x, 0.0f);  // away from the centre
        EXPECT_TRUE(bystander->mSequencer.Received("EXPLOSION"));
        EXPECT_EQ(source->mSequencer.Received("EXPLOSION"), effectSource);
        if (effectSource)
            EXPECT_GT(bodyA->GetForce().x, 0.0f);
        else
            EXPECT_EQ(bodyA->GetForce().x, 0.0f);
        e->Kill();
        // Both passes use the same places, so the first pair must be gone before the second is
        // spawned.
        PropScene::Clear();
    }
}

TEST_F(ExplosionTest, RefusedWhenNoSimpleBodySlotIsLeft)
{
    std::vector<Explosion*> made;
    for (int i = 0; i < SimpleRigidBody::kMaxBodies; ++i) {
        Explosion* e = Make(1.0f, 1.0f, 2.0f);
        ASSERT_NE(e, nullptr);
        made.push_back(e);
    }
    // With each slot taken, creation is refused and gives null instead of an explosion without a
    // body. The ones made above are killed in TearDown, whose counts must then return to zero.
    EXPECT_EQ(Make(1.0f, 1.0f, 2.0f), nullptr);
}

}  // namespace
