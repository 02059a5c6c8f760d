// The controller loading screen: see LoadingControllerScreen.h.
#include "menus/loading/LoadingControllerScreen.h"

#include <new>

#include "core/Korb.hpp"
#include "core/hash/bStringHash.h"
#include "core/memory/MemCategory.h"
#include "core/memory/MemoryOperators.h"
#include "database/DALManager.h"
#include "frontend/FEButtonPrompts.h"
#include "frontend/FEManager.h"
#include "frontend/FEObjectHelpers.h"
#include "frontend/FEngInterfaces.h"
#include "frontend/cFEng.h"
#include "frontend/feng/FEHash.h"
#include "menus/FeControllerConfigScreenHelper.h"
#include "menus/loading/LoadingIds.h"
#include "platform/input/GameDevice.h"
#include "platform/input/IOModule.h"
#include "render/TexturePackLoader.h"

namespace {

// Shows the player's controller during loading, with the action bound to each button.
// InitLoadingControllerScreen must reserve the memory before CreateLoadingControllerScreen builds
// the screen in it. The constructor hides the picture group, fills in the labels and starts
// streaming two textures; once they are loaded, the callback shows the group. Each step finds the
// port and player afresh through FindShownPort, while the layout and the driving mode pass between
// the steps through the data manager.
constexpr unsigned long kCtrlTick = 0xC98356BAu;
constexpr unsigned long kCtrlButtonPressed = 0x0C407210u;
constexpr unsigned long kCtrlAccept = 0x406415E3u;
constexpr unsigned int kControllerImage = 0x54D20194u;
constexpr unsigned int kUnboundLabel = 0xF8B346AEu;
constexpr unsigned int kWheelDisabledLabel = 0xFB4E7DFDu;
constexpr unsigned int kNosLabel = 0xD8AF841Au;
constexpr unsigned int kShiftUpLabel = 0x5ea9f28du;
constexpr unsigned int kShiftDownLabel = 0xb0e77ea0u;
constexpr unsigned int kResetLabel = 0xC2E3E20Du;
constexpr int kNumButtons = 17;

// The port whose controller is shown, and its player.
struct ShownPort {
    int port;
    int player;
};

// With several local racers this is the port of player 0, otherwise the one last used in the front
// end. A port outside 0 to 11, such as -1, becomes 0, and the player is looked up from the
// corrected port, so the two belong together.
ShownPort FindShownPort()
{
    FEManager* fe = FEManager::mInstance;
    if (fe == nullptr) return {0, 0};
    const bool severalRacers = LoadingIds::ReadInt(LoadingIds::kNumLocalRacers) > 1;
    const signed char raw = severalRacers ? fe->GetPlayersJoystickPort(0) : fe->GetLastUsedFeJoyport();
    int port = raw;
    if (port < 0 || port > 11) port = 0;  // also no port at all
    return {port, fe->GetJoystickPortsPlayer(port)};
}

void CtrlRun(const char* package, unsigned int object, const char* script)
{
    FE::Object::SetScript(package, object, FEHashUpper(script), true);
}

void DoneLoadingControllerTextures(void* screen)
{
    LoadingControllerScreen* loading = static_cast<LoadingControllerScreen*>(screen);
    // Streaming may end after the screen has gone, so the pointer is used only if
    // MenuScreen::IsLive accepts it.
    if (loading != nullptr && MenuScreen::IsLive(loading)) loading->FinishLoadingControllerTextureCallback();
}

// The stored configuration for what is plugged into the remote.
int ConfigForTypeMask(int mask)
{
    if (mask == CTM_WII_NUNCHUCK || mask == CTM_WII_MPLS_NUNCHUCK) return 1;
    if (mask == CTM_WII_CLASSIC || mask == CTM_WII_MPLS_CLASSIC) return 2;
    // The masks are compared for equality, so any other combination gives layout 0.
    return 0;
}

int ControllerKindOn(int port)
{
    return FEManager::mInstance != nullptr ? FEManager::mInstance->GetPlayerControllerConfig(port) : 0;
}

// Decides only whether a bound label is dimmed. A failed read counts as 0, so the actions tested
// here are then dimmed, while all other labels count as available.
bool ActionAvailable(unsigned int label, int player)
{
    switch (label) {
    case kNosLabel: return LoadingIds::ReadInt(LoadingIds::kNosAllowed) != 0;
    case kShiftUpLabel:
    case kShiftDownLabel: return LoadingIds::ReadInt(LoadingIds::kTransmission, player) != 0;
    case kResetLabel: return LoadingIds::ReadInt(LoadingIds::kResetAllowed) != 0;
    default: return true;
    }
}

// Dims a label on both label sets of the wheel picture.
void DimWheelButton(const char* package, int button)
{
    char name[32];
    bSNPrintf(name, sizeof(name), "CButton_%d", button);
    FE::String::SetLanguageHash(package, FEHashUpper(name), kWheelDisabledLabel);
    CtrlRun(package, FEHashUpper(name), "DIM");
    bSNPrintf(name, sizeof(name), "G25_CBUTTON_%d", button);
    FE::String::SetLanguageHash(package, FEHashUpper(name), kWheelDisabledLabel);
    CtrlRun(package, FEHashUpper(name), "DIM");
}

}  // namespace

