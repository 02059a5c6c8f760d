// Driving surfaces over a small surface class: the fixed surfaces, key
// look-up, construction fall-backs, kind-of tests and parent surfaces.
#include <gtest/gtest.h>

#include <cstring>
#include <stdexcept>
#include <string>

#include "attrib/AttribHash.h"
#include "attrib/Class.h"
#include "attrib/Collection.h"
#include "attrib/Database.h"
#include "sim/SimSurface.h"
#include "support/SurfaceDatabase.h"

namespace {

using namespace Attrib;

// Compares SimSurface, which wraps a collection of the surface class, with the collections found
// directly in a small test database. SetUp calls InitSystem before each test, which binds the
// class, the fixed surfaces and the shared null surface that the wrappers fall back to. Look-ups
// by key fall back to "unknown" instead, so the two paths are tested apart. Tests that shut the
// system down or take a surface out put things back before they end.
unsigned int Key(const char* name) { return StringToKey(name); }

// Throwing carries control out of the failed assertion, so InitSystem does not go on with a
// missing surface, and hands the assertion text to the test.
void ThrowingSink(const char* text) { throw std::runtime_error(text); }

class SimSurfaceTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        mSurfaces = SurfaceDatabase::Get().surfaces;
        SimSurface::InitSystem();
    }
    // Runs even when a test gives up early, so the throwing sink does not reach the next test.
    void TearDown() override { bAssertFailFunction = mSavedSink; }

    // Asks the class directly, without SimSurface's fall-backs, so a missing surface is not hidden
    // behind the null or unknown one.
    const Collection* Find(const char* name) const { return mSurfaces->GetCollection(Key(name)); }

    Class* mSurfaces = nullptr;
    // Saved while the fixture object is being built, before a test body can replace it.
    bAssertFailFunctionType mSavedSink = bAssertFailFunction;
};

TEST_F(SimSurfaceTest, InitSystemBindsTheFixedSurfaces)
{
    EXPECT_EQ(TheSurfaceClass, mSurfaces);
    EXPECT_EQ(SimSurface::mNullSpec, Find("null"));
    EXPECT_EQ(SimSurface::mUnknown, Find("unknown"));
    EXPECT_EQ(SimSurface::mReset, Find("reset"));
    EXPECT_EQ(SimSurface::kNull.GetConstCollection(), Find("null"));
    EXPECT_EQ(SimSurface(), SimSurface::kNull);
}

// The shutdown gives back the null surface's reference while the database is
// still there, and leaves nothing pointing into it; a start after it binds again.
TEST_F(SimSurfaceTest, ShutdownSystemLetsGoOfTheDatabase)
{
    // Taken while the system is bound, so it includes the null surface's own reference.
    const unsigned int held = Find("null")->GetRefCount();
    SimSurface::ShutdownSystem();
    EXPECT_EQ(Find("null")->GetRefCount(), held - 1);
    EXPECT_EQ(SimSurface::kNull.GetConstCollection(), nullptr);
    EXPECT_EQ(SimSurface().GetConstCollection(), nullptr);
    EXPECT_EQ(TheSurfaceClass, nullptr);
    // With no class bound there is no unknown surface to fall back to, so the look-up gives null.
    EXPECT_EQ(SimSurface::Lookup(UCrc32(Key("asphalt"))), nullptr);
    SimSurface::InitSystem();
    // Back to the same count: stopping and starting again neither leaks a reference nor drops one
    // too many.
    EXPECT_EQ(Find("null")->GetRefCount(), held);
    EXPECT_EQ(SimSurface::kNull.GetConstCollection(), Find("null"));
}

// Each missing fixed surface stops the start-up with its own message.
TEST_F(SimSurfaceTest, InitSystemStopsWithoutAFixedSurface)
{
    bAssertFailFunction = ThrowingSink;
    const struct {
        const char* name;
        const char* message;
    } cases[] = {{"null", "mNullSpec!=NULL"}, {"unknown", "mUnknown!=NULL"}, {"reset", "mReset!=NULL"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The pointer is kept because the same collection goes back in below.
        Collection* fixed = mSurfaces->GetCollection(Key(c.name));
        ASSERT_TRUE(mSurfaces->RemoveCollection(fixed));
        std::string message;
        try {
            SimSurface::InitSystem();
        } catch (const std::runtime_error& e) {
            message = e.what();
        }
        // Put back before the next case, so that each start-up lacks just one surface and the
        // message can be matched to it.
        EXPECT_TRUE(mSurfaces->AddCollection(fixed));
        // If InitSystem did not stop, the message is empty and this fails too.
        EXPECT_NE(message.find(c.message), std::string::npos) << message;
    }
}

TEST_F(SimSurfaceTest, LookupFallsBackToTheUnknownSurface)
{
    EXPECT_EQ(SimSurface::Lookup(UCrc32(Key("asphalt"))), Find("asphalt"));
    // No surface is called "lava", and the null key on the next line ends up in the same place.
    EXPECT_EQ(SimSurface::Lookup(UCrc32(Key("lava"))), Find("unknown"));
    EXPECT_EQ(SimSurface::Lookup(UCrc32::kNull), Find("unknown"));
}

// Every constructor binds the named surface, or the null surface when there is none.
TEST_F(SimSurfaceTest, ConstructorsFallBackToTheNullSurface)
{
    const SimSurface byKey(Key("asphalt"));
    EXPECT_EQ(byKey.GetConstCollection(), Find("asphalt"));
    // The 7 comes from asphalt's own layout; "road" below has none and reads the default, 0.
    EXPECT_EQ(byKey.WheelEffectMagnitude(), 7);
    EXPECT_EQ(SimSurface(RefSpec(Gen::simsurface::ClassKey(), Key("asphalt"))), byKey);
    EXPECT_EQ(SimSurface(Find("asphalt")), byKey);
    EXPECT_EQ(SimSurface(byKey), byKey);

    EXPECT_EQ(SimSurface(Key("lava")), SimSurface::kNull);
    EXPECT_EQ(SimSurface(RefSpec(Gen::simsurface::ClassKey(), Key("lava"))), SimSurface::kNull);
    // The cast selects the constructor that takes a collection.
    EXPECT_EQ(SimSurface(static_cast<const Collection*>(nullptr)), SimSurface::kNull);
    // Had the named surface itself fallen back to null, the comparisons with it could not tell the
    // two outcomes apart.
    EXPECT_NE(byKey, SimSurface::kNull);
    // A surface without its own layout reads the class defaults.
    EXPECT_EQ(SimSurface(Key("road")).WheelEffectMagnitude(), 0);
}

TEST_F(SimSurfaceTest, ChildSurfaceIsATypeOfItsParent)
{
    const SimSurface road(Key("road"));
    const SimSurface cobbles(Key("cobbles"));
    // The relation runs upwards only and includes the surface itself: cobbles is a road, but road
    // is neither cobbles nor asphalt.
    EXPECT_TRUE(cobbles.IsTypeOf(road));
    EXPECT_TRUE(cobbles.IsTypeOf(cobbles));
    EXPECT_FALSE(road.IsTypeOf(cobbles));
    EXPECT_FALSE(road.IsTypeOf(SimSurface(Key("asphalt"))));
    EXPECT_EQ(cobbles.GetParentSurface(), road);
    // Going up ends at the null surface, which is its own parent: cobbles, road, null, null.
    EXPECT_EQ(road.GetParentSurface(), SimSurface::kNull);
    EXPECT_EQ(SimSurface::kNull.GetParentSurface(), SimSurface::kNull);
}

}  // namespace
