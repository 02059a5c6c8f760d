// The controller configuration screen: see FeControllerConfig.h.
#include "menus/common/FeControllerConfig.h"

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
#include "frontend/cFEngRender.h"
#include "frontend/feng/FEHash.h"
#include "frontend/feng/FEImage.h"
#include "frontend/feng/FEPackage.h"
#include "main/GameFlowManager.h"
#include "menus/FeControllerConfigScreenHelper.h"
#include "menus/MenuMessages.h"
#include "platform/input/IOModule.h"
#include "render/TexturePackLoader.h"

namespace {
// Shows a picture of the player's controller with the action of each button, and lets the player
// change vibration and sensitivity. Setup builds the option rows for the controller kind, then
// SetupControllerConfig picks the picture, starts streaming it and fills the button rows. Input is
// ignored until the streaming callback arrives, rebinds the images and clears mIsLoadingImage. The
// options live in gTheDALManager, where the screen and its toggles read them afresh instead of
// keeping copies. Switching player runs Setup again on the same screen.
constexpr int kIdLocalRacers = 3009;
constexpr int kIdFreeRoam = 3032;
constexpr int kIdVibration = 5027;
constexpr int kIdAnalogDriving = 5030;
constexpr int kIdSensitivity = 5032;
constexpr int kIdControllerConfig = 5033;

constexpr unsigned int kSetupAgain = 0x062DAEEBu;
constexpr unsigned int kPlayerTitle = 0x53BF826Du;
constexpr unsigned int kPlayerTitleLabel = 0x7B070984u;
constexpr unsigned int kResetPrompt = 0x5784EFEAu;
constexpr unsigned int kWheelPicture = 0x54D20194u;
constexpr unsigned int kUnusableLabel = 0xFB4E7DFDu;
constexpr unsigned int kNoActionLabel = 0xF8B346AEu;
constexpr unsigned int kVibrationTitle = 0xA7B69651u;
constexpr unsigned int kSensitivityTitle = 0xC788CCB2u;
constexpr unsigned int kEmptyTitle = 0x2CEB9CE1u;
constexpr unsigned int kOn = 0x417B2604u;
constexpr unsigned int kOff = 0x70DFE5C2u;
constexpr unsigned int kSensitivityLabels[3] = {0xCCEECDA2u, 0xCCEECDA3u, 0xCCEECDA4u};
constexpr unsigned int kMissingLabel = 0x881F8EFAu;
constexpr int kTextureCategory = 14;
constexpr int kNumPorts = 12;
constexpr int kMaxPlayers = 4;

int ConfigInt(int id, int player)
{
    // Starts at 0, so a setting that GetInt leaves unwritten reads as 0. The racer count and the
    // free roam flag are read with player -1, the other options with a player index.
    int value = 0;
    gTheDALManager.GetInt(id, value, player);
    return value;
}

int PortType(int port)
{
    // Without a manager the result is 0, which Setup treats as a remote.
    return FEManager::mInstance != nullptr ? static_cast<int>(FEManager::mInstance->GetPlayerControllerConfig(port)) : 0;
}

bool IsWheelPort(int port) { return IsJoystickTypeWheel(static_cast<JoystickPort>(port)); }

unsigned int ObjectHash(const char* format, int number)
{
    char name[32];
    FE::String::SNPrintf(name, sizeof(name), format, number);
    return FEHashUpper(name);
}

void MyFinishLoadingControllerTextureCallbackBridge(void* screen)
{
    // The load can finish after the screen has gone, so IsLive is asked before the pointer is
    // used. The cast matches the `this` that LoadControllerConfig hands over.
    FeControllerConfig* config = static_cast<FeControllerConfig*>(screen);
    if (config != nullptr && MenuScreen::IsLive(config)) config->FinishedLoadingTexture_Callback();
}

// The picture callouts by controller kind; kind 1 (a remote in a wheel) keeps them.
constexpr int kNumCallouts = 11;
// Index i here pairs with textures[i] in each Callouts entry, so the orders must stay in step: for
// kind 5, FE_BUTTON_CROSS at index 0 gets GC_A. The two _B images repeat the R1 and L1 textures.
const char* const kCalloutImages[kNumCallouts] = {
    "FE_BUTTON_CROSS", "FE_BUTTON_TRIANGLE",     "FE_BUTTON_CIRCLE", "FE_BUTTON_SQUARE", "FE_BUTTON_R1",  "FE_BUTTON_R2",
    "FE_BUTTON_L1",    "FE_BUTTON_RIGHT_ANALOG", "FE_BUTTON_START",  "FE_BUTTON_R1_B",   "FE_BUTTON_L1_B"};
struct Callouts {
    int kind;
    const char* message;
    const char* textures[kNumCallouts];
};
const Callouts kCallouts[] = {
    {0, "SHOW_WIIMOTE", {"CIRCLE", "SQUARE", "CROSS", "TRIANGLE", "R1", "R2", "L1", "RIGHT_ANALOG", "START", "R1", "L1"}},
    {2, "SHOW_NUNCHUCK", {"CROSS", "TRIANGLE", "CIRCLE", "SQUARE", "R1", "R2", "L1", "RIGHT_ANALOG", "START", "R1", "L1"}},
    {3, "SHOW_CLASSIC",
     {"CLASSIC_A", "CLASSIC_B", "CLASSIC_X", "CLASSIC_Y", "CLASSIC_R", "CLASSIC_MINUS", "CLASSIC_L", "CLASSIC_R_ANALOG",
      "CLASSIC_PLUS", "CLASSIC_R", "CLASSIC_L"}},
    {4, "SHOW_WHEEL", {"CROSS", "WHEEL_B", "CIRCLE", "SQUARE", "R1", "R2", "L1", "RIGHT_ANALOG", "START", "R1", "L1"}},
    {5, "SHOW_GAMECUBE", {"GC_A", "GC_B", "GC_X", "GC_Y", "GC_R", "GC_Z", "GC_L", "GC_C", "GC_START", "GC_R", "GC_L"}},
};
}  // namespace

