// Attribute access from scripts (see LuaAttributes.h).
#include "lua/LuaAttributes.h"

#include <cstring>
#include <new>

#include "attrib/AttribHash.h"
#include "attrib/Class.h"
#include "attrib/Collection.h"
#include "attrib/Database.h"
#include "core/Korb.hpp"
#include "core/memory/MemoryOperators.h"
#include "gameplay/GCollectionKey.h"
#include "gameplay/GRuntimeInstance.h"
#include "lua/LuaBindery.h"
#include "lua/LuaBoxes.h"
#include "lua/LuaCompat.h"

// Turns field access on boxed gameplay objects into attribute reads. The constructor matches each
// type the attribute database indexes against accessorTable by name and keeps the functions found
// under the type's key. The metatable handlers look an attribute up by its hashed name, pack it
// into a LuaAttribAccessInfo and pass it to PushAttributeValue, which picks the function by the
// attribute's type. An array comes out as a view that holds just the object and the key and
// repeats the lookup on each access. Init has to run before a handler calls Get, and BindAccessors
// also needs the bindery.
LuaAttributes* LuaAttributes::fObj = nullptr;

namespace {

constexpr unsigned int kGameplayClassKey = 0x5cea9d46;
// BindAccessors, AttachMetatable and CheckedArrayInfo must agree on this name, since it is how a
// view is recognised.
constexpr char kArrayInfoMeta[] = "LuaAttribArrayInfo";

const Attrib::Attribute& Attribute(const LuaAttribAccessInfo& info) { return *info.mAttribute; }
unsigned int Element(const LuaAttribAccessInfo& info) { return static_cast<unsigned int>(info.mAttribIndex); }

// Every integer type reaches scripts rounded to single precision.
template <typename T>
void PushNumber(const LuaAttribAccessInfo& info)
{
    // Whole numbers are exact up to 16777216; an int of 16777217 reaches the script as 16777216.
    LuaCompat::PushNumber(info.mLuaState, static_cast<float>(Attribute(info).Get<T>(Element(info))));
}

void PushChar(const LuaAttribAccessInfo& info)
{
    const char text[2] = {Attribute(info).Get<char>(Element(info)), 0};
    // The length is given outright, so a zero character still makes a string of one byte.
    lua_pushlstring(info.mLuaState, text, 1);
}

void PushBool(const LuaAttribAccessInfo& info)
{
    lua_pushboolean(info.mLuaState, Attribute(info).Get<bool>(Element(info)));
}

void PushText(const LuaAttribAccessInfo& info)
{
    const char* text = Attribute(info).Get<const char*>(Element(info));
    if (text != nullptr)
        lua_pushstring(info.mLuaState, text);
    else
        lua_pushnil(info.mLuaState);
}

void PushStringKey(const LuaAttribAccessInfo& info)
{
    const char* text = Attribute(info).Get<Attrib::StringKey>(Element(info)).GetString();
    // Unlike PushText, this pushes a string even when the text is null, so scripts do not get nil
    // for a valid key attribute.
    lua_pushstring(info.mLuaState, text != nullptr ? text : "");
}

// The connected object, or nil. An object whose connections are not locked
// (not connected yet, or disconnected again) has none to look up, and the
// lookup would stop the game on its assertion: a script reading such an
// object gets nil instead.
void PushConnectedInstance(lua_State* state, GRuntimeInstance* instance, unsigned int key, int index)
{
    GRuntimeInstance* connected = nullptr;
    if (instance != nullptr && (instance->mFlags & GRuntimeInstance::kFlag_ConnectionsLocked) != 0)
        connected = instance->GetConnectedInstance(key, index);
    LuaBoxes::PushBoxOrNil(state, connected, LuaBoxes::kInstanceMeta);
}

void PushReference(const LuaAttribAccessInfo& info)
{
    // The attribute's value is not read: its key names the connection and the element index picks
    // which one, so element 2 of a reference array follows connection 2 under that key.
    PushConnectedInstance(info.mLuaState, info.mRuntimeInstance, Attribute(info).GetKey(), info.mAttribIndex);
}

// Matched by type name; the second name is the one this game's attribute
// database gives the same type.
struct AccessorRow {
    const char* mName;
    const char* mDatabaseName;
    void (*mPush)(const LuaAttribAccessInfo&);
    void (*mSet)(const LuaAttribAccessInfo&);
};

// The last column is null in every row, and SetAttributeValue skips a null function; that is what
// keeps attributes read-only for scripts. A type that matches no row reads as nil.
const AccessorRow accessorTable[] = {
    {"Qx::Reflection::Float", "float", &PushNumber<float>, nullptr},
    {"Qx::Reflection::Double", "double", &PushNumber<double>, nullptr},
    {"Qx::Reflection::Int64", "long long", &PushNumber<long long>, nullptr},
    {"Qx::Reflection::Int32", "int", &PushNumber<int>, nullptr},
    {"Qx::Reflection::Int16", "short", &PushNumber<short>, nullptr},
    {"Qx::Reflection::Int8", "signed char", &PushNumber<signed char>, nullptr},
    {"Qx::Reflection::UInt64", "unsigned long long", &PushNumber<unsigned long long>, nullptr},
    {"Qx::Reflection::UInt32", "unsigned int", &PushNumber<unsigned int>, nullptr},
    {"Qx::Reflection::UInt16", "unsigned short", &PushNumber<unsigned short>, nullptr},
    {"Qx::Reflection::UInt8", "unsigned char", &PushNumber<unsigned char>, nullptr},
    {"Qx::Reflection::Char", "char", &PushChar, nullptr},
    {"Qx::Reflection::Bool", "bool", &PushBool, nullptr},
    {"Qx::Reflection::Text", "const char*", &PushText, nullptr},
    {"GCollectionKey", "GCollectionKey", &PushReference, nullptr},
    {"Attrib::RefSpec", "Attrib::RefSpec", &PushReference, nullptr},
    {"Attrib::StringKey", "Attrib::StringKey", &PushStringKey, nullptr},
};

bool SameName(const char* a, const char* b) { return a != nullptr && b != nullptr && std::strcmp(a, b) == 0; }

// The instance in argument `arg`, which must be a "GRuntimeInstance" box; a
// box of an object that is gone holds null.
GRuntimeInstance* CheckedInstance(lua_State* state, int arg)
{
    void* box = luaL_checkudata(state, arg, LuaBoxes::kInstanceMeta);
    void* word;
    std::memcpy(&word, box, sizeof(word));
    // The word is tested as a bare address before it is used as an object, because a box can
    // outlive what it points to. Callers must handle null.
    return GRuntimeInstance::IsLiveInstance(word) ? static_cast<GRuntimeInstance*>(word) : nullptr;
}

LuaAttribArrayInfo* CheckedArrayInfo(lua_State* state, int arg)
{
    // The cast rests on the metatable check: a userdata without this metatable raises a script
    // error and the function does not return.
    return static_cast<LuaAttribArrayInfo*>(luaL_checkudata(state, arg, kArrayInfoMeta));
}

Attrib::Attribute Lookup(const GRuntimeInstance* instance, unsigned int key)
{
    // A null instance gives a default-made attribute, so callers can treat a missing object and a
    // missing attribute alike.
    return instance != nullptr ? instance->Get(key) : Attrib::Attribute();
}

bool IsRuntimeCopyOf(const GRuntimeInstance* copy, const GRuntimeInstance* original)
{
    return copy->IsDynamic() && copy->GetParentCollection() != nullptr &&
           copy->GetParent() == original->GetCollection();
}

}  // namespace

