// Attribute access from scripts: fields, connections, array views, identity,
// and the script utilities that work on boxes.
#include <gmock/gmock.h>
#include <cstring>
#include <gtest/gtest.h>

#include "attrib/gen/AttribKeyHash.h"
#include "gameplay/GRuntimeInstance.h"
#include "lua/LuaBoxes.h"
#include "support/BinderyFixture.h"
#include "support/GameplayVault.h"

namespace {

using GameplayVault::Key;
using ::testing::HasSubstr;

// One row per number or text type. Only as many low bytes of `word` are stored as the schema gives
// for the type.
struct TypedValue {
    const char* name;
    const char* type;
    uint64_t word;  // the value's bytes, little-endian
};
// The values show a wrong width or sign. 0xfed4 is 65236 unsigned and 65236 - 65536 = -300 as a
// signed 16-bit number; 0x9c is 156, or 156 - 256 = -100. A 64-bit 0x100000000 cut to 32 bits
// would read as 0.
const TypedValue kTypedValues[] = {
    {"AsUInt", "UInt", 4000000000u},     {"AsInt", "Int", static_cast<uint32_t>(-7)},
    {"AsUInt16", "UInt16", 65000u},      {"AsInt16", "Int16", 0xfed4u},  // -300
    {"AsUInt8", "UInt8", 200u},          {"AsInt8", "Int8", 0x9cu},       // -100
    {"AsFloat", "Float", 0x40200000u},   {"AsBool", "Bool", 1u},          // 2.5, true
    {"AsChar", "Char", 'Q'},             {"AsDouble", "Double", 0xc004000000000000ull},  // -2.5
    {"AsInt64", "Int64", static_cast<uint64_t>(-5000000000ll)}, {"AsUInt64", "UInt64", 0x100000000ull},
    {"AsText", "Text", 0u},  // a pointer, set once the vault is loaded
};

// Builds the data behind every test here: race03 with fields, arrays and the typed values, two
// checkpoints for it to refer to, and `loose`, which the fixture leaves unconnected.
std::vector<uint8_t> Pack()
{
    return GameplayVault::Pack([](VaultWriter::VaultBuilder& db) {
        db.AddCollection("gameplay", "cp1", "activity");
        db.AddCollection("gameplay", "cp2", "activity");
        VaultWriter::CollectionBuilder* race = db.AddCollection("gameplay", "race03", "race_template");
        EXPECT_TRUE(race->SetFloat("SpeedLimit", 55.5f));
        EXPECT_TRUE(race->SetInt("MaxCops", -3));
        race->Set("Persistent", 0, GameplayVault::Byte(1));
        // The vault counts elements from 0, while scripts count from 1: 'left' at 0 is read as
        // EnableSelectionSet[1].
        EXPECT_TRUE(race->SetStringKey("EnableSelectionSet", "left", 0));
        EXPECT_TRUE(race->SetStringKey("EnableSelectionSet", "right", 1));
        GameplayVault::SetKey(race, "Checkpoint", "cp1");
        EXPECT_TRUE(race->SetUInt("Checkpoint", Key("cp2"), 1));
        // Position gets a real value of twelve zero bytes, so that a nil read from a script is due
        // to its type and not to a missing attribute.
        VaultWriter::Element place;
        place.bytes.assign(12, 0);
        race->Set("Position", 0, place);
        // One value of each number type outside the schema's fields, each
        // beyond the range of the type's signed or unsigned twin.
        for (const auto& [name, type, word] : kTypedValues) {
            VaultWriter::Element e;
            e.bytes.resize(VaultWriter::SchemaTypes()[VaultWriter::FindSchemaType(type)].size);
            // Copying from the start of the word takes its low bytes, which is right only on a
            // little-endian machine: a two-byte type gets the two lowest.
            std::memcpy(e.bytes.data(), &word, e.bytes.size());
            EXPECT_TRUE(race->SetExtra(name, type, 0, e)) << name;
        }
        VaultWriter::CollectionBuilder* loose = db.AddCollection("gameplay", "loose", "race_template");
        EXPECT_TRUE(loose->SetFloat("SpeedLimit", 20.0f));
        GameplayVault::SetKey(loose, "Checkpoint", "cp1");
    });
}

// Members are built in the order of declaration, so the vault is loaded before the instances that
// take their keys from it, and it is destroyed after them.
class LuaAttributesTest : public ScriptTest::BinderyFixture {
protected:
    LuaAttributesTest() : mVault(Pack()) {}
    void SetUp() override
    {
        BinderyFixture::SetUp();  // after the vault: the accessors read its types
        const unsigned int checkpoint = Attrib::Hash::gameplay::key_Checkpoint;
        // Room for the three connections made below. They are made between the allocation and the
        // lock.
        mRace.AllocateConnectionBuffer(3);
        mRace.ConnectToInstance(checkpoint, 0, &mCp1);
        mRace.ConnectToInstance(checkpoint, 1, &mCp2);
        // race03 has no attribute called helper, so a script can reach this object only through
        // the connection.
        mRace.ConnectToInstance(Key("helper"), 0, &mCp2);
        mRace.LockConnections();
        // One object is published under two names, which lets the tests tell equality of objects
        // from equality of names.
        Publish("race", &mRace);
        Publish("again", &mRace);
        Publish("cp1", &mCp1);
        Publish("cp2", &mCp2);
        // A text value points at its characters.
        const char* text = kText;
        // The vault's word was packed as zero. Here it receives the address of kText, which is
        // static and so stays valid for as long as the vault.
        void* word = mRace.Get(Key("AsText")).GetElementPointer(0);
        ASSERT_NE(word, nullptr);
        std::memcpy(word, &text, sizeof(text));
    }
    void Publish(const char* name, GRuntimeInstance* instance)
    {
        LuaBoxes::PushBox(L(), instance, LuaBoxes::kInstanceMeta);
        lua_setglobal(L(), name);
    }

