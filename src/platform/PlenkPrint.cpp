// Channelled debug print of the platform package: channels, output devices and formatted print.
#include "platform/PlenkPrint.h"

#include <cstdio>
#include "host/os/OSReport.h"

// Prints formatted text on every enabled output device, provided the channel it is sent on is
// enabled. The channel and device tables hold the state: the set calls edit them, and PRINT_string
// hands its arguments to PRINT_vstring, which reads them. Both tables start switched off, so
// nothing is printed until PRINT_init or the set calls have turned on a channel and a device.
static void PRINT_consoleoutput(PRINTCHANNEL, const char* text)
{
    // Passed as an argument, so a percent sign in the text is not formatted a second time.
    OSReport("%s", text);
}

PRINTCHANNELINFO PRINTchannellist[PRINT_CHANNEL_COUNT] = {
    {"print_ch_all", false, true},      {"print_ch_plenk", false, true},
    {"print_ch_alert", false, true},    {"print_ch_debug", false, true},
    {"print_ch_std", false, true},      {"print_ch_system", false, true},
    {"print_ch_codec", false, true},    {"print_ch_math", false, true},
    {"print_ch_memory", false, true},   {"print_ch_file", false, true},
    {"print_ch_stream", false, true},   {"print_ch_input", false, true},
    {"print_ch_qxglcore", false, true}, {"print_ch_qxglanim", false, true},
    {"print_ch_qxglrend", false, true},
};

PRINTDEVICEINFO PRINTdevicelist[PRINT_DEVICE_COUNT] = {
    {"print_dev_console", PRINT_consoleoutput, false},
};

bool PRINTinitialised = false;

void PRINT_init()
{
    if (PRINTinitialised) return;
    PRINTinitialised = true;

    for (PRINTDEVICEINFO& device : PRINTdevicelist) device.enabled = false;
    for (PRINTCHANNELINFO& channel : PRINTchannellist) channel.enabled = false;
    // Devices 1 to 5 keep a name and function set before this call but end up switched off; 6 and
    // 7 are emptied.
    for (int i = 6; i < PRINT_DEVICE_COUNT; ++i) {
        PRINTdevicelist[i].name = nullptr;
        PRINTdevicelist[i].func = nullptr;
    }
    for (int i = PRINT_USER_CHANNEL; i < PRINT_CHANNEL_COUNT; ++i) {
        PRINTchannellist[i].name = nullptr;
        PRINTchannellist[i].library_channel = false;
    }
    PRINTchannellist[PRINT_ALERT].enabled = true;
    PRINTdevicelist[PRINT_DEVICE_CONSOLE].enabled = true;
}

void PRINT_setchannelstate(PRINTCHANNEL channel, bool on)
{
    if (channel == PRINT_ALL) {
        for (PRINTCHANNELINFO& info : PRINTchannellist) info.enabled = on;
    } else if (channel == PRINT_PLENK) {
        for (PRINTCHANNELINFO& info : PRINTchannellist) {
            // Reaches the 15 named channels of the table, PRINT_ALERT among them.
            if (info.library_channel) info.enabled = on;
        }
    } else if (channel >= 0 && channel < PRINT_CHANNEL_COUNT) {
        PRINTchannellist[channel].enabled = on;
    }
}

void PRINT_setdevicestate(PRINTDEVICE device, bool on)
{
    if (device < 0 || device >= PRINT_DEVICE_COUNT) return;
    // A device without a function cannot be switched on, so its function has to be set first.
    if (PRINTdevicelist[device].func != nullptr) PRINTdevicelist[device].enabled = on;
}

void PRINT_setdevice(PRINTDEVICE device, const char* name, PRINTFUNC func)
{
    if (device < 0 || device >= PRINT_DEVICE_COUNT) return;
    PRINTdevicelist[device].name = name;
    PRINTdevicelist[device].func = func;
    // A non-null function leaves the enabled flag as it was, so a newly filled device still needs
    // PRINT_setdevicestate.
    if (func == nullptr) PRINTdevicelist[device].enabled = false;
}

void PRINT_vstring(PRINTCHANNEL channel, const char* format, va_list args)
{
    // Tested before formatting, so a disabled channel costs no formatting work.
    if (channel < 0 || channel >= PRINT_CHANNEL_COUNT || !PRINTchannellist[channel].enabled) return;
    char text[PRINT_BUFFER_SIZE];
    std::vsnprintf(text, sizeof(text), format, args);
    for (const PRINTDEVICEINFO& device : PRINTdevicelist) {
        if (device.enabled && device.func != nullptr) device.func(channel, text);
    }
}

void PRINT_string(PRINTCHANNEL channel, const char* format, ...)
{
    va_list args;
    va_start(args, format);
    PRINT_vstring(channel, format, args);
    va_end(args);
}