FeControllerConfig::FeControllerConfig(ScreenConstructorData* sd) : ArrayWidgetMenu(sd, 3)
{
    mCurrentPlayerToEditFor = 0;
    mIsLoadingImage = false;
    // The screen's picture and labels change under it: render every frame.
    RenderFEngCached = false;
    mInstance = this;
    if (const FEManager* fe = FEManager::mInstance) {
        mCurrentPortToEditFor = fe->GetLastUsedFeJoyport();
        mCurrentConfig = PortType(mCurrentPortToEditFor);
        // A port without a player in 0 to 3 falls back to player 0, so the per-player options are
        // read with a valid index.
        const int player = fe->GetJoystickPortsPlayer(mCurrentPortToEditFor);
        mCurrentPlayerToEditFor = player >= 0 && player < kMaxPlayers ? player : 0;
    }
    for (int p = 0; p < 2; ++p) mIsWheelConnected[p] = IsWheelPort(GetResolvedJoystickPortForPlayer(p));
    Setup();
}

FeControllerConfig::~FeControllerConfig()
{
    RenderFEngCached = true;
    mInstance = nullptr;
    // The streaming is waited for before the texture is unloaded. Unloading first could release a
    // picture that is still being loaded.
    eWaitForStreamingTexturePackLoading(nullptr);
    UnloadControllerConfig();
}

MenuScreen* CreateFeControllerConfig(ScreenConstructorData* sd)
{
    return new (kMemCategory_FE, "FeControllerConfig", 0) FeControllerConfig(sd);
}

FeControllerConfig* FeControllerConfig::Get()
{
    bAssert(mInstance);
    return mInstance;
}

