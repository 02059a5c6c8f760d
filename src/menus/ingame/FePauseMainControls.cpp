// The pause screen's controls page: which button does what on the pausing
// player's controller, in the standard or the drag race layout.
#include "core/Korb.hpp"
#include "core/hash/bStringHash.h"
#include "database/DALManager.h"
#include "frontend/feng/FEImage.h"
#include "frontend/feng/FEObject.h"
#include "frontend/localization/Localization.h"
#include "menus/ingame/FePauseMain.h"
#include "menus/ingame/InGameScreenUtil.h"

namespace {

constexpr int kControlsIdEventType = 3010;
constexpr int kControlsDragRace = 2;
constexpr int kControlsImages = 7;
constexpr int kControlsDragTexts = 4;  // "CTRL_BUTTON_TEXT_3" to "_6"

// By controller type: remote, remote in the wheel, nunchuk, classic, force-feedback wheel, pad. The
// force-feedback wheel has no layout; its type text and picture are named like the others'.
const char* const kControllerTypeNames[] = {"CTRL_WIIMOTE", "CTRL_WIIWHEEL", "CTRL_NUNCHUK",
                                            "CTRL_CLASSIC", "CTRL_WHEEL",    "CTRL_GC"};
constexpr int kNumControllerTypes = static_cast<int>(sizeof(kControllerTypeNames) / sizeof(kControllerTypeNames[0]));

// One controller's layout; a null entry leaves its object as it was.
struct ControlsLayout {
    int type;
    const char* steer;
    const char* images[kControlsImages];
    const char* texts[kControlsDragTexts];
};

// Each row's picture is the button the race's set for the controller binds
// to the row's action: steer, accelerate, brake, look back, nitrous, change
// camera, look around (standard) or the drag race's rows, which name their
// own actions from the fourth on. The remote on its own drives with the
// buttons it has in the wheel.
const ControlsLayout kStandardLayouts[] = {
    {0, "GAMEACTION_CTRL_WIIMOTE_STEER", {"STEER", "CIRCLE", "SQUARE", "DPAD_UP", "CROSS", "DPAD_DOWN", nullptr}, {}},
    {1, "GAMEACTION_CTRL_WIIWHEEL_STEER", {"STEER_WHEEL", "CIRCLE", "SQUARE", "DPAD_UP", "CROSS", "DPAD_DOWN", nullptr}, {}},
    {2, "GAMEACTION_CTRL_NUNCHUK_STEER", {"NUNCHUK_STICK", "TRIANGLE", "NUNCHUK_Z", "DPAD_UP", "CROSS", "CIRCLE", nullptr}, {}},
    {3, "GAMEACTION_CTRL_CLASSIC_STEER",
     {"CLASSIC_L_ANALOG", "CLASSIC_R", "CLASSIC_L", "DPAD_DOWN", "CLASSIC_X", "DPAD_LEFT", "CLASSIC_R_ANALOG"}, {}},
    {5, "GAMEACTION_CTRL_GC_STEER", {"CLASSIC_L_ANALOG", "GC_R", "GC_L", "DPAD_DOWN", "GC_A", "GC_Y", "GC_C"}, {}},
};

// The remote's minus button is drawn as "R2".
const ControlsLayout kDragLayouts[] = {
    {0, "GAMEACTION_DRAG_WIIMOTE_STEER", {"STEER", "CIRCLE", "SQUARE", "DPAD_DOWN", "SHAKE", "DPAD_UP", nullptr},
     {"CTRL_GAMEACTION_SHIFT_DOWN", "CTRL_GAMEACTION_SHIFT_NITRO", "CTRL_GAMEACTION_LOOKBACK", nullptr}},
    {1, "GAMEACTION_CTRL_WIIWHEEL_STEER", {"STEER_WHEEL", "CIRCLE", "SQUARE", "CROSS", "TRIANGLE", "R2", nullptr},
     {"CTRL_GAMEACTION_SHIFT_UP", "CTRL_GAMEACTION_NOS", "CTRL_GAMEACTION_SHIFT_DOWN", nullptr}},
    {2, "GAMEACTION_CTRL_NUNCHUK_STEER", {"NUNCHUK_STICK", "TRIANGLE", "NUNCHUK_Z", "CROSS", "NUNCHUK_C", "R2", nullptr},
     {"CTRL_GAMEACTION_SHIFT_UP", "CTRL_GAMEACTION_NOS", "CTRL_GAMEACTION_SHIFT_DOWN", nullptr}},
    {3, "GAMEACTION_CTRL_CLASSIC_STEER",
     {"CLASSIC_L_ANALOG", "CLASSIC_R", "CLASSIC_L", "CLASSIC_Y", "CLASSIC_X", "DPAD_UP", "DPAD_DOWN"},
     {"CTRL_GAMEACTION_SHIFT_UP", "CTRL_GAMEACTION_NOS", "CTRL_GAMEACTION_LOOKBACK", "CTRL_GAMEACTION_SHIFT_DOWN"}},
    {5, "GAMEACTION_CTRL_GC_STEER", {"CLASSIC_L_ANALOG", "GC_R", "GC_L", "GC_B", "GC_A", "DPAD_DOWN", "GC_Y"},
     {"CTRL_GAMEACTION_SHIFT_UP", "CTRL_GAMEACTION_NOS", "CTRL_GAMEACTION_LOOKBACK", "CTRL_GAMEACTION_SHIFT_DOWN"}},
};

template <size_t N>
const ControlsLayout* FindControlsLayout(const ControlsLayout (&layouts)[N], int type)
{
    for (const ControlsLayout& layout : layouts)
        if (layout.type == type) return &layout;
    return nullptr;
}

// A control label's text, by label name.
void SetControlLabel(const char* package, const char* object, const char* label)
{
    IngameUi::SetText(IngameUi::FindText(package, object), GetLocalizedString(bStringHashUpper(label)), 64);
}

void ShowControlsLayout(const char* package, const ControlsLayout& layout)
{
    SetControlLabel(package, "CTRL_BUTTON_TEXT_0", layout.steer);
    for (int i = 0; i < kControlsImages; ++i) {
        if (layout.images[i] == nullptr) continue;
        FEObject* image = IngameUi::Find(package, "CTRL_BUTTON_IMG_%u", static_cast<unsigned int>(i));
        FE::Image::SetTextureHash(FEObjectAs<FEImage>(image, FE_Image), bStringHash(layout.images[i]));
    }
    for (int i = 0; i < kControlsDragTexts; ++i) {
        if (layout.texts[i] == nullptr) continue;
        char name[32];
        bSNPrintf(name, sizeof(name), "CTRL_BUTTON_TEXT_%d", i + 3);
        SetControlLabel(package, name, layout.texts[i]);
    }
}

}  // namespace

