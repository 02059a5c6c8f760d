// A scripted input device for tests: a few scalars whose values the test
// sets, and a connection state the test switches.
#pragma once

#include "platform/input/InputDevice.h"

// Stands in for real hardware: the constructor points the base class at arrays inside this object,
// so whatever a test writes to cur is what the base's lookup, change and save logic reads.
// Initialize and PollDevice count their calls, and the other overrides do nothing or return simple
// fixed answers. Because the base holds pointers to member arrays, they are good only while this
// object lives.
class InputTestDevice : public InputDevice {
public:
    static constexpr int kScalars = 4;

    explicit InputTestDevice(int index, bool connected = true) : InputDevice(index), connected(connected)
    {
        static const char* const names[kScalars] = {"T_A", "T_B", "T_X", "T_Y"};
        for (int i = 0; i < kScalars; ++i) {
            // Equal zeros in both arrays make a new device report neither change nor activity.
            prev[i] = cur[i] = 0.0f;
            // Scalar i is tied to slot i of both arrays: scalar 1 is T_B and uses prev[1] and
            // cur[1].
            scalars[i].InitializeDeviceScalar(kDigitalButton, names[i], &prev[i], &cur[i]);
        }
        fDeviceScalar = scalars;
        fPrevValues = prev;
        fCurrentValues = cur;
    }

    // The member is public, so a test can unplug the device at any moment.
    bool IsConnected() override { return connected; }
    void Initialize() override { ++initialized; }
    // Leaves prev and cur alone, so a poll does not overwrite values the test has set.
    void PollDevice() override { ++polls; }
    // Gives the bound for scalar lookup: index 3 is the last one and 4 is refused.
    int GetNumDeviceScalar() override { return kScalars; }
    bool IsWheelStyleActive() override { return false; }
    void SetWheelStyleActive(bool) override {}
    void StartVibration() override {}
    void StartVibration(float) override {}
    void Rumble(float) override {}
    void Rumble(float, float) override {}
    void RumbleFadeout(float, float, float) override {}
    void StopVibration() override {}
    void StartRumbleMotor(int) override {}
    void StopRumbleMotor(int) override {}
    bool IsRumbling() override { return false; }
    float GetRumbleMSPerInterval() override { return 300.0f; }
    void SetPointingRatio(int) override {}
    int GetPointingDefaultRatio() override { return 70; }
    int GetPointingCurrentRatio() override { return 70; }
    void SetPointingRollRatio(int) override {}
    int GetPointingRollDefaultRatio() override { return 99; }
    int GetPointingRollCurrentRatio() override { return 99; }
    bool IsPointingPositionValid() override { return false; }
    bool IsWiimotePointingPositionValid() override { return false; }
    float GetPointingPositionX() override { return 0.0f; }
    float GetPointingPositionY() override { return 0.0f; }
    float GetPointingDistance() override { return 0.0f; }
    float GetPointingRoll() override { return 0.0f; }
    float GetWiimoteZAcc(int) override { return 0.0f; }
    float GetNGCAbsStickY(int) override { return 0.0f; }
    float GetNunchuckAbsStickY(int) override { return 0.0f; }
    float GetClassicAbsStickY(int) override { return 0.0f; }
    void EnableDPD() override {}
    void DisableDPD() override {}
    bool IsDPDEnable() override { return false; }
    bool HasMPLSPlugged() override { return false; }
    bool HasMPLSAndNunchuckPlugged() override { return false; }
    bool GetMPLSPowerslideGesture() override { return false; }
    float GetMPLSPowerslideAngle() override { return 0.0f; }
    void EnableGCDPD() override {}
    void DisableGCDPD() override {}
    void EnableCCDPD() override {}
    void DisableCCDPD() override {}

    DeviceScalar scalars[kScalars];
    float prev[kScalars];
    float cur[kScalars];
    bool connected;
    int initialized = 0;
    int polls = 0;
};
