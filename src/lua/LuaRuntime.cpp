// The Lua runtime: state, memory hooks, globals lookup, event functions and
// collection (see LuaRuntime.h).
#include "lua/LuaRuntime.h"

#include <cstdio>
#include <cstring>
#include <new>

#include "core/Korb.hpp"
#include "core/hash/UCrc32.h"
#include "core/memory/MemoryOperators.h"
#include "core/memory/XAllocator.h"
#include "events/EventRegistry.h"
#include "host/os/OSReport.h"

LuaRuntimeBase* LuaRuntimeBase::mObj = nullptr;

namespace {

// Field types a script can fill beyond those the generated events name.
enum : unsigned int {
    kFieldType_Short = 0x9647a9ca,
    kFieldType_Int64 = 0x0c6c765b,
    kFieldType_UInt64 = 0xbcbc0bf0,
    kFieldType_Double = 0x49fe54c6,
    kFieldType_Hash64 = 0x63e5073a,
};

// The static record of the event being fired; every event function shares it
// (a call has handed the record to its queue before the next call starts).
unsigned char tmp_buffer[LuaRuntimeBase::kEventRecordSize];

// Registry key of the table that keeps alive the strings whose addresses
// script-fired events carry while they wait in their queues.
char sTextAnchorKey;

Qx::Allocator::ICoreAllocator* LuaAllocator()
{
    return xcore::XAllocator::Get().GetCoreAllocator(kMemCategory_Lua);
}

int LuaPanic(lua_State* state)
{
    LuaRuntimeBase::DumpStack(state);
    bAssertFail("0", KORB_FILE, __LINE__);
}

template <typename T>
void Store(unsigned char* dest, T value)
{
    std::memcpy(dest, &value, sizeof(T));
}

// The address of the argument's string, kept alive for the state's life: a
// string built at run time could otherwise be collected before the event that
// points at it is performed.
const char* AnchoredText(lua_State* state, int arg)
{
    const char* text = lua_tostring(state, arg);
    if (text == nullptr) return nullptr;
    lua_pushlightuserdata(state, &sTextAnchorKey);
    lua_rawget(state, LUA_REGISTRYINDEX);
    lua_pushvalue(state, arg);
    lua_pushboolean(state, 1);
    lua_rawset(state, -3);
    lua_pop(state, 1);
    return text;
}

}  // namespace

// ---- lifecycle ------------------------------------------------------------------

void LuaRuntimeBase::Init(LuaRuntimeBase* obj)
{
    bAssertMsg(mObj == nullptr, "mObj == NULL");
    mObj = obj;
    bAssertMsg(mObj != nullptr, "mObj");
    obj->InitializeInternalData();
    obj->CreateState();
}

void LuaRuntimeBase::Shutdown()
{
    bAssertMsg(mObj != nullptr, "mObj");
    // The state closes in the destructor and frees through the hooks, which
    // still find the runtime.
    delete mObj;
    mObj = nullptr;
}

LuaRuntimeBase* LuaRuntimeBase::Get()
{
    bAssertMsg(mObj != nullptr, "mObj");
    return mObj;
}

// The allocation hooks go in with the state itself (LuaCompat::OpenState).
void LuaRuntimeBase::InitializeInternalData() {}

LuaRuntimeBase::~LuaRuntimeBase()
{
    if (mState != nullptr) {
        RunGarbageCollector();
        lua_close(mState);
        mState = nullptr;
    }
}

void LuaRuntimeBase::CreateState()
{
    mState = LuaCompat::OpenState();
    bAssertMsg(mState != nullptr, "this->mState != NULL");
    lua_atpanic(mState, &LuaPanic);

    lua_newtable(mState);
    lua_pushstring(mState, "__index");
    lua_pushcclosure(mState, &HandleGlobalIndex, 0);
    lua_settable(mState, -3);
    lua_setmetatable(mState, LUA_GLOBALSINDEX);

    lua_pushlightuserdata(mState, &sTextAnchorKey);
    lua_newtable(mState);
    lua_rawset(mState, LUA_REGISTRYINDEX);

    mGCThreshold = kInitialGCThreshold;
}

void LuaRuntime::Init()
{
    LuaRuntime* runtime = new (kMemCategory_Lua, "LuaRuntime", 0) LuaRuntime;
    bAssertMsg(runtime != nullptr, "singleton");
    LuaRuntimeBase::Init(runtime);
}