void FePauseMain::DisplayControllerInfo(int type)
{
    if (type == mControlSelected) return;
    int event = 0;
    gTheDALManager.GetInt(kControlsIdEventType, event);
    const bool drag = event == kControlsDragRace;
    IngameUi::Run(PackageFilename, "CTRL_INFO_GROUP_6", type == 3 || type == 5 ? "SHOW" : "HIDE");

    const ControlsLayout* layout = drag ? FindControlsLayout(kDragLayouts, type) : FindControlsLayout(kStandardLayouts, type);
    if (layout != nullptr) ShowControlsLayout(PackageFilename, *layout);
    // No controller's set gives the nitrous to a shake: every one names its button.
    if (!drag) SetControlLabel(PackageFilename, "CTRL_BUTTON_TEXT_4", "CTRL_GAMEACTION_NOS");

    if (type >= 0 && type < kNumControllerTypes) {
        char label[64];
        bSNPrintf(label, sizeof(label), "%s%s", "COMMON_", kControllerTypeNames[type]);
        IngameUi::SetText(mCtrlText, GetLocalizedString(bStringHashUpper(label)), 64);
        IngameUi::SetTexture(IngameUi::Find(PackageFilename, "CONTROLLER_IMAGE"), kControllerTypeNames[type]);
    }
    FE::Object::SetScript(IngameUi::Find(PackageFilename, "CTRL_TYPE_CURRENT"), FE::String::HashString("CONTROLLER_%d", type), true);
    mControlSelected = type;
}
