// The Flow translator's screen change.
#include "menus/cmdtranslators/FlowCmdTranslator.h"

#include "fyt/FytHostCalls.h"
#include "fyt/value/QxString.h"

void FlowCmdTranslator::ChangeFytScreen(const char* screen, const char* pane)
{
    FytValue* options = CreateNewFytObject();
    AddReturnParam(options, "toPane", pane);
    FytCallFunctionOpti("gblGotoScreen", nullptr, 0, "_level0._root", 2,
                        FytValueFactory::CreateString(screen != nullptr ? screen : ""), options);
}
