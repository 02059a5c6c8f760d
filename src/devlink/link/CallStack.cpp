#include "devlink/link/CallStack.h"

#include <pthread.h>

#include <cstdint>

#include "devlink/link/MoskMsg.h"
#include "host/os/OSReport.h"

namespace Mosk {

namespace {
// The current thread's stack, [low, high); both 0 when it cannot be told.
void StackBounds(uintptr_t& low, uintptr_t& high)
{
    low = high = 0;
    pthread_attr_t attr;
    if (pthread_getattr_np(pthread_self(), &attr) != 0) return;
    void* base = nullptr;
    size_t size = 0;
    if (pthread_attr_getstack(&attr, &base, &size) == 0) {
        low = reinterpret_cast<uintptr_t>(base);
        high = low + size;
    }
    pthread_attr_destroy(&attr);
}
}  // namespace

__attribute__((noinline, optimize("no-omit-frame-pointer"))) int QxCallStack::GetCallstack(
    unsigned int* out, int max, const CallstackContext* context)
{
    uintptr_t low, high;
    StackBounds(low, high);
    uintptr_t frame = context != nullptr ? context->sp : reinterpret_cast<uintptr_t>(__builtin_frame_address(0));
    unsigned int pc = context != nullptr ? context->pc : 0;
    bool write = context != nullptr;
    int written = 0;
    while (written < max - 1) {
        if (write) out[written++] = pc - 4;
        write = true;
        if (frame == 0 || frame == 0xFFFFFFFFu || (frame & 3) != 0 || frame < low || frame + 8 > high) break;
        const unsigned int* words = reinterpret_cast<const unsigned int*>(frame);
        const uintptr_t next = words[0];
        pc = words[1];
        if (next == 0 || next == 0xFFFFFFFFu) break;
        if (next <= frame) break;  // the chain only ever climbs the stack
        frame = next;
    }
    if (max > 0) out[written < max ? written : max - 1] = 0;
    return written;
}

__attribute__((noinline, optimize("no-omit-frame-pointer"))) void CallStack::Capture(
    int maxDepth, const QxCallStack::CallstackContext* context)
{
    for (unsigned int& a : mAddresses) a = 0;
    mDetailsPopulated = false;
    unsigned int walked[kMaxLevels + 1] = {};
    QxCallStack::GetCallstack(walked, kMaxLevels + 1, context);
    for (int i = 0; i < kMaxLevels; ++i) mAddresses[i] = walked[i];
    // Without a context the walker leaves out its own frame; the first level
    // left is its return into Capture, which is cropped too.
    const int keep = context != nullptr ? kMaxLevels : (maxDepth < kMaxLevels ? maxDepth : kMaxLevels);
    Crop(context != nullptr ? 0 : 1, keep);
}

void CallStack::Crop(int skip, int keep)
{
    unsigned int kept[kMaxLevels] = {};
    int n = 0;
    for (int i = skip < 0 ? 0 : skip; i < kMaxLevels && n < keep; ++i)
        if (mAddresses[i] != 0) kept[n++] = mAddresses[i];
    for (int i = 0; i < kMaxLevels; ++i) mAddresses[i] = kept[i];
    mLevels = static_cast<unsigned int>(n);
    mDetailsPopulated = false;
}

void CallStack::PopulateDetails()
{
    if (mDetailsPopulated) return;
    for (unsigned int i = 0; i < kMaxLevels; ++i) mOffsets[i] = mAddresses[i] - mPreferredLoadAddress;
    mModule[0] = 0;
    mDetailsPopulated = true;
}

bool CallStack::GetStackLevel(int index, unsigned int& address, unsigned int& offset, const char*& module)
{
    if (index < 0 || static_cast<unsigned int>(index) >= mLevels) return false;
    PopulateDetails();
    address = mAddresses[index];
    offset = mOffsets[index];
    module = mModule;
    return true;
}

void CallStack::Print()
{
    OSReport("CALL STACK (%d lvls)\n========================\nGAME      MAPFILE   MODULE\n", static_cast<int>(mLevels));
    for (unsigned int i = 0; i < mLevels; ++i) {
        unsigned int address, offset;
        const char* module;
        GetStackLevel(static_cast<int>(i), address, offset, module);
        OSReport("%x  %x  %s\n", address, offset, module);
    }
}

void CallStack::PutCallStack(MoskMsgWriter* writer)
{
    writer->PutUInt32(mLevels);
    for (unsigned int i = 0; i < mLevels; ++i) {
        unsigned int address, offset;
        const char* module;
        GetStackLevel(static_cast<int>(i), address, offset, module);
        writer->PutUInt32(address);
        writer->PutUInt32(offset);
        writer->PutString(module);
    }
}

}  // namespace Mosk
