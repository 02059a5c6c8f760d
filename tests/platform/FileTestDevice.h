// Test fixture of the file system: an in-memory device driver, a counting allocator and a started file system.
#pragma once

#include <gtest/gtest.h>

#include <atomic>
#include <condition_variable>
#include <cstdlib>
#include <cstring>
#include <map>
#include <mutex>
#include <string>
#include <vector>

#include "core/qx/QxAllocator.h"
#include "host/os/OS.h"
#include "platform/PlenkThread.h"
#include "platform/file/PlenkFileDriver.h"
#include "platform/file/PlenkFileRecords.h"
#include "platform/file/PlenkFileSys.h"

// Files held in memory under their exact names; every call is logged.
class MemFileDriver : public PlenkFile::DeviceDriver {
public:
    // A handle is this entry's index in handles. Entries stay after Close, so numbers are not
    // reused and tests can still inspect closed files.
    struct OpenFile {
        std::string name;
        long long pos = 0;
        bool open = false;
    };

    explicit MemFileDriver(const char* name) : DeviceDriver(name) {}

    // The name and flags are logged before the lookup, so a failed open of an unknown name shows
    // up in opens too. The first successful open returns 0, the next 1.
    int Open(const char* name, int flags, FILESYSHANDLE**) override
    {
        std::lock_guard<std::mutex> lock(mMutex);
        opens.push_back(name);
        openFlags.push_back(flags);
        if (!files.count(name)) return -1;
        handles.push_back({name, 0, true});
        return static_cast<int>(handles.size()) - 1;
    }
    void Close(int handle) override
    {
        std::lock_guard<std::mutex> lock(mMutex);
        handles[handle].open = false;
        ++closes;
    }
    int Read(int handle, void* buffer, int size, DeviceDriver*, int) override
    {
        // The gate comes before mMutex: a read held here leaves the driver unlocked, so other
        // calls on it can still finish.
        WaitAtGate();
        std::lock_guard<std::mutex> lock(mMutex);
        OpenFile& h = handles[handle];
        const std::vector<unsigned char>& data = files[h.name];
        reads.push_back(size);
        readOffsets.push_back(h.pos);
        readPriorities.push_back(RunningPriority());
        // Short reads happen at the end: with 100 bytes, position 90 and size 32, left is 10 and
        // 10 bytes are copied. The next read returns 0, as does one from a position past the end,
        // where left is negative.
        long long left = static_cast<long long>(data.size()) - h.pos;
        int n = left < size ? static_cast<int>(left < 0 ? 0 : left) : size;
        if (n > 0) std::memcpy(buffer, data.data() + h.pos, static_cast<size_t>(n));
        h.pos += n;
        return n;
    }
    int Write(int handle, const void* buffer, int size, DeviceDriver*, int) override
    {
        std::lock_guard<std::mutex> lock(mMutex);
        OpenFile& h = handles[handle];
        std::vector<unsigned char>& data = files[h.name];
        // Writing past the end grows the file: 4 bytes at position 8 of a 10-byte file make it 12
        // long. A gap left by an earlier seek is filled with zeros.
        if (static_cast<long long>(data.size()) < h.pos + size) data.resize(static_cast<size_t>(h.pos + size));
        std::memcpy(data.data() + h.pos, buffer, static_cast<size_t>(size));
        h.pos += size;
        // Logs where the latest Seek on any handle landed, or -1 if there was none. Reads and
        // writes move pos but leave lastSeek alone.
        seeksBeforeWrite.push_back(lastSeek);
        return size;
    }
    s64 Seek(int handle, s64 offset, int whence, DeviceDriver*, int) override
    {
        std::lock_guard<std::mutex> lock(mMutex);
        OpenFile& h = handles[handle];
        // A whence other than 0 or 1 counts back from the end: offset 10 in a 100-byte file gives
        // position 90.
        if (whence == 0) h.pos = offset;
        else if (whence == 1) h.pos += offset;
        else h.pos = static_cast<long long>(files[h.name].size()) - offset;
        lastSeek = h.pos;
        return h.pos;
    }
    s64 Getsize(int handle) override
    {
        std::lock_guard<std::mutex> lock(mMutex);
        return static_cast<s64>(files[handles[handle].name].size());
    }
    // Locations rise in the order of opening, so files opened earlier sort first.
    s64 QueryLocation(int handle) override { return 0x1000 + handle; }
    int GetOptimalReadSize() override { return optimal; }
    int Init() override
    {
        ++inits;
        return 1;
    }
    void Restore() override { ++restores; }

    // Replaces a file of the same name. It takes no lock, so call it while no operation is using
    // the driver.
    void AddFile(const std::string& name, size_t size)
    {
        std::vector<unsigned char> data(size);
        // The bytes run 3, 10, 17 and so on, repeating after 256, so data read from a wrong offset
        // differs unless the error is a multiple of 256.
        for (size_t i = 0; i < size; ++i) data[i] = static_cast<unsigned char>(i * 7 + 3);
        files[name] = data;
    }

    // Holds every read until Release (the worker waits inside the driver).
    void CloseGate()
    {
        std::lock_guard<std::mutex> lock(mGateMutex);
        mGateClosed = true;
        // A read sets this flag even when the gate is open, so it must be cleared here or
        // WaitUntilHeld could return because of an earlier read.
        mWaiting = false;
    }
    // Call after CloseGate and once a read has been queued; it blocks until a read arrives.
    void WaitUntilHeld()
    {
        std::unique_lock<std::mutex> lock(mGateMutex);
        mGateCv.wait(lock, [this] { return mWaiting; });
    }
    void OpenGate()
    {
        std::lock_guard<std::mutex> lock(mGateMutex);
        mGateClosed = false;
        mGateCv.notify_all();
    }

