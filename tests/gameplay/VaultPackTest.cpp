// Tests of the gameplay vault pack on a disc folder: reading the LZ twin,
// the vault table and its search, the race-bin slot and streaming into it,
// and packs that are damaged or break the table's rules.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "attrib/AttribVaultPack.h"
#include "attrib/Class.h"
#include "attrib/Collection.h"
#include "attrib/Database.h"
#include "attrib/gen/AttribGen.h"
#include "gameplay/GManager.h"
#include "gameplay/GRaceBin.h"
#include "gameplay/GVault.h"
#include "lib/GameplayPackWriter.h"
#include "lib/LZWriter.h"
#include "lib/VaultWriter.h"
#include "support/DiscFileLayer.h"
#include "support/GameplayVault.h"
#include "support/ThrowingAsserts.h"

namespace fs = std::filesystem;

namespace {

// A gameplay vault: its activity, a marker and a trigger, and `extra` more
// markers, so that vaults differ in size.
VaultWriter::VaultBuilder GameplayVaultOf(const std::string& name, int extra)
{
    VaultWriter::VaultBuilder vault(name);
    vault.AddClass("gameplay");
    for (const char* kind : {"_activity", "_marker", "_trigger"}) vault.AddCollection("gameplay", name + kind);
    for (int i = 0; i < extra; ++i) vault.AddCollection("gameplay", name + "_marker" + std::to_string(i));
    if (name == "gpcore") vault.AddCollection("gameplay", "speedtraps");
    return vault;
}

// The vaults named, each larger than the one before; `sorted` lets the writer
// order them as the game searches them, else they stay in the order given.
std::vector<uint8_t> Pack(const std::vector<std::string>& names, bool sorted = true)
{
    std::vector<VaultWriter::VaultBuilder> vaults;
    for (size_t i = 0; i < names.size(); ++i) vaults.push_back(GameplayVaultOf(names[i], 6 * static_cast<int>(i)));
    std::vector<const VaultWriter::VaultBuilder*> order;
    for (const auto& vault : vaults) order.push_back(&vault);
    return sorted ? GameplayPackWriter::BuildGameplayPack(order) : VaultWriter::BuildVaultPack(order);
}

void WriteFile(const fs::path& path, const std::vector<uint8_t>& bytes)
{
    fs::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

// The pack as the disc holds it: plain under .BIN, in one RAWW container under .LZC.
void WritePack(const fs::path& disc, const std::string& stem, const std::vector<uint8_t>& pack)
{
    ASSERT_TRUE(GameplayPackWriter::WriteGameplayPack(disc.string(), stem, pack, LZFormat::RAWW));
}

class GameplayVaultPack : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        char tmpl[] = "/tmp/zyl-gameplay-XXXXXX";
        sDir = mkdtemp(tmpl);
        const fs::path disc = sDir / "disc";
        // The core vault and two race bins of different footprints, given
        // out of order; and the same vaults left in that order.
        WritePack(disc, "GAMEPLAY", Pack({"gpcore", "bin_a", "bin_b"}));
        WritePack(disc, "UNSORTED", Pack({"gpcore", "bin_a", "bin_b"}, false));
        WritePack(disc, "CORE", Pack({"gpcore"}));
        std::vector<uint8_t> notPack = Pack({"gpcore"});
        std::memcpy(notPack.data(), "KAPV", 4);
        WritePack(disc, "NOTPACK", notPack);
        std::vector<uint8_t> outside = Pack({"bin_a", "gpcore"});
        outside[16 + 12] = 0xf0;  // the first entry's data image lies past the end
        outside[16 + 13] = 0xff;
        WritePack(disc, "OUTSIDE", outside);
        WriteFile(disc / "GLOBAL" / "BADLZ.LZC", std::vector<uint8_t>(64, 0x5a));
        std::vector<unsigned char> truncated = LZWriteContainer(LZFormat::RAWW, notPack.data(), notPack.size());
        truncated.resize(truncated.size() / 2);
        WritePack(disc, "SHORT", notPack);
        WriteFile(disc / "GLOBAL" / "SHORT.LZC", std::vector<uint8_t>(truncated.begin(), truncated.end()));
        // A core vault without its speed-trap tree.
        VaultWriter::VaultBuilder bare("gpcore");
        bare.AddClass("gameplay");
        bare.AddCollection("gameplay", "gpcore_activity");
        WritePack(disc, "NOTRAPS", GameplayPackWriter::BuildGameplayPack({&bare}));
        // The plain pack and its twin disagree.
        WritePack(disc, "TWIN", Pack({"gpcore"}));
        WriteFile(disc / "GLOBAL" / "TWIN.BIN", Pack({"gpcore", "bin_a"}));
        // The demo disc's source through the writer.
        std::ifstream source(fs::path(ZYL_DEMO_DATA_DIR) / "gameplay" / "GAMEPLAY.json");
        std::stringstream text;
        text << source.rdbuf();
        std::vector<uint8_t> demo;
        std::string error;
        ASSERT_TRUE(GameplayPackWriter::BuildGameplayPackFromJson(
            text.str(), demo, error, (fs::path(ZYL_DEMO_DATA_DIR) / "gameplay").string()))
            << error;
        WritePack(disc, "DEMO", demo);
        MountDiscFileLayer(disc.c_str());
    }
    static void TearDownTestSuite()
    {
        UnmountDiscFileLayer();
        fs::remove_all(sDir);
    }

