// The Lua scripting runtime: the one interpreter state of the gameplay
// scripts, its memory hooks, the globals lookup that turns E and M names into
// event and message functions, and the count of message deliveries. The
// gameplay activity starts it with its companions (post office, game-code
// bindings, attribute accessors) and stops them in reverse order.
#pragma once

#include "lua/LuaCompat.h"

// The memory tag the interpreter gave every allocation. This library passes
// none; the names document what the runtime's blocks hold.
enum LuaAllocType {
    LUAALLOC_INVALID = 0,
    LUAALLOC_CHAR = 1,
    LUAALLOC_FIRST = LUAALLOC_CHAR,
    LUAALLOC_INT = 2,
    LUAALLOC_STATE = 3,
    LUAALLOC_GLOBALSTATE = 4,
    LUAALLOC_TABLE = 5,
    LUAALLOC_TOBJECT = 6,
    LUAALLOC_LOCVAR = 7,
    LUAALLOC_TSTRINGPTR = 8,
    LUAALLOC_GCOBJECTPTR = 9,
    LUAALLOC_INSTRUCTION = 10,
    LUAALLOC_CALLINFO = 11,
    LUAALLOC_CLOSURE = 12,
    LUAALLOC_UPVAL = 13,
    LUAALLOC_PROTO = 14,
    LUAALLOC_PROTOPTR = 15,
    LUAALLOC_UDATA = 16,
    LUAALLOC_NODE = 17,
    LUAALLOC_LAST = LUAALLOC_NODE,
};

class LuaRuntimeBase {
public:
    // Collections are due once the interpreter holds this many bytes.
    static constexpr unsigned int kInitialGCThreshold = 128u * 1024u;
    // Largest static record an event may have to be fired from a script.
    static constexpr unsigned int kEventRecordSize = 256;

    static void Init(LuaRuntimeBase* obj);
    static void Shutdown();
    static LuaRuntimeBase* Get();
    // The singleton or null, for code that may run without a runtime.
    static LuaRuntimeBase* Find() { return mObj; }

    virtual void InitializeInternalData();
    virtual ~LuaRuntimeBase();

    void CreateState();
    void* Realloc(lua_State* state, void* oldblock, unsigned int oldsize, unsigned int size, LuaAllocType tag);
    void Free(void* block, unsigned long size);
    void RunGarbageCollector();
    void BeginDelivery() { ++mMessagesBeingDelivered; }
    void EndDelivery();
    unsigned int GetGCThreshold() const { return mGCThreshold; }

    static int HandleGlobalIndex(lua_State* state);
    static void DumpStack(lua_State* state);
    static const char* GetLuaTypeName(int type);
    // Converts argument `arg` (a stack index) by the field type `type` into
    // `dest`; `index` counts the event's arguments from 0 for the failure texts.
    static void StoreEventField(lua_State* state, int arg, unsigned int type, const char* eventName, int index,
                                unsigned char* dest);

    // The table on top of the stack as bytes (null `buffer`: only measured);
    // the byte count, terminator included. The stack is left as it was.
    // Without `allowUserData` (saved data) userdata values are left out and
    // identifier keys are packed.
    static unsigned int SerializeTable(lua_State* state, unsigned char* buffer, bool allowUserData);
    // Rebuilds one serialised table from the `length` bytes at `buffer` and
    // leaves it on the stack; the bytes consumed. Bytes that are no table
    // (truncated, malformed, nested too deep) give 0 with the stack as it was.
    static unsigned int DeserializeTable(lua_State* state, const unsigned char* buffer, unsigned int length,
                                         bool allowUserData);
    // Packs an identifier of letters and '_' in 5-bit codes; the packed
    // length (null `out`: only measured), 0 when `str` holds another character.
    static int PackIdentifier(const char* str, unsigned char* out);
    // Decodes one packed identifier into `out` (kUnpackedIdentifierSize
    // characters) and returns the source bytes consumed; 0 when the decoded
    // text would not fit.
    static int UnpackIdentifier(const unsigned char* src, char* out);
    // Room for the longest identifier the writer packs (128 bytes of codes).
    static constexpr unsigned int kUnpackedIdentifierSize = 208;
    // Tables nested deeper than this are neither written nor read.
    static constexpr int kMaxTableDepth = 32;

    lua_State* mState = nullptr;
    unsigned char* mHeapSnapshot = nullptr;
    unsigned int mHeapSnapshotSize = 0;
    bool mHeapSnapshotCompressed = false;
    bool mNeedToResetHeap = false;
    int mMessagesBeingDelivered = 0;

protected:
    LuaRuntimeBase() = default;

private:
    static LuaRuntimeBase* mObj;
    unsigned int mGCThreshold = 0;
};

class LuaRuntime : public LuaRuntimeBase {
public:
    static void Init();
    static void Shutdown();

    virtual void* AllocateMemoryPool(unsigned int size);
    virtual void* AllocateSnapshotCompressionBuffer(unsigned int size);
    virtual void* AllocateSnapshotBuffer(unsigned int size);
};

// The interpreter's allocation hooks; they forward to the runtime.
void* LuaRealloc(lua_State* state, void* oldblock, unsigned int oldsize, unsigned int size, LuaAllocType tag);
void LuaFree(lua_State* state, void* block, unsigned long size);
// The script function that fires the event named by its first upvalue.
int LuaEventBinding(lua_State* state);

#include "lua/LuaAttributes.h"
#include "lua/LuaBindery.h"
#include "lua/LuaPostOffice.h"
