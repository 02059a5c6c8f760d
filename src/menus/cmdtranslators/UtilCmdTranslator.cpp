// The Util translator over the language tables and the main-menu flow.
#include "menus/cmdtranslators/UtilCmdTranslator.h"

#include "core/Korb.hpp"
#include "core/hash/bStringHash.h"
#include "frontend/FETextFormat.h"
#include "frontend/flows/FEFytMainStateManager.h"
#include "frontend/fyt/FytIntegration.h"
#include "frontend/localization/Localization.h"
#include "fyt/value/FytValue.h"
#include "main/DebugHotKeys.h"

// Answers the script object's calls by turning script arguments into plain values, asking the
// localisation functions or the main-menu flow, and wrapping the result as a script value.
// Initialize binds the script names to the sMethod functions by expanding the method list, so a
// name added to that list needs a definition here. Functions that take arguments read them all,
// then test ArgumentsFailed and return undefined before acting on them. Nothing but the registered
// method pointers is kept between calls.
void UtilCmdTranslator::Initialize()
{
#define UTIL_REGISTER_METHOD(name) AddScriptMethod<&sMethod_##name>(psMethod_##name, #name);
    UTIL_SCRIPT_METHODS(UTIL_REGISTER_METHOD)
#undef UTIL_REGISTER_METHOD
}

FytShortString UtilCmdTranslator::GetLocalizedText(const char* key)
{
    // The "~" is dropped for the look-up alone: "~OK" is hashed as "OK", but a missing or empty
    // text gives back "~OK". The key must not be null, as its first character is read at once.
    const char* lookup = key[0] == '~' ? key + 1 : key;
    const char* text = GetLocalizedString(bStringHashUpper(lookup));
    return FytShortString(text != nullptr && text[0] != '\0' ? text : key);
}

FytShortString UtilCmdTranslator::GetLocalizedNumber(FytValue* value, bool currency)
{
    // The game's formatter: "$" asks it for the language's digit grouping.
    char number[kNumberBufferSize];
    // A null value, or one that is neither float nor integer, takes the second branch and prints
    // 0. A float amount of money gets two decimals, while an integer amount has none.
    if (value != nullptr && value->isFloat())
        LocalizeFloat(number, sizeof(number), currency ? "%$.2f" : "%$f", value->toFloat());
    else
        bSNPrintf(number, sizeof(number), "%$i", value != nullptr && value->isInteger() ? value->toInteger() : 0);
    if (!currency) return FytShortString(number);
    // The pattern is language data: applied by the text formatter, which
    // knows only "%s" and its like; a pattern it refuses leaves the bare amount.
    char money[kNumberBufferSize];
    const FETextArg amount = FETextArg::Text(number);
    const char* pattern = GetLocalizedString(kCurrencyPattern);
    return FytShortString(FEFormatText(money, sizeof(money), pattern, &amount, 1) ? money : number);
}

FytValue* UtilCmdTranslator::sMethod_Assert(FytValue*, int) { return GetUndefinedValue(); }

FytValue* UtilCmdTranslator::sMethod_AttractMode(FytValue*, int)
{
    if (FEFytMainStateManager* flow = FEFytMainStateManager::spInstance) flow->OnAttractMode();
    return GetUndefinedValue();
}

FytValue* UtilCmdTranslator::sMethod_LoadingScreen(FytValue*, int)
{
    const bool show = GetFytBool(GetFytValue(0), nullptr);
    // This test stands before Disable, because returning after it would leave the interface
    // disabled.
    if (ArgumentsFailed()) return GetUndefinedValue();
    FytIntegration* ui = FytIntegration::mFytIntegrationInst;
    if (ui != nullptr) ui->Disable();
    if (FEFytMainStateManager* flow = FEFytMainStateManager::spInstance) {
        if (show)
            flow->OnStartLoading();
        else
            flow->OnDismissLoading();
    }
    if (ui != nullptr) ui->Enable();
    return GetUndefinedValue();
}

FytValue* UtilCmdTranslator::sMethod_GetLocale(FytValue*, int)
{
    return FytValueFactory::CreateInteger(static_cast<int>(GetCurrentLanguage()));
}

FytValue* UtilCmdTranslator::sMethod_GetLocalizedText(FytValue*, int)
{
    const FytShortString key = GetFytString(0);
    if (ArgumentsFailed()) return GetUndefinedValue();
    return FytValueFactory::CreateString(GetLocalizedText(key.c_str()).c_str());
}

FytValue* UtilCmdTranslator::sMethod_GetLocalizedCurrency(FytValue*, int)
{
    // The raw value is passed on rather than a converted number, since GetLocalizedNumber picks
    // the float or integer format from its type.
    FytValue* value = GetFytValue(0);
    if (ArgumentsFailed()) return GetUndefinedValue();
    return FytValueFactory::CreateString(GetLocalizedNumber(value, true).c_str());
}

FytValue* UtilCmdTranslator::sMethod_GetLocalizedNumber(FytValue*, int)
{
    FytValue* value = GetFytValue(0);
    if (ArgumentsFailed()) return GetUndefinedValue();
    return FytValueFactory::CreateString(GetLocalizedNumber(value, false).c_str());
}

FytValue* UtilCmdTranslator::sMethod_GetLocalizedDate(FytValue*, int)
{
    // The day counts from 1 but the month from 0, so month 11 is the highest accepted and 12 is
    // refused.
    const int day = GetFytInt(0);
    const int month = GetFytInt(1);
    const int year = GetFytInt(2);
    if (ArgumentsFailed()) return GetUndefinedValue();
    // A date from a script: one that does not fit the language's format is refused.
    if (day < 1 || day > 31 || month < 0 || month > 11 || year < 0 || year > 9999) {
        ReportArgumentFault("Invalid date %d %d %d", day, month, year);
        return GetUndefinedValue();
    }
    // Starts empty, so the script gets an empty string if nothing is written.
    char date[32] = "";
    LocalizeDate(date, day, month, year);
    return FytValueFactory::CreateString(date);
}

FytValue* UtilCmdTranslator::sMethod_GetSafeZone(FytValue*, int)
{
    return FytValueFactory::CreateBoolean(WillDrawSafeZone());
}