LoadingControllerScreen::LoadingControllerScreen(ScreenConstructorData* data) : LoadingScreenBase(data)
{
    StartLoadingStreamedTexture();
}

LoadingControllerScreen::~LoadingControllerScreen() { UnloadStreamedTexture(); }

void LoadingControllerScreen::NotificationMessage(unsigned long Message, FEObject* pObject, unsigned long Param1,
                                                  unsigned long Param2)
{
    MenuScreen::NotificationMessage(Message, pObject, Param1, Param2);
    if (Message == kCtrlTick)
        HandleMaybeAllowInput();
    else if (Message == kCtrlButtonPressed || Message == kCtrlAccept)
        HandleButtonPressed();
}

void LoadingControllerScreen::StartLoadingStreamedTexture()
{
    // The group stays hidden until FinishLoadingControllerTextureCallback shows it, so the picture
    // does not appear before its texture is loaded.
    CtrlRun(PackageFilename, FEHashUpper("GRP_ALL"), "HIDE");
    // Runs before the texture is chosen because it also stores the layout of the plugged-in
    // controller.
    SetupControllerConfigLabels();
    LoadControllerConfigTexture();
}

void LoadingControllerScreen::UnloadStreamedTexture()
{
    // An entry of 0 holds no texture and is skipped.
    for (unsigned int& texture : mControllerTexture)
        if (texture != 0) eUnloadStreamingTexture(&texture, 1);
}

void LoadingControllerScreen::SetupControllerConfigLabels()
{
    const char* package = PackageFilename;
    const bool career = LoadingIds::ReadInt(LoadingIds::kIsCareer) != 0;
    const bool freeRoam = LoadingIds::ReadInt(LoadingIds::kIsFreeRoam) != 0;
    const int racers = LoadingIds::ReadInt(LoadingIds::kNumLocalRacers);
    const ShownPort shown = FindShownPort();
    const JoystickPort port = static_cast<JoystickPort>(shown.port);
    mIsWheel = IsJoystickTypeWheel(port);
    if (!career && !freeRoam && cFEng::mInstance != nullptr)
        cFEng::mInstance->QueuePackageMessage(bStringHash("QUICKRACE"), package, nullptr);

    // The stored layout follows what is plugged in: a Nunchuk stores 1, a Classic Controller 2,
    // anything else 0. Without a device the earlier setting stays.
    if (InputDevice* device = IOModule::GetIOModule()->GetDevice(shown.port))
        gTheDALManager.SetInt(LoadingIds::kControllerConfig, ConfigForTypeMask(device->GetControllerTypeMask()), shown.player);
    int config = LoadingIds::ReadInt(LoadingIds::kControllerConfig, shown.player);
    // A layout of 2 becomes 0 here, while 0 and 1 pass unchanged. The stored value is corrected
    // along with the local one, because later steps read it again.
    if (mIsWheel && config > 1) {
        // A wheel steers with the stick or the wheel, never a pad layout.
        config = 0;
        gTheDALManager.SetInt(LoadingIds::kAnalogDriving, 1, shown.player);
        gTheDALManager.SetInt(LoadingIds::kControllerConfig, 0, shown.player);
    }

    for (int i = 0; i < kNumButtons; ++i) {
        char name[32];
        // The loop counts from 0 but the object names from 1, so i = 0 fills the objects numbered
        // 1 and i = 16 those numbered 17. The name buffer is used twice, so the text object must
        // be found before the button's name overwrites it.
        bSNPrintf(name, sizeof(name), FeControllerConfigScreenHelper::GetPlatCButtonLabel(0), i + 1);
        FEObject* text = FE::Object::FindObject(package, FEHashUpper(name));
        bSNPrintf(name, sizeof(name), FeControllerConfigScreenHelper::GetPlatButtonLabel(0), i + 1);
        const unsigned int buttonHash = FEHashUpper(name);
        FEObject* button = FE::Object::FindObject(package, buttonHash);
        // A result of 0 means that this layout binds nothing to the button.
        const unsigned int label = FindButtonNameHashForFEString(config, i, port);
        if (label != 0) {
            FE::Object::SetVisibility(text, true);
            FE::Object::SetVisibility(button, true);
            FE::String::SetLanguageHash(text, label);
            // An action that the event does not allow keeps its name and is only dimmed.
            FE::Object::SetScript(text, FEHashUpper(ActionAvailable(label, shown.player) ? "INIT" : "DIM"), true);
        } else {
            // For an unbound button the picture is dimmed as well, not just the text.
            FE::Object::SetScript(text, FEHashUpper("DIM"), true);
            FE::Object::SetScript(button, FEHashUpper("DIM"), true);
            FE::String::SetLanguageHash(text, kUnboundLabel);
        }
        // Set for bound and unbound buttons alike, by the button's position and not by its action.
        FE::Image::SetButtonTexture(FE::Image::FindImage(package, static_cast<int>(buttonHash)), FindButtonTextureForLanguage(i));
    }

    // Read only now, because the wheel correction above may have just switched it on.
    const bool analog = LoadingIds::ReadInt(LoadingIds::kAnalogDriving, shown.player) != 0;
    FEImage* dpad = FE::Image::FindImage(package, static_cast<int>(FEHashUpper("DPAD_UP")));
    // The image shows the control that is not used for driving: the D-pad while analog driving is
    // on, the left stick while it is off.
    if (analog)
        FE::Image::SetTextureHash(dpad, bStringHash("DPAD"));
    else
        FE::Image::SetButtonTexture(dpad, bStringHash("LEFT_ANALOG"));
    FeControllerConfigScreenHelper::SetupPlatSpecificLabels(package, ControllerKindOn(shown.port), analog, port);

    if (racers > 1) {
        CtrlRun(package, bStringHash("SINGLE_PLAYER"), "HIDE");
        if (mIsWheel) {
            DimWheelButton(package, 1);
            DimWheelButton(package, 3);
            // Besides buttons 1 and 3, the layout decides which further one is dimmed: 13 for
            // layout 0, 5 for layout 1.
            switch (LoadingIds::ReadInt(LoadingIds::kControllerConfig, shown.player)) {
            case 1:
            case 2:
            case 4: DimWheelButton(package, 5); break;
            case 3: DimWheelButton(package, 6); break;
            case 0: DimWheelButton(package, 13); break;
            default: break;
            }
            if (cFEng::mInstance != nullptr)
                cFEng::mInstance->QueuePackageMessage(bStringHash("STATE_INGAME"), package, nullptr);
            CtrlRun(package, FEHashUpper("GRP_DPAD"), "HIDE");
            CtrlRun(package, FEHashUpper("DPAD_WHEEL_FORCE"), "HIDE");
        }
    }
    ShowRaceSpecificDPADButtons();
}

