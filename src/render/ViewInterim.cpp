// Interim: the table of render views by number.
#include "render/ViewInterim.h"

namespace {
View* sViews[View::kNumViews] = {};
}

View* View::Get(int id) { return id >= 0 && id < kNumViews ? sViews[id] : nullptr; }

void View::Set(int id, View* view)
{
    if (id >= 0 && id < kNumViews) sViews[id] = view;
}