    // A manager of its own over one pack of the disc.
    void Load(const char* packName, GManager& manager)
    {
        manager.mVaultPackFileName = packName;
        manager.InitializeVaults();
    }
    void Load(const char* packName) { Load(packName, mManager); }
    std::string LoadFailure(const char* packName, GManager& manager)
    {
        ThrowingAsserts asserts;
        try {
            Load(packName, manager);
        } catch (const AssertionThrown& failure) {
            return failure.what();
        }
        return "";
    }

    // The gameplay class and the test collections as the attribute
    // database; the vaults this test loaded go before it.
    void SetUp() override { mDb = std::make_unique<GameplayVault::Loaded>(GameplayVault::Pack()); }
    void TearDown() override
    {
        mManager.ReleaseVaultTable();
        mDb.reset();
    }

    static fs::path sDir;
    std::unique_ptr<GameplayVault::Loaded> mDb;
    GManager mManager;
};
fs::path GameplayVaultPack::sDir;

TEST(GameplayPackName, FirstBinOfAnyCaseBecomesLzc)
{
    struct Case {
        const char* given;
        const char* expected;
    } cases[] = {
        {"GLOBAL\\GAMEPLAY.BIN", "GLOBAL\\GAMEPLAY.LZC"},
        {"global\\gameplay.bin", "global\\gameplay.LZC"},
        {"A.BIN\\B.BIN", "A.LZC\\B.BIN"},
        {"GLOBAL\\GAMEPLAY", "GLOBAL\\GAMEPLAY"},
    };
    for (const Case& c : cases) {
        char name[128];
        GManager::MakeCompressedPackName(c.given, name);
        EXPECT_STREQ(name, c.expected) << c.given;
    }
    // A name longer than the buffer is cut, never written past it.
    const std::string longName(300, 'x');
    char name[128];
    GManager::MakeCompressedPackName(longName.c_str(), name);
    EXPECT_EQ(std::strlen(name), 127u);
}

TEST(GameplayPackWriter, RefusesSourcesThatAreNotGameplayVaults)
{
    struct Case {
        const char* json;
        const char* reason;
    } cases[] = {
        {R"({"vaults": [{"name": "bin01", "classes": ["gameplay"]}]})", "no \"gpcore\" vault"},
        {R"({"vaults": [{"name": "gpcore", "classes": ["gameplay"]}, {"name": "gpcore", "classes": ["gameplay"]}]})",
         "more than one \"gpcore\" vault"},
        {R"({"vaults": [{"name": "gpcore", "classes": ["gameplay", "camera"]}]})", "vault gpcore holds class \"camera\""},
        {R"({"vaults": [{"name": "gpcore", "database": true, "classes": ["gameplay"]}]})", "vault gpcore is a database"},
        {R"({"vaults": [{"name": "gpcore", "classes": ["gameplay"], "collections": [{"class": "gameplay", "name": "a", "fields": {"NoSuchField": 1}}]}]})",
         "gameplay/a: no field NoSuchField"},
        {R"({"vault": []})", "not a vault source"},
    };
    for (const Case& c : cases) {
        std::vector<uint8_t> pack;
        std::string error;
        EXPECT_FALSE(GameplayPackWriter::BuildGameplayPackFromJson(c.json, pack, error)) << c.json;
        EXPECT_NE(error.find(c.reason), std::string::npos) << c.json << ": " << error;
    }
}

