// The developer link's injected controllers: their description to the
// gamepad plug-in and the frame's update that turns presses into actions.
#include <cstdio>

#include "devlink/MoskInterface.h"
#include "devlink/ZYLMoskPad.h"
#include "host/os/OSReport.h"
#include "main/Startup.h"

namespace Mosk {

static_assert(MoskInterface::kPadButtons == MOSK_MAX_BUTTON);

void MoskInterface::SetupGamePad()
{
    OSReport("[Mosk]Setting up gamepad\n");
    mGamePadPlugin.SetPluginDeviceMemory(mGamePadDevices, kNumPads);
    for (int controller = 0; controller < kNumPads; ++controller) {
        float* block = mInputStructure[controller];
        GamePadDevice device;
        device.SetDeviceButtonMemory(mDeviceButtons[controller], kPadButtons);
        char name[GamePadDevice::kNameSize];
        std::snprintf(name, sizeof(name), "Controller %d", controller);
        device.SetDeviceName(name);
        for (int b = 0; b < kPadButtons; ++b) {
            GamePadButton button(kMoskPadButtons[b].name);
            button.AddButtonValue(kMoskPadButtons[b].analog, Gamepad::kFloat, 0.0f, 1.0f, block, &block[b]);
            device.AddDeviceButton(button);
        }
        mGamePadPlugin.RegisterInputDevice(device);
    }
    OSReport("[Mosk]Gamepad setup complete\n");
}

void MoskInterface::UpdateGamePadInternal()
{
    MoskInterface* link = mInstance;
    if (link == nullptr) return;
    if (sDirectPadMode < 0) sDirectPadMode = SkipFE != 0 ? 1 : 0;
    ZYLMoskPad& pad = ZYLMoskPad::Instance();
    if (link->mHasExecutedRPC == 1) {
        pad.ReleaseAllButtons(MOSK_NORMAL);
        link->mHasExecutedRPC = 0;
    }
    for (int controller = 0; controller < kNumPads; ++controller) {
        float* block = link->mInputStructure[controller];
        for (int b = 0; b < kPadButtons; ++b) block[b] = 0.0f;
        link->mGamePadPlugin.Update(controller, block);
        GamePadDevice* device = link->mGamePadPlugin.GetDevice(controller);
        for (int b = 0; device != nullptr && b < kPadButtons; ++b) {
            const GamePadButton* button = device->GetButton(b);
            if (button == nullptr || !button->mWasButtonPressed) continue;
            OSReport("Controller %d Button %d pressed!\n", controller, b);
            link->mHasExecutedRPC = 1;
            pad.PressButton(controller, b, sDirectPadMode == 1);
        }
    }
}

}  // namespace Mosk
