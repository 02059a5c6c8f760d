// The script Array: an object that also holds a dense vector of values.
#pragma once

#include "fyt/value/FytObject.h"

class FytArray : public FytObject {
public:
    FytArray();
    FytArray(int n, FytValue** values);
    ~FytArray() override;

    FytValue* GetAt(long i) const;
    void SetAt(long i, FytValue* v);
    void set(int i, FytValue* v);
    FytValue* get(int i) const;
    int GetLength() const { return mnLength; }
    void toString(QxStringC& out, const char* separator) const;

    FytValue* objectMemberLookup(FytValue* obj, const QxStringC* name) const override;
    int objectMemberSet(FytValue* obj, const QxStringC* name, FytValue* value) override;
    void RegisterReferences() override;
    void DestroyGCPointers() override;

    typedef int (*FindComparator)(FytValue* element, FytValue* target, const QxStringC& targetString,
                                  const QxStringC* fieldString);
    int find(FindComparator comparator, int start, FytValue* target, FytValue* field, bool reverse) const;
    static int defaultFindComparator(FytValue* element, FytValue* target, const QxStringC& targetString,
                                     const QxStringC* fieldString);

    static void CleanNativeFunctions();
    static void ClearSortState();

    // Script methods: the array is `self`; argument i is the interpreter's stackAt(i).
    static FytValue* sMethod_concat(FytValue* self, int nArgs);
    static FytValue* sMethod_join(FytValue* self, int nArgs);
    static FytValue* sMethod_pop(FytValue* self, int nArgs);
    static FytValue* sMethod_push(FytValue* self, int nArgs);
    static FytValue* sMethod_shift(FytValue* self, int nArgs);
    static FytValue* sMethod_unshift(FytValue* self, int nArgs);
    static FytValue* sMethod_reverse(FytValue* self, int nArgs);
    static FytValue* sMethod_sort(FytValue* self, int nArgs);
    static FytValue* sMethod_splice(FytValue* self, int nArgs);
    static FytValue* sMethod_slice(FytValue* self, int nArgs);
    static FytValue* sMethod_sortOn(FytValue* self, int nArgs);

    // Grows the storage to hold at least n elements (at most kMaxElements).
    static constexpr int kMaxElements = 1 << 24;
    bool Reserve(int n);

    FytValue** mpValues;
    int mnCapacity;
    int mnLength;
};

static_assert(sizeof(FytArray) == 44, "array record");

extern FytValue* gpfnScriptSortFunctionFunction;
extern FytValue* gpfnScriptSortFunctionContext;
// The field name of sortOn.
extern QxStringC strFieldName;
