// The script bindings of the messages (see LuaMessageBindings.h), made from
// the message catalogue: every message with static data gets a post binding,
// a table builder, a handle binding and a directory entry, all by the same
// field rules below.
#include "lua/LuaMessageBindings.h"

#include <cstring>

#include "core/Korb.hpp"
#include "gameplay/GRuntimeInstance.h"
#include "lua/LuaBoxes.h"
#include "lua/LuaRuntime.h"
#include "sim/interfaces/ISimable.h"

namespace {

using LuaBoxes::BoxedInstance;
using LuaBoxes::BoxedWord;
using LuaBoxes::kInstanceMeta;
using LuaBoxes::kSimableMeta;
using LuaBoxes::PushBoxOrNil;

// ---- script argument -> field ---------------------------------------------------------
// Take<T>(state, arg, ok): the field value of argument `arg`. A conversion
// that cannot give a sound value clears `ok`, and nothing is posted.

template <typename T>
T Take(lua_State* state, int arg, bool& ok);

template <>
HSIMABLE Take<HSIMABLE>(lua_State* state, int arg, bool&)
{
    // `ok` is left alone, as in the other forms that ignore it: whatever word comes back for the
    // argument is posted.
    return static_cast<HSIMABLE>(BoxedWord(state, arg));
}
template <>
float Take<float>(lua_State* state, int arg, bool&)
{
    // lua_tonumber accepts numeric text and gives 0 for what it cannot convert, so "12.5" posts
    // 12.5 and "abc" posts 0 instead of stopping the post.
    return static_cast<float>(lua_tonumber(state, arg));
}
template <>
int Take<int>(lua_State* state, int arg, bool&)
{
    // A plain cast of an out-of-range double is undefined, hence the helper: -2.7 gives -2 and 3e9
    // gives 2147483647.
    return LuaCompat::ToInt32(lua_tonumber(state, arg));
}
template <>
unsigned int Take<unsigned int>(lua_State* state, int arg, bool&)
{
    // A negative script number becomes 0 instead of wrapping round to a huge value: -5 posts 0.
    return LuaCompat::ToUInt32(lua_tonumber(state, arg));
}
template <>
bool Take<bool>(lua_State* state, int arg, bool&)
{
    // Lua's own rule of truth applies: false and nil give false, and every other value gives true,
    // the number 0 included.
    return lua_toboolean(state, arg) != 0;
}
template <>
GCollectionKey Take<GCollectionKey>(lua_State* state, int arg, bool&)
{
    return GCollectionKey(BoxedInstance(state, arg));
}
// A pick-up kind is posted by number, 0 to ePickUpType_Random; a value that
// names no kind posts nothing, so receivers never see a kind that is none.
template <>
ePickUpType Take<ePickUpType>(lua_State* state, int arg, bool& ok)
{
    // The type is tested first because lua_tonumber would also accept text such as "2". What is
    // not a number becomes -1, which the range test below refuses.
    const double value = lua_type(state, arg) == LUA_TNUMBER ? lua_tonumber(state, arg) : -1.0;
    // The test is written as a negated "in range" so that NaN, which fails both comparisons, is
    // refused too. It runs before truncation: -0.5 is refused although it would truncate to 0,
    // while 1.9 passes and posts kind 1.
    if (!(value >= 0.0 && value <= static_cast<double>(ePickUpType_Random))) {
        ok = false;
        // This value just completes the constructor's arguments; with `ok` cleared, Post drops the
        // message that holds it.
        return ePickUpType();
    }
    return static_cast<ePickUpType>(LuaCompat::ToInt32(value));
}
// Fields scripts cannot fill: the argument only counts.
template <>
const char* Take<const char*>(lua_State*, int, bool&)
{
    // The script must still pass something in this place, or the argument count fails and nothing
    // is posted, but its value is never read.
    return nullptr;
}
template <>
UMath::Vector3 Take<UMath::Vector3>(lua_State*, int, bool&)
{
    return UMath::Vector3::kZero;
}
template <>
GRuntimeInstance* Take<GRuntimeInstance*>(lua_State*, int, bool&)
{
    return nullptr;
}
template <>
GCharacter* Take<GCharacter*>(lua_State*, int, bool&)
{
    return nullptr;
}
template <>
Zub_CarState* Take<Zub_CarState*>(lua_State*, int, bool&)
{
    return nullptr;
}

// ---- field -> table value -------------------------------------------------------------

void Push(lua_State* state, const HSIMABLE& handle)
{
    // The handle is looked up when the table is built, which may be after its object has gone. A
    // handle that finds no instance is replaced by null, so the script is not given a box for a
    // dead object.
    PushBoxOrNil(state, ISimable::FindInstance(handle) != nullptr ? handle : nullptr, kSimableMeta);
}
void Push(lua_State* state, const float& value) { LuaCompat::PushNumber(state, value); }
// Scripts see single-precision numbers: a 32-bit value beyond 2^24 is rounded.
void Push(lua_State* state, const int& value) { LuaCompat::PushNumber(state, static_cast<float>(value)); }
// The cast to float is where the rounding happens: 16777217 reaches the script as 16777216. Large
// ids or bit masks do not survive the trip unchanged.
void Push(lua_State* state, const unsigned int& value) { LuaCompat::PushNumber(state, static_cast<float>(value)); }
// The stored byte decides, whatever byte the message's data gave.
void Push(lua_State* state, const bool& value)
{
    // Copying the byte avoids reading a bool whose stored value is neither 0 nor 1, which the
    // language leaves undefined. A stored 2 is pushed as true.
    unsigned char byte;
    std::memcpy(&byte, &value, 1);
    lua_pushboolean(state, byte != 0);
}
// Lua copies the text, so the table's string stays valid after the message is gone. A new pointer
// type among the fields needs its own overload here: without one it could convert to another
// overload's type, such as bool, and still compile.
void Push(lua_State* state, const char* const& text)
{
    if (text != nullptr)
        lua_pushstring(state, text);
    else
        lua_pushnil(state);
}
// The key is resolved to its instance when the table is built, not when the message was posted.
void Push(lua_State* state, const GCollectionKey& key) { PushBoxOrNil(state, key.GetInstance(), kInstanceMeta); }
void Push(lua_State* state, GRuntimeInstance* const& instance) { PushBoxOrNil(state, instance, kInstanceMeta); }
void Push(lua_State* state, GCharacter* const& character) { PushBoxOrNil(state, character, "GCharacter"); }
void Push(lua_State* state, Zub_CarState* const& carState) { PushBoxOrNil(state, carState, "Zub_CarState"); }
// Scripts get no vector and no pick-up kind.
void Push(lua_State* state, const UMath::Vector3&) { lua_pushnil(state); }
void Push(lua_State* state, const ePickUpType&) { lua_pushnil(state); }

// Expects the message table on top of the stack and leaves it there. Each Push overload must push
// exactly one value: with key and value above it the table sits at -3, and lua_settable then
// removes both.
template <typename T>
void SetField(lua_State* state, const char* fieldName, const T& value)
{
    // Skips one character without looking at it, so "fTarget" becomes "Target"; a field name that
    // did not start with "f" would lose its first letter all the same.
    lua_pushstring(state, fieldName + 1);  // the key drops the leading "f"
    Push(state, value);
    lua_settable(state, -3);
}

// ---- posting and routing --------------------------------------------------------------

// The port a script names: its text, or a number's text; anything else, and
// an empty text, is port 0.
EventSys::Hash32 PortArgument(lua_State* state)
{
    // The type decides before any conversion. lua_tostring turns a number into text in place, so
    // port 5 is hashed as "5"; nil, booleans, tables and userdata never reach it.
    const int type = lua_type(state, 1);
    if (type != LUA_TSTRING && type != LUA_TNUMBER) return EventSys::Hash32();
    return EventSys::Hash32(lua_tostring(state, 1));
}

// Shared end of every post binding. By now all the Take calls have run, so a single refused field
// holds back the whole message.
void Post(lua_State* state, Dudaza::Message& message, bool ok)
{
    if (ok) message.Enqueue(PortArgument(state), 0);
}

// The delivery record lives on this stack frame for the whole routing, and its destructor takes
// the table off the Lua stack again. The builder is passed as a function, so a message that no
// script looks into costs no table.
void Route(const Dudaza::Message& message, LuaBuildMessageTableFunc buildTable)
{
    LuaMessageDeliveryInfo info(UCrc32(message.mKind.Value), &message, buildTable);
    LuaPostOffice::Get()->RouteMessage(&info);
}

}  // namespace

