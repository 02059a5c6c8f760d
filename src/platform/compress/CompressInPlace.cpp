// In-place compression: a buffer compressed in blocks so that it can be decompressed within itself.
#include "platform/compress/CompressInPlace.h"

#include <cstring>
#include "core/memory/MemoryOperators.h"
#include "platform/compress/LZCompress.h"

namespace {

// Compresses data into a chain of blocks that can later be expanded inside the buffer that holds
// them. CompressInPlace stores the blocks for the later data first, in source order, and puts the
// block for the start of the data last; CompressToFit builds each one and may take less source
// than offered. DecompressInPlace checks and links the chain going forward, then decodes it
// backward, so that output lands on compressed bytes that are no longer needed.
constexpr int kInPlaceChunk = 32768;

unsigned RoundUp4(unsigned n)
{
    return (n + 3) & ~3u;
}

CIPHeader ReadBlockHeader(const unsigned char* p)
{
    CIPHeader header;
    std::memcpy(&header, p, sizeof(header));
    return header;
}

}  // namespace

// Returns dest_data, or null when no block fits. The block may cover only the front of the source,
// so the caller must read USize from its header to know where to go on.
unsigned char* CompressToFit(const unsigned char* source_data, int max_source_data_size, unsigned char* dest_data,
                             int max_dest_data_size)
{
    if (max_source_data_size < 0) return nullptr;
    unsigned size = static_cast<unsigned>(max_source_data_size);
    // One work buffer: the block being built (room for the largest container
    // the source can give), then a copy of the source.
    const unsigned blockRoom = sizeof(CIPHeader) + LZMaxCompressedSize(size) + 4;
    unsigned char* tempBuf = new (kMemCategory_System, "tempBuf", MEM_TEMP) unsigned char[blockRoom + size];
    if (!tempBuf) return nullptr;
    unsigned char* source = tempBuf + blockRoom;
    if (size) std::memcpy(source, source_data, size);  // the encoders take a mutable source
    unsigned char* result = nullptr;
    int e = max_source_data_size;
    do {
        unsigned container = static_cast<unsigned>(LZCompress(source, static_cast<unsigned>(e), tempBuf + sizeof(CIPHeader)));
        unsigned blockSize = sizeof(CIPHeader) + RoundUp4(container);
        // Zeroes the padding: a container of 1001 bytes is stored as 1004 with three zero bytes.
        // CSize counts the header and this padding, which keeps the blocks on 4-byte offsets.
        std::memset(tempBuf + sizeof(CIPHeader) + container, 0, blockSize - sizeof(CIPHeader) - container);
        CIPHeader header = {COMPRESS_IN_PLACE_MAGIC, static_cast<u32>(e), blockSize, 0, 0, 0};
        std::memcpy(tempBuf, &header, sizeof(header));
        if (static_cast<int>(blockSize) <= max_dest_data_size) {
            std::memmove(dest_data, tempBuf, blockSize);
            result = dest_data;
            break;
        }
        // Shortens the source by the overshoot, rounded down to a multiple of 4, and tries again.
        // With e = 1001, a 700-byte block and room for 690, the next try takes 991 & ~3 = 988
        // bytes.
        e = (e - (static_cast<int>(blockSize) - max_dest_data_size)) & ~3;
    } while (e >= 1);
    delete[] tempBuf;
    return result;
}

// Returns the total compressed size, or -1 when the result would be larger than the source; empty
// input also gives -1, since a block is never smaller than its header. Later blocks may already
// have been written to dest_data when -1 is returned.
int CompressInPlace(const void* source_data, int source_data_size, void* dest_data)
{
    const unsigned char* source = static_cast<const unsigned char*>(source_data);
    unsigned char* dest = static_cast<unsigned char*>(dest_data);
    unsigned char* first_block = new (kMemCategory_System, "CompressInPlace first_block", MEM_TEMP) unsigned char[kInPlaceChunk];
    if (first_block == nullptr) return -1;
    int firstSize = source_data_size < kInPlaceChunk ? source_data_size : kInPlaceChunk;
    int result = -1;
    // The first block is kept aside because its place, behind all the others, is known only once
    // they are written.
    if (CompressToFit(source, firstSize, first_block, kInPlaceChunk)) {
        CIPHeader first = ReadBlockHeader(first_block);
        int u = static_cast<int>(first.USize);
        int w = 0;
        bool fits = true;
        while (u < source_data_size) {
            int chunk = source_data_size - u < kInPlaceChunk ? source_data_size - u : kInPlaceChunk;
            // The room u - w makes the block end at or before offset u. Compressing over the
            // source itself therefore overwrites only bytes already consumed, and decoding can
            // write at u without touching this block. With u = 65536 and w = 20000 the room is
            // 45536.
            if (!CompressToFit(source + u, chunk, dest + w, u - w)) {
                fits = false;
                break;
            }
            CIPHeader header = ReadBlockHeader(dest + w);
            header.CPos = static_cast<u32>(w);
            header.UPos = static_cast<u32>(u);
            std::memcpy(dest + w, &header, sizeof(header));
            u += static_cast<int>(header.USize);
            w += static_cast<int>(header.CSize);
        }
        if (fits && w + static_cast<int>(first.CSize) <= source_data_size) {
            first.CPos = static_cast<u32>(w);
            // UPos 0 marks this block as the end of the chain for DecompressInPlace.
            first.UPos = 0;
            std::memcpy(first_block, &first, sizeof(first));
            std::memcpy(dest + w, first_block, first.CSize);
            result = w + static_cast<int>(first.CSize);
        }
    }
    delete[] first_block;
    return result;
}

