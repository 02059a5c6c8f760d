// The component model: owner objects listing the interfaces they implement,
// interfaces that find their siblings, and pointer comparison by owner.
#pragma once

#include <vector>

#include "core/Korb.hpp"
#include "core/containers/QxSTLAllocator.h"

namespace UCOM {

class IUnknown;

// An interface's handle is the address of its `_IName` function: a constant
// per interface, ordered by address, and calling it answers the name text.
// Every interface I declares `static const char* _IName() { return "I"; }`.
typedef const char* (*HINTERFACE)();

// Orders handles by address, unsigned.
inline bool HandleLess(HINTERFACE a, HINTERFACE b)
{
    return reinterpret_cast<uintptr_t>(a) < reinterpret_cast<uintptr_t>(b);
}

// The owner: keeps its interfaces sorted by handle. Not polymorphic.
class Object {
public:
    struct _IPair {
        HINTERFACE handle;
        IUnknown* ref;

        bool operator<(const _IPair& other) const { return HandleLess(handle, other.handle); }
    };

    // Storage from the System category, permanent side.
    class _IList : public std::vector<_IPair, xcore::qxstl_std_allocator<_IPair, _kCategoryIndex_System, MEM_PERM>> {
    public:
        // Reserves room for the number of interfaces the owner expects.
        explicit _IList(u32 count) { reserve(count); }

        void Add(HINTERFACE handle, IUnknown* ref);
        IUnknown* Find(HINTERFACE handle) const;
        bool Find(const IUnknown* ref, HINTERFACE* handleOut = nullptr) const;
        void Remove(IUnknown* ref);
    };

    explicit Object(u32 count) : _mInterfaces(count) {}
    ~Object();
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    _IList _mInterfaces;
};

// Base of every interface; registers itself with its owner for its lifetime.
class IUnknown {
public:
    IUnknown(Object* owner, HINTERFACE handle);
    virtual ~IUnknown();
    IUnknown(const IUnknown&) = delete;
    IUnknown& operator=(const IUnknown&) = delete;

    // The owner's interface T, or null; true when found.
    template <typename T>
    bool QueryInterface(T** out) const
    {
        *out = static_cast<T*>(_mCOMObject->_mInterfaces.Find(T::_IName));
        return *out != nullptr;
    }
    template <typename T>
    bool QueryInterface(const T** out) const
    {
        *out = static_cast<const T*>(_mCOMObject->_mInterfaces.Find(T::_IName));
        return *out != nullptr;
    }

    Object* _mCOMObject;
};

// The sibling interface T of `unknown`, or null when `unknown` is null or its owner lacks T.
template <typename T>
T* QueryInterface(IUnknown* unknown)
{
    if (!unknown) return nullptr;
    T* out = nullptr;
    unknown->QueryInterface(&out);
    return out;
}

// True when both are null or both belong to one owner.
bool ComparePtr(const IUnknown* a, const IUnknown* b);

// Asserts that the interface is real and registered with its owner.
void ValidatePtr(const IUnknown* pUnk);

}  // namespace UCOM
