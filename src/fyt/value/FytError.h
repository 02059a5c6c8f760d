// Error objects: a message and a name beside the ordinary variables.
#pragma once

#include "fyt/value/FytObject.h"

class FytError : public FytObject {
public:
    FytError();
    explicit FytError(FytValue* message);
    ~FytError() override {}

    FytValue* objectMemberLookup(FytValue* context, const QxStringC* name) const override;
    int objectMemberSet(FytValue* context, const QxStringC* name, FytValue* value) override;
    void DestroyGCPointers() override;
    static void CleanNativeFunctions();

    static FytValue* sMethod_toString(FytValue* self, int nArgs);
    static FytNativeFunction* psMethod_toString;

    QxStringC msMessage;
    QxStringC msName;
};

// An error object's message.
void FytErrorMessage(const FytValue* error, QxStringC& out);
