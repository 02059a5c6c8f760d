// The world-takeover flag of the player car: on while the leading player
// paints the world, held for a while after, never in a drag race.
#include <gtest/gtest.h>

#include "core/com/UCOM.h"
#include "sound/sfxctl/SFXCTL_Jitter.h"
#include "support/RunningRace.h"
#include "support/StubPlayer.h"
#include "tests/sound/ControllerFixture.h"
#include "world/CustomWorld.h"

namespace {

struct PlayerThing : UCOM::Object, Stubs::StubSimable {
    PlayerThing() : UCOM::Object(1), Stubs::StubSimable(this) {}
    bool IsPlayer() const override { return true; }
};

struct ColortakeControllerTest : carsound::ControllerFixture {
    ColortakeControllerTest()
    {
        mCar.mHandle = mThing.GetInstanceHandle();
        mCar.mSmoothedRanking = 1;
        mState.m_pCar = &mCar;
        mTake.m_pStateBase = &mState;
        mTake.InitSFX();
    }
    ~ColortakeControllerTest() override { CustomWorld::Instance()->mIsPainting = false; }
    bool Frame(bool leading, bool painting)
    {
        mCar.mSmoothedRanking = leading ? 1 : 2;
        CustomWorld::Instance()->mIsPainting = painting;
        mTake.UpdateParams(0.5f);
        return mTake.mbIsImposing;
    }

    PlayerThing mThing;
    zyl::Audio::SFXCTL_Colortake mTake;
};

TEST_F(ColortakeControllerTest, TheLeadersPaintingHoldsOnForTheDelayAndNeverInADragRace)
{
    {
        RunningRace drag("drag");
        EXPECT_FALSE(Frame(true, true));
    }
    RunningRace circuit("circuit");
    EXPECT_FALSE(Frame(true, false)) << "leading without painting";
    EXPECT_FALSE(Frame(false, true)) << "painting without the lead";
    EXPECT_TRUE(Frame(true, true));
    // Frames of 0.5 s against a hold of 1 s.
    EXPECT_TRUE(Frame(false, true)) << "lost the lead: held";
    EXPECT_FALSE(Frame(false, true)) << "the hold ran out";

    EXPECT_TRUE(Frame(true, true));
    EXPECT_TRUE(Frame(false, true));
    EXPECT_TRUE(Frame(true, true)) << "regained before the hold ran out: on throughout";
    EXPECT_TRUE(Frame(false, false)) << "a new hold from the last stop";
    EXPECT_FALSE(Frame(false, false));
}

}  // namespace
