// The world-takeover flag of the player car: on while the leading player
// paints the world, held for a while after, never in a drag race; and the
// layer the flag drives, heard while the car leads.
#include <gtest/gtest.h>

#include <cstring>

#include "../audio/TrelTestSupport.h"
#include "sound/carsfx/SfxObj_Colortake.h"
#include "sound/gen/ControlInterfaces.h"

#include "core/com/UCOM.h"
#include "sound/sfxctl/SFXCTL_Jitter.h"
#include "support/RunningRace.h"
#include "support/StubPlayer.h"
#include "tests/sound/ControllerFixture.h"
#include "world/CustomWorld.h"

namespace {

// The Object base supplies the instance handle that the fixture stores in the car, and IsPlayer is
// overridden so that the body behind that handle counts as the player's.
struct PlayerThing : UCOM::Object, Stubs::StubSimable {
    PlayerThing() : UCOM::Object(1), Stubs::StubSimable(this) {}
    bool IsPlayer() const override { return true; }
};

struct ColortakeControllerTest : carsound::ControllerFixture {
    // Binds the car by hand instead of through Wire, so the controller gets no mixer block here.
    // The handle and the rank are in place before SetupSFX and InitSFX run.
    ColortakeControllerTest()
    {
        mCar.mHandle = mThing.GetInstanceHandle();
        mCar.mSmoothedRanking = 1;
        mState.m_pCar = &mCar;
        mTake.SetupSFX(&mState);  // as the car state sets its controllers up
        mTake.InitSFX();
    }
    // The world is a singleton that outlives the test, so a painting flag left on would leak into
    // the next one.
    ~ColortakeControllerTest() override { CustomWorld::Instance()->mIsPainting = false; }
    // Runs one frame of 0.5 s and returns the flag after it. Both conditions are set before the
    // update, which reads them; rank 1 is the lead and 2 stands for having lost it.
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
        // Leading and painting are both true, so the race type alone keeps the flag off. The block
        // ends the drag race before the circuit race begins.
        RunningRace drag("drag");
        EXPECT_FALSE(Frame(true, true));
    }
    RunningRace circuit("circuit");
    EXPECT_FALSE(Frame(true, false)) << "leading without painting";
    EXPECT_FALSE(Frame(false, true)) << "painting without the lead";
    EXPECT_TRUE(Frame(true, true));
    // Frames of 0.5 s against a hold of 1 s.
    EXPECT_TRUE(Frame(false, true)) << "lost the lead: held";
    // The second frame brings the time since the last painting to 0.5 + 0.5 = 1 s, and reaching
    // the hold is enough to end it.
    EXPECT_FALSE(Frame(false, true)) << "the hold ran out";

    EXPECT_TRUE(Frame(true, true));
    EXPECT_TRUE(Frame(false, true));
    EXPECT_TRUE(Frame(true, true)) << "regained before the hold ran out: on throughout";
    // Had the earlier hold carried on, its remaining 0.5 s would run out in this frame and the
    // flag would be off.
    EXPECT_TRUE(Frame(false, false)) << "a new hold from the last stop";
    EXPECT_FALSE(Frame(false, false));
}

// The layer over the engine project, with the flag's controller attached.
struct ColortakeLayerTest : ColortakeControllerTest {
    ColortakeLayerTest()
    {
        // The static handle may still point into an image of an earlier test, so it is cleared
        // along with the system.
        Trel::System::HostReset();
        Trel::System::SetAllocator(&heap);
        Trel::System::Init();
        Trel::gCAR_imposeHandle.mpPrivate = nullptr;
        const std::vector<unsigned char> bytes = TrelImageWriter::FromProject("ENGINES_QUMS2").Write();
        // Words rather than bytes give the image 4-byte alignment. The size rounds up, so 10 bytes
        // take 3 words, while Subscribe still gets the exact byte count.
        image.resize((bytes.size() + 3) / 4);
        std::memcpy(image.data(), bytes.data(), bytes.size());
        Trel::System::Subscribe(image.data(), uint32_t(bytes.size()), "engines");
        std::memset(outputs, 0, sizeof outputs);
        io.SetDMixOutputPtr(outputs);
        layer.m_pDMixIO = &io;
        EXPECT_EQ(layer.GetController(0), 24);
        EXPECT_EQ(layer.GetController(1), -1);
        layer.AttachController(&mTake);
        // Outputs 0..4: volume, its change, imposing and engine volumes, overlay.
        for (int n = 0; n < 5; ++n) {
            // Two 16-bit outputs share an int, the even one in the low half: output 3 puts 4000 in
            // the high half of outputs[1].
            uint32_t& w = reinterpret_cast<uint32_t&>(outputs[n / 2]);
            const uint32_t v = 1000u * uint32_t(n + 1);
            w = n & 1 ? (w & 0xFFFFu) | v << 16 : (w & 0xFFFF0000u) | v;
        }
    }
    // The layer lets its sound go while the system still runs, and the system is reset before the
    // image and heap members are destroyed.
    ~ColortakeLayerTest() override
    {
        layer.Destroy();
        Trel::System::HostReset();
    }

    trel_test::CountingHeap heap;
    std::vector<uint32_t> image;
    int outputs[16];
    Morvex::DMixIO io;
    zyl::Audio::SfxObj_Colortake layer;
};

TEST_F(ColortakeLayerTest, TheLayerPlaysWhileTheCarLeadsAndStartsAfreshOnANewLead)
{
    RunningRace circuit("circuit");
    Frame(true, true);
    layer.ProcessUpdate();
    ASSERT_NE(layer.mpImposeSfx, nullptr);
    const Trel::CAR_imposeStruct& d = layer.mpImposeSfx->mData;
    EXPECT_EQ(d.volume, 1000);
    EXPECT_EQ(d.volume_delta, 2000);
    EXPECT_EQ(d.volume_impose, 3000);
    EXPECT_EQ(d.volume_engine, 4000);
    EXPECT_EQ(d.overlay, 5000);
    EXPECT_EQ(d.impose, 1);
    EXPECT_EQ(d.id, 0);
    EXPECT_EQ(d.amount, 50);
    EXPECT_EQ(heap.live, 2) << "the wrapper and its instance";

    Frame(false, true);  // lost the lead; the imposing flag is still held
    layer.ProcessUpdate();
    EXPECT_EQ(layer.mpImposeSfx, nullptr) << "deleted at once";
    EXPECT_EQ(heap.live, 0);

    const int made = heap.count;
    // Nobody paints now, yet the layer comes back: the lead alone creates it, and painting only
    // sets its impose value.
    Frame(true, false);
    layer.ProcessUpdate();
    ASSERT_NE(layer.mpImposeSfx, nullptr);
    EXPECT_GT(heap.count, made) << "a new layer";
    EXPECT_EQ(layer.mpImposeSfx->mData.amount, 50);
}

}  // namespace
