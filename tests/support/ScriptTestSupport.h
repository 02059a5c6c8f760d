// Shared support of the scripting tests: a started event package, a fresh
// Lua runtime per test, and a view of the events waiting in a queue.
#pragma once

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "events/EventSys.h"
#include "lua/LuaRuntime.h"

namespace ScriptTest {

// Starts the event package (two 16384-byte queues, queue 1 depending on
// queue 0, the message bus on) once for the test program.
void StartEventSys();

// The events waiting in `queue`, oldest first.
std::vector<const EventSys::Event*> PendingEvents(int queue = 0);

// Runs a chunk of script text in `state`; a load or run error fails the test
// and is popped.
void RunScript(lua_State* state, const std::string& text);

// A fresh runtime for each test, its queues emptied before and after.
class RuntimeFixture : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;
    lua_State* L() const { return LuaRuntimeBase::Get()->mState; }
};

}  // namespace ScriptTest
