// The registry's intrusive lists are the audio core's: a node is the first
// field of the record it links, pushing puts it at the head (so the newest
// client is called first) and removing is constant-time.
#pragma once

#include "audio/core/List.h"

namespace Trel {

using CListDNode = qv::audio::core::ListDNode;
using CListDStack = qv::audio::core::ListDStack;
static_assert(sizeof(CListDNode) == 8 && sizeof(CListDStack) == 4);

}  // namespace Trel
