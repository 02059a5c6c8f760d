// Truck sounds: the gear-change and stopping hisses, and the whoosh of a
// trailer crossing a player's path or driving alongside.
#include <gtest/gtest.h>

#include "sound/carsfx/CARSFX_TruckWoosh.h"
#include "sound/carsfx/SFXObj_TruckFX.h"
#include "sound/sfxctl/SFXCTL_3DObjPos.h"
#include "tests/sound/CheapCarFixture.h"

namespace {

constexpr unsigned int kTrailerId = 0x7A11;

struct TruckSoundTest : cheapcar::CheapCarTest {
    void SetUp() override
    {
        CheapCarTest::SetUp();
        car.mContext = Sound::CONTEXT_TRACTOR;
        car.mAttributes = Attrib::Gen::pvehicle(Attrib::StringHash32("truck"), 0);
        Bind(hiss, state);
        Bind(woosh, state);
        woosh.AttachController(&positioner);
    }
    void ReleaseObjects() override
    {
        hiss.Destroy();
        woosh.Destroy();
        car.mAttributes = Attrib::Gen::pvehicle();
    }
    // One frame at `mph` with the brake at `brake`; true when a hiss started.
    bool Frame(float mph, float brake)
    {
        Trel::FX_TRUCK_FX* before = hiss.m_pTruckFX;
        car.mVel0 = bVector3(mph * cheapcar::kMetresPerSecondPerMph, 0.0f, 0.0f);
        car.mBrake = brake;
        hiss.UpdateParams(0.016f);
        car.mDriveline.mGearShiftFlag = 0;
        return hiss.m_pTruckFX != nullptr && hiss.m_pTruckFX != before;
    }
    // The sound module ends the hiss; the object lets it go on its next update.
    void FinishHiss()
    {
        module.FinishNewest();
        hiss.ProcessUpdate();
        ASSERT_EQ(hiss.m_pTruckFX, nullptr);
    }

    ZubTruck state;
    SFXCTL_3DTrailerPos positioner;
    SFXObj_TruckFX hiss;
    CARSFX_TruckWoosh woosh;
};

TEST_F(TruckSoundTest, ATruckStoppingUnderBrakingHissesOnceUntilItMovesAndStopsAgain)
{
    EXPECT_FALSE(Frame(5.0f, 0.6f)) << "rolling: the stop mark of a new truck clears";
    ASSERT_TRUE(Frame(0.5f, 0.6f));
    EXPECT_LT(hiss.m_pTruckFX->mData.id, 2) << "a stop hiss";
    EXPECT_TRUE(hiss.m_bStopped);
    FinishHiss();
    EXPECT_FALSE(Frame(0.0f, 0.6f));
    EXPECT_FALSE(Frame(0.0f, 1.0f));
    // Moving off and stopping again hisses again; stopping without braking does not.
    EXPECT_FALSE(Frame(8.0f, 0.0f));
    EXPECT_FALSE(hiss.m_bStopped);
    EXPECT_FALSE(Frame(0.5f, 0.4f)) << "the brake at 0.4 is not braking";
    EXPECT_FALSE(Frame(8.0f, 0.0f));
    car.mEBrake = 1.0f;
    EXPECT_TRUE(Frame(0.5f, 0.0f)) << "the hand brake counts";
}

TEST_F(TruckSoundTest, AGearChangeHissesButNotOverAHissStillPlaying)
{
    car.mDriveline.mGearShiftFlag = 1;
    ASSERT_TRUE(Frame(20.0f, 0.0f));
    Trel::FX_TRUCK_FX* first = hiss.m_pTruckFX;
    EXPECT_GE(first->mData.id, 2);
    EXPECT_LE(first->mData.id, 5);
    const size_t voices = module.voices.size();
    car.mDriveline.mGearShiftFlag = 1;
    EXPECT_FALSE(Frame(25.0f, 0.0f));
    EXPECT_EQ(hiss.m_pTruckFX, first);
    EXPECT_EQ(module.voices.size(), voices) << "nothing new was started";

    // It follows the mixer while it plays, then goes.
    SetOutput(1, 12000);
    hiss.ProcessUpdate();
    EXPECT_EQ(first->mData.volume, 12000);
    FinishHiss();
    car.mDriveline.mGearShiftFlag = 1;
    EXPECT_TRUE(Frame(30.0f, 0.0f));
}

TEST_F(TruckSoundTest, AHissTheSoundModuleDoesNotTakeIsDroppedAndTriedAgain)
{
    module.take = false;
    EXPECT_FALSE(Frame(5.0f, 0.6f));
    const int live = heap.live;
    EXPECT_FALSE(Frame(0.5f, 0.6f));
    EXPECT_EQ(hiss.m_pTruckFX, nullptr);
    EXPECT_FALSE(hiss.m_bStopped);
    EXPECT_EQ(heap.live, live) << "the refused instance was released";
    module.take = true;
    EXPECT_TRUE(Frame(0.4f, 0.6f)) << "the stop was not counted, so it is heard now";
}

struct TrailerWhooshTest : TruckSoundTest {
    void SetUp() override
    {
        TruckSoundTest::SetUp();
        WorldConn::InitServices();
        mBody = WorldConn::_Server->LockID(kTrailerId);
        car.mTrailerID = kTrailerId;
        state.t_CurTime = 5.0f;
        woosh.InitSFX();
    }
    void TearDown() override
    {
        woosh.Detach();
        WorldConn::_Server->UnlockID(kTrailerId);
        WorldConn::RestoreServices();
        TruckSoundTest::TearDown();
    }
    void PlaceTrailer(float x, float y) { mBody->matrix.v3 = bVector4(x, y, 0.0f, 1.0f); }

