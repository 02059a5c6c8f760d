// The gameplay manager's walk over every activity, in instance order.
#pragma once

#include "gameplay/GActivity.h"

// Calls fn on each activity; an activity may be run or stopped on the way.
template <typename Fn>
void ForEachActivity(Fn fn)
{
    GRuntimeInstance* head = GRuntimeInstance::sRingListHead[GActivity::kType];
    if (head == nullptr) return;
    GRuntimeInstance* i = head;
    do {
        GRuntimeInstance* next = i->mNext;
        fn(*static_cast<GActivity*>(i));
        i = next;
    } while (i != head && i != nullptr);
}
