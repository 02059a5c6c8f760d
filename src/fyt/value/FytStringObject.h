// A string made with `new String(...)`: an object that holds one string and
// answers the string's members before its own.
#pragma once

#include "fyt/value/FytObject.h"

class FytStringObject : public FytObject {
public:
    explicit FytStringObject(FytValue* string);
    ~FytStringObject() override {}

    FytValue* objectMemberLookup(FytValue* context, const QxStringC* name) const override;
    void DestroyGCPointers() override;
    void RegisterReferences() override;

    FytValue* mpString;  // one reference
};

// The string a string object holds, or null.
FytValue* FytStringObjectGetString(const FytValue* stringObject);
