// Damaged vaults: each damage of a pack's images ends in one message naming
// the pack file, leaves nothing loaded or registered, and never crashes:
// every field that used to crash the loader, the fuzz target's crash inputs,
// and seeded mutation loops over the demo disc's vaults.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "VaultTestSupport.h"
#include "attrib/AttribAlloc.h"
#include "attrib/Array.h"
#include "attrib/AttribSupport.h"
#include "attrib/Class.h"
#include "attrib/Database.h"
#include "attrib/ExportPolicies.h"
#include "attrib/gen/AttribGenTypes.h"
#include "lib/VaultWriter.h"
#include "main/AttribVaultLoad.h"
#include "support/ThrowingAsserts.h"
#include "support/VaultPackFields.h"

namespace {

using namespace VaultPackFields;
using Attrib::StringHash32;

constexpr const char* kFile = "GLOBAL\\ATTRIBUTES.BIN";

// A database vault with a value of each kind the loader handles: layout
// scalars and arrays, a parent, a keyed array, a keyed reference, arrays of
// references, a layout array of references, a name in a layout and a keyed
// float held in its node.
Bytes RichPack()
{
    VaultWriter::VaultBuilder db("db");
    db.AddDatabase();
    for (const char* c : {"engine", "system", "audio_pickup", "airacerpackage", "pvehicle"}) db.AddClass(c);
    VaultWriter::CollectionBuilder* v8 = db.AddCollection("engine", "v8");
    v8->SetFloat("TORQUE", 300.0f, 0);
    v8->SetFloat("TORQUE", 320.0f, 1);
    v8->SetFloat("IDLE", 900.0f);
    db.AddCollection("engine", "v6", "v8")->SetFloat("MAX_RPM", 6000.0f);
    db.AddCollection("system", "default")->SetUInt("SimSubSystems", StringHash32("World"), 0);
    db.AddCollection("audio_pickup", "leader")->SetRefSpec("race_leader", "engine", "v8");
    db.AddCollection("airacerpackage", "city")->SetRefSpec("AIRacers", "engine", "v8", 0);
    db.AddCollection("airacerpackage", "port")->SetRefSpec("AIRacers", "engine", "v6", 0);
    VaultWriter::CollectionBuilder* coupe = db.AddCollection("pvehicle", "coupe");
    coupe->SetRefSpec("engine", "engine", "v6", 0);
    coupe->SetStringKey("MODEL", "coupe");
    db.AddClass("aiprofile");
    db.AddCollection("aiprofile", "rival")->SetFloat("RivalryDuration", 7.5f);
    return VaultWriter::BuildVaultPack({&db});
}

// The demo disc's pack built from its source (data/demo/attrib/<source>).
Bytes DemoPack(const char* source)
{
    std::ifstream file(std::string(ZYL_DEMO_DATA_DIR) + "/attrib/" + source);
    std::stringstream text;
    text << file.rdbuf();
    Bytes pack;
    std::string error;
    EXPECT_TRUE(VaultWriter::BuildVaultPackFromJson(text.str(), pack, error)) << source << ": " << error;
    return pack;
}

// The record of a collection, and the fields of its entry i.
size_t Collection(const Bytes& pack, const char* name)
{
    return Record(pack, Attrib::kCollectionLoadDataType, StringHash32(name));
}
size_t Entry(const Bytes& pack, size_t record, unsigned int i)
{
    const uint16_t typesLen = static_cast<uint16_t>(Get32(pack, record + 24) >> 16);
    return record + 32 + 4 * typesLen + 12 * i;
}

// What the loader and its registries hold, to see that a refused vault leaves it as it was.
// The bytes of the classes' collection tables. A damaged vault that puts a
// collection into a class of the vault beneath it may grow that class's
// table, which keeps its size once the collection has gone again: memory of
// the class, not of the vault.
unsigned int CollectionTableBytes()
{
    const Attrib::Database* db = Attrib::Database::sThis;
    unsigned int bytes = 0;
    for (unsigned int key = db != nullptr ? db->GetFirstClass() : 0; key != 0; key = db->GetNextClass(key))
        if (const Attrib::Class* c = Attrib::FindClass(key))
            bytes += static_cast<const Attrib::ClassPrivate*>(c)->mCollections.mTableSize *
                     static_cast<unsigned int>(sizeof(Attrib::ClassPrivate::CollectionHashMap::Node));
    return bytes;
}

struct LoadState {
    size_t files = AttribFiles().size();
    size_t vaults = AttribVaults().size();
    Attrib::Database* database = Attrib::Database::sThis;
    unsigned int memory = Attrib::gCurrMemory - CollectionTableBytes();
    bool operator==(const LoadState& o) const
    {
        return files == o.files && vaults == o.vaults && database == o.database && memory == o.memory;
    }
};

// Reads one value as game code does: its bytes, and the text or block it
// points at (a name, a controller's device name, a sound name, a blob).
unsigned int ReadValue(const Attrib::TypeDesc& type, const unsigned char* value)
{
    unsigned int sum = 0;
    for (unsigned int i = 0; i < type.GetSize(); ++i) sum += value[i];
    const std::string name = type.GetName() != nullptr ? type.GetName() : "";
    const Attrib::StringKey* key = nullptr;
    if (name == "Attrib::StringKey") key = reinterpret_cast<const Attrib::StringKey*>(value);
    if (name == "ControllerDataRecord") key = &reinterpret_cast<const ControllerDataRecord*>(value)->mDeviceID;
    if (name == "FESoundMapping") key = &reinterpret_cast<const FESoundMapping*>(value)->mSoundName;
    if (key != nullptr && !key->IsEmpty()) sum += static_cast<unsigned int>(std::strlen(key->GetString()));
    if (name == "Attrib::Blob") {
        const Attrib::Blob* blob = reinterpret_cast<const Attrib::Blob*>(value);
        for (unsigned int i = 0; blob->mData != nullptr && i < blob->mSize; ++i)
            sum += static_cast<const unsigned char*>(blob->mData)[i];
    }
    return sum;
}

// Reads every value of every collection, through the parents and layouts.
unsigned int ReadEverything()
{
    Attrib::Database* db = Attrib::Database::sThis;
    unsigned int sum = 0;
    for (unsigned int c = db != nullptr ? db->GetFirstClass() : 0; c != 0; c = db->GetNextClass(c)) {
        Attrib::Class* cls = db->GetClass(c);
        for (unsigned int k = cls->GetFirstCollection(); k != 0; k = cls->GetNextCollection(k)) {
            const Attrib::Collection* col = cls->GetCollection(k);
            bool inLayout = false;
            for (unsigned int key = col->FirstKey(inLayout); key != 0; key = col->NextKey(key, inLayout)) {
                const Attrib::Collection* owner = nullptr;
                const Attrib::Node* node = col->GetNode(key, owner);
                if (node == nullptr) continue;
                const Attrib::TypeDesc& type = Attrib::TypeOf(node->mTypeIndex);
                if (!node->IsArray()) {
                    sum += ReadValue(type, static_cast<const unsigned char*>(node->GetPointer(owner->GetLayout(), owner)));
                    continue;
                }
                const Attrib::Array* array = node->GetArray(owner->GetLayout(), owner);
                for (unsigned int i = 0; i < array->GetLength(); ++i)
                    sum += ReadValue(type, static_cast<const unsigned char*>(array->GetData(i)));
            }
        }
    }
    return sum;
}

// Loads the first vault of the pack from `file`, reads it all and unloads
// it again: "" when it loaded, else the failure text.
std::string LoadAndUnload(Bytes pack, const char* file, const char* vault)
{
    const LoadState before;
    Attrib::Vault* loaded = nullptr;
    {
        ThrowingAsserts guard;
        try {
            loaded = LoadAttributeVaultFromPack(file, vault, pack.data(), static_cast<unsigned int>(pack.size()));
        } catch (const AssertionThrown& e) {
            EXPECT_TRUE(LoadState() == before) << "a refused vault left something loaded: " << e.what();
            return e.what();
        }
    }
    volatile unsigned int sum = ReadEverything();
    (void)sum;
    const bool database = Attrib::Database::sThis != before.database || Attrib::Database::sThis == nullptr;
    VaultTest::UnloadVault(vault, loaded, database, false);
    EXPECT_TRUE(LoadState() == before) << "a loaded vault did not unload cleanly";
    return "";
}

// Replaces the one float of the pack with that value.
void ReplaceFloat(Bytes& pack, float from, float to)
{
    for (size_t i = 0; i + 4 <= pack.size(); i += 4) {
        if (std::memcmp(&pack[i], &from, 4) == 0) {
            std::memcpy(&pack[i], &to, 4);
            return;
        }
    }
    ADD_FAILURE() << "no float " << from << " in the pack";
}

class VaultDamage : public ::testing::Test {
protected:
    // Made once on first use and kept: not part of any one vault's load.
    void SetUp() override { Attrib::Database::GetExportPolicies(); }
    void ExpectRefused(const Bytes& pack, const std::string& why, const char* expected)
    {
        const std::string message = LoadAndUnload(pack, kFile, "db");
        EXPECT_NE(message.find(kFile), std::string::npos) << why << ": " << message;
        EXPECT_NE(message.find(expected), std::string::npos) << why << ": " << message;
    }
};

TEST_F(VaultDamage, UndamagedPacksLoad)
{
    EXPECT_EQ(LoadAndUnload(RichPack(), kFile, "db"), "");
    EXPECT_EQ(LoadAndUnload(DemoPack("ATTRIBUTES.json"), kFile, "db"), "");
}

// A chunk of the transient image whose size is huge or negative stops the
// walk; the load fails rather than running on without its fix-ups.
TEST_F(VaultDamage, HugeChunkSizesAreRefused)
{
    const Bytes demo = DemoPack("ATTRIBUTES.json");
    const struct {
        uint32_t id;
        const char* text;
    } chunks[] = {{kDatA, "chunk 0x44617441"},
                  {Attrib::kVaultChunk_PtrN, "chunk 0x5074724E"},
                  {Attrib::kVaultChunk_ExpN, "chunk 0x4578704E"},
                  {Attrib::kVaultChunk_DepN, "chunk 0x4465704E"},
                  {Attrib::kVaultChunk_Vers, "chunk 0x56657273"}};
    for (const auto& chunk : chunks) {
        for (uint32_t size : {0x7FFFFFFFu, 0xFFFFFFFFu, 0x80000000u, 4u, 0x13u}) {
            Bytes pack = demo;
            Set32(pack, Chunk(pack, chunk.id) + 4, size);
            ExpectRefused(pack, std::string(chunk.text) + " size " + std::to_string(size), chunk.text);
        }
    }
}

// Fields of the images that crashed the loader, hung it or broke the heap,
// each with the words its message holds.
TEST_F(VaultDamage, DamagedFieldsAreRefused)
{
    using Damage = void (*)(Bytes&);
    const struct {
        const char* field;
        Damage damage;
        const char* expected;
    } cases[] = {
        {"export count", [](Bytes& p) { Set32(p, Chunk(p, Attrib::kVaultChunk_ExpN) + 8, 0x7FFFFFFF); },
         "export list (ExpN)"},
        {"dependency count", [](Bytes& p) { Set32(p, Chunk(p, Attrib::kVaultChunk_DepN) + 8, 0xFFFFFFFF); },
         "dependency list (DepN)"},
        {"own dependency id", [](Bytes& p) { Set32(p, Chunk(p, Attrib::kVaultChunk_DepN) + 12, 0x1234); },
         "dependency 0"},
        {"export record offset", [](Bytes& p) { Set32(p, Exports(p)[1].entry + 12, 0x7FFFFFF0); }, "export 1"},
        {"no export list", [](Bytes& p) { Set32(p, Chunk(p, Attrib::kVaultChunk_ExpN), 0x4A554E4B); }, "ExpN"},
        {"fix-up slot", [](Bytes& p) { Set32(p, Chunk(p, Attrib::kVaultChunk_PtrN) + 20, 0x7FFFFFFF); }, "fix-up 1"},
        {"fix-up dependency", [](Bytes& p) { Set32(p, Chunk(p, Attrib::kVaultChunk_PtrN) + 24, 0x00070003); },
         "fix-up 1 names dependency 7"},
        {"fix-up target", [](Bytes& p) { Set32(p, Chunk(p, Attrib::kVaultChunk_PtrN) + 28, 0x80000000); },
         "fix-up 1 points"},
        {"fix-up into the export list",
         [](Bytes& p) {
             const Images v = FirstVault(p);
             Set32(p, Chunk(p, Attrib::kVaultChunk_PtrN) + 20,
                   static_cast<uint32_t>(Chunk(p, Attrib::kVaultChunk_ExpN) + 12 - v.vlt));
         },
         "own chunk lists"},
        {"type names left unpatched",  // the database would run strlen on null
         [](Bytes& p) {
             const size_t db = Record(p, Attrib::kDatabaseLoadDataType);
             Set32(p, FixupOf(p, db + 12) + 4, 1);  // a null pointer
         },
         "type name 0"},
        {"type count", [](Bytes& p) { Set32(p, Record(p, Attrib::kDatabaseLoadDataType) + 8, 0x7FFFFFFF); },
         "database record"},
        {"class table", [](Bytes& p) { Set32(p, Record(p, Attrib::kDatabaseLoadDataType), 0x7FFFFFFF); },
         "class table"},
        {"default data", [](Bytes& p) { Set32(p, Record(p, Attrib::kDatabaseLoadDataType) + 4, 0x10000); },
         "default data"},
        {"collection slots of a class", [](Bytes& p) { Set32(p, Record(p, Attrib::kClassLoadDataType) + 4, 0x10000); },
         "collection slots"},
        {"definition count", [](Bytes& p) { Set32(p, Record(p, Attrib::kClassLoadDataType) + 8, 0x7FFFFFFF); },
         "definitions"},
        {"layout size", [](Bytes& p) { Set32(p, Record(p, Attrib::kClassLoadDataType) + 24, 8); }, "layout"},
        {"table slots of a collection", [](Bytes& p) { Set32(p, Collection(p, "v8") + 12, 0x7FFFFFFF); }, "slots"},
        {"entry count", [](Bytes& p) { Set32(p, Collection(p, "default") + 20, 0x7FFFFFFF); }, "entries"},
        {"own parent",  // a hang: the collection would be its own parent
         [](Bytes& p) { Set32(p, Collection(p, "v6") + 8, StringHash32("v6")); }, "own parent"},
        {"entry type index", [](Bytes& p) { p[Entry(p, Collection(p, "default"), 0) + 8] = 7; }, "type index 7"},
        {"entry freed with its node", [](Bytes& p) { p[Entry(p, Collection(p, "default"), 0) + 10] |= 0x01; },
         "flags 0x03"},
        {"static array", [](Bytes& p) { p[Entry(p, Collection(p, "default"), 0) + 10] |= 0x20; }, "static"},
        {"array in its node", [](Bytes& p) { p[Entry(p, Collection(p, "default"), 0) + 10] |= 0x40; },
         "cannot live in its node"},
        {"array pointer off the image",
         [](Bytes& p) {
             const size_t fixup = FixupOf(p, Entry(p, Collection(p, "default"), 0) + 4);
             Set32(p, fixup + 8, static_cast<uint32_t>(FirstVault(p).binSize - 4));
         },
         "array header runs past"},
        {"array count", [](Bytes& p) { p[Target(p, Entry(p, Collection(p, "default"), 0) + 4) + 3] = 0x7F; },
         "run past"},
        {"array element size", [](Bytes& p) { p[Target(p, Entry(p, Collection(p, "default"), 0) + 4) + 4] = 2; },
         "type's size"},
        {"array type", [](Bytes& p) { p[Target(p, Entry(p, Collection(p, "default"), 0) + 4) + 6] = 10; },
         "another type"},
        {"two values on one array",
         [](Bytes& p) {
             const size_t a = FixupOf(p, Entry(p, Collection(p, "port"), 0) + 4);
             const size_t b = FixupOf(p, Entry(p, Collection(p, "city"), 0) + 4);
             Set32(p, b + 8, Get32(p, a + 8));
         },
         "shares bytes"},
        {"resolved reference",  // released at unload as if it were a collection
         [](Bytes& p) { Set32(p, Target(p, Entry(p, Collection(p, "leader"), 0) + 4) + 8, 0x0BADF00D); },
         "resolved collection"},
        {"resolved reference in an array",
         [](Bytes& p) { Set32(p, Target(p, Entry(p, Collection(p, "city"), 0) + 4) + 16, 0x0BADF00D); },
         "holds a resolved collection"},
        {"resolved reference in a layout",
         [](Bytes& p) {
             const size_t layout = Target(p, Collection(p, "coupe") + 28);
             Set32(p, layout + 112 + 16, 0x0BADF00D);  // the first element of the engine array
         },
         "layout of class"},
        {"name off the image",  // read where input mapping looks for a '+' in it
         [](Bytes& p) {
             const size_t name = Target(p, Collection(p, "coupe") + 28) + 880 + 4;  // MODEL's text pointer
             Set32(p, FixupOf(p, name) + 8, static_cast<uint32_t>(FirstVault(p).binSize));
         },
         "its text does not end"},
        // Damaged floats would surface far away, in the simulation's own checks.
        {"a float beyond any attribute's", [](Bytes& p) { ReplaceFloat(p, 6000.0f, 1.0e30f); }, "it holds a float"},
        {"a float in its node that is not a number", [](Bytes& p) { ReplaceFloat(p, 7.5f, std::nanf("")); },
         "value 0x"},
        {"a float array element that is not a number", [](Bytes& p) { ReplaceFloat(p, 320.0f, std::nanf("")); },
         "not a number or beyond"},
        {"layout off the image",
         [](Bytes& p) { Set32(p, FixupOf(p, Collection(p, "coupe") + 28) + 8, static_cast<uint32_t>(FirstVault(p).binSize - 16)); },
         "layout lies outside"},
    };
    for (const auto& c : cases) {
        Bytes pack = RichPack();
        c.damage(pack);
        ExpectRefused(pack, c.field, c.expected);
    }
}

// A deterministic stream of damage (xorshift, fixed seed).
struct Rng {
    uint32_t state;
    uint32_t Next()
    {
        state ^= state << 13;
        state ^= state >> 17;
        state ^= state << 5;
        return state;
    }
    uint32_t Below(uint32_t n) { return n == 0 ? 0 : Next() % n; }
};

// One damage of the first vault's images: a word set to a huge or boundary
// value, a word moved a little, a run of random bytes, or an image cut
// short. Returns what it did.
std::string Damage(Bytes& pack, Rng& rng)
{
    const Images v = FirstVault(pack);
    const bool data = rng.Below(3) == 0;
    const size_t start = data ? v.bin : v.vlt, size = data ? v.binSize : v.vltSize;
    const size_t word = start + 4 * rng.Below(static_cast<uint32_t>(size / 4));
    std::ostringstream what;
    what << (data ? "data" : "transient") << " image, pack offset " << word << ": ";
    switch (rng.Below(4)) {
    case 0: {
        static const uint32_t kHuge[] = {0x7FFFFFFF, 0xFFFFFFFF, 0x80000000, 0xFFFF, 0x10000, 0};
        const uint32_t value = kHuge[rng.Below(6)];
        Set32(pack, word, value);
        what << "word set to " << value;
        break;
    }
    case 1: {
        const int delta = static_cast<int>(rng.Below(33)) - 16;
        Set32(pack, word, Get32(pack, word) + static_cast<uint32_t>(delta));
        what << "word moved by " << delta;
        break;
    }
    case 2: {
        const size_t at = start + rng.Below(static_cast<uint32_t>(size)), n = 1 + rng.Below(8);
        for (size_t i = at; i < at + n && i < start + size; ++i) pack[i] = static_cast<uint8_t>(rng.Next());
        what << n << " random bytes at " << at;
        break;
    }
    default: {
        const uint32_t cut = rng.Below(static_cast<uint32_t>(size));
        Set32(pack, data ? Images::kBinSizeField : Images::kVltSizeField, cut);
        what << "image cut to " << cut << " bytes";
        break;
    }
    }
    return what.str();
}

// Every damage ends either in a vault that loads and unloads cleanly or in
// the message naming the file; a crash ends the test program.
void MutationLoop(const Bytes& pack, const char* file, const char* vault, uint32_t seed, int rounds)
{
    Rng rng{seed};
    int refused = 0;
    Bytes damaged;  // one buffer for every round keeps the sanitizer's address space small
    for (int i = 0; i < rounds; ++i) {
        damaged.assign(pack.begin(), pack.end());
        std::string what = Damage(damaged, rng);
        for (uint32_t more = rng.Below(3); more > 0; --more) what += "; " + Damage(damaged, rng);
        const std::string message = LoadAndUnload(damaged, file, vault);
        if (message.empty()) continue;
        ++refused;
        EXPECT_NE(message.find(file), std::string::npos) << what << ": " << message;
    }
    EXPECT_GT(refused, rounds / 2) << "most damage is found";
}

TEST_F(VaultDamage, MutatedDemoVaultsStopNamingTheFile)
{
    MutationLoop(DemoPack("ATTRIBUTES.json"), "GLOBAL\\ATTRIBUTES.BIN", "db", 20100, 3000);
    // The front end's vault loads over the global one.
    Bytes db = DemoPack("ATTRIBUTES.json");
    Attrib::Vault* global =
        LoadAttributeVaultFromPack("GLOBAL\\ATTRIBUTES.BIN", "db", db.data(), static_cast<unsigned int>(db.size()));
    ASSERT_NE(global, nullptr);
    MutationLoop(DemoPack("FE_ATTRIB.json"), "GLOBAL\\FE_ATTRIB.BIN", "frontend", 20101, 3000);
    VaultTest::UnloadVault("db", global, true);
}

// The packs with which the vault fuzz target crashed the loader (kept in
// tests/attrib/vault-crashes): each is refused naming the file, or loads and
// unloads cleanly.
TEST_F(VaultDamage, FuzzCrashInputsStopNamingTheFile)
{
    namespace fs = std::filesystem;
    const fs::path folder = fs::path(ZYL_DEMO_DATA_DIR) / ".." / ".." / "tests" / "attrib" / "vault-crashes";
    int inputs = 0;
    for (const fs::directory_entry& entry : fs::directory_iterator(folder)) {
        std::ifstream in(entry.path(), std::ios::binary);
        const Bytes pack((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        const std::string message = LoadAndUnload(pack, kFile, "db");
        EXPECT_TRUE(message.empty() || message.find(kFile) != std::string::npos)
            << entry.path().filename() << ": " << message;
        ++inputs;
    }
    EXPECT_GT(inputs, 0) << "no inputs in " << folder;
}

TEST_F(VaultDamage, MutatedRichVaultStopsNamingTheFile)
{
    MutationLoop(RichPack(), kFile, "db", 20102, 3000);
}

}  // namespace
