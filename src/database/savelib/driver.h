// The storage driver's base and the records every driver shares: results,
// open-file descriptors and found directory entries.
#pragma once

#include "database/savelib/memcard.h"

namespace Plenkmc {

enum ICardResult {
    CR_SUCCESS = 0,
    CR_BUSY = 1,
    CR_WRONGDEVICE = 2,
    CR_NOCARD = 3,
    CR_NOFILE = 4,
    CR_DAMAGED = 5,
    CR_CORRUPT = 6,
    CR_FILE_EXIST = 7,
    CR_ENTRY_FULL = 8,
    CR_INSUFFICIENT_SPACE = 9,
    CR_NOPERM = 10,
    CR_RANGE_ERROR = 11,
    CR_NAMETOOLONG = 12,
    CR_ENCODINGERROR = 13,
    CR_CANCELLED = 14,
    CR_ERROR = 15,
    CR_OTHERERROR = 16,
};

constexpr int kFileNameChars = 64;  // name buffers, terminator included

// One directory entry found by a search.
struct FindInfoStruct {
    char dirName[kFileNameChars];   // the directory searched, empty for the home directory
    char fileName[kFileNameChars];  // the entry's path relative to the home directory
    int fileSize;
    unsigned userDataOffset;
    int time;
    int fileID;

    void Clear();
};

class CmnFileDescriptor : public OpenFileDescriptor {
public:
    virtual ~CmnFileDescriptor() {}
    virtual void Clear();
    virtual void Init(const CardID& card, const FileInfo& info, FileOpenMode mode);

    CardID mCardID = 0;
    FileInfo mFileInfo = {};
    FileOpenMode mMode = FOM_READ;
    bool mOpen = false;
};

class DeviceDriver {
public:
    virtual ~DeviceDriver() {}
};

}  // namespace Plenkmc
