// Tests of loading vault packs through the game file layer from a disc
// folder: a writer-made pack, a missing file, the demo disc's own sources
// with their controller configurations, and exports in the wrong order.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <string>
#include <vector>

#include "lib/VaultWriter.h"
#include "VaultTestSupport.h"
#include "attrib/AttribHash.h"
#include "attrib/AttribSupport.h"
#include "attrib/Database.h"
#include "attrib/ExportPolicies.h"
#include "attrib/gen/AttribGen.h"
#include "attrib/gen/AttribSupport.h"
#include "core/Korb.hpp"
#include "core/hash/bStringHash.h"
#include "host/dvd/DVD.h"
#include "host/os/OS.h"
#include "support/AITuning.h"
#include "support/DiscFileLayer.h"
#include "support/ThrowingAsserts.h"
#include "main/AttribVaultLoad.h"
#include "platform/PlenkThread.h"
#include "platform/file/PlenkFileSys.h"
#include "platform/input/ActionNames.h"
#include "platform/input/ActionQueue.h"
#include "platform/input/GameDevice.h"
#include "platform/input/IOModule.h"
#include "platform/input/InputMapping.h"

namespace fs = std::filesystem;

namespace {

using Attrib::StringHash32;

// The demo disc's source folder (data/demo), found from this file's path or
// the test program's, whichever leads to it.
fs::path FindDemoSource()
{
    std::vector<fs::path> starts;
    std::error_code ec;
    fs::path source(__FILE__);
    if (source.is_relative()) source = fs::current_path(ec) / source;
    starts.push_back(source.parent_path());
    starts.push_back(fs::read_symlink("/proc/self/exe", ec).parent_path());
    starts.push_back(fs::current_path(ec));
    for (fs::path dir : starts) {
        for (; !dir.empty(); dir = dir.parent_path()) {
            if (fs::exists(dir / "data" / "demo" / "attrib" / "ATTRIBUTES.json", ec)) return dir / "data" / "demo";
            if (dir == dir.parent_path()) break;
        }
    }
    return {};
}

// A small database vault: two classes, a parent and a child collection.
std::vector<uint8_t> MakeDbPack()
{
    VaultWriter::VaultBuilder db("db");
    db.AddDatabase();
    db.AddClass("engine");
    db.AddClass("system");
    db.AddCollection("engine", "base")->SetFloat("IDLE", 850.0f);
    db.AddCollection("engine", "v8", "base")->SetFloat("MAX_RPM", 8000.0f);
    db.AddCollection("system", "default")->SetUInt("SimSubSystems", StringHash32("World"), 0);
    return VaultWriter::BuildVaultPack({&db});
}

void WriteFile(const fs::path& path, const std::vector<uint8_t>& bytes)
{
    fs::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()),
                                                static_cast<std::streamsize>(bytes.size()));
}

class VaultDisc : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        char tmpl[] = "/tmp/zyl-vault-XXXXXX";
        sDir = mkdtemp(tmpl);
        const fs::path disc = sDir / "disc";
        WriteFile(disc / "GLOBAL" / "ATTRIBUTES.BIN", MakeDbPack());
        sDemoSource = FindDemoSource();
        // The demo packs as the disc maker builds them, under DEMO.
        sDemoBuilt = !sDemoSource.empty() && VaultWriter::BuildAttributeVaults(sDemoSource, (disc / "DEMO").string());
        MountDiscFileLayer(disc.c_str());
    }
    static void TearDownTestSuite()
    {
        UnmountDiscFileLayer();
        fs::remove_all(sDir);
    }
    void TearDown() override { bAssertFailFunction = mSavedSink; }

    static fs::path sDir;
    static fs::path sDemoSource;
    static bool sDemoBuilt;
    bAssertFailFunctionType mSavedSink = bAssertFailFunction;
};
fs::path VaultDisc::sDir;
fs::path VaultDisc::sDemoSource;
bool VaultDisc::sDemoBuilt = false;