// The game looks a collection's parent up as it loads it, in file order: a
// parent it has not met yet is taken for none and the race never starts. The
// writer takes a parent earlier in its vault, or in the resident "gpcore"
// wherever that stands, and refuses any other, naming both.
TEST(GameplayPackWriter, AParentMustBeLoadedBeforeItsChild)
{
    auto source = [](const std::string& core, const std::string& bin) {
        return R"({"vaults": [)" + std::string(bin.empty() ? "" : R"({"name": "bin01", "classes": ["gameplay"], "collections": [)" + bin + "]}, ") +
               R"({"name": "gpcore", "classes": ["gameplay"], "collections": [)" + core + "]}]}";
    };
    const std::string race = R"({"class": "gameplay", "name": "race"})";
    const std::string sprint = R"({"class": "gameplay", "name": "sprint", "parent": "race"})";
    const std::string event = R"({"class": "gameplay", "name": "event01", "parent": "sprint"})";
    const std::string keyed = R"({"class": "gameplay", "key": "0x06505d60"})";
    const std::string byKey = R"({"class": "gameplay", "name": "fountain", "parentKey": "0x06505d60"})";
    struct Case {
        std::string core, bin;
        const char* error;  // "" where the pack is written
    } cases[] = {
        {race + "," + sprint + "," + event, "", ""},
        {race + "," + sprint, event, ""},  // a bin's parent in gpcore, written after the bin
        {race + "," + keyed + "," + byKey, "", ""},
        {race + "," + event + "," + sprint, "",
         "gameplay/event01 in vault gpcore: its parent sprint comes after it (a parent must come first)"},
        {race, event + "," + sprint, "gameplay/event01 in vault bin01: its parent sprint comes after it"},
        {race + "," + byKey + "," + keyed, "", "gameplay/fountain in vault gpcore: its parent 0x06505d60 comes after it"},
        {race + "," + event, sprint, "gameplay/event01 in vault gpcore: its parent sprint is not in vault gpcore"},
        {race, event, "gameplay/event01 in vault bin01: its parent sprint is in neither vault bin01 nor gpcore"},
        {race + R"(, {"class": "gameplay", "name": "loop", "parent": "loop"})", "", "gameplay/loop in vault gpcore is its own parent"},
    };
    for (const Case& c : cases) {
        const std::string json = source(c.core + R"(, {"class": "gameplay", "name": "speedtraps"})", c.bin);
        std::vector<uint8_t> pack;
        std::string error;
        EXPECT_EQ(GameplayPackWriter::BuildGameplayPackFromJson(json, pack, error), *c.error == 0) << json << ": " << error;
        if (*c.error != 0) {
            EXPECT_NE(error.find(c.error), std::string::npos) << json << ": " << error;
        }
    }
}

TEST_F(GameplayVaultPack, BuildsTheTableAndFindsVaultsByName)
{
    Load("GLOBAL\\GAMEPLAY.BIN");
    ASSERT_EQ(mManager.mVaultCount, 3u);
    GVault* core = mManager.FindVault("gpcore");
    ASSERT_NE(core, nullptr);
    EXPECT_TRUE(core->IsResident());
    for (const char* name : {"bin_a", "bin_b"}) {
        GVault* bin = mManager.FindVault(name);
        ASSERT_NE(bin, nullptr) << name;
        EXPECT_STREQ(bin->GetName(), name);
        EXPECT_TRUE(bin->IsTransient());
    }
    EXPECT_EQ(mManager.FindVault("bin_c"), nullptr);
    EXPECT_EQ(mManager.FindVault(""), nullptr);
}