    WorldConn::Server::Body* mBody = nullptr;
};

TEST_F(TrailerWhooshTest, ATrailerCrossingAheadWhooshesWithTheTrucksTypeOneAlongsideAsACar)
{
    // The truck drives along +x; its trailer is 15 m behind it, next to the player.
    car.mVel0 = bVector3(20.0f, 0.0f, 0.0f);
    PlaceTrailer(-15.0f, 0.0f);
    const struct {
        float headingX, headingY;
        bVector3 velocity;
        int first, last;  // the splices the type's block allows
        int crossing;     // mixer input 7
    } cases[] = {
        {0.0f, 1.0f, bVector3(0.0f, 20.0f, 0.0f), 12, 15, 32767},   // crossing: the lamppost block
        {0.1f, 1.0f, bVector3(0.0f, 20.0f, 0.0f), 12, 15, 32767},   // |cos| just under 0.2
        {1.0f, 0.0f, bVector3(50.0f, 0.0f, 0.0f), 78, 86, 0},       // alongside: a car
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.headingX << ", " << c.headingY);
        woosh.Destroy();
        state.t_CurTime += 3.0f;
        player.mMatrix.v0 = bVector4(c.headingX, c.headingY, 0.0f, 0.0f);
        player.mVel0 = c.velocity;
        PlacePlayer(-15.0f, 5.0f);  // 5 m from the trailer, 20 m from the truck
        woosh.UpdateParams(0.016f);
        ASSERT_NE(woosh.m_DriveByWoosh, nullptr);
        const int index = splices.IndexOf(woosh.m_DriveByWoosh);
        EXPECT_GE(index, c.first);
        EXPECT_LE(index, c.last);
        EXPECT_EQ(inputs[7], c.crossing);
    }
    EXPECT_FLOAT_EQ(woosh.m_vTrailerPos.x, -15.0f);
    EXPECT_EQ(positioner.m_pV3ObjPos, &woosh.m_vTrailerPos) << "heard from the trailer";
}

TEST_F(TrailerWhooshTest, OnlyAPlayerNearTheTrailerIsWhooshed)
{
    car.mVel0 = bVector3(20.0f, 0.0f, 0.0f);
    PlaceTrailer(-15.0f, 0.0f);
    player.mVel0 = bVector3(0.0f, 20.0f, 0.0f);
    PlacePlayer(0.0f, 2.0f);  // beside the tractor, 15 m from the trailer
    woosh.UpdateParams(0.016f);
    EXPECT_EQ(woosh.m_DriveByWoosh, nullptr);
    // A truck whose trailer is not in the world whooshes where it last was.
    car.mTrailerID = 0;
    PlaceTrailer(0.0f, 0.0f);
    PlacePlayer(-15.0f, 2.0f);
    woosh.UpdateParams(0.016f);
    EXPECT_NE(woosh.m_DriveByWoosh, nullptr);
}

}  // namespace
