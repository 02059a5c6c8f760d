// The file system's device driver interface and the null device.
#pragma once

#include "core/CoreTypes.h"

struct FILESYSHANDLE;

namespace PlenkFile {

// Base of every device driver. A device is addressed by its name, a prefix
// ending in a colon ("dvd:", "null:"). All calls except Close come from the
// device's worker thread.
class DeviceDriver {
public:
    // name: the device name including its colon, cut to 15 characters.
    explicit DeviceDriver(const char* name);
    virtual ~DeviceDriver();

    // The device starts; 1 when ready.
    virtual int Init();
    // The device is removed.
    virtual void Restore();
    // Opens a file; the driver's handle or -1. A driver that serves the file
    // through another open file stores that FILESYSHANDLE in parentOut
    // (left at -1 otherwise).
    virtual int Open(const char* name, int flags, FILESYSHANDLE** parentOut) = 0;
    virtual void Close(int handle) = 0;
    // Reads size bytes at the current position; the bytes read.
    virtual int Read(int handle, void* buffer, int size, DeviceDriver* parentDriver, int parentHandle) = 0;
    // Writes size bytes at the current position; the bytes written.
    virtual int Write(int handle, const void* buffer, int size, DeviceDriver* parentDriver, int parentHandle);
    // whence 0 from the start, 1 from the current position, 2 back from the
    // end; the new position.
    virtual s64 Seek(int handle, s64 offset, int whence, DeviceDriver* parentDriver, int parentHandle) = 0;
    virtual s64 Getsize(int handle) = 0;
    // Physical location of the file on its medium.
    virtual s64 QueryLocation(int handle);
    virtual int Remove(const char* name);
    virtual s64 Getspace();
    virtual const char* GetName();
    // Largest size one read step should ask for; 0 for no limit.
    virtual int GetOptimalReadSize();

    char mDeviceName[16];
};

// The device "null:" (slot 0): opens nothing, reads nothing. Slot 0 also
// resolves names without a device prefix through the search path.
class NullFileDriver : public DeviceDriver {
public:
    NullFileDriver() : DeviceDriver("null:") {}
    int Open(const char*, int, FILESYSHANDLE**) override { return -1; }
    void Close(int) override {}
    int Read(int, void*, int, DeviceDriver*, int) override { return 0; }
    s64 Seek(int, s64, int, DeviceDriver*, int) override { return 0; }
    s64 Getsize(int) override { return 0; }
};

// The disc driver that FILE_init registers in device slot 1; the disc
// driver's static instance installs itself here. Null: FILE_init registers
// no disc device.
void SetDiscDriver(DeviceDriver* driver);
DeviceDriver* GetDiscDriver();

}  // namespace PlenkFile
