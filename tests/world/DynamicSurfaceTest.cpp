// Dynamic surfaces: what a wheel finds under it, how patches grow and fade
// over their life, and which patch makes room for a new one.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "attrib/Database.h"
#include "attrib/VaultTestSupport.h"
#include "support/DatabaseAside.h"
#include "lib/VaultWriter.h"
#include "main/AttribVaultLoad.h"
#include "sim/SimSurface.h"
#include "world/DynamicSurface.h"
#include "world/WorldServices.h"

namespace {

using DynamicSurface::Internal::Node;
using DynamicSurface::Internal::Nodes;

// Packs four floats into the 16 raw bytes of one curve attribute, in the order given.
VaultWriter::Element Curve(float a, float b, float c, float d)
{
    const float v[4] = {a, b, c, d};
    VaultWriter::Element e;
    e.bytes.resize(16);
    std::memcpy(e.bytes.data(), v, 16);
    return e;
}

class DynamicSurfaceTest : public ::testing::Test {
protected:
    DatabaseAside mAside;  // goes last, after TearDown unloaded this test's database
    void SetUp() override
    {
        VaultWriter::VaultBuilder db("db");
        db.AddDatabase();
        db.AddClass("simsurface");
        db.AddClass("dynamicsurface");
        db.AddCollection("simsurface", "road");
        db.AddCollection("simsurface", "wet");
        db.AddCollection("simsurface", "ice");
        // Adds one kind of patch. A null surface leaves the Surface attribute unset, which makes a
        // patch that can be seen but not driven on.
        const auto patch = [&db](const char* name, const char* surface, float r0, float r1, unsigned int c0,
                                 unsigned int c1) {
            VaultWriter::CollectionBuilder* c = db.AddCollection("dynamicsurface", name);
            // Linear curves: the blend is the life fraction itself.
            c->Set("ScaleCurve", 0, Curve(0.0f, 1.0f / 3.0f, 2.0f / 3.0f, 1.0f));
            c->Set("ColourCurve", 0, Curve(0.0f, 1.0f / 3.0f, 2.0f / 3.0f, 1.0f));
            if (surface != nullptr) c->SetRefSpec("Surface", "simsurface", surface);
            c->SetFloat("StartRadius", r0);
            c->SetFloat("EndRadius", r1);
            // Equal bounds leave no room for chance: a patch lives exactly 10, so an update of 5
            // is half its life.
            c->SetFloat("LifeMin", 10.0f);
            c->SetFloat("LifeMax", 10.0f);
            c->SetUInt("StartColour", c0);
            c->SetUInt("EndColour", c1);
        };
        patch("puddle", "wet", 2.0f, 2.0f, 0x80808080u, 0x80808080u);
        patch("slick", "ice", 2.0f, 2.0f, 0x80808080u, 0x80808080u);
        patch("stain", nullptr, 2.0f, 2.0f, 0x80808080u, 0x80808080u);
        // The only kind whose radius and colour differ between start and end, so the only one that
        // changes with age.
        patch("spread", "wet", 1.0f, 3.0f, 0x00000000u, 0xff8040ffu);
        mPack = VaultWriter::BuildVaultPack({&db});
        mDb = LoadAttributeVaultFromPack("TEST.BIN", "db", mPack.data(), static_cast<unsigned int>(mPack.size()));
        ASSERT_NE(mDb, nullptr);
        // The patch list is global, so each test begins by emptying it.
        DynamicSurface::Reset();
    }
    void TearDown() override
    {
        // TearDown also runs when the load assertion in SetUp fails, and then there is nothing to
        // unload.
        if (mDb == nullptr) return;
        // The patches go first, while the database their attributes come from is still loaded.
        DynamicSurface::Reset();
        VaultTest::UnloadVault("db", mDb, true);
    }

    static Attrib::Gen::dynamicsurface Attributes(const char* name)
    {
        return Attrib::Gen::dynamicsurface(Attrib::StringHash32(name), 0);
    }
    static void Lay(const char* name, const UMath::Vector3& at)
    {
        DynamicSurface::Create(at, UMath::Vector3{0.0f, 1.0f, 0.0f}, Attributes(name));
    }
    // The surface a wheel at the point drives on, or 0 when no patch covers it.
    static unsigned int Under(const UMath::Vector3& at)
    {
        // Starts on "road" so that a hit has to replace it: a query that succeeded without setting
        // the surface would return the key of "road", which is neither 0 nor an expected patch
        // surface.
        SimSurface surface(Attrib::FindCollection(SimSurface::ClassKey(), Attrib::StringHash32("road")));
        return DynamicSurface::Query(at, surface) ? surface.GetCollection() : 0u;
    }
    // The x positions in list order. Tests lay patches at distinct x, so these values identify
    // them and show which comes first.
    static std::vector<float> Xs()
    {
        std::vector<float> xs;
        for (Node* n = Nodes.GetHead(); n != Nodes.EndOfList(); n = n->GetNext()) xs.push_back(n->mLHPosition.x);
        return xs;
    }

