// The "Util" script object: localised texts, numbers, money and dates, the
// current language, the safe-zone switch, and the attract-mode and
// loading-screen hand-overs to the main-menu flow.
#pragma once

#include "menus/cmdtranslators/FytBaseCmdTranslator.h"

class UtilCmdTranslator : public FytBaseCmdTranslator {
public:
    // The language's money pattern: one "%s" for the amount.
    static constexpr unsigned int kCurrencyPattern = 0x57A44F92u;
    static constexpr int kNumberBufferSize = 256;

    UtilCmdTranslator() : FytBaseCmdTranslator("Util") {}
    void Initialize() override;

    // The text of a key ("~" before it is dropped for the look-up); the key
    // as given when the text is empty.
    static FytShortString GetLocalizedText(const char* key);
    // `value` as a number, or as money, of the current language: an integer
    // grouped, a float with the language's decimal sign, anything else as 0.
    static FytShortString GetLocalizedNumber(FytValue* value, bool currency);

private:
#define UTIL_SCRIPT_METHODS(X)                                                                            \
    X(Assert) X(AttractMode) X(LoadingScreen) X(GetLocale) X(GetLocalizedText) X(GetLocalizedCurrency) \
    X(GetLocalizedNumber) X(GetLocalizedDate) X(GetSafeZone)
#define UTIL_DECLARE_METHOD(name)                    \
    static FytValue* sMethod_##name(FytValue*, int); \
    static inline FytNativeFunction* psMethod_##name = nullptr;
    UTIL_SCRIPT_METHODS(UTIL_DECLARE_METHOD)
#undef UTIL_DECLARE_METHOD
};