TEST_F(GameplayVaultPack, CollectionsAreFoundInTheLoadedVaultTheyCameFrom)
{
    Load("GLOBAL\\GAMEPLAY.BIN");
    Attrib::Class* gameplay = Attrib::Database::sThis->GetClass(Attrib::Gen::gameplay::ClassKey());
    ASSERT_NE(gameplay, nullptr);
    EXPECT_EQ(mManager.FindVaultContaining(GameplayVault::Key("race01")), nullptr);
    EXPECT_EQ(mManager.FindVaultContaining(GameplayVault::Key("gpcore_marker")), mManager.FindVault("gpcore"));
    EXPECT_EQ(mManager.FindVaultContaining(GameplayVault::Key("bin_b_marker3")), mManager.FindVault("bin_b"));
    EXPECT_EQ(mManager.FindVaultContaining(GameplayVault::Key("no_such_collection")), nullptr);
}

// While the vaults are preloaded the gameplay class keeps its collections in
// a temporary table; streaming moves them to a lasting one, none lost.
TEST_F(GameplayVaultPack, TheGameplayClassKeepsItsCollectionsThroughTheTemporaryTable)
{
    Attrib::Class* gameplay = Attrib::Database::sThis->GetClass(Attrib::Gen::gameplay::ClassKey());
    ASSERT_NE(gameplay, nullptr);
    const unsigned int collections = gameplay->GetNumCollections();
    {
        GManager manager;
        manager.InitializeInternalData();
        ASSERT_EQ(manager.mGameplayClass, gameplay);
        Load("GLOBAL\\GAMEPLAY.BIN", manager);
        ASSERT_NE(manager.mClassTempBuffer, nullptr);
        EXPECT_NE(gameplay->GetCollection(GameplayVault::Key("race01")), nullptr);
        manager.InitializeVaultStreaming();
        EXPECT_EQ(manager.mClassTempBuffer, nullptr);
        // The resident core vault's collections stay; the race bins' went.
        EXPECT_EQ(gameplay->GetNumCollections(), collections + manager.FindVault("gpcore")->GetCollectionCount());
        EXPECT_NE(gameplay->GetCollection(GameplayVault::Key("race01")), nullptr);
    }
    // A manager gone before streaming leaves no table in its freed storage.
    {
        GManager manager;
        manager.InitializeInternalData();
        Load("GLOBAL\\GAMEPLAY.BIN", manager);
    }
    EXPECT_NE(gameplay->GetCollection(GameplayVault::Key("race01")), nullptr);
    EXPECT_EQ(gameplay->GetNumCollections(), collections);
}

TEST_F(GameplayVaultPack, UnsortedPackLosesItsCoreVault)
{
    EXPECT_NE(LoadFailure("GLOBAL\\UNSORTED.BIN", mManager).find("Gameplay core vault not found"), std::string::npos);
    ASSERT_EQ(mManager.mVaultCount, 3u);
    EXPECT_STREQ(mManager.mVaults[0].GetName(), "gpcore");
}

TEST_F(GameplayVaultPack, DamagedPacksAreRefusedWithTheirReason)
{
    struct Case {
        const char* pack;
        const char* message;
    } cases[] = {
        // The pack image judged is the twin's: that is the file named.
        {"GLOBAL\\NOTPACK.BIN", "data error in GLOBAL\\NOTPACK.LZC: invalid attribute vault pack: not a pack"},
        {"GLOBAL\\OUTSIDE.BIN", "data error in GLOBAL\\OUTSIDE.LZC: invalid attribute vault pack: data image outside the file"},
        {"GLOBAL\\BADLZ.BIN", "data error in GLOBAL\\BADLZ.LZC: no valid LZ header"},
        {"GLOBAL\\TWIN.BIN", "data error in GLOBAL\\TWIN.LZC: the gameplay vault pack does not match GLOBAL\\TWIN.BIN"},
        {"GLOBAL\\SHORT.BIN", "data error in GLOBAL\\SHORT.LZC: the gameplay vault pack is corrupt"},
        {"GLOBAL\\MISSING.BIN", "data error in GLOBAL\\MISSING.LZC: unable to open the gameplay attribute file"},
    };
    for (const Case& c : cases) {
        GManager manager;
        const std::string failure = LoadFailure(c.pack, manager);
        EXPECT_NE(failure.find(c.message), std::string::npos) << c.pack << ": " << failure;
        EXPECT_EQ(manager.mVaultCount, 0u) << c.pack;
        EXPECT_EQ(manager.mLoadingPackImage, nullptr) << c.pack;
    }
}

