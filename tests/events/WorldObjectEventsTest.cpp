// The world-object events: explosion admission and targets, named points,
// model effects, fragments, knocked props from their triggers and puddles.
#include <gtest/gtest.h>

#include "events/EventSys.h"
#include "events/generated/EventClasses.h"
#include "physics/Explosion.h"
#include "physics/SimpleRigidBody.h"
#include "support/PhysicsCars.h"
#include "support/PropScene.h"
#include "support/RigidBodySetup.h"
#include "world/DynamicSurface.h"
#include "world/FlatGround.h"
#include "world/WTrigger.h"

namespace {

using PhysicsCars::Value;
using PropScene::PropModel;
using EventSys::Hash32;

// Posts world-object events to queue 0, flushes it and checks what they left behind: explosions in
// the table of IExplosion, props in the list of Smackable, puddles in a node count. The fixture
// supplies the data collections that the events name and the bounds of the models they act on.
// Those tables and counts are static and shared by the tests, so TearDown has to empty the world
// before the next test counts anything.
template <class E, class... Args>
void Post(Args... args)
{
    // The event is built inside the block that the queue hands out, so no test deletes it.
    new (EventSys::Event::Allocate(sizeof(E), 0)) E(args...);
}

class WorldObjectEventsTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(mScene.Loaded()); }
    void TearDown() override
    {
        // Flushed first, so that whatever a late event makes is still caught by the clean-up
        // below.
        EventSys::Flush(0);
        for (IExplosion* e : IExplosion::_mTable) static_cast<Explosion*>(e)->Kill();
        PropScene::Clear();
        DynamicSurface::Reset();
        // A body left over here would upset the counts of the next test, so it is reported where
        // it was made.
        EXPECT_EQ(SimpleRigidBody::mCount, 0);
        EXPECT_EQ(RigidBody::mCount, 0);
    }
    PropModel* Model(const UMath::Vector3& position = {0.0f, 3.0f, 0.0f})
    {
        return new PropModel(nullptr, "prop", mBounds.Root(), position);
    }
    static size_t Props() { return UTL::Collections::Listable<Smackable, 160>::_mTable.size(); }

    // Declared before mBounds and therefore built first. An event finds its collection here by
    // name; a puddle event naming a surface that is not listed lays nothing.
    RigidBodyScene::Setup mScene{[](VaultWriter::VaultBuilder& db) {
        db.AddCollection("smackable", "prop")->Set("MASS", 0, Value(50.0f));
        db.AddClass("effects");
        db.AddCollection("effects", "sparks");
        db.AddClass("dynamicsurface");
        db.AddCollection("dynamicsurface", "puddle");
    }};
    RigidBodyScene::Bounds mBounds = PropScene::BoxBounds({0.5f, 0.5f, 0.5f}, {0.0f, 1.0f, 0.0f});
};