TEST_F(VaultDisc, GlobalPackLoadsThroughTheGameFileLayer)
{
    Attrib::Vault* vault = InitializeSingleAttributeVault("GLOBAL\\ATTRIBUTES.BIN", "db");
    ASSERT_NE(vault, nullptr);
    ASSERT_NE(Attrib::Database::sThis, nullptr);
    Attrib::Collection* v8 = Attrib::FindCollection(Attrib::Gen::engine::ClassKey(), StringHash32("v8"));
    ASSERT_NE(v8, nullptr);
    EXPECT_EQ(Attrib::Gen::engine(v8, 0).MAX_RPM(), 8000.0f);
    EXPECT_EQ(Attrib::Gen::engine(v8, 0).GetParent(), StringHash32("base"));
    EXPECT_NE(Attrib::FindCollection(Attrib::Gen::system::ClassKey(), StringHash32("default")), nullptr);
    EXPECT_EQ(Attrib::FindCollection(Attrib::Gen::engine::ClassKey(), StringHash32("v6")), nullptr);
    // Data errors about its records name the file it came in.
    EXPECT_STREQ(Attrib::GetVaultFileName(Attrib::GetCollectionSource(v8)), "GLOBAL\\ATTRIBUTES.BIN");
    VaultTest::UnloadVault("db", vault, true);
    EXPECT_EQ(Attrib::Database::sThis, nullptr);
}

TEST_F(VaultDisc, MissingPackIsAnErrorNamingTheFile)
{
    const std::string failure = FailureOf([] { InitializeSingleAttributeVault("GLOBAL\\NOVAULT.BIN", "db"); });
    EXPECT_NE(failure.find("data error in GLOBAL\\NOVAULT.BIN: "), std::string::npos) << failure;
    EXPECT_EQ(Attrib::Database::sThis, nullptr) << "a failed load makes no database";
}

