// The Flow translator's screen changes and console logging.
#include "menus/cmdtranslators/FlowCmdTranslator.h"

#include "devlink/MoskInterface.h"
#include "devlink/ZYLExtension.h"
#include "frontend/fyt/FytIntegration.h"
#include "fyt/FytHostCalls.h"
#include "fyt/value/FytValue.h"
#include "fyt/value/QxString.h"

// Links the movies and the game in both directions: scripts call in through the methods registered
// here, and ChangeFytScreen calls out to the root movie. Names to be logged are sent on only while
// the console link is connected. The handlers run inside the base's guard, which is what lets them
// ask ArgumentsFailed about their own call.
void FlowCmdTranslator::Initialize()
{
#define FLOW_REGISTER_METHOD(name) AddScriptMethod<&sMethod_##name>(psMethod_##name, #name);
    FLOW_SCRIPT_METHODS(FLOW_REGISTER_METHOD)
#undef FLOW_REGISTER_METHOD
}

void FlowCmdTranslator::ChangeFytScreen(const char* screen, const char* pane)
{
    FytValue* options = CreateNewFytObject();
    AddReturnParam(options, "toPane", pane);
    // A null screen goes out as an empty string, as AddReturnParam does for a null pane.
    FytCallFunctionOpti("gblGotoScreen", nullptr, 0, "_level0._root", 2,
                        FytValueFactory::CreateString(screen != nullptr ? screen : ""), options);
}

FytValue* FlowCmdTranslator::sMethod_ScreenChange(FytValue*, int)
{
    // The screen left behind is garbage now: collect it on the next update.
    if (FytIntegration* ui = FytIntegration::mFytIntegrationInst) ui->mRequestedGC = true;
    return GetUndefinedValue();
}

FytValue* FlowCmdTranslator::sMethod_LogCurrentScreen(FytValue*, int)
{
    const FytShortString name = GetFytString(0);
    // A failed read yields an empty name, which must not be logged as a screen.
    if (!ArgumentsFailed() && Mosk::MoskInterface::IsConnected()) Mosk::ZYLExtension::LogScreenName(name.c_str(), 0);
    return GetUndefinedValue();
}

FytValue* FlowCmdTranslator::sMethod_LogCurrentHighlightedButton(FytValue*, int)
{
    const FytShortString name = GetFytString(0);
    if (!ArgumentsFailed() && Mosk::MoskInterface::IsConnected()) Mosk::ZYLExtension::LogButtonName(name.c_str());
    return GetUndefinedValue();
}

FytValue* FlowCmdTranslator::sMethod_PSAWarningScreenDisplayedTest(FytValue*, int)
{
    // The notice screen shows once a run.
    static int sShow = 1;
    FytValue* result = CreateNewFytObject();
    const QxStringC key("show");
    SetVariable(result, &key, FytValueFactory::CreateInteger(sShow));
    // Cleared only after its value went into the result: the first call answers show = 1, later
    // ones 0.
    sShow = 0;
    return result;
}
