// Tests of the gameplay vaults and their object blocks over a pack on a disc
// folder: registration and streaming of the vaults, the objects each makes
// for the current race, their layout, and teardown.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <memory>
#include <string>
#include <vector>

#include "attrib/AttribVaultPack.h"
#include "attrib/Database.h"
#include "database/DALManager.h"
#include "events/EventSys.h"
#include "main/Startup.h"
#include "gameplay/GActivity.h"
#include "gameplay/GManager.h"
#include "gameplay/GObjectBlock.h"
#include "gameplay/GRaceBin.h"
#include "gameplay/GRaceDatabase.h"
#include "gameplay/GRaceParameters.h"
#include "gameplay/GTrafficMarker.h"
#include "gameplay/GVault.h"
#include "lib/GameplayPackWriter.h"
#include "platform/gamefile/bFile.h"
#include "support/DiscFileLayer.h"
#include "support/GameplayVault.h"
#include "support/ThrowingAsserts.h"

namespace fs = std::filesystem;
using GameplayVault::Key;

namespace {

// The core vault: the kind templates, a race listing a trigger twice, a
// start marker, an opponent and a traffic spawner, a state template that is
// no object, and a trigger no race lists. The race bin: a state and a
// trigger of its own, so that its storage has room for a state only.
const char* kPack = R"({"vaults": [
 {"name": "gpcore", "classes": ["gameplay"], "collections": [
  {"class": "gameplay", "name": "activity", "fields": {"Template": 1}},
  {"class": "gameplay", "name": "messagehandler", "fields": {"Template": 1}},
  {"class": "gameplay", "name": "state", "fields": {"Template": 1}},
  {"class": "gameplay", "name": "character", "fields": {"Template": 1}},
  {"class": "gameplay", "name": "marker", "fields": {"Template": 1}},
  {"class": "gameplay", "name": "trigger", "fields": {"Template": 1}},
  {"class": "gameplay", "name": "traffic_marker", "fields": {"Template": 1}},
  {"class": "gameplay", "name": "speedtrap", "parent": "trigger", "fields": {"Template": 1}},
  {"class": "gameplay", "name": "speedtraps"},
  {"class": "gameplay", "name": "race", "parent": "activity", "fields": {"Template": 1}},
  {"class": "gameplay", "name": "race_kind", "parent": "race", "fields": {"Template": 1}},
  {"class": "gameplay", "name": "r1", "parent": "race_kind", "fields": {"Template": 0, "TemplateBinding": 1, "EventID": "r1",
   "RaceType": "p2p", "Checkpoint": ["t_a", "t_b", "t_a"], "racestart": "m_start", "Opponents": ["c_1"],
   "TrafficSpawners": ["tm_1"], "Children": ["s_1"]}},
  {"class": "gameplay", "name": "h_1", "parent": "messagehandler", "fields": {"Template": 0, "TemplateBinding": 2}},
  {"class": "gameplay", "name": "s_1", "parent": "state", "fields": {"Template": 0, "TemplateBinding": 3}},
  {"class": "gameplay", "name": "s_kind", "parent": "state", "fields": {"Template": 1, "TemplateBinding": 3}},
  {"class": "gameplay", "name": "c_1", "parent": "character", "fields": {"Template": 0, "TemplateBinding": 4}},
  {"class": "gameplay", "name": "m_start", "parent": "marker", "fields": {"Template": 0, "TemplateBinding": 5}},
  {"class": "gameplay", "name": "t_a", "parent": "trigger", "fields": {"Template": 0, "TemplateBinding": 6}},
  {"class": "gameplay", "name": "t_b", "parent": "trigger", "fields": {"Template": 0, "TemplateBinding": 6}},
  {"class": "gameplay", "name": "t_spare", "parent": "trigger", "fields": {"Template": 0, "TemplateBinding": 6}},
  {"class": "gameplay", "name": "tm_1", "parent": "traffic_marker", "fields": {"Template": 0, "TemplateBinding": 7,
   "TrafficPattern": "Light"}}
 ]},
 {"name": "bin_x", "classes": ["gameplay"], "collections": [
  {"class": "gameplay", "name": "s_x", "parent": "state", "fields": {"Template": 0, "TemplateBinding": 3}}
 ]}
]})";

unsigned int RoundUp16(unsigned int n) { return (n + 15u) & ~15u; }

