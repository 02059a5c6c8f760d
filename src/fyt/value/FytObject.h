// Script objects with a member table: the hash-holding base, plain objects,
// the prototypes of the built-in classes and native functions.
#pragma once

#include "fyt/value/FytNativeHash.h"
#include "fyt/value/FytValue.h"

class FytValueWithHash : public FytValueGC {
public:
    FytValueWithHash(FytVirtualFunctionTable_Indices kind, long hashSize) : FytValueGC(kind), mNativeHash(hashSize) {}
    ~FytValueWithHash() override {}

    FytNativeHash* GetNativeHashVirtual() const override { return const_cast<FytNativeHash*>(&mNativeHash); }
    bool ContainsNativeHashVirtual() const override { return true; }
    void DestroyGCPointers() override { mNativeHash.DestroyGCPointers(); }
    void RegisterReferences() override { mNativeHash.RegisterReferences(this); }

    int Set(const QxStringC* key, FytValue* value) { return mNativeHash.Set(key, value); }
    FytValue* Lookup(const QxStringC* key) const { return mNativeHash.Lookup(key); }

    FytNativeHash mNativeHash;
};

// The class-flag word of an object, from the most significant bit down.
class FytObject : public FytValueWithHash {
public:
    static constexpr uint32_t kImplementedShift = 24;
    static constexpr uint32_t kImplementedMask = 0xFFu << kImplementedShift;
    static constexpr uint32_t kHasClass = 1u << 23;
    static constexpr uint32_t kIsInMainInst = 1u << 22;

    FytObject(FytVirtualFunctionTable_Indices kind, int hashSize) : FytValueWithHash(kind, hashSize), mnClassFlags(0) {}
    ~FytObject() override {}

    int GetHasClass() const override { return (mnClassFlags & kHasClass) != 0; }
    void SetHasClass(int b) override { mnClassFlags = b ? (mnClassFlags | kHasClass) : (mnClassFlags & ~kHasClass); }
    FytValue* objectMemberLookup(FytValue* context, const QxStringC* name) const override;
    void DestroyGCPointers() override { FytValueWithHash::DestroyGCPointers(); }
    void RegisterReferences() override { FytValueWithHash::RegisterReferences(); }

    void Set__Proto__(FytValue* v) { mNativeHash.Set__Proto__(v); }
    bool GetIsInMainInst() const { return (mnClassFlags & kIsInMainInst) != 0; }
    void SetIsInMainInst(bool b) { mnClassFlags = b ? (mnClassFlags | kIsInMainInst) : (mnClassFlags & ~kIsInMainInst); }
    int GetImplementedCount() const { return static_cast<int>((mnClassFlags & kImplementedMask) >> kImplementedShift); }
    void SetImplementedObjects(FytArray* interfaces, int count);
    FytArray* GetImplementedObjects(int* count) const;
    bool DoesImplementObject(FytValue* v) const;
    // A new plain object with copies of the numbers, texts and arrays among the members.
    FytObject* Clone(bool deep) const;

    uint32_t mnClassFlags;
};

class FytPrototype : public FytValueWithHash {
public:
    FytPrototype();
    ~FytPrototype() override {}

    const char* GetClassName() const override { return nullptr; }
    void SetClassName(const char*) override {}
    FytValue* objectMemberLookup(FytValue* context, const QxStringC* name) const override;
    int objectMemberSet(FytValue* context, const QxStringC* name, FytValue* value) override;
    void DestroyGCPointers() override;
    void RegisterReferences() override;

    void SetSuperConstructor(FytValue* v);

    FytValue* mp__constructor__;
};

typedef FytValue* (*FytNativeFunctionPtr)(FytValue* self, int nArgs);

// Argument i of the native call in progress (0 = first); undefined beyond the stack.
FytValue* FytGetNativeArgument(long i);
// Argument i of a native call given nArgs arguments; undefined past them.
inline FytValue* FytGivenArgument(int nArgs, long i) { return i < nArgs ? FytGetNativeArgument(i) : gpUndefinedValue; }

class FytNativeFunction : public FytObject {
public:
    explicit FytNativeFunction(FytNativeFunctionPtr function);
    ~FytNativeFunction() override {}

    FytNativeFunctionPtr pFunc;
};

static_assert(sizeof(FytObject) == 32 && sizeof(FytPrototype) == 32, "object records");
static_assert(sizeof(FytNativeFunction) == 36, "native function record");