int FeControllerConfig::NumLocalRacers() const { return ConfigInt(kIdLocalRacers, -1); }

int FeControllerConfig::EditedPort() const
{
    // With one racer the port that opened the screen counts, whichever port that player is
    // assigned. With more, the port follows the edited player.
    return NumLocalRacers() == 1 ? mCurrentPortToEditFor : GetResolvedJoystickPortForPlayer(mCurrentPlayerToEditFor);
}

int FeControllerConfig::GetResolvedJoystickPortForPlayer(int player) const
{
    // Turns the two special values into real ports: 12, one past the last port, becomes 0, and -1
    // becomes 1. A missing manager also gives -1 and so port 1.
    const int port = FEManager::mInstance != nullptr ? FEManager::mInstance->GetPlayersJoystickPort(player) : -1;
    if (port == kNumPorts) return 0;
    if (port == -1) return 1;
    return port;
}

void FeControllerConfig::Setup()
{
    // Setup runs again on each player switch and on kSetupAgain, so the old rows must go first or
    // the toggles would pile up.
    ClearData();
    const char* package = PackageFilename;
    const int n = NumLocalRacers();
    const int port = EditedPort();
    // Has to be set before SetupControllerConfig, because LoadControllerConfig reads it to decide
    // whether the wheel picture gets the texture.
    mIsWheel = IsWheelPort(port);
    mIsOtherWheelModel = false;

    if (TheGameFlowManager.GetState() == GAMEFLOW_STATE_RACING && ConfigInt(kIdFreeRoam, -1) == 0 && cFEng::mInstance != nullptr)
        cFEng::mInstance->QueuePackageMessage(FEHashUpper("STATE_INGAME"), package, nullptr);

    const int type = PortType(port);
    const bool remote = type == 0 || type == 1;
    // Kinds 0 and 1 get vibration and sensitivity, and kind 4 vibration alone. The rest get an
    // EmptyToggle, so the menu always has a row for SetInitialPosition to select.
    if (remote || type == 4) {
        AddToggleOption(new (kMemCategory_FE, "VibrationToggle", 0) VibrationToggle(*this));
        if (remote) AddToggleOption(new (kMemCategory_FE, "SensitivityToggle", 0) SensitivityToggle(*this));
    } else {
        AddToggleOption(new (kMemCategory_FE, "EmptyToggle", 0) EmptyToggle(*this));
    }
    if (FEObject* triangle = FE::Object::FindObject(package, FEHashUpper("HELP_BUTTON_TRIANGLE")))
        FE::Object::SetScript(triangle, FEHashUpper(remote || type == 4 ? "INIT" : "HIDE"), true);

    const bool frontEnd = TheGameFlowManager.GetState() == GAMEFLOW_STATE_IN_FRONTEND;
    FE::Object::SetScript(package, FEHashUpper(frontEnd ? "FE_SHOW_GROUP" : "INGAME_SHOW_GROUP"), FEHashUpper("SHOW"), true);
    FE::Object::SetInvisible(package, FEHashUpper(frontEnd ? "INGAME_SHOW_GROUP" : "FE_SHOW_GROUP"));

    SetInitialPosition(0, -1);
    SetupControllerConfig();

    if (n != 1) {
        FE::Object::SetScript(package, FEHashUpper("SINGLE_PLAYER"), FEHashUpper("HIDE"), true);
        // Comes after SetupControllerConfig, which sets the label and script of each button row
        // and could otherwise undo the dimming.
        if (IsWheelPort(port)) DimWheelRows(mCurrentPlayerToEditFor);
    }

    const int analog = ConfigInt(kIdAnalogDriving, mCurrentPlayerToEditFor);
    FeControllerConfigScreenHelper::SetupPlatSpecificLabels(package, type, analog != 0, static_cast<JoystickPort>(port));
    RefreshButtonCalloutTextures();
    ShowRaceSpecificDPADButtons();
}

