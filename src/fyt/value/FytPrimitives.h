// The scalar script values: the two booleans, recycled integers and floats,
// the pre-made lookup and register index values, the undefined value and the
// extern value.
#pragma once

#include "fyt/value/FytValue.h"

class FytBoolean : public FytValueNoGC {
public:
    explicit FytBoolean(bool b);
    void AddRef() override {}
    void Release() override {}

    static FytValue* Create(bool b) { return b ? spBooleanTrue : spBooleanFalse; }
    bool GetBool() const { return mbValue; }
    static void Initialize();
    static void Shutdown();

    bool mbValue;
    static FytBoolean* spBooleanFalse;
    static FytBoolean* spBooleanTrue;
};

class FytInteger : public FytValueNoGC {
public:
    explicit FytInteger(int32_t n) : FytValueNoGC(FytVFT_Integer) { mnValue = n; }
    // Both put the value on the free list; the memory stays for reuse.
    void DeleteThis() override;
    void ForceDelete() override;

    static FytValue* Create(int32_t n);
    static void ClearPool();

    union {
        int32_t mnValue;
        FytInteger* mpNextFree;
    };
    static FytInteger* spFirstFree;
};

class FytFloat : public FytValueNoGC {
public:
    explicit FytFloat(float f) : FytValueNoGC(FytVFT_Float) { mfValue = f; }
    void DeleteThis() override;
    void ForceDelete() override;

    static FytValue* Create(float f);
    static void ClearPool();

    union {
        float mfValue;
        FytFloat* mpNextFree;
    };
    static FytFloat* spFirstFree;
};

class FytLookup : public FytValueNoGC {
public:
    FytLookup();
    void AddRef() override {}
    void Release() override {}

    // The pre-made value of that index; null (and an overflow report) past the table.
    static FytValue* Create(long index);
    static void Initialize();
    static void Shutdown();

    int32_t nLookup;
    static FytLookup* s_LookupArray;
    static long s_nMaxLookups;
};

class FytRegister : public FytValueNoGC {
public:
    FytRegister();
    void AddRef() override {}
    void Release() override {}

    static FytValue* Create(long index);
    static void Initialize();
    static void Shutdown();

    int32_t nVal;
    static FytRegister* s_RegisterArray;
    static long s_nMaxRegisters;
};

// The undefined value, which also stands for null.
class FytNone : public FytValueNoGC {
public:
    FytNone();
    void AddRef() override {}
    void Release() override {}
};

class FytExtern : public FytValueNoGC {
public:
    FytExtern();
    void AddRef() override {}
    void Release() override {}
    // Hands the member to the host as text; always handled.
    int objectMemberSet(FytValue* context, const QxStringC* name, FytValue* value) override;
};

extern FytValue* gpExternValue;

static_assert(sizeof(FytBoolean) == 12 && sizeof(FytInteger) == 12 && sizeof(FytFloat) == 12, "scalar values");
static_assert(sizeof(FytLookup) == 12 && sizeof(FytRegister) == 12, "index values");
