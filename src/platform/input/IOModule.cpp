// The I/O module: device slots, creation of the primary and secondary
// devices, and the device lookups and polls.
#include "platform/input/IOModule.h"

#include "devlink/MoskInterface.h"
#include "platform/MainServices.h"
#include "platform/input/ActionQueue.h"
#include "platform/input/InputDevice.h"

namespace {
// Slots 0 to 11 belong to the controller ports whether or not they are filled, so the first
// secondary device gets index 12.
constexpr int kNumPrimarySlots = 12;
}

IOModule::IOModule() : fUpdateEnabled(false), fNumDevices(0), fDevices(), fDisconnected(0) {}

IOModule* GetIOModule()
{
    // Never destroyed: devices live to the end of the program.
    static IOModule* module = new IOModule;
    return module;
}

IOModule* IOModule::GetIOModule() { return ::GetIOModule(); }

void IOModule::InitializeLowLevelDevices()
{
    CreatePrimaryDevices();
}

void IOModule::InitializeSecondaryDevices()
{
    CreateSecondaryDevices();
}

void IOModule::CreatePrimaryDevices()
{
    fDisconnected = 0;
    const UCrc32 signature(stringhash32("GameDevice"));
    for (int i = 0; i < kNumPrimarySlots; ++i) {
        InputDevice* device = InputDevice::CreateInstance(signature, i);
        // A port without a device still stores its null below, so that index and port stay the
        // same number.
        if (device) {
            device->Initialize();
            // A new device counts as unplugged until the first check. If a required controller is
            // then found connected, CheckUnplugged sees a change from missing to present.
            fDisconnected |= 1u << i;
        }
        fDevices[i] = device;
    }
    // The count covers empty slots too, which is why the loops over the devices test for null.
    fNumDevices = kNumPrimarySlots;
}

void IOModule::ReleaseDevices()
{
    fUpdateEnabled = false;
    for (int i = 0; i < fNumDevices; ++i) {
        delete fDevices[i];
        fDevices[i] = nullptr;
    }
    fNumDevices = 0;
    fDisconnected = 0;
}

bool IOModule::AddSecondaryDevice(const char* name)
{
    // The limit also keeps the shift for the device's bit within the 32 bits of fDisconnected.
    if (fNumDevices >= kMaxDevices) return false;
    // The current count serves as the new device's slot. When creation fails the count stays put,
    // so without a mouse device the keyboard takes slot 12.
    InputDevice* device = InputDevice::CreateInstance(UCrc32(stringhash32(name)), fNumDevices);
    if (!device) return false;
    fDevices[fNumDevices] = device;
    fDisconnected |= 1u << fNumDevices;
    ++fNumDevices;
    return true;
}

void IOModule::CreateSecondaryDevices()
{
    AddSecondaryDevice("MouseDevice");
    AddSecondaryDevice("KeyboardDevice");
}

InputDevice* IOModule::GetDevice(int index) const
{
    if (index < 0 || index >= fNumDevices) return nullptr;
    return fDevices[index];
}

void IOModule::PollDevices()
{
    for (int i = 0; i < fNumDevices; ++i) {
        if (fDevices[i]) fDevices[i]->PollDevice();
    }
}

void IOModule::Update()
{
    // Leaving before BeginJoylogFrame keeps the begin and end calls paired.
    if (!fUpdateEnabled) return;
    ActionQueue::BeginJoylogFrame();
    // During a replay neither the devices nor the queues' device updates run, so live input does
    // not mix with the recorded one.
    if (!gMainServices.JoylogIsReplaying()) {
        PollDevices();
        UpdateAllDevices();
    }
    if (Mosk::MoskInterface::IsConnected() && Mosk::MoskInterface::mInstance) {
        Mosk::MoskInterface::UpdateGamePadInternal();
    }
    ActionQueue::EndJoylogFrame();
}

void IOModule::UpdateAllDevices()
{
    // Must come before the queues read their devices: it flushes queues and zeroes scalars on a
    // change, and the reads below then start from those zeros.
    CheckUnplugged();
    for (ActionQueue* queue : ActionQueue::_mTable) queue->IO_UpdateFromDevice();
}

bool IOModule::CheckUnplugged()
{
    // One bit per port that holds a device and is wanted by an enabled queue marked as required.
    unsigned int required = 0;
    for (ActionQueue* queue : ActionQueue::_mTable) {
        const int port = queue->GetPort();
        if (port >= 0 && GetDevice(port) && queue->mRequired && queue->IsEnabled()) required |= 1u << port;
    }
    unsigned int disconnected = 0;
    for (int i = 0; i < fNumDevices; ++i) {
        if (fDevices[i] && !fDevices[i]->IsConnected()) disconnected |= 1u << i;
    }
    // Both masks are cut down to the required ports, so an unplugged device nobody requires
    // changes nothing. With required 0b01, an old mask of 0b01 and a new one of 0b00, wasMissing
    // is true and isMissing false, so changed is true.
    const bool wasMissing = (fDisconnected & required) != 0;
    const bool isMissing = (disconnected & required) != 0;
    const bool changed = required != 0 && wasMissing != isMissing;

    for (ActionQueue* queue : ActionQueue::_mTable) {
        const int port = queue->GetPort();
        if (port < 0 || !GetDevice(port)) continue;
        if (changed && queue->IsEnabled()) queue->IO_Flush();
        queue->IO_SetConnected((disconnected & (1u << port)) == 0);
    }
    if (changed) {
        for (int i = 0; i < fNumDevices; ++i) {
            InputDevice* device = fDevices[i];
            if (!device) continue;
            const int count = device->GetNumDeviceScalar();
            // The write goes through the scalar's pointer into the device's own array, so a button
            // held while the controller went away does not stay pressed.
            for (int s = 0; s < count; ++s) *device->fDeviceScalar[s].fCurrentValue = 0.0f;
        }
    }
    // Stored last, because wasMissing above needs the mask of the previous check.
    fDisconnected = disconnected;
    return required != 0 && isMissing;
}
