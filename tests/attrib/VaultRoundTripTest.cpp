// Tests of vault images, packs, the loading glue and the generated classes,
// over packs that the vault writer builds.
#include <gtest/gtest.h>

#include <cstring>
#include <stdexcept>
#include <string>

#include "lib/VaultWriter.h"
#include "attrib/AttribAsset.h"
#include "attrib/AttribHash.h"
#include "attrib/AttribVaultPack.h"
#include "attrib/Class.h"
#include "attrib/Collection.h"
#include "attrib/Database.h"
#include "attrib/ExportPolicies.h"
#include "attrib/Instance.h"
#include "attrib/Vault.h"
#include "attrib/gen/AttribGen.h"
#include "attrib/gen/AttribSupport.h"
#include "core/DataError.h"
#include "core/Korb.hpp"
#include "main/AttribVaultLoad.h"
#include "VaultTestSupport.h"

namespace {

using VaultTest::ThrowingSink;
using VaultTest::UnloadVault;

// Gives each test a fresh database vault: MakeDb describes it, SetUp packs it in memory and loads
// it by the name "db", and TearDown unloads it and checks that the database singleton and both
// registries are empty again. That state is global to the process, so a test that loads a further
// vault has to unload it before it ends, or TearDown fails.
class VaultFixture : public ::testing::Test {
protected:
    // The database vault: classes with layout scalars and arrays, keyed
    // values, references, name keys, a parent and a child.
    static VaultWriter::VaultBuilder MakeDb()
    {
        VaultWriter::VaultBuilder db("db");
        db.AddDatabase();
        // trafficpattern gets a class but no collection here.
        // SecondVaultAttachesToTheFirstClassAndUnloads later adds the first one from another
        // vault.
        for (const char* c : {"pvehicle", "engine", "system", "gameplay", "nis", "trafficpattern"}) db.AddClass(c);
        VaultWriter::CollectionBuilder* e = db.AddCollection("engine", "default");
        e->SetFloat("TORQUE", 300.0f, 0);
        // The last argument is the array index, so TORQUE ends up with two elements: index 1 reads
        // 320 and index 2, past the end, reads 0.
        e->SetFloat("TORQUE", 320.0f, 1);
        e->SetFloat("IDLE", 900.0f);
        db.AddCollection("engine", "v8")->SetFloat("MAX_RPM", 8000.0f);
        VaultWriter::CollectionBuilder* p = db.AddCollection("pvehicle", "base");
        // The reference names a class and a collection, so it resolves only because engine "v8" is
        // part of the same vault.
        p->SetRefSpec("engine", "engine", "v8", 0);
        p->SetStringKey("MODEL", "coupe");
        p->SetInt("TIER", 2);
        p->SetInt("RacingClassesWeCanDraft", 7, 0);
        p->SetInt("RacingClassesWeCanDraft", 9, 1);
        p->SetFloat("WallCollisionTimer", 1.5f);
        // The child sets TIER and nothing else. Its engine reference, MODEL and WallCollisionTimer
        // must therefore come from "base", which is what the read-back test relies on.
        VaultWriter::CollectionBuilder* child = db.AddCollection("pvehicle", "coupe", "base");
        child->SetInt("TIER", 3);
        // The element stored is the hash of the name, not its text, so the test compares it with
        // StringHash32 again.
        db.AddCollection("system", "default")->SetUInt("SimSubSystems", Attrib::StringHash32("World"), 0);
        VaultWriter::CollectionBuilder* g = db.AddCollection("gameplay", "race");
        g->SetFloat("CopHitPointsOverride", 4.0f);
        g->SetBlob("bytecode", {1, 2, 3});
        db.AddCollection("nis", "intro")->SetFloat("SceneRotationOffset", 90.0f);
        return db;
    }

