// Script tables as bytes: the form in which activity variables are kept in
// object state blocks and saves. Each item is a header byte
// (type << 4 | bool << 3 | packed << 2 | key << 1 | valid) and its payload;
// a table's items come in key, value pairs and end with a byte whose valid bit
// is clear. Multi-byte payloads are most significant byte first.
#include <cmath>
#include <cstdint>
#include <cstring>

#include "core/Korb.hpp"
#include "core/hash/UCrc32.h"
#include "lua/LuaRuntime.h"

namespace {

enum : unsigned char {
    kVar_Valid = 0x01,
    kVar_IsKey = 0x02,
    kVar_Packed = 0x04,
    kVar_Bool = 0x08,
};

// Packed keys of up to this many bytes; the form of stored data depends on it.
constexpr int kMaxPackedKeyBytes = 128;
constexpr int kEndCode = 0;
constexpr int kUnderscoreCode = 27;
constexpr int kEscapeCode = 28;

unsigned char Header(int type, bool isKey)
{
    return static_cast<unsigned char>((type << 4) | (isKey ? kVar_IsKey : 0) | kVar_Valid);
}

// The item's Lua type: the signed top four bits.
int HeaderType(unsigned char header) { return static_cast<signed char>(header) >> 4; }

// Counts, and writes when it has a buffer.
class Writer {
public:
    explicit Writer(unsigned char* out) : mOut(out) {}
    void Byte(unsigned char b)
    {
        if (mOut != nullptr) mOut[mCount] = b;
        ++mCount;
    }
    void Word32(uint32_t word)
    {
        for (int shift = 24; shift >= 0; shift -= 8) Byte(static_cast<unsigned char>(word >> shift));
    }
    void Bytes(const void* data, unsigned int n)
    {
        for (unsigned int i = 0; i < n; ++i) Byte(static_cast<const unsigned char*>(data)[i]);
    }
    // The header just written, for the bits its payload sets.
    void SetInLast(unsigned char bits)
    {
        if (mOut != nullptr) mOut[mCount - 1] |= bits;
    }
    unsigned char* Here() const { return mOut != nullptr ? mOut + mCount : nullptr; }
    void Skip(unsigned int n) { mCount += n; }
    unsigned int mCount = 0;

private:
    unsigned char* mOut;
};

uint32_t FloatBits(float x)
{
    uint32_t bits;
    std::memcpy(&bits, &x, 4);
    return bits;
}

// The stringhash32 of the name LoadMetatable recorded for the userdata's
// metatable, 0 when it has none.
unsigned int MetatableNameHash(lua_State* state, int index)
{
    if (!lua_getmetatable(state, index)) return 0;
    lua_rawget(state, LUA_REGISTRYINDEX);
    const unsigned int hash = lua_type(state, -1) == LUA_TSTRING ? stringhash32(lua_tostring(state, -1)) : 0;
    lua_pop(state, 1);
    return hash;
}

bool KeepPair(lua_State* state, bool allowUserData, int depth)
{
    const int keyType = lua_type(state, -2);
    if (keyType != LUA_TBOOLEAN && keyType != LUA_TNUMBER && keyType != LUA_TSTRING) return false;
    switch (lua_type(state, -1)) {
    case LUA_TBOOLEAN:
    case LUA_TNUMBER:
    case LUA_TSTRING: return true;
    case LUA_TLIGHTUSERDATA:
    case LUA_TUSERDATA: return allowUserData;
    // A table nested deeper than the reader goes (one that holds itself, say)
    // is left out rather than written without end.
    case LUA_TTABLE: return depth < LuaRuntimeBase::kMaxTableDepth;
    default: return false;
    }
}

void WriteTable(lua_State* state, Writer& out, bool allowUserData, int depth);

void WriteItem(lua_State* state, int index, bool isKey, Writer& out, bool allowUserData, int depth)
{
    const int type = lua_type(state, index);
    out.Byte(Header(type, isKey));
    switch (type) {
    case LUA_TBOOLEAN:
        if (lua_toboolean(state, index)) out.SetInLast(kVar_Bool);
        break;
    case LUA_TNUMBER: {
        const float x = static_cast<float>(lua_tonumber(state, index));
        // Integers from -128 to 127 (negative zero among them) take one byte.
        if (x >= -128.0f && x <= 127.0f && x == std::trunc(x)) {
            out.SetInLast(kVar_Packed);
            out.Byte(static_cast<unsigned char>(static_cast<signed char>(x)));
        } else {
            out.Word32(FloatBits(x));
        }
        break;
    }
    case LUA_TSTRING: {
        const char* text = lua_tostring(state, index);
        const int length = static_cast<int>(std::strlen(text));
        if (isKey && !allowUserData) {
            const int packed = LuaRuntimeBase::PackIdentifier(text, nullptr);
            if (packed > 0 && packed < length + 1 && packed <= kMaxPackedKeyBytes) {
                out.SetInLast(kVar_Packed);
                unsigned char* at = out.Here();
                if (at != nullptr) LuaRuntimeBase::PackIdentifier(text, at);
                out.Skip(static_cast<unsigned int>(packed));
                break;
            }
        }
        out.Bytes(text, static_cast<unsigned int>(length) + 1);
        break;
    }
    case LUA_TLIGHTUSERDATA:
        out.Word32(static_cast<uint32_t>(reinterpret_cast<uintptr_t>(lua_touserdata(state, index))));
        break;
    case LUA_TUSERDATA: {
        const unsigned int size = LuaCompat::UserDataLen(state, index);
        if (size >= 256) bAssertFailMsg("ERROR: Lua userdata too big to serialize", KORB_FILE, __LINE__);
        out.Byte(static_cast<unsigned char>(size));
        out.Bytes(lua_touserdata(state, index), size);
        out.Word32(MetatableNameHash(state, index));
        break;
    }
    case LUA_TTABLE:
        lua_pushvalue(state, index);
        WriteTable(state, out, allowUserData, depth + 1);
        lua_pop(state, 1);
        break;
    default: break;
    }
}

// The table on top of the stack; the stack is left as it was.
void WriteTable(lua_State* state, Writer& out, bool allowUserData, int depth)
{
    const bool room = lua_checkstack(state, 6) != 0;
    bAssertMsg(room, "lua_checkstack( state, 6 )");
    lua_pushnil(state);
    while (lua_next(state, -2) != 0) {
        if (KeepPair(state, allowUserData, depth)) {
            WriteItem(state, -2, true, out, allowUserData, depth);
            WriteItem(state, -1, false, out, allowUserData, depth);
        }
        lua_pop(state, 1);
    }
    out.Byte(0);
}

// ---- reading ------------------------------------------------------------------------

// Reads within the buffer; any read past its end fails the whole table.
class Reader {
public:
    Reader(const unsigned char* data, unsigned int length) : mData(data), mLength(length) {}
    bool Byte(unsigned char& b)
    {
        if (mPos >= mLength) return false;
        b = mData[mPos++];
        return true;
    }
    bool Word32(uint32_t& word)
    {
        if (mLength - mPos < 4) return false;
        word = 0;
        for (int i = 0; i < 4; ++i) word = (word << 8) | mData[mPos++];
        return true;
    }
    // The bytes left, from the current position.
    const unsigned char* Here() const { return mData + mPos; }
    unsigned int Left() const { return mLength - mPos; }
    void Skip(unsigned int n) { mPos += n; }
    unsigned int mPos = 0;

private:
    const unsigned char* mData;
    unsigned int mLength;
};

// Decodes a packed identifier from at most `srcLength` bytes into `out`
// (`outSize` characters, terminator included); the bytes consumed, 0 when the
// stream ends first or the text does not fit.
int Unpack(const unsigned char* src, unsigned int srcLength, char* out, unsigned int outSize)
{
    unsigned int accumulator = 0;
    int bits = 0;
    unsigned int fetched = 0;
    unsigned int written = 0;
    bool escape = false;
    for (;;) {
        if (bits < 5) {
            if (fetched >= srcLength) return 0;
            accumulator |= static_cast<unsigned int>(src[fetched++]) << bits;
            bits += 8;
        }
        const int code = static_cast<int>(accumulator & 0x1F);
        accumulator >>= 5;
        bits -= 5;
        char c = 0;
        if (code == kEndCode) {
            out[written] = 0;
            return static_cast<int>(fetched);
        } else if (code <= 26) {
            c = static_cast<char>((escape ? 'A' : 'a') + code - 1);
            escape = false;
        } else if (code == kUnderscoreCode) {
            c = '_';
        } else if (code == kEscapeCode) {
            escape = true;
        }
        if (c != 0) {
            if (written + 1 >= outSize) return 0;
            out[written++] = c;
        }
    }
}

bool IsNaN(float x) { return x != x; }

bool ReadTable(lua_State* state, Reader& in, bool allowUserData, int depth);

// Pushes the metatable registered under the name with that hash; false when
// no registered name has it.
bool PushMetatableByHash(lua_State* state, unsigned int hash)
{
    lua_pushnil(state);
    while (lua_next(state, LUA_REGISTRYINDEX) != 0) {
        if (lua_type(state, -2) == LUA_TSTRING && stringhash32(lua_tostring(state, -2)) == hash) {
            lua_remove(state, -2);
            if (lua_istable(state, -1)) return true;
            lua_pop(state, 1);
            return false;
        }
        lua_pop(state, 1);
    }
    return false;
}

// Reads one item and pushes its value; false for bytes that are no item of
// this role.
bool ReadItem(lua_State* state, Reader& in, unsigned char header, bool isKey, bool allowUserData, int depth)
{
    if (((header & kVar_IsKey) != 0) != isKey) return false;
    const bool packed = (header & kVar_Packed) != 0;
    switch (HeaderType(header)) {
    case LUA_TBOOLEAN: lua_pushboolean(state, (header & kVar_Bool) != 0); return true;
    case LUA_TNUMBER: {
        float x;
        if (packed) {
            unsigned char b;
            if (!in.Byte(b)) return false;
            x = static_cast<float>(static_cast<signed char>(b));
        } else {
            uint32_t bits;
            if (!in.Word32(bits)) return false;
            std::memcpy(&x, &bits, 4);
            if (IsNaN(x)) return false;
        }
        LuaCompat::PushNumber(state, x);
        return true;
    }
    case LUA_TSTRING: {
        if (packed) {
            char text[LuaRuntimeBase::kUnpackedIdentifierSize];
            const int used = Unpack(in.Here(), in.Left(), text, sizeof(text));
            if (used == 0) return false;
            in.Skip(static_cast<unsigned int>(used));
            lua_pushstring(state, text);
            return true;
        }
        const void* end = std::memchr(in.Here(), 0, in.Left());
        if (end == nullptr) return false;
        const unsigned int length = static_cast<unsigned int>(static_cast<const unsigned char*>(end) - in.Here());
        lua_pushlstring(state, reinterpret_cast<const char*>(in.Here()), length);
        in.Skip(length + 1);
        return true;
    }
    case LUA_TLIGHTUSERDATA: {
        uint32_t word;
        if (isKey || !allowUserData || !in.Word32(word)) return false;
        lua_pushlightuserdata(state, reinterpret_cast<void*>(static_cast<uintptr_t>(word)));
        return true;
    }
    case LUA_TUSERDATA: {
        unsigned char size;
        if (isKey || !allowUserData || !in.Byte(size) || in.Left() < size + 4u) return false;
        void* block = lua_newuserdata(state, size);
        std::memcpy(block, in.Here(), size);
        in.Skip(size);
        uint32_t hash = 0;
        in.Word32(hash);
        if (hash != 0) {
            if (!PushMetatableByHash(state, hash)) return false;
            lua_setmetatable(state, -2);
        }
        return true;
    }
    case LUA_TTABLE: return !isKey && depth < LuaRuntimeBase::kMaxTableDepth && ReadTable(state, in, allowUserData, depth + 1);
    default: return false;
    }
}

// Pushes the table read at the reader's position; on failure the values it
// pushed are left for the caller to drop.
bool ReadTable(lua_State* state, Reader& in, bool allowUserData, int depth)
{
    if (!lua_checkstack(state, 6)) return false;
    lua_newtable(state);
    for (;;) {
        unsigned char header;
        if (!in.Byte(header)) return false;
        if ((header & kVar_Valid) == 0) return true;
        if (!ReadItem(state, in, header, true, allowUserData, depth)) return false;
        if (!in.Byte(header) || (header & kVar_Valid) == 0) return false;  // a key without a value
        if (!ReadItem(state, in, header, false, allowUserData, depth)) return false;
        lua_settable(state, -3);
    }
}

}  // namespace

