// The steering wheel library on a host without wheels: nothing opens and
// every handle or effect is invalid.
#include "host/input/LGFF.h"

s32 LGFFOpen(u32, u32* handle)
{
    if (handle != nullptr) *handle = 0xFFFFFFFFu;
    return LGFF_ERR_NO_DEVICE;
}
s32 LGFFClose(u32) { return LGFF_ERR_INVALID_HANDLE; }
s32 LGFFGetDeviceProperty(u32, u32, u32* value)
{
    if (value != nullptr) *value = 0;
    return LGFF_ERR_INVALID_HANDLE;
}
s32 LGFFRead(u32, LGFFPosition* position)
{
    if (position != nullptr) *position = LGFFPosition{0, 0, 0, 0, 0, static_cast<s8>(LGFF_POSITION_NOT_READ)};
    return LGFF_ERR_INVALID_HANDLE;
}
s32 LGFFDownloadForceEffect(u32, u32* effectId, const LGFFForceEffect*)
{
    if (effectId != nullptr) *effectId = 0xFFFFFFFFu;
    return LGFF_ERR_INVALID_HANDLE;
}
s32 LGFFUpdateForceEffect(u32, const LGFFForceEffect*) { return LGFF_ERR_INVALID_HANDLE; }
s32 LGFFStartForceEffect(u32) { return LGFF_ERR_INVALID_HANDLE; }
s32 LGFFStopForceEffect(u32) { return LGFF_ERR_INVALID_HANDLE; }
s32 LGFFDestroyForceEffect(u32) { return LGFF_ERR_INVALID_HANDLE; }
