// The controller-unplugged error screen: see ControllerUnplugged.h.
#include "menus/common/ControllerUnplugged.h"

#include <new>

#include "core/hash/bStringHash.h"
#include "core/memory/MemCategory.h"
#include "core/memory/MemoryOperators.h"
#include "frontend/FEManager.h"
#include "frontend/FEObjectHelpers.h"
#include "frontend/FEngJoyInput.h"
#include "frontend/cFEng.h"
#include "frontend/feng/FEHash.h"
#include "frontend/feng/FEPackage.h"
#include "frontend/feng/FEString.h"
#include "frontend/fonts/FEngFont.h"
#include "frontend/localization/Localization.h"
#include "main/GameFlowManager.h"
#include "platform/input/IOModule.h"
#include "sim/interfaces/IPlayer.h"
#include "sound/SoundPause.h"

namespace {
// Draws the error screen for the player held in FEManager's mCurrErroringPlayer and gives that
// player a controller again. The constructor pauses the sound and runs Setup, which paints the
// screen and stores in mWasConnected the state it painted. ErrorTick compares the device with that
// snapshot and repaints on a change, while button releases go through NotificationMessage to
// TakeController, which moves the player to the answering port. The member port is the port being
// watched; once a release comes from that same port, the erroring player is cleared and the screen
// pops itself.
constexpr unsigned int kUnplugControllerImage = 0x3F119937u;
constexpr unsigned int kUnplugPlayerGroup = 0x1E616800u;
constexpr unsigned int kUnplugPlayerText = 0x3F021C78u;
constexpr unsigned int kUnplugPlayerCube = 0x3EF90B32u;
constexpr unsigned int kUnplugTitleString = 0xB6A9CFB7u;
constexpr unsigned int kUnplugMainStringGroup = 0xC49A35E6u;
constexpr unsigned int kUnplugMainString = 0x7EC0107Au;
constexpr unsigned int kUnplugPlayerLabel = 0xAB4F3C5Du;
constexpr unsigned int kUnplugDisconnectedTitle = 0xB98FCE15u;
constexpr unsigned int kUnplugReconnectPad = 0x85416C75u;
constexpr unsigned int kUnplugReconnectRemote = 0xDACCA914u;
constexpr unsigned int kUnplugErrorTick = 0xD0678849u;
constexpr unsigned int kUnplugTextFlag = 0x00000002u;
constexpr int kUnplugNumTypes = 6;
constexpr int kUnplugGameCubeType = 5;
constexpr int kUnplugFirstPadPort = 8;
constexpr int kUnplugLastPadPort = 11;
constexpr int kUnplugNoPort = 12;
constexpr int kUnplugNumPorts = 12;
constexpr int kUnplugNumPlayers = 4;
constexpr const char* kSoundTag = "Disconnect Error";

// Both tables are indexed by controller type and must keep the same order and length: type 5,
// kUnplugGameCubeType, is "CTRL_GC" here and "NGC" below.
const char* const kUnplugPictures[kUnplugNumTypes] = {"CTRL_WIIMOTE", "CTRL_WIIWHEEL", "CTRL_NUNCHUK", "CTRL_CLASSIC", "CTRL_WHEEL", "CTRL_GC"};
const char* const kUnplugChangedSuffix[kUnplugNumTypes] = {"WIIMOTE", "WIIWHEEL", "NUNCHUK", "CLASSIC", "WHEEL", "NGC"};
const char* const kUnplugReleaseMessages[] = {
    "PAD_ACCEPT_RELEASED",  "PAD_BACK_RELEASED",    "PAD_START_RELEASED",   "PAD_BUTTON1_RELEASED", "PAD_BUTTON2_RELEASED",
    "PAD_BUTTON3_RELEASED", "PAD_BUTTON4_RELEASED", "PAD_BUTTON5_RELEASED", "PAD_BUTTON6_RELEASED", "PAD_BUTTON7_RELEASED",
    "PAD_BUTTON8_RELEASED", "PAD_BUTTON9_RELEASED", "PAD_LTRIGGER_RELEASED", "PAD_RTRIGGER_RELEASED"};

bool UnplugIsReleaseMessage(unsigned long msg)
{
    for (const char* name : kUnplugReleaseMessages)
        if (FEHash(name) == msg) return true;
    return false;
}

// A port with a controller of its own: 0 to 11.
bool UnplugIsRealPort(int port) { return port >= 0 && port < kUnplugNumPorts; }
// A port outside 0 to 11 gives an empty mask, so adding it to or removing it from another mask
// changes nothing.
unsigned long UnplugMaskOf(int port) { return UnplugIsRealPort(port) ? static_cast<unsigned long>(cFEng::MapJoyportToControlMask(port)) : 0ul; }

InputDevice* UnplugDeviceOf(int port) { return UnplugIsRealPort(port) ? GetIOModule()->GetDevice(port) : nullptr; }

int UnplugTypeOf(const FEManager* fe, int port)
{
    const int type = UnplugIsRealPort(port) ? static_cast<int>(fe->mControllerConfig[port]) : 0;
    // An out-of-range type falls back to 0, which keeps it a valid index into the two name tables.
    return type >= 0 && type < kUnplugNumTypes ? type : 0;
}

FEString* UnplugFlaggedText(const char* package, unsigned int hash)
{
    FEString* text = FE::String::FindString(package, hash);
    if (text != nullptr) text->Flags |= kUnplugTextFlag;
    return text;
}

int UnplugErroringPlayer() { return FEManager::mInstance != nullptr ? FEManager::mInstance->mCurrErroringPlayer : -1; }
// Reads the manager without a null test, so callers check FEManager::mInstance first. A player
// outside 0 to 3 gives -1.
int UnplugPortOfPlayer(int player)
{
    return player >= 0 && player < kUnplugNumPlayers ? FEManager::mInstance->GetPlayersJoystickPort(player) : -1;
}
}  // namespace

