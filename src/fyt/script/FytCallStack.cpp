/*
 * Keeps a fixed array of script call items and a depth count that goes on past the capacity, so
 * each pop still matches its push.
 */
#include "fyt/script/FytCallStack.h"

FytCallStack* gFytOptCallStack = nullptr;
bool gFytOptCallStackGetScopeInfo = true;

FytCallStack::FytCallStack(long size) : mCount(0), mSize(size > 0 ? size : 1), mNull{"<native>", nullptr, nullptr, nullptr}
{
    mData = new FytStackItem[mSize];
    for (long i = 0; i < mSize; ++i) mData[i] = mNull;
}

FytCallStack::~FytCallStack() { delete[] mData; }

void FytCallStack::Push(const char* function, const char* file, FytValue* context, const char* scope)
{
    if (mCount >= 0 && mCount < mSize) mData[mCount] = FytStackItem{file, scope, function, context};
    ++mCount;
}

void FytCallStack::Pop()
{
    if (mCount <= 0) return;  // an unmatched pop must not walk below the record
    --mCount;
    // With mSize 4, a pop from depth 6 to 5 has no slot to clear.
    if (mCount < mSize) mData[mCount] = mNull;
}

FytStackItem& FytCallStack::Top()
{
    const long i = mCount - 1;
    return i >= 0 && i < mSize ? mData[i] : mData[0];
}
