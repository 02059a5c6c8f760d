// A tyre's traces: skid strength by surface and slide, the effects a
// surface names (dry and wet), their easing and release, the wheel-well ring
// and the restart that clears every skid.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

#include "attrib/VaultTestSupport.h"
#include "cars/TireState.h"
#include "database/DALManager.h"
#include "lib/VaultWriter.h"
#include "main/AttribVaultLoad.h"
#include "render/EmitterSystem.h"
#include "render/eMath.h"
#include "support/DatabaseAside.h"

namespace {

// The fixture writes a small vault of surfaces and one emitter group, loads it, and sets up the
// skid pools and a TireState for each test; TireEffect builds the raw effect records for the
// surfaces. The tests call the tyre's skid, effect, wheel-well and poof methods directly with a
// wheel matrix and read its public members. Skids, the emitter system and the local racer count
// are global, so TearDown resets them before it unloads the vault.
VaultWriter::Element TireEffect(const char* group, float minSpeed, float maxSpeed)
{
    VaultWriter::Element e;
    // The record is laid out by hand as two hashes, a zero word and then the speed range, an order
    // that has to match TireEffectRecord. Bytes beyond these stay zero from the resize.
    const unsigned int words[3] = {Attrib::StringHash32("emittergroup"), Attrib::StringHash32(group), 0};
    const float range[2] = {minSpeed, maxSpeed};
    e.bytes.resize(sizeof(TireEffectRecord));
    std::memcpy(e.bytes.data(), words, sizeof(words));
    std::memcpy(e.bytes.data() + sizeof(words), range, sizeof(range));
    return e;
}

// Surfaces "asphalt", "oilslick" and "slick" (made from the oil slick); the
// asphalt slides with dry and wet smoke.
class TireStateTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        VaultWriter::VaultBuilder db("db");
        db.AddDatabase();
        db.AddClass("simsurface");
        VaultWriter::CollectionBuilder* asphalt = db.AddCollection("simsurface", "asphalt");
        asphalt->Set("TireSlideEffects", 0, TireEffect("smoke_dry", 5.0f, 15.0f));
        // Entry 0 is the dry effect and entry 1 the wet one; the burn effect has a single entry,
        // which must serve both.
        asphalt->Set("TireSlideEffects", 1, TireEffect("smoke_wet", 0.0f, 0.0f));
        asphalt->Set("TireBurnEffect", 0, TireEffect("burn", 0.0f, 0.0f));
        db.AddCollection("simsurface", "oilslick");
        db.AddCollection("simsurface", "slick", "oilslick");
        db.AddClass("emittergroup");
        db.AddCollection("emittergroup", "pickup_gather_poof");
        std::vector<uint8_t> pack = VaultWriter::BuildVaultPack({&db});
        vault = LoadAttributeVaultFromPack("TEST.BIN", "db", pack.data(), static_cast<unsigned int>(pack.size()));
        ASSERT_NE(vault, nullptr);
        InitClans();
        InitSkids(64);
        gTheDALManager.SetInt(DALManager::kNumLocalRacers, 1);
        eIdentity(&wheel);
        tyre = std::make_unique<TireState>();
    }
    void TearDown() override
    {
        // The tyre goes first, while the skids it may point to still exist, and the vault goes
        // last.
        tyre.reset();
        DeleteAllSkids();
        CloseSkids();
        CloseClans();
        gEmitterSystem.Shutdown();  // lets go of the effect records it keeps
        gTheDALManager.SetInt(DALManager::kNumLocalRacers, 1);
        // vault is still null if loading failed, because the assertion then left SetUp early and
        // TearDown runs all the same.
        if (vault != nullptr) VaultTest::UnloadVault("db", vault, true);
    }
    static SimSurface Surface(const char* name)
    {
        return SimSurface(Attrib::FindCollection(Attrib::Gen::simsurface::ClassKey(), Attrib::StringToKey(name)));
    }
    // The strength of the mark one skid leaves, or -1 for none.
    float Skid(const char* surface, const bVector3& slip, float intensity)
    {
        // Ending the old strip and clearing the pointer makes DoSkids start a new set, so segment
        // 0 is the mark of this call, and a call that leaves no mark shows as null.
        tyre->KillSkids();
        tyre->mSkidMaker.pSkidSet = nullptr;
        tyre->SetSurface(Surface(surface));
        tyre->DoSkids(0.24f, &slip, &wheel, intensity, true, -1);
        const SkidSet* set = tyre->mSkidMaker.pSkidSet;
        return set != nullptr ? set->SkidSegments[0].Intensity / 255.0f : -1.0f;
    }

    DatabaseAside aside;
    Attrib::Vault* vault = nullptr;
    std::unique_ptr<TireState> tyre;
    bMatrix4 wheel;  // the tyre's axis along y
};