// A race bin whose record names a gameplay vault the pack does not hold
// stops the game as damaged data rather than on an assertion.
TEST_F(GameplayVaultPack, ABinNamingAVaultThePackLacksIsADataError)
{
    mDb.reset();
    mDb = std::make_unique<GameplayVault::Loaded>(GameplayVault::Pack([](VaultWriter::VaultBuilder& db) {
        EXPECT_TRUE(db.AddCollection("gameplay", "lost_bin")->SetStringKey("gameplayvault", "no_such_vault"));
    }));
    Load("GLOBAL\\GAMEPLAY.BIN");
    const std::string failure = FailureOf([] { GRaceBin bin(GameplayVault::Key("lost_bin")); });
    EXPECT_NE(failure.find("data error in"), std::string::npos) << failure;
    EXPECT_NE(failure.find("race bin: its gameplay vault \"no_such_vault\" is not in the pack"), std::string::npos)
        << failure;
    GRaceBin bin(GameplayVault::Key("bin_a"));
}

TEST_F(GameplayVaultPack, NoRaceBinsMeansNoSlot)
{
    Load("GLOBAL\\CORE.BIN");
    mManager.InitializeVaultStreaming();
    EXPECT_EQ(mManager.mBinSlotSize, 0u);
    EXPECT_EQ(mManager.mStreamedBinSlots, nullptr);
    EXPECT_EQ(mManager.mLoadingPackImage, nullptr);
}

TEST_F(GameplayVaultPack, SlotFitsTheLargestBinAndHoldsOneAtATime)
{
    Load("GLOBAL\\GAMEPLAY.BIN");
    GVault* binA = mManager.FindVault("bin_a");
    GVault* binB = mManager.FindVault("bin_b");
    GRaceBin::SetRaceBinFlag(binA);
    GRaceBin::SetRaceBinFlag(binB);
    ASSERT_LT(binA->GetFootprint(), binB->GetFootprint());
    mManager.InitializeVaultStreaming();
    EXPECT_EQ(mManager.mBinSlotSize, binB->GetFootprint());
    ASSERT_NE(mManager.mStreamedBinSlots, nullptr);

    // The slot receives the vault's data image straight from the plain pack.
    const std::vector<uint8_t> pack = Pack({"gpcore", "bin_a", "bin_b"});
    mManager.LoadVaultSync(binA);
    EXPECT_EQ(mManager.mBinVaultInSlot[0], binA);
    EXPECT_EQ(std::memcmp(mManager.mStreamedBinSlots, pack.data() + binA->GetDataOffset(), 16), 0);
    EXPECT_TRUE(binA->IsLoaded());

    mManager.LoadVaultSync(binB);
    EXPECT_EQ(mManager.mBinVaultInSlot[0], binB);
    EXPECT_FALSE(binA->IsLoaded()) << "the slot's vault is unloaded first";
    EXPECT_TRUE(binB->IsLoaded());
    EXPECT_EQ(std::memcmp(mManager.mStreamedBinSlots, pack.data() + binB->GetDataOffset(), 16), 0);
    EXPECT_EQ(mManager.mRaceVaultInSlot[0], nullptr);
}

// A data error in a vault names the file its images were read from: the twin
// read at start-up, or the plain pack a race bin is streamed from.
TEST_F(GameplayVaultPack, AVaultNamesTheFileItWasReadFrom)
{
    Load("GLOBAL\\GAMEPLAY.BIN");
    GVault* binA = mManager.FindVault("bin_a");
    GRaceBin::SetRaceBinFlag(binA);
    mManager.InitializeVaultStreaming();
    EXPECT_STREQ(mManager.FindVault("gpcore")->SourceFileName(), "GLOBAL\\GAMEPLAY.LZC");
    EXPECT_STREQ(binA->SourceFileName(), "GLOBAL\\GAMEPLAY.LZC") << "preloaded from the twin";
    mManager.LoadVaultSync(binA);
    EXPECT_STREQ(binA->SourceFileName(), "GLOBAL\\GAMEPLAY.BIN") << "streamed from the plain pack";
    // What a streamed vault finds wrong may lie in the core vault it resolves against.
    GManagerBase* const saved = GManagerBase::mObj;
    GManagerBase::mObj = &mManager;
    EXPECT_STREQ(GVault::SourceFileOf(Attrib::StringHash32("bin_a_activity")), "GLOBAL\\GAMEPLAY.BIN or GLOBAL\\GAMEPLAY.LZC");
    EXPECT_STREQ(GVault::SourceFileOf(Attrib::StringHash32("gpcore_activity")), "GLOBAL\\GAMEPLAY.LZC");
    GManagerBase::mObj = saved;
}

