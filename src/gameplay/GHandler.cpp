// Script handlers of activity states: the chunk that defines the handler's
// function, the message filters and the call.
#include <cstdio>
#include <cstring>

#include "core/DataError.h"
#include "core/Korb.hpp"
#include "core/memory/MemoryOperators.h"
#include "events/generated/QueryDefs.h"
#include "gameplay/GActivity.h"
#include "gameplay/GManager.h"
#include "gameplay/GVault.h"
#include "lua/LuaRuntime.h"
#include "platform/compress/LZCompress.h"

namespace {

// A filter block: where the message field comes from and goes to, then the
// event-system query record (its id first, its arguments from byte 4).
struct FilterBlock {
    unsigned char mSourceOffset;
    unsigned char mDestOffset;
    unsigned char mCount;
    unsigned char mPrepared;
    EventSys::Query::QueryFunc mQuery;
    unsigned int mQueryId;
};
static_assert(sizeof(FilterBlock) == 12);
constexpr unsigned int kQueryRecordOffset = 8;
constexpr unsigned int kArgumentOffset = 12;
constexpr unsigned int kMessageHeaderSize = 16;

// Precompiled chunks start with the escape byte and "Lua"; only source text
// is run.
bool IsPrecompiled(const unsigned char* data, unsigned int size)
{
    return size >= 4 && data[0] == 0x1b && data[1] == 'L' && data[2] == 'u' && data[3] == 'a';
}

}  // namespace

GHandler::~GHandler()
{
    if (LuaRuntimeBase* runtime = LuaRuntimeBase::Find())
        if (runtime->mState != nullptr) Detach(runtime->mState);
}

void GHandler::GetFunctionName(char (&name)[16]) const { std::snprintf(name, sizeof(name), "h_%08X", GetCollectionKey()); }

bool GHandler::RunChunk(lua_State* state, const unsigned char* data, unsigned int size)
{
    if (IsPrecompiled(data, size)) {
        char name[16];
        GetFunctionName(name);
        bReleasePrintf("Handler %s carries precompiled bytecode; only script text is run\n", name);
        return false;
    }
    char name[16];
    GetFunctionName(name);
    char message[300];
    if (LuaCompat::DoBuffer(state, reinterpret_cast<const char*>(data), size, name, message, sizeof(message)) != 0)
        StopOnScriptError(name, message);
    return true;
}

void GHandler::StopOnScriptError(const char* name, const char* message) const
{
    char script[24];
    std::snprintf(script, sizeof(script), "script %s", name);
    // The handler's script came with its vault, from the file that vault was read from.
    bDataError(GVault::SourceFileOf(GetCollectionKey()), script, "%s", message);
}

void GHandler::Attach(lua_State* state)
{
    if (mAttached) return;
    Attrib::Blob blob;
    if (!bytecode(blob) || blob.mData == nullptr || blob.mSize == 0) return;
    unsigned char* data = static_cast<unsigned char*>(blob.mData);
    const unsigned int size = blob.mSize;

    LZHeader header;
    bool compressed = false;
    if (size >= static_cast<unsigned int>(LZ_HEADER_SIZE)) {
        header = LZReadHeader(data);
        compressed = LZValidHeader(&header);
    }
    if (!compressed) {
        mAttached = RunChunk(state, data, size);
        return;
    }
    const unsigned int unpacked = header.UncompressedSize;
    unsigned char local[kLocalBytecodeBuffer];
    unsigned char* buffer = local;
    if (unpacked > kLocalBytecodeBuffer)
        buffer = static_cast<unsigned char*>(
            operator new[](unpacked, kMemCategory_Gameplay, "Lua bytecode decompression buffer", 0));
    // The sized decoder never writes past the buffer it is given.
    const int decoded = buffer != nullptr ? LZDecompress(data, size, buffer, unpacked) : 0;
    if (decoded > 0 && static_cast<unsigned int>(decoded) == unpacked)
        mAttached = RunChunk(state, buffer, unpacked);
    else
        bReleasePrintf("Handler %08X: its compressed chunk does not unpack\n", GetCollectionKey());
    if (buffer != local) delete[] buffer;
}

void GHandler::Detach(lua_State* state)
{
    if (!mAttached) return;
    char name[16];
    GetFunctionName(name);
    lua_pushnil(state);
    lua_setglobal(state, name);
    mAttached = false;
}

void GHandler::ExecuteScriptedHandler(LuaMessageDeliveryInfo* info)
{
    lua_State* state = info->mLuaState;
    char name[16];
    GetFunctionName(name);
    Attach(state);
    // The stack holds the message table, the activity box and the variables.
    lua_getglobal(state, name);
    if (lua_isnil(state, -1)) StopOnScriptError(name, "the script defines no handler function");
    lua_pushvalue(state, -3);  // activity box
    lua_pushvalue(state, -5);  // message table
    lua_pushvalue(state, -4);  // variables
    // A script that fails, runs past its budget or runs out of memory stops
    // the game as bad data, naming the script and giving Lua's message.
    if (LuaCompat::PCallBounded(state, 3, 0) != 0) {
        const char* text = lua_tostring(state, -1);
        StopOnScriptError(name, text != nullptr ? text : "(no message)");
    }
}

bool GHandler::MessagePassesFilters(LuaMessageDeliveryInfo* info)
{
    const unsigned int blocks = Num_FilterBlocks();
    const bool all = FiltersAll();
    const Dudaza::Message* message = info->mMessageBase;
    const unsigned int payloadSize =
        message != nullptr && message->mSize > kMessageHeaderSize ? message->mSize - kMessageHeaderSize : 0;
    const unsigned char* payload =
        message != nullptr ? reinterpret_cast<const unsigned char*>(message) + kMessageHeaderSize : nullptr;

    for (unsigned int i = 0; i < blocks; ++i) {
        Attrib::Blob blob;
        if (!FilterBlocks(blob, i) || blob.mData == nullptr || blob.mSize < kArgumentOffset) continue;
        unsigned char* bytes = static_cast<unsigned char*>(blob.mData);
        FilterBlock* block = reinterpret_cast<FilterBlock*>(bytes);
        if (block->mPrepared == 0) {
            EventSys::Query::ByteSwapStaticData(bytes + kQueryRecordOffset);
            block->mQuery = EventSys::Query::LookupQueryFunc(EventSys::Hash32(block->mQueryId));
            block->mPrepared = 1;
        }
        // The offsets and count are data: a copy that would leave the payload
        // or the query's argument area rejects the message.
        const unsigned int arguments = blob.mSize - kArgumentOffset;
        if (block->mSourceOffset + block->mCount > payloadSize || block->mDestOffset + block->mCount > arguments) {
            char name[16];
            GetFunctionName(name);
            bReleasePrintf("Handler %s: filter block %u reaches outside its message or arguments\n", name, i);
            return false;
        }
        if (block->mCount != 0)
            std::memcpy(bytes + kArgumentOffset + block->mDestOffset, payload + block->mSourceOffset, block->mCount);

        bool result = true;
        if (block->mQuery != nullptr) {
            EventSys::Internal::ExprValType out;
            out.u = 0;
            result = block->mQuery(static_cast<IMessageFilterContext*>(info), nullptr, bytes + kQueryRecordOffset, 1,
                                   &out) &&
                     out.u != 0;
        }
        if (all && !result) return false;
        if (!all && result) return true;
    }
    return true;
}
