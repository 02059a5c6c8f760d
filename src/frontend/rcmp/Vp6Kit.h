// The VP6 decoder kit the codec calls: a table of its entry points, so that
// the libavcodec kit and a test's kit are interchangeable.
#pragma once

namespace RCMP {

struct YUV_BUFFER_CONFIG {
    int YWidth, YHeight, YStride;
    int UVWidth, UVHeight, UVStride;
    unsigned char* YBuffer;  // the visible luminance, 48 rows and columns into the border
    unsigned char* UBuffer;
    unsigned char* VBuffer;
    unsigned char* YBufferStart;  // the bordered luminance plane, then the bordered chroma planes
};

// Pixels of border the kit keeps around every plane (half that for chroma).
constexpr int kVp6Border = 48;

struct VP6_KIT {
    int (*VPInitLibrary)();
    void (*VPDeInitLibrary)();
    // A decoder instance for pictures of the size; null when none can start.
    void* (*StartDecoder)(int width, int height);
    void (*SetPbParam)(void* instance, int a, int b);
    // Non-zero on a decode error; the previous picture stays.
    int (*DecodeFrameToYUV)(void* instance, const unsigned char* data, unsigned int size, int width, int height);
    void (*GetYUVConfig)(void* instance, YUV_BUFFER_CONFIG* config);
    void (*StopDecoder)(void* instance);
};

// Debian's libavcodec VP6 decoder; a kit that starts no decoder where the
// build has no libavcodec.
const VP6_KIT& Vp6AvcodecKit();

}  // namespace RCMP
