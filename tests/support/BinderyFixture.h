// A fresh runtime with the game-code bindings and the attribute handlers for
// each test, and ways to run script text and read its results.
#pragma once

#include <string>

#include "lua/LuaAttributes.h"
#include "lua/LuaBindery.h"
#include "support/ScriptTestSupport.h"
#include "support/ThrowingAsserts.h"

namespace ScriptTest {

// Whether the script expression holds in the state.
inline bool Holds(lua_State* state, const std::string& condition)
{
    RunScript(state, "ok = " + condition);
    lua_getglobal(state, "ok");
    const bool ok = lua_toboolean(state, -1) != 0;
    lua_settop(state, 0);
    return ok;
}

// The assertion text of running the text unprotected (a protected call
// would take the failure for a script error), empty when none fails.
inline std::string AssertionOf(lua_State* state, const std::string& text)
{
    ThrowingAsserts asserts;
    std::string failure;
    try {
        if (luaL_loadbuffer(state, text.data(), text.size(), "test") == 0) lua_call(state, 0, 0);
    } catch (const AssertionThrown& e) {
        failure = e.what();
    }
    lua_settop(state, 0);
    return failure;
}

class BinderyFixture : public RuntimeFixture {
protected:
    void SetUp() override
    {
        RuntimeFixture::SetUp();
        LuaBindery::Init();
        LuaAttributes::Init();
        LuaBindery::Get()->BindToGameCode(L());
        LuaAttributes::Get()->BindAccessors(L());
    }
    void TearDown() override
    {
        LuaAttributes::Shutdown();
        LuaBindery::Shutdown();
        RuntimeFixture::TearDown();
    }
    bool Holds(const std::string& condition) { return ScriptTest::Holds(L(), condition); }
    // The Lua error of running the text protected, empty when it runs.
    std::string ErrorOf(const std::string& text)
    {
        std::string error;
        if (luaL_loadbuffer(L(), text.data(), text.size(), "test") != 0 || lua_pcall(L(), 0, 0, 0) != 0)
            error = lua_tostring(L(), -1);
        lua_settop(L(), 0);
        return error;
    }
    std::string AssertionOf(const std::string& text) { return ScriptTest::AssertionOf(L(), text); }
};

}  // namespace ScriptTest
