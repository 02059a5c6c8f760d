// Particle clouds: adding into a full cloud, ageing and compaction, drag,
// the ribbon strip and its colours, and the view bits of particles.
#include <gtest/gtest.h>

#include "ParticleVault.h"
#include "host/gx/GXHostLog.h"
#include "render/particles/EmitterData.h"
#include "support/LayerScope.h"

namespace {

using ParticleTest::ParticleVault;

// Runs particle clouds from gEmitterSystem through adding, updating and drawing, and checks what
// is left in the cloud or in the log of GX calls. The fixture loads three kinds of emitter data,
// and a test looks one up by name and requests a cloud for it. Updating tests step the cloud once
// by this constant; drawing tests place a camera first and clear the log before they count.
constexpr float kCloudStep = 1.0f / 60.0f;  // 17 of 1/1024 s

class ParticleCloudTest : public ParticleVault {
protected:
    void SetUp() override
    {
        ParticleVault::SetUp();
        // One plain kind, one with a drag far too strong for a single step, and one whose
        // particles are linked into a ribbon.
        Data("plain");
        Data("sticky")->SetFloat("Drag", 1000.0f);
        Data("ribbon")->Set("LinkedParticles", 0, ParticleTest::Bytes(true));
        Load();
    }
    EmitterDataAttribWrapper* DataOf(const char* name)
    {
        return gEmitterSystem.GetEmitterData(Collection("emitterdata", name));
    }
    // A cloud of the pool, holding particles of these lives at x = 1, 2, 3 ...
    AcidParticleCloud* Fill(EmitterDataAttribWrapper* data, const std::vector<u16>& lives, u32 flags = 0)
    {
        AcidParticleCloud* cloud = gEmitterSystem.RequestUnusedParticleCloud(data);
        // Positions are kept apart from the particles, so each is written through the slot that
        // AddParticle returns. The lives must fit the cloud, since a full one returns -1, which is
        // no slot. The differing x tells later which particle moved where.
        for (size_t i = 0; i < lives.size(); ++i) {
            EmitterParticle p;
            p.mLife = lives[i];
            p.flags = flags;
            p.SetSizeVariance(1.0f);
            p.SetColorVariance(1.0f);
            const int slot = cloud->AddParticle(p, data);
            cloud->Position(u32(slot)) = ParticlePosition{float(i + 1), 0.0f, 0.0f, 1.0f, 0, 0, 1, 1};
        }
        return cloud;
    }
};

TEST_F(ParticleCloudTest, AFullCloudTakesNoMoreParticles)
{
    EmitterDataAttribWrapper* data = DataOf("plain");
    AcidParticleCloud* cloud = Fill(data, std::vector<u16>(AcidParticleCloud::NUM_PARTICLES_PER_CLOUD, 500));
    EmitterParticle extra;
    // A life unlike the others' 500 would show up below if the refused particle had replaced the
    // last one.
    extra.mLife = 7;
    EXPECT_EQ(cloud->AddParticle(extra, data), -1);
    EXPECT_EQ(cloud->GetNumParticles(), AcidParticleCloud::NUM_PARTICLES_PER_CLOUD);
    EmitterParticle lastOne;
    cloud->GetParticle(AcidParticleCloud::NUM_PARTICLES_PER_CLOUD - 1, &lastOne);
    EXPECT_EQ(lastOne.mLife, 500);
}

TEST_F(ParticleCloudTest, TheDeadDropOutAndTheLivingShiftDownInOrder)
{
    AcidParticleCloud* cloud = Fill(DataOf("plain"), {17, 100, 18, 200});
    // The step takes 17 from each life: 17 reaches 0 and drops out, while 100, 18 and 200 become
    // 83, 1 and 183. Each position must move down together with its particle, hence x = 2, 3, 4.
    cloud->Update(kCloudStep, nullptr);
    ASSERT_EQ(cloud->GetNumParticles(), 3u) << "a life equal to the step ends this step";
    const u16 lives[] = {83, 1, 183};
    const float xs[] = {2.0f, 3.0f, 4.0f};
    for (u32 i = 0; i < 3; ++i) {
        EmitterParticle p;
        cloud->GetParticle(i, &p);
        EXPECT_EQ(p.mLife, lives[i]) << i;
        EXPECT_EQ(cloud->Position(i).x, xs[i]) << i;
    }
}

TEST_F(ParticleCloudTest, StrongDragStopsAParticleRatherThanTurningItRound)
{
    AcidParticleCloud* cloud = Fill(DataOf("sticky"), {1000});
    cloud->Particle(0).mVel = bVector3(10.0f, 0.0f, 0.0f);
    // Drag x step is 1000 / 60, about 16.7, so a plain factor of 1 - 16.7 would throw the particle
    // backwards at about -157. The velocity is held at 0 instead.
    cloud->Update(kCloudStep, nullptr);
    EmitterParticle p;
    cloud->GetParticle(0, &p);
    EXPECT_EQ(p.mVel.x, 0.0f);
    // The move uses the stopped velocity; the old one would have carried the particle to about
    // 1.17.
    EXPECT_EQ(cloud->Position(0).x, 1.0f);
}

TEST_F(ParticleCloudTest, RibbonColoursDoubleTheAlphaAndHoldItAtFull)
{
    // The alpha goes from the top byte to the bottom one, and the other three are halved and
    // reversed. For 0x80402010, 10, 20, 40 become 08, 10, 20, and twice 0x80 is held at 0xFF; 0x64
    // doubles to 0xC8.
    const struct {
        u32 in, out;
    } cases[] = {{0x80402010u, 0x081020FFu}, {0xC8402010u, 0x081020FFu}, {0x64402010u, 0x081020C8u},
                 {0x00FFFFFFu, 0x7F7F7F00u}};
    for (const auto& c : cases) EXPECT_EQ(AcidParticleCloud::rgbatoargb(c.in), c.out) << std::hex << c.in;
}

// Counts the GXBegin calls since the log was last cleared; a whole ribbon strip therefore counts
// as one.
int QuadsDrawn() { return int(GXHostCount("GXBegin")); }

TEST_F(ParticleCloudTest, RibbonsOfTwoDrawAFourVertexStripWithClearEnds)
{
    LayerScope layers;
    PlaceCamera(-10.0f, 0.0f, 0.0f);
    AcidParticleCloud* one = gEmitterSystem.RequestUnusedLinkedParticleCloud(DataOf("ribbon"));
    EmitterParticle p;
    p.mLife = 500;
    p.SetColorVariance(1.0f);
    one->AddParticle(p, DataOf("ribbon"));
    GXHostClearLog();
    one->RenderLinked(View::Get(1));
    EXPECT_EQ(QuadsDrawn(), 0) << "one particle is no ribbon";
    one->AddParticle(p, DataOf("ribbon"));
    one->Position(1).z = 1.0f;
    // The alpha must be above zero before drawing, or the checks for clear ends would prove
    // nothing.
    ASSERT_NE(one->Particle(0).mCurrentColour >> 24, 0u);
    one->RenderLinked(View::Get(1));
    // The log needs no clearing here, as the single particle added no GXBegin to it.
    const int begin = GXHostFind("GXBegin");
    ASSERT_GE(begin, 0);
    EXPECT_EQ(GXHostCalls()[size_t(begin)].args[0], double(GX_TRIANGLESTRIP));
    // Two vertices for each of the two particles.
    EXPECT_EQ(GXHostCalls()[size_t(begin)].args[2], 4.0);
    // Drawing writes the cleared alpha into the particles themselves, and in a ribbon of two both
    // are ends.
    EXPECT_EQ(one->Particle(0).mCurrentColour >> 24, 0u);
    EXPECT_EQ(one->Particle(1).mCurrentColour >> 24, 0u);
}

TEST_F(ParticleCloudTest, AParticleWithViewBitTwoShowsOnlyInViewTwo)
{
    LayerScope layers;
    PlaceCamera(-10.0f, 0.0f, 0.0f, 1);
    PlaceCamera(-10.0f, 0.0f, 0.0f, 2);
    AcidParticleCloud* cloud = Fill(DataOf("plain"), {500, 500}, 0x40);
    // Particle 0 keeps 0x40 and particle 1 has no view bit, so view 1 draws one quad and view 2
    // draws both.
    cloud->Particle(1).flags = 0;
    cloud->Update(kCloudStep, nullptr);  // takes the texture
    for (int view : {1, 2}) {
        GXHostClearLog();
        cloud->Render(View::Get(view));
        EXPECT_EQ(QuadsDrawn(), view == 2 ? 2 : 1) << "view " << view;
    }
}

}  // namespace
