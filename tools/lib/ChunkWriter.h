// Builds chunk streams (nested containers, aligned payloads, padding chunks)
// in memory or to a file, with the game's own chunk record header.
#pragma once

#include <cstddef>
#include <vector>

#include "core/chunk/bChunk.h"

class ChunkWriter {
public:
    // Headers are written in the platform's byte order unless asked to write
    // them byte-reversed (as a tool of the other byte order would).
    explicit ChunkWriter(bool byteReversedHeaders = false);

    // Opens a chunk inside the innermost open container (or at the top
    // level). IDs with bit 31 set are containers and hold only sub-chunks.
    void BeginChunk(unsigned int id);
    // Closes the innermost open chunk and fills in its Size.
    void EndChunk();
    // Appends payload bytes to the open data chunk.
    void AddData(const void* data, size_t size);
    // Pads the open data chunk's payload with zeros until the next byte lies
    // at a multiple of `alignment` (a power of two) from the stream start, as
    // readers that round the payload address up expect; the stream must then
    // be loaded at an address aligned at least as much.
    void AlignData(unsigned int alignment);
    // A whole data chunk in one call.
    void AddChunk(unsigned int id, const void* data, size_t size);
    // Adds a padding chunk (ID 0) so that the next chunk starts at a multiple
    // of `alignment` from the stream start; nothing when it already does.
    void AddPaddingChunk(unsigned int alignment);

    size_t GetSize() const { return mBuffer.size(); }
    // The finished stream; every chunk must be closed.
    const std::vector<unsigned char>& GetBuffer() const;
    // Writes the finished stream to a file; false when the file cannot be written.
    bool WriteFile(const char* path) const;
    // Writes bytes to a file; false when the file cannot be written.
    static bool WriteBytes(const char* path, const std::vector<unsigned char>& bytes);

private:
    void PutHeader(size_t offset, unsigned int id, int size);

    std::vector<unsigned char> mBuffer;
    std::vector<size_t> mOpen;  // offsets of the open chunks, outermost first
    bool mByteReversed;
};