ControllerUnplugged::ControllerUnplugged(ScreenConstructorData* sd)
    : MenuScreen(sd), port(static_cast<JoystickPort>(sd != nullptr ? sd->Arg : -1))
{
    zyl::Audio::SoundPause::Instance().Pause(ePAUSE_ERROR, kSoundTag);
    mWaitTicks = -1;
    Setup();
}

ControllerUnplugged::~ControllerUnplugged() { zyl::Audio::SoundPause::Instance().Resume(ePAUSE_ERROR, kSoundTag); }

MenuScreen* CreateControllerUnplugged(ScreenConstructorData* sd)
{
    return new (kMemCategory_FE, "ControllerUnplugged", 0) ControllerUnplugged(sd);
}

// Repaints from the manager's current state, so it can be run again, as CONFIG_CHANGE and
// ErrorTick do. With no erroring player, or no port for that player, it leaves the screen and
// mWasConnected as they were.
void ControllerUnplugged::Setup()
{
    FEManager* fe = FEManager::mInstance;
    const int e = UnplugErroringPlayer();
    if (fe == nullptr || e < 0) return;
    const int j = UnplugPortOfPlayer(e);
    if (j == -1) return;
    const char* package = PackageFilename;
    const int type = UnplugTypeOf(fe, j);
    InputDevice* device = UnplugDeviceOf(j);
    // A port with no device counts as connected, which selects the "changed" texts below.
    mWasConnected = device == nullptr || device->IsConnected();

    FE::Image::SetTextureHash(package, kUnplugControllerImage, bStringHash(kUnplugPictures[type]));
    FE::Object::SetScript(package, kUnplugPlayerGroup, FEHashUpper("SHOW"), true);

    FE::String::Printf(UnplugFlaggedText(package, kUnplugPlayerText), "%s %d", GetLocalizedString(kUnplugPlayerLabel), e + 1);

    // Scripts and dots use the port's place in its group of four. Port 9 plays PORT_1, then takes
    // the dots GC_DOTS_2 and hides the cube; port 2 plays PORT_2, then PLAYER_2.
    FE::Object::SetScript(package, kUnplugPlayerCube, FE::String::HashString("PORT_%d", j % 4), true);
    if (j >= kUnplugFirstPadPort && j <= kUnplugLastPadPort) {
        FE::Image::SetTextureHash(package, FEHashUpper("WII_PLAYER_CUBE_BACK"), FE::String::HashString("GC_DOTS_%d", j % 4 + 1));
        FE::Object::SetScript(package, kUnplugPlayerCube, FEHashUpper("HIDE"), true);
    } else {
        FE::Image::SetTextureHash(package, FEHashUpper("WII_PLAYER_CUBE_BACK"), bStringHashUpper("WiiPlayerCubeBack"));
        FE::Object::SetScript(package, kUnplugPlayerCube, FE::String::HashString("PLAYER_%d", j % 4), true);
    }

    FEString* title = UnplugFlaggedText(package, kUnplugTitleString);
    const unsigned int titleLabel =
        mWasConnected ? FE::String::HashString("CTRL_CHANGED_TITLE_%s", kUnplugChangedSuffix[type]) : kUnplugDisconnectedTitle;
    FE::String::Printf(title, "%s", GetLocalizedString(titleLabel));

    // A connected controller gets the text of its type, such as CTRL_CHANGED_NUNCHUK for type 2. A
    // lost one gets one text for type 5 and another for the remaining types.
    const unsigned int body = mWasConnected ? FE::String::HashString("CTRL_CHANGED_%s", kUnplugChangedSuffix[type])
                                            : (type == kUnplugGameCubeType ? kUnplugReconnectPad : kUnplugReconnectRemote);
    FE::String::Printf(package, kUnplugMainStringGroup, GetLocalizedString(body), static_cast<int>(port) % 4 + 1);

    // Any free controller may answer; port 0 only when it is the one watched.
    unsigned long mask = UnplugMaskOf(port);
    for (int p = 1; p < kUnplugNumPorts; ++p)
        if (cFEngJoyInput::mInstance == nullptr || !cFEngJoyInput::mInstance->IsRequiredJoy(p)) mask |= UnplugMaskOf(p);
    if (ConstructData.pPackage != nullptr) ConstructData.pPackage->Controllers = mask;

    const FEString* mainString = FE::String::FindString(package, kUnplugMainString);
    const FEngFont* font = mainString != nullptr ? FindFont(static_cast<unsigned int>(mainString->Handle)) : nullptr;
    if (font != nullptr && cFEng::mInstance != nullptr) {
        const int lines = font->GetNumLines(mainString->string.GetString(), static_cast<int>(mainString->Leading),
                                            mainString->Flags, mainString->MaxWidth, true);
        cFEng::mInstance->QueuePackageMessage(FE::String::HashString("SET_%d", lines), package, nullptr);
    }
}

