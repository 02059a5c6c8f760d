// The interface ids, handles, wrapper constructors, global setters and
// handle caching of ControlInterfaces.def.
#include "sound/gen/ControlInterfaces.h"

#include <cstring>

#include "sound/gen/ControlInterfaceTable.h"

namespace Trel {

// Gives back only the reference this wrapper holds; mpClass is null when no instance was created.
ClassWrapper::~ClassWrapper()
{
    if (mpClass) mpClass->Release();
}

// The effect objects poll this to learn when a sound has ended. A missing instance counts as 0,
// which they treat like a finished one.
int ClassWrapper::GetRefCount() const
{
    int count = 0;
    if (mpClass) mpClass->GetRefCount(&count);
    return count;
}

// The cached handle is tried first, so the lookup by id is paid for only after a failure. The
// second result is not reported; callers look at mpClass or GetRefCount instead.
void ClassWrapper::Create(ClassHandle* handle, const InterfaceId* id, void* memberData)
{
    if (Class::CreateInstance(handle, memberData, &mpClass) < 0) {
        handle->Set(id);
        Class::CreateInstance(handle, memberData, &mpClass);
    }
}

namespace {
// Works like Create: a handle that was never cached is resolved by the first set that fails, and
// the value is then sent again.
void SetGlobal(GlobalVariableHandle* handle, const InterfaceId* id, int32_t value)
{
    Parameter p;
    p.intVal = value;
    if (GlobalVariable::Set(handle, &p) < 0) {
        handle->Set(id);
        GlobalVariable::Set(handle, &p);
    }
}
}  // namespace

// The casts let a crc literal above 32767 stand in the braces, where narrowing would not compile.
// The id has external linkage only because the header declares it extern first.
#define TREL_DEFINE_ID(Name, Str, Crc, ProjCrc) const InterfaceId Name##Id = {Str, int16_t(ProjCrc), int16_t(Crc)};
// The parameter's name serves twice, as the setter's suffix and as the constructor's argument:
// Volume becomes SetVolume(Volume).
#define TREL_CALL_SETTER(Name, field, Type, Lo, Hi) Set##Name(Name);
// Drops the parameters in a list's third slot: they get a field in the struct but no setter and no
// constructor argument, so they start at zero.
#define TREL_NONE(...)

// Each project's crc, by name, for the ids below.
#define TREL_PROJECT(Proj, Crc, Cache) constexpr int16_t k##Proj##SystemCrc = Crc;
#define TREL_PROJECT_DIRECT(Proj, Crc) constexpr int16_t k##Proj##SystemCrc = Crc;
#define TREL_PROJECT_END(Proj)
// Each pass over the .def must define every entry macro, so the kinds it does not need are left
// empty. ControlInterfacesUndef.h then clears them for the next pass.
#define TREL_CLASS(Proj, Name, Str, Crc)
#define TREL_CLASS_NOCTOR(Proj, Name, Str, Crc)
#define TREL_CLASS_HANDLE(Proj, Name, Str, Crc)
#define TREL_FUNCTION_HANDLE(Proj, Name, Str, Crc)
#define TREL_GLOBAL_HANDLE(Proj, Name, Str, Crc)
#define TREL_GLOBAL(Proj, Name, Str, Crc, Lo, Hi)
namespace {
#include "sound/gen/ControlInterfaces.def"
}
#include "sound/gen/ControlInterfacesUndef.h"

#define TREL_PROJECT(Proj, Crc, Cache)
#define TREL_PROJECT_DIRECT(Proj, Crc)
#define TREL_PROJECT_END(Proj)
// The other interface macros of this pass build on the three handle macros, so each interface gets
// exactly one id and one handle.
#define TREL_CLASS_HANDLE(Proj, Name, Str, Crc) \
    TREL_DEFINE_ID(Name, Str, Crc, k##Proj##SystemCrc) ClassHandle g##Name##Handle;
#define TREL_FUNCTION_HANDLE(Proj, Name, Str, Crc) \
    TREL_DEFINE_ID(Name, Str, Crc, k##Proj##SystemCrc) FunctionHandle g##Name##Handle;
#define TREL_GLOBAL_HANDLE(Proj, Name, Str, Crc) \
    TREL_DEFINE_ID(Name, Str, Crc, k##Proj##SystemCrc) GlobalVariableHandle g##Name##Handle;
#define TREL_GLOBAL(Proj, Name, Str, Crc, Lo, Hi)                                               \
    TREL_GLOBAL_HANDLE(Proj, Name, Str, Crc)                                                    \
    void Set##Name(int value) { SetGlobal(&g##Name##Handle, &Name##Id, ClampParameter(value, Lo, Hi)); }
#define TREL_CLASS_NOCTOR(Proj, Name, Str, Crc) TREL_CLASS_HANDLE(Proj, Name, Str, Crc)
// The arguments go through the setters, so they are clamped like later changes. Create comes last
// because the new instance is given mData.
#define TREL_CLASS(Proj, Name, Str, Crc)                                                        \
    TREL_CLASS_HANDLE(Proj, Name, Str, Crc)                                                     \
    Name::Name(TREL_PARAMS_##Name(TREL_ARG1, TREL_ARG, TREL_NONE))                              \
    {                                                                                           \
        TREL_PARAMS_##Name(TREL_CALL_SETTER, TREL_CALL_SETTER, TREL_NONE)                       \
        Create(&g##Name##Handle, &Name##Id, &mData);                                            \
    }
// The first parameter has no leading comma and the others bring their own, so the first slot of a
// parameter list must hold a real constructor argument.
#define TREL_ARG1(Name, field, Type, Lo, Hi) int Name
#define TREL_ARG(Name, field, Type, Lo, Hi) , int Name
#include "sound/gen/ControlInterfaces.def"
#include "sound/gen/ControlInterfacesUndef.h"

// Every interface, in the table's order.
#define TREL_PROJECT(Proj, Crc, Cache)
#define TREL_PROJECT_DIRECT(Proj, Crc)
#define TREL_PROJECT_END(Proj)
// A row points at the id and handle defined by the previous pass, so this pass has to follow it.
// The project name is kept as text for CacheProjectHandles to compare.
#define TREL_ROW(Proj, Name, Kind, Words) {#Proj, k##Proj##SystemCrc, Kind, &Name##Id, &g##Name##Handle, Words},
// The size is counted in 32-bit words and includes fields that have no setter: a struct of 32
// bytes gives 8.
#define TREL_CLASS(Proj, Name, Str, Crc) TREL_ROW(Proj, Name, CONTROLINTERFACE_CLASS, sizeof(Name##Struct) / 4)
#define TREL_CLASS_NOCTOR(Proj, Name, Str, Crc) TREL_ROW(Proj, Name, CONTROLINTERFACE_CLASS, sizeof(Name##Struct) / 4)
// A class with only a handle has no struct to measure, so its row says 0 words although its kind
// is a class.
#define TREL_CLASS_HANDLE(Proj, Name, Str, Crc) TREL_ROW(Proj, Name, CONTROLINTERFACE_CLASS, 0)
#define TREL_FUNCTION_HANDLE(Proj, Name, Str, Crc) TREL_ROW(Proj, Name, CONTROLINTERFACE_FUNCTION, 0)
#define TREL_GLOBAL_HANDLE(Proj, Name, Str, Crc) TREL_ROW(Proj, Name, CONTROLINTERFACE_GLOBAL, 0)
#define TREL_GLOBAL(Proj, Name, Str, Crc, Lo, Hi) TREL_ROW(Proj, Name, CONTROLINTERFACE_GLOBAL, 0)
const ControlInterfaceRow gControlInterfaces[] = {
#include "sound/gen/ControlInterfaces.def"
};
#include "sound/gen/ControlInterfacesUndef.h"
#undef TREL_ROW
const uint32_t gNumControlInterfaces = sizeof(gControlInterfaces) / sizeof(gControlInterfaces[0]);

// The crc stands uncast in the braces here, so a project crc outside the int16_t range would not
// compile.
#define TREL_PROJECT(Proj, Crc, Cache) {#Proj, Crc},
#define TREL_PROJECT_DIRECT(Proj, Crc) {#Proj, Crc},
#define TREL_PROJECT_END(Proj)
#define TREL_CLASS(...)
#define TREL_CLASS_NOCTOR(...)
#define TREL_CLASS_HANDLE(...)
#define TREL_FUNCTION_HANDLE(...)
#define TREL_GLOBAL_HANDLE(...)
#define TREL_GLOBAL(...)
const ControlProject gControlProjects[] = {
#include "sound/gen/ControlInterfaces.def"
};
#include "sound/gen/ControlInterfacesUndef.h"
const uint32_t gNumControlProjects = sizeof(gControlProjects) / sizeof(gControlProjects[0]);

// A failed lookup does not stop the loop, so the remaining handles are still resolved. ORing keeps
// the sign bit of any failure, but two failures can blend: -2 and -3 give -1, so only the sign is
// meaningful. A name that matches no row returns RESULT_OK.
Result CacheProjectHandles(const char* project)
{
    Result result = RESULT_OK;
    for (uint32_t i = 0; i < gNumControlInterfaces; ++i) {
        const ControlInterfaceRow& row = gControlInterfaces[i];
        if (std::strcmp(row.project, project) != 0) continue;
        // The row stores the handle as its base type, and kind tells which handle type to cast
        // back to.
        switch (row.kind) {
        case CONTROLINTERFACE_FUNCTION: result |= static_cast<FunctionHandle*>(row.handle)->Set(row.id); break;
        case CONTROLINTERFACE_CLASS: result |= static_cast<ClassHandle*>(row.handle)->Set(row.id); break;
        case CONTROLINTERFACE_GLOBAL: result |= static_cast<GlobalVariableHandle*>(row.handle)->Set(row.id); break;
        }
    }
    return result;
}

// Only these projects get a caching function. In a direct project, class and global handles are
// resolved on first use by the retry in Create and SetGlobal.
#define TREL_PROJECT(Proj, Crc, Cache) \
    Result Cache() { return CacheProjectHandles(#Proj); }
#define TREL_PROJECT_DIRECT(Proj, Crc)
#define TREL_PROJECT_END(Proj)
#define TREL_CLASS(...)
#define TREL_CLASS_NOCTOR(...)
#define TREL_CLASS_HANDLE(...)
#define TREL_FUNCTION_HANDLE(...)
#define TREL_GLOBAL_HANDLE(...)
#define TREL_GLOBAL(...)
#include "sound/gen/ControlInterfaces.def"
#include "sound/gen/ControlInterfacesUndef.h"

}  // namespace Trel
