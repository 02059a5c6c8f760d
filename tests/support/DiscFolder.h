// The game file layer over a disc folder, for tests and benchmarks that read
// files through bFile or the script reader.
#pragma once

#include "host/dvd/DVD.h"
#include "host/os/OS.h"
#include "platform/PlenkThread.h"
#include "platform/file/PlenkFileSys.h"

// Mounts the folder as the disc and starts the file layer over it; false
// when the folder cannot be the disc or the file layer does not start.
inline bool MountDiscFolder(const char* folder)
{
    if (!DVDHostSetRoot(folder)) return false;
    DVDInit();
    OSInit();
    THREAD_init();
    return FILE_init(nullptr, 0) == 1;
}

inline void UnmountDiscFolder() { FILE_restore(); }
