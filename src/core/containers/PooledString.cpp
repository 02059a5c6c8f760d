// The string pool: one entry per distinct text, found by hash and compared byte for byte.
#include "core/containers/PooledString.h"

#include <cstring>
#include <new>

#include "core/Korb.hpp"
#include "core/containers/XHashMap.h"
#include "core/hash/UCrc32.h"
#include "core/memory/XAllocator.h"
#include "core/thread/SpinLock.h"

namespace Util {

namespace {

// Turns texts into shared, counted entries. Construction and assignment from text go through
// GetString, which hands back an entry already counted for the new holder, and Release gives that
// count up again. The map leads from a 32-bit hash to the first entry of a chain, which is then
// searched by length and bytes. Look-up, insertion and the final drop to zero run under one spin
// lock. Copying a handle only raises the count, because the source already holds the entry.
typedef xcore::xhash_map<unsigned int, PooledString::SharedString*, _kCategoryIndex_System, MEM_TEMP> StringMap;

StringMap& GetStrings()
{
    static StringMap strings;
    return strings;
}

Qx::Thread::SpinLock& GetLock()
{
    static Qx::Thread::SpinLock lock;
    return lock;
}

const char kEmpty[] = "";

}  // namespace

PooledString::SharedString::SharedString(const char* text, unsigned int length, unsigned int hash)
    : mRefCount(0), mString(const_cast<char*>(text)), mLength(length), mHash(hash), mNext(nullptr)
{
}

// The entry is already out of the pool when it is destroyed.
PooledString::SharedString::~SharedString() { xcoreAssert(mRefCount.GetValue() == 0); }

PooledString::PooledString(const char* text)
    : mString(GetString(text, text ? (unsigned int)std::strlen(text) : 0u))
{
}

PooledString::PooledString(const PooledString& other) : mString(other.mString)
{
    if (mString) mString->mRefCount.Increment();
}

PooledString& PooledString::operator=(const char* text)
{
    // The old entry is released last: text may point into it, as when a string is assigned from
    // its own c_str().
    SharedString* const old = mString;
    mString = GetString(text, text ? (unsigned int)std::strlen(text) : 0u);
    Release(old);
    return *this;
}

PooledString& PooledString::operator=(const PooledString& other)
{
    SharedString* const old = mString;
    mString = other.mString;
    // Raised before the old count is dropped, so self-assignment cannot take the entry to 0.
    if (mString) mString->mRefCount.Increment();
    Release(old);
    return *this;
}

// Null and empty texts both give a null entry, read back here as "".
const char* PooledString::c_str() const { return mString ? mString->mString : kEmpty; }

PooledString::SharedString* PooledString::GetString(const char* text, unsigned int length)
{
    if (length == 0) return nullptr;
    GetLock().Lock();
    const unsigned int hash = stringhash32(text, length);
    StringMap& strings = GetStrings();
    const StringMap::iterator found = strings.find(hash);
    SharedString* const head = found != strings.end() ? found->second : nullptr;
    for (SharedString* e = head; e; e = e->mNext) {
        if (e->mLength == length && std::memcmp(e->mString, text, length) == 0) {
            e->mRefCount.Increment();  // pinned before the lock goes
            GetLock().Unlock();
            return e;
        }
    }
    // One block holds the entry, the text and its terminator: "abc" takes sizeof(SharedString) + 4
    // bytes.
    void* const block = xcore::XAllocator::Get().GetCoreAllocator(kMemCategory_QxSTL)->Alloc(
        sizeof(SharedString) + length + 1, "PooledString", MEM_TEMP, 4, 0);
    char* const copy = static_cast<char*>(block) + sizeof(SharedString);
    std::memcpy(copy, text, length);
    copy[length] = 0;
    SharedString* const entry = new (block) SharedString(copy, length, hash);
    entry->mRefCount.Increment();
    entry->mNext = head;
    // The new entry becomes the head, ahead of those sharing its hash.
    strings[hash] = entry;
    GetLock().Unlock();
    return entry;
}

void PooledString::RmvString(unsigned int hash, const SharedString* entry)
{
    StringMap& strings = GetStrings();
    const StringMap::iterator found = strings.find(hash);
    if (found == strings.end()) return;
    // Starting at the map's own slot lets removal of the head write its successor straight into
    // the map.
    SharedString** link = &found->second;
    while (*link && *link != entry) link = &(*link)->mNext;
    if (*link) *link = entry->mNext;
    if (found->second == nullptr) strings.erase(found);
}

void PooledString::Release(SharedString* entry)
{
    if (entry == nullptr) return;
    for (;;) {
        const long count = entry->mRefCount.GetValue();
        if (count > 1) {
            // Not the last holder: one atomic change, no lock.
            if (entry->mRefCount.SetValueConditional(count - 1, count)) return;
            // The count changed since it was read; read it again.
            continue;
        }
        // Possibly the last holder: decide under the lock, where no look-up
        // can pin the entry between the count reaching 0 and its removal.
        GetLock().Lock();
        // If GetString pinned the entry after the count was read as 1, this takes 2 to 1 and the
        // entry stays.
        const bool last = entry->mRefCount.Decrement() == 0;
        if (last) RmvString(entry->mHash, entry);
        GetLock().Unlock();
        if (last) {
            entry->~SharedString();
            xcore::XAllocator::Get().GetCoreAllocator(kMemCategory_QxSTL)->Free(entry, 0);
        }
        return;
    }
}

}  // namespace Util
