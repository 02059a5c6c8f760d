// The record of script calls in progress, kept for diagnostics: each call
// pushes the function's name and pops it after the call.
#pragma once

class FytValue;

struct FytStackItem {
    const char* file;
    const char* scope;
    const char* function;
    FytValue* context;
};

class FytCallStack {
public:
    explicit FytCallStack(long size);
    ~FytCallStack();
    FytCallStack(const FytCallStack&) = delete;
    FytCallStack& operator=(const FytCallStack&) = delete;

    // Calls deeper than the capacity are counted but not recorded.
    void Push(const char* function, const char* file, FytValue* context, const char* scope);
    void Pop();
    // The last item pushed, or item 0 when there is none.
    FytStackItem& Top();

    FytStackItem* mData;
    long mCount;
    long mSize;
    FytStackItem mNull;
};

extern FytCallStack* gFytOptCallStack;
extern bool gFytOptCallStackGetScopeInfo;
