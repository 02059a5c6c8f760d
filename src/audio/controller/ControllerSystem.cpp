// Registering controller kinds and patch files, finding definitions and
// parameters, and creating patches.
#include "audio/controller/ControllerSystem.h"

#include <cstring>

#include "core/qx/QxAllocator.h"
#include "host/os/OSReport.h"

namespace qv { namespace audio { namespace controller {

namespace {
// Turns registered controller kinds and patch files into live patches. Kinds must be registered
// first: RegisterPatch replaces the kind GUIDs in a file with descriptor slots, and CreatePatch
// reaches each kind's functions through those slots. CreatePatch finds a definition by name and
// lays out the patch, its parameter values and its controllers in one allocated block. Lookups are
// linear walks; a zero GUID or slot ends a controller list, and a null link ends the list of
// definitions.
uint32_t AlignUp(uint32_t v, uint32_t a) { return (v + a - 1) / a * a; }

// The first parameter of that name in the definition, or null.
const InterfaceParameterBinary* FindParameter(const PatchHeaderBinary* header, const char* name)
{
    const auto* p = reinterpret_cast<const InterfaceParameterBinary*>(header + 1);
    // The comparison stops at 32 characters, so a name that fills its whole field is still
    // compared within bounds.
    for (uint32_t i = 0; i < header->numParameters; ++i)
        if (std::strncmp(p[i].name, name, kNameLength) == 0) return &p[i];
    return nullptr;
}

PatchControllerBinary* FirstEntry(PatchHeaderBinary* header)
{
    return reinterpret_cast<PatchControllerBinary*>(reinterpret_cast<char*>(header + 1) + header->interfaceSize);
}
}  // namespace

System::System() = default;

System::~System()
{
    for (ObjectRegistry::Slot& s : mObjectRegistry.mSlots) {
        // AddObject fills slots from the front, so the first empty one ends the list.
        if (s.mGuid.asInt == 0) break;
        if (s.mpReleaseFn) s.mpReleaseFn(this, s.mpObject, s.mGuid);
    }
}

Error System::Initialize(Qx::Allocator::ICoreAllocator* allocator)
{
    mpAllocator = allocator;
    return ERROR_OK;
}

uint32_t System::FindDescriptor(Guid guid) const
{
    // Counting starts at 1 so that 0 can mean "not found", and so that a slot number written over
    // a GUID is never mistaken for the end of a controller list.
    for (uint32_t i = 1; i <= mNumControllersRegistered; ++i)
        if (mControllerDescriptor[i].guid == guid) return i;
    return 0;
}

Error System::RegisterController(const ControllerDescriptor* descriptor)
{
    if (FindDescriptor(descriptor->guid)) return ERROR_OK;
    if (mNumControllersRegistered + 1 >= kDescriptorSlots) return ERROR_INSUFFICIENTMEMORY;  // a tenth kind
    ControllerDescriptor& d = mControllerDescriptor[mNumControllersRegistered + 1];
    d = *descriptor;
    // Stubs fill these gaps so that callers can use the four pointers without testing them.
    if (!d.pRegisterFn) d.pRegisterFn = StubController::Register;
    if (!d.pGetNameFn) d.pGetNameFn = StubController::GetName;
    if (!d.pConstructFn) d.pConstructFn = StubController::Construct;
    if (!d.pReleaseFn) d.pReleaseFn = StubController::Release;
    const Error result = d.pRegisterFn(this);
    if (result < 0) return result;  // the slot is taken by the next kind
    // The count grows only after the register function succeeds, so until then FindDescriptor does
    // not see the new kind.
    ++mNumControllersRegistered;
    return result;
}

void System::RegisterPatch(void* patchFile)
{
    auto* header = static_cast<PatchHeaderBinary*>(patchFile);
    // Resolving overwrites the GUIDs, so it must happen only once per file: a second pass would
    // look up slot numbers as if they were GUIDs.
    if (header->resolved == 0) {
        if (header->interfaceSize != 0) {
            auto* p = reinterpret_cast<InterfaceParameterBinary*>(header + 1);
            for (uint32_t i = 0; i < header->numParameters; ++i)
                if (p[i].type == TYPE_POINTER) p[i].typeSize = 4;
        }
        for (PatchControllerBinary* e = FirstEntry(header); e->guid.asInt != 0; e = e->Next()) {
            const uint32_t slot = FindDescriptor(e->guid);
            // The slot shares its word with the GUID, but the entry's size is untouched, so Next()
            // still works.
            e->registryIndex = slot;
            if (slot) mControllerDescriptor[slot].pResolveFn(this, header, e->Definition());
        }
        header->resolved = 1;
    }
    // The definition is appended at the tail. As name lookup starts at the head, the earliest
    // registered of two definitions with the same name is the one found.
    header->linkNode[0] = nullptr;
    header->linkNode[1] = mPatchRegistry.ptail;
    if (mPatchRegistry.ptail) mPatchRegistry.ptail->linkNode[0] = header;
    else mPatchRegistry.phead = header;
    mPatchRegistry.ptail = header;
    // The definition is already linked here, so the callback can find it by name.
    if (mpPatchRegistrationCallback) mpPatchRegistrationCallback(header->name, mpPatchRegistrationCallbackUserData);
}

bool System::RegisterPatch(void* patchFile, uint32_t size, const char* fileName)
{
    const char* why = nullptr;
    bool good = CheckPatchFile(patchFile, size, &why);
    // Linking a listed header again would break the list: the tail, for example, would become its
    // own next entry, and a name walk could then run forever.
    for (PatchHeaderBinary* h = mPatchRegistry.phead; good && h; h = h->linkNode[0])
        if (h == patchFile) good = false, why = "already registered";
    if (!good) {
        OSReport("%s: patch file refused: %s\n", fileName ? fileName : "(unnamed)", why);
        return false;
    }
    RegisterPatch(patchFile);
    return true;
}

PatchHeaderBinary* System::GetPatchAssetHandle(const char* name) const
{
    for (PatchHeaderBinary* h = mPatchRegistry.phead; h; h = h->linkNode[0])
        if (std::strncmp(h->name, name, kNameLength) == 0) return h;
    return nullptr;
}

Error System::GetParameterHandle(PatchHeaderBinary* header, const char* name, Type type,
                                 ParameterHandle& handle) const
{
    // A missed handle stays on the first parameter, where nobody checks: say
    // which name was missed in which patch.
    handle = {0, 4, 0};
    const InterfaceParameterBinary* p = FindParameter(header, name);
    // The global patch is searched only when the patch's own definition lacks the name, so a local
    // parameter hides a global one.
    const uint8_t isGlobal = !p && mpGlobalPatch;
    if (isGlobal) p = FindParameter(mpGlobalPatch->mpPatchHeaderBinary, name);
    if (!p) {
        OSReport("patch %.32s: no parameter \"%.32s\"\n", header->name, name);
        return ERROR_NAMENOTFOUND;
    }
    if (p->type != type) {
        OSReport("patch %.32s: parameter \"%.32s\" is not of type %d\n", header->name, name, int(type));
        return ERROR_TYPEMISMATCH;
    }
    // The flag records which definition the offset belongs to, since an offset is only meaningful
    // in that patch's storage.
    handle = {p->storageOffset, p->typeSize, isGlobal};
    return ERROR_OK;
}

Error System::CreatePatch(const char* name, Patch*& patch)
{
    patch = nullptr;
    PatchHeaderBinary* header = GetPatchAssetHandle(name);
    if (!header) return ERROR_NAMENOTFOUND;
    // The walk that sizes the block is the one that places its parts.
    uint32_t size = AlignUp(sizeof(Patch), 4) + header->parameterStorageSize;
    for (PatchControllerBinary* e = FirstEntry(header); e->guid.asInt != 0; e = e->Next()) {
        unsigned alignment = 4;
        const unsigned bytes = mControllerDescriptor[e->registryIndex].pGetSizeFn(e->Definition(), alignment);
        // Each controller's offset is rounded up to the alignment its kind asks for: at size 100
        // with alignment 16, it starts at 112.
        size = AlignUp(size, alignment) + bytes;
    }
    // Room for the terminator, a bare Controller that closes the chain.
    size = AlignUp(size, 4) + sizeof(Controller);
    auto* block = static_cast<uint8_t*>(mpAllocator->Alloc(size, header->name, 0));
    if (!block) return ERROR_INSUFFICIENTMEMORY;
    auto* p = reinterpret_cast<Patch*>(block);
    p->mLink = PatchLink();
    p->mpSystem = this;
    p->mIsConstructed = 0;
    // The default values follow the parameter records in the file. Each patch gets its own copy,
    // so changing a value leaves the definition as it was.
    const uint8_t* defaults =
        reinterpret_cast<const uint8_t*>(header + 1) + header->numParameters * sizeof(InterfaceParameterBinary);
    p->mpInterfaceStorage = block + AlignUp(sizeof(Patch), 4);
    std::memcpy(p->mpInterfaceStorage, defaults, header->parameterStorageSize);
    p->mpGlobalInterfaceStorage = mpGlobalPatch ? mpGlobalPatch->mpInterfaceStorage : nullptr;
    p->mpPatchHeaderBinary = header;
    p->mpPatchControllerBinary = FirstEntry(header);
    p->mpInterfaceHeaderBinary = nullptr;
    p->mpControllers = nullptr;
    uint32_t at = AlignUp(sizeof(Patch), 4) + header->parameterStorageSize;
    Controller* previous = nullptr;
    for (PatchControllerBinary* e = FirstEntry(header); e->guid.asInt != 0; e = e->Next()) {
        const ControllerDescriptor& d = mControllerDescriptor[e->registryIndex];
        unsigned alignment = 4;
        const unsigned bytes = d.pGetSizeFn(e->Definition(), alignment);
        at = AlignUp(at, alignment);
        auto* c = reinterpret_cast<Controller*>(block + at);
        // The offset runs from one controller's start to the next and so includes alignment
        // padding. It is written after the previous controller's create function has run, which
        // therefore cannot overwrite it.
        if (previous) previous->mOffsetToNextController = uint32_t(reinterpret_cast<uint8_t*>(c) - reinterpret_cast<uint8_t*>(previous));
        d.pCreateInstanceFn(p, e->Definition(), c);
        // Also set after creation, so the kind's create function need not fill it in.
        c->mpControllerUpdateFn = d.pUpdateFn;
        if (!p->mpControllers) p->mpControllers = c;
        previous = c;
        at += bytes;
    }
    // With no controllers, mpControllers stays null and nothing points to the terminator.
    auto* terminator = reinterpret_cast<Controller*>(block + AlignUp(at, 4));
    terminator->mpControllerUpdateFn = nullptr;
    terminator->mOffsetToNextController = 0;
    if (previous) previous->mOffsetToNextController = uint32_t(reinterpret_cast<uint8_t*>(terminator) - reinterpret_cast<uint8_t*>(previous));
    // The patch joins the live list only once its controller chain is complete.
    mPatchInstances.Append(p);
    patch = p;
    return ERROR_OK;
}

Error ObjectRegistry::AddObject(Guid guid, void* object, ReleaseFn releaseFn)
{
    for (Slot& s : mSlots) {
        // The new object is not stored in this case although the result is ERROR_OK; LocateObject
        // returns the one that is kept.
        if (s.mGuid == guid) return ERROR_OK;  // the first object stays
        if (s.mGuid.asInt == 0) {
            s = {guid, object, releaseFn};
            return ERROR_OK;
        }
    }
    // All four slots hold other GUIDs.
    return ERROR_INSUFFICIENTMEMORY;
}

void* ObjectRegistry::LocateObject(Guid guid) const
{
    if (guid.asInt == 0) return nullptr;
    for (const Slot& s : mSlots) {
        if (s.mGuid.asInt == 0) return nullptr;
        if (s.mGuid == guid) return s.mpObject;
    }
    return nullptr;
}

namespace StubController {
Error Register(System*) { return ERROR_OK; }
const char* GetName(const Controller*) { return ""; }
Error Construct(Patch*, Controller*) { return ERROR_OK; }
void Release(Patch*, Controller*) {}
}  // namespace StubController

}}}  // namespace qv::audio::controller
