// The simulation interfaces' registries with their capacities, the handle
// tables, the defaults the interfaces supply and the interfaces nobody offers.
#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <vector>

#include "sim/interfaces/IEffects.h"
#include "sim/interfaces/IMenuZoneTrigger.h"
#include "sim/interfaces/IOnlinePlayer.h"
#include "sim/interfaces/ITimeExtension.h"
#include "tests/sim/InterfaceStubs.h"

namespace {

using namespace Stubs;

// One owner offering one interface.
template <typename Stub>
struct Holder : UCOM::Object, Stub {
    // UCOM::Object is listed first among the bases, so it is built before the stub that receives
    // this object as its owner. The 1 matches the one interface offered, as BareCar passes 3 for
    // its three.
    Holder() : UCOM::Object(1), Stub(this) {}
};

// Turning a failed assertion into an exception makes an overfull table fail the test with the
// assertion's text.
void ThrowingSink(const char* text) { throw std::runtime_error(text); }

// The members are public because the fill functions in the capacity test reach the fixture through
// a plain reference to this class.
class InterfaceRegistryTest : public ::testing::Test {
public:
    void SetUp() override { bAssertFailFunction = ThrowingSink; }
    void TearDown() override { bAssertFailFunction = mSavedSink; }

    // Makes `capacity` live objects.
    template <typename Stub>
    std::vector<std::unique_ptr<Holder<Stub>>> FillToCapacity(unsigned int capacity)
    {
        // Each object is allocated on its own, so its address stays fixed while the vector grows.
        // The objects leave their tables when the returned vector is destroyed, so the caller must
        // keep it for as long as it counts.
        std::vector<std::unique_ptr<Holder<Stub>>> live;
        for (unsigned int i = 0; i < capacity; ++i) live.push_back(std::make_unique<Holder<Stub>>());
        return live;
    }

    // Initialised when the fixture is constructed, which is before SetUp replaces the sink, so it
    // holds the sink to be restored.
    bAssertFailFunctionType mSavedSink = bAssertFailFunction;
};

TEST_F(InterfaceRegistryTest, InstanceTablesHoldTheirCapacity)
{
    struct Case {
        const char* name;
        unsigned int capacity;
        unsigned int (*fill)(InterfaceRegistryTest&, unsigned int);
    };
    // The tag carries the stub's type without building one. The inner lambda captures nothing, so
    // the unary plus turns it into a plain function pointer, and cases of different types fit in
    // one array.
    auto sizeAfterFill = [](auto tag) {
        using Stub = typename decltype(tag)::type;
        return +[](InterfaceRegistryTest& t, unsigned int capacity) {
            EXPECT_EQ(Stub::_mTable.GetMaxCapacity(), capacity);
            auto live = t.FillToCapacity<Stub>(capacity);
            // The size is read while the objects are still alive; they are destroyed as this
            // function returns.
            return static_cast<unsigned int>(Stub::_mTable.size());
        };
    };
    const Case cases[] = {
        {"IRigidBody", 160, sizeAfterFill(std::type_identity<StubRigidBody>{})},
        {"ICollisionBody", 160, sizeAfterFill(std::type_identity<StubCollisionBody>{})},
        {"IDisposable", 160, sizeAfterFill(std::type_identity<StubDisposable>{})},
        {"ISimpleBody", 96, sizeAfterFill(std::type_identity<StubSimpleBody>{})},
        {"IExplosion", 96, sizeAfterFill(std::type_identity<StubExplosion>{})},
        {"ISpikeable", 16, sizeAfterFill(std::type_identity<StubSpikeable>{})},
        {"IInputPlayer", 8, sizeAfterFill(std::type_identity<StubInputPlayer>{})},
        {"IHud", 4, sizeAfterFill(std::type_identity<StubHud>{})},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.fill(*this, c.capacity), c.capacity);
    }
    // Every object left its table when it died.
    EXPECT_EQ(IRigidBody::_mTable.size(), 0u);
    EXPECT_EQ(IHud::_mTable.size(), 0u);
}

// Simables and causes get handles that resolve back to them while they live;
// the tables hold 160 and 16.
TEST_F(InterfaceRegistryTest, HandleTablesResolveLiveObjects)
{
    {
        EXPECT_EQ(ISimable::_mList.GetMaxCapacity(), 160u);
        auto simables = FillToCapacity<StubSimable>(160);
        ISimable* last = simables.back().get();
        // The handle is taken before the object dies, since the pointer cannot be used afterwards.
        // Once the object is gone the old handle must find nothing, just like a null one.
        const HSIMABLE handle = last->GetInstanceHandle();
        EXPECT_EQ(ISimable::FindInstance(handle), last);
        simables.pop_back();
        EXPECT_EQ(ISimable::FindInstance(handle), nullptr);
        EXPECT_EQ(ISimable::FindInstance(nullptr), nullptr);
    }
    {
        EXPECT_EQ(ICause::_mList.GetMaxCapacity(), 16u);
        auto causes = FillToCapacity<StubCause>(16);
        ICause* first = causes.front().get();
        EXPECT_EQ(ICause::FindInstance(first->GetInstanceHandle()), first);
        EXPECT_NE(causes[1]->GetInstanceHandle(), first->GetInstanceHandle());
    }
}