void LoadingControllerScreen::LoadControllerConfigTexture()
{
    mControllerTexture[0] = mControllerTexture[1] = 0;
    const ShownPort shown = FindShownPort();
    mIsWheel = IsJoystickTypeWheel(static_cast<JoystickPort>(shown.port));
    mIsG25Wheel = false;
    if (cFEng::mInstance != nullptr) cFEng::mInstance->QueuePackageMessage(FEHashUpper("SHOW_ALTERNATE_WHEEL"), nullptr, nullptr);
    mControllerTexture[0] = FeControllerConfigScreenHelper::CalcControllerTextureToLoad(shown.player, shown.port);
    mControllerTexture[1] = bStringHash("SPLASH_SCREEN_WS_3");
    // The images get their texture hashes before the textures are loaded, which does not show
    // because the group is still hidden.
    FE::Image::SetTextureHash(PackageFilename, kControllerImage, mControllerTexture[0]);
    for (const char* image : {"1", "2", "3", "4"})
        FE::Image::SetTextureHash(PackageFilename, FEHash(image), mControllerTexture[1]);
    // Passing this lets the callback find its screen again. The two hashes stay in the member
    // array, from which UnloadStreamedTexture later releases them.
    eLoadStreamingTexture(mControllerTexture, 2, DoneLoadingControllerTextures, this, _kCategoryIndex_FE, 0);
}

void LoadingControllerScreen::FinishLoadingControllerTextureCallback()
{
    // Looked up again, since the port in use may have changed while the textures were streaming.
    const ShownPort shown = FindShownPort();
    CtrlRun(PackageFilename, bStringHash("GRP_ALL"), "SHOW");
    // Repeats the closing calls of SetupControllerConfigLabels, now with the group shown and the
    // driving mode read afresh.
    FeControllerConfigScreenHelper::SetupPlatSpecificLabels(
        PackageFilename, ControllerKindOn(shown.port), LoadingIds::ReadInt(LoadingIds::kAnalogDriving, shown.player) != 0,
        static_cast<JoystickPort>(shown.port));
    ShowRaceSpecificDPADButtons();
}

// Reserves raw memory only; no screen is constructed yet. If a block is already held, the call
// keeps it and returns, so the pointer to it is not lost.
void LoadingControllerScreen::InitLoadingControllerScreen()
{
    bAssertMsg(mLoadingControllerScreenPtr == nullptr, "mLoadingControllerScreenPtr == NULL");
    if (mLoadingControllerScreenPtr != nullptr) return;
    mLoadingControllerScreenPtr =
        operator new(sizeof(LoadingControllerScreen), kMemCategory_FE, "LoadingControllerScreen", MEM_TEMP);
}

// Gives null when InitLoadingControllerScreen has not reserved the memory, so the caller must be
// ready for no screen.
MenuScreen* CreateLoadingControllerScreen(ScreenConstructorData* data)
{
    if (LoadingControllerScreen::mLoadingControllerScreenPtr == nullptr) return nullptr;
    // Placement new builds the screen inside the reserved block and allocates nothing, so the
    // block can hold only one such screen at a time.
    return new (LoadingControllerScreen::mLoadingControllerScreenPtr) LoadingControllerScreen(data);
}