// With the wheel at identity, the y part of the slip runs across the tyre, and the mark is that
// part times the intensity: slip (0.6, 0.8) at 0.5 gives 0.8 * 0.5 = 0.4. Straight ahead the
// product is 0, yet asphalt still gets a mark of 0.3.
TEST_F(TireStateTest, SkidStrengthFollowsTheSlideAcrossTheTyre)
{
    const struct {
        const char* surface;
        bVector3 slip;
        float intensity, strength;
    } cases[] = {
        {"oilslick", bVector3(1.0f, 0.0f, 0.0f), 0.5f, 1.0f},   // regardless of the slide
        {"slick", bVector3(1.0f, 0.0f, 0.0f), 0.5f, 1.0f},      // made from the oil slick
        {"asphalt", bVector3(0.0f, 1.0f, 0.0f), 0.8f, 0.8f},    // straight across
        {"asphalt", bVector3(0.6f, 0.8f, 0.0f), 0.5f, 0.4f},
        {"asphalt", bVector3(1.0f, 0.0f, 0.0f), 0.9f, 0.3f},    // sliding ahead: the least mark
        {"asphalt", bVector3(0.0f, 1.0f, 0.0f), 0.05f, -1.0f},  // under the threshold
    };
    // Strength is stored in steps of 1/255, so the comparison allows two of them.
    for (const auto& c : cases)
        EXPECT_NEAR(Skid(c.surface, c.slip, c.intensity), c.strength, 2.0f / 255.0f)
            << c.surface << " " << c.intensity;

    gTheDALManager.SetInt(DALManager::kNumLocalRacers, 3);
    EXPECT_EQ(Skid("asphalt", bVector3(0.0f, 1.0f, 0.0f), 0.8f), -1.0f) << "three local racers leave none";
}

TEST_F(TireStateTest, TheRainAloneSelectsTheSurfacesWetEffects)
{
    const SimSurface asphalt = Surface("asphalt");
    tyre->UpdateWorld(nullptr, false, false, asphalt);
    EXPECT_EQ(tyre->mSkidFX.mEmitterKey, Attrib::StringHash32("smoke_dry"));
    EXPECT_FLOAT_EQ(tyre->mSkidFX.mMinVel, 5.0f);
    EXPECT_EQ(tyre->mBurnFX.mEmitterKey, Attrib::StringHash32("burn"));
    EXPECT_EQ(tyre->mSlipFX.mEmitterKey, 0u) << "the surface has none";
    tyre->UpdateWorld(nullptr, true, false, asphalt);
    EXPECT_EQ(tyre->mSkidFX.mEmitterKey, Attrib::StringHash32("smoke_wet"));
    EXPECT_EQ(tyre->mBurnFX.mEmitterKey, Attrib::StringHash32("burn")) << "one entry serves wet and dry";
    tyre->UpdateWorld(nullptr, true, false, Surface("oilslick"));
    EXPECT_EQ(tyre->mSkidFX.mEmitterKey, 0u);
}

TEST_F(TireStateTest, EffectsEaseByAQuarterAndRampWithSpeed)
{
    TireState::Effect ramp;
    ramp.Set(1, 5.0f, 15.0f);
    EXPECT_EQ(ramp.SpeedRamp(4.0f), 0.0f);
    EXPECT_FLOAT_EQ(ramp.SpeedRamp(10.0f), 0.5f);
    EXPECT_EQ(ramp.SpeedRamp(30.0f), 1.0f);
    // With equal limits the range has no width to divide by, so the effect must switch straight to
    // full strength at that speed.
    ramp.Set(1, 5.0f, 5.0f);
    EXPECT_EQ(ramp.SpeedRamp(5.0f), 1.0f) << "a step where they meet";

    tyre->SetSurface(Surface("asphalt"));
    // The emitter groups are not in the database: the effects stay off
    // without a word, and their strength eases all the same.
    tyre->DoFX(0.016f, 15.0f, nullptr, &wheel, 1.0f, 0.0f, 0.0f, true, false, true);
    // Each call closes a quarter of the gap to 1: 0 becomes 0.25, then 0.25 + 0.75 * 0.25 =
    // 0.4375. Speed 15 is the top of the asphalt's dry range, so the ramp does not lower the
    // target.
    EXPECT_FLOAT_EQ(tyre->mSkidFX.mIntensity, 0.25f);
    EXPECT_EQ(tyre->mSkidFX.mGroup, nullptr);
    tyre->DoFX(0.016f, 15.0f, nullptr, &wheel, 1.0f, 0.0f, 0.0f, true, false, true);
    EXPECT_FLOAT_EQ(tyre->mSkidFX.mIntensity, 0.4375f);
    EXPECT_FLOAT_EQ(tyre->mSkidFXHard.mIntensity, 0.4375f) << "a full skid darkens it";
    tyre->DoFX(0.016f, 15.0f, nullptr, &wheel, 1.0f, 0.0f, 0.0f, false, false, true);
    EXPECT_LT(tyre->mSkidFX.mIntensity, 0.4375f) << "off the ground it dies away";
    // Losing a quarter forty times would still leave a few millionths, so reaching exactly 0 needs
    // the easing to snap to its target when close.
    for (int i = 0; i < 40; ++i) tyre->DoFX(0.016f, 15.0f, nullptr, &wheel, 0.0f, 0.0f, 0.0f, true, false, true);
    EXPECT_EQ(tyre->mSkidFX.mIntensity, 0.0f);
}