// Players join the lists their implementer names, at most 8 in each.
TEST_F(InterfaceRegistryTest, PlayerListsAreSeparateAndHoldEight)
{
    std::vector<std::unique_ptr<Holder<StubPlayer>>> players;
    for (int i = 0; i < 8; ++i) {
        players.push_back(std::make_unique<Holder<StubPlayer>>());
        players.back()->AddToList(PLAYER_ALL);
        // Odd indexes 1, 3, 5 and 7 join the local list, which gives a count of 4 with player 1 at
        // its front. A player may be in several lists at once, and destroying it removes it from
        // all of them.
        if (i % 2 == 1) players.back()->AddToList(PLAYER_LOCAL);
    }
    EXPECT_EQ(IPlayer::Count(PLAYER_ALL), 8u);
    EXPECT_EQ(IPlayer::Count(PLAYER_LOCAL), 4u);
    EXPECT_EQ(IPlayer::Count(PLAYER_REMOTE), 0u);
    EXPECT_EQ(IPlayer::First(PLAYER_LOCAL), players[1].get());
    for (const auto& list : IPlayer::_mLists._buckets) EXPECT_EQ(list.GetMaxCapacity(), 8u);
    players.clear();
    EXPECT_EQ(IPlayer::Count(PLAYER_ALL), 0u);
    EXPECT_EQ(IPlayer::First(PLAYER_LOCAL), nullptr);
}

TEST_F(InterfaceRegistryTest, PlaceableSceneryCountsLiveInstances)
{
    // The counter is static, so the test measures against its starting value and does not expect
    // zero.
    const int before = IPlaceableScenery::_mCount;
    {
        Holder<StubPlaceableScenery> a, b;
        EXPECT_EQ(IPlaceableScenery::_mCount, before + 2);
    }
    EXPECT_EQ(IPlaceableScenery::_mCount, before);
}

// A car offering only the required operations gets the interfaces' own answers.
struct BareCar : UCOM::Object, StubVehicle, StubEngine, StubSuspension {
    BareCar() : UCOM::Object(3), StubVehicle(this), StubEngine(this), StubSuspension(this) {}
};

TEST(InterfaceDefaultsTest, UnimplementedOptionalOperationsAnswerNothing)
{
    BareCar car;
    // The car is addressed through one interface at a time because some names, such as
    // GetPerfectLaunched, exist in more than one of its bases and would be ambiguous on the car
    // itself.
    const ISuspension& suspension = car;
    EXPECT_FALSE(suspension.IsInPowerSlideZone());
    EXPECT_FALSE(suspension.GetPerfectLaunched());
    EXPECT_EQ(suspension.GetStagingGameplayTime(), 0.0f);
    EXPECT_EQ(suspension.HasGoldenTires(), 0.0f);
    EXPECT_FALSE(suspension.IsDoingSpinout());
    EXPECT_EQ(suspension.GetPowerSlideMinSpeed(), 0.0f);
    EXPECT_FALSE(suspension.IsWheelOiled());

    IEngine& engine = car;
    EXPECT_EQ(engine.GetPerfectShiftRange(), 0.0f);
    EXPECT_EQ(engine.GetPerfectShiftEnd(), 0.0f);
    engine.FillNOS();

    IVehicle& vehicle = car;
    EXPECT_FALSE(vehicle.GetIsTargeted());
    EXPECT_FALSE(vehicle.GetIsInCorrectStagingZone());
}

// No object offers the effects, menu-zone, online-player or time-extension
// interfaces: asking for them fails, while the object's own interfaces answer.
TEST(InterfaceQueryTest, UnofferedInterfacesAreNeverFound)
{
    BareCar car;
    IVehicle* vehicle = &car;
    EXPECT_EQ(UCOM::QueryInterface<IEffects>(vehicle), nullptr);
    EXPECT_EQ(UCOM::QueryInterface<IMenuZoneTrigger>(vehicle), nullptr);
    EXPECT_EQ(UCOM::QueryInterface<IOnlinePlayer>(vehicle), nullptr);
    EXPECT_EQ(UCOM::QueryInterface<ITimeExtension>(vehicle), nullptr);
    // The query starts from the vehicle part and must return the address of the engine part of the
    // same car, hence the comparison with a static_cast. ISimable is not a base of BareCar, so it
    // is not found.
    EXPECT_EQ(UCOM::QueryInterface<IEngine>(vehicle), static_cast<IEngine*>(&car));
    EXPECT_EQ(UCOM::QueryInterface<ISuspension>(vehicle), static_cast<ISuspension*>(&car));
    EXPECT_EQ(UCOM::QueryInterface<ISimable>(vehicle), nullptr);
}

}  // namespace
