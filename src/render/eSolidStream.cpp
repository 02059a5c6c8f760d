// Solid streaming packs: the header of a pack is a solid list header whose
// stream entries each hold one solid chunk, loaded when asked for.
#include <cstdio>

#include "core/DataError.h"
#include "core/Korb.hpp"
#include "platform/gamefile/bFile.h"
#include "main/MainLoop.h"
#include "main/ResourceFile.h"
#include "render/StreamPackLoader.h"
#include "render/eSolid.h"
#include "render/eSolidLoading.h"

namespace {
// A pack that a header image holds whole is read from the image, which
// answers for what is wrong in it.
[[noreturn]] void PackHeaderError(const char* pack, const char* what)
{
    if (const char* image = MemoryFileImageName(pack)) {
        // A pack name too long for this buffer is cut by snprintf rather than overrunning it.
        char where[160];
        std::snprintf(where, sizeof where, "its copy of the header of %s", pack);
        bDataError(image, where, "%s", what);
    }
    bDataError(pack, nullptr, "%s", what);
}
}  // namespace

// Checks the first three chunks in the temporary buffer and from them works out which bytes of the
// pack to load next. Each size test stands before the read it protects, so a short buffer is
// refused before a chunk header beyond it is looked at.
void SolidLoadingStreamingPackPhase1(eStreamingPackHeaderLoadingInfoPhase1* info)
{
    unsigned char* buffer = info->TempHeaderChunks;
    const int size = info->TempHeaderChunksSize;
    bChunk* list = reinterpret_cast<bChunk*>(buffer);
    if (size < 8 || list->GetID() != BCHUNK_VELD_ESOLID_LIST_CHUNKS)
        PackHeaderError(info->Filename, "[StreamPack] ERROR: BCHUNK_VELD_ESOLID_LIST_CHUNKS must be the first chunk in a solid stream pack!");
    bChunk* filler = reinterpret_cast<bChunk*>(buffer + 8);
    if (size < 16 || filler->GetID() != 0 || filler->GetSize() < 0 || filler->GetSize() > size - 16)
        PackHeaderError(info->Filename, "[StreamPack] ERROR: BCHUNK_NULL must be the second chunk in a solid stream pack!");
    // Two 8-byte chunk headers plus the filler's payload. A filler of 48 bytes puts the header
    // chunk at 64, and if that chunk's size is 200, the next load is 216 bytes from position 64.
    const int headerOffset = 16 + filler->GetSize();
    bChunk* header = reinterpret_cast<bChunk*>(buffer + headerOffset);
    // Only the chunk's 8-byte header has to be in the buffer, as its payload comes with the next
    // load. The upper limit keeps the addition of 16 below from overflowing an int.
    if (headerOffset + 8 > size || header->GetID() != BCHUNK_VELD_ESOLID_HEADER_CHUNKS || header->GetSize() < 0 ||
        header->GetSize() > 0x7FFFFFFF - 16)
        PackHeaderError(info->Filename, "[StreamPack] ERROR: BCHUNK_VELD_ESOLID_HEADER_CHUNKS must be the thrid chunk in a solid stream "
                   "pack!");
    info->NextLoadPosition = headerOffset;
    info->NextLoadAmount = header->GetSize() + 16;
}

// Parses the loaded header chunks and hands the streaming loader the entry table, the entry count
// and the permanent chunk's place in the file. The table handed over is the header's own, so it is
// usable only while those chunks stay loaded.
void SolidLoadingStreamingPackPhase2(eStreamingPackHeaderLoadingInfoPhase2* info)
{
    // Chunk headers are stored in this platform's order: nothing to convert.
    bChunk* chunk = reinterpret_cast<bChunk*>(info->HeaderChunks);
    if (info->HeaderChunksSize < 8 || chunk->GetSize() < 0 || chunk->GetSize() + 8 > info->HeaderChunksSize)
        PackHeaderError(info->Filename, "the solid list header chunks reach past the stream pack's header");
    eSolidListHeader* header = nullptr;
    {
        // Covers just the header load; the errors raised below pass the file name themselves.
        bDataFileScope scope(info->Filename);
        if (chunk->GetID() == BCHUNK_VELD_ESOLID_HEADER_CHUNKS) header = InternalLoaderSolidHeaderChunks(chunk);
    }
    if (header == nullptr) PackHeaderError(info->Filename, "[StreamPack] ERROR: Unable to load SolidHeaderChunks!");
    if (header->SolidStreamEntryTable == nullptr) {
        // PackHeaderError does not return, so the header that was just loaded is taken down first.
        InternalUnloaderSolidHeaderChunks(chunk);
        PackHeaderError(info->Filename, "[StreamPack] ERROR: A SolidStreamPack MUST have a StreamEntry chunk!");
    }
    info->StreamingEntryTable = header->SolidStreamEntryTable;
    info->StreamingEntryNumEntries = header->NumSolids;
    info->SolidListHeader = header;
    // A size of 0 means there is no permanent chunk, and the offset is then ignored and passed on
    // as 0.
    info->LoadResourceFilePosition = header->PermChunkByteSize != 0 ? static_cast<int>(header->PermChunkByteOffset) : 0;
    info->LoadResourceFileAmount = static_cast<int>(header->PermChunkByteSize);
}

