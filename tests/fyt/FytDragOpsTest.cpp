// The drag opcodes with the pointer input: the limits start-drag takes and
// the drop target stop-drag finds.
#include <gtest/gtest.h>

#include "FytPlayerFixture.h"

namespace {

// Answers each external variable query with a new integer 0, whatever name is asked for.
FytValue* DragController(const char*) { return FytInteger::Create(0); }

// Fixture that installs the external variable hook once the player is set up and clears it before
// the player is torn down. The hook is a global, so leaving it set would carry it into later
// tests.
class FytDragOpsTest : public FytPlayerTest {
protected:
    void SetUp() override
    {
        FytPlayerTest::SetUp();
        gFytFuncs.pfnGetExternVariable = DragController;
    }
    void TearDown() override
    {
        gFytFuncs.pfnGetExternVariable = nullptr;
        FytPlayerTest::TearDown();
    }
    // A movie of two overlapping named shapes under a sprite "drag", running the code.
    FytCIH* Show(const std::string& code)
    {
        FytSourceCharacter shape;
        shape.type = FytCharacterType_Shape;
        shape.bounds = {-50, -50, 50, 50};
        // Both shapes are character 1 and cover the same area at depths 1 and 2; the sprite above
        // them at depth 3 is the one dragged.
        Offer("m", Movie({FytSourceFrame{{Place(1, 1, "low"), Place(2, 1, "mid"), Place(3, 2, "drag"), FytDoAction(code)}}},
                         {shape, Sprite({FytSourceFrame{}})}));
        FytLoadAnimation("m", "_level0");
        LinkerUpdate();
        Tick(33);
        return Clip("drag");
    }
};

TEST_F(FytDragOpsTest, StartDragTakesLimitsOnlyWithSevenValues)
{
    FytCIH* drag = Show("Push 0, true, \"drag\"\nStartDragMovie");
    ASSERT_NE(drag, nullptr);
    EXPECT_EQ(Pool()->mpDragMC[0], drag);
    const FytMatrix& d = Pool()->mDragPos[0];
    // With three values pushed there are no limits, which the stored position shows as -9999.
    EXPECT_EQ(d.a, -9999.0f);
    EXPECT_EQ(d.d, -9999.0f);

    FytValue* none = gpUndefinedValue;
    Pool()->mpDragMC[0]->Release();
    Pool()->mpDragMC[0] = none;
    FytLoadAnimation("", "_level0");
    LinkerUpdate();
    RetireMovies();
    // The first four values are the limits left, top, right and bottom, stored in a, b, c and d.
    drag = Show("Push 1, 2, 30, 40, 0, true, \"drag\"\nStartDragMovie");
    const FytMatrix& e = Pool()->mDragPos[0];
    EXPECT_EQ(e.a, 1.0f);
    EXPECT_EQ(e.b, 2.0f);
    EXPECT_EQ(e.c, 30.0f);
    EXPECT_EQ(e.d, 40.0f);
    // The pointer at (100, 100) drags the clip to the bottom-right limits.
    Pool()->AddInput(100, 100, 0);
    // The queued input has to be processed before the drag step can use it. The position 100, 100
    // is then held to 30, 40.
    Pool()->ProcessInputs();
    Pool()->DragMovieClip();
    EXPECT_EQ(drag->GetProceduralProperty(FytProceduralProperty_X), 30.0f);
    EXPECT_EQ(drag->GetProceduralProperty(FytProceduralProperty_Y), 40.0f);
}

TEST_F(FytDragOpsTest, StopDragDropsOnTheNearestClipBelow)
{
    FytCIH* drag = Show("Push 0, true, \"drag\"\nStartDragMovie\nStopDragMovie");
    ASSERT_NE(drag, nullptr);
    // Both shapes lie under the pointer, and the one at depth 2 wins as the nearest below 3.
    EXPECT_STREQ(drag->mszDropTarget.c_str(), "mid");
    EXPECT_FALSE(Pool()->mpDragMC[0]->getIsDefined());
}

}  // namespace
