// Tests of the platform package's debug print channels, devices and abort messages.
#include "platform/PlenkAbort.h"
#include "platform/PlenkPrint.h"

#include <gtest/gtest.h>
#include <cstdio>
#include <string>
#include <vector>

namespace {

// Keeps one call to the capturing device. PRINT_string formats the text and hands it to the
// enabled devices, CaptureDevice appends it to gPrinted, and the tests inspect that list. The text
// is copied, so a record stays valid whatever happens to the printer's buffer.
struct Printed {
    PRINTCHANNEL channel;
    std::string text;
};
std::vector<Printed> gPrinted;

void CaptureDevice(PRINTCHANNEL channel, const char* text)
{
    gPrinted.push_back({channel, text});
}

void StderrDevice(PRINTCHANNEL, const char* text)
{
    // The brackets mark where the text begins and ends, so the death tests can match a whole
    // message.
    std::fprintf(stderr, "[%s]", text);
}

// Starts each test from a fresh PRINT_init with a capturing device 1 and the
// console device off.
class Print : public ::testing::Test {
protected:
    void SetUp() override
    {
        // PRINT_init does nothing while this flag is set, so it must be cleared to get a real
        // reset.
        PRINTinitialised = false;
        PRINT_init();
        // The function must be set before the device is switched on, because a device without one
        // stays off.
        PRINT_setdevice(static_cast<PRINTDEVICE>(1), "capture", CaptureDevice);
        PRINT_setdevicestate(static_cast<PRINTDEVICE>(1), true);
        PRINT_setdevicestate(PRINT_DEVICE_CONSOLE, false);
        // The list is global and would otherwise carry records over from the previous test.
        gPrinted.clear();
    }
    void TearDown() override { PRINT_setdevice(static_cast<PRINTDEVICE>(1), nullptr, nullptr); }
};

}  // namespace

TEST(PrintInit, LeavesOnlyTheAlertChannelAndTheConsole)
{
    // Channels and devices are first put in a non-default state, so the checks below prove that
    // PRINT_init resets them.
    PRINTinitialised = false;
    PRINT_setchannelstate(PRINT_ALL, true);
    PRINT_setdevice(static_cast<PRINTDEVICE>(6), "six", CaptureDevice);
    PRINT_setdevicestate(static_cast<PRINTDEVICE>(6), true);
    PRINTchannellist[40].name = "user";
    PRINTchannellist[40].library_channel = true;

    PRINT_init();
    for (int i = 0; i < PRINT_CHANNEL_COUNT; ++i) EXPECT_EQ(PRINTchannellist[i].enabled, i == PRINT_ALERT) << i;
    for (int i = 0; i < PRINT_DEVICE_COUNT; ++i) EXPECT_EQ(PRINTdevicelist[i].enabled, i == 0) << i;
    EXPECT_EQ(PRINTdevicelist[6].func, nullptr);
    EXPECT_EQ(PRINTdevicelist[6].name, nullptr);
    EXPECT_EQ(PRINTchannellist[40].name, nullptr);
    EXPECT_FALSE(PRINTchannellist[40].library_channel);
    EXPECT_STREQ(PRINTchannellist[8].name, "print_ch_memory");
    EXPECT_STREQ(PRINTdevicelist[0].name, "print_dev_console");

    // Later calls change nothing.
    PRINT_setchannelstate(PRINT_FILE, true);
    // PRINT_FILE is off after a reset, so finding it still on shows that this call returned
    // without resetting.
    PRINT_init();
    EXPECT_TRUE(PRINTchannellist[PRINT_FILE].enabled);
}

TEST_F(Print, OnlyEnabledChannelsReachTheDevices)
{
    for (int i = 0; i < PRINT_CHANNEL_COUNT; ++i) PRINT_string(static_cast<PRINTCHANNEL>(i), "ch%d", i);
    ASSERT_EQ(gPrinted.size(), 1u);
    EXPECT_EQ(gPrinted[0].channel, PRINT_ALERT);
    EXPECT_EQ(gPrinted[0].text, "ch2");
}

