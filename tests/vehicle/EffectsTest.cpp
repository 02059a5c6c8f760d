// Collision effects: which effect a contact picks, how strongly it plays,
// how long a scrape lingers, the landing limit and bottoming out.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "attrib/AttribSupport.h"
#include "attrib/VaultTestSupport.h"
#include "lib/VaultWriter.h"
#include "main/AttribVaultLoad.h"
#include "physics/PhysicsObject.h"
#include "sim/InterfaceStubs.h"
#include "sim/SimServiceTestSupport.h"
#include "support/SimHost.h"
#include "vehicle/Effects.h"

namespace {

using SimTest::OneShotLog;
using SimTest::RecordingConnection;

// One effect-linkage record: surface, effect and the measure's range.
VaultWriter::Element Linkage(const char* surface, const char* effect, float lo, float hi)
{
    // The record is 32 bytes. The first six words, class key, collection key and a zero for the
    // surface and again for the effect, fill bytes 0 to 23, and the two floats follow at 24 and
    // 28. The array has eight words, but the last two are not copied.
    const unsigned int words[8] = {Attrib::StringHash32("simsurface"), Attrib::StringHash32(surface), 0,
                                   Attrib::StringHash32("effects"),    Attrib::StringHash32(effect),  0};
    VaultWriter::Element e;
    e.bytes.resize(32);
    std::memcpy(e.bytes.data(), words, 24);
    std::memcpy(e.bytes.data() + 24, &lo, 4);
    std::memcpy(e.bytes.data() + 28, &hi, 4);
    return e;
}

// A body that stays where its fields put it: the tests set no motion, so expected positions can be
// worked out from the pose below. The half height is 0.3, and forward is +z, so the rear lies
// towards smaller z.
struct Body : Stubs::StubRigidBody {
    using Stubs::StubRigidBody::StubRigidBody;
    const UMath::Vector3& GetPosition() const override { return position; }
    void GetUpVector(UMath::Vector3& out) const override { out = up; }
    void GetForwardVector(UMath::Vector3& out) const override { out = forward; }
    UMath::Vector3 GetDimension() const override { return dimension; }
    UMath::Vector3 position{10.0f, 5.0f, 3.0f};
    UMath::Vector3 up{0.0f, 1.0f, 0.0f};
    UMath::Vector3 forward{0.0f, 0.0f, 1.0f};
    UMath::Vector3 dimension{1.0f, 0.6f, 2.0f};
};

// The wheel count is a plain field, so a test can choose between a normal landing (2) and
// bottoming out (3 or 4) before it sends the collision.
struct Wheels : Stubs::StubSuspension {
    using Stubs::StubSuspension::StubSuspension;
    int GetNumWheelsOnGround() const override { return on_ground; }
    int on_ground = 4;
};

struct Vehicle : Stubs::StubVehicle {
    using Stubs::StubVehicle::StubVehicle;
    int GetViewportFlags() const override { return viewport; }
    int viewport = -1;
};

// Ties the stub parts to a physics object that the effects behaviours can be built on. The parts
// are members and are destroyed with the car, so each test destroys its behaviour before the car
// goes out of scope.
class Car : public PhysicsObject {
public:
    explicit Car(const char* collection = "car", unsigned int world_id = 0)
        : PhysicsObject("pvehicle", collection, SIMABLE_VEHICLE, nullptr, world_id), body(this), wheels(this),
          vehicle(this)
    {
    }
    IModel* GetModel() override { return nullptr; }
    const IModel* GetModel() const override { return nullptr; }
    // The car does nothing in its own step. Time passes for an effect when a test calls
    // OnTaskSimulate on the behaviour itself.
    void OnTaskSimulate(float) override {}
    IRigidBody* GetRigidBody() override { return &body; }
    const IRigidBody* GetRigidBody() const override { return &body; }

