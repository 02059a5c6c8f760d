// The thirteen script objects through which the menu movies call the game,
// created once and registered with the UI runtime under their scope names.
#pragma once

class FlowCmdTranslator;

class FECmdTranslatorMan {
public:
    // Creates and registers every translator, in a fixed order.
    FECmdTranslatorMan();
    // Frees only the manager: the translators stay with the runtime, whose
    // value pool they live in.
    virtual ~FECmdTranslatorMan() = default;
    FECmdTranslatorMan(const FECmdTranslatorMan&) = delete;
    FECmdTranslatorMan& operator=(const FECmdTranslatorMan&) = delete;

    FlowCmdTranslator* mFlowCmdTranslator = nullptr;
};