void ControllerUnplugged::NotificationMessage(unsigned long Message, FEObject*, unsigned long Param1, unsigned long)
{
    // The tick is handled before the wait test below, because it is what counts mWaitTicks down;
    // behind that test the wait would never end.
    if (Message == kUnplugErrorTick) {
        ErrorTick();
        return;
    }
    // During the wait after a reconnection, releases and CONFIG_CHANGE are dropped.
    if (mWaitTicks >= 1) return;
    if (Message == FEHash("CONFIG_CHANGE")) {
        Setup();
        return;
    }
    const bool side = Message == FEHash("PAD_LEFT") || Message == FEHash("PAD_RIGHT");
    // Param1 is the control mask of the sender. Left or right on the watched controller flips its
    // wheel style, but from a different controller it counts as an offer to take over.
    if (side && (Param1 & UnplugMaskOf(port)) != 0) {
        SwitchWheelStyle(Param1);
        return;
    }
    if (side || UnplugIsReleaseMessage(Message)) TakeController(Param1);
}

void ControllerUnplugged::SwitchWheelStyle(unsigned long mask)
{
    // The player tells whether the remote sits in a wheel.
    if (InputDevice* device = UnplugDeviceOf(cFEng::MapControlMaskToJoyport(static_cast<int>(mask))))
        device->SetWheelStyleActive(!device->IsWheelStyleActive());
    if (FEManager::mInstance != nullptr) FEManager::mInstance->UpdatePlayerControllerConfig(UnplugErroringPlayer());
}

