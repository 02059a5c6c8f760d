// The "DPD" script object: each remote's on-screen pointer (its position,
// whether it shows and may interact, its icon and its scale).
#pragma once

#include "menus/cmdtranslators/FytBaseCmdTranslator.h"

struct FEMouse;

class DPDCmdTranslator : public FytBaseCmdTranslator {
public:
    static constexpr int kNumRemotes = 4;
    // The pointer's scale at either end of the scripts' -1 to 1.
    static constexpr float kSmallestScale = 0.6f;
    static constexpr float kLargestScale = 1.6f;

    DPDCmdTranslator() : FytBaseCmdTranslator("DPD") {}
    void Initialize() override;

    // The remote's pointer record; null, reported, for a remote out of range.
    static FEMouse* Pointer(int remote);
    // "none" clears the icon; an unknown texture is refused. Either resets the scale.
    static void SetWiiCursorIcon(int remote, const char* texture);
    static void SetWiiCursorScale(int remote, float scale);

private:
#define DPD_SCRIPT_METHODS(X) \
    X(GetWiiDPDObject) X(SetWiiCursorEnabled) X(SetWiiCursorInteraction) X(SetWiiCursorIcon) X(SetWiiCursorScale)
#define DPD_DECLARE_METHOD(name)                     \
    static FytValue* sMethod_##name(FytValue*, int); \
    static inline FytNativeFunction* psMethod_##name = nullptr;
    DPD_SCRIPT_METHODS(DPD_DECLARE_METHOD)
#undef DPD_DECLARE_METHOD
};