    void SetUp() override
    {
        VaultWriter::VaultBuilder db = MakeDb();
        // The pack is kept in a member because tests read its header in place and make damaged
        // copies of it.
        mPack = VaultWriter::BuildVaultPack({&db});
        mDb = LoadAttributeVaultFromPack("TEST.BIN", "db", mPack.data(), static_cast<unsigned int>(mPack.size()));
        ASSERT_NE(mDb, nullptr);
    }
    void TearDown() override
    {
        // The saved sink goes back first, so that an assertion raised during the unload reaches
        // the sink that was installed before the test.
        bAssertFailFunction = mSavedSink;
        // Passing true selects the database path of UnloadVault: it skips the check for referenced
        // exports and expects the count of db.bin to drop to 0 instead of 1.
        UnloadVault("db", mDb, true);
        EXPECT_EQ(Attrib::Database::sThis, nullptr);
        EXPECT_TRUE(AttribFiles().empty());
        EXPECT_TRUE(AttribVaults().empty());
    }

    std::vector<uint8_t> mPack;
    Attrib::Vault* mDb = nullptr;
    // The initialiser runs when the fixture is constructed, before SetUp and the test body, so it
    // captures the sink from before either could change it.
    bAssertFailFunctionType mSavedSink = bAssertFailFunction;
};

}  // namespace

TEST(AttribSchema, ClassAndFieldKeys)
{
    EXPECT_EQ(VaultWriter::SchemaClasses().size(), 99u);
    EXPECT_EQ(Attrib::Gen::audio_ranking::ClassKey(), 0xE4ECCB14u) << "a class known only by its key";
    EXPECT_EQ(Attrib::Gen::pvehicle::ClassKey(), 0x4A97EC8Fu);
    EXPECT_EQ(Attrib::Gen::gameplay::ClassKey(), 0x5CEA9D46u);
    EXPECT_EQ(Attrib::Gen::ecar::ClassKey(), 0xA5B543B7u);
    EXPECT_EQ(Attrib::Gen::rigidbodyspecs::ClassKey(), 0x7C90BB38u);
    EXPECT_EQ(Attrib::Gen::rewardpackages::ClassKey(), 0x3A9020DBu);
    EXPECT_EQ(Attrib::Gen::camerashake::ClassKey(), 0xD224D0BBu);
    EXPECT_EQ(Attrib::Gen::trafficpattern::ClassKey(), 0x20D08342u);
    EXPECT_EQ(Attrib::Hash::trafficpattern::key_Vehicles, 0x94E3C795u);
    EXPECT_EQ(Attrib::Hash::gameplay::key_CopHitPointsOverride, 0x94B92577u);
    EXPECT_EQ(Attrib::Hash::nis::key_SceneRotationOffset, 0x66BF3D6Du);
    // This key is pinned as a number, so regenerating the headers from the field's name must not
    // change it.
    EXPECT_EQ(Attrib::Hash::color_palette::key_TakeoverColor, 0x5200D04Au) << "literal key kept";
    EXPECT_EQ(Attrib::Gen::pvehicle::kLayoutSize, 4760u);
    for (const VaultWriter::ClassInfo& c : VaultWriter::SchemaClasses()) {
        // The key of audio_ranking is not checked against the hash of its name. For the other
        // classes, key and name must agree, or a look-up by hashed name would miss the class.
        if (c.name != "audio_ranking") {
            EXPECT_EQ(c.key, Attrib::StringHash32(c.name.c_str())) << c.name;
        }
        for (const VaultWriter::FieldInfo& f : c.fields) {
            // The type is an index into SchemaTypes, so a negative one has to stop the test before
            // the next line uses it.
            ASSERT_GE(f.type, 0) << c.name << "." << f.name;
            const unsigned int size = VaultWriter::SchemaTypes()[f.type].size;
            // A field outside the layout has no place in the struct, so the bounds below do not
            // apply to it.
            if (!f.layout) continue;
            // An array takes a prefix before its elements: 8 bytes, or 16 when an element is 16
            // bytes or larger. For example, ten 4-byte elements at offset 100 end at 100 + 8 + 40
            // = 148, and that end must not pass the layout size.
            const unsigned int end = f.offset + (f.array ? (size >= 16 ? 16 : 8) + f.capacity * size : size);
            EXPECT_LE(end, c.layoutSize) << c.name << "." << f.name;
            // With the 16-byte prefix, an array that starts on a multiple of 16 also has its first
            // element on one.
            if (f.array && size >= 16) {
                EXPECT_EQ(f.offset % 16, 0u) << c.name << "." << f.name;
            }
        }
    }
}

