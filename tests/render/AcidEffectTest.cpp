// Particle effects and spawning: emitter timing, the path of a moving
// effect, the rate accumulator, lives, intensities, the particle budget and
// ribbons that outgrow their cloud.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "ParticleVault.h"

namespace {

using ParticleTest::ParticleVault;

// The tests build emitter data and groups in a vault, create effects from them through the global
// gEmitterSystem, step it with Update and read the resulting counts, clouds and positions. SetUp
// writes the data sets that the test bodies refer to by name, and Make turns a group name into a
// live effect. The emitter system is shared state, so tests that run several cases kill everything
// and initialise it again between them. Expected numbers follow from rate times time: at 60 frames
// a second, half a second is 30 updates.
constexpr float kEffectFrame = 1.0f / 60.0f;

class AcidEffectTest : public ParticleVault {
protected:
    void SetUp() override
    {
        // The base fixture is set up before any collection is added, and Load() comes last, once
        // every collection and group has been filled in.
        ParticleVault::SetUp();
        Data("steady")->SetFloat("OnCycle", 0.5f);
        VaultWriter::CollectionBuilder* once = Data("once");
        once->SetFloat("OnCycle", 0.5f);
        once->Set("OneShot", 0, ParticleTest::Bytes(true));
        Data("slow")->SetFloat("EmissionRate", 2.0f);
        Data("old")->SetFloat("Life", 100.0f);
        Data("busy")->SetFloat("EmissionRate", 1200.0f);
        VaultWriter::CollectionBuilder* ribbon = Data("ribbon");
        ribbon->SetFloat("EmissionRate", 80000.0f);
        ribbon->SetFloat("Life", 10.0f);
        ribbon->Set("LinkedParticles", 0, ParticleTest::Bytes(true));
        // Each data set gets a group of the same name holding just that emitter, so a test can
        // pass one name to Make.
        for (const char* name : {"steady", "once", "slow", "old", "busy", "ribbon"}) Group(name, {name});
        // This group reuses the "steady" emitter and adds an intensity range of 0.5 to 1.0, so a
        // difference in spawning comes from the range and not from the emitter.
        VaultWriter::CollectionBuilder* dim = Group("dim", {"steady"});
        dim->Set("IntensityRanges", 0, ParticleTest::Bytes(UMath::Vector2{0.5f, 1.0f}));
        Load();
    }
    // An effect the system updates, always near enough.
    AcidEffect* Make(const char* group)
    {
        AcidEffect* e = gEmitterSystem.CreateAcidEffect(Attrib::StringKey(group), 0x20000);
        // A fatal ASSERT needs a function returning void, so this is an EXPECT and the null check
        // below guards the flag write.
        EXPECT_NE(e, nullptr) << group;
        if (e != nullptr) e->mFlags |= 0x1;
        return e;
    }
    static AcidEmitter* First(AcidEffect* e) { return e->mEmitters.GetHead(); }
};

TEST_F(AcidEffectTest, AnOnCycleWithoutOffCycleRunsOnAndAOneShotEnds)
{
    AcidEffect* steady = Make("steady");
    Make("once");
    int updates = 0;
    // The limit of 120 updates, two seconds, ends the loop even if the one-shot effect is never
    // removed.
    while (gEmitterSystem.mNumAcidEffects == 2 && updates < 120) {
        gEmitterSystem.Update(kEffectFrame);
        ++updates;
    }
    EXPECT_NEAR(updates, 30, 1) << "half a second of emitting, then removed";
    ASSERT_EQ(gEmitterSystem.mNumAcidEffects, 1u);
    EXPECT_EQ(gEmitterSystem.mAcidEffects.GetHead(), steady);
    EXPECT_EQ(First(steady)->mControl.mState, ECS_ON) << "no off cycle: on for good";
}

TEST_F(AcidEffectTest, MoveToSpreadsTheFirstEmittersParticlesAlongThePath)
{
    // The same two placements are run with MoveTo and with a second SetLocalWorld: the first
    // spreads the births between them, the second puts them all at the end.
    for (bool move : {true, false}) {
        AcidEffect* e = Make("steady");
        const bMatrix4 start = At(0.0f, 0.0f, 0.0f), end = At(10.0f, 0.0f, 0.0f);
        e->SetLocalWorld(&start);
        if (move) e->MoveTo(&end);
        else e->SetLocalWorld(&end);
        gEmitterSystem.Update(0.1f);
        AcidParticleCloud* cloud = First(e)->mCurrentlyAttachedCloud;
        ASSERT_NE(cloud, nullptr);
        ASSERT_EQ(cloud->GetNumParticles(), 6u);
        // Both start values lie far outside the 0 to 10 path, so the first particle replaces them.
        float lo = 1e9f, hi = -1e9f;
        for (u32 i = 0; i < 6; ++i) {
            lo = std::min(lo, cloud->Position(i).x);
            hi = std::max(hi, cloud->Position(i).x);
        }
        if (move) {
            EXPECT_NEAR(lo, 0.0f, 1e-4f) << "the last lands on the previous position";
            // Six particles over a path of 10 are 10/6 apart, so the one nearest the end sits at
            // 8.333 and not at 10.
            EXPECT_NEAR(hi, 10.0f - 10.0f / 6.0f, 1e-3f);
        } else {
            EXPECT_EQ(lo, 10.0f);
            EXPECT_EQ(hi, 10.0f);
        }
        gEmitterSystem.KillEverything();
        gEmitterSystem.Init();
    }
}

TEST_F(AcidEffectTest, TwoParticlesASecondComeAboutEveryThirtyFrames)
{
    AcidEffect* e = Make("slow");
    std::vector<int> births;
    u16 seen = 0;
    for (int frame = 1; frame <= 95; ++frame) {
        gEmitterSystem.Update(kEffectFrame);
        // mNumParticles counts births, not live particles, so a change marks a frame with a new
        // particle.
        if (First(e)->mNumParticles != seen) {
            seen = First(e)->mNumParticles;
            births.push_back(frame);
        }
    }
    ASSERT_EQ(births.size(), 3u);
    // Two a second is one every 30 frames. The gaps are compared, so the frame of the first birth
    // doesn't matter.
    EXPECT_NEAR(births[1] - births[0], 30, 1);
    EXPECT_NEAR(births[2] - births[1], 30, 1);
}

TEST_F(AcidEffectTest, LivesAreCutAtSixtySecondsAndAnimatedCellsFollowTheGrid)
{
    AcidEffect* e = Make("old");
    gEmitterSystem.Update(0.1f);
    EmitterParticle p;
    First(e)->mCurrentlyAttachedCloud->GetParticle(0, &p);
    // Life is stored in 1/1024 second: the 100 seconds in the data would be 102400, and the cut at
    // 60 gives 61440.
    EXPECT_EQ(p.mLife, 60 * 1024);
    float u0 = 0.0f, v0 = 0.0f, u1 = 1.0f, v1 = 1.0f;
    // Cell 5 of a 4x4 grid is column 1, row 1 (5 % 4 and 5 / 4), so each axis runs from 0.25 to
    // 0.5.
    GetAnimatedUVs(ANIMATE_PARTICLE_4x4, 5, u0, v0, u1, v1);
    EXPECT_FLOAT_EQ(u0, 0.25f);
    EXPECT_FLOAT_EQ(v0, 0.25f);
    EXPECT_FLOAT_EQ(u1, 0.5f);
    EXPECT_FLOAT_EQ(v1, 0.5f);
}

TEST_F(AcidEffectTest, NoIntensityOrTooLittleSpawnsNothing)
{
    const struct {
        const char* group;
        float intensity;
        bool spawns;
    } cases[] = {{"steady", 0.0f, false}, {"dim", 0.4f, false}, {"dim", 0.6f, true}, {"steady", 0.4f, true}};
    for (const auto& c : cases) {
        AcidEffect* e = Make(c.group);
        e->mIntensity = c.intensity;
        gEmitterSystem.Update(0.1f);
        EXPECT_EQ(First(e)->mNumParticles > 0, c.spawns) << c.group << " at " << c.intensity;
        gEmitterSystem.KillEverything();
        gEmitterSystem.Init();
    }
}

TEST_F(AcidEffectTest, SpawningStopsAtTheBudgetAndResumesAsParticlesDie)
{
    EmitterSystem::mMaxParticles = 10;
    AcidEffect* e = Make("busy");
    // 1200 a second asks for 20 particles in this frame, twice the budget of 10.
    gEmitterSystem.Update(kEffectFrame);
    EXPECT_EQ(gEmitterSystem.GetNumParticles(), 10u);
    const u32 seed = First(e)->mRandomSeed;
    gEmitterSystem.Update(kEffectFrame);
    EXPECT_EQ(gEmitterSystem.GetNumParticles(), 10u);
    EXPECT_EQ(First(e)->mRandomSeed, seed) << "a frame cut short keeps the seed";
    for (int i = 0; i < 70; ++i) gEmitterSystem.Update(kEffectFrame);  // the first ones die after a second
    EXPECT_EQ(gEmitterSystem.GetNumParticles(), 10u);
    // The live total stays at 10, while the emitter's own count goes on rising with each birth.
    EXPECT_GT(First(e)->mNumParticles, 10) << "new particles came as old ones died";
}

TEST_F(AcidEffectTest, ARibbonCarriesOnInANewCloudWhenItsCloudIsFull)
{
    AcidEffect* e = Make("ribbon");
    const bMatrix4 start = At(0.0f, 0.0f, 0.0f), end = At(100.0f, 0.0f, 0.0f);
    e->SetLocalWorld(&start);
    e->MoveTo(&end);
    ASSERT_EQ(gEmitterSystem.mAvailableClouds.mCount, AcidParticleCloud::kNumClouds);
    // The cloud is noted before the update, because afterwards the emitter is attached to a later
    // one.
    AcidParticleCloud* first = gEmitterSystem.mAvailableClouds.mClouds[0];
    gEmitterSystem.Update(kEffectFrame);  // more than one cloud holds
    AcidParticleCloud* next = First(e)->mCurrentlyAttachedCloud;
    ASSERT_NE(next, nullptr);
    ASSERT_NE(next, first);
    EXPECT_EQ(first->GetReferenceCount(), 0u) << "the full cloud was let go";
    // Particle 0, particle 1 and the head are checked below, so they have to be three different
    // particles.
    ASSERT_GE(next->GetNumParticles(), 3u);
    const ParticlePosition& last = first->Position(AcidParticleCloud::NUM_PARTICLES_PER_CLOUD - 1);
    EXPECT_EQ(next->Position(0).x, last.x) << "the full cloud's last particle, copied";
    EXPECT_NEAR(next->Position(1).x - last.x, -0.001f, 1e-5f) << "a hair further along the ribbon";
    EXPECT_EQ(next->Position(next->GetNumParticles() - 1).x, 100.0f) << "the head follows the emitter";
}

}  // namespace