void FeControllerConfig::DimWheelRows(int player)
{
    const char* package = PackageFilename;
    auto dim = [package](unsigned int label, unsigned int companion) {
        for (unsigned int hash : {label, companion}) {
            FE::String::SetLanguageHash(package, hash, kUnusableLabel);
            FE::Object::SetScript(package, hash, FEHashUpper("DIM"), true);
        }
    };
    // The rows a wheel cannot use.
    dim(ObjectHash("CButton_%d", 1), 0x326FB27Bu);
    dim(ObjectHash("CButton_%d", 3), 0x326FB27Du);
    // One more row depends on the button configuration: configuration 0 dims rows 1, 3 and 13,
    // while configuration 1 dims 1, 3 and 5.
    switch (ConfigInt(kIdControllerConfig, player)) {
    case 1:
    case 2:
    case 4: dim(ObjectHash("CButton_%d", 5), 0x326FB27Fu); break;
    case 3: dim(ObjectHash("CButton_%d", 6), 0x326FB280u); break;
    case 0: dim(ObjectHash("CButton_%d", 13), 0x8066020Eu); break;
    default: break;
    }
}

void FeControllerConfig::SetupControllerConfig()
{
    const char* package = PackageFilename;
    const int player = mCurrentPlayerToEditFor;
    // The title hashes of the four players are consecutive, so player 2 gets kPlayerTitleLabel +
    // 2.
    if (player >= 0 && player < kMaxPlayers) FE::String::SetLanguageHash(package, kPlayerTitle, kPlayerTitleLabel + player);
    int port = GetResolvedJoystickPortForPlayer(player);
    if (NumLocalRacers() == 1) {
        FE::Object::SetInvisible(package, kPlayerTitle);
        port = mCurrentPortToEditFor;
    }

    const unsigned int picture = FeControllerConfigScreenHelper::CalcControllerTextureToLoad(player, port);
    // Players whose controllers share a picture switch without a reload, and input is not blocked.
    // Otherwise the old texture is unloaded first, while mControllerTexture still holds its hash.
    if (picture != mControllerTexture) {
        UnloadControllerConfig();
        mControllerTexture = picture;
        LoadControllerConfig();
    }

    const int type = PortType(port);
    mShowResetToDefaults = type != 3 && type != 4;
    // A wheel drives with the first configuration and analog steering.
    if (IsWheelPort(port) && ConfigInt(kIdControllerConfig, player) > 1) {
        // Only configurations above 1 are replaced: 3 becomes 0 with analog steering on, while 0
        // and 1 stay as stored. This must precede the read below, or the rows would show the old
        // configuration.
        gTheDALManager.SetInt(kIdAnalogDriving, 1, player);
        gTheDALManager.SetInt(kIdControllerConfig, 0, player);
    }

    const int configuration = ConfigInt(kIdControllerConfig, player);
    for (int i = 0; i < kNumButtonRows; ++i) {
        // Rows count from 0 but the object names from 1, so row 0 uses number 1. A row whose
        // action hash is 0 is dimmed and gets the no-action label.
        const unsigned int label = ObjectHash(FeControllerConfigScreenHelper::GetPlatCButtonLabel(i), i + 1);
        const unsigned int icon = ObjectHash(FeControllerConfigScreenHelper::GetPlatButtonLabel(i), i + 1);
        const unsigned int action = FindButtonNameHashForFEString(configuration, i, static_cast<JoystickPort>(port));
        const unsigned int script = FEHashUpper(action != 0 ? "INIT" : "DIM");
        FE::Object::SetScript(package, label, script, true);
        FE::Object::SetScript(package, icon, script, true);
        FE::String::SetLanguageHash(package, label, action != 0 ? action : kNoActionLabel);
        if (FE::Object::FindObject(package, icon) != nullptr) FE::Image::SetTextureHash(package, icon, FindButtonTextureForLanguage(i));
    }

    FE::Object::SetVisibility(FE::Object::FindObject(package, kResetPrompt), mShowResetToDefaults);
    RefreshHeader();
    ShowRaceSpecificDPADButtons();
}