// ---- the bindings of each message -----------------------------------------------------

#define DUDAZA_LUA_FUNCS(C, count, args, fields)                                      \
    int C##_PostMessage_LuaBinding(lua_State* state)                                  \
    {                                                                                 \
        if (lua_gettop(state) != (count) + 1) return 0;                               \
        [[maybe_unused]] bool ok = true;                                              \
        C message args;                                                               \
        Post(state, message, ok);                                                     \
        return 0;                                                                     \
    }                                                                                 \
    void C##_BuildMessageTable(lua_State* state, const Dudaza::Message* base)         \
    {                                                                                 \
        [[maybe_unused]] const C& message = static_cast<const C&>(*base);             \
        lua_createtable(state, 0, count);                                             \
        fields                                                                        \
    }                                                                                 \
    void C##_HandleMessage_LuaBinding(const C& message) { Route(message, &C##_BuildMessageTable); }
// `i` counts fields from 1 and argument 1 is the port, so field 1 is read from argument 2. The
// macro uses the `state` and `ok` of the function it expands in.
#define DUDAZA_TAKE(t, i) Take<DUDAZA_TYPE(t)>(state, (i) + 1, ok)
// Brings its own semicolon, so the field lists below are written one after another without
// separators.
#define DUDAZA_SET(n) SetField(state, #n, message.n);
// The catalogue's third column, DATA or NODATA, is pasted onto DUDAZA_IF_ to pick one of this
// pair: the first keeps the generated code, the second drops it.
#define DUDAZA_IF_DATA(...) __VA_ARGS__
#define DUDAZA_IF_NODATA(...)