TEST_F(VaultFixture, ReadsEveryValueBackThroughTheGeneratedClasses)
{
    EXPECT_EQ(mDb->GetVersion(), 1u);
    Attrib::Gen::pvehicle base(Attrib::StringHash32("base"), 0);
    ASSERT_TRUE(base.IsValid());
    EXPECT_EQ(base.TIER(), 2);
    EXPECT_STREQ(base.MODEL().GetString(), "coupe");
    EXPECT_EQ(base.MODEL().GetHash32(), Attrib::StringHash32("coupe"));
    EXPECT_EQ(base.Num_engine(), 1u);
    EXPECT_EQ(base.engine(0).GetCollectionKey(), Attrib::StringHash32("v8"));
    EXPECT_EQ(base.engine(1).GetCollectionKey(), 0u) << "index equal to the count reads zeros";
    // Follows the reference by building the engine instance from the collection it resolves to,
    // where the other instances here are built from a hashed name.
    Attrib::Gen::engine v8(base.engine(0).GetCollection(), 0);
    EXPECT_EQ(v8.MAX_RPM(), 8000.0f);
    EXPECT_EQ(base.RacingClassesWeCanDraft(1), 9);
    EXPECT_EQ(base.Num_RacingClassesWeCanDraft(), 2u);
    EXPECT_EQ(base.WallCollisionTimer(), 1.5f);
    EXPECT_EQ(base.Num_WallCollisionTimer(), 1u) << "a scalar counts 1";
    EXPECT_EQ(base.Num_SpeechActor(), 0u) << "an absent field counts 0";

    Attrib::Gen::pvehicle coupe(Attrib::StringHash32("coupe"), 0);
    EXPECT_EQ(coupe.GetParent(), Attrib::StringHash32("base"));
    EXPECT_EQ(coupe.TIER(), 3);
    EXPECT_EQ(coupe.WallCollisionTimer(), 1.5f) << "keyed value from the parent";
    // A child's layout holds its parent's layout values under its own.
    EXPECT_STREQ(coupe.MODEL().GetString(), "coupe");
    EXPECT_EQ(coupe.engine(0).GetCollectionKey(), Attrib::StringHash32("v8"));
    EXPECT_EQ(coupe.Num_engine(), 1u);

    Attrib::Gen::engine def(Attrib::StringHash32("default"), 0);
    EXPECT_EQ(def.TORQUE(1), 320.0f);
    EXPECT_EQ(def.TORQUE(2), 0.0f);
    EXPECT_EQ(def.Num_TORQUE(), 2u);
    EXPECT_EQ(def.IDLE(), 900.0f);

    Attrib::Gen::system sys(Attrib::StringHash32("default"), 0);
    EXPECT_EQ(sys.Num_SimSubSystems(), 1u);
    EXPECT_EQ(sys.SimSubSystems(0), Attrib::StringHash32("World"));

    Attrib::Gen::gameplay race(Attrib::StringHash32("race"), 0);
    float hp = 0;
    EXPECT_TRUE(race.CopHitPointsOverride(hp));
    EXPECT_EQ(hp, 4.0f);
    // The -1 shows that the accessor leaves its output alone when the field is absent; starting
    // from 0 could not tell that from a zero being written.
    float radius = -1;
    EXPECT_FALSE(race.Radius(radius));
    EXPECT_EQ(radius, -1.0f);
    Attrib::Blob blob{};
    ASSERT_TRUE(race.bytecode(blob));
    // The size is asserted first because the next line reads the third byte of the blob.
    ASSERT_EQ(blob.mSize, 3u);
    EXPECT_EQ(static_cast<unsigned char*>(blob.mData)[2], 3);

    EXPECT_EQ(Attrib::Gen::nis(Attrib::StringHash32("intro"), 0).SceneRotationOffset(), 90.0f);
}

