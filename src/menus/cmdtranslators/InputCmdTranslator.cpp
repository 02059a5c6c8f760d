// The Input translator over the front-end manager's player ports, the
// front end's controller input and the main-menu flow's detection.
#include "menus/cmdtranslators/InputCmdTranslator.h"

#include <cstdio>

#include "frontend/FEManager.h"
#include "frontend/FEngJoyInput.h"
#include "frontend/cFEng.h"
#include "frontend/feng/FEngine.h"
#include "frontend/flows/FEFytMainStateManager.h"
#include "fyt/FytHostCalls.h"
#include "fyt/value/FytValue.h"
#include "fyt/value/QxString.h"
#include "platform/input/InputDevice.h"

namespace {

// Connects the movies' player numbers with the controller ports that the input code works on. The
// front-end manager holds the port of each player, cFEngJoyInput holds the required and enabled
// state of each port, and the engine's mouse records hold the pointer state. Most calls therefore
// turn a player into a port first and then act on that port. Any of these singletons may be
// missing, and each method then skips the work or answers with a neutral value.
int InputPlayersPort(int player)
{
    return FEManager::mInstance != nullptr ? FEManager::mInstance->GetPlayersJoystickPort(player) : static_cast<int>(JOYSTICK_PORT_NONE);
}

// Both the front end and its engine must exist before there are records. Callers index the result
// by player number, from 0 to kNumPlayers - 1, and must accept null.
FEMouse* InputPointerRecords()
{
    cFEng* feng = cFEng::mInstance;
    return feng != nullptr && feng->mFEng != nullptr ? feng->mFEng->Mouse : nullptr;
}

}  // namespace

void InputCmdTranslator::Initialize()
{
#define INPUT_REGISTER_METHOD(name) AddScriptMethod<&sMethod_##name>(psMethod_##name, #name);
    INPUT_SCRIPT_METHODS(INPUT_REGISTER_METHOD)
#undef INPUT_REGISTER_METHOD
}

void InputCmdTranslator::SetControllerRequired(int player, bool required)
{
    cFEngJoyInput* joy = cFEngJoyInput::mInstance;
    if (joy == nullptr) return;
    // Player -1 is turned into the all-ports value here and never reaches the player lookup.
    // Without a front-end manager, other players give JOYSTICK_PORT_NONE.
    const int port = player == -1 ? static_cast<int>(JOYSTICK_PORT_ALL) : InputPlayersPort(player);
    // The required flag and the enabled state change together, so a port that is no longer
    // required is also disabled.
    joy->SetRequiredJoy(port, required);
    if (required)
        joy->JoyEnable(port, true);
    else
        joy->JoyDisable(port, true);
}

void InputCmdTranslator::SetControllerPort(int player, int port)
{
    // The port comes from a script: one that names no port is refused.
    if (port < JOYSTICK_PORT_NONE || port > JOYSTICK_PORT_ALL) {
        ReportArgumentFault("Invalid port %d", port);
        return;
    }
    FEManager* fe = FEManager::mInstance;
    cFEngJoyInput* joy = cFEngJoyInput::mInstance;
    if (fe == nullptr) return;
    // This must run before the player's port is changed. The inner lookup has to find the old
    // port, whose required flag is copied to the new one; after the change it would read the new
    // port's own flag.
    if (joy != nullptr) joy->SetRequiredJoy(port, joy->IsRequiredJoy(InputPlayersPort(player)));
    fe->SetPlayersJoystickPort(player, static_cast<signed char>(port));
}

void InputCmdTranslator::ClearAllPlayerControllerPort()
{
    FEFytMainStateManager* flow = FEFytMainStateManager::spInstance;
    FEManager* fe = FEManager::mInstance;
    // Outside detection mode the call has no effect, so a movie can't strip the players of their
    // ports during normal menus.
    if (flow == nullptr || !flow->mIsInDetectionMode || fe == nullptr) return;
    FEMouse* pointers = InputPointerRecords();
    for (int player = 0; player < FEManager::kNumPlayers; ++player) {
        fe->SetWiiMoteScheme(player, true);
        fe->SetPlayersJoystickPort(player, JOYSTICK_PORT_NONE);
        // The pointer records are optional: without them the schemes and ports are still reset.
        if (pointers != nullptr) pointers[player].bHasInteraction = false;
    }
    if (cFEngJoyInput* joy = cFEngJoyInput::mInstance) joy->ClearControllerError(JOYSTICK_PORT_ALL);
    // Set last, once each player's port is JOYSTICK_PORT_NONE, so the flow sees the flag only when
    // it is true.
    flow->mAreAllPlayerHaveNoPort = true;
}

