// The "Flow" script object: the movies' screen changes and the screen and
// button names they log to the developer console, and the game's own move
// of the UI to another screen.
#pragma once

#include "menus/cmdtranslators/FytBaseCmdTranslator.h"

class FlowCmdTranslator : public FytBaseCmdTranslator {
public:
    FlowCmdTranslator() : FytBaseCmdTranslator("Flow") {}
    void Initialize() override;

    // Not seen by scripts: the root movie's "gblGotoScreen" with the screen
    // and an object whose "toPane" names the pane.
    static void ChangeFytScreen(const char* screen, const char* pane);

private:
#define FLOW_SCRIPT_METHODS(X) \
    X(ScreenChange) X(LogCurrentScreen) X(LogCurrentHighlightedButton) X(PSAWarningScreenDisplayedTest)
#define FLOW_DECLARE_METHOD(name)                    \
    static FytValue* sMethod_##name(FytValue*, int); \
    static inline FytNativeFunction* psMethod_##name = nullptr;
    FLOW_SCRIPT_METHODS(FLOW_DECLARE_METHOD)
#undef FLOW_DECLARE_METHOD
};
