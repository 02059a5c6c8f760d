// Script string values and the members of the script String object.
#pragma once

#include "fyt/value/FytObject.h"
#include "fyt/value/QxString.h"

// Reference counting alone decides when a string goes, since the collector does not visit this
// branch of the value classes.
class FytString : public FytValueNoGC {
public:
    explicit FytString(const char* text);
    ~FytString() override {}

    static FytValue* Create(const char* text);
    static FytValue* Create() { return Create(""); }
    void cpy(const QxStringC* s) { str = *s; }
    void cpy(const char* text) { str = text; }
    void cat(const char* text) { str += text; }
    // Puts the value on the free list, keeping a small buffer for reuse.
    void Destroy();
    // Both deletion routes of the base lead to Destroy, so a string whose count reaches zero is
    // recycled rather than passed to the base's delete.
    void DeleteThis() override { Destroy(); }
    void ForceDelete() override { Destroy(); }
    // A null result matters to FytStringObject: it takes null as "not a string member" and goes on
    // to its own object members.
    FytValue* objectMemberLookup(FytValue* pContext, const QxStringC* pName) const override;

    static void CleanNativeFunctions();

    static FytValue* sMethod_charAt(FytValue* self, int nArgs);
    static FytValue* sMethod_charCodeAt(FytValue* self, int nArgs);
    static FytValue* sMethod_concat(FytValue* self, int nArgs);
    static FytValue* sMethod_fromCharCode(FytValue* self, int nArgs);
    static FytValue* sMethod_indexOf(FytValue* self, int nArgs);
    static FytValue* sMethod_lastIndexOf(FytValue* self, int nArgs);
    static FytValue* sMethod_slice(FytValue* self, int nArgs);
    static FytValue* sMethod_split(FytValue* self, int nArgs);
    static FytValue* sMethod_substr(FytValue* self, int nArgs);
    static FytValue* sMethod_substring(FytValue* self, int nArgs);
    static FytValue* sMethod_toLowerCase(FytValue* self, int nArgs);
    static FytValue* sMethod_toUpperCase(FytValue* self, int nArgs);

    // These slots are static, one for each sMethod_ function above, so they add nothing to the
    // size of a string.
    static FytNativeFunction* psMethod_charAt;
    static FytNativeFunction* psMethod_charCodeAt;
    static FytNativeFunction* psMethod_concat;
    static FytNativeFunction* psMethod_fromCharCode;
    static FytNativeFunction* psMethod_indexOf;
    static FytNativeFunction* psMethod_lastIndexOf;
    static FytNativeFunction* psMethod_slice;
    static FytNativeFunction* psMethod_split;
    static FytNativeFunction* psMethod_substr;
    static FytNativeFunction* psMethod_substring;
    static FytNativeFunction* psMethod_toLowerCase;
    static FytNativeFunction* psMethod_toUpperCase;

    QxStringC str;
    // One link serves both lists, so a string has to leave its bucket chain before it can go on
    // the free list.
    FytString* mpNext;  // bucket chain of the string pool, or the free list
};

// With 4-byte pointers: 8 bytes of base (table pointer and header word), 4 for str and 4 for
// mpNext.
static_assert(sizeof(FytString) == 16, "string value");

// A new string value holding that text.
FytValue* FytStringFromText(const QxStringC& text);