// The demo disc's two vaults: the global one, then the front end's on top.
TEST_F(VaultDisc, DemoSourcesBuildAndLoad)
{
    ASSERT_FALSE(sDemoSource.empty()) << "data/demo not found from " << __FILE__;
    ASSERT_TRUE(sDemoBuilt);
    Attrib::Vault* db = InitializeSingleAttributeVault("DEMO\\GLOBAL\\ATTRIBUTES.BIN", "db");
    Attrib::Vault* fe = InitializeSingleAttributeVault("DEMO\\GLOBAL\\FE_ATTRIB.BIN", "frontend");
    ASSERT_NE(db, nullptr);
    ASSERT_NE(fe, nullptr);
    {
        Attrib::Gen::system sys(StringHash32("default"), 0);
        ASSERT_TRUE(sys.IsValid());
        // The sub-systems the race's simulation starts, every one registered.
        const char* const subSystems[] = {"CameraAI", "VehicleSystem", "RigidBody", "World", "WRoadNetwork", "SceneryModel"};
        ASSERT_EQ(sys.Num_SimSubSystems(), std::size(subSystems));
        for (unsigned int i = 0; i < std::size(subSystems); ++i)
            EXPECT_EQ(sys.SimSubSystems(i), StringHash32(subSystems[i])) << subSystems[i];
        for (const char* surface : {"null", "unknown", "reset"}) {
            Attrib::Gen::simsurface s(StringHash32(surface), 0);
            EXPECT_TRUE(s.IsValid()) << surface;
        }
        EXPECT_EQ(Attrib::Gen::simsurface(StringHash32("reset"), 0).GetParent(), StringHash32("null"));
        EXPECT_NE(Attrib::FindCollection(Attrib::Gen::controller::ClassKey(), StringHash32("default")), nullptr);
        Attrib::Collection* feConfig = Attrib::FindCollection(Attrib::Gen::controller::ClassKey(), 0x82D21520u);
        ASSERT_NE(feConfig, nullptr) << "the front end's queues use the configuration \"fe\"";
        EXPECT_TRUE(Attrib::IsSourceVault(feConfig, fe));

        // The front end's text scramble is tuned, so demo screens scramble their flagged labels.
        const Attrib::Gen::frontend_sfx scramble(0xFE0D474Fu, 0);
        ASSERT_TRUE(scramble.IsValid());
        EXPECT_GT(scramble.string_randomizer_total_frames(), 0);
        EXPECT_GT(scramble.string_randomizer_frame_length(), 0.0f);
        // The menu sounds answer the pad messages the packaged screens send to the sound hook.
        const Attrib::Gen::frontend_sfx menuSounds(0xC831160Au, 0);
        for (const char* message : {"PAD_ACCEPT", "PAD_BACK", "PAD_UP", "PAD_DOWN"}) {
            bool mapped = false;
            for (unsigned int i = 0; i < menuSounds.Num_QumsSoundMapping() && !mapped; ++i) {
                const FESoundMapping& row = menuSounds.QumsSoundMapping(i);
                mapped = row.mSoundName.GetHash32() == bStringHash(message) && row.mIsEnabled;
            }
            EXPECT_TRUE(mapped) << message << " plays no menu sound";
        }

        // The draft tuning is the AI tests' own, so tests that load both read one table.
        const Attrib::Gen::aidraft draft(StringHash32("default"), 0);
        ASSERT_TRUE(draft.IsValid());
        EXPECT_FLOAT_EQ(draft.NOS_THRESHOLD(), AITuning::kDraftNosThreshold);
        EXPECT_FLOAT_EQ(draft.MIN_TARGET_SPEED(), AITuning::kDraftMinTargetMph);
        EXPECT_FLOAT_EQ(draft.FOLLOW_DISTANCE(), 5.0f);
        EXPECT_FLOAT_EQ(draft.SKILL_CHECK_DELAY(), AITuning::kDraftSkillCheckCap);
        EXPECT_FLOAT_EQ(draft.RETRY_DELAY(), AITuning::kDraftRetryDelay);

        // The team race's scoring tables are found by their bare keys: one
        // score per finishing place, best first.
        const struct {
            unsigned int key;
            unsigned int places;
        } tables[] = {{0x54756a53u, 4}, {0xb629a797u, 6}, {0x0f2d4c44u, 8}};
        for (const auto& t : tables) {
            const Attrib::Gen::gamemode mode(t.key, 0);
            ASSERT_TRUE(mode.IsValid()) << std::hex << t.key;
            ASSERT_EQ(mode.Num_PositionScores(), t.places) << std::hex << t.key;
            for (unsigned int i = 1; i < t.places; ++i)
                EXPECT_GT(mode.PositionScores(i - 1), mode.PositionScores(i)) << std::hex << t.key << " " << i;
        }

        // Pick-ups: every kind has its own collection under its lower-case
        // name, the shared settings sit in "default", and the random draw
        // reads its weights from the first record of "generic".
        const Attrib::Gen::pickups shared(StringHash32("default"), 0);
        ASSERT_TRUE(shared.IsValid());
        EXPECT_GT(shared.PickupRespawnDelay(), 0.0f);
        EXPECT_GT(shared.GatherSquareRadius(), 0.0f);
        EXPECT_FALSE(shared.DisableAllPickups());
        for (const char* kind : {"Nitro", "OilSlick", "OffRoadTire", "Rocket", "Virus", "EMP", "WarpSpeed",
                                 "SmokeVision", "LongRangeRocket", "Repair", "ProtectiveShell", "HeatOpponents",
                                 "LoseHeat", "CameraJammer", "Random"})
            EXPECT_TRUE(Attrib::Gen::pickups(Attrib::StringToLowerCaseKey(kind), 0).IsValid()) << kind;
        const Attrib::Gen::pickups shell(StringHash32("protectiveshell"), 0);
        EXPECT_GT(shell.ShieldDuration(), 0.0f);
        EXPECT_GT(Attrib::Gen::pickups(StringHash32("repair"), 0).RepairAmount(), 0.0f);
        const Attrib::Gen::pickups_factor factor(StringHash32("generic"), 0);
        ASSERT_TRUE(factor.IsValid());
        ASSERT_EQ(factor.Num_PickupsProbability(), 1u);
        EXPECT_GT(factor.PickupsProbability(0).ProbPickupNitro, 0.0f);
        EXPECT_FLOAT_EQ(factor.PickupsProbability(0).ProbPickupCameraJammer, 0.0f) << "no box exists for it";
        EXPECT_GT(Attrib::Gen::nos(StringHash32("nos_warpspeed"), 0).WarpSpeedDuration(), 0.0f);
        // The attacking kinds find their effects: the rocket's trail and
        // impact, the EMP pulse, the oil fumes and the smoke cloud.
        for (const char* effect : {"pickup_projectile_smoke_skull", "pickup_impact_skull", "pickup_emp_trigger",
                                   "pickup_oil_fume", "pickup_smokevision"})
            EXPECT_NE(Attrib::FindCollection(StringHash32("emittergroup"), StringHash32(effect)), nullptr) << effect;

        // Every car's suspension finds the boost shake by its bare key; the
        // second float of its layout is the speed nitrous shakes below.
        const Attrib::Gen::camerashake boost(0x300d31e3u, 0);
        ASSERT_TRUE(boost.IsValid());
        EXPECT_GT(static_cast<const float*>(boost.GetLayoutPointer())[1], 0.0f);
        // The police helicopter the cop manager spawns by name.
        const Attrib::Gen::pvehicle heli(StringHash32("copheli"), 0);
        ASSERT_TRUE(heli.IsValid());
        EXPECT_EQ(heli.VehicleClass(), StringHash32("CHOPPER"));

        // The demo cars' collision effects: each contact kind names an effect
        // of the demo for any surface over a range of its measure.
        const Attrib::Gen::pvehicle car(StringHash32("mkestrel8"), 0);
        const struct {
            const char* contact;
            unsigned int count;
            const EffectLinkageRecord& first;
        } contacts[] = {{"OnHitWorld", car.Num_OnHitWorld(), car.OnHitWorld(0)},
                        {"OnScrapeWorld", car.Num_OnScrapeWorld(), car.OnScrapeWorld(0)},
                        {"OnHitObject", car.Num_OnHitObject(), car.OnHitObject(0)},
                        {"OnScrapeObject", car.Num_OnScrapeObject(), car.OnScrapeObject(0)}};
        for (const auto& c : contacts) {
            ASSERT_EQ(c.count, 1u) << c.contact;
            EXPECT_EQ(c.first.mSurface.GetCollectionKey(), StringHash32("default")) << c.contact;
            EXPECT_EQ(c.first.mEffect.GetClassKey(), StringHash32("effects")) << c.contact;
            const Attrib::Gen::effects effect(c.first.mEffect.GetCollectionKey(), 0);
            ASSERT_TRUE(effect.IsValid()) << c.contact;
            EXPECT_NE(Attrib::FindCollection(StringHash32("emittergroup"), effect.emittergroup().GetCollectionKey()),
                      nullptr) << c.contact;
            EXPECT_LT(c.first.mMinSpeed, c.first.mMaxSpeed) << c.contact;
        }

        // The road's tyre effects: each array of the asphalt names an emitter
        // group whose emitters fade their particles out over their life and
        // draw a named texture; the pick-up gather poof is one short burst.
        const Attrib::Gen::simsurface asphalt(StringHash32("asphalt"), 0);
        const struct {
            const char* array;
            unsigned int count;
            const TireEffectRecord& first;
        } tyres[] = {{"TireBurnEffect", asphalt.Num_TireBurnEffect(), asphalt.TireBurnEffect(0)},
                     {"TireSlipEffects", asphalt.Num_TireSlipEffects(), asphalt.TireSlipEffects(0)},
                     {"TireSlideEffects", asphalt.Num_TireSlideEffects(), asphalt.TireSlideEffects(0)},
                     {"TireSlideEffectsDark", asphalt.Num_TireSlideEffectsDark(), asphalt.TireSlideEffectsDark(0)}};
        std::vector<unsigned int> groups;
        for (const auto& t : tyres) {
            ASSERT_EQ(t.count, 1u) << t.array;
            groups.push_back(t.first.mEmitter.GetCollectionKey());
        }
        groups.push_back(StringHash32("pickup_gather_poof"));
        for (unsigned int key : groups) {
            const Attrib::Gen::emittergroup group(key, 0);
            ASSERT_TRUE(group.IsValid()) << std::hex << key;
            ASSERT_EQ(group.Num_Emitters(), 1u) << std::hex << key;
            EXPECT_GT(group.FarClip(), 0.0f) << std::hex << key;
            const Attrib::Gen::emitterdata emitter(group.Emitters(0).GetCollection(), 0);
            ASSERT_TRUE(emitter.IsValid()) << std::hex << key;
            EXPECT_GT(emitter.EmissionRate(), 0.0f) << std::hex << key;
            EXPECT_GT(emitter.Life(), 0.0f) << std::hex << key;
            // Stored last first: born opaque (the first key, last stored), dying clear.
            const EmitterColourKeys& colours = emitter.ColourKeys();
            EXPECT_GT(colours.Keys[3] & 0xFFu, 0u) << std::hex << key;
            EXPECT_EQ(colours.Keys[0] & 0xFFu, 0u) << std::hex << key;
            EXPECT_TRUE(emitter.TextureName() == bStringHash("FX_SMOKE") || emitter.TextureName() == bStringHash("FX_SPARKLE"))
                << std::hex << key;
        }
        const Attrib::Gen::emittergroup poof(StringHash32("pickup_gather_poof"), 0);
        EXPECT_TRUE(poof.StartOnGather());
        EXPECT_GT(poof.poof_duration(), 0.0f);
        const Attrib::Gen::emitterdata burst(poof.Emitters(0).GetCollection(), 0);
        EXPECT_TRUE(burst.OneShot());
        EXPECT_GT(burst.OnCycle(), 0.0f) << "a one-shot ends after its on-time";
        EXPECT_FALSE(burst.RandomDelay()) << "a random delay would draw on the game's numbers";

        // The nitrous look: a trail that lives, fades and wobbles by its
        // curves, and the colours written as packed hex.
        const Attrib::Gen::nosfx nitrous(StringHash32("default"), 0);
        ASSERT_TRUE(nitrous.IsValid());
        EXPECT_GT(nitrous.SegmentLifeTime(), 0.0f);
        EXPECT_GT(nitrous.BaseWidth(), 0.0f);
        EXPECT_FLOAT_EQ(nitrous.AlphaCurve().GetValue(0.0f), 1.0f);
        EXPECT_FLOAT_EQ(nitrous.AlphaCurve().GetValue(1.0f), 0.0f);
        EXPECT_FLOAT_EQ(nitrous.WobbleCurve().GetValue(1.0f), 1.0f);
        EXPECT_EQ(nitrous.FlameColour(), 0x602008FFu);
        EXPECT_EQ(nitrous.BoostColour(), 0x3080FFFFu);

        // The camera's hit push and vibration are shaped by their knots: a
        // quarter of the way in they have left their starting value.
        const Attrib::Gen::cameraimpact impact(StringHash32("default"), 0);
        const Attrib::Gen::cameravibration vibration(StringHash32("default"), 0);
        for (const Curve* curve : {&impact.EyePush(), &vibration.SpeedAmplitude(), &vibration.TerrainAmplitude()}) {
            ASSERT_GE(curve->X.mLength, 3u);
            const float quarter = curve->xMin + 0.25f * (curve->xMax - curve->xMin);
            EXPECT_GT(curve->GetValue(quarter), curve->GetValue(curve->xMin) + 0.05f);
        }

        // The pursuit levels are the AI tests' own: police models, siren, light bar and sight.
        for (int l = 0; l < AITuning::kPursuitLevels; ++l) {
            const Attrib::Gen::pursuitlevels level(StringHash32(("level" + std::to_string(l)).c_str()), 0);
            ASSERT_TRUE(level.IsValid()) << l;
            EXPECT_FLOAT_EQ(level.EntryHeat(), AITuning::kEntryHeat[l]) << l;
            EXPECT_EQ(level.SirenState(), AITuning::kSirenState[l]) << l;
            EXPECT_EQ(level.LightsOn(), AITuning::kLightsOn[l]) << l;
            float farRange = 0.0f;
            EXPECT_TRUE(level.SightRangeFar(farRange)) << l;
            EXPECT_FLOAT_EQ(farRange, AITuning::kSightRangeFar[l]) << l;
            EXPECT_FLOAT_EQ(level.SightRangeNear(), AITuning::kSightRangeNear[l]) << l;
            const auto& cops = AITuning::Cops()[l];
            ASSERT_EQ(level.Num_cops(), cops.size()) << l;
            for (unsigned int i = 0; i < cops.size(); ++i) {
                EXPECT_STREQ(level.cops(i).CopType.GetString(), cops[i].type) << l << " " << i;
                EXPECT_EQ(level.cops(i).CopType.GetHash32(), StringHash32(cops[i].type)) << l << " " << i;
                EXPECT_EQ(level.cops(i).Count, cops[i].count) << l << " " << i;
            }
        }
    }
    VaultTest::UnloadVault("frontend", fe, false);
    VaultTest::UnloadVault("db", db, true);
    EXPECT_EQ(Attrib::Database::sThis, nullptr);
}