TEST_F(VaultFixture, UnknownCollectionsReadZerosAndStructPtrFallsBack)
{
    // An instance of an unknown collection can still be read: its scalars and array elements come
    // back as 0 and its counts as 0.
    Attrib::Gen::pvehicle missing(Attrib::StringHash32("nothing"), 0);
    EXPECT_FALSE(missing.IsValid());
    EXPECT_EQ(missing.TIER(), 0);
    EXPECT_EQ(missing.HandlingRating(0), 0.0f);
    EXPECT_EQ(missing.Num_engine(), 0u);

    // The unknown key ends at the engine class's "default" collection, as the 900 set there for
    // IDLE shows.
    AttributeStructPtr<Attrib::Gen::engine> engine(Attrib::StringHash32("nothing"));
    EXPECT_EQ(engine.GetCollection(), 0xEEC2271Au);
    EXPECT_EQ(engine.IDLE(), 900.0f);
    // pvehicle has no "default" collection in this vault, so there is nothing to fall back to and
    // the constructor stops the program. The death test runs it in a child process, which leaves
    // this test's vault untouched.
    EXPECT_DEATH({ AttributeStructPtr<Attrib::Gen::pvehicle> p(Attrib::StringHash32("nothing")); }, "break");
}

TEST_F(VaultFixture, PackLookupRegistriesAndReloading)
{
    AttribVaultPackImage* image = reinterpret_cast<AttribVaultPackImage*>(mPack.data());
    EXPECT_EQ(image->GetVaultIndex("db"), 0);
    EXPECT_EQ(image->GetVaultIndex("missing"), -1);
    EXPECT_EQ(GetDepFileRefCount("db.bin"), 1);
    EXPECT_EQ(GetDepFileRefCount("db.vlt"), 0);
    // The file still has a count of 1, so removal is refused. TearDown removes it successfully
    // once the vault has been released.
    EXPECT_FALSE(RemoveDepFile("db.bin"));
    // The null data and zero size are not used for a new vault: the name is already registered, so
    // the existing vault comes back and the registry keeps its single entry.
    EXPECT_EQ(AddVault("db.vlt", nullptr, 0), mDb) << "same name, same vault";
    EXPECT_EQ(AttribVaults().size(), 1u);
}

TEST_F(VaultFixture, LoadingCountsNodesByValueBytesAndMemoryLines)
{
    // This vault adds no database and no classes; its collection attaches to the pvehicle class
    // that the fixture's vault defined.
    VaultWriter::VaultBuilder extra("stats");
    VaultWriter::CollectionBuilder* c = extra.AddCollection("pvehicle", "counted");
    c->SetFloat("WallCollisionTimer", 2.0f);  // 4 bytes held in its node
    c->SetInt("RacingClassesWeCanDraft", 1, 0);  // an array: held outside
    c->SetInt("TIER", 1);  // a layout field: no node
    std::vector<uint8_t> pack = VaultWriter::BuildVaultPack({&extra});
    // The totals are global and run on across loads, so they are read before the load and compared
    // as differences.
    const unsigned int nodes = Attrib::gTotalAttribNodes, bytes = Attrib::gByValueBytes,
                       lines = Attrib::gSearchCacheLines;
    Attrib::Vault* vault =
        LoadAttributeVaultFromPack("STATS.BIN", "stats", pack.data(), static_cast<unsigned int>(pack.size()));
    ASSERT_NE(vault, nullptr);
    // Two nodes for three values: the float and the array have one each, and TIER lives in the
    // layout. Only the float's 4 bytes count as held by value.
    EXPECT_EQ(Attrib::gTotalAttribNodes - nodes, 2u);
    EXPECT_EQ(Attrib::gByValueBytes - bytes, 4u);
    EXPECT_GE(Attrib::gSearchCacheLines - lines, 2u) << "each look-up touches at least one line";
    UnloadVault("stats", vault, false);
}

