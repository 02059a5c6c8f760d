// Base of every script value: one header word after the table of virtual
// operations, reference counting with deferred release, the conversions and
// the kind predicates every kind shares.
#pragma once

#include <cstddef>
#include <cstdint>

class QxStringC;
class FytNativeHash;
class FytValueVector;
class FytString;
class FytInteger;
class FytFloat;
class FytBoolean;
class FytArray;
class FytObject;
class FytPrototype;
class FytNativeFunction;

enum FytVirtualFunctionTable_Indices {
    FytVFT_xxx = 0,
    FytVFT_StringValue = 1,
    FytVFT_Property = 2,
    FytVFT_None = 3,
    FytVFT_Register = 4,
    FytVFT_Boolean = 5,
    FytVFT_Float = 6,
    FytVFT_Integer = 7,
    FytVFT_Lookup = 8,
    FytVFT_NativeFunction = 9,
    FytVFT_FrameStack = 10,
    FytVFT_Extern = 11,
    FytVFT_CharacterInstHandle = 12,
    FytVFT_Sound = 13,
    FytVFT_Array = 14,
    FytVFT_Math = 15,
    FytVFT_Key = 16,
    FytVFT_Global = 17,
    FytVFT_ScriptColour = 18,
    FytVFT_Object = 19,
    FytVFT_Prototype = 20,
    FytVFT_Date = 21,
    FytVFT_MovieClip = 22,
    FytVFT_Mouse = 23,
    FytVFT_XmlNode = 24,
    FytVFT_Xml = 25,
    FytVFT_XmlAttributes = 26,
    FytVFT_LoadVars = 27,
    FytVFT_TextFormat = 28,
    FytVFT_Extension = 29,
    FytVFT_GlobalExtension = 30,
    FytVFT_Stage = 31,
    FytVFT_Error = 32,
    FytVFT_StringObject = 33,
    FytVFT_ScriptFunction1 = 34,
    FytVFT_ScriptFunction2 = 35,
    FytVFT_ScriptFunctionByteCodeBlock = 36,
    FytVFT_CIHNone = 37,
    FytVFT_MovieClipLoader = 38,
    FytVFT_FytUtil = 39,
    FytVFT_NumVFTs = 40
};

class FytValue;
// Offered once for every value slot a value holds; the callee may overwrite the slot.
typedef void (*FytReferenceRegistrationCb)(const FytValue* owner, FytValue*& ref, const char* name, long flag);

class FytValue {
public:
    enum CIH_ONLY_T { CIH_ONLY };

    // The header word, from the most significant bit down.
    static constexpr uint32_t kIsAllocated = 1u << 31;
    static constexpr uint32_t kRegisterReferenceMark = 1u << 30;
    static constexpr uint32_t kIsInDeferredVector = 1u << 29;
    static constexpr uint32_t kDestroyedGC = 1u << 28;
    static constexpr uint32_t kIsDefined = 1u << 27;
    static constexpr uint32_t kAllowsDelayedDeletion = 1u << 26;
    static constexpr uint32_t kRefCountShift = 14;
    static constexpr uint32_t kRefCountMask = 0xFFFu << kRefCountShift;
    static constexpr uint32_t kGCRootShift = 8;
    static constexpr uint32_t kGCRootMask = 0x3Fu << kGCRootShift;
    static constexpr uint32_t kMaxRefCountHit = 1u << 7;
    static constexpr uint32_t kValueTypeMask = 0x7Fu;
    static constexpr uint32_t kMaxRefCount = 4095;
    static constexpr uint32_t kMaxGCRoot = 63;

    explicit FytValue(FytVirtualFunctionTable_Indices kind);
    FytValue(FytVirtualFunctionTable_Indices kind, CIH_ONLY_T);
    FytValue(const FytValue&) = delete;
    FytValue& operator=(const FytValue&) = delete;

    // Slots 0 to 16, in this order.
    virtual void AddRef();
    virtual void Release();
    virtual const char* GetClassName() const;
    virtual void SetClassName(const char* name);
    virtual FytNativeHash* GetNativeHashVirtual() const;
    virtual bool ContainsNativeHashVirtual() const;
    virtual int GetHasClass() const;
    virtual void SetHasClass(int);
    virtual FytValue* objectMemberLookup(FytValue* context, const QxStringC* name) const;
    virtual int objectMemberSet(FytValue* context, const QxStringC* name, FytValue* value);
    virtual void DeleteThis();
    virtual void PreDestroy();
    virtual void DestroyGCPointers();
    virtual void ForceDelete();
    virtual int IsGarbageCollected() const = 0;
    virtual void RegisterReferences();
    virtual ~FytValue();

