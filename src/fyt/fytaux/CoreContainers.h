// Containers of the auxiliary core: nodes and keys come from the game's
// allocator 0, and the name tables through which scripts reach the game's
// variables, commands and custom controls.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "core/thread/Mutex.h"
#include "fyt/fytaux/NewDelete.h"

namespace Qx::fytaux::runtime {

template <class T> class CoreStdAllocator {
public:
    typedef T value_type;
    CoreStdAllocator() = default;
    template <class U> CoreStdAllocator(const CoreStdAllocator<U>&) {}

    T* allocate(std::size_t n)
    {
        Qx::Allocator::ICoreAllocator* allocator = FytAuxGetAllocator(kFytAuxAllocatorCore);
        return allocator ? static_cast<T*>(allocator->Alloc(n * sizeof(T), "fytaux::container", 0)) : nullptr;
    }
    void deallocate(T* block, std::size_t n)
    {
        if (Qx::Allocator::ICoreAllocator* allocator = FytAuxGetAllocator(kFytAuxAllocatorCore))
            allocator->Free(block, n * sizeof(T));
    }
    template <class U> bool operator==(const CoreStdAllocator<U>&) const { return true; }
    template <class U> bool operator!=(const CoreStdAllocator<U>&) const { return false; }
};

using CoreString = std::basic_string<char, std::char_traits<char>, CoreStdAllocator<char>>;
template <class T> using CoreVector = std::vector<T, CoreStdAllocator<T>>;

struct CoreStringHash {
    std::size_t operator()(const CoreString& s) const { return std::hash<std::string_view>()(std::string_view(s)); }
};

// Names (exact, case-sensitive) to host objects, each operation one insert,
// find or erase under the table's own lock.
template <class T> class NameTable {
public:
    // Replaces an entry of the same name.
    void Set(Qx::Thread::Mutex& lock, const char* name, T* value)
    {
        if (!name) return;
        lock.Lock();
        mMap[CoreString(name)] = value;
        lock.Unlock();
    }
    T* Find(Qx::Thread::Mutex& lock, const char* name) const
    {
        if (!name) return nullptr;
        lock.Lock();
        const auto it = mMap.find(CoreString(name));
        T* value = it == mMap.end() ? nullptr : it->second;
        lock.Unlock();
        return value;
    }
    // The removed entry, or null.
    T* Remove(Qx::Thread::Mutex& lock, const char* name)
    {
        if (!name) return nullptr;
        lock.Lock();
        T* value = nullptr;
        const auto it = mMap.find(CoreString(name));
        if (it != mMap.end()) {
            value = it->second;
            mMap.erase(it);
        }
        lock.Unlock();
        return value;
    }
    // Walks the entries without the lock: the runtime's own thread only.
    template <class F> void ForEach(F&& f) const
    {
        for (const auto& entry : mMap)
            if (entry.second) f(entry.second);
    }

private:
    std::unordered_map<CoreString, T*, CoreStringHash, std::equal_to<CoreString>,
                       CoreStdAllocator<std::pair<const CoreString, T*>>>
        mMap;
};

}  // namespace Qx::fytaux::runtime
