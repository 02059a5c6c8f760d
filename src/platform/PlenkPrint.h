// Channelled debug print of the platform package: channels, output devices and formatted print.
#pragma once

#include <cstdarg>

// Both enumerations are int-based: every slot of the tables is a valid
// value, not only the named ones, so the range checks of the calls mean
// something.
enum PRINTCHANNEL : int {
    PRINT_ALL = 0,
    PRINT_PLENK = 1,
    PRINT_ALERT = 2,
    PRINT_DEBUG = 3,
    PRINT_STD = 4,
    PRINT_SYSTEM = 5,
    PRINT_CODEC = 6,
    PRINT_MATH = 7,
    PRINT_MEM = 8,
    PRINT_FILE = 9,
    PRINT_STREAM = 10,
    PRINT_INPUT = 11,
    PRINT_QXGLCORE = 12,
    PRINT_QXGLANIM = 13,
    PRINT_QXGLREND = 14,
    PRINT_USER_CHANNEL = 32,  // first channel number for users
};

// Output devices; device 0 is the console's debug output.
enum PRINTDEVICE : int {
    PRINT_DEVICE_CONSOLE = 0,
};

constexpr int PRINT_CHANNEL_COUNT = 64;
constexpr int PRINT_DEVICE_COUNT = 8;
constexpr int PRINT_BUFFER_SIZE = 200;  // longer text is cut

typedef void (*PRINTFUNC)(PRINTCHANNEL channel, const char* text);

struct PRINTCHANNELINFO {
    const char* name;
    bool enabled;
    bool library_channel;  // the channel belongs to the platform package
};

struct PRINTDEVICEINFO {
    const char* name;
    PRINTFUNC func;
    bool enabled;
};

extern PRINTCHANNELINFO PRINTchannellist[PRINT_CHANNEL_COUNT];
extern PRINTDEVICEINFO PRINTdevicelist[PRINT_DEVICE_COUNT];
// Set by the first PRINT_init; later calls then do nothing.
extern bool PRINTinitialised;

void PRINT_init();
void PRINT_setchannelstate(PRINTCHANNEL channel, bool on);
void PRINT_setdevicestate(PRINTDEVICE device, bool on);
// Gives a device its name and output function (null removes it and turns it off).
void PRINT_setdevice(PRINTDEVICE device, const char* name, PRINTFUNC func);
void PRINT_string(PRINTCHANNEL channel, const char* format, ...) __attribute__((format(printf, 2, 3)));
void PRINT_vstring(PRINTCHANNEL channel, const char* format, va_list args);
