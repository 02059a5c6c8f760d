// Counted references to texts stored once in a process-wide pool.
#pragma once

#include "core/CoreTypes.h"
#include "core/thread/AtomicInt.h"

namespace Util {

class PooledString {
public:
    // A pool entry; its text follows it in the same block. Entries whose
    // hashes collide are chained through mNext, so each distinct text has
    // its own entry.
    struct SharedString {
        SharedString(const char* text, unsigned int length, unsigned int hash);
        ~SharedString();

        Qx::Thread::AtomicInt<long> mRefCount;
        char* mString;
        unsigned int mLength;
        unsigned int mHash;
        SharedString* mNext;
    };

    PooledString() : mString(nullptr) {}
    PooledString(const char* text);
    PooledString(const PooledString& other);
    ~PooledString() { Release(mString); }

    PooledString& operator=(const char* text);
    PooledString& operator=(const PooledString& other);

    const char* c_str() const;

    // The entry for these bytes, created if needed; null for length 0. The
    // entry comes back pinned: its count is already raised for the caller,
    // which must hand it to a holder or release it.
    static SharedString* GetString(const char* text, unsigned int length);
    // Unlinks one entry from its hash's chain; the caller holds the pool lock.
    static void RmvString(unsigned int hash, const SharedString* entry);
    // Lets go of one count; the last one destroys the entry.
    static void Release(SharedString* entry);

    SharedString* mString;
};

}  // namespace Util