// A database defining the gameplay class, the pack on a disc, and a manager
// made the singleton over it with the race database, with "r1" chosen.
class VaultObjects : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        char tmpl[] = "/tmp/zyl-vaultobjects-XXXXXX";
        sDir = mkdtemp(tmpl);
        std::vector<uint8_t> pack;
        std::string error;
        ASSERT_TRUE(GameplayPackWriter::BuildGameplayPackFromJson(kPack, pack, error)) << error;
        ASSERT_TRUE(GameplayPackWriter::WriteGameplayPack((sDir / "disc").string(), "OBJ", pack, LZFormat::RAWW));
        // The demo disc's source, scripts and all, under a name of its own
        // (the file layer remembers files by name across discs).
        const fs::path demo = fs::path(ZYL_DEMO_DATA_DIR) / "gameplay";
        std::ifstream source(demo / "GAMEPLAY.json");
        std::stringstream text;
        text << source.rdbuf();
        ASSERT_TRUE(GameplayPackWriter::BuildGameplayPackFromJson(text.str(), pack, error, demo.string())) << error;
        ASSERT_TRUE(GameplayPackWriter::WriteGameplayPack((sDir / "disc").string(), "DEMORACE", pack));
        MountDiscFileLayer((sDir / "disc").c_str());
    }
    static void TearDownTestSuite()
    {
        // The handles the streaming left open belong to this disc.
        bFileFlushCachedFiles();
        UnmountDiscFileLayer();
        fs::remove_all(sDir);
    }

    void SetUp() override
    {
        if (!EventSys::Exists()) InitEventSystem();
        mOtherDatabase = Attrib::Database::sThis;
        Attrib::Database::sThis = nullptr;
        VaultWriter::VaultBuilder db("db");
        db.AddDatabase();
        db.AddClass("gameplay");
        mDb = std::make_unique<GameplayVault::Loaded>(VaultWriter::BuildVaultPack({&db}));
        mStanding = GManagerBase::mObj;
        GManagerBase::mObj = &mManager;
        mManager.InitializeInternalData();
        mManager.mVaultPackFileName = PackFile();
        mManager.InitializeVaults();
        if (Bin() != nullptr) GRaceBin::SetRaceBinFlag(Bin());
        GRaceDatabase::Shutdown();
        GRaceDatabase::Init();
        mManager.InitializeVaultStreaming();
        DALManager::Get().SetInt(DALManager::kEventHash, static_cast<int>(Attrib::StringHash32(EventID())));
    }
    void TearDown() override
    {
        EventSys::ClearQueues(-1);
        DALManager::Get().SetInt(DALManager::kEventHash, 0);
        if (mManager.GetInGameplay()) mManager.EndGameplay();
        GRaceDatabase::Shutdown();
        mManager.ReleaseVaultTable();
        GManagerBase::mObj = mStanding;
        mDb.reset();
        Attrib::Database::sThis = mOtherDatabase;
    }

    virtual const char* PackFile() const { return "GLOBAL\\OBJ.BIN"; }
    virtual const char* EventID() const { return "r1"; }
    GVault* Core() { return mManager.FindVault("gpcore"); }
    GVault* Bin() { return mManager.FindVault("bin_x"); }

    static fs::path sDir;
    GManager mManager;
    GManagerBase* mStanding = nullptr;
    Attrib::Database* mOtherDatabase = nullptr;
    std::unique_ptr<GameplayVault::Loaded> mDb;
};
fs::path VaultObjects::sDir;

