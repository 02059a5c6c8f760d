// Script tables as bytes: what a round trip keeps, what it leaves out, and
// bytes that are no table.
#include <gtest/gtest.h>

#include <vector>

#include "support/ScriptTestSupport.h"

namespace {

using TableSerializeTest = ScriptTest::RuntimeFixture;

TEST_F(TableSerializeTest, ARoundTripKeepsValuesAndNestedTables)
{
    ScriptTest::RunScript(L(), "t = { n = 3, big = 1000.5, neg = -128, s = 'text', yes = true, no = false, "
                               "[7] = 'seven', inner = { deep = { x = 2 } }, f = function() end }  t.me = t");
    lua_getglobal(L(), "t");
    const int top = lua_gettop(L());
    const unsigned int size = LuaRuntimeBase::SerializeTable(L(), nullptr, false);
    std::vector<unsigned char> bytes(size);
    EXPECT_EQ(LuaRuntimeBase::SerializeTable(L(), bytes.data(), false), size);
    EXPECT_EQ(lua_gettop(L()), top);
    EXPECT_EQ(bytes.back(), 0) << "the terminator";

    EXPECT_EQ(LuaRuntimeBase::DeserializeTable(L(), bytes.data(), false), size);
    lua_setglobal(L(), "u");
    ScriptTest::RunScript(L(), "ok = u.n == 3 and u.big == 1000.5 and u.neg == -128 and u.s == 'text' and u.yes "
                               "and u.no == false and u[7] == 'seven' and u.inner.deep.x == 2 and u.f == nil");
    lua_getglobal(L(), "ok");
    EXPECT_TRUE(lua_toboolean(L(), -1));
    lua_settop(L(), 0);
}

TEST_F(TableSerializeTest, BytesThatAreNoTableGiveZeroAndPushNothing)
{
    unsigned char unknown[] = {0x61, 0x00};  // an item of a type never written
    unsigned char truncated[] = {0x43, 'k', 0, 0x00};  // a key with no value
    const int top = lua_gettop(L());
    EXPECT_EQ(LuaRuntimeBase::DeserializeTable(L(), nullptr, false), 0u);
    EXPECT_EQ(LuaRuntimeBase::DeserializeTable(L(), unknown, false), 0u);
    EXPECT_EQ(LuaRuntimeBase::DeserializeTable(L(), truncated, false), 0u);
    EXPECT_EQ(lua_gettop(L()), top);
}

}  // namespace