// The empty argument list yields `C message;`. That is why the other forms bring their own
// parentheses: `C message()` would declare a function.
#define DUDAZA_MESSAGE0(C, k, d) DUDAZA_IF_##d(DUDAZA_LUA_FUNCS(C, 0, , ))
// A one-field message needs exactly two script arguments, port and field. With any other number
// the binding returns without posting and without a Lua error.
#define DUDAZA_MESSAGE1(C, k, d, t1, n1) \
    DUDAZA_IF_##d(DUDAZA_LUA_FUNCS(C, 1, (DUDAZA_TAKE(t1, 1)), DUDAZA_SET(n1)))
// The parentheses keep the comma-separated Take calls together as one macro argument. C++ does not
// fix the order in which they run, which does no harm because each reads its own argument index.
#define DUDAZA_MESSAGE2(C, k, d, t1, n1, t2, n2) \
    DUDAZA_IF_##d(DUDAZA_LUA_FUNCS(C, 2, (DUDAZA_TAKE(t1, 1), DUDAZA_TAKE(t2, 2)), DUDAZA_SET(n1) DUDAZA_SET(n2)))
#define DUDAZA_MESSAGE3(C, k, d, t1, n1, t2, n2, t3, n3)                                             \
    DUDAZA_IF_##d(DUDAZA_LUA_FUNCS(C, 3, (DUDAZA_TAKE(t1, 1), DUDAZA_TAKE(t2, 2), DUDAZA_TAKE(t3, 3)), \
                                   DUDAZA_SET(n1) DUDAZA_SET(n2) DUDAZA_SET(n3)))