// ---- lifecycle -----------------------------------------------------------------------

void LuaAttributes::Init()
{
    bAssertMsg(fObj == nullptr, "fObj == NULL");
    // The type table is filled inside this call, so the attribute database has to exist by now.
    fObj = new (kMemCategory_Lua, "LuaAttributes", 0) LuaAttributes;
    bAssertMsg(fObj != nullptr, "fObj");
}

void LuaAttributes::Shutdown()
{
    bAssertMsg(fObj != nullptr, "fObj");
    delete fObj;
    // Cleared so that Find reports null afterwards and a later Init passes its assertion.
    fObj = nullptr;
}

LuaAttributes* LuaAttributes::Get()
{
    bAssertMsg(fObj != nullptr, "fObj");
    return fObj;
}

LuaAttributes::LuaAttributes() : fGameplayClass(nullptr)
{
    const Attrib::Database* database = Attrib::Database::sThis;
    // Without a database the type table stays empty, and each valid attribute then reads as nil.
    if (database == nullptr) return;
    fGameplayClass = database->GetClass(kGameplayClassKey);
    for (unsigned int i = 0; i < database->GetNumIndexedTypes(); ++i) {
        const Attrib::TypeDesc& type = database->GetIndexedTypeDesc(i);
        LuaAttribAccessors& accessors = fTypeAccessors[type.GetKey()];
        // Cleared first, so a type no row knows stays in the map with null functions, which the
        // push and set methods test for.
        accessors = {nullptr, nullptr};
        for (const AccessorRow& row : accessorTable) {
            // A type named "int" fails the first three rows and matches the fourth by its second
            // name, which gives PushNumber<int>.
            if (SameName(type.GetName(), row.mName) || SameName(type.GetName(), row.mDatabaseName)) {
                accessors = {row.mPush, row.mSet};
                break;
            }
        }
    }
}

