// The steering wheel's game side: the fifteen wheel scalars and the per-frame
// force model. Dormant: nothing creates the wheel object, so lgwheels stays null.
#pragma once

#include "platform/input/ISteeringWheel.h"

namespace LogitechEZWheelWrapper {
class Wheel;
}

class SteeringWheelDevice : public UCOM::Object, public ISteeringWheel {
public:
    static constexpr int kNumWheelScalars = 15;

    explicit SteeringWheelDevice(int deviceIndex);
    ~SteeringWheelDevice() override {}

    void UpdateForces(IPlayer* player) override;
    void ReadInput(float* out) override;
    bool IsConnected() override;
    int GetSteeringType() override { return IsConnected() ? 1 : 0; }
    bool HasGatedShifter() override { return false; }
    bool IsGatedShifterActive() override { return false; }
    bool HasClutch() override { return false; }

    void StopAllForces();

    static void PollWheels();
    static bool WheelConnected(int channel);
    static float ConvertWheelRotation(int channel);
    static float ScaledForceParam(float value) { return value * 100.0f / 255.0f; }

    static inline LogitechEZWheelWrapper::Wheel* lgwheels = nullptr;

    int mDeviceIndex;
    bool mManualTransmission;
    bool isActivated;
    float mNOSEndTime;  // seconds; -1 while no nitrous buzz runs
};
