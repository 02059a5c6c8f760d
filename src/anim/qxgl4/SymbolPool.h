// Global name-to-address tables of the bank loader: the symbol pool that
// images link against, and the constructor pools of typed objects.
#pragma once

#include "core/CoreTypes.h"

namespace QxGL4 {

class DynamicLoader;

class SymbolPool {
public:
    struct FunctionEntry {
        void* Address;
        FunctionEntry* Prev;
        FunctionEntry* Next;
    };

    static constexpr u32 kInitialLength = 256;

    SymbolPool() = default;
    ~SymbolPool() { FreeMemory(); }
    SymbolPool(const SymbolPool&) = delete;
    SymbolPool& operator=(const SymbolPool&) = delete;

    // Stores a copy of the name with the address; returns the stored name.
    const char* AddSymbol(const char* name, void* address);
    // The address of the first entry of that name; null and found false when none.
    void* Search(const char* name, bool& found) const;
    // Forgets every entry (the slot table stays).
    void Empty();
    // Empty(), then frees the slot table.
    void FreeMemory();

    u32 mTableSize = 0;    // entries in use
    u32 mTableLength = kInitialLength;
    char** mpSymbolTable = nullptr;  // each entry: the address word, then the name
    u32 mSymbolTableCRC32 = 0;
    FunctionEntry* mpFunctions = nullptr;

private:
    u32 HashFunction(const char* name) const;
    void Insert(char* entry);
};

// Type name to constructor and destructor of the objects an image holds.
class ConstructorPool {
public:
    typedef void (*Constructor)(void* object, DynamicLoader* loader, const char* name);
    typedef void (*Destructor)(void* object);

    void AddType(const char* type, Constructor constructor, Destructor destructor);
    Constructor FindConstructor(const char* type) const;
    Destructor FindDestructor(const char* type) const;

    SymbolPool conspool;
    SymbolPool despool;
};

// Types whose objects are made while an image links: a symbol named
// "RUNTIME_ALLOC::" + name of such a type gets a new object.
class RuntimeAllocConstructorPool {
public:
    // Returns the object; sets needsDestruction when the destructor must run.
    typedef void* (*Constructor)(const char* name, DynamicLoader* loader, int& auxData, bool& needsDestruction,
                                 const char* fullName);
    typedef void (*Destructor)(void* object, int auxData);

    // Nothing in the game registers a type; tests do.
    void AddType(const char* type, Constructor constructor, Destructor destructor);
    Constructor FindConstructor(const char* type) const;
    Destructor FindDestructor(const char* type) const;

    SymbolPool conspool;
    SymbolPool despool;
};

}  // namespace QxGL4