void LuaAttributes::BindAccessors(lua_State* state)
{
    const int top = lua_gettop(state);
    static const struct {
        const char* mMeta;
        lua_CFunction mIndex, mNewIndex, mEq;
    } kHandlers[] = {
        {LuaBoxes::kInstanceMeta, &GRuntimeInstanceMeta__index, &GRuntimeInstanceMeta__newindex,
         &GRuntimeInstanceMeta__eq},
        {kArrayInfoMeta, &LuaAttribArrayInfoMeta__index, &LuaAttribArrayInfoMeta__newindex,
         &LuaAttribArrayInfoMeta__eq},
    };
    for (const auto& handlers : kHandlers) {
        // A metatable made by LoadMetatable has itself as __index; the handler stored below
        // replaces that. A later LoadMetatable finds the table already registered and leaves the
        // handlers in place.
        LuaBindery::Get()->LoadMetatable(state, handlers.mMeta);
        const std::pair<const char*, lua_CFunction> entries[] = {
            {"__index", handlers.mIndex}, {"__newindex", handlers.mNewIndex}, {"__eq", handlers.mEq}};
        for (const auto& [name, function] : entries) {
            lua_pushstring(state, name);
            lua_pushcclosure(state, function, 0);
            lua_settable(state, -3);
        }
        lua_pop(state, 1);
    }
    lua_settop(state, top);
}

// ---- values ----------------------------------------------------------------------------

void LuaAttributes::PushAttributeValue(const LuaAttribAccessInfo& info, bool arrayAccess)
{
    lua_State* state = info.mLuaState;
    const Attrib::Attribute& attribute = *info.mAttribute;
    if (!attribute.IsValid()) {
        lua_pushnil(state);
        return;
    }
    const Attrib::Definition* definition =
        fGameplayClass != nullptr ? fGameplayClass->GetDefinition(attribute.GetKey()) : nullptr;
    // The class definition, not the attribute, tells an array from a single value. With no
    // gameplay class or no definition, the element at mAttribIndex is pushed instead of a view.
    // Calls from a view pass arrayAccess as true, or indexing a view would give another view
    // without end.
    if (!arrayAccess && definition != nullptr && (definition->mFlags & Attrib::Definition::kArray) != 0) {
        auto* view = static_cast<LuaAttribArrayInfo*>(lua_newuserdata(state, sizeof(LuaAttribArrayInfo)));
        // The view keeps a bare pointer, which does not hold the object alive;
        // LuaAttribArrayInfoMeta__index therefore tests it on each access.
        view->mRuntimeInstance = info.mRuntimeInstance;
        view->mAttributeKey = attribute.GetKey();
        LuaBindery::Get()->AttachMetatable(state, kArrayInfoMeta);
        return;
    }
    const auto found = fTypeAccessors.find(attribute.GetType());
    if (found == fTypeAccessors.end() || found->second.mPushAttrib == nullptr) {
        lua_pushnil(state);
        return;
    }
    found->second.mPushAttrib(info);
}

void LuaAttributes::SetAttributeValue(const LuaAttribAccessInfo& info)
{
    const auto found = fTypeAccessors.find(info.mAttribute->GetType());
    if (found != fTypeAccessors.end() && found->second.mSetAttrib != nullptr) found->second.mSetAttrib(info);
}

bool IsSameInstance(const GRuntimeInstance* a, const GRuntimeInstance* b)
{
    // Equality is not transitive. Two run-time copies of one object each equal that object, but
    // neither has the other as its parent, so they do not equal each other.
    if (a == b) return true;
    if (a == nullptr || b == nullptr) return false;
    return IsRuntimeCopyOf(a, b) || IsRuntimeCopyOf(b, a);
}

