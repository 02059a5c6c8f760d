// The audio's world markers: inside or outside a tunnel by the nearest tag in
// reach, the whoosh sphere around a car, and the audio objects by index.
#include <gtest/gtest.h>

#include <string>

#include "gameplay/GTrigger.h"
#include "gameplay/GWorldSoundTags.h"
#include "support/ThrowingAsserts.h"

namespace {

// Every tag the tests lay faces along +z, so a car with a larger z than a tag is past it and one
// with a smaller z is before it.
const UMath::Vector3 kAhead = {0.0f, 0.0f, 1.0f};

// The three managers are singletons whose lists outlive a single test, so each test initialises
// them and empties them again. Tags left behind would change the answers of the next test.
class WorldSoundTagsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        Tunnels().Init();
        Wooshes().Init();
        Objects().Init();
    }
    void TearDown() override
    {
        Tunnels().ReleaseAll();
        Wooshes().ReleaseAll();
        Objects().ReleaseAll();
    }
    static GTunnelTagManager& Tunnels() { return *GTunnelTagManager::Get(); }
    static GWooshTriggerManager& Wooshes() { return *GWooshTriggerManager::Get(); }
    static GAudioObjectManager& Objects() { return *GAudioObjectManager::Get(); }
    // Creates the tag straight in the manager's list, so no trigger object is needed. The size is
    // the distance within which the tag has a say.
    static void LayTunnelTag(eTunnelTagType type, float z, float size)
    {
        Tunnels().mTagList.Create("TunnelTag", "full", UMath::Vector3{0, 0, z}, kAhead, type, size);
    }
    static void LayWoosh(float x, float radius)
    {
        Wooshes().mWooshTriggerList.Create("WooshTrigger", "full", bVector3(x, 0, 0), radius);
    }
};

// A tunnel from z = 0 to z = 100; each tag decides within 10 m of it.
TEST_F(WorldSoundTagsTest, ACarIsInsideAfterPassingAStartTagAndBeforeReachingAStopTag)
{
    // The flag is passed in and out: a call that finds no tag in reach must leave it as it was.
    bool inside = true;
    Tunnels().IsInZone({0, 0, 1}, inside);
    EXPECT_TRUE(inside) << "no tags: nothing changes";
    LayTunnelTag(eTunnelTagType_Start, 0, 10);
    LayTunnelTag(eTunnelTagType_Stop, 100, 10);
    // Where a tag should decide, before is the opposite of after, so a call that does nothing
    // fails the case. The two cases out of reach keep their value: at z = -10.5 the start tag is
    // 10.5 m away, beyond its 10 m. At z = 10 the distance equals the size and still counts.
    const struct {
        UMath::Vector3 car;
        bool before, after;
        const char* what;
    } cases[] = {
        {{0, 0, 0.1f}, false, true, "just past the start"},
        {{0, 0, -0.1f}, true, false, "just before the start"},
        {{0, 0, 10}, false, true, "past the start at its very size"},
        {{0, 0, -10.5f}, true, true, "out of the start's reach"},
        {{0, 0, 50}, false, false, "between the two, out of reach of both"},
        {{0, 40, 99}, false, true, "before the stop, whatever the height"},
        {{6, 0, 100}, true, false, "level with the stop"},
        {{0, 0, 101}, true, false, "past the stop"},
    };
    for (const auto& c : cases) {
        bool state = c.before;
        Tunnels().IsInZone(c.car, state);
        EXPECT_EQ(state, c.after) << c.what;
    }
}

