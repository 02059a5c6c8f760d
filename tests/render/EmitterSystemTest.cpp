// The emitter system: budgets and eviction, the cloud pool across shutdowns,
// emitter libraries and their triggers, and the distance test.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <set>

#include "ParticleVault.h"
#include "core/chunk/bChunkLoader.h"
#include "database/DALManager.h"
#include "lib/ChunkWriter.h"
#include "lib/EmitterLibraryWriter.h"
#include "main/TimeManager.h"
#include "render/RenderConnPackets.h"
#include "support/ThrowingAsserts.h"

namespace {

using ParticleTest::ParticleVault;

// Fixture for tests that work on the one global gEmitterSystem. Group "one" holds a single emitter
// and "two" holds two, so the choice of group decides how much an effect adds to mNumEmitters.
// Libraries loaded by a test live in the fixture's own buffer and are unloaded in TearDown.
class EmitterSystemTest : public ParticleVault {
protected:
    void SetUp() override
    {
        ParticleVault::SetUp();
        Data("puff");
        Group("one", {"puff"});
        Group("two", {"puff", "puff"});
        Load();
    }
    // Sums the three in-use lists and the available list, so a cloud that only moves between lists
    // leaves the total alone. The total changes only when clouds are made or deleted.
    static u32 CloudsHeld()
    {
        const EmitterSystem& s = gEmitterSystem;
        return s.mInUseClouds.mCount + s.mInUseLinkedClouds.mCount + s.mInUseGeometryClouds.mCount +
               s.mAvailableClouds.mCount;
    }
    // The chunk stays alive while its libraries are listed.
    bChunk* LoadLibraries(const EmitterLibraryWriter& libraries)
    {
        ChunkWriter writer;
        libraries.WriteChunk(writer);
        const std::vector<unsigned char>& bytes = writer.GetBuffer();
        // EXPECT_LE records a failure but lets the function go on, so the min in the copy is what
        // keeps an oversized chunk from writing past mChunk. The copy itself is needed because the
        // writer and its buffer die on return.
        EXPECT_LE(bytes.size(), sizeof(mChunk));
        std::memcpy(mChunk, bytes.data(), std::min(bytes.size(), sizeof(mChunk)));
        mLoaded = true;
        bChunk* chunk = reinterpret_cast<bChunk*>(mChunk);
        EXPECT_EQ(EmitterSystem::Loader(chunk), 1);
        return chunk;
    }
    void TearDown() override
    {
        // Unloading comes before the base TearDown and before the fixture is destroyed, since the
        // listed libraries lie inside mChunk. Without mLoaded, tests that load nothing would pass
        // a zeroed chunk here.
        if (mLoaded) EmitterSystem::Unloader(reinterpret_cast<bChunk*>(mChunk));
        ParticleVault::TearDown();
    }
    // The 16-byte alignment matters to the chunk layout: after the 8-byte header come 8 bytes of
    // padding, which puts the library header on a 16-byte boundary.
    alignas(16) unsigned char mChunk[2048] = {};
    bool mLoaded = false;
};

TEST_F(EmitterSystemTest, AProtectedEffectMakesRoomByEvictingWorldEffectsFirst)
{
    const Attrib::Collection* one = Collection("emittergroup", "one");
    const Attrib::Collection* two = Collection("emittergroup", "two");
    std::vector<AcidEffect*> world;
    // Each effect adds one emitter, giving 499. The multiples of 100 (0, 100, 200, 300 and 400)
    // carry the world flag, so five world effects are spread among ordinary ones and the first
    // effect made is one of them.
    for (int i = 0; i < 499; ++i) {
        AcidEffect* e = gEmitterSystem.CreateAcidEffect(one, i % 100 == 0 ? 0x8000000u : 0u);
        ASSERT_NE(e, nullptr) << i;
        if (i % 100 == 0) world.push_back(e);
    }
    ASSERT_EQ(gEmitterSystem.mNumEmitters, 499u);
    ASSERT_EQ(gEmitterSystem.mNumAcidEffects, 499u);
    // Two more emitters would make 501. The refusal must leave the counts as they were, with
    // nothing evicted for an unprotected effect.
    EXPECT_EQ(gEmitterSystem.CreateAcidEffect(two, 0), nullptr) << "over budget, not protected";
    EXPECT_EQ(gEmitterSystem.mNumAcidEffects, 499u);

    // Flag 0x40000 makes the request protected. Evicting one single-emitter effect is enough: 499
    // - 1 + 2 = 500 emitters, and 499 - 1 + 1 = 499 effects.
    AcidEffect* made = gEmitterSystem.CreateAcidEffect(two, 0x40000);
    ASSERT_NE(made, nullptr);
    // One emitter too many: the first world effect went, the others stay.
    EXPECT_EQ(gEmitterSystem.mNumEmitters, 500u);
    EXPECT_EQ(gEmitterSystem.mNumAcidEffects, 499u);
    int worldLeft = 0;
    for (AcidEffect* e = gEmitterSystem.mAcidEffects.GetHead(); e != gEmitterSystem.mAcidEffects.EndOfList();
         e = e->GetNext())
        if ((e->mFlags & 0x8000000) != 0) ++worldLeft;
    EXPECT_EQ(worldLeft, int(world.size()) - 1);
    // Only the address is compared. The effect world[0] pointed to has been deleted by now, so it
    // must not be dereferenced.
    EXPECT_NE(gEmitterSystem.mAcidEffects.GetHead(), world[0]);
}

TEST_F(EmitterSystemTest, TheDefaultCollectionAndUnknownGroupsGiveNoEffect)
{
    EXPECT_EQ(gEmitterSystem.CreateAcidEffect(Collection("emittergroup", "default"), 0), nullptr);
    EXPECT_EQ(gEmitterSystem.CreateAcidEffect(Attrib::StringKey("nothing"), 0), nullptr);
    AcidEffect* e = gEmitterSystem.CreateAcidEffect(Attrib::StringKey("two"), 0x10800000);
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(e->mNumEmitters, 2);
    EXPECT_EQ(e->mFlags, 0x10800000u | 0x18u) << "enabled, emitters built";
}

TEST_F(EmitterSystemTest, InitSetsTheParticleBudgetByLocalRacers)
{
    const struct {
        int racers;
        u32 budget;
    } cases[] = {{1, 4096}, {2, 4096}, {3, 1000}, {4, 300}};
    // Init reads the racer count, so the value has to be set before each call.
    for (const auto& c : cases) {
        gTheDALManager.SetInt(DALManager::kNumLocalRacers, c.racers);
        gEmitterSystem.Init();
        EXPECT_EQ(EmitterSystem::mMaxParticles, c.budget) << c.racers;
    }
    // The DAL manager is global, so the count is put back for the tests that follow.
    gTheDALManager.SetInt(DALManager::kNumLocalRacers, 1);
}

TEST_F(EmitterSystemTest, ShutdownDeletesCloudsInUseAndInitMakesOnePool)
{
    AcidEffect* e = gEmitterSystem.CreateAcidEffect(Attrib::StringKey("one"), 0x20000);
    ASSERT_NE(e, nullptr);
    e->mFlags |= 0x1;
    gEmitterSystem.Update(0.1f);
    // These two checks guard the rest of the test: unless a cloud is really in use here, the zero
    // after KillEverything would say nothing about clouds in use.
    ASSERT_GT(gEmitterSystem.GetNumParticles(), 0u);
    ASSERT_EQ(gEmitterSystem.mInUseClouds.mCount, 1u);
    gEmitterSystem.KillEverything();
    EXPECT_EQ(CloudsHeld(), 0u) << "clouds in use go too";
    EXPECT_EQ(gEmitterSystem.mNumAcidEffects, 0u);
    gEmitterSystem.Init();
    // The second Init finds a full pool and must add nothing; a second pool would double the count
    // checked next.
    gEmitterSystem.Init();
    ASSERT_EQ(CloudsHeld(), AcidParticleCloud::kNumClouds);
    std::set<u32> blocks;
    for (u32 i = 0; i < gEmitterSystem.mAvailableClouds.mCount; ++i)
        blocks.insert(gEmitterSystem.mAvailableClouds.mClouds[i]->mParticleCloudGlobalIndex);
    // A set drops duplicates, so its size reaches kNumClouds only if no two clouds share an index.
    EXPECT_EQ(blocks.size(), size_t(AcidParticleCloud::kNumClouds)) << "each cloud its own position block";
}

TEST_F(EmitterSystemTest, OnlyTheInterestPointsOfTheViewModeCount)
{
    for (int i = 0; i < 4; ++i) gEmitterSystem.mInterestPoints[i] = bVector3(1000.0f * float(i + 1), 0.0f, 0.0f);
    // Each position is 5 units from its own interest point and about 1000 from the next, so within
    // a range of 50 only that one point can accept it.
    const bVector3 nearThird(3000.0f, 5.0f, 0.0f), nearFourth(4000.0f, 5.0f, 0.0f);
    ViewMode::CurrentViewMode = EVIEWMODE_THREEHV;
    EXPECT_TRUE(gEmitterSystem.IsCloseEnough(&nearThird, 50.0f, false, 0.0f));
    EXPECT_FALSE(gEmitterSystem.IsCloseEnough(&nearFourth, 50.0f, false, 0.0f));
    ViewMode::CurrentViewMode = EVIEWMODE_FOURHV;
    EXPECT_TRUE(gEmitterSystem.IsCloseEnough(&nearFourth, 50.0f, false, 0.0f));
    // With the cone: near enough always counts, further only ahead of the camera.
    gEmitterSystem.mInterestVectors[0] = bVector3(1.0f, 0.0f, 0.0f);
    // Seen from the first point at x = 1000 looking along +x, these are 40 behind, 5 behind and 30
    // ahead. All three are within 50, so distance alone would accept them and only the cone can
    // reject the first.
    const bVector3 behind(960.0f, 0.0f, 0.0f), close(995.0f, 0.0f, 0.0f), ahead(1030.0f, 0.0f, 0.0f);
    EXPECT_FALSE(gEmitterSystem.IsCloseEnough(&behind, 50.0f, true, 0.5f));
    EXPECT_TRUE(gEmitterSystem.IsCloseEnough(&close, 50.0f, true, 0.5f));
    EXPECT_TRUE(gEmitterSystem.IsCloseEnough(&ahead, 50.0f, true, 0.5f));
}

TEST_F(EmitterSystemTest, LibrariesPlaceWorldEffects)
{
    EmitterLibraryWriter libraries;
    libraries.Add("one", kAlwaysPresentSection, 1.0e6f, 0.0f, 0.0f);
    libraries.Add("two", 5, 100.0f, 0.0f, 0.0f);
    LoadLibraries(libraries);
    EXPECT_EQ(gEmitterSystem.mNumLibs, 2);
    EmitterLibrary* always = gEmitterSystem.FindLibrary(Attrib::StringHash32("one"));
    ASSERT_NE(always, nullptr);
    ASSERT_NE(always->mGroup, nullptr) << "made at load";
    EXPECT_EQ(always->mGroup->mFlags & 0x8020001u, 0x8020001u);
    // The effect sits a million units out, so a distance test would reject it.
    EXPECT_TRUE(gEmitterSystem.IsCloseEnough(always->mGroup, false, 0.7f)) << "never distance-tested";
    EXPECT_EQ(always->mGroup->mLocalWorld.v3.x, 1.0e6f);

    EmitterLibrary* section = gEmitterSystem.FindLibrary(Attrib::StringHash32("two"));
    EXPECT_EQ(section->mGroup, nullptr) << "waits to be near";
    gEmitterSystem.ServiceWorldEffects();
    ASSERT_NE(section->mGroup, nullptr);
    EXPECT_EQ(section->mGroup->mFlags & 0x8000001u, 0x8000001u);
    // The effect at x = 100 is now 4900 units from the camera. The next service call must both
    // delete it and clear the library's mGroup, which would otherwise dangle.
    ParticleVault::PlaceCamera(5000.0f, 0.0f, 0.0f);
    gEmitterSystem.ServiceWorldEffects();
    EXPECT_EQ(section->mGroup, nullptr) << "deleted when far, and the library told";
}

TEST_F(EmitterSystemTest, TriggersFireOnFreshEntryAndRearmAfterTheirResetTime)
{
    EmitterLibraryWriter libraries;
    libraries.Add("one", 5, 0.0f, 0.0f, 0.0f);
    libraries.AddTrigger(0.0f, 0.0f, 0.0f, 10.0f, 0xFFFF, 2.0f);
    libraries.Add("two", 5, 0.0f, 0.0f, 0.0f);
    libraries.AddTrigger(50.0f, 0.0f, 0.0f, 10.0f, 0, 2.0f);
    LoadLibraries(libraries);
    ASSERT_EQ(gEmitterSystem.mNumTriggers, 2);
    EmitterLibrary* fired[4];
    // With radii of 10, the first point is inside the trigger at the origin, the second is outside
    // both triggers (30 and 20 away), and the third is inside only the trigger with probability 0.
    const bVector3 inside(1.0f, 0.0f, 0.0f), outside(30.0f, 0.0f, 0.0f), never(50.0f, 1.0f, 0.0f);
    EXPECT_EQ(gEmitterSystem.GetAcidEffectsToTrigger(never, fired, 4), 0) << "probability 0";
    EXPECT_EQ(gEmitterSystem.GetAcidEffectsToTrigger(inside, fired, 4), 1);
    WorldFXTrigger* t = gEmitterSystem.mWorldTriggers.GetHead();
    EXPECT_EQ(t->mState, 2);
    t->mState = 1;  // armed again: standing inside still does not fire
    EXPECT_EQ(gEmitterSystem.GetAcidEffectsToTrigger(inside, fired, 4), 0);
    // This call is needed for the next one to fire: the trigger has to see a position outside
    // before a position inside counts as an entry.
    EXPECT_EQ(gEmitterSystem.GetAcidEffectsToTrigger(outside, fired, 4), 0);
    EXPECT_EQ(gEmitterSystem.GetAcidEffectsToTrigger(inside, fired, 4), 1) << "a fresh entry fires";

    // Fired with a live effect it stays fired; once the effect ends it cools down.
    fired[0]->mGroup = gEmitterSystem.CreateAcidEffect(fired[0]->GroupKey, 0xC000000);
    // Ten seconds is well past the 2-second reset time, yet the trigger must stay in state 2
    // because its effect is still alive.
    TimeManager::WorldTimer.SetTime(10.0f);
    gEmitterSystem.UpdateTriggers();
    EXPECT_EQ(t->mState, 2);
    // Subscribing before the delete lets the library hear that its effect is gone; the next
    // UpdateTriggers depends on that to move to state 3.
    fired[0]->mGroup->SubscribeToDeletion(fired[0], &NotifyLibOfDeletion);
    delete fired[0]->mGroup;
    gEmitterSystem.UpdateTriggers();
    EXPECT_EQ(t->mState, 3);
    // Cooling began at time 10 and lasts 2 seconds, so 11.5 is still too early and 12.5 is late
    // enough to arm the trigger again.
    TimeManager::WorldTimer.SetTime(11.5f);
    gEmitterSystem.UpdateTriggers();
    EXPECT_EQ(t->mState, 3) << "within the reset time";
    TimeManager::WorldTimer.SetTime(12.5f);
    gEmitterSystem.UpdateTriggers();
    EXPECT_EQ(t->mState, 1);
    TimeManager::WorldTimer.SetTime(0.0f);
}

TEST_F(EmitterSystemTest, LibraryChunksThatOverrunAreRefusedAndOldImagesAssert)
{
    EmitterLibraryWriter libraries;
    libraries.Add("one", 5, 0.0f, 0.0f, 0.0f);
    libraries.AddTrigger(0.0f, 0.0f, 0.0f, 10.0f, 0xFFFF, 2.0f);
    ChunkWriter writer;
    libraries.WriteChunk(writer);
    std::vector<unsigned char> bytes = writer.GetBuffer();
    // The trigger count claims more than the chunk holds.
    const size_t countAt = 8 + 8 + 16 + 10;  // chunk header, alignment, library header, field
    // Offset 8 + 8 + 16 + 10 = 42 is the trigger count; the chunk holds one trigger and now claims
    // nine.
    bytes[countAt] = 9;
    alignas(16) unsigned char buffer[512] = {};
    ASSERT_LE(bytes.size(), sizeof(buffer));
    std::memcpy(buffer, bytes.data(), bytes.size());
    // Loader still returns 1 for the damaged chunk. The refusal shows in the counts below, and it
    // covers the library as well as its triggers.
    EXPECT_EQ(EmitterSystem::Loader(reinterpret_cast<bChunk*>(buffer)), 1);
    EXPECT_EQ(gEmitterSystem.mNumLibs, 0);
    EXPECT_EQ(gEmitterSystem.mNumTriggers, 0);
    EXPECT_EQ(EmitterSystem::Unloader(reinterpret_cast<bChunk*>(buffer)), 1) << "nothing of it is listed";

    alignas(16) unsigned char old[32] = {};
    reinterpret_cast<bChunk*>(old)->ID = kOldEffectImageChunk;
    // Size leaves out the 8-byte chunk header: 24 + 8 fills the 32-byte buffer.
    reinterpret_cast<bChunk*>(old)->Size = 24;
    ThrowingAsserts throwing;
    try {
        EmitterSystem::Loader(reinterpret_cast<bChunk*>(old));
        ADD_FAILURE() << "an old effect image is accepted";
    } catch (const AssertionThrown& e) {
        EXPECT_NE(std::string(e.what()).find('0'), std::string::npos);
    }
}

TEST_F(EmitterSystemTest, TheFramesRenderServicesStepTheParticles)
{
    AcidEffect* e = gEmitterSystem.CreateAcidEffect(Attrib::StringKey("one"), 0x20000);
    ASSERT_NE(e, nullptr);
    e->mFlags |= 0x1;
    // Starting from zero shows that the particles counted below come from UpdateServices alone, as
    // the test never calls Update itself.
    ASSERT_EQ(gEmitterSystem.GetNumParticles(), 0u);
    RenderConn::UpdateServices(0.1f);
    EXPECT_GT(gEmitterSystem.GetNumParticles(), 0u) << "the effect emitted in the frame's step";
}

}  // namespace