    Body body;
    Wheels wheels;
    Vehicle vehicle;
};

class EffectsTest : public SimTest::ServerFixture {
protected:
    void SetUp() override
    {
        SimTest::ServerFixture::SetUp();
        SimHost::SetExists(true);
        VaultWriter::VaultBuilder db("db");
        db.AddDatabase();
        for (const char* cls : {"simsurface", "effects", "pvehicle"}) db.AddClass(cls);
        db.AddCollection("simsurface", "asphalt");
        // The third argument makes asphalt the parent of wet. No linkage names wet, so a contact
        // on it has to find its effect through the parent.
        db.AddCollection("simsurface", "wet", "asphalt");
        db.AddCollection("simsurface", "grass");
        for (const char* effect : {"sparks", "dust", "thud", "splash"}) db.AddCollection("effects", effect);
        VaultWriter::CollectionBuilder* car = db.AddCollection("pvehicle", "car");
        // Stores the records under consecutive indices from 0, in the order given. OnScrapeWorld
        // lists default before asphalt, yet asphalt must still give sparks, so a lookup that
        // stopped at the first usable record would fail the tests.
        const auto set = [car](const char* field, std::vector<VaultWriter::Element> records) {
            for (unsigned int i = 0; i < records.size(); ++i) ASSERT_TRUE(car->Set(field, i, records[i])) << field;
        };
        set("OnScrapeWorld", {Linkage("default", "dust", 2.0f, 12.0f), Linkage("asphalt", "sparks", 2.0f, 12.0f)});
        set("OnHitWorld", {Linkage("asphalt", "thud", 1.0f, 11.0f)});
        set("OnHitGround", {Linkage("default", "thud", 0.0f, 10.0f)});
        set("OnScrapeGround", {Linkage("default", "dust", 5.0f, 5.0f)});
        set("OnHitObject", {Linkage("default", "thud", 0.0f, 10.0f)});
        set("OnBottomOut", {Linkage("default", "splash", 0.0f, 10.0f)});
        set("OnBottomScrape", {Linkage("default", "sparks", 2.0f, 12.0f)});
        // A car without any linkage records, for the case where neither the surface nor a default
        // gives an effect.
        db.AddCollection("pvehicle", "bare");
        // The pack is kept in a member, so the bytes handed to the loader stay alive until after
        // TearDown has unloaded the vault.
        mPack = VaultWriter::BuildVaultPack({&db});
        mDb = LoadAttributeVaultFromPack("TEST.BIN", "db", mPack.data(), static_cast<unsigned int>(mPack.size()));
        ASSERT_NE(mDb, nullptr);
    }
    void TearDown() override
    {
        // The base fixture is torn down first and the vault is unloaded last, so the collections
        // are still loaded while the base cleans up.
        SimTest::ServerFixture::TearDown();
        SimHost::SetExists(false);
        VaultTest::UnloadVault("db", mDb, true);
    }

    template <typename T>
    static T* Make(Car& car, const char* name)
    {
        // The behaviour is built by the static Construct of T and cast down without a check, so
        // name and T must agree. The caller owns the result and ends it with Behavior::Destroy.
        const UCrc32 sig(name), mechanic("BEHAVIOR_MECHANIC_EFFECTS");
        return static_cast<T*>(T::Construct(BehaviorParams(Sim::Param(), &car, sig, mechanic)));
    }
    static SimSurface Surface(const char* name)
    {
        return SimSurface(Attrib::FindCollection(Attrib::StringHash32("simsurface"), Attrib::StringHash32(name)));
    }
    static const Attrib::Collection* Effect(const char* name)
    {
        return Attrib::FindCollection(Attrib::StringHash32("effects"), Attrib::StringHash32(name));
    }
    // The one-shot effects fired so far.
    static std::vector<WorldConn::Pkt_Effect_Send> Fired()
    {
        std::vector<WorldConn::Pkt_Effect_Send> fired;
        // Reads the raw bytes of each logged packet as an effect packet and copies it out. This
        // holds as long as the tests log no other kind of one-shot packet.
        for (const auto& bytes : OneShotLog::Get().packets)
            fired.push_back(*reinterpret_cast<const WorldConn::Pkt_Effect_Send*>(bytes.data()));
        return fired;
    }

    std::vector<uint8_t> mPack;
    Attrib::Vault* mDb = nullptr;
    const UMath::Vector3 kUp{0.0f, 1.0f, 0.0f};
    const UMath::Vector3 kAt{1.0f, 2.0f, 3.0f};
};

const unsigned long kOnScrapeWorld = Attrib::StringHash32("OnScrapeWorld");
const unsigned long kOnHitGround = Attrib::StringHash32("OnHitGround");

TEST_F(EffectsTest, LookupTakesTheSurfacesOwnThenItsParentsThenDefault)
{
    const struct {
        const char* car;
        const char* surface;
        const char* effect;  // null: none plays
    } cases[] = {{"car", "asphalt", "sparks"}, {"car", "wet", "sparks"}, {"car", "grass", "dust"},
                 {"bare", "asphalt", nullptr}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.car) + " on " + c.surface);
        Car car(c.car);
        EffectsVehicle* fx = Make<EffectsVehicle>(car, "EffectsVehicle");
        // 7 m/s lies well inside the 2 to 12 range of both scrape records, so the outcome depends
        // on the surface lookup alone.
        const bool set = fx->DoScrape(Surface(c.surface), kAt, {7.0f, 0.0f, 0.0f}, kUp, kOnScrapeWorld, nullptr);
        EXPECT_EQ(set, c.effect != nullptr);
        EXPECT_EQ(fx->GetScrape().GetEffect(), c.effect != nullptr ? Effect(c.effect) : nullptr);
        Behavior::Destroy(fx);
    }
}