void LuaRuntime::Shutdown() { LuaRuntimeBase::Shutdown(); }

void* LuaRuntime::AllocateMemoryPool(unsigned int size)
{
    return LuaAllocator()->Alloc(size, "LuaRuntime memory pool", 0);
}

void* LuaRuntime::AllocateSnapshotCompressionBuffer(unsigned int size)
{
    return LuaAllocator()->Alloc(size, "LuaRuntime temp compression buffer", 0);
}

void* LuaRuntime::AllocateSnapshotBuffer(unsigned int size)
{
    return LuaAllocator()->Alloc(size, "LuaRuntime VM reset snapshot", 0);
}

// ---- memory ---------------------------------------------------------------------

void* LuaRuntimeBase::Realloc(lua_State*, void* oldblock, unsigned int oldsize, unsigned int size, LuaAllocType)
{
    if (size == 0) {
        if (oldblock != nullptr) Free(oldblock, oldsize);
        return nullptr;
    }
    // A script that allocates without end meets a failed allocation, which
    // the interpreter turns into its memory error, not the heap's halt.
    void* block = LuaAllocator()->Alloc(size, "Lua Realloc", kMB_ALLOW_FAIL);
    if (block == nullptr) {
        // The interpreter takes a failed shrink for granted: keep the old
        // block. A failed growth leaves the old block to the interpreter.
        return (oldblock != nullptr && size <= oldsize) ? oldblock : nullptr;
    }
    if (oldblock != nullptr) {
        std::memcpy(block, oldblock, oldsize < size ? oldsize : size);
        Free(oldblock, oldsize);
    }
    return block;
}

void LuaRuntimeBase::Free(void* block, unsigned long) { LuaAllocator()->Free(block, 0); }

void* LuaRealloc(lua_State* state, void* oldblock, unsigned int oldsize, unsigned int size, LuaAllocType tag)
{
    return LuaRuntimeBase::Get()->Realloc(state, oldblock, oldsize, size, tag);
}

void LuaFree(lua_State*, void* block, unsigned long size) { LuaRuntimeBase::Get()->Free(block, size); }

// The interpreter's own incremental collector stays on; this adds the full
// collection the game asks for when a race ends, once the held bytes reach
// the threshold, which then doubles what is still in use.
void LuaRuntimeBase::RunGarbageCollector()
{
    OSReport("Garbage Collecting Lua\n");
    if (mState == nullptr) return;
    if (LuaCompat::GetGCCount(mState) >= mGCThreshold) {
        LuaCompat::CollectGarbage(mState);
        mGCThreshold = 2u * LuaCompat::GetGCCount(mState);
    }
}

void LuaRuntimeBase::EndDelivery()
{
    --mMessagesBeingDelivered;
    bAssertMsg(mMessagesBeingDelivered >= 0, "this->mMessagesBeingDelivered >= 0");
}

// ---- globals lookup and event functions ---------------------------------------------

int LuaRuntimeBase::HandleGlobalIndex(lua_State* state)
{
    if (lua_type(state, 2) != LUA_TSTRING) {
        lua_pushnil(state);
        return 1;
    }
    const char* name = lua_tostring(state, 2);
    if (name[0] == 'E') {
        lua_pushvalue(state, 2);
        lua_pushcclosure(state, &LuaEventBinding, 1);
    } else if (name[0] == 'M') {
        const GMessageKindCallback* entry = HandleMessageIndex(stringhash32(name));
        if (entry == nullptr || entry->Callback == nullptr) {
            lua_pushnil(state);
            return 1;
        }
        lua_pushvalue(state, 2);
        lua_pushcclosure(state, entry->Callback, 1);
    } else {
        lua_pushnil(state);
        return 1;
    }
    lua_pushvalue(state, 2);
    lua_pushvalue(state, -2);
    lua_rawset(state, 1);
    return 1;
}

