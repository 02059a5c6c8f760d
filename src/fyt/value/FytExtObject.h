// The host's side of the value system: native extension objects that scripts
// can call, their registration under dotted names, the value factory and the
// member reader. Each public operation takes the simulation lock itself.
#pragma once

#include "fyt/value/FytObject.h"

class FytExtObject : public FytValueGC {
public:
    explicit FytExtObject(long iNumMembers);
    ~FytExtObject() override;

    // The object's own size is recorded, so that the collector's walk steps over it.
    static void* operator new(std::size_t size) noexcept;
    static void operator delete(void* p, std::size_t size);

    FytNativeHash* GetNativeHashVirtual() const override { return mpNativeHash; }
    bool ContainsNativeHashVirtual() const override { return true; }
    FytValue* objectMemberLookup(FytValue* context, const QxStringC* name) const override;
    // Scripts may add members to a native object but never replace one.
    int objectMemberSet(FytValue* context, const QxStringC* name, FytValue* value) override;
    void DestroyGCPointers() override;
    int IsGarbageCollected() const override { return 1; }
    void RegisterReferences() override;
    virtual const char* GetName() = 0;
    virtual void Initialize() = 0;

    void SetFunction(const char* pKey, FytNativeFunction* pFunction);

    static FytValue* GetParam(long iParam);
    static FytValue* GetUndefinedValue() { return gpUndefinedValue; }
    static FytObject* CreateNewFytObject();
    static FytObject* CreateNewFytObject(long n);
    static FytNativeFunction* CreateNewFytFunction(void* function);
    static FytValue* GetVariable(FytValue* object, const QxStringC* name);
    static void SetVariable(FytValue* object, const QxStringC* name, FytValue* value);

    FytNativeHash* mpNativeHash;
    uint32_t mnObjectSize;

    static uint32_t snPendingObjectSize;
};

class FytExtObjectRegistry {
public:
    static void Register(FytExtObject* object);
    static bool _ForEachScope(const QxStringC& sName, FytObject** ppScope,
                              FytObject* (*creator)(const QxStringC& segment, FytObject* scope));
    static FytObject* _CreateScope(const QxStringC& sName, FytObject* pScope);
};

void FytRegisterExtension(FytExtObject* extObject);

class FytValueFactory {
public:
    static FytValue* CreateString(const char* szValue);
    static FytValue* CreateInteger(int nValue);
    static FytValue* CreateFloat(float fValue);
    static FytValue* CreateBoolean(bool bValue);
    static FytValue* CreateArray(int nElements, FytValue** pFytValue);
    static FytValue* CreateUndefined() { return gpUndefinedValue; }
};

class FytValueHelper {
public:
    // Reads a member of the value's own table (no __proto__ walk).
    static bool GetMember(FytValue* pValue, const char* szValue, long* pOutInteger);
    static bool GetMember(FytValue* pValue, const char* szValue, float* pOutFloat);
    // Copies at most size - 1 bytes and always ends the text.
    static bool GetMember(FytValue* pValue, const char* szValue, char* pOutString, unsigned long size);
};
