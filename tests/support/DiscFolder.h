// The game file layer over a disc folder, for tests and benchmarks that read
// files through bFile or the script reader.
#pragma once

#include "host/dvd/DVD.h"
#include "host/os/OS.h"
#include "platform/PlenkThread.h"
#include "platform/file/PlenkFileSys.h"
#include "platform/gamefile/bFile.h"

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

// The file layer's cached handles go first: they name the stopped layer's
// files, and a layer started again would be read through them.
inline void UnmountDiscFolder()
{
    bFileFlushCachedFiles();
    FILE_restore();
}
