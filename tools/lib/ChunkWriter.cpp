// Chunk-stream writer: headers are patched in place when a chunk closes.
#include "ChunkWriter.h"

#include <cstdio>
#include <cstring>

#include "core/Korb.hpp"
#include "core/math/bEndian.h"

ChunkWriter::ChunkWriter(bool byteReversedHeaders) : mByteReversed(byteReversedHeaders) {}

void ChunkWriter::PutHeader(size_t offset, unsigned int id, int size)
{
    bChunk header;
    header.ID = id;
    header.Size = size;
    if (mByteReversed) {
        bEndianSwap32(&header.ID);
        bEndianSwap32(&header.Size);
    }
    std::memcpy(&mBuffer[offset], &header, sizeof(header));
}

void ChunkWriter::BeginChunk(unsigned int id)
{
    if (!mOpen.empty()) {
        bChunk parent;
        std::memcpy(&parent, &mBuffer[mOpen.back()], sizeof(parent));
        // Headers are still in platform order until the chunk closes.
        bAssertMsg(parent.IsContainer(), "data chunk 0x%08X cannot hold sub-chunks", parent.ID);
    }
    const size_t offset = mBuffer.size();
    mBuffer.resize(offset + sizeof(bChunk));
    bChunk header;
    header.ID = id;
    header.Size = 0;
    std::memcpy(&mBuffer[offset], &header, sizeof(header));
    mOpen.push_back(offset);
}

void ChunkWriter::EndChunk()
{
    bAssertMsg(!mOpen.empty(), "no chunk is open");
    const size_t offset = mOpen.back();
    mOpen.pop_back();
    bChunk header;
    std::memcpy(&header, &mBuffer[offset], sizeof(header));
    const size_t size = mBuffer.size() - offset - sizeof(bChunk);
    bAssertMsg(size <= 0x7FFFFFFFu, "chunk 0x%08X is too large", header.ID);
    PutHeader(offset, header.ID, static_cast<int>(size));
}

void ChunkWriter::AddData(const void* data, size_t size)
{
    bAssertMsg(!mOpen.empty(), "payload outside a chunk");
    bChunk header;
    std::memcpy(&header, &mBuffer[mOpen.back()], sizeof(header));
    bAssertMsg(!header.IsContainer(), "container 0x%08X holds only sub-chunks", header.ID);
    const size_t offset = mBuffer.size();
    mBuffer.resize(offset + size);
    if (size) std::memcpy(&mBuffer[offset], data, size);
}

void ChunkWriter::AlignData(unsigned int alignment)
{
    bAssertMsg(alignment && !(alignment & (alignment - 1)), "alignment %u is not a power of two", alignment);
    const size_t padding = (alignment - mBuffer.size() % alignment) % alignment;
    static const unsigned char zeros[64] = {};
    for (size_t left = padding; left;) {
        const size_t n = left < sizeof(zeros) ? left : sizeof(zeros);
        AddData(zeros, n);
        left -= n;
    }
    if (!padding) AddData(zeros, 0);  // still checks that a data chunk is open
}

void ChunkWriter::AddChunk(unsigned int id, const void* data, size_t size)
{
    BeginChunk(id);
    AddData(data, size);
    EndChunk();
}

void ChunkWriter::AddPaddingChunk(unsigned int alignment)
{
    bAssertMsg(alignment && !(alignment & (alignment - 1)), "alignment %u is not a power of two", alignment);
    if (mBuffer.size() % alignment == 0) return;
    // The padding chunk's own header takes 8 bytes of the gap.
    const size_t afterHeader = mBuffer.size() + sizeof(bChunk);
    const size_t padding = (alignment - afterHeader % alignment) % alignment;
    BeginChunk(0);
    mBuffer.resize(mBuffer.size() + padding);
    EndChunk();
}

const std::vector<unsigned char>& ChunkWriter::GetBuffer() const
{
    bAssertMsg(mOpen.empty(), "%u chunks are still open", static_cast<unsigned int>(mOpen.size()));
    return mBuffer;
}

bool ChunkWriter::WriteFile(const char* path) const { return WriteBytes(path, GetBuffer()); }

bool ChunkWriter::WriteBytes(const char* path, const std::vector<unsigned char>& buffer)
{
    FILE* file = std::fopen(path, "wb");
    if (!file) return false;
    const bool written = std::fwrite(buffer.data(), 1, buffer.size(), file) == buffer.size();
    return std::fclose(file) == 0 && written;
}
