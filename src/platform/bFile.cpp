// The game's whole-file read over the platform file system's synchronous calls.
// Interim: bGetFile only, without the blocking-task hook of the full layer.
#include "platform/bFile.h"

#include "core/memory/MemoryOperators.h"
#include "platform/file/PlenkFileSync.h"

void* bGetFile(const char* name, int* size, unsigned int allocFlags, eMemCategoryIndex category, unsigned int alignment,
               unsigned int alignmentOffset)
{
    if (size != nullptr) *size = 0;
    const int handle = FILESYS_opensync(name, 1, 100);
    if (handle == 0) return nullptr;
    const int bytes = FILESYS_sizesync(handle, 100);
    char* data = nullptr;
    if (bytes >= 0) {
        data = new (xcore::MemCategoryID{static_cast<u32>(category)}, name, allocFlags, alignment, alignmentOffset)
            char[bytes > 0 ? bytes : 1];
    }
    if (data != nullptr && bytes > 0 && FILESYS_readsync(handle, 0, data, bytes, 100) != bytes) {
        delete[] data;
        data = nullptr;
    }
    FILESYS_closesync(handle, 100);
    if (data != nullptr && size != nullptr) *size = bytes;
    return data;
}