// The core block: each kind's section holds its objects, then their
// connection arrays, padded to 16; the template state and the unlisted
// trigger make nothing; the trigger listed twice makes two objects; the
// zero racefinish adds none.
TEST_F(VaultObjects, TheCoreBlockLaysOutTheRaceKindAfterKind)
{
    ASSERT_TRUE(Core()->IsResident());
    mManager.BeginGameplay();
    GObjectBlock* block = Core()->GetObjectBlock();
    ASSERT_NE(block, nullptr);
    EXPECT_EQ(reinterpret_cast<unsigned char*>(block), Core()->mGameObjData);
    EXPECT_EQ(block->GetObjectBuffer(), Core()->mGameObjData + RoundUp16(sizeof(GObjectBlock)));

    struct Kind {
        GameplayObjType kind;
        std::vector<const char*> keys;
        unsigned int stride;
    } kinds[] = {
        {kGameplayObjType_Handler, {"h_1"}, GetPaddedObjectSize<GHandler>()},
        {kGameplayObjType_State, {"s_1"}, GetPaddedObjectSize<GState>()},
        {kGameplayObjType_Activity, {"r1"}, GetPaddedObjectSize<GActivity>()},
        {kGameplayObjType_TrafficMarker, {"tm_1"}, GetPaddedObjectSize<GTrafficMarker>()},
        {kGameplayObjType_Character, {"c_1"}, GetPaddedObjectSize<GCharacter>()},
        {kGameplayObjType_Marker, {"m_start"}, GetPaddedObjectSize<GMarker>()},
        {kGameplayObjType_Trigger, {"t_a", "t_b", "t_a"}, GetPaddedObjectSize<GTrigger>()},
    };
    unsigned char* at = block->GetObjectBuffer();
    for (const Kind& k : kinds) {
        ASSERT_EQ(block->GetObjectCount(k.kind), k.keys.size()) << k.kind;
        EXPECT_EQ(block->GetObjectSize(k.kind), k.stride) << k.kind;
        EXPECT_EQ(reinterpret_cast<unsigned char*>(block->GetObjectList(k.kind)), at) << k.kind;
        unsigned char* connections = at + k.stride * k.keys.size();
        for (size_t i = 0; i < k.keys.size(); ++i) {
            auto* object = reinterpret_cast<GRuntimeInstance*>(at + k.stride * i);
            EXPECT_EQ(object->GetCollectionKey(), Key(k.keys[i])) << k.kind << " " << i;
            EXPECT_EQ(object->GetType(), k.kind);
            connections += 8 * GObjectBlock::CalcNumConnections(Key(k.keys[i]));
        }
        at += RoundUp16(static_cast<unsigned int>(connections - at));
    }
    // Everything stays inside the vault's storage, sized by the estimate
    // for its nine runtime-object collections.
    EXPECT_EQ(Core()->GetObjectCount(), 9u);
    EXPECT_LE(at, Core()->mGameObjData + Core()->mGameObjSize);
    EXPECT_EQ(GRuntimeInstance::FindObject<GTrigger>(Key("t_spare")), nullptr);
    EXPECT_EQ(GRuntimeInstance::FindObject<GState>(Key("s_kind")), nullptr);

    mManager.EndGameplay();
    EXPECT_EQ(Core()->GetObjectBlock(), nullptr);
    GObjectIterator<GTrigger> after(~0u);
    EXPECT_FALSE(after.IsValid());
}

// The race's lists make objects only in the vault that holds the race: the
// race bin, streamed in during gameplay, gets its state at once and none of
// the race's kinds its storage was not sized for; an empty kind takes no room.
TEST_F(VaultObjects, AVaultStreamedInDuringGameplayGetsItsObjectsAtOnce)
{
    mManager.BeginGameplay();
    ASSERT_FALSE(Bin()->IsLoaded());
    Bin()->LoadSyncTransient();
    ASSERT_TRUE(Bin()->IsLoaded());
    GObjectBlock* block = Bin()->GetObjectBlock();
    ASSERT_NE(block, nullptr);
    EXPECT_EQ(block->GetObjectCount(kGameplayObjType_Handler), 0u);
    EXPECT_EQ(block->GetObjectList(kGameplayObjType_Handler), nullptr);
    EXPECT_EQ(reinterpret_cast<unsigned char*>(block->GetObjectList(kGameplayObjType_State)),
              block->GetObjectBuffer());
    for (GameplayObjType kind : {kGameplayObjType_Activity, kGameplayObjType_Trigger, kGameplayObjType_Marker})
        EXPECT_EQ(block->GetObjectCount(kind), 0u) << kind;
    EXPECT_NE(GRuntimeInstance::FindObject<GState>(Key("s_x")), nullptr);
    EXPECT_EQ(Bin()->GetFootprint(), Bin()->mGameObjSize + Bin()->GetDataSize() + Bin()->GetLoadDataSize());
    mManager.EndGameplay();
    EXPECT_EQ(Bin()->GetObjectBlock(), nullptr);
}

