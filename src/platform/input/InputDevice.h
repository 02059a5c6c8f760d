// Input devices: the base class every controller device derives from, its
// named values (device scalars) and the controller port numbers.
#pragma once

#include "core/com/UCOM.h"
#include "core/com/UCOMFactory.h"
#include "core/hash/UCrc32.h"

class IFeedback;
class ISteeringWheel;

// Controller ports: port p is device slot p of the I/O module.
enum JoystickPort {
    JOYSTICK_PORT_NONE = -1,
    JOYSTICK_PORT1 = 0,
    JOYSTICK_PORT2 = 1,
    JOYSTICK_PORT3 = 2,
    JOYSTICK_PORT4 = 3,
    JOYSTICK_PORT5 = 4,
    JOYSTICK_PORT6 = 5,
    JOYSTICK_PORT7 = 6,
    JOYSTICK_PORT8 = 7,
    JOYSTICK_PORT9 = 8,
    JOYSTICK_PORT10 = 9,
    JOYSTICK_PORT11 = 10,
    JOYSTICK_PORT12 = 11,
    JOYSTICK_PORT_ALL = 12,
};

// True for the two steering-wheel ports (1 and 2).
bool IsJoystickTypeWheel(JoystickPort port);

enum DeviceScalarType {
    kJoyAxis = 0,
    kAnalogButton = 1,
    kDigitalButton = 2,
    kGesture = 3,
    kDoubleTab = 4,
};

// One named value of a device; the floats live in arrays of the device.
struct DeviceScalar {
    DeviceScalarType fType;
    UCrc32 fName;           // hash of the scalar's name; the null hash until initialised
    float* fPrevValue;      // value at the previous poll
    float* fCurrentValue;   // current value

    DeviceScalar() : fType(kJoyAxis), fName(), fPrevValue(nullptr), fCurrentValue(nullptr) {}
    void InitializeDeviceScalar(DeviceScalarType type, const char* name, float* prev, float* current);
};

// Base of every device. Concrete devices register a factory prototype under
// their class name and are created by the I/O module with their slot number.
class InputDevice : public UCOM::Object, public UCOM::Factory<int, InputDevice, UCrc32> {
public:
    explicit InputDevice(int deviceIndex);
    virtual ~InputDevice();
    InputDevice(const InputDevice&) = delete;
    InputDevice& operator=(const InputDevice&) = delete;

    virtual bool IsConnected() { return false; }
    virtual bool IsWheel() { return false; }
    virtual void Initialize() = 0;
    virtual void PollDevice() = 0;
    virtual int GetNumDeviceScalar() = 0;
    virtual bool IsWheelStyleActive() = 0;
    virtual void SetWheelStyleActive(bool active) = 0;
    virtual void StartVibration() = 0;
    virtual void StartVibration(float duration) = 0;
    virtual void Rumble(float strength) = 0;
    virtual void Rumble(float strength, float duration) = 0;
    virtual void RumbleFadeout(float strength, float duration, float fadeout) = 0;
    virtual void StopVibration() = 0;
    virtual void StartRumbleMotor(int channel) = 0;
    virtual void StopRumbleMotor(int channel) = 0;
    virtual bool IsRumbling() = 0;
    virtual float GetRumbleMSPerInterval() = 0;
    virtual IFeedback* GetInterfaces() { return nullptr; }
    virtual ISteeringWheel* GetSecondaryDevice() { return nullptr; }
    virtual bool GetBatteryLife(float* level) const;
    virtual bool IsBatteryLow() const { return false; }
    virtual int GetControllerTypeMask() { return 0; }
    virtual bool DeviceHasChanged();
    virtual bool DeviceHasAnyActivity();
    virtual float* SaveCurrentState();
    virtual void RestoreToState(float* values);
    virtual void SetPointingRatio(int ratio) = 0;
    virtual int GetPointingDefaultRatio() = 0;
    virtual int GetPointingCurrentRatio() = 0;
    virtual void SetPointingRollRatio(int ratio) = 0;
    virtual int GetPointingRollDefaultRatio() = 0;
    virtual int GetPointingRollCurrentRatio() = 0;
    virtual bool IsPointingPositionValid() = 0;
    virtual bool IsWiimotePointingPositionValid() = 0;
    virtual float GetPointingPositionX() = 0;
    virtual float GetPointingPositionY() = 0;
    virtual float GetPointingDistance() = 0;
    virtual float GetPointingRoll() = 0;
    virtual float GetWiimoteZAcc(int controller) = 0;
    virtual float GetNGCAbsStickY(int controller) = 0;
    virtual float GetNunchuckAbsStickY(int controller) = 0;
    virtual float GetClassicAbsStickY(int controller) = 0;
    virtual void EnableDPD() = 0;
    virtual void DisableDPD() = 0;
    virtual bool IsDPDEnable() = 0;
    virtual bool HasMPLSPlugged() = 0;
    virtual bool HasMPLSAndNunchuckPlugged() = 0;
    virtual bool GetMPLSPowerslideGesture() = 0;
    virtual float GetMPLSPowerslideAngle() = 0;
    virtual void EnableGCDPD() = 0;
    virtual void DisableGCDPD() = 0;
    virtual void EnableCCDPD() = 0;
    virtual void DisableCCDPD() = 0;
    virtual float GetDeviceNoiseAllowance() { return 0.03f; }

    // The scalar when 0 <= i < GetNumDeviceScalar(), else null.
    DeviceScalar* GetDeviceScalar(int i);
    int GetDeviceIndex() const { return fDeviceIndex; }

    DeviceScalar* fDeviceScalar;
    float* fPrevValues;
    float* fCurrentValues;
    int fDeviceIndex;          // index within the device's kind: the console channel
    float fControllerCurve;
    float mDoubleTabThreshold;  // seconds
    float mInvertedMaxAngle;    // degrees
    float mGCVibrationModifer;
};