TEST_F(WorldSoundTagsTest, OfTwoTunnelTagsInReachTheNearerDecides)
{
    // Ahead of the car: a stop tag 3 m away (inside) and a start tag 10 m
    // away (outside), laid in either order.
    for (bool stopFirst : {true, false}) {
        // Emptied on each round, so that only the order of laying differs.
        Tunnels().ReleaseAll();
        if (stopFirst) LayTunnelTag(eTunnelTagType_Stop, 3, 20);
        LayTunnelTag(eTunnelTagType_Start, 10, 20);
        if (!stopFirst) LayTunnelTag(eTunnelTagType_Stop, 3, 20);
        bool inside = false;
        Tunnels().IsInZone({0, 0, 0}, inside);
        EXPECT_TRUE(inside) << (stopFirst ? "stop laid first" : "start laid first");
        // The flag is still true from the call before, so this one has to clear it. At z = 8 the
        // start tag is 2 m away and the stop tag 5 m.
        Tunnels().IsInZone({0, 0, 8}, inside);
        EXPECT_FALSE(inside) << "nearer the start, still before it";
    }
}

// The radius is a plain distance: squared distance against squared radius.
TEST_F(WorldSoundTagsTest, TheFirstWhooshSphereHoldingTheCarIsItsTrigger)
{
    LayWoosh(0, 3);
    LayWoosh(2, 5);
    LayWoosh(40, 0);
    // Taken from the list after laying, so the cases below compare which object is returned, not
    // just its values.
    const WooshTrigger* first = Wooshes().mWooshTriggerList[0];
    const WooshTrigger* second = Wooshes().mWooshTriggerList[1];
    // The comparison is strict: at x = 3 the first sphere gives 9 against 9 and fails, while the
    // second gives 1 against 25. At (0, 2, 2) it is 8 against 9. A radius of zero therefore holds
    // nothing, not even its own centre.
    const struct {
        bVector3 car;
        const WooshTrigger* trigger;
        const char* what;
    } cases[] = {
        {bVector3(2.9f, 0, 0), first, "inside both: list order decides"},
        {bVector3(0, 0, 2.9f), first, "above the first"},
        {bVector3(3, 0, 0), second, "on the first sphere: not inside it"},
        {bVector3(0, 2, 2), first, "2.8 m off in two axes"},
        {bVector3(0, 4, 0), second, "4 m from a 3 m sphere is outside it"},
        {bVector3(8, 0, 0), nullptr, "outside both"},
        {bVector3(40, 0, 0), nullptr, "at the centre of a sphere of no size"},
    };
    for (const auto& c : cases) EXPECT_EQ(Wooshes().GetClosestTrigger(c.car), c.trigger) << c.what;
}

TEST_F(WorldSoundTagsTest, AudioObjectsAreFoundByIndexWithinTheList)
{
    // Each object's x is its index, so a position shows which entry came back.
    for (unsigned int i = 0; i < twkMaxAudioObjects; ++i)
        Objects().mAudioObjList.Create("AudioWorldObject", "full", bVector3(float(i), 0, 0), eAudioObject_Dummy);
    ASSERT_NE(Objects().GetAudioObject(19), nullptr);
    EXPECT_EQ(Objects().GetAudioObject(19)->mPos.x, 19.0f);
    EXPECT_EQ(Objects().GetAudioObject(20), nullptr);
    EXPECT_EQ(Objects().GetAudioObject(-1), nullptr);
}

TEST_F(WorldSoundTagsTest, AFullWhooshListRefusesMoreAndMissingTriggersAddNothing)
{
    GTrigger trigger(0x7700);
    Wooshes().AddWhooshTrigger(nullptr);
    Tunnels().AddTunnelTag(nullptr);
    EXPECT_TRUE(Wooshes().mWooshTriggerList.empty());
    EXPECT_TRUE(Tunnels().mTagList.empty());
    // The same trigger may be added repeatedly; duplicates fill the list like any others.
    for (unsigned int i = 0; i < twkMaxWooshTrigger; ++i) Wooshes().AddWhooshTrigger(&trigger);
    EXPECT_NE(FailureOf([&] { Wooshes().AddWhooshTrigger(&trigger); })
                  .find("mWooshTriggerList.size() <= twkMaxWooshTrigger"),
              std::string::npos);
    // The refused add must leave the list at its limit.
    EXPECT_EQ(Wooshes().mWooshTriggerList.size(), twkMaxWooshTrigger);
}

}  // namespace
