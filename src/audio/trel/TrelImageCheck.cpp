// Checks a system description image read from outside before it is used in
// place: the tables lie inside it, every name starts after them and ends
// inside it, and no entry has clients yet (subscribing pushes onto the list
// the image holds, so a word there would be followed as a pointer).
#include <cstring>

#include "audio/trel/TrelDef.h"

namespace Trel { namespace TrelDef {

namespace {
bool NameInside(uint32_t offset, uint32_t tablesEnd, uint32_t size, const unsigned char* image)
{
    return offset >= tablesEnd && offset < size && std::memchr(image + offset, 0, size - offset) != nullptr;
}
}  // namespace

bool CheckSystemImage(const void* image, uint32_t size, const char** why)
{
    *why = nullptr;
    if (!image || reinterpret_cast<uintptr_t>(image) % 4 != 0) return *why = "not 4-byte aligned", false;
    if (size < sizeof(SystemDesc)) return *why = "shorter than its header", false;
    const auto* desc = static_cast<const SystemDesc*>(image);
    const uint32_t end = TablesEnd(desc->numFunctions, desc->numClasses, desc->numGlobalVariables);
    if (end > size) return *why = "tables run past the end", false;
    const auto* bytes = static_cast<const unsigned char*>(image);
    const uint32_t entries = desc->numFunctions + desc->numClasses;
    for (uint32_t i = 0; i < entries; ++i) {
        FunctionDesc e;
        std::memcpy(&e, bytes + sizeof(SystemDesc) + i * sizeof(FunctionDesc), sizeof e);
        if (!NameInside(reinterpret_cast<uintptr_t>(e.pStringId), end, size, bytes))
            return *why = "a function or class name lies outside the names", false;
        if (e.clients.phead) return *why = "a function or class has clients in the image", false;
    }
    const unsigned char* globals = bytes + sizeof(SystemDesc) + entries * sizeof(FunctionDesc);
    for (uint32_t i = 0; i < desc->numGlobalVariables; ++i) {
        GlobalVariableDesc e;
        std::memcpy(&e, globals + i * sizeof(GlobalVariableDesc), sizeof e);
        if (!NameInside(reinterpret_cast<uintptr_t>(e.pStringId), end, size, bytes))
            return *why = "a global-variable name lies outside the names", false;
        if (e.clients.phead) return *why = "a global variable has clients in the image", false;
    }
    return true;
}

}}  // namespace Trel::TrelDef