TEST_F(TireStateTest, TheWheelWellRingFollowsTheWheelAndPushesWithItsSpin)
{
    bVector3 ring[TireState::kNumForceFieldPoints];
    for (int k = 0; k < TireState::kNumForceFieldPoints; ++k) ring[k] = bVector3(float(k), 0.0f, 0.0f);
    tyre->mTireLocalForceFieldSpline = ring;
    wheel.v3 = bVector4(10.0f, 2.0f, 0.5f, 1.0f);
    tyre->UpdateWheelWellForces(&wheel, -25.0f);
    // Point 3 is (3, 0, 0) in the ring plus the wheel's position (10, 2, 0.5). The force below
    // drops the sign of the spin: 25 * 0.08 = 2.
    EXPECT_FLOAT_EQ(tyre->mWheelWellForceField.mPoint[3].x, 13.0f);
    EXPECT_FLOAT_EQ(tyre->mWheelWellForceField.mPoint[3].y, 2.0f);
    EXPECT_FLOAT_EQ(tyre->mWheelWellForceField.mForce, 2.0f) << "0.08 of the spin";
}

// The pick-up poof: one effect at the wheel, however often it is asked for
// while it plays, let go once the particle system is done with it.
TEST_F(TireStateTest, APoofPlaysOnceAtTheWheelUntilTheParticlesAreDone)
{
    const unsigned int before = gEmitterSystem.mNumAcidEffects;
    wheel.v3 = bVector4(3.0f, -1.0f, 0.4f, 1.0f);
    tyre->UpdatePoof(0.016f, &wheel, false);
    EXPECT_EQ(tyre->mWheelPoofFX, nullptr) << "not asked";
    tyre->UpdatePoof(0.016f, &wheel, true);
    AcidEffect* poof = tyre->mWheelPoofFX;
    ASSERT_NE(poof, nullptr);
    EXPECT_EQ(poof->mGroupKey, Attrib::StringHash32("pickup_gather_poof"));
    EXPECT_FLOAT_EQ(poof->mLocalWorld.v3.x, 3.0f);
    wheel.v3.x = 4.0f;
    tyre->UpdatePoof(0.016f, &wheel, true);
    EXPECT_EQ(tyre->mWheelPoofFX, poof) << "asked again while it plays";
    EXPECT_FLOAT_EQ(poof->mLocalWorld.v3.x, 4.0f) << "it follows the wheel";
    EXPECT_EQ(gEmitterSystem.mNumAcidEffects, before + 1);
    // The update that finishes the effect also clears the tyre's pointer, without another
    // UpdatePoof. The local poof is not read after this.
    gEmitterSystem.Update(0.016f);  // a poof without emitters is done at once
    EXPECT_EQ(tyre->mWheelPoofFX, nullptr);
    EXPECT_EQ(gEmitterSystem.mNumAcidEffects, before);
}

TEST_F(TireStateTest, ARestartClearsEverySkidAndEndsEveryStrip)
{
    TireState other;
    tyre->SetSurface(Surface("asphalt"));
    other.SetSurface(Surface("asphalt"));
    const bVector3 across(0.0f, 1.0f, 0.0f);
    tyre->DoSkids(0.24f, &across, &wheel, 1.0f, true, -1);
    other.DoSkids(0.24f, &across, &wheel, 1.0f, true, -1);
    ASSERT_NE(tyre->mSkidMaker.pSkidSet, nullptr);
    EXPECT_EQ(SkidSetCounter, 2u);
    // The call names no tyre, so it has to reach both; a skid maker that kept its pointer would
    // still refer to a set that is gone.
    TireState::KillSkidsOnRaceRestart();
    EXPECT_EQ(SkidSetCounter, 0u);
    EXPECT_EQ(tyre->mSkidMaker.pSkidSet, nullptr);
    EXPECT_EQ(other.mSkidMaker.pSkidSet, nullptr);
}

}  // namespace
