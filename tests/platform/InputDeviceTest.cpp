// Tests of the input device base and the I/O module's slots.
#include <gtest/gtest.h>

#include "core/memory/MemoryOperators.h"
#include "platform/input/IOModule.h"
#include "platform/InputTestDevice.h"

// Feeds hand-written values to the input device base through a scripted device, and fills a
// module's slot table directly to check lookup and polling. The expectations build on each other,
// since every step keeps the state the previous one left in the device.
TEST(InputDevice, ScalarLookupChangeActivityAndState)
{
    InputTestDevice d(0);
    EXPECT_EQ(d.GetDeviceScalar(-1), nullptr);
    EXPECT_EQ(d.GetDeviceScalar(InputTestDevice::kScalars), nullptr);
    ASSERT_EQ(d.GetDeviceScalar(1), &d.scalars[1]);
    EXPECT_EQ(d.scalars[1].fName, UCrc32(stringhash32("T_B")));
    EXPECT_EQ(d.fControllerCurve, 1.0f);
    EXPECT_EQ(d.GetDeviceNoiseAllowance(), 0.03f);

    EXPECT_FALSE(d.DeviceHasChanged());
    EXPECT_FALSE(d.DeviceHasAnyActivity());
    // The previous value is still 0, so the difference equals the allowance: the bound itself is
    // no change, yet any non-zero value is activity.
    d.cur[2] = 0.03f;  // within the noise allowance
    EXPECT_FALSE(d.DeviceHasChanged());
    EXPECT_TRUE(d.DeviceHasAnyActivity());
    d.cur[2] = -0.05f;
    EXPECT_TRUE(d.DeviceHasChanged());

    d.cur[0] = 1.0f;
    // The caller owns the returned array, hence the delete[] below. It also holds cur[2] = -0.05,
    // which the restore brings back.
    float* saved = d.SaveCurrentState();
    d.cur[0] = 0.0f;
    d.cur[2] = 0.5f;
    d.RestoreToState(saved);
    EXPECT_EQ(d.cur[0], 1.0f);
    EXPECT_EQ(d.cur[2], -0.05f);
    delete[] saved;
}

TEST(InputDevice, WheelPorts)
{
    for (int p = JOYSTICK_PORT_NONE; p <= JOYSTICK_PORT_ALL; ++p) {
        EXPECT_EQ(IsJoystickTypeWheel(static_cast<JoystickPort>(p)), p == 1 || p == 2) << p;
    }
}

TEST(IOModule, GetDeviceRefusesOutOfRangeAndEmptySlots)
{
    IOModule module;
    EXPECT_FALSE(module.fUpdateEnabled);
    EXPECT_EQ(module.GetDevice(0), nullptr);  // no slots yet
    InputTestDevice a(0), b(1);
    // Slots 1 to 10 stay empty, and PollDevices must pass over them.
    module.fDevices[0] = &a;
    module.fDevices[11] = &b;
    module.fNumDevices = 12;
    EXPECT_EQ(module.GetDevice(0), &a);
    EXPECT_EQ(module.GetDevice(11), &b);
    EXPECT_EQ(module.GetDevice(3), nullptr);
    EXPECT_EQ(module.GetDevice(12), nullptr);
    EXPECT_EQ(module.GetDevice(-1), nullptr);
    module.PollDevices();
    EXPECT_EQ(a.polls, 1);
    EXPECT_EQ(b.polls, 1);
}
