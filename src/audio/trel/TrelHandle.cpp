// Resolving handles by interface id, and checking them before each use.
#include <cstring>

#include "audio/trel/TrelState.h"

namespace Trel {

namespace {

enum Kind { KIND_FUNCTION, KIND_CLASS, KIND_GLOBAL };

// The first entry of the kind in `desc` with the crc and the name, or null.
void* FindIn(const TrelDef::SystemDesc* desc, Kind kind, const InterfaceId* id, int32_t* key)
{
    uint32_t count = 0;
    const char* table = nullptr;
    uint32_t stride = sizeof(TrelDef::FunctionDesc);
    switch (kind) {
    case KIND_FUNCTION: count = desc->numFunctions, table = reinterpret_cast<const char*>(desc->pFunctionDesc); break;
    case KIND_CLASS: count = desc->numClasses, table = reinterpret_cast<const char*>(desc->pClassDesc); break;
    case KIND_GLOBAL:
        count = desc->numGlobalVariables, table = reinterpret_cast<const char*>(desc->pGlobalVariableDesc);
        stride = sizeof(TrelDef::GlobalVariableDesc);
        break;
    }
    for (uint32_t i = 0; i < count; ++i) {
        const char* entry = table + i * stride;
        // The crc and the name sit at the end of either record.
        const auto* u = reinterpret_cast<const TrelDef::CrcAndKey*>(entry + stride - 4);
        const char* name = *reinterpret_cast<const char* const*>(entry + stride - 8);
        if (u->crc == id->interfaceCrc && std::strcmp(name, id->pString) == 0) {
            *key = TrelDef::KeyWord(*u);
            return const_cast<char*>(entry);
        }
    }
    return nullptr;
}

const TrelDef::SystemDesc* SystemOf(CListDNode* node)
{
    return reinterpret_cast<const TrelDef::SystemDesc*>(reinterpret_cast<const char*>(node) -
                                                        offsetof(TrelDef::SystemDesc, linkNode));
}

Result SetHandle(InterfaceHandleData* handle, Kind kind, const InterfaceId* id)
{
    // The project's own system first; then any system holding the interface.
    for (int pass = 0; pass < 2; ++pass) {
        for (CListDNode* n = gSystems.phead; n; n = n->pnext) {
            const TrelDef::SystemDesc* desc = SystemOf(n);
            if (pass == 0 && desc->crc != id->systemCrc) continue;
            int32_t key = 0;
            if (void* entry = FindIn(desc, kind, id, &key)) {
                handle->mpPrivate = entry;
                handle->mKey = key;
                return RESULT_OK;
            }
        }
    }
    return RESULT_ERR_NOTFOUND;
}

}  // namespace

Result ValidHandle(InterfaceHandleData* handle, uint32_t keyOffset)
{
    if (handle->mKey < 0) return handle->mKey;
    if (!handle->mpPrivate) return RESULT_ERR_UNINITIALIZED;
    const auto* u = reinterpret_cast<const TrelDef::CrcAndKey*>(static_cast<const char*>(handle->mpPrivate) + keyOffset);
    if (handle->mKey != TrelDef::KeyWord(*u)) {
        // The entry was keyed anew: resolve again before the next use.
        handle->mKey = RESULT_ERR_HANDLEEXPIRED;
        handle->mpPrivate = nullptr;
        return RESULT_ERR_HANDLEEXPIRED;
    }
    return RESULT_OK;
}

Result FunctionHandle::SetFast(const InterfaceId* id) { return SetHandle(this, KIND_FUNCTION, id); }
Result ClassHandle::SetFast(const InterfaceId* id) { return SetHandle(this, KIND_CLASS, id); }
Result GlobalVariableHandle::SetFast(const InterfaceId* id) { return SetHandle(this, KIND_GLOBAL, id); }

Result FunctionHandle::Set(const InterfaceId* id)
{
    ScopedLock lock;
    return SetFast(id);
}
Result ClassHandle::Set(const InterfaceId* id)
{
    ScopedLock lock;
    return SetFast(id);
}
Result GlobalVariableHandle::Set(const InterfaceId* id)
{
    ScopedLock lock;
    return SetFast(id);
}

}  // namespace Trel
