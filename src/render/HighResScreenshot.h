// The high-resolution screenshot: one frame rendered N x N times, each
// through one tile of the projections, assembled into a TGA file on the host.
#pragma once

#include "host/os/OSTypes.h"

namespace Rendering {

class HighResScreenshot {
public:
    // Every frame, at the end of the frame: takes the picture when asked.
    static void update();
    static bool take()
    {
        msTakeScreenshot = true;
        return true;
    }
    template <int N>
    static bool setResolution()
    {
        static_assert(N >= 1 && N <= 9);
        msNumSubRects = N;
        return true;
    }

    static inline bool msInitialized = false;
    static inline bool msTakeScreenshot = false;
    static inline s32 msNumSubRects = 3;
};

// The file the picture goes to: the host tool puts the number in, in its
// output folder.
constexpr const char* kHighResScreenshotName = "../../../../../ZYL_PELKO_%d.tga";
constexpr u32 kTgaHeaderSize = 18;

// The TGA header of an uncompressed 24-bit picture, top row first.
void MakeTgaHeader(u8 header[kTgaHeaderSize], u16 width, u16 height);

}  // namespace Rendering
