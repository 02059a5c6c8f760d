// Thread-local storage of the thread package.
#include "core/thread/ThreadLocalStorage.h"

#include "host/os/OSInterrupt.h"

namespace Qx {
namespace Thread {

// One pair is kept in reserve, so at most 15 threads hold a value.
static constexpr int kMaxThreads = QxThreadLocalStorageData::kMaxPairs - 1;

// The first mDataArrayCount pairs are in use, packed, with at most one per thread; the rest are
// null. The other methods work with interrupts off so that no thread sees a half-moved array.
ThreadLocalStorage::ThreadLocalStorage()
{
    for (auto& pair : mData.mDataArray) pair = {nullptr, nullptr};
    mData.mDataArrayCount = 0;
}

void* ThreadLocalStorage::GetValue()
{
    const ThreadId self = GetThreadId();
    const BOOL level = OSDisableInterrupts();
    // Stays null when the thread has no pair, so a null value and no value look the same to the
    // caller.
    const void* value = nullptr;
    for (int i = 0; i < mData.mDataArrayCount; i++) {
        if (mData.mDataArray[i].mThreadId == self) {
            value = mData.mDataArray[i].mValue;
            break;
        }
    }
    OSRestoreInterrupts(level);
    return const_cast<void*>(value);
}

// Null removes the caller's pair. The result is false only when the array is full and the thread
// has no pair yet; replacing a value still works then.
bool ThreadLocalStorage::SetValue(const void* value)
{
    const ThreadId self = GetThreadId();
    const BOOL level = OSDisableInterrupts();
    int i = 0;
    while (i < mData.mDataArrayCount && mData.mDataArray[i].mThreadId != self) i++;
    bool result = true;
    if (value) {
        if (i < mData.mDataArrayCount) {
            mData.mDataArray[i].mValue = value;
        } else if (mData.mDataArrayCount >= kMaxThreads) {
            result = false;
        } else {
            mData.mDataArray[mData.mDataArrayCount++] = {self, value};
        }
    } else if (i < mData.mDataArrayCount) {
        // Closes the gap: removing index 1 of 3 moves pair 2 to index 1, clears index 2 and leaves
        // a count of 2.
        for (int j = i + 1; j < mData.mDataArrayCount; j++) mData.mDataArray[j - 1] = mData.mDataArray[j];
        mData.mDataArray[--mData.mDataArrayCount] = {nullptr, nullptr};
    }
    OSRestoreInterrupts(level);
    return result;
}

// Drops the value for every thread that holds it, not just the caller. Survivors are packed in
// place: clearing A from A, B, A leaves B at index 0 and a count of 1.
void ThreadLocalStorage::ClearValue(const void* value)
{
    if (!value) return;
    const BOOL level = OSDisableInterrupts();
    int kept = 0;
    for (int i = 0; i < mData.mDataArrayCount; i++)
        if (mData.mDataArray[i].mValue != value) mData.mDataArray[kept++] = mData.mDataArray[i];
    for (int i = kept; i < mData.mDataArrayCount; i++) mData.mDataArray[i] = {nullptr, nullptr};
    mData.mDataArrayCount = kept;
    OSRestoreInterrupts(level);
}

}  // namespace Thread
}  // namespace Qx
