// Shared support of the scripting tests: a started event package, a fresh
// Lua runtime per test, and a view of the events waiting in a queue.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "events/EventSys.h"
#include "gameplay/GRuntimeInstance.h"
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

// A gameplay activity that records each delivery it gets: the kind, the Lua
// stack height on arrival, the shared message value (when it accepts) and its
// turn among the receivers. The hook runs inside the delivery.
class RecordingActivity : public GActivity {
public:
    struct Delivery {
        unsigned int kind;
        int top;
        const void* table;
        int order;
        GActivity* activity;
    };

    void HandleMessage(LuaMessageDeliveryInfo* info) override;

    std::vector<Delivery> mDeliveries;
    bool mAccept = true;
    int* mOrder = nullptr;  // shared turn counter, when set
    std::function<void()> mDuringDelivery;
};

// A fresh runtime and post office for each test.
class PostOfficeFixture : public RuntimeFixture {
protected:
    void SetUp() override;
    void TearDown() override;
};

}  // namespace ScriptTest