    std::vector<uint8_t> mPack;
    Attrib::Vault* mDb = nullptr;
};

TEST_F(DynamicSurfaceTest, QueryFindsPatchesWithADrivingSurfaceWithinTheirReach)
{
    EXPECT_EQ(Under({0.0f, 0.0f, 0.0f}), 0u) << "nothing laid";
    Lay("puddle", {0.0f, 10.0f, 0.0f});
    Lay("stain", {20.0f, 10.0f, 0.0f});
    const unsigned int wet = Attrib::StringHash32("wet");
    // The puddle has radius 2 and lies at height 10. At x = 1.9 it is found and at 2.0 no longer,
    // so the edge is outside. The point (1.5, 1.5) is about 2.12 away, which shows the reach is a
    // circle and not a square. Height is lopsided: 2.4 above still counts, but 0.6 below does not.
    // The last row stands in the middle of the stain, which has no surface to give.
    const struct {
        UMath::Vector3 at;
        unsigned int surface;
    } cases[] = {
        {{0.0f, 10.0f, 0.0f}, wet},      {{1.9f, 10.0f, 0.0f}, wet},      {{2.0f, 10.0f, 0.0f}, 0u},
        {{1.5f, 10.0f, 1.5f}, 0u},       {{0.0f, 9.4f, 0.0f}, 0u},        {{0.0f, 12.4f, 0.0f}, wet},
        {{0.0f, 12.5f, 0.0f}, 0u},       {{0.0f, 10.0f, -1.9f}, wet},     {{20.0f, 10.0f, 0.0f}, 0u},
    };
    for (const auto& c : cases) EXPECT_EQ(Under(c.at), c.surface) << c.at.x << " " << c.at.y << " " << c.at.z;
    // A query leaves no trace on the patches.
    for (Node* n = Nodes.GetHead(); n != Nodes.EndOfList(); n = n->GetNext()) EXPECT_EQ(n->mGridCount, 0);
}

// Where patches overlap, the one latest in the list decides the surface;
// beyond the overlap each patch still gives its own.
TEST_F(DynamicSurfaceTest, WhereReachesOverlapTheLastPatchInTheListDecides)
{
    const unsigned int wet = Attrib::StringHash32("wet"), ice = Attrib::StringHash32("ice");
    const struct {
        const char* first;
        const char* second;
        unsigned int firstSurface, secondSurface;
    } cases[] = {{"puddle", "slick", wet, ice}, {"slick", "puddle", ice, wet}};
    // Both orders are tried, so the result must follow the place in the list and not the kind of
    // surface.
    for (const auto& c : cases) {
        Lay(c.first, {0.0f, 0.0f, 0.0f});
        Lay(c.second, {1.0f, 0.0f, 0.0f});
        Lay("stain", {0.5f, 0.0f, 0.0f});  // no surface: never decides
        // With centres at 0 and 1 and radius 2, x = 0.5 lies in both patches. x = -1.5 is 1.5 from
        // the first but 2.5 from the second, and x = 2.5 is the reverse.
        EXPECT_EQ(Under({0.5f, 0.0f, 0.0f}), c.secondSurface) << c.first;
        EXPECT_EQ(Under({-1.5f, 0.0f, 0.0f}), c.firstSurface) << c.first;
        EXPECT_EQ(Under({2.5f, 0.0f, 0.0f}), c.secondSurface) << c.first;
        DynamicSurface::Reset();
    }
}

TEST_F(DynamicSurfaceTest, PatchesGrowAndFadeOverTheirLifeAndThenGo)
{
    Lay("puddle", {0.0f, 0.0f, 0.0f});
    Lay("spread", {10.0f, 0.0f, 0.0f});
    Node* fixed = Nodes.GetHead();
    Node* spread = fixed->GetNext();
    // Equal start and end values set neither the scaling nor the colouring flag, so the puddle
    // carries only the surface flag.
    EXPECT_EQ(fixed->mFlags, Node::kSurface);
    EXPECT_EQ(spread->mFlags, Node::kScaling | Node::kColouring | Node::kSurface);
    EXPECT_FLOAT_EQ(spread->mRadius, 1.0f);
    EXPECT_FLOAT_EQ(spread->mMaxRadius, 3.0f);
    EXPECT_EQ(spread->mColour, 0u);

    DynamicSurface::Update(5.0f);
    // Half of life gives 1 + (3 - 1) * 0.5 = 2.
    EXPECT_FLOAT_EQ(spread->mRadius, 2.0f);
    // Channel by channel from zero: ff gives 127.5, cut to 7f; 80 gives 40; 40 gives 20; ff gives
    // 7f again.
    EXPECT_EQ(spread->mColour, 0x7f40207fu) << "each channel blended and truncated";
    EXPECT_FLOAT_EQ(fixed->mRadius, 2.0f);
    EXPECT_EQ(fixed->mColour, 0x80808080u);
    // The patch at x = 10 now reaches to 12. Its final radius of 3 would cover 12.5, so this also
    // shows that queries use the current radius. The point 11.5 below was out of reach at the
    // starting radius of 1.
    EXPECT_EQ(Under({12.5f, 0.0f, 0.0f}), 0u) << "beyond the grown radius";
    EXPECT_NE(Under({11.5f, 0.0f, 0.0f}), 0u);

    // Life reaches exactly 10 here, which already ends both patches. They must leave the sorted
    // lists as well as the node list.
    DynamicSurface::Update(5.0f);
    EXPECT_TRUE(Nodes.IsEmpty());
    EXPECT_EQ(Node::mLeftSorted.count, 0);
    EXPECT_EQ(Under({0.0f, 0.0f, 0.0f}), 0u);
}

TEST_F(DynamicSurfaceTest, TheSixtyFifthPatchEvictsTheLeastImportant)
{
    // Fills the list to its limit. Patches 10 apart with radius 2 never overlap, so each later
    // query can hit one patch at most.
    for (int i = 0; i < DynamicSurface::kMaxPatches; ++i) Lay("puddle", {static_cast<float>(10 * i), 0.0f, 0.0f});
    // The renderer reports sizes: two small patches, the second with less life left.
    for (Node* n = Nodes.GetHead(); n != Nodes.EndOfList(); n = n->GetNext()) {
        n->mPixels = 100;
        if (n->mLHPosition.x == 100.0f || n->mLHPosition.x == 200.0f) n->mPixels = 5;
        if (n->mLHPosition.x == 200.0f) n->mLife = 3.0f;
    }
    // No time passes, but the update reorders the list with the least important at the head:
    // fewest pixels first, and between the two with 5 pixels the one with life 3 before the one
    // with 10.
    DynamicSurface::Update(0.0f);
    ASSERT_EQ(Xs()[0], 200.0f);
    EXPECT_EQ(Xs()[1], 100.0f);

    // One more than fits: the head, at x = 200, is dropped, the patch at 100 moves up to the head,
    // and the new one joins at the tail.
    Lay("puddle", {-50.0f, 0.0f, 0.0f});
    const std::vector<float> xs = Xs();
    EXPECT_EQ(xs.size(), 64u);
    EXPECT_EQ(xs[0], 100.0f);
    EXPECT_EQ(xs.back(), -50.0f);
    EXPECT_EQ(Under({200.0f, 0.0f, 0.0f}), 0u);
    EXPECT_NE(Under({-50.0f, 0.0f, 0.0f}), 0u);

    DynamicSurface::Reset();
    EXPECT_TRUE(Nodes.IsEmpty());
    EXPECT_EQ(Node::mTopSorted.count, 0);
}

TEST_F(DynamicSurfaceTest, AttributesOfNoCollectionLayNothing)
{
    // The name matches no collection in the test database, so the attributes have nothing behind
    // them and Create must leave the list empty.
    DynamicSurface::Create({0.0f, 0.0f, 0.0f}, {0.0f, 1.0f, 0.0f}, Attributes("nosuchpatch"));
    EXPECT_TRUE(Nodes.IsEmpty());
}

TEST_F(DynamicSurfaceTest, TheWorldsStartEndAndRestoreClearThePatches)
{
    // A new patch is laid before each call, so none of the three can pass on the strength of the
    // one before.
    for (void (*call)() : {World_Init, World_Shutdown, World_RestoreProps}) {
        Lay("puddle", {0.0f, 0.0f, 0.0f});
        call();
        EXPECT_TRUE(Nodes.IsEmpty());
        EXPECT_EQ(Node::mLeftSorted.count, 0);
    }
}

}  // namespace
