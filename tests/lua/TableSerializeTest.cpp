// Script tables as bytes: the exact stored form, what a round trip keeps,
// what is left out, and bytes that are no table.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/ScriptTestSupport.h"
#include "support/ThrowingAsserts.h"

namespace {

using Bytes = std::vector<unsigned char>;

class TableSerializeTest : public ScriptTest::RuntimeFixture {
protected:
    // The bytes of the table global `t` after running `script`; the second
    // pass must write what the sizing pass measured and keep the stack.
    Bytes Write(const std::string& script, bool allowUserData)
    {
        ScriptTest::RunScript(L(), script);
        lua_getglobal(L(), "t");
        const int top = lua_gettop(L());
        const unsigned int size = LuaRuntimeBase::SerializeTable(L(), nullptr, allowUserData);
        Bytes bytes(size);
        EXPECT_EQ(LuaRuntimeBase::SerializeTable(L(), bytes.data(), allowUserData), size);
        EXPECT_EQ(lua_gettop(L()), top);
        lua_settop(L(), 0);
        return bytes;
    }
    // Reads `bytes` as global `u`; the bytes consumed.
    unsigned int Read(const Bytes& bytes, bool allowUserData)
    {
        const unsigned int used = LuaRuntimeBase::DeserializeTable(L(), bytes.data(), bytes.size(), allowUserData);
        if (used != 0) lua_setglobal(L(), "u");
        return used;
    }
    bool Check(const std::string& condition)
    {
        ScriptTest::RunScript(L(), "ok = " + condition);
        lua_getglobal(L(), "ok");
        const bool ok = lua_toboolean(L(), -1) != 0;
        lua_pop(L(), 1);
        return ok;
    }
};

struct ByteCase {
    const char* table;
    bool allowUserData;
    Bytes bytes;
};

TEST_F(TableSerializeTest, TablesTakeTheirExactStoredForm)
{
    const ByteCase cases[] = {
        {"{abc = 3}", false, {0x47, 0x41, 0x0C, 0x00, 0x35, 0x03, 0x00}},
        {"{abc = 3}", true, {0x43, 'a', 'b', 'c', 0x00, 0x35, 0x03, 0x00}},
        {"{10, 20}", false, {0x37, 0x01, 0x35, 0x0A, 0x37, 0x02, 0x35, 0x14, 0x00}},
        {"{}", false, {0x00}},
        {"{ {} }", false, {0x37, 0x01, 0x51, 0x00, 0x00}},
        {"{127}", false, {0x37, 0x01, 0x35, 0x7F, 0x00}},
        {"{-128}", false, {0x37, 0x01, 0x35, 0x80, 0x00}},
        {"{128}", false, {0x37, 0x01, 0x31, 0x43, 0x00, 0x00, 0x00, 0x00}},
        {"{-129}", false, {0x37, 0x01, 0x31, 0xC3, 0x01, 0x00, 0x00, 0x00}},
        {"{0.5}", false, {0x37, 0x01, 0x31, 0x3F, 0x00, 0x00, 0x00, 0x00}},
        {"{a = true}", false, {0x43, 'a', 0x00, 0x19, 0x00}},
        {"{ab = false}", false, {0x47, 0x41, 0x00, 0x11, 0x00}},
        {"{Abc = 'x'}", false, {0x43, 'A', 'b', 'c', 0x00, 0x41, 'x', 0x00, 0x00}},
        {"{[''] = 1}", false, {0x43, 0x00, 0x35, 0x01, 0x00}},
        {"{a1 = 1}", false, {0x43, 'a', '1', 0x00, 0x35, 0x01, 0x00}},
        {"{ab = 'ab'}", false, {0x47, 0x41, 0x00, 0x41, 'a', 'b', 0x00, 0x00}},
        {"{ab = 'x\\0y'}", false, {0x47, 0x41, 0x00, 0x41, 'x', 0x00, 0x00}},
        {"{[true] = 1}", false, {0x1B, 0x35, 0x01, 0x00}},
        {"{[{}] = 1}", false, {0x00}},
        {"{[function() end] = 1, f = function() end}", false, {0x00}},
        {"{(function() local z = 0 return -z end)()}", false, {0x37, 0x01, 0x35, 0x00, 0x00}},  // last: -0
    };
    for (const ByteCase& c : cases) {
        SCOPED_TRACE(c.table);
        const Bytes bytes = Write(std::string("t = ") + c.table, c.allowUserData);
        EXPECT_EQ(bytes, c.bytes);
        // Reading takes exactly those bytes and gives a table that writes the same.
        EXPECT_EQ(Read(bytes, c.allowUserData), bytes.size());
        EXPECT_EQ(Write("t = u", c.allowUserData), c.bytes);
    }
    EXPECT_TRUE(Check("1 / u[1] > 0")) << "negative zero reads back as zero";
}

TEST_F(TableSerializeTest, ARoundTripKeepsValuesAndNestedTables)
{
    const Bytes bytes = Write("t = { n = 3, big = 1000.5, neg = -128, s = 'text', yes = true, no = false, "
                              "[7] = 'seven', inner = { deep = { x = 2 } }, Under_Score = 1, f = function() end } "
                              "t.me = t",
                              false);
    // The data is followed by other data, which the reader leaves alone.
    Bytes withTrailer = bytes;
    withTrailer.insert(withTrailer.end(), {0x43, 0x19, 0x77});
    EXPECT_EQ(Read(withTrailer, false), bytes.size());
    EXPECT_TRUE(Check("u.n == 3 and u.big == 1000.5 and u.neg == -128 and u.s == 'text' and u.yes and "
                      "u.no == false and u[7] == 'seven' and u.inner.deep.x == 2 and u.Under_Score == 1 and "
                      "u.f == nil and u.me.me.n == 3"));
    EXPECT_EQ(lua_gettop(L()), 0);
}

TEST_F(TableSerializeTest, TheLongestPackedKeyReadsBack)
{
    // 203 lower-case letters pack into the 128 bytes the writer allows.
    const std::string key(203, 'q');
    const Bytes bytes = Write("t = { " + key + " = 1 }", false);
    ASSERT_EQ(bytes.size(), 1u + 128u + 2u + 1u);
    EXPECT_EQ(bytes[0], 0x47);
    EXPECT_EQ(Read(bytes, false), bytes.size());
    EXPECT_TRUE(Check("u." + key + " == 1"));
}

TEST_F(TableSerializeTest, UserdataIsKeptOnlyWhenAllowed)
{
    void* marker = reinterpret_cast<void*>(0x12345678);
    lua_newtable(L());
    lua_pushstring(L(), "p");
    lua_pushlightuserdata(L(), marker);
    lua_settable(L(), -3);
    lua_setglobal(L(), "t");
    const Bytes kept = Write("", true);
    EXPECT_EQ(kept, (Bytes{0x43, 'p', 0x00, 0x21, 0x12, 0x34, 0x56, 0x78, 0x00}));
    EXPECT_EQ(Write("", false), Bytes{0x00});
    EXPECT_EQ(Read(kept, false), 0u) << "saved data never holds userdata";
    ASSERT_EQ(Read(kept, true), kept.size());
    lua_getglobal(L(), "u");
    lua_getfield(L(), -1, "p");
    EXPECT_EQ(lua_touserdata(L(), -1), marker);
    lua_settop(L(), 0);
}

TEST_F(TableSerializeTest, AUserdataOf256BytesStopsTheWriter)
{
    lua_newtable(L());
    lua_newuserdata(L(), 256);
    lua_rawseti(L(), -2, 1);
    ThrowingAsserts asserts;
    try {
        LuaRuntimeBase::SerializeTable(L(), nullptr, true);
        ADD_FAILURE() << "no failure";
    } catch (const AssertionThrown& e) {
        EXPECT_NE(std::string(e.what()).find("ERROR: Lua userdata too big to serialize"), std::string::npos);
    }
    lua_settop(L(), 0);
}

TEST_F(TableSerializeTest, BytesThatAreNoTableGiveZeroAndLeaveTheStack)
{
    Bytes deep;
    for (int i = 0; i <= LuaRuntimeBase::kMaxTableDepth; ++i) deep.insert(deep.end(), {0x37, 0x01, 0x51});
    deep.insert(deep.end(), LuaRuntimeBase::kMaxTableDepth + 2, 0x00);
    Bytes longKey = {0x47};
    longKey.insert(longKey.end(), 140, 0xFF);  // codes 31 and escapes: a key that never ends in its buffer
    Bytes tooLongKey(1 + 200, 0x47);  // more letters than any key the writer packs
    tooLongKey.resize(1 + LuaRuntimeBase::PackIdentifier(std::string(300, 'a').c_str(), tooLongKey.data() + 1));
    tooLongKey.insert(tooLongKey.end(), {0x35, 0x01, 0x00});
    const Bytes cases[] = {
        {0x61, 0x00},                                // an item of a type never written
        {0x43, 'k', 0x00, 0x00},                     // a key without a value
        {0x35, 0x01, 0x35, 0x01, 0x00},              // a value where a key belongs
        {0x37, 0x01, 0x37, 0x01, 0x00},              // a key where a value belongs
        {0x37, 0x01, 0x31, 0x7F, 0xC0, 0x00, 0x00, 0x00},  // NaN
        {0x53, 0x00, 0x35, 0x01, 0x00},              // a table as key
        {0x37, 0x01, 0x71, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00},  // userdata not allowed
        {0x37, 0x01, 0x41, 'a', 'b'},                // string without its end
        {0x37, 0x01, 0x35},                          // number without its byte
        {0x37, 0x01, 0x35, 0x01},                    // no terminator
        {},                                          // nothing at all
        deep, longKey, tooLongKey,
    };
    ScriptTest::RegisterBoxMetatables(L());
    const int top = lua_gettop(L());
    for (const Bytes& bytes : cases) {
        SCOPED_TRACE(testing::PrintToString(bytes));
        EXPECT_EQ(Read(bytes, false), 0u);
        EXPECT_EQ(lua_gettop(L()), top);
    }
    // An unknown metatable hash, even where userdata is allowed.
    EXPECT_EQ(Read({0x37, 0x01, 0x71, 0x00, 0xDE, 0xAD, 0xBE, 0xEF, 0x00}, true), 0u);
    EXPECT_EQ(LuaRuntimeBase::DeserializeTable(L(), nullptr, 8, false), 0u);
    EXPECT_EQ(lua_gettop(L()), top);

    // Every cut of a good table fails.
    const Bytes good = Write("t = { abc = 3, s = 'x', inner = { 0.5 } }", false);
    for (size_t n = 0; n < good.size(); ++n) {
        EXPECT_EQ(Read(Bytes(good.begin(), good.begin() + n), false), 0u) << n;
        EXPECT_EQ(lua_gettop(L()), top);
    }
}

}  // namespace
