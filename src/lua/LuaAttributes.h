// Attribute access from scripts: a box of a gameplay object ("GRuntimeInstance")
// reads the object's attributes as fields, follows its connections by name,
// gives array attributes as views ("LuaAttribArrayInfo") and compares by
// identity. Scripts cannot change attributes.
#pragma once

#include <lua5.1/lua.hpp>

#include "core/containers/XMap.h"
#include "core/memory/MemCategory.h"

namespace Attrib {
class Attribute;
class Class;
}  // namespace Attrib
class GRuntimeInstance;

// What an accessor works on.
struct LuaAttribAccessInfo {
    lua_State* mLuaState;
    GRuntimeInstance* mRuntimeInstance;
    const Attrib::Attribute* mAttribute;
    int mAttribIndex;     // element, counted from 0
    int mSrcStackIndex;   // the value to write: 3 for a field assignment
};

struct LuaAttribAccessors {
    void (*mPushAttrib)(const LuaAttribAccessInfo& info);
    void (*mSetAttrib)(const LuaAttribAccessInfo& info);
};

// The userdata of an array view.
struct LuaAttribArrayInfo {
    GRuntimeInstance* mRuntimeInstance;
    unsigned int mAttributeKey;
};
static_assert(sizeof(LuaAttribArrayInfo) == 8);

class LuaAttributes {
public:
    typedef xcore::xmap<unsigned int, LuaAttribAccessors, _kCategoryIndex_Lua, 0> TypeToAccessorsMap;

    static void Init();
    static void Shutdown();
    static LuaAttributes* Get();
    // The accessors or null, for code that may run without them.
    static LuaAttributes* Find() { return fObj; }

    // Installs the handlers of "GRuntimeInstance" and "LuaAttribArrayInfo".
    void BindAccessors(lua_State* state);
    // Pushes one value: an array attribute as a view unless `arrayAccess`,
    // else element mAttribIndex by its type; nil when absent or unsupported.
    void PushAttributeValue(const LuaAttribAccessInfo& info, bool arrayAccess);
    void SetAttributeValue(const LuaAttribAccessInfo& info);

    const Attrib::Class* fGameplayClass;
    TypeToAccessorsMap fTypeAccessors;

private:
    LuaAttributes();
    static LuaAttributes* fObj;
};

// Whether two gameplay objects are the same one: the same address, or a
// run-time copy and the object it was made from.
bool IsSameInstance(const GRuntimeInstance* a, const GRuntimeInstance* b);

int GRuntimeInstanceMeta__index(lua_State* state);
int GRuntimeInstanceMeta__newindex(lua_State* state);
int GRuntimeInstanceMeta__eq(lua_State* state);
int LuaAttribArrayInfoMeta__index(lua_State* state);
int LuaAttribArrayInfoMeta__newindex(lua_State* state);
int LuaAttribArrayInfoMeta__eq(lua_State* state);