    static constexpr const char* kText = "tarmac";
    GameplayVault::Loaded mVault;
    GCharacter mCp1{Key("cp1")};
    GCharacter mCp2{Key("cp2")};
    GCharacter mRace{Key("race03")};
};

TEST_F(LuaAttributesTest, FieldsReadAttributesThenConnections)
{
    EXPECT_TRUE(Holds("race.SpeedLimit == 55.5 and race.MaxCops == -3 and race.Persistent == true"));
    EXPECT_TRUE(Holds("race.helper == cp2 and race.helper ~= cp1")) << "a connection by name";
    EXPECT_TRUE(Holds("race.Position == nil")) << "a type without an accessor";
    EXPECT_TRUE(Holds("race.NoSuchThing == nil and race[5] == nil"));

    // Tries a field that exists and one that does not; both assignments must run without effect.
    ScriptTest::RunScript(L(), "race.SpeedLimit = 1 race.Brand_New = 2");
    EXPECT_TRUE(Holds("race.SpeedLimit == 55.5 and race.Brand_New == nil")) << "assignments change nothing";
}

// An object not (or no longer) connected has no connections to look up:
// its references and connection names read as nil, its values as usual.
TEST_F(LuaAttributesTest, AnUnconnectedObjectsReferencesReadAsNil)
{
    GCharacter loose{Key("loose")};
    Publish("loose", &loose);
    EXPECT_TRUE(Holds("loose.SpeedLimit == 20"));
    // The count comes from the stored attribute, so it is 1 although the element itself reads as
    // nil.
    EXPECT_TRUE(Holds("loose.Checkpoint.Count == 1 and loose.Checkpoint[1] == nil and loose.helper == nil"));
    // `loose` ends with this test body while the Lua state lives on, so the global is cleared and
    // scripts no longer reach the object through it.
    lua_pushnil(L());
    lua_setglobal(L(), "loose");
}

// Each number type reads by its own width and sign.
TEST_F(LuaAttributesTest, EachAttributeTypeReadsByItsOwnWidthAndSign)
{
    const struct {
        const char* expression;
    } cases[] = {{"race.AsUInt == 4000000000"}, {"race.AsInt == -7"},      {"race.AsUInt16 == 65000"},
                 {"race.AsInt16 == -300"},      {"race.AsUInt8 == 200"},   {"race.AsInt8 == -100"},
                 {"race.AsFloat == 2.5"},       {"race.AsBool == true"},   {"race.AsChar == 'Q'"},
                 {"race.AsDouble == -2.5"},     {"race.AsInt64 == -5000000000"}, {"race.AsUInt64 == 4294967296"},
                 {"race.AsText == 'tarmac'"}};
    for (const auto& c : cases) EXPECT_TRUE(Holds(c.expression)) << c.expression;
}

TEST_F(LuaAttributesTest, ArrayFieldsAreViewsCountedFromOne)
{
    // An index may also be a string holding a number: '2' reads the second element.
    EXPECT_TRUE(Holds("race.EnableSelectionSet.Count == 2 and race.EnableSelectionSet[1] == 'left' and race.EnableSelectionSet['2'] == 'right'"));
    EXPECT_TRUE(Holds("race.EnableSelectionSet[3] == '' and race.EnableSelectionSet.Other == nil")) << "past the end: the type's zero";
    EXPECT_TRUE(Holds("race.Checkpoint.Count == 2 and race.Checkpoint[1] == cp1 and race.Checkpoint[2] == cp2 "
                      "and race.Checkpoint[3] == nil")) << "references read as the connected objects";
    // Each read goes through a different box of the same object, yet the views are equal; views of
    // two different fields are not.
    EXPECT_TRUE(Holds("race.EnableSelectionSet == again.EnableSelectionSet and race.EnableSelectionSet ~= race.Checkpoint"));

    EXPECT_THAT(AssertionOf("x = race.EnableSelectionSet[0]"), HasSubstr("Script error - attribute array indices start at 1"));
    EXPECT_THAT(AssertionOf("race.EnableSelectionSet[1] = 'up'"), HasSubstr("0"));
}

TEST_F(LuaAttributesTest, BoxesCompareByTheObjectTheyStandFor)
{
    EXPECT_TRUE(Holds("race == again and cp1 ~= cp2 and race ~= cp1"));

    // A run-time copy of cp1 is the same object as cp1.
    GCharacter copy(0x7e5a0100u);
    // The copy takes cp1's collection and is then modified under a key of its own. It is a
    // separate C++ object, so equality with cp1 cannot rest on the address.
    copy.Change(mCp1.GetConstCollection());
    ASSERT_TRUE(copy.Modify(0x7e5a0101u, 0));
    Publish("copy", &copy);
    EXPECT_TRUE(Holds("copy == cp1 and cp1 == copy and copy ~= cp2"));
    EXPECT_TRUE(IsSameInstance(nullptr, nullptr));
    EXPECT_FALSE(IsSameInstance(&mCp1, nullptr));

    // Handlers refuse values of another kind.
    for (const char* call : {"GRuntimeInstance.__index(5, 'x')", "GRuntimeInstance.__eq(race, {})",
                             "LuaAttribArrayInfo.__index(race, 1)"}) {
        // The metatables are kept in the registry, out of reach of scripts. Publishing them as
        // globals lets the script call the handlers directly with arguments that normal field
        // access would not pass.
        lua_getfield(L(), LUA_REGISTRYINDEX, "GRuntimeInstance");
        lua_setglobal(L(), "GRuntimeInstance");
        lua_getfield(L(), LUA_REGISTRYINDEX, "LuaAttribArrayInfo");
        lua_setglobal(L(), "LuaAttribArrayInfo");
        EXPECT_THAT(ErrorOf(call), HasSubstr("expected")) << call;
    }
}

TEST_F(LuaAttributesTest, GetMetatableGivesABoxsMetatableOrTheValue)
{
    // With 1 and race as arguments the result is the box's metatable, not the 1 in front of it; a
    // value that is no box comes back itself, and no argument gives nil.
    ScriptTest::RunScript(L(), "five = GetMetatable(5) meta = GetMetatable(1, race) none = GetMetatable()");
    EXPECT_TRUE(Holds("five == 5 and none == nil"));
    lua_getglobal(L(), "meta");
    luaL_getmetatable(L(), "GRuntimeInstance");
    // A raw comparison asks whether both are the very same table and runs no __eq handler.
    EXPECT_TRUE(lua_rawequal(L(), -1, -2));
    lua_settop(L(), 0);
}

}  // namespace
