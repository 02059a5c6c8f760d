// The symbol pool (open addressing, linear probes, doubling when full) and
// the constructor pools built on it.
#include "anim/qxgl4/SymbolPool.h"

#include <cstring>

#include "anim/qxgl4/QxGL4Internal.h"

namespace QxGL4 {

namespace {
// An entry is one block: the address word in the first four bytes, then the name with its
// terminator. The layout relies on 4-byte pointers.
void* EntryAddress(const char* entry)
{
    void* address;
    std::memcpy(&address, entry, sizeof(address));
    return address;
}

const char* EntryName(const char* entry) { return entry + 4; }

// The size is rebuilt from the name and must equal what AddSymbol allocated: 2 + 5 = 7 bytes for
// "ab".
void FreeEntry(char* entry) { QxGL4Internal::QxGL4Free(entry, std::strlen(EntryName(entry)) + 5); }
}  // namespace

// For "ab" the hash is 97 after the first letter, then 97 ^ 98 ^ 3104 = 3107, which is slot 35 of
// 256. The slot depends on mTableLength, so it has to be recomputed once the table grows.
u32 SymbolPool::HashFunction(const char* name) const
{
    u32 h = 0;
    for (const char* p = name; *p; ++p) {
        // Sign extension makes bytes from 0x80 up change the high 24 bits as well; the cast to s8
        // fixes this whatever the signedness of plain char.
        const u32 b = static_cast<u32>(static_cast<s32>(static_cast<s8>(*p)));
        h = h ^ b ^ (h << 5);
    }
    return h % mTableLength;
}

// Duplicate names are not looked for; each call adds another entry. The returned pointer lies
// inside the entry, so it survives table growth and dies when Empty frees the entry.
const char* SymbolPool::AddSymbol(const char* name, void* address)
{
    const size_t length = std::strlen(name);
    char* entry = static_cast<char*>(QxGL4Internal::QxGL4Malloc(length + 5, "QxGL4::SymbolPool entry"));
    if (!entry) return nullptr;
    std::memcpy(entry, &address, 4);
    std::memcpy(entry + 4, name, length + 1);
    Insert(entry);
    return entry + 4;
}

void SymbolPool::Insert(char* entry)
{
    if (!mpSymbolTable) {
        mpSymbolTable = static_cast<char**>(QxGL4Internal::QxGL4Malloc(mTableLength * 4, "QxGL4::SymbolPool table"));
        std::memset(mpSymbolTable, 0, mTableLength * 4);
    }
    // The probe below ends because a slot is free on entry: the table grows as soon as its last
    // slot is taken.
    u32 slot = HashFunction(EntryName(entry));
    while (mpSymbolTable[slot]) slot = (slot + 1) % mTableLength;
    mpSymbolTable[slot] = entry;
    // The 256th entry in a table of 256 passes this test and doubles the table to 512.
    if (++mTableSize < mTableLength) return;

    // Full: double the table and put every entry back in slot order.
    char** old = mpSymbolTable;
    const u32 oldLength = mTableLength;
    mTableLength *= 2;
    mpSymbolTable = static_cast<char**>(QxGL4Internal::QxGL4Malloc(mTableLength * 4, "QxGL4::SymbolPool table"));
    std::memset(mpSymbolTable, 0, mTableLength * 4);
    // Only the entry pointers move, each to a slot hashed with the new length.
    for (u32 i = 0; i < oldLength; ++i) {
        if (!old[i]) continue;
        u32 s = HashFunction(EntryName(old[i]));
        while (mpSymbolTable[s]) s = (s + 1) % mTableLength;
        mpSymbolTable[s] = old[i];
    }
    QxGL4Internal::QxGL4Free(old, oldLength * 4);
}

void* SymbolPool::Search(const char* name, bool& found) const
{
    found = false;
    if (!mpSymbolTable) return nullptr;
    u32 slot = HashFunction(name);
    // An empty slot does not end the probe, so a miss walks the whole table.
    for (u32 probes = 0; probes <= mTableLength; ++probes, slot = (slot + 1) % mTableLength) {
        const char* entry = mpSymbolTable[slot];
        if (entry && std::strcmp(EntryName(entry), name) == 0) {
            // The flag tells a name stored with a null address from a name that is absent.
            found = true;
            return EntryAddress(entry);
        }
    }
    return nullptr;
}

void SymbolPool::Empty()
{
    if (mpSymbolTable) {
        for (u32 i = 0; i < mTableLength; ++i) {
            if (mpSymbolTable[i]) FreeEntry(mpSymbolTable[i]);
            mpSymbolTable[i] = nullptr;
        }
    }
    // mTableLength keeps its grown value, so refilling starts with the larger table.
    mTableSize = 0;
    while (mpFunctions) {
        FunctionEntry* next = mpFunctions->Next;
        QxGL4Internal::QxGL4Free(mpFunctions, sizeof(FunctionEntry));
        mpFunctions = next;
    }
}

void SymbolPool::FreeMemory()
{
    // Entries are reached through the table, so they must go first. Clearing the pointer
    // afterwards lets the destructor follow an explicit call, and makes the next Insert allocate a
    // new table.
    Empty();
    if (mpSymbolTable) QxGL4Internal::QxGL4Free(mpSymbolTable, mTableLength * 4);
    mpSymbolTable = nullptr;
}

namespace {
template <typename F>
F FindIn(const SymbolPool& pool, const char* type)
{
    bool found;
    // The found flag is dropped: an unknown type and one registered with a null function both give
    // null.
    return reinterpret_cast<F>(pool.Search(type, found));
}
}  // namespace

void ConstructorPool::AddType(const char* type, Constructor constructor, Destructor destructor)
{
    conspool.AddSymbol(type, reinterpret_cast<void*>(constructor));
    despool.AddSymbol(type, reinterpret_cast<void*>(destructor));
}

ConstructorPool::Constructor ConstructorPool::FindConstructor(const char* type) const
{
    return FindIn<Constructor>(conspool, type);
}

ConstructorPool::Destructor ConstructorPool::FindDestructor(const char* type) const
{
    return FindIn<Destructor>(despool, type);
}

void RuntimeAllocConstructorPool::AddType(const char* type, Constructor constructor, Destructor destructor)
{
    conspool.AddSymbol(type, reinterpret_cast<void*>(constructor));
    despool.AddSymbol(type, reinterpret_cast<void*>(destructor));
}

RuntimeAllocConstructorPool::Constructor RuntimeAllocConstructorPool::FindConstructor(const char* type) const
{
    return FindIn<Constructor>(conspool, type);
}

RuntimeAllocConstructorPool::Destructor RuntimeAllocConstructorPool::FindDestructor(const char* type) const
{
    return FindIn<Destructor>(despool, type);
}

}  // namespace QxGL4