// Moves the erroring player to the port that sent the message, and closes the screen if that port
// is already the watched one. With port 0 watched, a release on port 2 moves the player and sets
// port to 2; the next release on port 2 finds taken equal to port and closes.
void ControllerUnplugged::TakeController(unsigned long mask)
{
    FEManager* fe = FEManager::mInstance;
    const int e = UnplugErroringPlayer();
    if (fe == nullptr || e < 0 || e >= kUnplugNumPlayers || port == -1) return;
    const int taken = cFEng::MapControlMaskToJoyport(static_cast<int>(mask));
    if (!UnplugIsRealPort(taken)) return;

    // A controller another player holds does not answer.
    unsigned long used = 0;
    for (int p = 0; p < kUnplugNumPlayers; ++p)
        if (p != e) used |= UnplugMaskOf(fe->GetPlayersJoystickPort(p));
    // Refused when no bit is left after removing the ports of the other three players.
    if ((mask & ~used) == 0) return;

    const int oldPort = fe->GetPlayersJoystickPort(e);
    if ((e == fe->mCurrControllingPlayer || fe->mCurrControllingPlayer == kUnplugNumPlayers) && ConstructData.pPackage != nullptr) {
        for (FEPackage* p = ConstructData.pPackage; p != nullptr; p = p->GetNextPackage())
            p->Controllers = (p->Controllers & ~UnplugMaskOf(oldPort)) | UnplugMaskOf(taken);
    }
    cFEngJoyInput* joy = cFEngJoyInput::mInstance;
    if (joy != nullptr && UnplugIsRealPort(port) && joy->IsRequiredJoy(port) && port != taken) {
        joy->SetRequiredJoy(port, false);
        joy->SetRequiredJoy(taken, true);
    }
    fe->SetLastInputPort(static_cast<unsigned char>(taken));
    fe->SetPlayersJoystickPort(e, static_cast<signed char>(taken));
    // In the front end this overrides the swap above: the taken port becomes the one required
    // port. In other game states the marks of the remaining ports stay.
    if (joy != nullptr && TheGameFlowManager.GetState() == GAMEFLOW_STATE_IN_FRONTEND)
        for (int p = 0; p < kUnplugNumPorts; ++p) joy->SetRequiredJoy(p, p == taken);
    for (IPlayer* player : IPlayer::GetList(PLAYER_LOCAL))
        if (player->GetSettingsIndex() == e) player->SetControllerPort(taken);

    if (taken != port) {
        // The next press on that controller closes the screen.
        port = static_cast<JoystickPort>(taken);
        return;
    }
    // Cleared before the pop, so Setup and ErrorTick would return early from here on. The manager
    // pointer is a local, so it can still be used once the screen is gone.
    fe->mCurrErroringPlayer = -1;
    // Popping destroys this screen: nothing of it is used after.
    if (cFEng::mInstance != nullptr) cFEng::mInstance->PopErrorPackage();
    fe->OnEvent(1);
}

// Delays the repaint after a reconnection. The first tick that sees the controller back sets
// mWaitTicks to 30, the next 30 bring it to 0, and the one after calls Setup, which records the
// new state and so ends the difference.
void ControllerUnplugged::ErrorTick()
{
    FEManager* fe = FEManager::mInstance;
    const int e = UnplugErroringPlayer();
    if (fe == nullptr || e < 0) return;
    const int j = UnplugPortOfPlayer(e);
    fe->UpdatePlayerControllerConfig(e);
    InputDevice* device = UnplugDeviceOf(j);
    if (j == -1 || device == nullptr) return;
    const bool connected = device->IsConnected();
    if (connected == mWasConnected) return;
    // A loss shows at once; a controller back shows after the wait.
    if (mWaitTicks == 0 || !connected) {
        Setup();
        // -1 means no wait is running, which differs from 0, a wait that has run out.
        mWaitTicks = -1;
    } else if (mWaitTicks > 0) {
        --mWaitTicks;
    } else {
        mWaitTicks = kReconnectWaitTicks;
    }
}