// Registers one streamed solid under the pack's list header, then notifies the solid loader with
// the same header.
void SolidLoadedStreamingEntryCallback(bChunk* data, eStreamingEntry* entry, eStreamingPack* pack)
{
    bDataFileScope scope(pack->Filename);
    // The entry must have room for the 8-byte chunk header before GetSize is read. An entry of
    // 1000 bytes allows a payload of at most 992.
    if (entry->UncompressedSize < 8 || data->GetSize() < 0 || data->GetSize() > entry->UncompressedSize - 8)
        bDataError(nullptr, nullptr, "streamed solid 0x%08X's chunk does not fit its %d bytes", entry->NameHash,
                   entry->UncompressedSize);
    bAssertMsg(data->GetID() == BCHUNK_VELD_ESOLID_CHUNKS, "chunk->GetID() == BCHUNK_VELD_ESOLID_CHUNKS");
    InternalLoaderSolidChunks(data, pack->SolidListHeader);
    NotifySolidLoader(pack->SolidListHeader);
}

void SolidUnloadedStreamingEntryCallback(bChunk* data, eStreamingEntry* entry, eStreamingPack* pack)
{
    // The name lookup decides the path: a solid that can be found goes through the normal unload.
    if (eFindSolid(entry->NameHash) != nullptr) {
        InternalUnloaderSolidChunks(data, pack->SolidListHeader);
        return;
    }
    // An invalid solid cannot be found by name; its buffer goes now, so it
    // must leave the invalid list with it.
    const char* begin = reinterpret_cast<const char*>(data);
    // The range covers the 8-byte chunk header and the payload, with the end excluded.
    eForgetInvalidSolidsIn(begin, begin + 8 + data->GetSize());
}

// Undoes the header load of phase 2; the list header it made must not be used afterwards.
void SolidUnloadingStreamingPack(eStreamingPack* pack)
{
    InternalUnloaderSolidHeaderChunks(reinterpret_cast<bChunk*>(pack->HeaderChunks));
}

void eLoadStreamingSolid(unsigned int* name_hashes, int count, void (*callback)(void*), void* param,
                         eMemCategoryIndex category, unsigned long flags)
{
    StreamingSolidPackLoader.LoadStreamingEntry(name_hashes, count, callback, param, category, flags);
}

void eUnloadStreamingSolid(unsigned int* name_hashes, int count)
{
    StreamingSolidPackLoader.UnloadStreamingEntry(name_hashes, count);
}

// Blocks until the pack is no longer loading and returns at once if it is not. The loop has to
// keep servicing resource loading itself, since the caller cannot return to the main loop
// meanwhile.
void eWaitForStreamingSolidPackLoading(const char* filename)
{
    while (StreamingSolidPackLoader.IsLoading(filename) != 0) {
        MiniMainLoop();
        ServiceResourceLoading();
    }
}

int eIsStreamingSolidPackLoading(const char* filename) { return StreamingSolidPackLoader.IsLoading(filename); }

// The result tells whether the pack was created, not whether its data has arrived; use the
// callback or eIsStreamingSolidPackLoading for that.
int eLoadStreamingSolidPack(const char* filename, void (*callback)(void*), void* param, eMemCategoryIndex category,
                            unsigned long flags)
{
    return StreamingSolidPackLoader.CreateStreamingPack(filename, callback, param, category, flags) != nullptr;
}

void eUnloadStreamingSolidPack(const char* filename) { StreamingSolidPackLoader.DeleteStreamingPack(filename); }
