// In-place compression: a buffer compressed in blocks so that it can be decompressed within itself.
#pragma once

// One in-place block (block header and LZ container) of as much of the source
// as fits max_dest_data_size bytes; dest_data, or null when nothing fits.
unsigned char* CompressToFit(const unsigned char* source_data, int max_source_data_size, unsigned char* dest_data,
                             int max_dest_data_size);
// Compresses the source into blocks at dest_data (which may be the source);
// the compressed size, or -1 when the data cannot be arranged in place.
int CompressInPlace(const void* source_data, int source_data_size, void* dest_data);
// Restores the data of CompressInPlace within its own buffer, which holds at
// least the larger of the two sizes. False (with a report) for corrupt data,
// which is never decoded past the buffer.
bool DecompressInPlace(void* data, int uncompressed_size, int compressed_size, bool do_endian_swap);
