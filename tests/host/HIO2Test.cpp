// The host-I/O channel: device enumeration, mailboxes and the shared window's bounds.
#include "host/hio/HIO2.h"

#include <gtest/gtest.h>

namespace {

u32 gMail = 0;
int gMails = 0;
void OnMail(HIO2Handle handle)
{
    ++gMails;
    EXPECT_TRUE(HIO2ReadMailbox(handle, &gMail));
}

HIO2DeviceType gFound = HIO2_DEVICE_INVALID;
BOOL OnDevice(HIO2DeviceType type)
{
    gFound = type;
    return TRUE;
}

}  // namespace

TEST(HIO2, EnumerationFollowsTheHardwareSwitch)
{
    HIOHostReset();
    EXPECT_TRUE(HIO2EnumDevices(OnDevice));
    EXPECT_EQ(gFound, HIO2_DEVICE_EXI2USB_0);
    HIOHostSetEnabled(false);
    EXPECT_FALSE(HIO2EnumDevices(OnDevice));
    EXPECT_EQ(HIO2Open(HIO2_DEVICE_EXI2USB_0, OnMail, nullptr), HIO2_HANDLE_INVALID);
    HIOHostReset();
}

TEST(HIO2, MailboxesAndWindow)
{
    HIOHostReset();
    const HIO2Handle h = HIO2Open(HIO2_DEVICE_EXI2USB_0, OnMail, nullptr);
    ASSERT_NE(h, HIO2_HANDLE_INVALID);
    EXPECT_EQ(HIO2Open(HIO2_DEVICE_EXI2USB_0, OnMail, nullptr), HIO2_HANDLE_INVALID);  // one channel

    u32 mail;
    EXPECT_FALSE(HIO2ReadMailbox(h, &mail));  // nothing waiting

    // The tool answers "is the file open?" with 0 while no file is open.
    gMails = 0;
    gMail = 99;
    EXPECT_TRUE(HIO2WriteMailbox(h, 31));
    EXPECT_EQ(gMails, 1);
    EXPECT_EQ(gMail, 0u);

    // A tool that is not alive reads nothing and answers nothing.
    HIOHostSetToolAlive(false);
    EXPECT_TRUE(HIO2WriteMailbox(h, 31));
    EXPECT_EQ(gMails, 1);
    HIOHostSetToolAlive(true);

    static u8 block[HIO2_WINDOW_SIZE + 32];
    EXPECT_TRUE(HIO2Write(h, 0, block, HIO2_WINDOW_SIZE));
    EXPECT_TRUE(HIO2Write(h, HIO2_WINDOW_SIZE - 32, block, 32));
    EXPECT_FALSE(HIO2Write(h, HIO2_WINDOW_SIZE - 32, block, 64));
    EXPECT_FALSE(HIO2Write(h, 0, block, HIO2_WINDOW_SIZE + 32));
    EXPECT_FALSE(HIO2Write(h, 0, block, -1));

    EXPECT_TRUE(HIO2Close(h));
    EXPECT_FALSE(HIO2WriteMailbox(h, 31));
    EXPECT_FALSE(HIO2Write(h, 0, block, 32));
    EXPECT_FALSE(HIO2Close(h));
    HIOHostReset();
}
