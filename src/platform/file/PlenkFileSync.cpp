// Synchronous file calls: queue one operation, wait for it, collect its result.
#include "platform/file/PlenkFileSync.h"

#include "platform/file/PlenkFileSys.h"

namespace {

// Waits for an operation and collects its result; 0 for no operation.
s64 WaitAndComplete(int id)
{
    if (!id) return 0;
    FILESYS_waitop(id);
    return FILESYS_completeop64(id);
}

int FileSizeFenced(int, void* context)
{
    const char* name = static_cast<const char*>(context);
    const int handle = FILESYS_opensync(name, 1, 100);
    if (!handle) return 0;
    const int size = FILESYS_sizesync(handle, 99);
    FILESYS_closesync(handle, 99);
    return size;
}

}  // namespace

int FILESYS_opensync(const char* name, int flags, int priority)
{
    return static_cast<int>(WaitAndComplete(FILESYS_open(name, flags, priority, nullptr)));
}

int FILESYS_readsync(int handle, int offset, void* buffer, int size, int priority)
{
    return static_cast<int>(WaitAndComplete(FILESYS_readlarge(handle, offset, buffer, size, priority, nullptr)));
}

int FILESYS_writesync(int handle, int offset, const void* buffer, int size, int priority)
{
    return static_cast<int>(WaitAndComplete(FILESYS_write(handle, offset, buffer, size, priority, nullptr)));
}

int FILESYS_closesync(int handle, int priority)
{
    return WaitAndComplete(FILESYS_close(handle, priority, nullptr)) == 1 ? 1 : 0;
}

int FILESYS_sizesync(int handle, int priority)
{
    return static_cast<int>(WaitAndComplete(FILESYS_size(handle, priority, nullptr)));
}

int FILESYS_existssync(const char* name, int priority)
{
    return WaitAndComplete(FILESYS_exists(name, priority, nullptr)) ? 1 : 0;
}

int FILE_exists(const char* name)
{
    return FILESYS_existssync(name, 100);
}

int FILE_size(const char* name)
{
    // Less urgent requests of the device wait while open, size and close run.
    return FILESYS_atomic(FileSizeFenced, FILE_nametodevice(name), 100, const_cast<char*>(name));
}