TEST_F(GameplayVaultPack, ACoreVaultWithoutItsSpeedTrapTreeIsADataError)
{
    EXPECT_NE(LoadFailure("GLOBAL\\NOTRAPS.BIN", mManager).find("data error in GLOBAL\\NOTRAPS.LZC, speedtraps"), std::string::npos);
}

TEST_F(GameplayVaultPack, OnlyOneResidentVault)
{
    Load("GLOBAL\\GAMEPLAY.BIN");
    mManager.FindVault("bin_a")->AddFlag(GVault::kFlag_Resident);
    ThrowingAsserts asserts;
    try {
        mManager.InitializeVaultStreaming();
        FAIL() << "a second resident vault was accepted";
    } catch (const AssertionThrown& failure) {
        EXPECT_NE(std::string(failure.what()).find(
                      "Invalid assumption in code:  there is only one resident gameplay vault"),
                  std::string::npos);
    }
}

TEST_F(GameplayVaultPack, ABinLargerThanTheSlotIsRefusedNotRead)
{
    Load("GLOBAL\\GAMEPLAY.BIN");
    GVault* binA = mManager.FindVault("bin_a");
    GVault* binB = mManager.FindVault("bin_b");
    GRaceBin::SetRaceBinFlag(binA);
    mManager.InitializeVaultStreaming();
    // Marked only after the slot was sized for the smaller bin.
    GRaceBin::SetRaceBinFlag(binB);
    ASSERT_GT(binB->GetFootprint(), mManager.mBinSlotSize);
    ThrowingAsserts asserts;
    try {
        mManager.LoadVaultSync(binB);
        FAIL() << "a bin larger than the slot was read";
    } catch (const AssertionThrown& failure) {
        EXPECT_NE(std::string(failure.what()).find("data error in GLOBAL\\GAMEPLAY.LZC, bin_b: the gameplay vault does not fit its buffers"), std::string::npos)
            << failure.what();
    }
}

// The plain pack no longer holding a bin where the table says: the bin is
// refused, naming the file, and does not hold the slot.
TEST_F(GameplayVaultPack, ABinCutShortOnTheDiscIsRefused)
{
    Load("GLOBAL\\GAMEPLAY.BIN");
    GVault* binB = mManager.FindVault("bin_b");
    GRaceBin::SetRaceBinFlag(binB);
    mManager.InitializeVaultStreaming();
    binB->mVltOffset = static_cast<u32>(fs::file_size(sDir / "disc" / "GLOBAL" / "GAMEPLAY.BIN")) - 8;
    ThrowingAsserts asserts;
    try {
        mManager.LoadVaultSync(binB);
        ADD_FAILURE() << "a bin cut short was taken";
    } catch (const AssertionThrown& failure) {
        EXPECT_NE(std::string(failure.what()).find("data error in GLOBAL\\GAMEPLAY.BIN, bin_b: the gameplay vault is cut short"),
                  std::string::npos)
            << failure.what();
    }
    EXPECT_EQ(mManager.mBinVaultInSlot[0], nullptr);
}

// The demo disc's pack: written sorted, and the manager finds the core vault
// and the race bin in it through its LZ twin.
TEST_F(GameplayVaultPack, TheDemoPackLoads)
{
    Load("GLOBAL\\DEMO.BIN");
    ASSERT_EQ(mManager.mVaultCount, 2u);
    EXPECT_STREQ(mManager.mVaults[0].GetName(), "bin01");
    EXPECT_STREQ(mManager.mVaults[1].GetName(), "gpcore");
    EXPECT_TRUE(mManager.FindVault("gpcore")->IsResident());
    EXPECT_TRUE(mManager.FindVault("bin01")->IsTransient());
}

}  // namespace
