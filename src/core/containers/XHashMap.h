// Hash map whose nodes are charged to a memory category.
#pragma once

#include <functional>
#include <unordered_map>

#include "core/containers/QxSTLAllocator.h"

namespace xcore {

template <typename Key, typename T, unsigned int Category, unsigned int Flags, typename Hash = std::hash<Key>,
          typename Equal = std::equal_to<Key>, bool CacheHash = false>
class xhash_map
    : public std::unordered_map<Key, T, Hash, Equal, qxstl_std_allocator<std::pair<const Key, T>, Category, Flags>> {
public:
    xhash_map() {}
};

}  // namespace xcore
