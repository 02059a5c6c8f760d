// The "Credits" script object: feeds the credits movie line by line from
// the credits text source.
#pragma once

#include "menus/cmdtranslators/FytBaseCmdTranslator.h"

class CreditsCmdTranslator : public FytBaseCmdTranslator {
public:
    CreditsCmdTranslator() : FytBaseCmdTranslator("Credits") {}
    void Initialize() override;

    // "GrabCredits"(): reads the credits file the first time.
    static FytValue* sMethod_GrabCredits(FytValue* self, int numArguments);
    // "GetLine"(): {"IsTitle", "Text", "UseMultilineSpacingY"} of the next display line.
    static FytValue* sMethod_GetLine(FytValue* self, int numArguments);

    static inline FytNativeFunction* psMethod_GrabCredits = nullptr;
    static inline FytNativeFunction* psMethod_GetLine = nullptr;
};