    std::map<std::string, std::vector<unsigned char>> files;
    std::vector<OpenFile> handles;
    std::vector<std::string> opens;
    std::vector<int> openFlags;
    std::vector<int> reads;
    std::vector<long long> readOffsets;
    std::vector<int> readPriorities;  // the priority each read was queued at
    std::vector<long long> seeksBeforeWrite;
    long long lastSeek = -1;
    int closes = 0;
    int optimal = 0;
    int inits = 0;
    int restores = 0;

private:
    // The priority of the operation this driver's device is running.
    int RunningPriority() const
    {
        if (gpFileSysInfo == nullptr) return -1;
        FILESYSOPTS opts = {};
        opts.size = sizeof(opts);
        FILE_getopts(&opts);
        for (int i = 0; i < opts.MaxDevices; ++i) {
            // The device is matched by driver pointer; -1 is returned when none with this driver
            // has a current operation.
            const FILEDEVICE& device = gpFileSysInfo->DeviceMemory[i];
            if (device.drv == this && device.current != nullptr) return device.current->priority;
        }
        return -1;
    }
    void WaitAtGate()
    {
        std::unique_lock<std::mutex> lock(mGateMutex);
        // Set and announced before the gate is tested, because WaitUntilHeld sleeps on the same
        // condition variable. The wait releases mGateMutex, which lets OpenGate in.
        mWaiting = true;
        mGateCv.notify_all();
        mGateCv.wait(lock, [this] { return !mGateClosed; });
    }

    std::mutex mMutex;
    std::mutex mGateMutex;
    std::condition_variable mGateCv;
    bool mGateClosed = false;
    bool mWaiting = false;
};

// Allocator over host memory that counts what is outstanding and notes the
// names. The file system allocates from its worker threads too, so the
// bookkeeping is locked.
class CountingAllocator : public Qx::Allocator::IAllocator {
public:
    void* Alloc(size_t size, const Qx::TagValuePair& options) override
    {
        std::lock_guard<std::mutex> lock(mMutex);
        const char* name = nullptr;
        unsigned align = 8;
        for (const Qx::TagValuePair* t = &options; t; t = t->mNext) {
            if (t->mTag == 1) name = reinterpret_cast<const char*>(t->mValue);
            // Alignment can be raised but not lowered: a request for 32 gives 32, one for 4 stays
            // at 8.
            if (t->mTag == 2 && t->mValue > align) align = static_cast<unsigned>(t->mValue);
        }
        void* p = nullptr;
        // failNext fails one allocation and then clears itself; a failure changes neither live nor
        // names. Size 0 is allocated as 1 byte.
        if (failNext || posix_memalign(&p, align, size ? size : 1) != 0) {
            failNext = false;
            return nullptr;
        }
        names.push_back(name ? name : "");
        ++live;
        return p;
    }
    void Free(void* p, size_t) override
    {
        std::lock_guard<std::mutex> lock(mMutex);
        if (p) --live;
        std::free(p);
    }
    // Reference counts are ignored because the allocator is a fixture member and is destroyed with
    // it.
    int AddRef() override { return 0; }
    int Release() override { return 0; }

    // Atomic because tests read it without taking mMutex.
    std::atomic<int> live{0};
    std::atomic<bool> failNext{false};
    std::vector<std::string> names;

private:
    std::mutex mMutex;
};

// The start-up options with the given allocator.
inline FILESYSOPTS StartupOptions(Qx::Allocator::IAllocator* allocator)
{
    // Values are matched by position, so they must follow the field order of FILESYSOPTS.
    FILESYSOPTS o = {52, allocator, 32, 64, 2, 1024, 3, 4096, nullptr, nullptr, 32768, 128, 0};
    return o;
}

// A started file system with the in-memory device "tst:" in slot 1 as the
// search path; the disc device is kept out.
class FileSysFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        OSInit();
        THREAD_init();
        mSavedDisc = PlenkFile::GetDiscDriver();
        PlenkFile::SetDiscDriver(nullptr);
        // The options must be in place before FILE_init so that the file system allocates from
        // mAlloc.
        FILESYSOPTS o = StartupOptions(&mAlloc);
        FILE_setopts(&o);
        ASSERT_EQ(FILE_init(nullptr, 0), 1);
        ASSERT_EQ(PlenkFile::AddDevice(&mDrv, 0), 1);
        PlenkFile::SetSearchPath("tst:");
    }
    void TearDown() override
    {
        // Shutdown comes before the check, since live can reach zero only after the file system
        // has freed its memory.
        FILE_restore();
        EXPECT_EQ(mAlloc.live, 0) << "everything the file system allocated is freed";
        // Replaces the options that point to mAlloc, which is about to be destroyed with the
        // fixture.
        FILESYSOPTS o = StartupOptions(nullptr);
        o.MaxOpenFiles = 8;
        o.MaxFileOps = 128;
        FILE_setopts(&o);
        PlenkFile::SetDiscDriver(mSavedDisc);
    }

    // Opens synchronously through the operations; the handle.
    int OpenFile(const char* name)
    {
        const int id = FILESYS_open(name, 1, 100, nullptr);
        // This check does not end the function, so the operation is completed even when the wait
        // reports failure.
        EXPECT_NE(FILESYS_waitop(id), 0);
        return FILESYS_completeop(id);
    }
    void CloseFile(int handle)
    {
        const int id = FILESYS_close(handle, 100, nullptr);
        EXPECT_EQ(FILESYS_waitop(id), 1);
        EXPECT_EQ(FILESYS_completeop(id), 1);
    }

    CountingAllocator mAlloc;
    MemFileDriver mDrv{"tst:"};
    PlenkFile::DeviceDriver* mSavedDisc = nullptr;
};