// Every action the demo controller configurations name is an action the
// game knows, on a scalar the console controller has: the action queues
// build one rule for each.
TEST_F(VaultDisc, DemoControllerConfigurationsBindThroughTheActionQueue)
{
    ASSERT_TRUE(sDemoBuilt);
    Attrib::Vault* db = InitializeSingleAttributeVault("DEMO\\GLOBAL\\ATTRIBUTES.BIN", "db");
    Attrib::Vault* fe = InitializeSingleAttributeVault("DEMO\\GLOBAL\\FE_ATTRIB.BIN", "frontend");
    constexpr int kPort = 4;  // the first remote
    GameDevice device(0, -1, true, false, false, false);
    device.Initialize();
    IOModule* io = GetIOModule();
    const int savedCount = io->fNumDevices;
    InputDevice* const savedDevice = io->fDevices[kPort];
    io->fNumDevices = 12;
    io->fDevices[kPort] = &device;

    struct Expected {
        ActionID action;
        const char* scalar;
    };
    auto check = [&](unsigned long config, const std::vector<Expected>& expected) {
        ActionQueue queue(kPort, config, "VaultTest", false);
        ASSERT_NE(queue.mMappings, nullptr);
        const InputMapping::EntryList& entries = queue.mMappings->mEntries;
        ASSERT_EQ(entries.size(), expected.size()) << "every configured action binds";
        // The rules come in the vault's order, not the source's.
        std::vector<std::pair<int, unsigned int>> bound, wanted;
        for (size_t i = 0; i < expected.size(); ++i) {
            DeviceScalar* scalar = device.GetDeviceScalar(entries[i].DeviceScalarIndex);
            ASSERT_NE(scalar, nullptr);
            bound.emplace_back(static_cast<int>(entries[i].Action), scalar->fName.GetValue());
            wanted.emplace_back(static_cast<int>(expected[i].action), StringHash32(expected[i].scalar));
        }
        std::sort(bound.begin(), bound.end());
        std::sort(wanted.begin(), wanted.end());
        EXPECT_EQ(bound, wanted);
    };
    check(StringHash32("default"), {{GAMEACTION_STEERLEFT, "RC_ROLL_L"}, {GAMEACTION_STEERRIGHT, "RC_ROLL_R"}});
    check(StringHash32("drive_wiimote_wheel"),
          {{GAMEACTION_STEERLEFT, "RC_ROLL_L"}, {GAMEACTION_STEERRIGHT, "RC_ROLL_R"}, {GAMEACTION_GAS, "RC_2"},
           {GAMEACTION_PRESSPICKUP, "RC_DOUBLE_A"}, {GAMEACTION_RELEASEPICKUP, "RC_DOUBLE_A"},
           {GAMEACTION_BRAKE, "RC_1"}, {GAMEACTION_HANDBRAKE, "RC_B"}, {GAMEACTION_NOS, "RC_A"},
           {GAMEACTION_RESET, "RC_MINUS"}, {CAMERAACTION_CHANGE, "RC_D"}, {CAMERAACTION_LOOKBACK, "RC_U"}});
    // The menus: the remote's buttons, the classic controller's and the pad's
    // (their L and R the triggers).
    check(0x82D21520u, {{FRONTENDACTION_UP, "RC_U"},          {FRONTENDACTION_UP, "NGC_DPAD_U"},
                        {FRONTENDACTION_UP, "WNGC_DPAD_U"},   {FRONTENDACTION_DOWN, "RC_D"},
                        {FRONTENDACTION_DOWN, "NGC_DPAD_D"},  {FRONTENDACTION_DOWN, "WNGC_DPAD_D"},
                        {FRONTENDACTION_ACCEPT, "RC_A"},      {FRONTENDACTION_ACCEPT, "NGC_A"},
                        {FRONTENDACTION_ACCEPT, "WNGC_A"},    {FRONTENDACTION_LEFT, "RC_L"},
                        {FRONTENDACTION_LEFT, "NGC_DPAD_L"},  {FRONTENDACTION_LEFT, "WNGC_DPAD_L"},
                        {FRONTENDACTION_RIGHT, "RC_R"},       {FRONTENDACTION_RIGHT, "NGC_DPAD_R"},
                        {FRONTENDACTION_RIGHT, "WNGC_DPAD_R"}, {FRONTENDACTION_CANCEL, "RC_B"},
                        {FRONTENDACTION_CANCEL, "NGC_B"},     {FRONTENDACTION_CANCEL, "WNGC_B"},
                        {FRONTENDACTION_CANCEL_ALT, "RC_1"},  {FRONTENDACTION_CANCEL_ALT, "NGC_Y"},
                        {FRONTENDACTION_START, "RC_PLUS"},    {FRONTENDACTION_START, "NGC_PLUS"},
                        {FRONTENDACTION_START, "WNGC_START"}, {FRONTENDACTION_BUTTON0, "RC_2"},
                        {FRONTENDACTION_BUTTON0, "NGC_X"},    {FRONTENDACTION_BUTTON3, "RC_MINUS"},
                        {FRONTENDACTION_BUTTON3, "NGC_MINUS"}, {FRONTENDACTION_LTRIGGER, "NGC_L"},
                        {FRONTENDACTION_LTRIGGER, "WNGC_L"},  {FRONTENDACTION_RTRIGGER, "NC_Z"},
                        {FRONTENDACTION_RTRIGGER, "NGC_R"},
                        {FRONTENDACTION_RTRIGGER, "WNGC_R"}});

    io->fDevices[kPort] = savedDevice;
    io->fNumDevices = savedCount;
    VaultTest::UnloadVault("frontend", fe, false);
    VaultTest::UnloadVault("db", db, true);
}