void FeControllerConfig::LoadControllerConfig()
{
    // Set before the load starts. If the callback ran before eLoadStreamingTexture returned,
    // setting the flag afterwards would leave input blocked.
    mIsLoadingImage = true;
    if (mIsWheel) FE::Image::SetTextureHash(PackageFilename, kWheelPicture, mControllerTexture);
    eLoadStreamingTexture(&mControllerTexture, 1, MyFinishLoadingControllerTextureCallbackBridge, this,
                          static_cast<eMemCategoryIndex>(kTextureCategory), 0);
}

void FeControllerConfig::UnloadControllerConfig()
{
    // A hash of 0 means no picture was chosen. The hash is not cleared here: SetupControllerConfig
    // overwrites it next, and the destructor has no more use for it.
    if (mControllerTexture != 0) eUnloadStreamingTexture(&mControllerTexture, 1);
}

void FeControllerConfig::FinishedLoadingTexture_Callback()
{
    ShowControllerConfig();
    mIsLoadingImage = false;
    const int port = EditedPort();
    const int analog = ConfigInt(kIdAnalogDriving, mCurrentPlayerToEditFor);
    FeControllerConfigScreenHelper::SetupPlatSpecificLabels(PackageFilename, PortType(port), analog != 0,
                                                            static_cast<JoystickPort>(port));
    ShowRaceSpecificDPADButtons();
}

void FeControllerConfig::ShowControllerConfig()
{
    bAssert(mControllerTexture);
    // An image takes its texture when it is first drawn: the package's
    // pictures of this controller, drawn while it streamed, take it now.
    struct Rebind : FEObjectCallback {
        unsigned int texture;
        bool Callback(FEObject* object) override
        {
            // Images with another handle are left alone, so the button icons keep their textures.
            if (FEImage* image = FEObjectAs<FEImage>(object, FE_Image); image != nullptr && image->Handle == texture) {
                image->setHandle(texture);
                image->Flags |= FF_ForceUpdate | FF_RenderDirty;
            }
            return true;
        }
    } rebind;
    rebind.texture = mControllerTexture;
    if (cFEng::mInstance != nullptr)
        if (FEPackage* package = cFEng::mInstance->FindPackage(PackageFilename)) package->ForAllObjects(rebind);
}

// Messages that arrive during loading are dropped, not kept for later, and the base class does not
// see them either. Afterwards the base class also gets the messages handled here.
void FeControllerConfig::NotificationMessage(unsigned long Message, FEObject* pObject, unsigned long Param1, unsigned long Param2)
{
    // Nothing moves until the picture is up.
    if (mIsLoadingImage) return;
    if (Message == kSetupAgain) Setup();
    if (Message == FEHash("PAD_LTRIGGER")) TogglePrevPlayer();
    if (Message == FEHash("PAD_RTRIGGER")) ToggleNextPlayer();
    ArrayWidgetMenu::NotificationMessage(Message, pObject, Param1, Param2);
}

void FeControllerConfig::ToggleNextPlayer()
{
    const int n = NumLocalRacers();
    // Wraps after the last racer: with two racers, 0 goes to 1 and 1 back to 0.
    mCurrentPlayerToEditFor = mCurrentPlayerToEditFor + 1 < n ? mCurrentPlayerToEditFor + 1 : 0;
    Setup();
}

void FeControllerConfig::TogglePrevPlayer()
{
    const int n = NumLocalRacers();
    // Wraps the other way: with three racers, player 0 goes to 2. A racer count of 0 gives player
    // 0, not -1.
    mCurrentPlayerToEditFor = mCurrentPlayerToEditFor > 0 ? mCurrentPlayerToEditFor - 1 : (n > 0 ? n - 1 : 0);
    Setup();
}

