// Script tables as bytes (interim; see LuaRuntime.h). Each item is a header
// byte (type << 4 | bool << 3 | packed << 2 | key << 1 | 1) and its payload;
// a table's items come in key, value pairs and end with a zero byte.
#include <cmath>
#include <cstdint>
#include <cstring>

#include "core/Korb.hpp"
#include "lua/LuaRuntime.h"

namespace {

// Turns a Lua table into a byte string and rebuilds it, by two mutually recursive pairs:
// WriteTable with WriteItem, and ReadTable with ReadItem. The writing side shares one Writer,
// which carries the byte count and nesting depth; the reading side shares one cursor, passed by
// reference so that a nested table leaves it where its parent must continue. SerializeTable can
// run with a null buffer to learn the size, then again to fill it. Both directions apply the same
// depth limit, so what is written can be read back.
constexpr int kMaxDepth = 32;  // nested tables deeper than this are not read back

// With LUA_TNUMBER as 3, a number key gives 0x33 and a number value 0x31.
unsigned char Header(int type, bool isKey) { return static_cast<unsigned char>((type << 4) | (isKey ? 2 : 0) | 1); }

class Writer {
public:
    explicit Writer(unsigned char* out) : mOut(out) {}
    void Byte(unsigned char b)
    {
        // The count advances even without a buffer, so measuring and writing take the same path
        // and agree on the size.
        if (mOut != nullptr) mOut[mCount] = b;
        ++mCount;
    }
    void Bytes(const void* data, unsigned int n)
    {
        for (unsigned int i = 0; i < n; ++i) Byte(static_cast<const unsigned char*>(data)[i]);
    }
    unsigned int mCount = 0;
    // Nesting of the table being written, 0 for the outermost; WriteItem raises it only around a
    // nested WriteTable.
    int mDepth = 0;

private:
    unsigned char* mOut;
};

// A table nested deeper than the reader goes (a table that holds itself, say)
// is left out.
bool Writable(lua_State* state, int index, bool isKey, int depth)
{
    const int type = lua_type(state, index);
    if (isKey) return type == LUA_TBOOLEAN || type == LUA_TNUMBER || type == LUA_TSTRING;
    return type == LUA_TBOOLEAN || type == LUA_TNUMBER || type == LUA_TSTRING ||
           (type == LUA_TTABLE && depth < kMaxDepth);
}

// The table {true} becomes 37 01 19 00: packed number key 1, boolean value true, end byte.
void WriteTable(lua_State* state, Writer& out);

void WriteItem(lua_State* state, int index, bool isKey, Writer& out)
{
    const int type = lua_type(state, index);
    unsigned char header = Header(type, isKey);
    switch (type) {
    case LUA_TBOOLEAN:
        out.Byte(static_cast<unsigned char>(header | (lua_toboolean(state, index) ? 0x08 : 0)));
        break;
    case LUA_TNUMBER: {
        const float x = static_cast<float>(lua_tonumber(state, index));
        // The range test comes first, so the cast to signed char cannot overflow. NaN fails it and
        // takes the four-byte form, as does 200, stored as 43 48 00 00.
        if (x >= -128.0f && x <= 127.0f && x == std::trunc(x)) {
            out.Byte(static_cast<unsigned char>(header | 0x04));
            out.Byte(static_cast<unsigned char>(static_cast<signed char>(x)));
        } else {
            uint32_t bits;
            std::memcpy(&bits, &x, 4);
            out.Byte(header);
            for (int shift = 24; shift >= 0; shift -= 8) out.Byte(static_cast<unsigned char>(bits >> shift));
        }
        break;
    }
    case LUA_TSTRING: {
        // Only real strings get here. On a number key, lua_tostring would convert it in place and
        // confuse lua_next.
        const char* text = lua_tostring(state, index);
        out.Byte(header);
        out.Bytes(text, static_cast<unsigned int>(std::strlen(text)) + 1);
        break;
    }
    case LUA_TTABLE:
        out.Byte(header);
        // WriteTable expects its table on top, so a copy is pushed and dropped afterwards.
        lua_pushvalue(state, index);
        ++out.mDepth;
        WriteTable(state, out);
        --out.mDepth;
        lua_pop(state, 1);
        break;
    default:
        break;
    }
}

// The table on top of the stack; the stack is left as it was.
void WriteTable(lua_State* state, Writer& out)
{
    lua_checkstack(state, 4);
    lua_pushnil(state);
    while (lua_next(state, -2) != 0) {
        // A pair is written whole or not at all, since the reader relies on strict key, value
        // order.
        if (Writable(state, -2, true, out.mDepth) && Writable(state, -1, false, out.mDepth)) {
            WriteItem(state, -2, true, out);
            WriteItem(state, -1, false, out);
        }
        // Drops the value but keeps the key, from which lua_next continues.
        lua_pop(state, 1);
    }
    out.Byte(0);
}

// Reads one item at `cursor` and pushes its value; false for bytes that are
// no item this form writes.
bool ReadTable(lua_State* state, const unsigned char*& cursor, int depth);

bool ReadItem(lua_State* state, const unsigned char*& cursor, int depth)
{
    const unsigned char header = *cursor++;
    switch (header >> 4) {
    case LUA_TBOOLEAN:
        lua_pushboolean(state, (header & 0x08) != 0);
        return true;
    case LUA_TNUMBER:
        if ((header & 0x04) != 0) {
            lua_pushnumber(state, static_cast<signed char>(*cursor++));
        } else {
            uint32_t bits = 0;
            for (int i = 0; i < 4; ++i) bits = (bits << 8) | *cursor++;
            float x;
            std::memcpy(&x, &bits, 4);
            lua_pushnumber(state, x);
        }
        return true;
    case LUA_TSTRING: {
        const char* text = reinterpret_cast<const char*>(cursor);
        cursor += std::strlen(text) + 1;
        lua_pushstring(state, text);
        return true;
    }
    case LUA_TTABLE:
        return depth < kMaxDepth && ReadTable(state, cursor, depth + 1);
    default:
        return false;
    }
}

bool ReadTable(lua_State* state, const unsigned char*& cursor, int depth)
{
    if (!lua_checkstack(state, 4)) return false;
    lua_newtable(state);
    while ((*cursor & 0x01) != 0) {
        if (!ReadItem(state, cursor, depth)) {
            // A failed ReadItem leaves nothing pushed, so only this table is dropped; below, the
            // key goes too.
            lua_pop(state, 1);
            return false;
        }
        if ((*cursor & 0x01) == 0 || !ReadItem(state, cursor, depth)) {
            lua_pop(state, 2);
            return false;
        }
        if (lua_isnil(state, -2)) {
            lua_pop(state, 2);
            continue;
        }
        lua_settable(state, -3);
    }
    // Steps over the end byte, so a parent table resumes at its next item.
    ++cursor;
    return true;
}

}  // namespace

unsigned int LuaRuntimeBase::SerializeTable(lua_State* state, unsigned char* buffer, bool allowUserData)
{
    (void)allowUserData;
    bAssertMsg(lua_istable(state, -1), "lua_istable( state, -1 )");
    Writer out(buffer);
    WriteTable(state, out);
    return out.mCount;
}

unsigned int LuaRuntimeBase::DeserializeTable(lua_State* state, unsigned char* buffer, bool allowUserData)
{
    (void)allowUserData;
    if (buffer == nullptr) return 0;
    const unsigned char* cursor = buffer;
    const int top = lua_gettop(state);
    if (!ReadTable(state, cursor, 0)) {
        lua_settop(state, top);
        return 0;
    }
    // Even an empty table consumes its end byte, so 0 always means failure.
    return static_cast<unsigned int>(cursor - buffer);
}
