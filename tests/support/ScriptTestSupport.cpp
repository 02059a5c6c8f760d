// Shared support of the scripting tests (see ScriptTestSupport.h).
#include "support/ScriptTestSupport.h"

#include <cstdlib>
#include <cstring>

#include "events/DudazaPostman.h"
#include "events/EventQueue.h"

namespace ScriptTest {

namespace {

// Plain 16-byte aligned blocks for the event package.
class TestAllocator : public EventSys::IAllocator {
public:
    void* Alloc(unsigned int size, const char*) override
    {
        // aligned_alloc wants a size that is a multiple of the alignment, so the size is rounded
        // up to the next 16: 20 becomes 32, and 32 stays 32. A zero size gets null.
        return size == 0 ? nullptr : std::aligned_alloc(16, (size + 15) & ~15u);
    }
    void Free(void* block, unsigned int, const char*) override { std::free(block); }
};

TestAllocator gAllocator;

}  // namespace

void StartEventSys()
{
    if (EventSys::Exists()) return;
    EventSys::InitParameters params;
    params.allocator = &gAllocator;
    params.event_pool_sizes[0] = 16384;
    params.event_pool_sizes[1] = 16384;
    params.sequencer_limit = 476;
    params.allow_messages = true;
    params.disable_dictionary = true;
    EventSys::Init(&params);
    EventSys::SetQueueDependancy(1, 0);
}

// The pointers lead straight into the queue's own memory, so use them before the queue is cleared.
// The package must have been started first.
std::vector<const EventSys::Event*> PendingEvents(int queue)
{
    std::vector<const EventSys::Event*> events;
    const EventSys::Internal::Queue* q = EventSys::Internal::Queues[queue];
    for (const unsigned char* at = q->mDeletionPoint; at < q->mCreationPoint;) {
        const auto* event = reinterpret_cast<const EventSys::Event*>(at);
        events.push_back(event);
        // Events lie at rounded sizes, so the step is rounded too; the bare fEventSize could stop
        // short of the next event.
        at += EventSys::EventRoundSize(event->fEventSize);
    }
    return events;
}

std::vector<const Dudaza::Message*> QueuedMessages(int queue)
{
    std::vector<const Dudaza::Message*> messages;
    for (const EventSys::Event* event : PendingEvents(queue))
        if (const auto* postman = dynamic_cast<const Dudaza::EPostman*>(event)) messages.push_back(postman->mMessage);
    return messages;
}

void RegisterBoxMetatables(lua_State* state)
{
    luaL_newmetatable(state, "ISimable");
    luaL_newmetatable(state, "GRuntimeInstance");
    // luaL_newmetatable leaves a table on the stack even for a name already registered, so both
    // are popped.
    lua_pop(state, 2);
}

const void* BoxedWord(lua_State* state, int index)
{
    // Light userdata has another type and is turned away here. Null comes back both for a wrong
    // value and for a box holding null.
    if (lua_type(state, index) != LUA_TUSERDATA || lua_objlen(state, index) != sizeof(void*)) return nullptr;
    const void* word;
    std::memcpy(&word, lua_touserdata(state, index), sizeof(word));
    return word;
}

void RunScript(lua_State* state, const std::string& text)
{
    const int top = lua_gettop(state);
    int status = luaL_loadbuffer(state, text.data(), text.size(), "test");
    if (status == 0) status = lua_pcall(state, 0, 0, 0);
    if (status != 0) {
        ADD_FAILURE() << "script failed: " << lua_tostring(state, -1);
        lua_settop(state, top);
    }
}

void RuntimeFixture::SetUp()
{
    StartEventSys();
    EventSys::ClearQueues(0);
    EventSys::ClearQueues(1);
    LuaRuntime::Init();
}

void RuntimeFixture::TearDown()
{
    // The runtime goes first, so that events queued during its shutdown are cleared too.
    LuaRuntime::Shutdown();
    EventSys::ClearQueues(0);
    EventSys::ClearQueues(1);
}

void RecordingActivity::HandleMessage(LuaMessageDeliveryInfo* info)
{
    // The stack height is read before the message table is built. A null table and turn -1 remain
    // when the activity declines or has no counter.
    Delivery delivery = {info->mMessageKind.mCRC, lua_gettop(info->mLuaState), nullptr, -1, info->GetActivity()};
    if (mAccept) {
        lua_State* state = info->mLuaState;
        info->BuildMessageTable();
        delivery.table = lua_topointer(state, -1);
        if (!mHandler.empty()) {
            const int top = lua_gettop(state);
            lua_getglobal(state, mHandler.c_str());
            // With the message value at 3, the global sits at 4 and this copy at 5. The call takes
            // both, and the settop below drops any error message, leaving 3 on top.
            lua_pushvalue(state, top);
            if (lua_pcall(state, 1, 0, 0) != 0) ADD_FAILURE() << "handler failed: " << lua_tostring(state, -1);
            lua_settop(state, top);
        }
    }
    if (mOrder != nullptr) delivery.order = (*mOrder)++;
    // Recorded before the hook runs, so the hook finds this delivery in the list.
    mDeliveries.push_back(delivery);
    if (mDuringDelivery) mDuringDelivery();
}

void PostOfficeFixture::SetUp()
{
    RuntimeFixture::SetUp();
    LuaPostOffice::Init();
}

void PostOfficeFixture::TearDown()
{
    // The base TearDown ends the Lua runtime, so the post office is shut down before it.
    LuaPostOffice::Shutdown();
    RuntimeFixture::TearDown();
}

}  // namespace ScriptTest