void FeControllerConfig::RefreshButtonCalloutTextures()
{
    for (const Callouts& c : kCallouts) {
        if (c.kind != mCurrentConfig) continue;
        // The flag holds back only the message; the textures below are set either way.
        if (bNunchuckMessageShown && cFEng::mInstance != nullptr)
            cFEng::mInstance->QueuePackageMessage(bStringHashUpper(c.message), PackageFilename, nullptr);
        for (int i = 0; i < kNumCallouts; ++i)
            FE::Image::SetTextureHash(PackageFilename, bStringHash(kCalloutImages[i]), bStringHash(c.textures[i]));
    }
}

VibrationToggle::VibrationToggle(FeControllerConfig& screen) : FEToggleWidget(kVibrationTitle, nullptr, true, false, 0), mScreen(screen)
{
}

void VibrationToggle::Act(const char*, unsigned int msg)
{
    if (msg != MenuMsg::PAD_LEFT && msg != MenuMsg::PAD_RIGHT) return;
    const int player = mScreen.mCurrentPlayerToEditFor;
    // With just two states, left and right do the same: a stored 0 becomes 1, and anything else
    // becomes 0.
    const bool on = ConfigInt(kIdVibration, player) == 0;
    gTheDALManager.SetInt(kIdVibration, on ? 1 : 0, player);
    if (on) {
        const int n = ConfigInt(kIdLocalRacers, -1);
        int ports[kMaxPlayers];
        int count = 0;
        if (n == 1) {
            ports[count++] = mScreen.mCurrentPortToEditFor;
        } else {
            // The second bound keeps `count` within the four elements of `ports`.
            for (int p = 0; p < n && p < kMaxPlayers; ++p) ports[count++] = mScreen.GetResolvedJoystickPortForPlayer(p);
        }
        for (int i = 0; i < count; ++i) {
            // The single racer's port has not been through GetResolvedJoystickPortForPlayer, so
            // the range is enforced here: 12 or more becomes 0, and a negative port becomes 1. A
            // port without a device is skipped.
            const int port = ports[i] > kNumPorts - 1 ? 0 : (ports[i] < 0 ? 1 : ports[i]);
            if (InputDevice* device = GetIOModule()->GetDevice(port)) device->StartVibration();
        }
    }
    BlinkArrows(msg);
    Draw();
}

void VibrationToggle::Draw()
{
    // Reads the stored option again, so the text follows both a press and a change of player.
    FE::String::SetLanguageHash(m_pDataString, ConfigInt(kIdVibration, mScreen.mCurrentPlayerToEditFor) != 0 ? kOn : kOff);
}

SensitivityToggle::SensitivityToggle(FeControllerConfig& screen)
    : FEToggleWidget(kSensitivityTitle, nullptr, true, false, 0), mScreen(screen)
{
}

void SensitivityToggle::Act(const char*, unsigned int msg)
{
    if (msg != MenuMsg::PAD_LEFT && msg != MenuMsg::PAD_RIGHT) return;
    gTheDALManager.IncrementInt(kIdSensitivity, msg == MenuMsg::PAD_LEFT ? -1 : 1, mScreen.mCurrentPlayerToEditFor);
    BlinkArrows(msg);
    Draw();
}

void SensitivityToggle::Draw()
{
    const int value = ConfigInt(kIdSensitivity, mScreen.mCurrentPlayerToEditFor);
    // The range check guards the three-element array: value 1 takes the second label, and 3 would
    // show kMissingLabel.
    FE::String::SetLanguageHash(m_pDataString, value >= 0 && value <= 2 ? kSensitivityLabels[value] : kMissingLabel);
}

// Stands in on controllers for which Setup adds neither vibration nor sensitivity.
EmptyToggle::EmptyToggle(FeControllerConfig& screen) : FEToggleWidget(kEmptyTitle, nullptr, true, false, 0), mScreen(screen) {}