void LuaRuntimeBase::StoreEventField(lua_State* state, int arg, unsigned int type, const char* eventName, int index,
                                     unsigned char* dest)
{
    const double number = lua_tonumber(state, arg);
    switch (type) {
    case 0:
        bAssertFailMsg("LuaEventBinding Error: unknown in data type @ arg %d", KORB_FILE, __LINE__, index);
    case EventSys::kFieldType_Long: Store(dest, LuaCompat::ToInt32(number)); break;
    case EventSys::kFieldType_ULong: Store(dest, LuaCompat::ToUInt32(number)); break;
    case kFieldType_Short:
    case EventSys::kFieldType_UShort: Store(dest, static_cast<unsigned short>(LuaCompat::ToInt32(number))); break;
    case EventSys::kFieldType_SChar:
    case EventSys::kFieldType_UChar: Store(dest, static_cast<unsigned char>(LuaCompat::ToInt32(number))); break;
    case kFieldType_Int64: Store(dest, LuaCompat::ToInt64(number)); break;
    case kFieldType_UInt64: Store(dest, LuaCompat::ToUInt64(number)); break;
    case EventSys::kFieldType_Float: Store(dest, static_cast<float>(number)); break;
    case kFieldType_Double: Store(dest, number); break;
    case EventSys::kFieldType_Text: Store(dest, AnchoredText(state, arg)); break;
    case EventSys::kFieldType_Hash32: {
        const char* text = lua_tostring(state, arg);
        Store(dest, text != nullptr ? EventSys::Hash32(text).Value : 0u);
        break;
    }
    case kFieldType_Hash64: {
        const char* text = lua_tostring(state, arg);
        Store(dest, text != nullptr ? EventSys::Hash64(text).Value : 0ULL);
        break;
    }
    default:
        bAssertFailMsg("LuaEventBinding Error: %x unhandled in data types by %s @ arg %d", KORB_FILE, __LINE__, type,
                       eventName, index);
    }
}

int LuaEventBinding(lua_State* state)
{
    const char* name = lua_tostring(state, lua_upvalueindex(1));
    if (name == nullptr || name[0] != 'E') return 0;
    const EventSys::EventDef* def = EventSys::Registry::LookupEvent(EventSys::Hash32(name));
    if (def == nullptr || def->Construct == nullptr || (def->Properties & EventSys::kEventProp_Script) == 0 ||
        static_cast<unsigned int>(lua_gettop(state)) != def->StaticFieldsCount ||
        def->StaticDataSize > LuaRuntimeBase::kEventRecordSize)
        return 0;

    Store(tmp_buffer, def->ID);
    unsigned int offset = sizeof(unsigned int);
    for (unsigned int i = 0; i < def->StaticFieldsCount; ++i) {
        const EventSys::FieldDef& field = def->StaticFields[i];
        if (offset + field.Size > LuaRuntimeBase::kEventRecordSize) return 0;
        LuaRuntimeBase::StoreEventField(state, static_cast<int>(i) + 1, field.Type, name, static_cast<int>(i),
                                        tmp_buffer + offset);
        offset += field.Size;
    }
    EventSys::DynamicData dynamicData;
    def->Construct(reinterpret_cast<const EventSys::StaticData*>(tmp_buffer), &dynamicData);
    return 0;
}

// ---- diagnostics ----------------------------------------------------------------

const char* LuaRuntimeBase::GetLuaTypeName(int type)
{
    static const char* const kNames[] = {"NIL", "BOOL", "LUD", "NUMBER", "STRING", "TABLE", "FUNC", "UD", "THREAD"};
    if (type < 0 || type >= static_cast<int>(sizeof(kNames) / sizeof(kNames[0]))) return "(?)";
    return kNames[type];
}

// Formats every slot from the bottom, as a debugger would read it; nothing is
// printed.
void LuaRuntimeBase::DumpStack(lua_State* state)
{
    const int top = lua_gettop(state);
    for (int i = 1; i <= top; ++i) {
        char label[24];
        char value[9];
        std::snprintf(label, sizeof(label), "%d/-%d", i, top - i + 1);
        switch (lua_type(state, i)) {
        case LUA_TNIL: std::snprintf(value, sizeof(value), "nil"); break;
        case LUA_TBOOLEAN: std::snprintf(value, sizeof(value), "%s", lua_toboolean(state, i) ? "true" : "false"); break;
        case LUA_TNUMBER: std::snprintf(value, sizeof(value), "%.2f", lua_tonumber(state, i)); break;
        case LUA_TSTRING: std::snprintf(value, sizeof(value), "%s", lua_tostring(state, i)); break;
        default:
            std::snprintf(value, sizeof(value), "%08X",
                          static_cast<unsigned int>(reinterpret_cast<unsigned long>(lua_topointer(state, i))));
            break;
        }
        (void)label;
        (void)value;
    }
}
