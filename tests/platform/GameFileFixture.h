// Test fixture of the game file layer: the in-memory file device, and a drain that waits out queued closes.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "FileTestDevice.h"
#include "platform/file/PlenkFileSync.h"
#include "platform/gamefile/bFile.h"

class GameFileFixture : public FileSysFixture {
protected:
    void SetUp() override
    {
        FileSysFixture::SetUp();
        bInitFileSystem();
    }
    void TearDown() override
    {
        bWaitUntilAsyncDone(nullptr);
        bFileFlushCachedFiles();
        Drain();
        FileSysFixture::TearDown();
    }

    // Waits until both device workers have run everything queued before:
    // a least urgent operation on each runs after the others.
    static void Drain()
    {
        FILESYS_existssync("tst:/-", 255);
        FILESYS_existssync("-", 255);
    }
    // The driver's open handles of one file.
    int OpenHandles(const std::string& name)
    {
        int n = 0;
        for (const MemFileDriver::OpenFile& h : mDrv.handles) n += (h.open && h.name == name) ? 1 : 0;
        return n;
    }
    // The byte the test device holds at offset i of every file it made.
    static unsigned char DeviceByte(int i) { return static_cast<unsigned char>(i * 7 + 3); }
};