TEST_F(VaultObjects, AVaultStreamedInOutsideGameplayGetsItsObjectsAtTheNextBegin)
{
    Bin()->LoadSyncTransient();
    ASSERT_TRUE(Bin()->IsLoaded());
    EXPECT_EQ(Bin()->GetObjectBlock(), nullptr);
    mManager.BeginGameplay();
    EXPECT_NE(Bin()->GetObjectBlock(), nullptr);
    EXPECT_NE(GRuntimeInstance::FindObject<GState>(Key("s_x")), nullptr);
}

TEST_F(VaultObjects, VaultMisusesStopWithTheirMessages)
{
    Bin()->LoadSyncTransient();
    AttribVaultPackEntry entry = {0, 1, 1, 0, 0};
    GVault fresh(&entry, "fresh");
    EXPECT_EQ(fresh.GetDataSize(), 16u) << "a 1-byte data image takes 16 bytes of slot";
    EXPECT_NE(FailureOf([&] { fresh.GetFootprint(); }).find(
                  "Footprint unknown: transient vault has not been preloaded"),
              std::string::npos);
    EXPECT_NE(FailureOf([&] { Bin()->PreloadTransient(nullptr, 0); }).find(
                  "Transient vaults can only be preloaded once"),
              std::string::npos);
    EXPECT_NE(FailureOf([&] { Core()->GetFootprint(); }).find("Can't determine the footprint of a resident vault"),
              std::string::npos);
    // A collection of the vault still held by others: its exports are referenced.
    {
        const Attrib::Gen::gameplay held(Key("s_x"), 0);
        const Attrib::Gen::gameplay alsoHeld(Key("s_x"), 0);
        ASSERT_NE(held.GetConstCollection(), nullptr);
        Bin()->UnloadDereference();
        Bin()->UnloadCollections();
        EXPECT_NE(FailureOf([&] { Bin()->UnloadDevault(); }).find(
                      "Attempting to unload a transient vault with open references"),
                  std::string::npos);
        EXPECT_TRUE(Bin()->IsLoaded());
    }
    Attrib::Database::sThis->CollectGarbage();  // the holders' collection goes
    Bin()->UnloadDevault();
    EXPECT_FALSE(Bin()->IsLoaded());
}

TEST(TrafficMarker, TogglingTwiceForAPlayerRestoresItAndPlayersAreFour)
{
    GTrafficMarker marker(0x505);
    EXPECT_TRUE(marker.IsEnabled());
    marker.ToggleEnabled(2);
    EXPECT_FALSE(marker.IsEnabled());
    marker.ToggleEnabled(2);
    EXPECT_TRUE(marker.IsEnabled());
    EXPECT_NE(FailureOf([&] { marker.ToggleEnabled(4); }).find("Player < 4"), std::string::npos);
}

// The demo disc's pack through the same manager: its race is found by the
// hash of its event id, its objects fill no more than the core vault's
// storage, and the manager's key reduction found a unique shift.
class DemoPack : public VaultObjects {
protected:
    const char* PackFile() const override { return "GLOBAL\\DEMORACE.BIN"; }
    const char* EventID() const override { return "bc_ct_11"; }
};

