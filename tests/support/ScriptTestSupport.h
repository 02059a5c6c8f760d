// Shared support of the scripting, gameplay and camera tests: a started event
// package, a fresh Lua runtime (and post office) per test, recorders of event
// queue 0 and of the message bus, a test activity that records deliveries,
// and a live simulation object. The small in-memory attribute database is
// support/AttribFixture.h.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "events/Dudaza.h"
#include "events/EventSys.h"
#include "gameplay/GRuntimeInstance.h"
#include "lua/LuaRuntime.h"
#include "sim/InterfaceStubs.h"

namespace ScriptTest {

// Starts the event package (two 16384-byte queues, queue 1 depending on
// queue 0, the message bus on) once for the test program.
void StartEventSys();

// The events waiting in `queue`, oldest first.
std::vector<const EventSys::Event*> PendingEvents(int queue = 0);

// The messages waiting in `queue` to be sent (each enqueued message's copy),
// oldest first.
std::vector<const Dudaza::Message*> QueuedMessages(int queue = 0);

// Records copies of the messages M sent to a port while it lives; it hears
// every id unless given one to filter on.
template <typename M>
class BusRecorder {
public:
    explicit BusRecorder(const char* port = "Gameplay") : mHandle(Subscribe(port, 0)) { Dudaza::Handler::SetIDFilter(mHandle, false); }
    BusRecorder(const char* port, unsigned int id) : mHandle(Subscribe(port, id)) {}
    ~BusRecorder() { Dudaza::Handler::Destroy(mHandle); }
    BusRecorder(const BusRecorder&) = delete;
    BusRecorder& operator=(const BusRecorder&) = delete;

    mutable std::vector<M> mReceived;

private:
    Dudaza::HHANDLER Subscribe(const char* port, unsigned int id)
    {
        return Dudaza::Handler::Create(this, &BusRecorder::Receive, EventSys::Hash32(port), id);
    }
    void Receive(const M& message) const { mReceived.push_back(message); }

    Dudaza::HHANDLER mHandle;
};

// Registers the metatables the game-code bindery gives simulation objects
// ("ISimable") and gameplay instances ("GRuntimeInstance"), empty.
void RegisterBoxMetatables(lua_State* state);

// The word held in the box at `index` (a full userdata of four bytes).
const void* BoxedWord(lua_State* state, int index);

// A live simulation object whose handle resolves while it lives.
struct LiveSimable : UCOM::Object, Stubs::StubSimable {
    LiveSimable() : UCOM::Object(1), Stubs::StubSimable(this) {}
};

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
// turn among the receivers. When it accepts and names a handler, it calls that
// script global with the message value, as a state's script handler is
// called, and restores the stack. The hook runs inside the delivery.
class RecordingActivity : public GActivity {
public:
    // Each made without a key gets a fresh one of its own.
    RecordingActivity() : GActivity(NextKey()) {}
    explicit RecordingActivity(unsigned int key) : GActivity(key) {}
    static unsigned int NextKey()
    {
        static unsigned int next = 0x7e570000u;
        return ++next;
    }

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
    std::string mHandler;  // script global to call, when set
};

// A fresh runtime and post office for each test.
class PostOfficeFixture : public RuntimeFixture {
protected:
    void SetUp() override;
    void TearDown() override;
};

}  // namespace ScriptTest
