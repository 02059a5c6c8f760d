// Input device base: scalar bookkeeping, change and activity tests, and
// saving and restoring a device's current values.
#include "platform/input/InputDevice.h"

#include "core/memory/MemCategory.h"
#include "core/memory/MemoryOperators.h"

// Implements the parts of a device that need no knowledge of the hardware, working on a table of
// scalars whose length the derived class reports through GetNumDeviceScalar. A scalar holds
// pointers to its previous and current value, not the values, so the tests, the saving and the
// restoring all reach through them. The constructor leaves the table null, so a derived class must
// set it and its pointers before it reports a count above zero.
bool IsJoystickTypeWheel(JoystickPort port)
{
    return port == JOYSTICK_PORT2 || port == JOYSTICK_PORT3;
}

void DeviceScalar::InitializeDeviceScalar(DeviceScalarType type, const char* name, float* prev, float* current)
{
    fType = type;
    fName = UCrc32(stringhash32(name));
    fPrevValue = prev;
    fCurrentValue = current;
}

InputDevice::InputDevice(int deviceIndex)
    : UCOM::Object(4),
      fDeviceScalar(nullptr),
      fPrevValues(nullptr),
      fCurrentValues(nullptr),
      fDeviceIndex(deviceIndex),
      fControllerCurve(1.0f),
      mDoubleTabThreshold(0.0f),
      mInvertedMaxAngle(0.0f),
      mGCVibrationModifer(1.0f)
{
}

InputDevice::~InputDevice() {}

bool InputDevice::GetBatteryLife(float*) const
{
    return false;
}

DeviceScalar* InputDevice::GetDeviceScalar(int i)
{
    if (i < 0 || i >= GetNumDeviceScalar()) return nullptr;
    return &fDeviceScalar[i];
}

bool InputDevice::DeviceHasChanged()
{
    const float noise = GetDeviceNoiseAllowance();
    const int count = GetNumDeviceScalar();
    for (int i = 0; i < count; ++i) {
        const DeviceScalar& s = fDeviceScalar[i];
        float diff = *s.fCurrentValue - *s.fPrevValue;
        if (diff < 0.0f) diff = -diff;
        // With the default allowance of 0.03, a move from 0.50 to 0.52 is ignored and one from
        // 0.50 to 0.54 counts.
        if (diff > noise) return true;
    }
    return false;
}

bool InputDevice::DeviceHasAnyActivity()
{
    const int count = GetNumDeviceScalar();
    for (int i = 0; i < count; ++i) {
        // Compared with exact zero, without the noise allowance, so a resting value of 0.01 is
        // activity here.
        if (*fDeviceScalar[i].fCurrentValue != 0.0f) return true;
    }
    return false;
}

float* InputDevice::SaveCurrentState()
{
    const int count = GetNumDeviceScalar();
    // At least one float is allocated, so a device without scalars also yields a real block. The
    // caller receives the array; RestoreToState only reads it.
    float* values = new (kMemCategory_Input, "InputDevice state", MEM_TEMP) float[count > 0 ? count : 1];
    for (int i = 0; i < count; ++i) values[i] = *fDeviceScalar[i].fCurrentValue;
    return values;
}

// The array must hold one value per scalar in table order, as SaveCurrentState writes it; previous
// values are left alone.
void InputDevice::RestoreToState(float* values)
{
    const int count = GetNumDeviceScalar();
    for (int i = 0; i < count; ++i) *fDeviceScalar[i].fCurrentValue = values[i];
}