TEST_F(DemoPack, TheRaceIsFoundAndItsObjectsFitTheCoreVault)
{
    EXPECT_STREQ(mManager.mVaults[0].GetName(), "bin01");
    ASSERT_NE(Core(), nullptr);
    GRaceParameters* race = GRaceDatabase::Get().GetRaceFromHash(Attrib::StringHash32("bc_ct_11"));
    ASSERT_NE(race, nullptr);
    EXPECT_EQ(race->GetCollectionKey(), Key("demo_race01"));
    EXPECT_NE(Attrib::Gen::gameplay(Key("speedtraps"), 0).GetConstCollection(), nullptr);
    // The reduction found a shift that keeps every key apart (it asserts otherwise).
    EXPECT_LE(mManager.mAttributeKeyShiftTo24, 8u);

    mManager.BeginGameplay();
    GObjectBlock* block = Core()->GetObjectBlock();
    ASSERT_NE(block, nullptr);
    unsigned int objects = 0;
    unsigned char* end = block->GetObjectBuffer();
    for (int kind = 0; kind < kGameplayObjType_Count; ++kind) {
        const auto k = static_cast<GameplayObjType>(kind);
        objects += block->GetObjectCount(k);
        unsigned char* first = reinterpret_cast<unsigned char*>(block->GetObjectList(k));
        if (first != nullptr && first + block->GetObjectSize(k) * block->GetObjectCount(k) > end)
            end = first + block->GetObjectSize(k) * block->GetObjectCount(k);
    }
    // Ten handlers (two of them the restarts, one a racer out of the race,
    // one the race's end as its results take over), four states, the race,
    // its three opponents, its start, two checkpoints, the finish, its whoosh
    // trigger and its audio object: each counted once by the estimate, which
    // also counts the five challenge-series races of the core vault,
    // the quick race's five other events on the sprint's road (their
    // activities are made only for the race being run; the knockout and the
    // timed circuit, on the circuit's loop, come with its template in the
    // race bin's vault), the speed trap's two traps and the team race's
    // pick-up.
    EXPECT_EQ(objects, 24u);
    EXPECT_EQ(Core()->GetObjectCount(), objects + 5 + 5 + 2 + 1);
    EXPECT_LE(end, Core()->mGameObjData + Core()->mGameObjSize);
    EXPECT_EQ(block->GetObjectCount(kGameplayObjType_Trigger), 4u);
    EXPECT_NE(GRuntimeInstance::FindObject<GMarker>(Key("demo_start")), nullptr);
    const GMarker* fountain = GRuntimeInstance::FindObject<GMarker>(Key("demo_fountain"));
    ASSERT_NE(fountain, nullptr);
    EXPECT_EQ(fountain->GetAudioObjectType(), eAudioObject_Dummy);
}

// Every handler's stored script loads by itself and defines its function.
TEST_F(DemoPack, EveryHandlerScriptDefinesItsFunction)
{
    int handlers = 0;
    for (const char* name : {"demo_initial_enter", "demo_initial_nisdone", "demo_countdown_enter", "demo_countdown_done",
                             "demo_racing_trigger", "demo_racing_timeout"}) {
        const Attrib::Gen::gameplay handler(Key(name), 0);
        Attrib::Blob blob;
        ASSERT_TRUE(handler.bytecode(blob) && blob.mData != nullptr) << name;
        const unsigned char* data = static_cast<const unsigned char*>(blob.mData);
        std::string reason;
        EXPECT_TRUE(GameplayPackWriter::CheckHandlerScript(std::vector<uint8_t>(data, data + blob.mSize), Key(name),
                                                           reason))
            << name << ": " << reason;
        ++handlers;
    }
    EXPECT_EQ(handlers, 6);
}

TEST(GameplayPackScripts, OnlyPlainTextDefiningItsOwnFunctionIsStored)
{
    const unsigned int key = 0x1234abcd;
    struct Case {
        const char* text;
        const char* reason;  // null: accepted
    } cases[] = {
        {"function h_1234ABCD(activity, msg, vars) end", nullptr},
        {"RAWWfunction h_1234ABCD() end", "LZ magic RAWW"},
        {"JDLZ", "LZ magic JDLZ"},
        {"\x1bLua", "precompiled"},
        {"function h_1234ABCD() end helper = 1", "defines helper"},
        {"function h_00000001() end", "defines h_00000001 besides h_1234ABCD"},
        {"local x = 1", "does not define h_1234ABCD"},
        {"function h_1234ABCD( end", "expected"},
        {"for i = 1, 2 do print(i) end", "print"},
        {"while true do end", "runs too long"},
    };
    for (const Case& c : cases) {
        const std::string text = c.text;
        std::string reason;
        const bool stored = GameplayPackWriter::CheckHandlerScript(std::vector<uint8_t>(text.begin(), text.end()), key, reason);
        EXPECT_EQ(stored, c.reason == nullptr) << text << ": " << reason;
        if (c.reason != nullptr) {
            EXPECT_NE(reason.find(c.reason), std::string::npos) << text << ": " << reason;
        }
    }
    // The builder names the handler and its file when it refuses one.
    std::vector<uint8_t> pack;
    std::string error;
    EXPECT_FALSE(GameplayPackWriter::BuildGameplayPackFromJson(
        R"({"vaults": [{"name": "gpcore", "classes": ["gameplay"], "collections": [
            {"class": "gameplay", "name": "h_missing", "script": "no_such_file.lua"}]}]})",
        pack, error, "/nonexistent"));
    EXPECT_NE(error.find("h_missing: cannot read script"), std::string::npos) << error;
}

}  // namespace
