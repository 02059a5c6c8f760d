// The device driver base: default behaviours, and the disc driver FILE_init registers.
#include "platform/file/PlenkFileDriver.h"

#include "core/Korb.hpp"

namespace PlenkFile {

namespace {
// Supplies the fallback behaviour of device drivers and keeps the one pointer through which the
// disc driver is handed over.
DeviceDriver* gDiscDriver = nullptr;
}

DeviceDriver::DeviceDriver(const char* name)
{
    // A null name becomes an empty one, and a longer name is cut to fit.
    bSNPrintf(mDeviceName, sizeof(mDeviceName), "%s", name ? name : "");
}

DeviceDriver::~DeviceDriver() {}

int DeviceDriver::Init() { return 1; }
void DeviceDriver::Restore() {}
// Zero bytes written, which a write operation reports as its result.
int DeviceDriver::Write(int, const void*, int, DeviceDriver*, int) { return 0; }
s64 DeviceDriver::QueryLocation(int) { return 0; }
int DeviceDriver::Remove(const char*) { return 0; }
s64 DeviceDriver::Getspace() { return 0; }
const char* DeviceDriver::GetName() { return mDeviceName; }
int DeviceDriver::GetOptimalReadSize() { return 0; }

void SetDiscDriver(DeviceDriver* driver) { gDiscDriver = driver; }
DeviceDriver* GetDiscDriver() { return gDiscDriver; }

}  // namespace PlenkFile
