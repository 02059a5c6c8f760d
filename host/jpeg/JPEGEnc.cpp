// The JPEG encoder, backed by libjpeg. libjpeg reports errors by calling a
// function that must not return; it jumps back here, so no object with a
// destructor may live between setjmp and the library's calls.
#include "host/jpeg/JPEGEnc.h"

#include <csetjmp>
#include <cstdio>

#include <jpeglib.h>

namespace {

struct ErrorJump {
    jpeg_error_mgr manager;
    std::jmp_buf jump;
};

void FailEncoder(j_common_ptr info)
{
    std::longjmp(reinterpret_cast<ErrorJump*>(info->err)->jump, 1);
}

void IgnoreMessage(j_common_ptr, int) {}

// A destination over the caller's buffer, or one that only counts (no buffer).
struct Sink {
    jpeg_destination_mgr manager;
    u8* out;
    u32 outSize;
    u32 written;    // bytes of `out` used by earlier flushes (counting: all bytes so far)
    bool overflow;
    JOCTET scratch[4096];  // where a counting sink lets the library write
};

void InitSink(j_compress_ptr info)
{
    Sink* sink = reinterpret_cast<Sink*>(info->dest);
    sink->written = 0;
    sink->overflow = false;
    sink->manager.next_output_byte = sink->out ? sink->out : sink->scratch;
    sink->manager.free_in_buffer = sink->out ? sink->outSize : sizeof(sink->scratch);
}

boolean EmptySink(j_compress_ptr info)
{
    Sink* sink = reinterpret_cast<Sink*>(info->dest);
    if (sink->out) {
        // The whole buffer is full and more is coming.
        sink->overflow = true;
        info->err->error_exit(reinterpret_cast<j_common_ptr>(info));
        return FALSE;
    }
    sink->written += sizeof(sink->scratch);
    sink->manager.next_output_byte = sink->scratch;
    sink->manager.free_in_buffer = sizeof(sink->scratch);
    return TRUE;
}

void TermSink(j_compress_ptr info)
{
    Sink* sink = reinterpret_cast<Sink*>(info->dest);
    const u32 capacity = sink->out ? sink->outSize : sizeof(sink->scratch);
    sink->written += capacity - static_cast<u32>(sink->manager.free_in_buffer);
}

bool ValidImage(const u8* rgba, int width, int height, int pixels, int quality)
{
    return rgba && width > 0 && height > 0 && width <= 0xFFFF && height <= 0xFFFF &&
           (pixels == JPEG_ENC_PIXELS_RGBA_ROWS || pixels == JPEG_ENC_PIXELS_RGBA8_TILES) && quality >= 1 &&
           quality <= 1000;
}

// Row y of the frame as RGB.
void ReadRow(const u8* rgba, int width, int pixels, size_t y, JSAMPLE* row)
{
    if (pixels == JPEG_ENC_PIXELS_RGBA_ROWS) {
        const u8* source = rgba + y * static_cast<size_t>(width) * 4;
        for (int x = 0; x < width; ++x) {
            row[x * 3 + 0] = source[x * 4 + 0];
            row[x * 3 + 1] = source[x * 4 + 1];
            row[x * 3 + 2] = source[x * 4 + 2];
        }
        return;
    }
    const size_t tilesPerRow = (static_cast<size_t>(width) + 3) / 4;
    const u8* tileRow = rgba + (y / 4) * tilesPerRow * 64;
    for (int x = 0; x < width; ++x) {
        const u8* tile = tileRow + static_cast<size_t>(x / 4) * 64;
        const size_t at = 2 * ((y % 4) * 4 + static_cast<size_t>(x % 4));
        row[x * 3 + 0] = tile[at + 1];
        row[x * 3 + 1] = tile[at + 32];
        row[x * 3 + 2] = tile[at + 33];
    }
}

// Encodes into the sink; 0 or a negative error. Rows are widened to RGB one at a time.
s32 Run(const u8* rgba, int width, int height, int pixels, int quality, Sink* sink)
{
    jpeg_compress_struct info;
    ErrorJump error;
    info.err = jpeg_std_error(&error.manager);
    error.manager.error_exit = FailEncoder;
    error.manager.emit_message = IgnoreMessage;
    if (setjmp(error.jump)) {
        jpeg_destroy_compress(&info);
        return sink->overflow ? JPEG_ENC_ERROR_OUTPUT : JPEG_ENC_ERROR_ENCODER;
    }
    jpeg_create_compress(&info);
    sink->manager.init_destination = InitSink;
    sink->manager.empty_output_buffer = EmptySink;
    sink->manager.term_destination = TermSink;
    info.dest = &sink->manager;
    info.image_width = static_cast<JDIMENSION>(width);
    info.image_height = static_cast<JDIMENSION>(height);
    info.input_components = 3;
    info.in_color_space = JCS_RGB;
    jpeg_set_defaults(&info);
    jpeg_set_quality(&info, (quality + 5) / 10 < 1 ? 1 : (quality + 5) / 10, TRUE);
    jpeg_start_compress(&info, TRUE);
    // From the library's own pool, so a failure frees it too.
    JSAMPARRAY rows = (*info.mem->alloc_sarray)(reinterpret_cast<j_common_ptr>(&info), JPOOL_IMAGE,
                                                static_cast<JDIMENSION>(width) * 3, 1);
    JSAMPLE* row = rows[0];
    while (info.next_scanline < info.image_height) {
        ReadRow(rgba, width, pixels, info.next_scanline, row);
        jpeg_write_scanlines(&info, rows, 1);
    }
    jpeg_finish_compress(&info);
    jpeg_destroy_compress(&info);
    return 0;
}

}  // namespace

s32 JPEGEncGetOutputSize(const u8* rgba, int width, int height, int pixels, int quality)
{
    if (!ValidImage(rgba, width, height, pixels, quality)) return JPEG_ENC_ERROR_ARGUMENT;
    Sink sink{};
    const s32 result = Run(rgba, width, height, pixels, quality, &sink);
    if (result < 0) return result;
    return sink.written > 0x7FFFFFFFu ? JPEG_ENC_ERROR_ENCODER : static_cast<s32>(sink.written);
}

s32 JPEGEncEncode(const u8* rgba, int width, int height, int pixels, int quality, u8* out, u32 outSize,
                  u32* encodedSize)
{
    if (encodedSize) *encodedSize = 0;
    if (!ValidImage(rgba, width, height, pixels, quality) || !out || outSize == 0) return JPEG_ENC_ERROR_ARGUMENT;
    Sink sink{};
    sink.out = out;
    sink.outSize = outSize;
    const s32 result = Run(rgba, width, height, pixels, quality, &sink);
    if (result < 0) return result;
    if (encodedSize) *encodedSize = sink.written;
    return 0;
}
