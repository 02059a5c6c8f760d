// The "Credits" script object: see CreditsCmdTranslator.h.
#include "menus/cmdtranslators/CreditsCmdTranslator.h"

#include "fyt/value/QxString.h"
#include "menus/common/FeCreditsScreen.h"

// Registers the two calls the credits movie uses: one prepares the credits screen's shared
// instance, the other pulls the next display line from it.
void CreditsCmdTranslator::Initialize()
{
    AddScriptMethod<&sMethod_GrabCredits>(psMethod_GrabCredits, "GrabCredits");
    AddScriptMethod<&sMethod_GetLine>(psMethod_GetLine, "GetLine");
}

FytValue* CreditsCmdTranslator::sMethod_GrabCredits(FytValue*, int)
{
    if (FeCreditsScreen::sInstance != nullptr) FeCreditsScreen::sInstance->Init();
    return GetUndefinedValue();
}

FytValue* CreditsCmdTranslator::sMethod_GetLine(FytValue*, int)
{
    FeCreditsString text;
    bool isTitle = false;
    bool multiline = false;
    // GetNextEntry fills all three values. Without a screen both flags stay false and the script
    // still receives an object, not undefined.
    if (FeCreditsScreen::sInstance != nullptr) FeCreditsScreen::sInstance->GetNextEntry(text, isTitle, multiline);
    FytValue* line = CreateNewFytObject(3);
    const QxStringC title("IsTitle"), spacing("UseMultilineSpacingY");
    SetVariable(line, &title, FytValueFactory::CreateBoolean(isTitle));
    AddReturnParam(line, "Text", text.c_str());
    SetVariable(line, &spacing, FytValueFactory::CreateBoolean(multiline));
    return line;
}
