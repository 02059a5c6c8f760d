// The VP6 kit over Debian's libavcodec. libavcodec hands out planes without
// the kit's border, so each picture is copied into one bordered block laid
// out as the back end reads it: luminance, then Cb, then Cr.
#include <cstring>

#include "frontend/rcmp/RcmpVp6Codec.h"
#include "frontend/rcmp/Vp6Kit.h"

#ifdef ZYL_HAVE_AVCODEC
extern "C" {
#include <libavcodec/avcodec.h>
#include <libavutil/frame.h>
#include <libavutil/log.h>
}
#endif

namespace RCMP {

namespace {

#ifdef ZYL_HAVE_AVCODEC
// What one decoder owns, known to the codec only as an opaque pointer. The first three members are
// freed by libavcodec's functions; padded, planes and the instance itself go back to myalloc.
// planes keeps the last decoded picture between calls.
struct Instance {
    AVCodecContext* context;
    AVFrame* frame;
    AVPacket* packet;
    unsigned char* padded;  // the payload with the padding libavcodec reads past its end
    unsigned int paddedSize;
    unsigned char* planes;  // the bordered picture
    YUV_BUFFER_CONFIG config;
};

int InitLibrary()
{
    // The level is process-wide, so it silences other users of libavutil's log too.
    av_log_set_level(AV_LOG_QUIET);
    return 0;
}
void DeInitLibrary() {}

void* KitAlloc(size_t size)
{
    Qx::TagValuePair none(0, 0);
    return myalloc.Alloc(size, none);
}

// Also clears up an instance that StartDecoder only half built, as libavcodec's free functions
// accept null members. The 0 passed for planes does no harm, because myalloc reads the size from
// the block.
void StopDecoder(void* instance)
{
    auto* in = static_cast<Instance*>(instance);
    if (in == nullptr) return;
    avcodec_free_context(&in->context);
    av_frame_free(&in->frame);
    av_packet_free(&in->packet);
    if (in->padded != nullptr) myalloc.Free(in->padded, in->paddedSize);
    if (in->planes != nullptr) myalloc.Free(in->planes, 0);
    myalloc.Free(in, sizeof(*in));
}

void* StartDecoder(int width, int height)
{
    const AVCodec* codec = avcodec_find_decoder(AV_CODEC_ID_VP6);
    if (codec == nullptr || width <= 0 || height <= 0) return nullptr;
    auto* in = static_cast<Instance*>(KitAlloc(sizeof(Instance)));
    if (in == nullptr) return nullptr;
    // Zeroed before any later step can fail, since StopDecoder tells by null which members exist.
    std::memset(in, 0, sizeof(*in));
    in->context = avcodec_alloc_context3(codec);
    in->frame = av_frame_alloc();
    in->packet = av_packet_alloc();
    const int yw = width + 2 * kVp6Border, yh = height + 2 * kVp6Border;
    // For 320 by 240 the bordered luminance is 416 * 336 = 139776 bytes and each chroma plane 208
    // * 168 = 34944, together 209664.
    const size_t bytes = static_cast<size_t>(yw) * yh * 3 / 2;
    in->planes = static_cast<unsigned char*>(KitAlloc(bytes));
    bool ok = in->context != nullptr && in->frame != nullptr && in->packet != nullptr && in->planes != nullptr;
    if (ok) {
        in->context->width = width;
        in->context->height = height;
        // A single thread avoids the delay of frame threading, since DecodeFrameToYUV expects a
        // picture right after each packet.
        in->context->thread_count = 1;
        ok = avcodec_open2(in->context, codec, nullptr) == 0;
    }
    if (ok) {
        // Black with neutral colour until the first picture.
        std::memset(in->planes, 16, static_cast<size_t>(yw) * yh);
        std::memset(in->planes + static_cast<size_t>(yw) * yh, 128, static_cast<size_t>(yw) * yh / 2);
        YUV_BUFFER_CONFIG& c = in->config;
        c.YWidth = width;
        c.YHeight = height;
        c.YStride = yw;
        c.UVWidth = width / 2;
        c.UVHeight = height / 2;
        c.UVStride = yw / 2;
        c.YBufferStart = in->planes;
        // The visible part starts 48 rows down and 48 pixels in, and 24 of each for chroma. With a
        // stride of 416 that is byte 48 * 416 + 48 = 20016.
        c.YBuffer = in->planes + kVp6Border * yw + kVp6Border;
        unsigned char* u = in->planes + static_cast<size_t>(yw) * yh;
        unsigned char* v = u + static_cast<size_t>(yw / 2) * (yh / 2);
        c.UBuffer = u + (kVp6Border / 2) * c.UVStride + kVp6Border / 2;
        c.VBuffer = v + (kVp6Border / 2) * c.UVStride + kVp6Border / 2;
        return in;
    }
    StopDecoder(in);
    return nullptr;
}

void SetPbParam(void*, int, int) {}

// Goes row by row because the strides differ. It also works with a negative fromStride, which
// libavcodec uses for pictures stored bottom up.
void CopyPlane(unsigned char* to, int toStride, const unsigned char* from, int fromStride, int width, int height)
{
    for (int y = 0; y < height; ++y) std::memcpy(to + y * toStride, from + y * fromStride, static_cast<size_t>(width));
}

int DecodeFrameToYUV(void* instance, const unsigned char* data, unsigned int size, int, int)
{
    auto* in = static_cast<Instance*>(instance);
    const unsigned int need = size + AV_INPUT_BUFFER_PADDING_SIZE;
    // The buffer grows to the largest payload and is then reused; its old contents are not needed.
    // After a failed allocation paddedSize is 0, so the next call tries again.
    if (need > in->paddedSize) {
        if (in->padded != nullptr) myalloc.Free(in->padded, in->paddedSize);
        in->padded = static_cast<unsigned char*>(KitAlloc(need));
        in->paddedSize = in->padded != nullptr ? need : 0;
        if (in->padded == nullptr) return 1;
    }
    std::memcpy(in->padded, data, size);
    // Cleared each time, or the decoder could read leftover bytes of an earlier, longer payload as
    // data.
    std::memset(in->padded + size, 0, AV_INPUT_BUFFER_PADDING_SIZE);
    // The packet carries no buffer reference, so libavcodec copies what it keeps, and padded stays
    // ours to overwrite and free.
    in->packet->data = in->padded;
    in->packet->size = static_cast<int>(size);
    if (avcodec_send_packet(in->context, in->packet) < 0) return 1;
    if (avcodec_receive_frame(in->context, in->frame) < 0) return 1;
    const AVFrame* f = in->frame;
    YUV_BUFFER_CONFIG& c = in->config;
    // A stream whose pictures differ from its header keeps to the header's size.
    const int w = f->width < c.YWidth ? f->width : c.YWidth;
    // The limits keep the copies inside planes: a picture 352 wide under a header of 320 is cut to
    // 320, while a smaller one leaves older pixels to its right and below.
    const int h = f->height < c.YHeight ? f->height : c.YHeight;
    if (f->format != AV_PIX_FMT_YUV420P || w <= 0 || h <= 0) return 1;
    CopyPlane(c.YBuffer, c.YStride, f->data[0], f->linesize[0], w, h);
    CopyPlane(c.UBuffer, c.UVStride, f->data[1], f->linesize[1], w / 2, h / 2);
    CopyPlane(c.VBuffer, c.UVStride, f->data[2], f->linesize[2], w / 2, h / 2);
    av_frame_unref(in->frame);
    return 0;
}

// Copies the pointers, not the pixels: they hold until StopDecoder, and the next decoded picture
// overwrites what they point to.
void GetYUVConfig(void* instance, YUV_BUFFER_CONFIG* config) { *config = static_cast<Instance*>(instance)->config; }


constexpr VP6_KIT kKit = {InitLibrary, DeInitLibrary, StartDecoder, SetPbParam, DecodeFrameToYUV, GetYUVConfig,
                          StopDecoder};
#else
int InitLibrary() { return 0; }
void DeInitLibrary() {}
// With no instance the codec never reaches DecodeFrameToYUV or GetYUVConfig, so the movie runs
// without pictures.
void* StartDecoder(int, int) { return nullptr; }
void SetPbParam(void*, int, int) {}
int DecodeFrameToYUV(void*, const unsigned char*, unsigned int, int, int) { return 1; }
void GetYUVConfig(void*, YUV_BUFFER_CONFIG* config) { *config = YUV_BUFFER_CONFIG{}; }
void StopDecoder(void*) {}
constexpr VP6_KIT kKit = {InitLibrary, DeInitLibrary, StartDecoder, SetPbParam, DecodeFrameToYUV, GetYUVConfig,
                          StopDecoder};
#endif

}  // namespace

const VP6_KIT& Vp6AvcodecKit() { return kKit; }

}  // namespace RCMP
