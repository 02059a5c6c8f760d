// Typed access to the sound projects' control interfaces: an interface id and
// a cached handle per interface, a wrapper class per class interface (its
// member data, clamping setters, and the instance it creates and releases),
// a setter per global variable and one handle-caching function per project.
// Expanded from ControlInterfaces.def.
#pragma once

#include <cstddef>
#include <cstdint>

#include "audio/trel/Trel.h"

namespace Trel {

enum FXSHIFTING01TypeType : int32_t { FXSHIFTING01TYPETYPE_SHIFT = 0, FXSHIFTING01TYPETYPE_ATTACK_ = 1 };
enum FXROADNOISETypeType : int32_t { FXROADNOISETYPETYPE_LOOP = 0, FXROADNOISETYPETYPE_TRANSITION_ = 1 };
enum FXROADNOISETRANSTypeType : int32_t { FXROADNOISETRANSTYPETYPE_LOOP = 0, FXROADNOISETRANSTYPETYPE_TRANSITION_ = 1 };
enum ENVSTATICTYPEType : int32_t { ENVSTATICTYPETYPE_ENV_COMMON = 0, ENVSTATICTYPETYPE_ENV_LVLSPECIFIC_ = 1 };

inline int32_t ClampParameter(int value, int32_t minimum, int32_t maximum)
{
    return value < minimum ? minimum : value > maximum ? maximum : value;
}

// What every wrapper shares: the registry instance, storage from the
// registry's allocator, and the release when the wrapper goes.
class ClassWrapper {
public:
    // Null when the registry's allocator has nothing left.
    static void* operator new(size_t size) noexcept { return System::Alloc(size); }
    static void operator delete(void* p) { System::Free(p); }
    // The instance's references; 0 without an instance.
    int GetRefCount() const;

    Class* mpClass = nullptr;

protected:
    ClassWrapper() = default;
    ~ClassWrapper();
    ClassWrapper(const ClassWrapper&) = delete;
    ClassWrapper& operator=(const ClassWrapper&) = delete;
    // Creates the instance with the member data; an unresolved or stale
    // handle is resolved again and the creation tried once more.
    void Create(ClassHandle* handle, const InterfaceId* id, void* memberData);
};

#define TREL_FIELD(Name, field, Type, ...) Type field;
#define TREL_SETTER(Name, field, Type, Lo, Hi) \
    void Set##Name(int value) { mData.field = static_cast<Type>(ClampParameter(value, Lo, Hi)); }
#define TREL_ARG1(Name, field, Type, Lo, Hi) int Name
#define TREL_ARG(Name, field, Type, Lo, Hi) , int Name
#define TREL_NONE(...)

#define TREL_CLASS_HANDLE(Proj, Name, Str, Crc) \
    extern const InterfaceId Name##Id;          \
    extern ClassHandle g##Name##Handle;
#define TREL_FUNCTION_HANDLE(Proj, Name, Str, Crc) \
    extern const InterfaceId Name##Id;             \
    extern FunctionHandle g##Name##Handle;
#define TREL_GLOBAL_HANDLE(Proj, Name, Str, Crc) \
    extern const InterfaceId Name##Id;           \
    extern GlobalVariableHandle g##Name##Handle;
#define TREL_GLOBAL(Proj, Name, Str, Crc, Lo, Hi) \
    TREL_GLOBAL_HANDLE(Proj, Name, Str, Crc)      \
    void Set##Name(int value);
#define TREL_WRAPPER(Proj, Name, Str, Crc, Ctor)                                       \
    TREL_CLASS_HANDLE(Proj, Name, Str, Crc)                                            \
    struct Name##Struct {                                                              \
        TREL_PARAMS_##Name(TREL_FIELD, TREL_FIELD, TREL_FIELD)                         \
    };                                                                                 \
    class Name : public ClassWrapper {                                                 \
    public:                                                                            \
        Ctor TREL_PARAMS_##Name(TREL_SETTER, TREL_SETTER, TREL_NONE) Name##Struct mData = {}; \
    };
#define TREL_CLASS(Proj, Name, Str, Crc) \
    TREL_WRAPPER(Proj, Name, Str, Crc, explicit Name(TREL_PARAMS_##Name(TREL_ARG1, TREL_ARG, TREL_NONE));)
#define TREL_CLASS_NOCTOR(Proj, Name, Str, Crc) TREL_WRAPPER(Proj, Name, Str, Crc, )
#define TREL_PROJECT(Proj, Crc, Cache) Result Cache();
#define TREL_PROJECT_DIRECT(Proj, Crc)
#define TREL_PROJECT_END(Proj)
#include "sound/gen/ControlInterfaces.def"
#include "sound/gen/ControlInterfacesUndef.h"
#undef TREL_WRAPPER
#undef TREL_FIELD
#undef TREL_SETTER
#undef TREL_ARG1
#undef TREL_ARG
#undef TREL_NONE

}  // namespace Trel