TEST_F(EffectsTest, ScrapeStrengthFollowsSlidingSpeedAndLingersBriefly)
{
    Car car;
    EffectsVehicle* fx = Make<EffectsVehicle>(car, "EffectsVehicle");
    const SimSurface asphalt = Surface("asphalt");
    // At 1 m/s nothing slides; just inside the range the effect plays at its floor.
    EXPECT_FALSE(fx->DoScrape(asphalt, kAt, {1.0f, 0.0f, 0.0f}, kUp, kOnScrapeWorld, nullptr));
    EXPECT_EQ(fx->GetScrape().GetService(), nullptr);
    // (2.001 - 2) / (12 - 2) is 0.0001, far below the floor, so 0.1 is expected.
    ASSERT_TRUE(fx->DoScrape(asphalt, kAt, {2.001f, 0.0f, 0.0f}, kUp, kOnScrapeWorld, nullptr));
    EXPECT_FLOAT_EQ(fx->GetScrape().GetMagnitude().y, 0.1f);
    // The slide now runs along -z instead of +x, and its speed alone counts: (7 - 2) / (12 - 2) =
    // 0.5. The magnitude is read from y because the contact normal points up.
    ASSERT_TRUE(fx->DoScrape(asphalt, kAt, {0.0f, 0.0f, -7.0f}, kUp, kOnScrapeWorld, nullptr));
    EXPECT_FLOAT_EQ(fx->GetScrape().GetMagnitude().y, 0.5f);
    EXPECT_EQ(RecordingConnection::Made().size(), 1u) << "one connection for the whole scrape";

    fx->OnTaskSimulate(0.15f);
    EXPECT_FALSE(fx->GetScrape().IsPaused());
    // The steps add up: 0.15 s is still within the linger time, 0.25 s is past it.
    fx->OnTaskSimulate(0.1f);
    EXPECT_TRUE(fx->GetScrape().IsPaused()) << "0.2 s after the last contact";

    // A record whose range is empty pauses a running scrape.
    ASSERT_TRUE(fx->DoScrape(asphalt, kAt, {7.0f, 0.0f, 0.0f}, kUp, kOnScrapeWorld, nullptr));
    // OnScrapeGround has just a default record, with 5 as both ends of its range. Asphalt falls
    // back to it, and no effect plays although 7 is above both ends.
    EXPECT_FALSE(fx->DoScrape(asphalt, kAt, {7.0f, 0.0f, 0.0f}, kUp, Attrib::StringHash32("OnScrapeGround"), nullptr));
    EXPECT_TRUE(fx->GetScrape().IsPaused());
    Behavior::Destroy(fx);
    // Read after Destroy, so the count covers the behaviour's own clean-up: the connection must be
    // closed once and not again.
    EXPECT_EQ(RecordingConnection::Made()[0]->mCloses, 1);
}

TEST_F(EffectsTest, LandingImpactsAreLimitedPerWindow)
{
    Car car;
    EffectsVehicle* fx = Make<EffectsVehicle>(car, "EffectsVehicle");
    const SimSurface grass = Surface("grass");
    const UMath::Vector3 falling{0.0f, -5.0f, 0.0f};
    int fired = 0;
    // DoHit returns whether the effect fired, so the sum counts the accepted hits. No time passes
    // in the loop, which keeps all 25 hits in one window.
    for (int i = 0; i < 25; ++i) fired += fx->DoHit(grass, 5.0f, kAt, falling, kUp, kOnHitGround, nullptr, nullptr);
    EXPECT_EQ(fired, 24);
    EXPECT_EQ(Fired().size(), 24u);
    // A landing thuds from under the body, not at the contact.
    EXPECT_FLOAT_EQ(Fired()[0].mPosition.y, 5.0f - 0.3f);
    // The impulse of 5 in the range 0 to 10 gives 0.5.
    EXPECT_FLOAT_EQ(Fired()[0].mMagnitude.y, 0.5f);
    EXPECT_EQ(Fired()[0].mEffectGroup, Effect("thud"));

    fx->OnTaskSimulate(1.0f);
    // One second into the window the limit still holds, and this hit is refused.
    EXPECT_FALSE(fx->DoHit(grass, 5.0f, kAt, falling, kUp, kOnHitGround, nullptr, nullptr));
    fx->OnTaskSimulate(1.0f);  // the window runs out ...
    fx->OnTaskSimulate(0.01f);  // ... and the next step starts a new one
    EXPECT_TRUE(fx->DoHit(grass, 5.0f, kAt, falling, kUp, kOnHitGround, nullptr, nullptr));
    // Hits on other kinds of contact are not counted.
    EXPECT_FALSE(fx->DoHit(grass, 5.0f, kAt, {0.5f, 0.0f, 0.0f}, kUp, kOnHitGround, nullptr, nullptr))
        << "too slow to be heard";
    Behavior::Destroy(fx);
}