    // Header word.
    uint32_t getRefCount() const { return (mnValueData & kRefCountMask) >> kRefCountShift; }
    void setRefCount(uint32_t n);
    bool getMaxRefCountHit() const { return (mnValueData & kMaxRefCountHit) != 0; }
    FytVirtualFunctionTable_Indices getVtblIndex() const;
    void setVtblIndex(int kind) { mnValueData = (mnValueData & ~kValueTypeMask) | (uint32_t(kind) & kValueTypeMask); }
    bool getIsDefined() const { return (mnValueData & kIsDefined) != 0; }
    void setIsDefined(bool b) { setBit(kIsDefined, b); }
    bool getGCMark() const { return (mnValueData & kRegisterReferenceMark) != 0; }
    void setGCMark(bool b) { setBit(kRegisterReferenceMark, b); }
    uint32_t getGCRoot() const { return (mnValueData & kGCRootMask) >> kGCRootShift; }
    void setGCRoot(uint32_t n) { mnValueData = (mnValueData & ~kGCRootMask) | ((n & 0x3Fu) << kGCRootShift); }
    void incGCRoot() { if (getGCRoot() < kMaxGCRoot) setGCRoot(getGCRoot() + 1); }
    void decGCRoot() { if (getGCRoot() > 0) setGCRoot(getGCRoot() - 1); }
    bool GetAllowDelayedDeletion() const { return (mnValueData & kAllowsDelayedDeletion) != 0; }
    void SetAllowDelayedDeletion(bool b) { setBit(kAllowsDelayedDeletion, b); }
    bool IsReleaseAtEnd() const { return (mnValueData & kIsInDeferredVector) != 0; }
    void SetReleaseAtEnd() { mnValueData |= kIsInDeferredVector; }
    void ClearReleaseAtEnd() { mnValueData &= ~kIsInDeferredVector; }
    bool IsAllocatedBlock() const { return (mnValueData & kIsAllocated) != 0; }

    // Kind predicates: each needs the defined bit too.
    bool isKind(FytVirtualFunctionTable_Indices kind) const { return getVtblIndex() == kind && getIsDefined(); }
    bool isString() const;
    bool isScriptFunction() const;
    bool isNativeFunction() const { return isKind(FytVFT_NativeFunction); }
    bool isCIH(bool evenUndefined) const;
    bool isArray() const { return isKind(FytVFT_Array); }
    bool isObject() const { return isKind(FytVFT_Object); }
    bool isInteger() const { return isKind(FytVFT_Integer); }
    bool isFloat() const { return isKind(FytVFT_Float); }
    bool isBoolean() const { return isKind(FytVFT_Boolean); }

    // Casts without a test; callers test the kind first.
    FytInteger* c_integer() { return reinterpret_cast<FytInteger*>(this); }
    FytFloat* c_float() { return reinterpret_cast<FytFloat*>(this); }
    FytBoolean* c_boolean() { return reinterpret_cast<FytBoolean*>(this); }
    FytArray* c_array() { return reinterpret_cast<FytArray*>(this); }
    FytObject* c_object() { return reinterpret_cast<FytObject*>(this); }
    FytString* c_string() const;

    bool CanCreateScriptObject() const;
    bool isMCInParentChain() const;

    int32_t toInteger() const;
    float toFloat() const;
    bool toBool() const;
    void toString(QxStringC& out) const;
    void toString(char* out) const;
    const QxStringC& Get_ToString(QxStringC& scratch) const;
    void Append_ToString(QxStringC& out) const;
    QxStringC urlEncode() const;
    QxStringC urlEncodeCustomRender() const;

    FytValue* findChild(const QxStringC* pName, FytValue* withObject, bool);

    uint32_t mnValueData;

    static bool sbSuspendRefcountDeletions;
    static FytReferenceRegistrationCb sReferenceRegistrationCb;
    // The block the collected pool handed out last, so that its constructor
    // keeps the block's allocated bit.
    static void* spPendingAllocatedBlock;

protected:
    void setBit(uint32_t bit, bool b) { mnValueData = b ? (mnValueData | bit) : (mnValueData & ~bit); }
    void InitHeader(FytVirtualFunctionTable_Indices kind, bool queue);
};

// Values the collector manages, from the collected-value pool.
class FytValueGC : public FytValue {
public:
    explicit FytValueGC(FytVirtualFunctionTable_Indices kind) : FytValue(kind) {}
    FytValueGC(FytVirtualFunctionTable_Indices kind, CIH_ONLY_T t) : FytValue(kind, t) {}
    int IsGarbageCollected() const override { return 1; }

    static void* operator new(std::size_t size) noexcept;
    static void operator delete(void* p, std::size_t size);
};

// Values the collector never visits, from the plain pool.
class FytValueNoGC : public FytValue {
public:
    explicit FytValueNoGC(FytVirtualFunctionTable_Indices kind) : FytValue(kind) {}
    int IsGarbageCollected() const override { return 0; }
    void RegisterReferences() override {}

    static void* operator new(std::size_t size) noexcept;
    static void* operator new(std::size_t, void* where) { return where; }
    static void operator delete(void* p, std::size_t size);
    static void operator delete(void*, void*) {}
};

static_assert(sizeof(FytValue) == 8, "header word after the table pointer");

// Offers one slot to the current registration callback.
inline void FytRegisterReference(const FytValue* owner, FytValue*& ref, const char* name, long flag)
{
    if (FytValue::sReferenceRegistrationCb) FytValue::sReferenceRegistrationCb(owner, ref, name, flag);
}

// AddRef and Release that accept null.
inline void FytSafeAddRef(FytValue* v) { if (v) v->AddRef(); }
inline void FytSafeRelease(FytValue* v) { if (v) v->Release(); }

// Gives up a reference to a value that is being handed on as a result: a
// value left without holders waits for the next drain instead of dying now.
void FytReleaseToResult(FytValue* v);

// A float as the console turns it into an integer: saturating, NaN the lowest value.
int32_t FytFloatToInteger(float f);

extern FytValue* gpUndefinedValue;
extern FytValueVector* gpValuesToRelease;

// Allocation size of each kind in the collected-value pool (0: never there).
extern const uint8_t FytValueSizesByVType[FytVFT_NumVFTs + 1];
unsigned long FytGetSizeOfFytValue(const FytValue* value);
// The same without taking the simulation lock, for the collector's walk, which
// always runs under it.
unsigned long FytValueBlockSize(const FytValue* value);
