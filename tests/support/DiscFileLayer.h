// The game file layer over a disc folder, as tests that read files through
// bFile or the script reader set it up.
#pragma once

#include <gtest/gtest.h>

#include "host/dvd/DVD.h"
#include "host/os/OS.h"
#include "platform/PlenkThread.h"
#include "platform/file/PlenkFileSys.h"

// Mounts the folder as the disc and starts the file layer over it.
inline void MountDiscFileLayer(const char* folder)
{
    ASSERT_TRUE(DVDHostSetRoot(folder));
    DVDInit();
    OSInit();
    THREAD_init();
    ASSERT_EQ(FILE_init(nullptr, 0), 1);
}

inline void UnmountDiscFileLayer() { FILE_restore(); }
