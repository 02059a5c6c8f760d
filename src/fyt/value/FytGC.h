// The mark-and-sweep collector over the collected-value pool, and the passes
// that replace or remove every reference to a value.
#pragma once

#include "fyt/value/FytValue.h"

class FytGC {
public:
    static void Initialize() {}
    // Frees the cycles and every collected value that no root reaches.
    static void CleanUnreachable();
    // Frees every collected value (update shutdown).
    static void CleanAll();
    static void ReplaceReferences(FytValue* pValue, FytValue* pNewObj, FytValue** pAllocatedValues,
                                  long nItemsInArray);
    static void sReferenceRegistrationCb(const FytValue* owner, FytValue*& ref, const char* name, long flag);
};

void RemoveReferences(FytValue** pAllocatedValues, long nItemsInArray);

extern FytValue* gpRefernceValue;
extern FytValue* gpRefernceValueReplace;
extern long pnRefCount;
extern long nTemp1;
extern long nTemp2;
extern int snUseNewWay;
