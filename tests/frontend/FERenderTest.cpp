// The render walk: which objects are handed to the game, in which order and
// in which transform context, and the depth sort.
#include <gtest/gtest.h>

#include <bit>
#include <cmath>

#include "frontend/feng/FEGroup.h"
#include "support/ThrowingAsserts.h"
#include "FEngPackageTestSupport.h"

namespace {

// Renders packages built in memory and compares what the engine hands to a recording game: object
// lists, sort keys and transform contexts. Push loads a package and adds it to the engine's list,
// Render walks that list, and the game appends one entry to drawn for a package and one to
// contexts for a group. Those records pile up over frames, so later checks index past the earlier
// entries or look at the last one. Packages deleted during a test are taken off the engine's list
// first. The destructor clears the interface before the engine is destroyed.
struct RenderFixture : ::testing::Test {
    RenderFixture() { engine.pInterface = &game; }
    ~RenderFixture() override { engine.pInterface = nullptr; }
    FEPackage* Push(const fng::Package& package)
    {
        const fng::Bytes image = fng::WritePackage(package);
        FEPackage* pkg = engine.LoadPackage(image.data(), static_cast<unsigned long>(image.size()), false);
        // ASSERT_NE needs a void function, so a failed load is recorded here and the caller gets
        // null.
        EXPECT_NE(pkg, nullptr);
        if (pkg != nullptr) engine.PackList.AddPackage(pkg);
        return pkg;
    }
    // The GUIDs handed over for the last package drawn.
    std::vector<unsigned long> Drawn() const
    {
        std::vector<unsigned long> guids;
        // Needs at least one recorded draw, since back() on an empty vector is undefined.
        for (FEObject* obj : game.drawn.back().objects) guids.push_back(obj->GUID);
        return guids;
    }
    PackageGame game;
    FEngine engine;
};

auto Transparent = [](FEObjData& d) { d.Col.a = 0; };

TEST_F(RenderFixture, DrawableObjectsAreHandedOverByDepth)
{
    struct Case {
        const char* what;
        std::vector<fng::Object> objects;
        std::vector<unsigned long> drawn;  // GUIDs, nearest first
    };
    fng::Object hiddenGroup = ObjectAt(10, FEVector3(0, 0, 0), FE_Group, Transparent);
    fng::Object child = ObjectAt(11, FEVector3(0, 0, 5));
    child.parent = 10;
    // The child's own depth of -50 would keep it from being drawn; inside the group it becomes 100
    // - 50 = 50.
    fng::Object group = ObjectAt(20, FEVector3(0, 0, 100), FE_Group);
    fng::Object inner = ObjectAt(21, FEVector3(0, 0, -50));
    inner.parent = 20;
    const std::vector<Case> cases = {
        {"depth 0 and below are not drawn",
         {ObjectAt(1, FEVector3(0, 0, 0)), ObjectAt(2, FEVector3(0, 0, -3)), ObjectAt(3, FEVector3(0, 0, 0.5f))},
         {3}},
        {"nearest first, equal depths in traversal order",
         {ObjectAt(1, FEVector3(0, 0, 9)), ObjectAt(2, FEVector3(0, 0, 4)), ObjectAt(3, FEVector3(0, 0, 9)),
          ObjectAt(4, FEVector3(0, 0, 4))},
         {2, 4, 1, 3}},
        {"a transparent group hides its children", {hiddenGroup, child, ObjectAt(3, FEVector3(0, 0, 1))}, {3}},
        {"a transparent object is not drawn", {ObjectAt(1, FEVector3(0, 0, 1), FE_Image, Transparent)}, {}},
        {"a group moves its children's depth", {group, inner}, {21}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        fng::Package p;
        p.objects = c.objects;
        FEPackage* pkg = Push(p);
        engine.Render();
        // A package with nothing to draw must still hand over an empty list. Otherwise Drawn would
        // return the {3} left by the case before it.
        EXPECT_EQ(Drawn(), c.drawn);
        // The engine's list still points to the package, so it comes off before the delete; the
        // next case then renders its own package alone.
        engine.PackList.RemovePackage(pkg);
        delete pkg;
    }
}

TEST_F(RenderFixture, TheGameDrawsTheSortedListFarthestFirst)
{
    // A game that leaves the drawing of the list to the engine's own form.
    struct DrawingGame : PackageGame {
        void RenderObjectList(FEObjectListEntry* list, unsigned long count) override
        {
            // Calls the base form and skips PackageGame's recording, so the objects arrive one by
            // one in RenderObject. The list is sorted 1, 3, 2 and walked from its end, which also
            // reverses the two at depth 3.
            FEGameInterface::RenderObjectList(list, count);
        }
        void RenderObject(FEObject* obj) override { order.push_back(obj->GUID); }
        std::vector<unsigned long> order;
    } drawing;
    // The local game is gone when the test body ends; the fixture's destructor clears this pointer
    // before the engine is destroyed.
    engine.pInterface = &drawing;
    fng::Package p;
    p.objects = {ObjectAt(1, FEVector3(0, 0, 3)), ObjectAt(2, FEVector3(0, 0, 8)), ObjectAt(3, FEVector3(0, 0, 3))};
    Push(p);
    engine.Render();
    EXPECT_EQ(drawing.order, (std::vector<unsigned long>{2, 3, 1}));
}

TEST_F(RenderFixture, APausedEngineHidesGroupsMarkedForIt)
{
    fng::Package p;
    fng::Object group = ObjectAt(1, FEVector3(0, 0, 1), FE_Group);
    group.flags = FF_HideWhenPaused;
    fng::Object child = ObjectAt(2, FEVector3(0, 0, 1));
    child.parent = 1;
    p.objects = {group, child, ObjectAt(3, FEVector3(0, 0, 2))};
    Push(p);
    engine.Render();
    // The child ends at depth 1 + 1 = 2, level with object 3, and comes first by traversal order.
    EXPECT_EQ(Drawn(), (std::vector<unsigned long>{2, 3}));
    engine.bExecuting = false;
    engine.Render();
    EXPECT_EQ(Drawn(), (std::vector<unsigned long>{3}));
    // The paused frame did draw object 3, yet the flag is false; it follows the executing state,
    // not whether something was drawn.
    EXPECT_FALSE(engine.bRenderedRecently);
    engine.bExecuting = true;
    engine.Render();
    EXPECT_EQ(Drawn(), (std::vector<unsigned long>{2, 3}));
    EXPECT_TRUE(engine.bRenderedRecently);
}

TEST_F(RenderFixture, ARotatedGroupTurnsItsChildrenAboutItsPivot)
{
    // An outer group at depth 5 holds a group turned a quarter about y with
    // pivot (10, 0, 0) at depth 50; its child sits at x = 20, 10 past the
    // pivot, so it ends at depth 5 + 50 + 10 * m13 of the turn (m13 = +-1).
    fng::Package p;
    fng::Object outer = ObjectAt(1, FEVector3(0, 0, 5), FE_Group);
    // A quaternion holds half the angle: sin and cos of 45 degrees, both sqrt(0.5), make a turn of
    // 90 degrees.
    const FEQuaternion quarter(0.0f, std::sqrt(0.5f), 0.0f, std::sqrt(0.5f));
    fng::Object group = ObjectAt(2, FEVector3(0, 0, 50), FE_Group, [&quarter](FEObjData& d) {
        d.Pivot = FEVector3(10, 0, 0);
        d.Rot = quarter;
    });
    group.parent = 1;
    fng::Object turned = ObjectAt(3, FEVector3(20, 0, 0));
    turned.parent = 2;
    p.objects = {outer, group, turned};
    FEPackage* pkg = Push(p);
    engine.Render();

    FEMatrix4 r;
    // The sign of m13 is read from the engine's own matrix, so the test accepts either direction
    // of turn: the depth is 65 or 45.
    quarter.GetMatrix(&r);
    ASSERT_NEAR(std::fabs(r.m13), 1.0f, 1e-6f);
    const float depth = 55.0f + 10.0f * r.m13;
    ASSERT_EQ(game.drawn.back().keys.size(), 1u);
    // The key is the depth's bit pattern. bit_cast needs equal sizes, and unsigned long can be
    // wider than float, hence the narrowing first.
    EXPECT_NEAR(std::bit_cast<float>(static_cast<unsigned int>(game.drawn.back().keys[0])), depth, 1e-4f);

    // Contexts: the outer group is 1, the turned group 2; each records the one it sits in.
    ASSERT_EQ(game.contexts.size(), 2u);
    EXPECT_EQ(game.contexts[0].first, 1);
    EXPECT_EQ(game.contexts[1].first, 2);
    EXPECT_EQ(pkg->FindObjectByGUID(1)->RenderContext, 0);
    EXPECT_EQ(pkg->FindObjectByGUID(2)->RenderContext, 1);
    EXPECT_EQ(pkg->FindObjectByGUID(3)->RenderContext, 2);
    engine.Render();
    EXPECT_EQ(game.contexts[2].first, 1);  // numbered from 1 again each frame
}

TEST_F(RenderFixture, RaisingAPriorityMovesThePackageNextFrame)
{
    fng::Package a, b;
    a.name = "Back";
    b.name = "Front";
    a.objects = {ObjectAt(1, FEVector3(0, 0, 1))};
    b.objects = {ObjectAt(1, FEVector3(0, 0, 1))};
    FEPackage* back = Push(a);
    FEPackage* front = Push(b);
    engine.Render();
    ASSERT_EQ(game.drawn.size(), 2u);
    // Both objects have GUID 1, so the packages are told apart by pointer. At equal priority they
    // are drawn in the order they were added.
    EXPECT_EQ(game.drawn[0].package, back);
    back->Priority = 5;
    engine.Render();
    ASSERT_EQ(game.drawn.size(), 4u);
    EXPECT_EQ(game.drawn[2].package, front);
    EXPECT_EQ(game.drawn[3].package, back);
}

TEST(FEObjectSorterTest, TheSortIsStableOverEveryByte)
{
    FEObjectSorter sorter;
    // Keys differing only in the top byte, then only in the bottom byte; each
    // pair of equal keys must keep the order it was added in.
    const std::vector<unsigned long> keys = {0x03000000u, 0x01000000u, 0x02000000u, 0x01000000u,
                                             0x40000003u, 0x40000001u, 0x40000001u, 0x40000002u};
    std::vector<FEObject*> tags(keys.size());
    for (size_t i = 0; i < keys.size(); ++i) {
        // These addresses are made up and serve only as labels, so the sorter must not follow the
        // object pointers.
        tags[i] = reinterpret_cast<FEObject*>(0x1000 + 16 * i);
        // The sign bit is clear in these keys. Positive floats compare in the same order as their
        // bits, which lets the sorter treat depths as integers.
        sorter.AddObject(tags[i], std::bit_cast<float>(static_cast<unsigned int>(keys[i])));
    }
    sorter.SortObjects();
    const std::vector<size_t> order = {1, 3, 2, 0, 5, 6, 7, 4};
    ASSERT_EQ(sorter.mulNumObjects, keys.size());
    for (size_t i = 0; i < order.size(); ++i) {
        EXPECT_EQ(sorter.mastFinalList[i].pobObject, tags[order[i]]) << i;
        EXPECT_EQ(sorter.mastFinalList[i].ulKey, keys[order[i]]);
    }
}

TEST_F(RenderFixture, ScreensPastTheLimitsDrawWhatFits)
{
    // 1030 objects, the last six nearest: the first 1024 in traversal order are drawn, sorted.
    fng::Package big;
    big.name = "Crowd";
    // Depths run from 2000 for GUID 1 down to 977 for GUID 1024, then six objects at 1. Those six
    // would sort first, so their absence shows that the limit cuts by traversal order before the
    // sort.
    for (unsigned long i = 0; i < 1030; ++i)
        big.objects.push_back(ObjectAt(i + 1, FEVector3(0, 0, i < 1024 ? 2000.0f - static_cast<float>(i) : 1.0f)));
    FEPackage* pkg = Push(big);
    ASSERT_NE(pkg, nullptr);
    ReportCatcher reports;
    engine.Render();
    engine.Render();
    const std::vector<unsigned long> drawn = Drawn();
    ASSERT_EQ(drawn.size(), 1024u);
    EXPECT_EQ(drawn.front(), 1024u);
    EXPECT_EQ(drawn.back(), 1u);
    // Two frames overflowed but only one report came, so the complaint is not repeated each frame.
    ASSERT_EQ(reports.Reports().size(), 1u);
    EXPECT_NE(reports.Reports()[0].find("Crowd.fng"), std::string::npos);
    engine.PackList.RemovePackage(pkg);
    delete pkg;

    // 40 active packages are all drawn.
    game.drawn.clear();
    for (int i = 0; i < 40; ++i) {
        fng::Package p;
        p.name = "Layer" + std::to_string(i);
        p.objects = {ObjectAt(1, FEVector3(0, 0, 1))};
        Push(p);
    }
    engine.Render();
    EXPECT_EQ(game.drawn.size(), 40u);
}

}  // namespace
