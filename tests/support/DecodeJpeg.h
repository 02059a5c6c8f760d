// Decodes a JPEG file image to RGB rows, for tests that look at what an
// encoder wrote.
#pragma once

#include <cstddef>
#include <cstdio>
#include <vector>

#include <jpeglib.h>

// Decompresses an in-memory JPEG with libjpeg, one scanline at a time, into a tightly packed
// top-down buffer of three bytes per pixel.
inline std::vector<unsigned char> DecodeJpeg(const unsigned char* file, size_t size, int* width, int* height)
{
    jpeg_decompress_struct info;
    jpeg_error_mgr error;
    // Set before the create call, which may already report errors; the standard handler exits the
    // process on a fatal one.
    info.err = jpeg_std_error(&error);
    jpeg_create_decompress(&info);
    jpeg_mem_src(&info, file, static_cast<unsigned long>(size));
    jpeg_read_header(&info, TRUE);
    // Reading the header sets the default output space, so this must come after it.
    info.out_color_space = JCS_RGB;
    jpeg_start_decompress(&info);
    *width = static_cast<int>(info.output_width);
    *height = static_cast<int>(info.output_height);
    std::vector<unsigned char> rgb(static_cast<size_t>(*width) * *height * 3);
    while (info.output_scanline < info.output_height) {
        // Rows have no padding: at width 10, row 2 starts at byte 60.
        JSAMPROW row = &rgb[static_cast<size_t>(info.output_scanline) * *width * 3];
        jpeg_read_scanlines(&info, &row, 1);
    }
    jpeg_finish_decompress(&info);
    jpeg_destroy_decompress(&info);
    return rgb;
}