// Collection exports placed before their class's export find no class and
// create nothing; the class itself is still created.
TEST(VaultExportOrder, CollectionBeforeItsClassCreatesNothing)
{
    std::vector<uint8_t> pack = MakeDbPack();
    uint32_t vltOffset = 0;
    std::memcpy(&vltOffset, pack.data() + 16 + 16, 4);
    uint32_t vltSize = 0;
    std::memcpy(&vltSize, pack.data() + 16 + 8, 4);
    // Find the export table and put the collections right after the database.
    unsigned int at = vltOffset;
    Attrib::ExportEntry* entries = nullptr;
    unsigned int count = 0;
    while (at + 8 <= vltOffset + vltSize) {
        uint32_t header[3];
        std::memcpy(header, pack.data() + at, 12);
        if (header[0] == Attrib::kVaultChunk_ExpN) {
            entries = reinterpret_cast<Attrib::ExportEntry*>(pack.data() + at + 12);
            count = header[2];
            break;
        }
        at += header[1];
    }
    ASSERT_NE(entries, nullptr);
    auto rank = [](const Attrib::ExportEntry& e) {
        return e.mType == Attrib::kDatabaseLoadDataType ? 0 : e.mType == Attrib::kCollectionLoadDataType ? 1 : 2;
    };
    std::stable_sort(entries, entries + count,
                     [&](const Attrib::ExportEntry& a, const Attrib::ExportEntry& b) { return rank(a) < rank(b); });
    ASSERT_EQ(entries[count - 1].mType, Attrib::kClassLoadDataType);

    Attrib::Vault* vault =
        LoadAttributeVaultFromPack("ORDER.BIN", "db", pack.data(), static_cast<unsigned int>(pack.size()));
    ASSERT_NE(vault, nullptr);
    ASSERT_NE(Attrib::Database::sThis, nullptr);
    Attrib::Class* engine = Attrib::Database::sThis->GetClass(Attrib::Gen::engine::ClassKey());
    ASSERT_NE(engine, nullptr);
    EXPECT_EQ(engine->GetFirstCollection(), 0u);
    EXPECT_EQ(Attrib::FindCollection(Attrib::Gen::engine::ClassKey(), StringHash32("base")), nullptr);
    EXPECT_EQ(Attrib::FindCollection(Attrib::Gen::system::ClassKey(), StringHash32("default")), nullptr);
    VaultTest::UnloadVault("db", vault, true);
    EXPECT_EQ(Attrib::Database::sThis, nullptr);
}

}  // namespace