#define DUDAZA_MESSAGE4(C, k, d, t1, n1, t2, n2, t3, n3, t4, n4)                                     \
    DUDAZA_IF_##d(DUDAZA_LUA_FUNCS(C, 4,                                                             \
                                   (DUDAZA_TAKE(t1, 1), DUDAZA_TAKE(t2, 2), DUDAZA_TAKE(t3, 3),        \
                                    DUDAZA_TAKE(t4, 4)),                                             \
                                   DUDAZA_SET(n1) DUDAZA_SET(n2) DUDAZA_SET(n3) DUDAZA_SET(n4)))
#define DUDAZA_MESSAGE5(C, k, d, t1, n1, t2, n2, t3, n3, t4, n4, t5, n5)                             \
    DUDAZA_IF_##d(DUDAZA_LUA_FUNCS(C, 5,                                                             \
                                   (DUDAZA_TAKE(t1, 1), DUDAZA_TAKE(t2, 2), DUDAZA_TAKE(t3, 3),        \
                                    DUDAZA_TAKE(t4, 4), DUDAZA_TAKE(t5, 5)),                         \
                                   DUDAZA_SET(n1) DUDAZA_SET(n2) DUDAZA_SET(n3) DUDAZA_SET(n4)       \
                                       DUDAZA_SET(n5)))
#include "events/messages/MessageTable.def"
#include "events/messages/MessageTableEnd.h"

// ---- the directory and the bus subscriptions ------------------------------------------

#define DUDAZA_MESSAGE0(C, k, d, ...) DUDAZA_IF_##d(DUDAZA_EACH(C))
// The forms with fields share the first one's expansion: its `...` swallows the types and names,
// as the passes below need nothing but the class.
#define DUDAZA_MESSAGE1 DUDAZA_MESSAGE0
#define DUDAZA_MESSAGE2 DUDAZA_MESSAGE0
#define DUDAZA_MESSAGE3 DUDAZA_MESSAGE0
#define DUDAZA_MESSAGE4 DUDAZA_MESSAGE0
#define DUDAZA_MESSAGE5 DUDAZA_MESSAGE0

namespace {

// Macros expand where they are used, so giving DUDAZA_EACH a new meaning before each include turns
// the same catalogue into table rows here and into subscriptions further down.
#define DUDAZA_EACH(C) {C::kKind, &C##_PostMessage_LuaBinding},
const GMessageKindCallback messageKindCallbacks[] = {
#include "events/messages/MessageTable.def"
};
#undef DUDAZA_EACH
// Adding or removing a message with static data means changing kNumScriptMessages as well. The
// same constant sizes the handle array in BindMessagesToLua, so this check also keeps that array
// from overflowing.
static_assert(std::size(messageKindCallbacks) == kNumScriptMessages, "every scriptable message has a post");

}  // namespace

// The global lookup passes the hash of the name a script used, so a message is found when its
// kKind equals that hash. The plain scan is affordable because the lookup stores the function it
// finds in the globals table, and later uses of the name skip this call.
const GMessageKindCallback* HandleMessageIndex(unsigned int kind)
{
    for (const GMessageKindCallback& entry : messageKindCallbacks)
        if (entry.MessageKind == kind) return &entry;
    // The global lookup turns null into nil, so an unknown message name reads as an undefined
    // global.
    return nullptr;
}

// Appends to `handlers` and keeps what is there. The caller takes over the handles: LuaPostOffice
// destroys them in its destructor.
void BindMessagesToLua(DudazaHandlerVector& handlers)
{
    const EventSys::Hash32 port("Gameplay");
    Dudaza::HHANDLER created[kNumScriptMessages];
    unsigned int count = 0;
// One subscription per scriptable message, in catalogue order, each with its typed handler.
// `count` is both the next free slot and the final total.
#define DUDAZA_EACH(C) created[count++] = Dudaza::Handler::Create(&C##_HandleMessage_LuaBinding, port, 0);
#include "events/messages/MessageTable.def"
#undef DUDAZA_EACH
    bAssert(count == kNumScriptMessages);
    // Reserving first means the insert below grows the vector's storage at most once.
    handlers.reserve(handlers.size() + kNumScriptMessages);
    handlers.insert(handlers.end(), created, created + count);
}

#include "events/messages/MessageTableEnd.h"
