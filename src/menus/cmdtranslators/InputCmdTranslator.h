// The "Input" script object: which controller port each player uses, which
// ports are required, the controller scheme, the connected controllers and
// the controller detection screen, and the controller configuration screen
// that the options open.
#pragma once

#include "menus/cmdtranslators/FytBaseCmdTranslator.h"

class InputCmdTranslator : public FytBaseCmdTranslator {
public:
    InputCmdTranslator() : FytBaseCmdTranslator("Input") {}
    void Initialize() override;

    // Player -1: every port.
    static void SetControllerRequired(int player, bool required);
    // The player's required flag goes with it to the new port.
    static void SetControllerPort(int player, int port);
    // Only while the main-menu flow detects controllers.
    static void ClearAllPlayerControllerPort();
    // Ports 1 to 11 with a controller plugged in or required.
    static int GetNumOfConnectedController();

private:
#define INPUT_SCRIPT_METHODS(X)                                                                           \
    X(SetControllerRequired) X(GetControllerActiveState) X(GetControllerScheme) X(GetControllerPort)     \
    X(SetControllerPort) X(SetDetectionMode) X(ClearAllPlayerControllerPort) X(GetNumOfConnectedController) \
    X(SetWiiMoteScheme) X(GetControllerOfHighlightEvent) X(ShowControllerConfig)
#define INPUT_DECLARE_METHOD(name)                   \
    static FytValue* sMethod_##name(FytValue*, int); \
    static inline FytNativeFunction* psMethod_##name = nullptr;
    INPUT_SCRIPT_METHODS(INPUT_DECLARE_METHOD)
#undef INPUT_DECLARE_METHOD
};
