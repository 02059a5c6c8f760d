// The avoidables' class-wide list and their neighbour lists.
#include "ai/AIAvoidable.h"

AIAvoidable::List AIAvoidable::mAll;

bool AIAvoidable::List::push_back(AIAvoidable* item)
{
    if (mCount == kMaxAvoidables) return false;
    mItems[mCount++] = item;
    return true;
}

void AIAvoidable::List::remove(AIAvoidable* item)
{
    int kept = 0;
    for (int i = 0; i < mCount; ++i) {
        if (mItems[i] != item) mItems[kept++] = mItems[i];
    }
    mCount = kept;
}

AIAvoidable::AIAvoidable(UCOM::IUnknown* owner, bool simple) : mUnk(owner), mSimpleAvoidable(simple)
{
    mAll.push_back(this);
}

AIAvoidable::~AIAvoidable()
{
    // No neighbour may keep a pointer to a dead avoidable.
    for (AIAvoidable* other : mNeighbors) other->mNeighbors.remove(this);
    mAll.remove(this);
    delete mGridNode;
}

void AIAvoidable::OnOverLap(AIAvoidable* a, AIAvoidable* b, float)
{
    a->mNeighbors.push_back(b);
    b->mNeighbors.push_back(a);
}