TEST_F(VaultFixture, SecondVaultAttachesToTheFirstClassAndUnloads)
{
    VaultWriter::VaultBuilder extra("extra");
    extra.AddClass("engine");  // already defined by the database vault: ignored
    extra.AddCollection("engine", "v6")->SetFloat("MAX_RPM", 6500.0f);
    extra.AddCollection("trafficpattern", "city");
    std::vector<uint8_t> pack = VaultWriter::BuildVaultPack({&extra});
    // Taken before the second load, so that the comparison afterwards proves the repeated "engine"
    // definition did not replace the class.
    Attrib::Class* engineClass = Attrib::Database::sThis->GetClass(Attrib::Gen::engine::ClassKey());
    Attrib::Vault* vault =
        LoadAttributeVaultFromPack("EXTRA.BIN", "extra", pack.data(), static_cast<unsigned int>(pack.size()));
    EXPECT_EQ(Attrib::Database::sThis->GetClass(Attrib::Gen::engine::ClassKey()), engineClass);
    Attrib::Collection* v6 = Attrib::FindCollection(Attrib::Gen::engine::ClassKey(), Attrib::StringHash32("v6"));
    ASSERT_NE(v6, nullptr);
    EXPECT_EQ(Attrib::Gen::engine(v6, 0).MAX_RPM(), 6500.0f);
    {
        // The instance holds a reference to v6 for the length of this block. It must be gone
        // before UnloadVault, which expects that no export is still referenced.
        Attrib::Gen::engine held(v6, 0);
        EXPECT_TRUE(vault->ExportsReferenced());
    }
    EXPECT_FALSE(vault->ExportsReferenced());
    UnloadVault("extra", vault, false);
    EXPECT_EQ(Attrib::FindCollection(Attrib::Gen::engine::ClassKey(), Attrib::StringHash32("v6")), nullptr);
}

TEST_F(VaultFixture, BadPacksAreRefusedWithTheFileName)
{
    const bDataErrorFunctionType dataErrorSink = bDataErrorFunction;
    // The throwing sink brings control back to the test after a refusal, so that several bad packs
    // can be tried in one process.
    bDataErrorFunction = ThrowingSink;
    // The pack is passed by value, so a load works on its own copy. A load that returns normally
    // reaches ADD_FAILURE with the reason given.
    auto refuse = [](std::vector<uint8_t> pack, const char* why) {
        try {
            LoadAttributeVaultFromPack("GLOBAL\\BAD.BIN", "db", pack.data(), static_cast<unsigned int>(pack.size()));
            ADD_FAILURE() << why;
        } catch (const std::runtime_error& e) {
            EXPECT_NE(std::string(e.what()).find("data error in GLOBAL\\BAD.BIN: "), std::string::npos) << e.what();
        }
    };
    std::vector<uint8_t> truncated(mPack.begin(), mPack.begin() + 10);
    refuse(truncated, "truncated header");
    std::vector<uint8_t> magic = mPack;
    magic[0] = 'X';
    refuse(magic, "magic");
    std::vector<uint8_t> offsets = mPack;
    // These are the first and last bytes of a four-byte field at offset 32. Read as little-endian,
    // it becomes at least 0x7F0000FF, far beyond the size of this pack.
    offsets[16 + 16] = 0xFF;  // transient image offset far past the end
    offsets[16 + 19] = 0x7F;
    refuse(offsets, "offsets");
    // The start of the pack is intact here and only its last 40 bytes are gone, so the header
    // alone does not reveal the damage.
    std::vector<uint8_t> cut(mPack.begin(), mPack.end() - 40);
    refuse(cut, "cut short");
    // The undamaged pack passes the same check with a null result, which ties the refusals above
    // to the changes made to the copies.
    EXPECT_EQ(CheckAttribVaultPack(mPack.data(), static_cast<unsigned int>(mPack.size())), nullptr);
    // This has to come before the exit test, which expects the regular sink to end the process
    // with kDataErrorStatus; the throwing one would raise an exception instead.
    bDataErrorFunction = dataErrorSink;
    std::vector<uint8_t> good = mPack;
    EXPECT_EXIT(LoadAttributeVaultFromPack("X.BIN", "nope", good.data(), static_cast<unsigned int>(good.size())),
                testing::ExitedWithCode(kDataErrorStatus), "data error in X.BIN: the pack holds no vault nope");
}
