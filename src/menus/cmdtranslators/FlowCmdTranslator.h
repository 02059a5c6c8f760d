// The "Flow" script object: screen changes of the menu movies.
#pragma once

#include "menus/cmdtranslators/FytBaseCmdTranslator.h"

class FlowCmdTranslator : public FytBaseCmdTranslator {
public:
    FlowCmdTranslator() : FytBaseCmdTranslator("Flow") {}
    // Interim: the script methods come with the boot and main-menu flows.
    void Initialize() override {}

    // Not seen by scripts: the root movie's "gblGotoScreen" with the screen
    // and an object whose "toPane" names the pane.
    static void ChangeFytScreen(const char* screen, const char* pane);
};
