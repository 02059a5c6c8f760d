// The controller system's shared types: kind GUIDs, results, parameter types
// and handles, the patch-file records (used in place), the controller base
// and the descriptor through which a controller kind is registered.
#pragma once

#include <cstddef>
#include <cstdint>

namespace Qx { namespace Allocator { class ICoreAllocator; } }

namespace qv { namespace audio { namespace controller {

class System;
struct Patch;
struct PatchHeaderBinary;

// Four characters, or one word; all zero means none.
union Guid {
    char asChar[4];
    uint32_t asInt;
};
static_assert(sizeof(Guid) == 4);
constexpr Guid MakeControllerGuid(const char (&c)[5]) { return Guid{{c[0], c[1], c[2], c[3]}}; }
inline bool operator==(Guid a, Guid b) { return a.asInt == b.asInt; }

enum Error : int32_t {
    ERROR_OK = 0,
    ERROR_INSUFFICIENTMEMORY = -1,
    ERROR_NAMENOTFOUND = -2,
    ERROR_TYPEMISMATCH = -3,
    ERROR_PARAMETERNOTFOUND = -4,
};

enum Type : uint8_t {
    TYPE_FLOAT = 0,
    TYPE_DOUBLE = 1,
    TYPE_INT = 2,
    TYPE_STRING32 = 3,
    TYPE_POINTER = 4,
    TYPE_MAX = 5,
};
// Bytes a value of the type occupies.
inline uint32_t TypeBytes(uint8_t type) { return type == TYPE_DOUBLE ? 8 : type == TYPE_STRING32 ? 32 : 4; }

struct ParameterHandle {
    uint16_t storageOffset;
    uint8_t storageSize;
    uint8_t isGlobal;
};
static_assert(sizeof(ParameterHandle) == 4);

constexpr uint32_t kNameLength = 32;
// Whether a name field holds its end.
inline bool NameEnds(const char (&name)[kNameLength])
{
    for (char c : name)
        if (c == 0) return true;
    return false;
}

struct PatchHeaderBinary {
    char id[4];
    uint8_t version;
    uint8_t resolved;
    uint16_t numParameters;
    uint16_t parameterStorageSize;
    uint16_t pad;
    uint32_t interfaceSize;
    // At run time the definition's link in the registry: next, then previous.
    PatchHeaderBinary* linkNode[2];
    uint8_t linkReserved[12];
    char name[kNameLength];
};
static_assert(sizeof(PatchHeaderBinary) == 68 && offsetof(PatchHeaderBinary, linkNode) == 16 &&
              offsetof(PatchHeaderBinary, name) == 36);

struct InterfaceParameterBinary {
    char name[kNameLength];
    uint16_t storageOffset;
    uint8_t typeSize;
    uint8_t type;
};
static_assert(sizeof(InterfaceParameterBinary) == 36);

struct PatchControllerBinary {
    // The kind's GUID in the file; its descriptor slot once registered.
    union {
        Guid guid;
        uint32_t registryIndex;
    };
    uint32_t size;  // from this entry to the next
    // The kind's definition follows.
    void* Definition() { return this + 1; }
    PatchControllerBinary* Next() { return reinterpret_cast<PatchControllerBinary*>(reinterpret_cast<char*>(this) + size); }
};
static_assert(sizeof(PatchControllerBinary) == 8);

// At the start of every controller instance.
struct Controller {
    void (*mpControllerUpdateFn)(Patch* patch, Controller* controller);
    uint32_t mOffsetToNextController;  // 0: the terminator
    Controller* Next() { return reinterpret_cast<Controller*>(reinterpret_cast<char*>(this) + mOffsetToNextController); }
};
static_assert(sizeof(Controller) == 8);

struct ControllerDescriptor {
    const char* name;
    Error (*pRegisterFn)(System* system);
    unsigned (*pGetSizeFn)(const void* definition, unsigned& alignment);
    void (*pResolveFn)(System* system, PatchHeaderBinary* header, void* definition);
    Error (*pCreateInstanceFn)(Patch* patch, void* definition, Controller* controller);
    Error (*pConstructFn)(Patch* patch, Controller* controller);
    const char* (*pGetNameFn)(const Controller* controller);
    void (*pUpdateFn)(Patch* patch, Controller* controller);
    void (*pReleaseFn)(Patch* patch, Controller* controller);
    Guid guid;
    // Whether `size` bytes of definition hold the kind's whole definition
    // and its references stay inside the patch (a file read from outside is
    // checked before anything is fixed up). Null: any size is taken.
    bool (*pCheckFn)(const void* definition, uint32_t size, const PatchHeaderBinary* header);
};

// The defaults put in place of a kind's missing functions.
namespace StubController {
Error Register(System* system);
const char* GetName(const Controller* controller);
Error Construct(Patch* patch, Controller* controller);
void Release(Patch* patch, Controller* controller);
}  // namespace StubController

// Objects shared per system under a GUID, first come first kept.
struct ObjectRegistry {
    static constexpr int kSlots = 4;
    typedef void (*ReleaseFn)(System* system, void* object, Guid guid);
    struct Slot {
        Guid mGuid;
        void* mpObject;
        ReleaseFn mpReleaseFn;
    };

    Error AddObject(Guid guid, void* object, ReleaseFn releaseFn);
    void* LocateObject(Guid guid) const;

    Slot mSlots[kSlots] = {};
};

}}}  // namespace qv::audio::controller
