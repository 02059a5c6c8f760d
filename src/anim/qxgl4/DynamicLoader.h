// The bank loader: fixes a bank image up in place (sections, symbols,
// relocations), links it against the images loaded before it and the
// program's registries, then constructs its typed objects.
#pragma once

#include "anim/qxgl4/ElfRecords.h"
#include "anim/qxgl4/SymbolPool.h"
#include "core/CoreTypes.h"

namespace QxGL4 {

class DynamicLoader;

// Search callback of a loader: the address of a name, found set when known.
typedef void* (*SearchCallback)(const char* name, bool& found);

// One loaded image in the global list of images (head: hashhead).
struct HashPointer {
    HashPointer* next;
    HashPointer* prev;
    char* strtab;
    bool resolved;
    int symbols_num;
    ELF32_Sym* symtab;
    ELFSectionHeader* sections;
    ELFHeader* e;
    u32 hash[256];  // first symbol of each bucket, 0xFFFFFFFF for none
    u32* chain;     // next symbol of the same bucket
    bool* isOriginal;  // defined in this image when it was loaded
    DynamicLoader* mpDynamicLoader;
    SearchCallback pSearchFunction;
};

extern HashPointer* hashhead;

// Bucket of a name: the ELF symbol hash, low 8 bits.
u32 elfhash(const char* name);

class DynamicLoader {
public:
    struct Symbol {
        const char* name;
        const char* type;  // "" when the name carries none
        void* data;
        bool isInternalRef;  // defined in the image rather than imported
    };
    struct DestructorEntry {
        ConstructorPool::Destructor d;
        void* data;
    };
    struct RuntimeAllocDestructorEntry {
        RuntimeAllocConstructorPool::Destructor d;
        void* data;
        int auxData;
        RuntimeAllocDestructorEntry* next;
    };

    static const char* const AnimBankType;  // "AnimationBank"
    static const char* const SkeletonType;  // "Skeleton"

    // Loads the image in place: when this returns it is linked and its typed
    // objects are constructed. `where` names the chunk or record holding the
    // image in the message that refuses a damaged one.
    DynamicLoader(void* data, u32 length, SearchCallback searchCallback, const char* where = nullptr);
    ~DynamicLoader();
    DynamicLoader(const DynamicLoader&) = delete;
    DynamicLoader& operator=(const DynamicLoader&) = delete;

    void Initialize(SearchCallback searchCallback);
    // Links the image; runs once.
    void Resolve();
    bool DoVersionCheck() { return true; }
    // Takes the image out of the global list.
    void Release();
    void RunConstructors();
    void RunDestructors();

    int GetCount() const;
    Symbol GetSymbol(int index) const;
    // From `index` on, the next symbol of that type; `index` moves past it.
    bool GetNextSymbol(const char* type, int& index, Symbol& symbol) const;
    bool GetNextAddr(const char* type, int& index, void*& address) const;
    // The address of an offset in the image; null past its end.
    char* ELFAddr(u32 offset) const;

    // The address of a symbol defined in that image, or null.
    static void* dlsym(HashPointer* handle, const char* name);

    // What holds the image, for messages that refuse it ("bank image" when
    // the loader was not told).
    const char* Where() const { return mWhere ? mWhere : "bank image"; }

    HashPointer* handle = nullptr;
    int nDestructors = 0;
    DestructorEntry* destructors = nullptr;
    RuntimeAllocDestructorEntry* RuntimeAllocDestructors = nullptr;
    char* mpData = nullptr;
    u32 mDataLen = 0;
    char* mpReloc = nullptr;
    SearchCallback mSearchCallback = nullptr;
    int mNumPatchAddresses = 0;
    int mMaxPatchAddresses = 0;
    u32* mpPatchAddresses32 = nullptr;
    bool mIsResolved = false;

private:
    void CheckImage() const;
    void DemangleStrings(ELFSectionHeader& strtab);
    char* SectionData(u32 index) const;
    u32 SymbolValue(ELF32_Sym& symbol, const char*& unresolved);
    void* FindImport(ELF32_Sym& symbol, const char* name, u8& place);
    void Patch(const ELF32_Rel& rel, char* target, u32 value);

    const char* mWhere = nullptr;
    const char* mStrtabEnd = nullptr;  // one past ".strtab"
};

extern SymbolPool gSymbolPool;
extern ConstructorPool gConsPool;
extern RuntimeAllocConstructorPool gRuntimeAllocConsPool;
extern const char* const gRuntimeAllocType;  // "RUNTIME_ALLOC::"

}  // namespace QxGL4
