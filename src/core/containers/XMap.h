// Ordered map and doubly linked list whose nodes are charged to a memory category.
#pragma once

#include <functional>
#include <list>
#include <map>

#include "core/containers/QxSTLAllocator.h"

namespace xcore {

// Binds the standard map and list to the category allocator, making Category and Flags part of
// each type. Insertion, look-up and erasure come unchanged from the standard bases. Those have no
// virtual destructor, so an object must not be deleted through a base pointer.
template <typename Key, typename T, unsigned int Category, unsigned int Flags, typename Compare = std::less<Key>>
class xmap : public std::map<Key, T, Compare, qxstl_std_allocator<std::pair<const Key, T>, Category, Flags>> {
    typedef std::map<Key, T, Compare, qxstl_std_allocator<std::pair<const Key, T>, Category, Flags>> Base;

public:
    xmap() {}
    xmap(const xmap& other) : Base(other) {}
    xmap& operator=(const xmap& other)
    {
        Base::operator=(other);
        return *this;
    }
};

template <typename T, unsigned int Category, unsigned int Flags>
class xlist : public std::list<T, qxstl_std_allocator<T, Category, Flags>> {
public:
    xlist() {}
};

}  // namespace xcore
