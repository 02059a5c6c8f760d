// Look-up of descriptors linked into a registry's list through their
// `listNode` and named by their `guid`.
#pragma once

#include <cstddef>
#include <cstdint>

#include "audio/core/List.h"

namespace qv { namespace audio { namespace core {

template <typename Desc>
Desc* DescOfListNode(ListNode* node)
{
    return reinterpret_cast<Desc*>(reinterpret_cast<char*>(node) - offsetof(Desc, listNode));
}

// The first listed descriptor with that GUID, or null.
template <typename Desc>
Desc* FindListedGuid(const ListQueue& list, uint32_t guid)
{
    for (ListNode* n = list.phead; n; n = n->pnext)
        if (DescOfListNode<Desc>(n)->guid == guid) return DescOfListNode<Desc>(n);
    return nullptr;
}

}}}  // namespace qv::audio::core
