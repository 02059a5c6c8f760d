// The runtime's companions (interim; see LuaCompanionsInterim.h).
#include "lua/LuaCompanionsInterim.h"

namespace {
// Holds the two companion singletons, whose Get returns null before Init and after Shutdown.
LuaBindery* sBindery = nullptr;
LuaAttributes* sAttributes = nullptr;

template <typename T>
void Make(T*& slot)
{
    // A repeated Init keeps the existing object and its recorded state.
    if (slot == nullptr) slot = new T;
}
template <typename T>
void Drop(T*& slot)
{
    delete slot;
    slot = nullptr;
}
}  // namespace

void LuaBindery::Init() { Make(sBindery); }
void LuaBindery::Shutdown() { Drop(sBindery); }
LuaBindery* LuaBindery::Get() { return sBindery; }

void LuaAttributes::Init()
{
    Make(sAttributes);
    // Recorded on each call, even when the object already existed.
    CallLog::Record("LuaAttributes::Init");
}
void LuaAttributes::Shutdown() { Drop(sAttributes); }
LuaAttributes* LuaAttributes::Get() { return sAttributes; }
