// One live patch: its parameter block and its controller instances, in one
// allocation, walked in the order of the definition's controller entries.
#pragma once

#include <cstring>

#include "audio/controller/ControllerTypes.h"

namespace qv { namespace audio { namespace controller {

// Intrusive links, so joining a list allocates nothing. Both are null for a patch that is alone in
// its list or in none.
struct PatchLink {
    Patch* pnext = nullptr;
    Patch* pprev = nullptr;
};

// Doubly linked list in order of appending. An empty list has both ends null, and removing a patch
// does not free it.
struct PatchList {
    Patch* phead = nullptr;
    Patch* ptail = nullptr;
    void Append(Patch* patch);
    void Remove(Patch* patch);
};

struct Patch {
    Error GetParameterHandle(const char* name, Type type, ParameterHandle& handle) const;
    Controller* GetController(Guid kind, const char* name) const;
    Error Construct();
    void Update();
    void Release();

    // The value's place: the patch's block, or the global patch's.
    uint8_t* ParameterAt(ParameterHandle h) const
    {
        // No bounds are tested here, so the handle has to come from a lookup against this patch's
        // definition. A handle with storageOffset 8 and isGlobal 0 gives mpInterfaceStorage + 8.
        return (h.isGlobal ? mpGlobalInterfaceStorage : mpInterfaceStorage) + h.storageOffset;
    }
    template <typename T>
    T Get(ParameterHandle h) const
    {
        // Copied bytewise, so the storage need not be aligned for T. The copy takes sizeof(T)
        // bytes whatever h.storageSize says, so T must match the parameter's type.
        T v;
        std::memcpy(&v, ParameterAt(h), sizeof v);
        return v;
    }
    template <typename T>
    void Put(ParameterHandle h, T v)
    {
        std::memcpy(ParameterAt(h), &v, sizeof v);
    }
    void GetParameter(ParameterHandle h, float& v) const { v = Get<float>(h); }
    void GetParameter(ParameterHandle h, double& v) const { v = Get<double>(h); }
    void GetParameter(ParameterHandle h, int& v) const { v = Get<int>(h); }
    void GetParameter(ParameterHandle h, void*& v) const { v = Get<void*>(h); }
    void GetParameter(ParameterHandle h, char (&v)[kNameLength]) const { std::memcpy(v, ParameterAt(h), TextBytes(h)); }
    void SetParameter(ParameterHandle h, float v) { Put(h, v); }
    void SetParameter(ParameterHandle h, double v) { Put(h, v); }
    void SetParameter(ParameterHandle h, int v) { Put(h, v); }
    void SetParameter(ParameterHandle h, void* v) { Put(h, v); }
    void SetParameter(ParameterHandle h, const char (&v)[kNameLength]) { std::memcpy(ParameterAt(h), v, TextBytes(h)); }
    // The smaller of the stored size and kNameLength, which keeps text copies inside both the
    // block and the caller's array. With 32-byte names, 64 stored bytes copy 32, and 16 stored
    // bytes copy 16, leaving the rest of the destination as it was.
    static uint32_t TextBytes(ParameterHandle h) { return h.storageSize < kNameLength ? h.storageSize : kNameLength; }
    // Raw copy with no type involved: out must have room for h.storageSize bytes.
    void GetGenericParameter(ParameterHandle h, void* out) const { std::memcpy(out, ParameterAt(h), h.storageSize); }
    void SetGenericParameter(ParameterHandle h, const void* in) { std::memcpy(ParameterAt(h), in, h.storageSize); }

    PatchLink mLink;
    System* mpSystem;
    PatchHeaderBinary* mpPatchHeaderBinary;
    PatchControllerBinary* mpPatchControllerBinary;
    // First of a chain walked with Next() until a controller whose mOffsetToNextController is 0.
    Controller* mpControllers;
    void* mpInterfaceHeaderBinary;
    uint8_t* mpInterfaceStorage;
    uint8_t* mpGlobalInterfaceStorage;
    uint8_t mIsConstructed;
};

}}}  // namespace qv::audio::controller