// A port that is both plugged in and required counts once. With ports 1 and 2 plugged in and 2 and
// 3 required, the answer is 3. Without the input object the loop doesn't start and the answer is
// 0.
int InputCmdTranslator::GetNumOfConnectedController()
{
    const cFEngJoyInput* joy = cFEngJoyInput::mInstance;
    int connected = 0;
    // Port 0 is not a player's controller.
    for (int port = 1; joy != nullptr && port < cFEngJoyInput::kMaxJoyPorts; ++port)
        if (joy->IsJoyPluggedIn(port) || joy->IsRequiredJoy(port)) ++connected;
    return connected;
}

FytValue* InputCmdTranslator::sMethod_SetControllerRequired(FytValue*, int)
{
    const int player = GetFytInt(0);
    const bool required = GetFytBool(1);
    if (!ArgumentsFailed()) SetControllerRequired(player, required);
    return GetUndefinedValue();
}

// The object has one boolean for each player, named controllerId0, controllerId1 and so on.
// Without pointer records the members are still there, all false.
FytValue* InputCmdTranslator::sMethod_GetControllerActiveState(FytValue*, int)
{
    const FEMouse* pointers = InputPointerRecords();
    FytValue* state = CreateNewFytObject();
    for (int i = 0; i < FEManager::kNumPlayers; ++i) {
        char name[32];
        std::snprintf(name, sizeof(name), "controllerId%d", i);
        const QxStringC key(name);
        SetVariable(state, &key, FytValueFactory::CreateBoolean(pointers != nullptr && pointers[i].bIsConnected));
    }
    return state;
}

FytValue* InputCmdTranslator::sMethod_GetControllerScheme(FytValue*, int)
{
    const int player = GetFytInt(0);
    if (ArgumentsFailed() || FEManager::mInstance == nullptr) return GetUndefinedValue();
    return FytValueFactory::CreateInteger(FEManager::mInstance->GetPlayerControllerConfig(InputPlayersPort(player)));
}

FytValue* InputCmdTranslator::sMethod_GetControllerPort(FytValue*, int)
{
    const int player = GetFytInt(0);
    return ArgumentsFailed() ? GetUndefinedValue() : FytValueFactory::CreateInteger(InputPlayersPort(player));
}

FytValue* InputCmdTranslator::sMethod_SetControllerPort(FytValue*, int)
{
    const int player = GetFytInt(0);
    const int port = GetFytInt(1);
    if (!ArgumentsFailed()) SetControllerPort(player, port);
    return GetUndefinedValue();
}

FytValue* InputCmdTranslator::sMethod_SetDetectionMode(FytValue*, int)
{
    const bool on = GetFytBool(0);
    // A bad argument is turned into a null flow, so one test covers both that and a missing
    // main-menu flow.
    if (FEFytMainStateManager* flow = ArgumentsFailed() ? nullptr : FEFytMainStateManager::spInstance)
        flow->SetInDetectionMode(on);
    return GetUndefinedValue();
}

FytValue* InputCmdTranslator::sMethod_ShowControllerConfig(FytValue*, int)
{
    if (FEFytMainStateManager* flow = FEFytMainStateManager::spInstance) flow->OnShowControllerConfig();
    return GetUndefinedValue();
}

FytValue* InputCmdTranslator::sMethod_ClearAllPlayerControllerPort(FytValue*, int)
{
    ClearAllPlayerControllerPort();
    return GetUndefinedValue();
}

FytValue* InputCmdTranslator::sMethod_GetNumOfConnectedController(FytValue*, int)
{
    return FytValueFactory::CreateInteger(GetNumOfConnectedController());
}

FytValue* InputCmdTranslator::sMethod_SetWiiMoteScheme(FytValue*, int)
{
    const int player = GetFytInt(0);
    const bool on = GetFytBool(1);
    if (!ArgumentsFailed() && FEManager::mInstance != nullptr) FEManager::mInstance->SetWiiMoteScheme(player, on);
    return GetUndefinedValue();
}

FytValue* InputCmdTranslator::sMethod_GetControllerOfHighlightEvent(FytValue*, int)
{
    const FytShortString clip = GetFytString(0);
    const int event = GetFytInt(1);
    if (ArgumentsFailed()) return GetUndefinedValue();
    // Starts as the invalid controller, so a host call that leaves it alone gives a defined
    // answer.
    FytInputController controller = FytInputController_InvalidDPD;
    FytGetDPDEventControllerId(clip.c_str(), static_cast<FytDPDEvent>(event), controller);
    // The answer counts from the first pointer controller: FytInputController_DPD0 gives 0 and the
    // value after it gives 1.
    return FytValueFactory::CreateInteger(static_cast<int>(controller) - FytInputController_DPD0);
}