// Returns false on bad sizes, a bad chain, a failed allocation or a failed decode. The buffer is
// modified while it is being checked, so after a failure it may hold swapped headers, links or
// partly decoded data.
bool DecompressInPlace(void* data, int uncompressed_size, int compressed_size, bool do_endian_swap)
{
    if (uncompressed_size == 0) return true;
    unsigned char* bytes = static_cast<unsigned char*>(data);
    if (uncompressed_size < 0 || compressed_size < 0) {
        LZReject("in-place sizes %d and %d", uncompressed_size, compressed_size);
        return false;
    }
    const unsigned csize = static_cast<unsigned>(compressed_size);
    const unsigned usize = static_cast<unsigned>(uncompressed_size);

    // Walk and check every block; each later block links to the one before.
    unsigned u_size = 0, c_size = 0;
    unsigned offset = 0;
    CIPHeader* previous = nullptr;
    CIPHeader* firstChunk = nullptr;
    unsigned nextUPos = 0;
    while (firstChunk == nullptr) {
        // Testing offset first keeps csize - offset from wrapping below zero.
        if (offset > csize || csize - offset < sizeof(CIPHeader) + LZ_HEADER_SIZE) {
            LZReject("in-place block at %u runs past the %u compressed bytes", offset, csize);
            return false;
        }
        CIPHeader* block = reinterpret_cast<CIPHeader*>(bytes + offset);
        LZHeader* lz_header = reinterpret_cast<LZHeader*>(block + 1);
        // Both headers must be swapped before any of their fields is read.
        if (do_endian_swap) {
            block->EndianSwap();
            LZByteSwapHeader(lz_header);
        }
        if (block->Magic != COMPRESS_IN_PLACE_MAGIC) {
            LZReject("header->Magic == COMPRESS_IN_PLACE_MAGIC");
            return false;
        }
        if (!LZValidHeader(lz_header)) {
            LZReject("LZValidHeader(lz_header)");
            return false;
        }
        if (block->USize == 0) {
            LZReject("u_size > 0");
            return false;
        }
        // The block must lie inside the compressed bytes, hold its container,
        // sit where it says, and its data must follow the blocks before it
        // and lie behind its own compressed bytes (or be the first chunk).
        u32 container = LZContainerSize(lz_header);
        // Every accepted block leaves u_size no larger than usize, so usize - u_size cannot wrap.
        bool sound = block->CSize <= csize - offset && container <= block->CSize - sizeof(CIPHeader) &&
                     container >= LZ_HEADER_SIZE && block->CPos == offset &&
                     lz_header->UncompressedSize == block->USize && block->USize <= usize - u_size;
        if (sound && block->UPos != 0)
            sound = (previous == nullptr || block->UPos == nextUPos) && block->UPos >= offset + block->CSize;
        if (!sound) {
            LZReject("in-place block at %u does not fit its buffer", offset);
            return false;
        }
        // Replaces the stored Prev with an address in this buffer, which the backward pass
        // follows.
        block->Prev = reinterpret_cast<u32>(previous);
        if (block->UPos != 0) {
            previous = block;
            nextUPos = block->UPos + block->USize;
        } else {
            firstChunk = block;
        }
        u_size += block->USize;
        c_size += block->CSize;
        offset += block->CSize;
    }
    if (u_size != usize) {
        LZReject("u_size == uncompressed_size (%u, %u)", u_size, usize);
        return false;
    }
    // The walk stops at the first chunk, so this also rejects extra bytes behind it.
    if (c_size != csize) {
        LZReject("c_size == compressed_size (%u, %u)", c_size, csize);
        return false;
    }
    // The first chunk's data must end where the next block's data begins.
    CIPHeader* second = reinterpret_cast<CIPHeader*>(bytes);
    // With a single block, second and firstChunk are the same and there is nothing to join.
    if (second != firstChunk && second->UPos != firstChunk->USize) {
        LZReject("in-place blocks do not cover the data");
        return false;
    }

    unsigned char* temp = new (kMemCategory_System, "LZCompress", MEM_TEMP) unsigned char[firstChunk->CSize];
    if (temp == nullptr) return false;
    // The first chunk lies last in the compressed bytes, where output of the later blocks can
    // land, so it is decoded from a copy.
    std::memcpy(temp, firstChunk, firstChunk->CSize);
    bool ok = true;
    // Runs from the last of the later blocks to the front. Say A is stored at 0 to 20000 and
    // decodes to 32768 to 65536, and B is stored at 20000 to 45000 and decodes to 65536 onward.
    // A's output covers part of B's compressed bytes, so B must be decoded first. A block's output
    // starts behind its own bytes, so its Prev is still intact when the loop steps on.
    for (CIPHeader* block = previous; block != nullptr && ok;
         block = reinterpret_cast<CIPHeader*>(block->Prev)) {
        const unsigned char* src = reinterpret_cast<const unsigned char*>(block + 1);
        unsigned srcSize = block->CSize - sizeof(CIPHeader);
        unsigned usizeBlock = block->USize;
        unsigned char* out = bytes + block->UPos;
        ok = LZDecompress(src, srcSize, out, usizeBlock) == static_cast<int>(usizeBlock);
    }
    if (ok) {
        // The header is read from the copy too, since the one in the buffer may be overwritten by
        // now.
        CIPHeader* first = reinterpret_cast<CIPHeader*>(temp);
        ok = LZDecompress(temp + sizeof(CIPHeader), first->CSize - sizeof(CIPHeader), bytes, first->USize) ==
             static_cast<int>(first->USize);
    }
    delete[] temp;
    if (!ok) LZReject("an in-place block does not decode to its size");
    return ok;
}
