// A file written on the development PC over the host-I/O channel: the PC tool
// opens it, receives its bytes in blocks through the shared window and closes
// it. Without a PC tool the file stays invalid and writes are dropped.
#pragma once

#include "core/CoreTypes.h"
#include "host/hio/HIO2.h"

class cHIOFile {
public:
    enum eFileMode {
        kWrite = 0,
        kWriteGenName = 1,  // the PC tool makes up the name
        kRead = 2,
    };

    // Largest data block per transfer.
    static constexpr int kMaxBlock = 8160;
    static constexpr int kBufferSize = 8192;
    // How long the console waits for any one answer of the PC tool.
    static constexpr int kAnswerTimeoutMs = 2000;

    cHIOFile(const char* name, eFileMode mode);
    ~cHIOFile();
    cHIOFile(const cHIOFile&) = delete;
    cHIOFile& operator=(const cHIOFile&) = delete;

    void OpenFile(const char* name, eFileMode mode);
    void write(const void* data, int size);
    void CloseFile();

    // Tells the PC tool the console is crashing (fatal-error handlers).
    static void SendWiiCrashWarning();

    // 1: host files allowed; 0: every call reports and does nothing.
    static int mEnabled;

    bool mValid;
    bool mOpenForRead;
    u8* mAlignedPtr;  // 8192-byte transfer buffer, 32-byte aligned

private:
    static bool connect();
    void checkValid();
    static int sendMail(u32 message);
    static s32 receive();
    static bool writeIntToBuf(u32 value);
    static bool waitContinue();
    void _openfile(const char* name, u32 message);
};

// Channel state shared by every host file.
extern HIO2DeviceType g_HIOUsbType;
extern HIO2Handle g_HIOUsb;
extern volatile s32 g_HIOMailFromPC;
extern volatile BOOL g_HIOContinue;