TEST_F(WorldObjectEventsTest, ExplosionAdmissionAndTargets)
{
    // The growth time is (radius - start) / speed. The first row gives 10 / 0.2 = 50 s and the
    // second 1 / 100 = 0.01 s, both refused; the admitted rows give (10 - 2) / 20 = 0.4 s.
    struct Case {
        const char* what;
        float speed, radius, start;
        unsigned long includePlayers, excludeVehicles, excludeSmackables;
        bool spawns;
        // A bit mask: 1 for props, 2 for vehicles, 4 for players. The default is 1 + 2 = 3; adding
        // players and leaving out props gives 2 + 4 = 6; leaving out vehicles gives 1.
        unsigned int targets;
    } cases[] = {
        {"grows for 50 s", 0.2f, 10.0f, 0.0f, 0, 0, 0, false, 0},
        {"grows in less than two steps", 100.0f, 1.0f, 0.0f, 0, 0, 0, false, 0},
        {"starts at its maximum", 20.0f, 10.0f, 10.0f, 0, 0, 0, false, 0},
        {"no speed", 0.0f, 10.0f, 0.0f, 0, 0, 0, false, 0},
        {"props and vehicles", 20.0f, 10.0f, 2.0f, 0, 0, 0, true, 3},
        {"players, not props", 20.0f, 10.0f, 2.0f, 1, 0, 1, true, 6},
        {"props only", 20.0f, 10.0f, 2.0f, 0, 1, 0, true, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Post<ESpawnWorldExplosion>(1.0f, 2.0f, 3.0f, c.speed, c.radius, c.start, 0ul, 0ul, c.includePlayers,
                                   c.excludeVehicles, c.excludeSmackables);
        EventSys::Flush(0);
        ASSERT_EQ(IExplosion::_mTable.size(), c.spawns ? 1u : 0u);
        if (!c.spawns) continue;
        IExplosion* e = *IExplosion::_mTable.begin();
        EXPECT_EQ(e->GetTargets(), c.targets);
        // Authored in render axes.
        EXPECT_EQ(e->GetOrigin().x, -2.0f);
        // The posted (x, y, z) comes back as (-y, z, x), so (1, 2, 3) is read as (-2, 3, 1).
        EXPECT_EQ(e->GetOrigin().y, 3.0f);
        EXPECT_EQ(e->GetOrigin().z, 1.0f);
        EXPECT_EQ(e->GetRadius(), c.start);
        static_cast<Explosion*>(e)->Kill();
        // Collected before the next case, which expects no explosion but its own in the table.
        PhysicsObject::Garbage::_mCollector.Collect();
    }
}

TEST_F(WorldObjectEventsTest, ModelExplosionAtANamedPointOrNone)
{
    PropModel* model = Model({10.0f, 3.0f, 0.0f});
    const auto post = [model](const char* point) {
        // Of the five flags only the second is set, and HasDamage must then be true at the end.
        Post<ESpawnExplosion>(Hash32(point), 20.0f, 10.0f, 2.0f, static_cast<unsigned char>(0),
                              static_cast<unsigned char>(1), static_cast<unsigned char>(0),
                              static_cast<unsigned char>(0), static_cast<unsigned char>(0), model->GetInstanceHandle());
        EventSys::Flush(0);
    };
    // A point that the model lacks cancels the explosion; it does not fall back to the model's own
    // position.
    post("NOSUCHPOINT");
    EXPECT_TRUE(IExplosion::_mTable.empty());
    post("SPOUT");
    ASSERT_EQ(IExplosion::_mTable.size(), 1u);
    IExplosion* e = *IExplosion::_mTable.begin();
    // Unlike the world explosion, this one has no axes to swap: the model's x of 10 arrives
    // unchanged, and the point lies 1 above the model's y of 3.
    EXPECT_EQ(e->GetOrigin().x, 10.0f);
    EXPECT_NEAR(e->GetOrigin().y, 4.0f, 1e-3f);
    EXPECT_EQ(e->GetSource(), model->GetInstanceHandle());
    EXPECT_TRUE(e->HasDamage());
}

TEST_F(WorldObjectEventsTest, ObjectEffectClampsIntensityAndNeedsItsPoint)
{
    PropModel* model = Model();
    const auto play = [model](const char* point, float intensity) {
        Post<EPlayObjectEffect>(Hash32("sparks"), Hash32(point), intensity, Hash32("fx"), static_cast<unsigned short>(0),
                                static_cast<unsigned short>(0), model->GetInstanceHandle(), UMath::Vector4{});
        EventSys::Flush(0);
    };
    play("NOSUCHPOINT", 1.0f);
    EXPECT_EQ(model->mPlayed, 0);
    // Naming no point is allowed, while naming a missing one is not. The intensity of 2.5 is cut
    // to 1 and shows up in the y of the magnitude.
    play("", 2.5f);
    ASSERT_EQ(model->mPlayed, 1);
    EXPECT_EQ(model->mPlayedMagnitude.y, 1.0f);
    play("", -1.0f);
    EXPECT_EQ(model->mPlayedMagnitude.y, 0.0f);
    // Hidden, the model plays nothing unless allowed.
    model->mHidden = true;
    play("", 1.0f);
    // Still 2: the play at intensity 0 was the second, and the hidden model added none.
    EXPECT_EQ(model->mPlayed, 2);
}

TEST_F(WorldObjectEventsTest, FragmentsOnceUnlessDupesAllowedAndNoPhysicsMakesNoProp)
{
    PropModel* parent = Model();
    const auto fragment = [parent](unsigned long dupes, unsigned char hidePart, unsigned char noPhysics) {
        Post<ESpawnFragment>(Hash32("door"), Hash32("DOOR"), Hash32("prop"), Hash32(""), dupes, 0.0f,
                             static_cast<unsigned char>(0), hidePart, static_cast<unsigned char>(1), noPhysics,
                             static_cast<unsigned char>(0), static_cast<unsigned char>(0),
                             parent->GetInstanceHandle(), UMath::Vector4{}, UMath::Vector4{});
        EventSys::Flush(0);
    };
    fragment(0, 0, 0);
    EXPECT_EQ(parent->mSpawns, 1);
    EXPECT_EQ(Props(), 1u);
    // The same fragment of the same parent again, with dupes at 0: neither a second model nor a
    // second prop may appear.
    fragment(0, 0, 0);
    EXPECT_EQ(parent->mSpawns, 1);
    EXPECT_EQ(Props(), 1u);

    // Without physics the part is hidden as asked, and no prop is made.
    PropModel* other = Model({5.0f, 3.0f, 0.0f});
    Post<ESpawnFragment>(Hash32("lid"), Hash32("LID"), Hash32("prop"), Hash32("HINGE"), 0ul, 1.0f,
                         static_cast<unsigned char>(0), static_cast<unsigned char>(1), static_cast<unsigned char>(1),
                         static_cast<unsigned char>(1), static_cast<unsigned char>(0), static_cast<unsigned char>(0),
                         other->GetInstanceHandle(), UMath::Vector4{1.0f, 0.0f, 0.0f, 0.0f}, UMath::Vector4{});
    EventSys::Flush(0);
    EXPECT_EQ(other->mSpawns, 1);
    EXPECT_FALSE(other->IsPartVisible(UCrc32("lid")));
    // This one prop is the door's from above. The lid was spawned as a model, as mSpawns shows,
    // but got no body.
    EXPECT_EQ(Props(), 1u);
}

TEST_F(WorldObjectEventsTest, KnockedPropFromItsTrigger)
{
    WTrigger trigger(UMath::Matrix4::kIdentity, {1.0f, 1.0f, 1.0f}, nullptr, 0);
    const auto spawn = [&trigger](IModel* model, HSIMABLE by) {
        // Disarms the trigger before each event, so that IsEnabled afterwards tells whether this
        // very event armed it again.
        trigger.fFlags &= ~WTrigger::kEnabled;
        // The event carries the address of a trigger on the test's stack, so it has to be flushed
        // while the trigger lives.
        Post<ESpawnSmackable>(UMath::Vector3{0.0f, 3.0f, 0.0f}, model->GetInstanceHandle(),
                              UMath::Vector4{0.0f, 0.0f, 0.0f, 1.0f}, &trigger, by);
        EventSys::Flush(0);
    };
    PropModel* model = Model();
    spawn(model, nullptr);
    ASSERT_EQ(Props(), 1u);
    ISimable* prop = model->GetSimable();
    ASSERT_NE(prop, nullptr);
    // A prop was made, so the trigger stays off.
    EXPECT_FALSE(trigger.IsEnabled(true));

    // Fired by the prop's own body: nothing, the trigger left as it was.
    spawn(model, prop->GetInstanceHandle());
    EXPECT_EQ(Props(), 1u);
    EXPECT_FALSE(trigger.IsEnabled(true));
    // A model that already has a body, or is hidden: the trigger is re-armed.
    spawn(model, nullptr);
    EXPECT_TRUE(trigger.IsEnabled(true));
    PropModel* hidden = Model({5.0f, 3.0f, 0.0f});
    hidden->mHidden = true;
    spawn(hidden, nullptr);
    // The flag was cleared again inside spawn, so this result comes from the hidden model and not
    // from the call before.
    EXPECT_TRUE(trigger.IsEnabled(true));
    EXPECT_EQ(Props(), 1u);
}

TEST_F(WorldObjectEventsTest, PuddlesLieOnFlatGround)
{
    FlatGround ground;
    // The node count is static, so the test measures the difference and not the count itself.
    const int before = DynamicSurface::Internal::Node::_mCount;
    Post<EPuddle>(Hash32("puddle"), 3ul, 0ul, 2.0f, UMath::Vector4{0.0f, 1.0f, 0.0f, 1.0f});
    EventSys::Flush(0);
    EXPECT_EQ(DynamicSurface::Internal::Node::_mCount - before, 3);
    // Off the ground, and for an unknown surface, nothing.
    Post<EPuddle>(Hash32("puddle"), 3ul, 0ul, 2.0f, UMath::Vector4{500.0f, 1.0f, 0.0f, 1.0f});
    // Both events go into one flush; a count that stays at 3 shows that neither laid a puddle.
    Post<EPuddle>(Hash32("nosuchsurface"), 3ul, 0ul, 2.0f, UMath::Vector4{0.0f, 1.0f, 0.0f, 1.0f});
    EventSys::Flush(0);
    EXPECT_EQ(DynamicSurface::Internal::Node::_mCount - before, 3);
}

TEST_F(WorldObjectEventsTest, PuddlesSkipSteepGround)
{
    struct Case {
        // Rise per unit of distance. The y of the unit normal is 1 / sqrt(1 + slope * slope): 1 /
        // sqrt(1.25) = 0.89 still takes puddles, 1 / sqrt(2) = 0.71 does not.
        float slope;
        int laid;
    } cases[] = {{0.5f, 2}, {1.0f, 0}};  // normal y 0.89 and 0.71
    for (const Case& c : cases) {
        SCOPED_TRACE(c.slope);
        FlatGround ground({}, c.slope);
        // Taken anew in each case, because the surfaces are reset only in TearDown and the first
        // case leaves its two nodes behind.
        const int before = DynamicSurface::Internal::Node::_mCount;
        Post<EPuddle>(Hash32("puddle"), 2ul, 0ul, 0.0f, UMath::Vector4{0.0f, 1.0f, 0.0f, 1.0f});
        EventSys::Flush(0);
        EXPECT_EQ(DynamicSurface::Internal::Node::_mCount - before, c.laid);
    }
}

}  // namespace