int LuaRuntimeBase::PackIdentifier(const char* str, unsigned char* out)
{
    unsigned int accumulator = 0;
    int pending = 0;
    int emitted = 0;
    auto append = [&](int code) {
        accumulator |= static_cast<unsigned int>(code) << pending;
        pending += 5;
    };
    auto emit = [&](int atLeast) {
        while (pending >= atLeast) {
            if (out != nullptr) out[emitted] = static_cast<unsigned char>(accumulator);
            ++emitted;
            accumulator >>= 8;
            pending -= 8;
        }
    };
    for (const char* c = str; *c != 0; ++c) {
        if (*c >= 'a' && *c <= 'z') {
            append(*c - 'a' + 1);
        } else if (*c >= 'A' && *c <= 'Z') {
            append(kEscapeCode);
            append(*c - 'A' + 1);
        } else if (*c == '_') {
            append(kUnderscoreCode);
        } else {
            return 0;
        }
        emit(8);
    }
    append(kEndCode);
    emit(1);
    return emitted;
}

int LuaRuntimeBase::UnpackIdentifier(const unsigned char* src, char* out)
{
    return Unpack(src, ~0u, out, kUnpackedIdentifierSize);
}

unsigned int LuaRuntimeBase::SerializeTable(lua_State* state, unsigned char* buffer, bool allowUserData)
{
    bAssertMsg(lua_istable(state, -1), "lua_istable( state, -1 )");
    Writer out(buffer);
    WriteTable(state, out, allowUserData, 0);
    return out.mCount;
}

// Save data comes from outside: bytes that are no table are reported and
// refused, never trusted.
unsigned int LuaRuntimeBase::DeserializeTable(lua_State* state, const unsigned char* buffer, unsigned int length,
                                              bool allowUserData)
{
    if (buffer == nullptr) return 0;
    const int top = lua_gettop(state);
    Reader in(buffer, length);
    if (!ReadTable(state, in, allowUserData, 0)) {
        bReleasePrintf("Malformed Lua table data at byte %u; not restored\n", in.mPos);
        lua_settop(state, top);
        return 0;
    }
    bAssertMsg(lua_gettop(state) == top + 1,
               "ERROR: unexpected amount of data on stack while deserializing a Lua table");
    return in.mPos;
}
