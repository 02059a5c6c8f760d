// The file system's device for the game disc ("dvd:"): opens disc files by path and reads any byte range.
#pragma once

#include "host/dvd/DVD.h"
#include "platform/file/PlenkFileDriver.h"
#include "platform/PlenkMutex.h"
#include "platform/file/PlenkListSingle.h"

// One open disc file; the driver handle is the record's address.
struct DvdFileHandle : PlenkStd::ListNodeS {
    DVDFileInfo fileInfo;
    s32 offset;  // read position
    s32 size;    // file length
};

// Every transfer it asks of the disc has a 32-byte-aligned destination,
// length and file offset; unaligned heads and tails pass through a staging
// buffer. Reads run on the disc device's worker thread, one at a time.
class RevDvdFileDeviceDriver : public PlenkFile::DeviceDriver {
public:
    RevDvdFileDeviceDriver();
    ~RevDvdFileDeviceDriver() override;

    int Init() override;
    void Restore() override;
    int Open(const char* name, int flags, FILESYSHANDLE** parentOut) override;
    void Close(int handle) override;
    int Read(int handle, void* buffer, int size, PlenkFile::DeviceDriver* parentDriver, int parentHandle) override;
    s64 Seek(int handle, s64 offset, int whence, PlenkFile::DeviceDriver* parentDriver, int parentHandle) override;
    s64 Getsize(int handle) override;
    s64 QueryLocation(int handle) override;

    // Longest disc path, in characters.
    static constexpr int MaxPathLength = 255;

private:
    DvdFileHandle* mFileHandleMemory = nullptr;
    int mHandleCount = 0;
    PlenkStd::ListSingle<DvdFileHandle> mFreeHandleQueue;
    // Opens for file information come from the caller's thread and closes
    // from any thread, while the worker opens and closes too.
    PlenkSystem::Mutex mFreeHandleMutex;
};
