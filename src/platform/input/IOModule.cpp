// The I/O module: device slots, creation of the primary and secondary
// devices, and the device lookups and polls.
#include "platform/input/IOModule.h"

#include "platform/input/InputDevice.h"

namespace {
constexpr int kNumPrimarySlots = 12;
}

IOModule::IOModule() : fUpdateEnabled(false), fNumDevices(0), fDevices(), fDisconnected(0) {}

IOModule* GetIOModule()
{
    // Never destroyed: devices live to the end of the program.
    static IOModule* module = new IOModule;
    return module;
}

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
        if (device) {
            device->Initialize();
            fDisconnected |= 1u << i;
        }
        fDevices[i] = device;
    }
    fNumDevices = kNumPrimarySlots;
}

bool IOModule::AddSecondaryDevice(const char* name)
{
    if (fNumDevices >= kMaxDevices) return false;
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
