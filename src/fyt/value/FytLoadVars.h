// LoadVars: an object whose variables are loaded from and sent to the host as
// URL-encoded text, synchronously.
#pragma once

#include "fyt/value/FytObject.h"

class FytLoadVars : public FytObject {
public:
    FytLoadVars();
    ~FytLoadVars() override {}

    FytValue* objectMemberLookup(FytValue* context, const QxStringC* name) const override;
    static void CleanNativeFunctions();

    static FytValue* sMethod_load(FytValue* self, int nArgs);
    static FytValue* sMethod_send(FytValue* self, int nArgs);
    static FytValue* sMethod_sendAndLoad(FytValue* self, int nArgs);
    static FytValue* sMethod_getBytesTotal(FytValue* self, int nArgs);
    static FytValue* sMethod_getBytesLoaded(FytValue* self, int nArgs);
    static FytValue* sMethod_toString(FytValue* self, int nArgs);

    static FytNativeFunction *psMethod_load, *psMethod_send, *psMethod_sendAndLoad, *psMethod_getBytesTotal,
        *psMethod_getBytesLoaded, *psMethod_toString;

    int iIsLoaded;
};

// Removes every variable of an object but __proto__ and prototype.
void FytRemoveVariables(FytValue* object);
// A new string of the object's variables, URL-encoded.
FytValue* FytVariablesAsText(FytValue* object);