TEST_F(Print, PlenkSwitchesLibraryChannelsOnly)
{
    PRINT_setchannelstate(PRINT_PLENK, true);
    // The library channels run from 0 through PRINT_QXGLREND; user channels above that are
    // untouched.
    for (int i = 0; i < PRINT_CHANNEL_COUNT; ++i) EXPECT_EQ(PRINTchannellist[i].enabled, i <= PRINT_QXGLREND) << i;

    PRINT_setchannelstate(PRINT_ALL, true);
    for (const PRINTCHANNELINFO& channel : PRINTchannellist) EXPECT_TRUE(channel.enabled);
    PRINT_setchannelstate(PRINT_ALL, false);
    PRINT_setchannelstate(PRINT_USER_CHANNEL, true);
    for (int i = 0; i < PRINT_CHANNEL_COUNT; ++i) EXPECT_EQ(PRINTchannellist[i].enabled, i == PRINT_USER_CHANNEL) << i;
}

TEST_F(Print, DevicesWithoutAFunctionStayOff)
{
    PRINT_setdevicestate(static_cast<PRINTDEVICE>(3), true);
    EXPECT_FALSE(PRINTdevicelist[3].enabled);

    // Every enabled device gets the text, in device order.
    PRINT_setdevice(static_cast<PRINTDEVICE>(2), "second", CaptureDevice);
    PRINT_setdevicestate(static_cast<PRINTDEVICE>(2), true);
    PRINT_string(PRINT_ALERT, "twice");
    // Devices 1 and 2 share the capture function, so one print leaves two records.
    EXPECT_EQ(gPrinted.size(), 2u);
    PRINT_setdevice(static_cast<PRINTDEVICE>(2), nullptr, nullptr);
    EXPECT_FALSE(PRINTdevicelist[2].enabled);
}

TEST_F(Print, LongTextIsCut)
{
    const std::string longText(500, 'p');
    PRINT_string(PRINT_ALERT, "%s", longText.c_str());
    ASSERT_EQ(gPrinted.size(), 1u);
    // The cut leaves 199 characters, which with the terminator make 200 bytes.
    EXPECT_EQ(gPrinted[0].text, std::string(199, 'p'));
}

namespace {

std::string gAbortText;

void CapturingAbortHandler(const char* format, ...)
{
    // Larger than the 199-character limit, so a cut seen in the test comes from PLENK_abortmessage
    // and not from here.
    char text[512];
    va_list args;
    va_start(args, format);
    std::vsnprintf(text, sizeof(text), format, args);
    va_end(args);
    gAbortText = text;
}

}  // namespace

TEST_F(Print, AbortMessageGoesToTheInstalledHandler)
{
    // The handler is global and is put back at the end. The checks in between are EXPECTs, which
    // do not leave the test early, so the restore is reached.
    PLENKABORTFN saved = abort_handler_fn;
    abort_handler_fn = CapturingAbortHandler;
    PLENK_abortmessage("disc %d unreadable", 2);
    EXPECT_EQ(gAbortText, "disc 2 unreadable");
    EXPECT_STREQ(AbortMsgBuffer, "disc 2 unreadable");

    const std::string longText(300, 'a');
    PLENK_abortmessage("%s", longText.c_str());
    EXPECT_EQ(gAbortText, std::string(199, 'a'));
    abort_handler_fn = saved;
}

TEST_F(Print, AbortMessagePrintsErrorAndStops)
{
    // EXPECT_DEATH runs its statement in a child process, whose gPrinted the parent cannot see, so
    // the text has to go to stderr. Device 1 is still on from SetUp.
    PRINT_setdevice(static_cast<PRINTDEVICE>(1), "stderr", StderrDevice);
    // A null format still prints the ERROR prefix, with an empty message.
    EXPECT_DEATH(PLENK_abortmessage(nullptr), "\\[ERROR: \\]");
    EXPECT_DEATH(PLENK_abortmessage("file %s missing", "CARS.BUN"), "\\[ERROR: file CARS.BUN missing\\]");
    EXPECT_DEATH(SYSTEM_abortmessage("code %d", 7), "\\[ERROR: code 7\\]");
    EXPECT_DEATH(DEBUG_break(), "");
}
