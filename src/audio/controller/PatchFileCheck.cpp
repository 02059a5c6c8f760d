// Checks a patch file read from outside before registration rewrites it:
// the parameter table and default block fit, every value lies inside the
// parameter block, every controller entry stays inside the file and names a
// registered kind whose definition fits it, and the list ends with its 0 word.
#include <cstring>

#include "audio/controller/ControllerSystem.h"

namespace qv { namespace audio { namespace controller {

// On success *why is null; on failure it points to a literal that needs no freeing. The order of
// the tests matters: each one covers the reads made by those after it.
bool System::CheckPatchFile(const void* patchFile, uint32_t size, const char** why) const
{
    auto fail = [why](const char* text) {
        *why = text;
        return false;
    };
    *why = nullptr;
    // The header and parameter table are read in place through casts, hence the alignment rule. A
    // null file gets the same text.
    if (!patchFile || reinterpret_cast<uintptr_t>(patchFile) % 4 != 0) return fail("not 4-byte aligned");
    if (size < sizeof(PatchHeaderBinary)) return fail("shorter than its header");
    const auto* bytes = static_cast<const uint8_t*>(patchFile);
    const auto* header = static_cast<const PatchHeaderBinary*>(patchFile);
    if (header->resolved != 0) return fail("already resolved");
    if (!std::memchr(header->name, 0, kNameLength)) return fail("patch name without its end");
    // Cannot wrap, since the size was compared with the header above. Comparing interfaceSize with
    // the room left also avoids a sum that could overflow.
    const uint32_t room = size - sizeof(PatchHeaderBinary);
    if (header->interfaceSize > room) return fail("interface runs past the end");
    const uint32_t table = uint32_t(header->numParameters) * sizeof(InterfaceParameterBinary);
    if (table + header->parameterStorageSize > header->interfaceSize)
        return fail("parameter table and defaults do not fit the interface");
    const auto* params = reinterpret_cast<const InterfaceParameterBinary*>(header + 1);
    for (uint32_t i = 0; i < header->numParameters; ++i) {
        const InterfaceParameterBinary& p = params[i];
        if (!std::memchr(p.name, 0, kNameLength)) return fail("parameter name without its end");
        if (p.type >= TYPE_MAX) return fail("parameter of unknown type");
        const uint32_t stored = p.type == TYPE_POINTER ? 4 : p.typeSize;
        // The larger of the declared size and the type's own size has to fit, because Patch::Get
        // and Patch::Put copy the whole type whatever size was declared.
        const uint32_t used = stored > TypeBytes(p.type) ? stored : TypeBytes(p.type);
        if (p.storageOffset + used > header->parameterStorageSize) return fail("parameter outside the parameter block");
    }
    // The controller list, up to its 0 word.
    uint32_t at = sizeof(PatchHeaderBinary) + header->interfaceSize;
    for (;;) {
        // Testing at > size first keeps size - at from wrapping. With size 200, at 196 still
        // leaves exactly the 4 bytes of a closing 0 word.
        if (at > size || at % 4 != 0 || size - at < 4) return fail("controller list without its 0 word");
        PatchControllerBinary entry;
        // Only the first word is read at this point, because the closing 0 may be the last 4 bytes
        // of the file with no full entry behind it.
        std::memcpy(&entry.guid, bytes + at, 4);
        if (entry.guid.asInt == 0) return true;
        if (size - at < sizeof(PatchControllerBinary)) return fail("controller entry runs past the end");
        std::memcpy(&entry, bytes + at, sizeof entry);
        // The lower bound makes each pass move forward, so the loop ends; the upper one keeps at
        // within the file. With size 200 and at 180, an entry may claim at most 20 bytes.
        if (entry.size < sizeof(PatchControllerBinary) || entry.size > size - at)
            return fail("controller entry of a bad size");
        const uint32_t slot = FindDescriptor(entry.guid);
        // Slot 0 means not found, so it is never used as an index here.
        if (!slot) return fail("controller of a kind not registered");
        const ControllerDescriptor& d = mControllerDescriptor[slot];
        // The check function is optional. It sees the definition only, that is the entry without
        // its leading PatchControllerBinary.
        if (d.pCheckFn && !d.pCheckFn(bytes + at + sizeof entry, entry.size - sizeof entry, header))
            return fail("controller definition does not fit its entry");
        at += entry.size;
    }
}

}}}  // namespace qv::audio::controller
