// The Lua runtime and companions (interim; see LuaRuntime.h).
#include "lua/LuaRuntime.h"

namespace {
LuaRuntimeBase* sRuntime = nullptr;
LuaPostOffice* sPostOffice = nullptr;
LuaBindery* sBindery = nullptr;
LuaAttributes* sAttributes = nullptr;

template <typename T>
void Make(T*& slot)
{
    if (slot == nullptr) slot = new T;
}
template <typename T>
void Drop(T*& slot)
{
    delete slot;
    slot = nullptr;
}
}  // namespace

LuaRuntimeBase* LuaRuntimeBase::Get() { return sRuntime; }
void LuaRuntime::Init() { Make(sRuntime); }
void LuaRuntime::Shutdown() { Drop(sRuntime); }

void LuaPostOffice::Init() { Make(sPostOffice); }
void LuaPostOffice::Shutdown() { Drop(sPostOffice); }
LuaPostOffice* LuaPostOffice::Get() { return sPostOffice; }

void LuaBindery::Init() { Make(sBindery); }
void LuaBindery::Shutdown() { Drop(sBindery); }
LuaBindery* LuaBindery::Get() { return sBindery; }

void LuaAttributes::Init() { Make(sAttributes); }
void LuaAttributes::Shutdown() { Drop(sAttributes); }
LuaAttributes* LuaAttributes::Get() { return sAttributes; }

void BindMessagesToLua(DudazaHandlerVector& handlers) { handlers.mCount = 0; }