// ---- handlers --------------------------------------------------------------------------

// A field is an attribute name first, else a connection name.
int GRuntimeInstanceMeta__index(lua_State* state)
{
    GRuntimeInstance* instance = CheckedInstance(state, 1);
    // A number is read as its text, so box[5] asks for the name "5"; a key of another type gives
    // null and the read yields nil.
    const char* name = lua_tostring(state, 2);
    if (instance == nullptr || name == nullptr) {
        lua_pushnil(state);
        return 1;
    }
    const unsigned int key = Attrib::StringToKey(name);
    const Attrib::Attribute attribute = Lookup(instance, key);
    if (!attribute.IsValid()) {
        // The same key serves the connection lookup, and a field name always means the first
        // connection, index 0.
        PushConnectedInstance(state, instance, key, 0);
        return 1;
    }
    // The info points at the local attribute, so an accessor must not keep it after it returns.
    const LuaAttribAccessInfo info = {state, instance, &attribute, 0, 0};
    LuaAttributes::Get()->PushAttributeValue(info, false);
    return 1;
}

// Boxes hold no fields and no type has a write function: nothing changes.
int GRuntimeInstanceMeta__newindex(lua_State* state)
{
    GRuntimeInstance* instance = CheckedInstance(state, 1);
    const char* name = lua_tostring(state, 2);
    if (instance == nullptr || name == nullptr) return 0;
    const Attrib::Attribute attribute = Lookup(instance, Attrib::StringToKey(name));
    const LuaAttribAccessInfo info = {state, instance, &attribute, 0, 3};
    LuaAttributes::Get()->SetAttributeValue(info);
    return 0;
}

// Lua calls this for two distinct userdata; one userdata compared with itself is equal without it.
// The call is needed because separate boxes may hold the same object.
int GRuntimeInstanceMeta__eq(lua_State* state)
{
    const GRuntimeInstance* a = CheckedInstance(state, 1);
    const GRuntimeInstance* b = CheckedInstance(state, 2);
    lua_pushboolean(state, IsSameInstance(a, b));
    return 1;
}

int LuaAttribArrayInfoMeta__index(lua_State* state)
{
    const LuaAttribArrayInfo* view = CheckedArrayInfo(state, 1);
    GRuntimeInstance* instance =
        GRuntimeInstance::IsLiveInstance(view->mRuntimeInstance) ? view->mRuntimeInstance : nullptr;
    const Attrib::Attribute attribute = Lookup(instance, view->mAttributeKey);
    // Numeric strings count as numbers too, so view["2"] and view[2] give the same element.
    if (lua_isnumber(state, 2)) {
        const int index = LuaCompat::ToInt32(lua_tonumber(state, 2));
        if (index < 1) {
            bAssertFailMsg("Script error - attribute array indices start at 1", KORB_FILE, __LINE__);
        }
        if (!attribute.IsValid()) {
            lua_pushnil(state);
            return 1;
        }
        // Scripts count from 1 and attributes from 0: view[1] reads element 0 and view[3] reads
        // element 2.
        const LuaAttribAccessInfo info = {state, instance, &attribute, index - 1, 0};
        LuaAttributes::Get()->PushAttributeValue(info, true);
        return 1;
    }
    const char* key = lua_tostring(state, 2);
    if (key != nullptr && std::strcmp(key, "Count") == 0) {
        LuaCompat::PushNumber(state, static_cast<float>(attribute.GetLength()));
        return 1;
    }
    lua_pushnil(state);
    return 1;
}

int LuaAttribArrayInfoMeta__newindex(lua_State*)
{
    // Writing to a view trips an assertion, whereas writing to a field of an object is dropped
    // quietly.
    bAssertMsg(false, "0");
    return 0;
}

int LuaAttribArrayInfoMeta__eq(lua_State* state)
{
    const LuaAttribArrayInfo* a = CheckedArrayInfo(state, 1);
    const LuaAttribArrayInfo* b = CheckedArrayInfo(state, 2);
    // Each read of an array field makes a new view, so two reads of one field are equal only
    // through this comparison of object and key. A view of a run-time copy also equals the same
    // view of its original.
    lua_pushboolean(state,
                    IsSameInstance(a->mRuntimeInstance, b->mRuntimeInstance) && a->mAttributeKey == b->mAttributeKey);
    return 1;
}
