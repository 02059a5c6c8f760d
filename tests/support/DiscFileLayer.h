// The game file layer over a disc folder, as tests that read files through
// bFile or the script reader set it up.
#pragma once

#include <gtest/gtest.h>

#include "DiscFolder.h"

// Mounts the folder as the disc and starts the file layer over it.
inline void MountDiscFileLayer(const char* folder) { ASSERT_TRUE(MountDiscFolder(folder)); }

inline void UnmountDiscFileLayer() { UnmountDiscFolder(); }