TEST_F(EffectsTest, CarBottomsOutOnThreeOrFourWheels)
{
    const struct {
        int wheels;
        const char* effect;
    } cases[] = {{2, "thud"}, {3, "splash"}, {4, "splash"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.wheels);
        // The log outlasts a single pass of the loop. Without the reset, the second case would
        // find two packets where one is expected.
        OneShotLog::Get() = OneShotLog();
        Car car;
        car.wheels.on_ground = c.wheels;
        EffectsCar* fx = Make<EffectsCar>(car, "EffectsCar");
        Sim::Collision::Info info;
        info.type = Sim::Collision::Info::GROUND;
        info.objA = car.GetInstanceHandle();
        info.position = kAt;
        info.normal = kUp;
        // Thud and splash share the range 0 to 10, so the impulse of 4 gives 0.4 in every case and
        // the effect alone tells a landing from bottoming out.
        info.closingVel = {0.0f, -4.0f, 0.0f};
        info.impulseA = 4.0f;
        info.slidingVel = {0.0f, 0.0f, 7.0f};
        info.objBsurface = Surface("grass").GetConstCollection();
        fx->OnCollision(info);
        const auto fired = Fired();
        ASSERT_EQ(fired.size(), 1u);
        EXPECT_EQ(fired[0].mEffectGroup, Effect(c.effect));
        EXPECT_FLOAT_EQ(fired[0].mPosition.x, 10.0f);
        EXPECT_FLOAT_EQ(fired[0].mPosition.y, 4.7f);  // centre lowered by half the height
        EXPECT_FLOAT_EQ(fired[0].mMagnitude.y, 0.4f);
        // The underside drags near its rear; the ground scrape's empty range plays nothing.
        const bool bottom = c.wheels > 2;
        // With three or four wheels down, the 7 m/s slide falls in the 2 to 12 range of
        // OnBottomScrape and sparks play. With two, OnScrapeGround applies and no effect is set.
        EXPECT_EQ(fx->GetScrape().GetEffect(), bottom ? Effect("sparks") : nullptr);
        if (bottom) {
            EXPECT_FLOAT_EQ(fx->GetScrape().GetPosition().z, 3.0f - 0.75f * 2.0f);
        }
        Behavior::Destroy(fx);
    }
}

TEST_F(EffectsTest, SecondParticipantSeesTheContactReversed)
{
    // Distinct world ids make a mix-up of owner and other car visible in the packet.
    Car me("car", 11), other("car", 22);
    me.vehicle.viewport = 1;
    EffectsPlayer* fx = Make<EffectsPlayer>(me, "EffectsPlayer");
    Sim::Collision::Info info;
    info.type = Sim::Collision::Info::OBJECT;
    info.objA = other.GetInstanceHandle();
    // The car under test is the second participant, so the behaviour has to take impulseB and turn
    // the normal round.
    info.objB = me.GetInstanceHandle();
    info.normal = {1.0f, 0.0f, 0.0f};
    info.closingVel = {3.0f, 0.0f, 0.0f};
    info.impulseA = 9.0f;
    info.impulseB = 2.0f;
    info.objAsurface = Surface("asphalt").GetConstCollection();
    fx->OnCollision(info);
    const auto fired = Fired();
    ASSERT_EQ(fired.size(), 1u);
    // impulseB of 2 in the range 0 to 10 gives 0.2, and the reversed normal makes it negative.
    // Using impulseA would give 0.9.
    EXPECT_FLOAT_EQ(fired[0].mMagnitude.x, -0.2f);
    EXPECT_EQ(fired[0].mActee, 22u);
    EXPECT_EQ(fired[0].mOwner, 11u);
    // The context is the surface of the other participant, here object A.
    EXPECT_EQ(fired[0].mContext, info.objAsurface);
    EXPECT_EQ(fired[0].mFlags, 0x40u) << "seen in the second view";
    Behavior::Destroy(fx);
}

}  // namespace
