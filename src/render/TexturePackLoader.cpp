// Texture pack chunks and streamed texture packs.
#include "render/TexturePackLoader.h"

#include <cstdint>
#include <cstring>

#include "core/CallLog.h"
#include "core/DataError.h"
#include "core/Korb.hpp"
#include "main/MainLoop.h"
#include "main/ResourceFile.h"
#include "render/Vantor.h"
#include "render/TextureAnim.h"
#include "render/TextureAux.h"
#include "render/eModel.h"

namespace {
// A chunk's children, refusing any that reaches past the container's end.
template <typename Visit>
void ForEachChild(bChunk* container, const char* file, Visit visit)
{
    char* end = reinterpret_cast<char*>(container->GetLastChunk());
    for (char* p = reinterpret_cast<char*>(container) + 8; p < end;) {
        bChunk* child = reinterpret_cast<bChunk*>(p);
        // The order matters: the 8 header bytes must fit before the size is read from them.
        // Comparing with what is left, rather than adding to p, avoids overflow. With 24 bytes
        // left a child may hold 16, so one of 20 is refused.
        if (end - p < 8 || child->GetSize() < 0 || child->GetSize() > end - p - 8)
            bDataErrorInChunk(file, container->GetID(), "a child chunk reaches past the chunk's end");
        visit(child);
        // The size does not count the 8-byte header, so even an empty child moves p on. It is read
        // after the visit, so a visitor must leave the child's size as it was.
        p += 8 + child->GetSize();
    }
}

// Does not return, so code after a call may rely on the header being there.
[[noreturn]] void OutOfOrder(const char* file)
{
    bDataErrorInChunk(file, BCHUNK_VELD_TEXTURE_PACK_HEADER_CHUNKS, "[TexturePack] Chunks are out of order!");
}

// Checks that `count` pack records step exactly through the chunk.
void CheckTextureRecords(bChunk* chunk, int count, const char* file)
{
    // The count comes from the index, so index and records must agree exactly: a missing record
    // runs past the end, and an extra one leaves bytes over.
    char* p = chunk->GetData();
    char* end = p + chunk->GetSize();
    for (int i = 0; i < count; ++i) {
        // Names are padded so that every record starts on a 4-byte boundary.
        if (reinterpret_cast<uintptr_t>(p) % 4 != 0)
            bDataErrorInChunk(file, chunk->GetID(), "texture record %d is not on a 4-byte boundary", i);
        TextureInfo* t = reinterpret_cast<TextureInfo*>(p);
        // The fixed head must fit before the name size and record size are read from it.
        if (end - p < TextureInfo::RECORD_HEAD_SIZE || t->DebugNameSize <= 0 || t->GetRecordSize() > end - p)
            bDataErrorInChunk(file, chunk->GetID(), "texture record %d reaches past the chunk's end", i);
        t->EndianSwap();  // numbers are stored in this platform's order
        p += t->GetRecordSize();
    }
    if (p != end) bDataErrorInChunk(file, chunk->GetID(), "texture records end %d bytes before the chunk", int(end - p));
}

// The texture pack header and texture-record children of a header container.
struct HeaderChildren {
    // The members point into the chunk and own nothing; null means that the child is absent.
    TexturePackHeader* Header = nullptr;
    bChunk* Records = nullptr;
    bChunk* PlatInfos = nullptr;
    bChunk* Animations = nullptr;
};

// Used on unloading, when the children must be found again from the chunk alone. It checks no
// order, and takes the last of several children with the same id. A pack header that is too small
// is left null instead of being refused, so unloading can pass over it.
HeaderChildren FindHeaderChildren(bChunk* chunk, const char* file)
{
    HeaderChildren found;
    ForEachChild(chunk, file, [&](bChunk* child) {
        if (child->GetID() == BCHUNK_VELD_TEXTURE_PACK_INFO && child->GetSize() >= int(sizeof(TexturePackHeader)))
            found.Header = reinterpret_cast<TexturePackHeader*>(child->GetData());
        if (child->GetID() == BCHUNK_VELD_TEXTURE_PACK_TEXTURES) found.Records = child;
        if (child->GetID() == BCHUNK_VELD_TEXTURE_PACK_PLAT_INFO) found.PlatInfos = child;
        if (child->GetID() == BCHUNK_VELD_TEXTURE_ANIM_LIST_CHUNKS) found.Animations = child;
    });
    return found;
}
}  // namespace

// Walks the children first, checking each and noting where it lies, and creates the pack only
// after the whole chunk has passed, so a refused chunk leaves no pack in TexturePackList. Broken
// contents raise a data error; a missing header, platform infos that do not match the index or a
// failed allocation give null, which the callers turn into an error of their own. Index, records
// and stream entries are used in place, so the chunk must stay in memory as long as the pack.
TexturePackHeader* InternalLoadTexturePackHeaderChunks(bChunk* chunk)
{
    const char* file = bDataFileBeingLoaded();
    bAssert(chunk->GetID() == BCHUNK_VELD_TEXTURE_PACK_HEADER_CHUNKS);
    TexturePackHeader* header = nullptr;
    // Here n counts the index entries and m the platform infos.
    int n = 0;
    int m = 0;
    // Kept apart from n, because an index that is present but empty also has n at 0.
    bool haveIndex = false;
    bChunk* records = nullptr;
    bChunk* platInfos = nullptr;
    bChunk* animations = nullptr;
    ForEachChild(chunk, file, [&](bChunk* child) {
        const unsigned int id = child->GetID();
        if (id == BCHUNK_VELD_TEXTURE_PACK_INFO) {
            // The size is tested before any header field is read or written.
            if (child->GetSize() < static_cast<int>(sizeof(TexturePackHeader)))
                bDataErrorInChunk(file, id, "the pack header holds %d bytes, not %d", child->GetSize(),
                                  int(sizeof(TexturePackHeader)));
            header = reinterpret_cast<TexturePackHeader*>(child->GetData());
            // Run-time slots: whatever the file holds there is not ours.
            header->pTexturePack = nullptr;
            header->TextureIndexEntryTable = nullptr;
            header->TextureStreamEntryTable = nullptr;
            if (header->Version != TexturePackHeader::VERSION)
                bDataErrorInChunk(file, id, "texture pack version %d, not %d", header->Version,
                                  int(TexturePackHeader::VERSION));
        } else if (id == BCHUNK_VELD_TEXTURE_PACK_INDEX) {
            if (header == nullptr) OutOfOrder(file);
            if (child->GetSize() % sizeof(TextureIndexEntry) != 0)
                bDataErrorInChunk(file, id, "the index's %d bytes are not whole entries", child->GetSize());
            header->TextureIndexEntryTable = reinterpret_cast<TextureIndexEntry*>(child->GetData());
            n = child->GetSize() / static_cast<int>(sizeof(TextureIndexEntry));
            // A row without a record must read as null: looking up its name then finds nothing,
            // and assigning data skips it.
            for (int i = 0; i < n; ++i) header->TextureIndexEntryTable[i].pTextureInfo = nullptr;
            // Equal neighbours pass and only a falling pair is refused: hashes 5, 5, 9 are
            // accepted, while 5, 9, 7 fail at entry 2. GetTextureIndexEntry searches this table by
            // hash.
            for (int i = 1; i < n; ++i)
                if (header->TextureIndexEntryTable[i - 1].NameHash > header->TextureIndexEntryTable[i].NameHash)
                    bDataErrorInChunk(file, id, "the index is not sorted by name at entry %d", i);
            haveIndex = true;
        } else if (id == BCHUNK_VELD_TEXTURE_PACK_STREAM_ENTRIES) {
            if (header == nullptr) OutOfOrder(file);
            if (child->GetSize() % sizeof(eStreamingEntry) != 0)
                bDataErrorInChunk(file, id, "the stream entries' %d bytes are not whole entries", child->GetSize());
            header->TextureStreamEntryTable = reinterpret_cast<eStreamingEntry*>(child->GetData());
        } else if (id == BCHUNK_VELD_TEXTURE_PACK_TEXTURES) {
            // The records are counted against n, so the index has to come before them.
            if (header == nullptr || !haveIndex) OutOfOrder(file);
            CheckTextureRecords(child, n, file);
            records = child;
        } else if (id == BCHUNK_VELD_TEXTURE_PACK_PLAT_INFO) {
            if (header == nullptr) OutOfOrder(file);
            m = child->GetSize() / static_cast<int>(sizeof(TextureInfoPlatInfo));
            platInfos = child;
        } else if (id == BCHUNK_VELD_TEXTURE_ANIM_LIST_CHUNKS) {
            // Only noted for now, since loading the animations needs the pack, which does not
            // exist yet.
            animations = child;
        }
    });
    if (header == nullptr) return nullptr;
    header->EndianSwapped = 1;
    // Zero is let through for streamed packs, whose platform infos arrive with each texture's own
    // data.
    if (m != 0 && m != n) return nullptr;
    if (records != nullptr && platInfos == nullptr) return nullptr;
    if (header->TextureStreamEntryTable != nullptr) {
        // The table pointer is the chunk's payload, so its 8-byte header lies just before it. The
        // count is compared only here because the stream entries may precede the index, when n is
        // still 0.
        bChunk* streamChunk = reinterpret_cast<bChunk*>(reinterpret_cast<char*>(header->TextureStreamEntryTable) - 8);
        if (streamChunk->GetSize() / static_cast<int>(sizeof(eStreamingEntry)) != n)
            bDataErrorInChunk(file, BCHUNK_VELD_TEXTURE_PACK_STREAM_ENTRIES, "%d stream entries for %d textures",
                              streamChunk->GetSize() / static_cast<int>(sizeof(eStreamingEntry)), n);
    }
    // The constructor takes both names from the header and adds the pack to TexturePackList.
    header->pTexturePack = new (kMemCategory_Render, "TexturePack", 0) TexturePack(header, n, nullptr, nullptr);
    if (header->pTexturePack == nullptr) return nullptr;
    // A streamed pack has no records here; TextureLoadedStreamingEntryCallback attaches them one
    // at a time.
    if (records != nullptr)
        header->pTexturePack->AttachTextureTable(reinterpret_cast<TextureInfo*>(records->GetData()),
                                                 reinterpret_cast<TextureInfoPlatInfo*>(platInfos->GetData()), n);
    if (animations != nullptr) LoadTextureAnimationChunks(animations, header->pTexturePack);
    return header;
}

// Undoes the load in reverse: animations, image data, records, then the pack. Image data has to go
// before the records, because UnAssignTextureData finds textures through the index rows that
// unattaching clears.
void InternalUnloadTexturePackHeaderChunks(bChunk* chunk)
{
    bAssert(chunk->GetID() == BCHUNK_VELD_TEXTURE_PACK_HEADER_CHUNKS);
    HeaderChildren found = FindHeaderChildren(chunk, bDataFileBeingLoaded());
    if (found.Animations != nullptr) UnloadTextureAnimationChunks(found.Animations);
    if (found.Header == nullptr || found.Header->pTexturePack == nullptr) return;
    TexturePack* pack = found.Header->pTexturePack;
    // A header whose load was refused before its run-time slots were cleared
    // still holds whatever the file put there: only a pack made here is ours.
    bool made = false;
    // The stored pointer is only compared until it turns up in the list, and is not followed
    // before that. The pack found must also point back to this header.
    for (TexturePack* p = TexturePackList.GetHead(); p != TexturePackList.EndOfList() && !made; p = p->GetNext())
        made = p == pack && p->pPackHeader == found.Header;
    if (!made) return;
    // TextureDataSize stays 0 when LoaderTexturePack gave the pack no image data, and then nothing
    // is withdrawn.
    pack->UnAssignTextureData(0, pack->TextureDataSize);
    if (found.Records != nullptr)
        pack->UnattachTextureTable(reinterpret_cast<TextureInfo*>(found.Records->GetData()),
                                   reinterpret_cast<TextureInfoPlatInfo*>(found.PlatInfos->GetData()));
    delete pack;
    // A second unload of the same chunk now stops at the null test above.
    found.Header->pTexturePack = nullptr;
}

// Accepts exactly three children in this order: header, filler, data. The header then waits in
// TextureVRAMDataHeaderList until LoaderTexturePack pairs it with a pack by filename hash.
TextureVRAMDataHeader* InternalLoadVRAMDataChunks(bChunk* chunk)
{
    const char* file = bDataFileBeingLoaded();
    bAssert(chunk->GetID() == BCHUNK_VELD_TEXTURE_VRAM_DATA_CHUNKS);
    bChunk* children[3] = {};
    int count = 0;
    ForEachChild(chunk, file, [&](bChunk* child) {
        // Children past the third are counted but not stored, so too many of them fail the count
        // test without overrunning the array.
        if (count < 3) children[count] = child;
        ++count;
    });
    // The count is tested first, so no empty slot of the array is followed.
    const bool valid = count == 3 && children[0]->GetID() == BCHUNK_VELD_TEXTURE_VRAM_DATA_HEADER &&
                       children[0]->GetSize() >= static_cast<int>(sizeof(TextureVRAMDataHeader)) &&
                       children[1]->GetID() == BCHUNK_NULL &&
                       (children[2]->GetID() == BCHUNK_VELD_TEXTURE_VRAM_DATA ||
                        children[2]->GetID() == BCHUNK_VELD_TEXTURE_VRAM_DATA_ALT);
    if (!valid)
        bDataErrorInChunk(file, BCHUNK_VELD_TEXTURE_VRAM_DATA_CHUNKS,
                          "[TexturePack] VRAM Header is invalid!  REBUILD THIS TRACK!");
    TextureVRAMDataHeader* header = reinterpret_cast<TextureVRAMDataHeader*>(children[0]->GetData());
    header->EndianSwapped = 1;
    if (header->Version != TextureVRAMDataHeader::VERSION)
        bDataErrorInChunk(file, BCHUNK_VELD_TEXTURE_VRAM_DATA_CHUNKS,
                          "[TexturePack] VRAM Data chunk is out of date!  REBUILD THIS TRACK!");
    header->VRAMDataChunk = children[2];
    // The list links the header where it lies in the chunk, so it must be unlinked before that
    // memory is released; ForgetVRAMData does this for data that was never taken.
    TextureVRAMDataHeaderList.AddTail(header);
    return header;
}

// Returns the first waiting data with this hash, or null.
TextureVRAMDataHeader* FindVRAMData(unsigned int filename_hash)
{
    for (TextureVRAMDataHeader* h = TextureVRAMDataHeaderList.GetHead(); h != TextureVRAMDataHeaderList.EndOfList();
         h = h->GetNext())
        if (h->FilenameHash == filename_hash) return h;
    return nullptr;
}

// Returns 1 for a chunk it handled and 0 for one that is not its kind. Image data may come as a
// chunk of its own before the pack list or as a child inside it; either way it goes through the
// waiting list and is matched after all children are read, so the order of header and data within
// the list does not matter.
int LoaderTexturePack(bChunk* chunk)
{
    const char* file = bDataFileBeingLoaded();
    if (chunk->GetID() == BCHUNK_VELD_TEXTURE_VRAM_DATA_CHUNKS) {
        InternalLoadVRAMDataChunks(chunk);
        return 1;
    }
    if (chunk->GetID() != BCHUNK_VELD_TEXTURE_PACK_LIST_CHUNKS) return 0;
    TexturePackHeader* header = nullptr;
    ForEachChild(chunk, file, [&](bChunk* child) {
        if (child->GetID() == BCHUNK_VELD_TEXTURE_PACK_HEADER_CHUNKS) {
            header = InternalLoadTexturePackHeaderChunks(child);
            if (header == nullptr)
                bDataErrorInChunk(file, BCHUNK_VELD_TEXTURE_PACK_HEADER_CHUNKS,
                                  "[TexturePack] Header is invalid!  REBUILD THIS TRACK!");
            bAssertMsg(header->pTexturePack != nullptr, "[TexturePack] Unable to create run-time TexturePack!\n");
        } else if (child->GetID() == BCHUNK_VELD_TEXTURE_VRAM_DATA_CHUNKS) {
            InternalLoadVRAMDataChunks(child);
        }
    });
    // A list without its header chunk names no textures: everything drawn from it would be missing.
    if (header == nullptr)
        bDataErrorInChunk(file, BCHUNK_VELD_TEXTURE_PACK_LIST_CHUNKS, "[TexturePack] Pack has no header!  REBUILD THIS TRACK!");
    // A pack that finds no data is still loaded; its textures stay attached without images.
    if (TextureVRAMDataHeader* vram = FindVRAMData(header->FilenameHash)) {
        // Placements count from the aligned start of the data, not from the chunk's first payload
        // byte, so the size must be the aligned one as well.
        char* data = vram->VRAMDataChunk->GetAlignedData(kTextureDataAlignment);
        const int size = vram->VRAMDataChunk->GetAlignedSize(kTextureDataAlignment);
        header->pTexturePack->AssignTextureData(data, 0, size);
        // Kept so that unloading withdraws the same range that was assigned here.
        header->pTexturePack->TextureDataSize = size;
        // Once taken, the data must not be found by another pack with the same filename hash.
        TextureVRAMDataHeaderList.Remove(vram);
        vram->Next = vram->Prev = nullptr;
        // Runs only once the images are in place.
        InitTextureAnimations(header->pTexturePack);
    }
    return 1;
}

namespace {
// Image data that no pack took must not be found once its memory is gone.
void ForgetVRAMData(bChunk* chunk)
{
    // A chunk too small to hold a child has no header to look for.
    if (chunk->GetSize() < 8) return;
    bChunk* first = chunk->GetFirstChunk();
    // This address is only compared with the list's entries and never read through, so data that a
    // pack has already taken just finds no match.
    TextureVRAMDataHeader* header = reinterpret_cast<TextureVRAMDataHeader*>(first->GetData());
    for (TextureVRAMDataHeader* h = TextureVRAMDataHeaderList.GetHead(); h != TextureVRAMDataHeaderList.EndOfList();
         h = h->GetNext()) {
        if (h != header) continue;
        TextureVRAMDataHeaderList.Remove(h);
        // Must leave at once, since the loop would otherwise step on through the links of an entry
        // that was just removed.
        return;
    }
}
}  // namespace

int UnloaderTexturePack(bChunk* chunk)
{
    switch (chunk->GetID()) {
    case BCHUNK_VELD_TEXTURE_PACK_LIST_CHUNKS:
        ForEachChild(chunk, bDataFileBeingLoaded(), [](bChunk* child) {
            if (child->GetID() == BCHUNK_VELD_TEXTURE_PACK_HEADER_CHUNKS) InternalUnloadTexturePackHeaderChunks(child);
            if (child->GetID() == BCHUNK_VELD_TEXTURE_VRAM_DATA_CHUNKS) ForgetVRAMData(child);
        });
        return 1;
    case BCHUNK_VELD_TEXTURE_VRAM_DATA_CHUNKS:
        ForgetVRAMData(chunk);
        return 1;
    // Needs no work here: a pack's animations are unloaded along with its header chunks.
    case BCHUNK_VELD_TEXTURE_ANIM_PACK:
        return 1;
    default:
        return 0;
    }
}

// Reads the start of a stream pack file to find where its pack header chunks lie, and asks for
// just those bytes in the next load. The file must begin with the list chunk, whose first two
// children are a filler and the header chunks.
void TextureLoadingStreamingPackPhase1(eStreamingPackHeaderLoadingInfoPhase1* info)
{
    unsigned char* buffer = info->TempHeaderChunks;
    const int size = info->TempHeaderChunksSize;
    bChunk* list = reinterpret_cast<bChunk*>(buffer);
    if (size < 8 || list->GetID() != BCHUNK_VELD_TEXTURE_PACK_LIST_CHUNKS)
        bDataError(info->Filename, nullptr,
                   "[TexStream] ERROR: BCHUNK_VELD_TEXTURE_PACK_LIST_CHUNKS must be the first chunk in a texture "
                   "stream pack!");
    // The list is a container, so its first child starts right after the list's own 8-byte header.
    bChunk* filler = reinterpret_cast<bChunk*>(buffer + 8);
    // Two chunk headers take 16 bytes, and the filler's contents must fit in what remains of the
    // buffer.
    if (size < 16 || filler->GetID() != BCHUNK_NULL || filler->GetSize() < 0 || filler->GetSize() > size - 16)
        bDataError(info->Filename, nullptr,
                   "[TexStream] ERROR: BCHUNK_NULL must be the second chunk in a texture stream pack!");
    // 8 bytes of list header, 8 of filler header and the filler's contents: a filler of 112 bytes
    // puts the header chunks at 128.
    const int headerOffset = 16 + filler->GetSize();
    bChunk* header = reinterpret_cast<bChunk*>(buffer + headerOffset);
    // Only the 8-byte header has to be in the buffer; the chunk's contents may reach beyond it, as
    // they are loaded next.
    if (headerOffset + 8 > size || header->GetID() != BCHUNK_VELD_TEXTURE_PACK_HEADER_CHUNKS || header->GetSize() < 0)
        bDataError(info->Filename, nullptr,
                   "[TexStream] ERROR: BCHUNK_VELD_TEXTURE_PACK_HEADER_CHUNKS must be the thrid chunk in a texture "
                   "stream pack!");
    info->NextLoadPosition = headerOffset;
    // Covers the chunk's own 8-byte header, its contents and 8 bytes beyond them: contents of 1000
    // bytes ask for 1016.
    info->NextLoadAmount = header->GetSize() + 16;
}

// Builds the pack from the header chunks that the first phase located, and hands its stream
// entries to the streaming loader. No texture has a record yet; each gets one when its entry is
// loaded.
void TextureLoadingStreamingPackPhase2(eStreamingPackHeaderLoadingInfoPhase2* info)
{
    // Chunk headers are stored in this platform's order: nothing to convert.
    bChunk* chunk = reinterpret_cast<bChunk*>(info->HeaderChunks);
    // ForEachChild measures children against the container's own size, so that size must first be
    // held against the bytes really loaded.
    if (chunk->GetSize() < 0 || chunk->GetSize() + 8 > info->HeaderChunksSize)
        bDataError(info->Filename, nullptr, "the texture pack header chunks reach past the stream pack's header");
    TexturePackHeader* header;
    {
        // The chunk loader gets the name for its error messages from bDataFileBeingLoaded, which
        // this scope sets until the block ends.
        bDataFileScope scope(info->Filename);
        header = InternalLoadTexturePackHeaderChunks(chunk);
    }
    if (header == nullptr)
        bDataError(info->Filename, nullptr, "[TexStream] ERROR: Unable to load TexturePackHeaderChunks!");
    if (header->TextureStreamEntryTable == nullptr) {
        // The pack is already in TexturePackList by now, so it is taken down before the error is
        // raised.
        InternalUnloadTexturePackHeaderChunks(chunk);
        bDataError(info->Filename, nullptr, "[TexStream] ERROR: A TextureStreamPack MUST have a StreamingEntry chunk!");
    }
    info->StreamingEntryTable = header->TextureStreamEntryTable;
    // The table has exactly this many entries, because the chunk loader refused any other number.
    info->StreamingEntryNumEntries = header->pTexturePack->NumTextures;
    info->pTexturePackHeader = header;
    info->LoadResourceFilePosition = 0;
    info->LoadResourceFileAmount = 0;
}

namespace {
// The range of an entry's data that its record's image and palette span.
int StreamedRangeEnd(const TextureInfo* t)
{
    return t->PalettePlacement == -1 ? t->ImagePlacement + t->ImageSize : t->PalettePlacement + t->PaletteSize;
}

// The record lies behind the image data, in a trailer of kStreamedTextureTrailer bytes at the end
// of the entry's uncompressed data. The entry must be at least that long, or the result points
// before the data.
TextureInfo* StreamedRecord(bChunk* data, eStreamingEntry* entry)
{
    return reinterpret_cast<TextureInfo*>(reinterpret_cast<char*>(data) + entry->UncompressedSize -
                                          kStreamedTextureTrailer);
}

// The platform info is the very last thing in the entry, at the end of the same trailer.
TextureInfoPlatInfo* StreamedPlatInfo(bChunk* data, eStreamingEntry* entry)
{
    return reinterpret_cast<TextureInfoPlatInfo*>(reinterpret_cast<char*>(data) + entry->UncompressedSize -
                                                  static_cast<int>(sizeof(TextureInfoPlatInfo)));
}
}  // namespace

// Gives a streamed texture its record and its image data in one go, both from the same block. The
// block must stay in memory until TextureUnloadedStreamingEntryCallback has run.
void TextureLoadedStreamingEntryCallback(bChunk* data, eStreamingEntry* entry, eStreamingPack* streaming_pack)
{
    bDataFileScope scope(streaming_pack->Filename);
    TexturePack* pack = streaming_pack->pTexturePackHeader->pTexturePack;
    // Tested before StreamedRecord, which subtracts the trailer from this size.
    if (entry->UncompressedSize < kStreamedTextureTrailer)
        bDataError(nullptr, nullptr, "streamed texture 0x%08X holds %d bytes, too few for its record", entry->NameHash,
                   entry->UncompressedSize);
    TextureInfo* t = StreamedRecord(data, entry);
    // Must come before any number in the record is read, including those in the check below.
    t->EndianSwap();
    const long long rangeEnd = static_cast<long long>(StreamedRangeEnd(t));
    const int dataBytes = entry->UncompressedSize - kStreamedTextureTrailer;
    // The record must carry the entry's name, the palette may not start before the image, and the
    // whole span must fit in front of the trailer. An image of 128 bytes at 256 with a 32-byte
    // palette at 384 spans 160 bytes, so at least 160 bytes of data are needed.
    if (t->NameHash != entry->NameHash || t->ImageSize < 0 || t->PaletteSize < 0 ||
        (t->PalettePlacement != -1 && t->PalettePlacement < t->ImagePlacement) ||
        rangeEnd - t->ImagePlacement > dataBytes || rangeEnd < t->ImagePlacement)
        bDataError(nullptr, nullptr, "streamed texture 0x%08X's record does not fit its %d bytes of data",
                   entry->NameHash, dataBytes);
    // Attached first, because AssignTextureData finds the texture through its index row. The null
    // entry makes the pack look that row up by hash.
    pack->AttachTextureInfo(t, StreamedPlatInfo(data, entry), nullptr);
    // The block begins with this texture's image, so the image's placement serves as begin_pos.
    // With an image at 256 and a palette at 384, the image starts at data and the palette at data
    // + 128.
    pack->AssignTextureData(reinterpret_cast<char*>(data), t->ImagePlacement,
                            static_cast<int>(rangeEnd - t->ImagePlacement));
}

// Takes the texture out in reverse order of loading. The record is read from the block itself, so
// the block's memory may only be released after this returns.
void TextureUnloadedStreamingEntryCallback(bChunk* data, eStreamingEntry* entry, eStreamingPack* streaming_pack)
{
    TexturePack* pack = streaming_pack->pTexturePackHeader->pTexturePack;
    TextureInfo* t = StreamedRecord(data, entry);
    bAssert(t->NameHash == entry->NameHash);
    eFixupReplacementTexturesAfterUnloading(t);
    // Withdraws the range that was assigned on loading, while the index row still leads to the
    // record; unattaching clears that row.
    pack->UnAssignTextureData(t->ImagePlacement, StreamedRangeEnd(t) - t->ImagePlacement);
    pack->UnattachTextureInfo(t, StreamedPlatInfo(data, entry), nullptr);
    // Back to the file's bytes, so that loading the same bytes again reads them afresh.
    t->PlatInfo = nullptr;
    t->pTexturePack = nullptr;
    t->EndianSwap();
}

// HeaderChunks is the chunk that the second phase loaded, so this deletes the run-time pack made
// from it. Textures must have been unloaded first, since the pack's index no longer serves them
// afterwards.
void TextureUnloadingStreamingPack(eStreamingPack* pack)
{
    InternalUnloadTexturePackHeaderChunks(reinterpret_cast<bChunk*>(pack->HeaderChunks));
}

void eLoadStreamingTexture(unsigned int* name_hashes, int count, void (*callback)(void*), void* param,
                           eMemCategoryIndex category, unsigned long flags)
{
    // Only the first hash is logged, or 0 when the list is empty or null.
    CallLog::Record("eLoadStreamingTexture(%08x,%d,%d,%lu)", count > 0 && name_hashes != nullptr ? name_hashes[0] : 0u,
                    count, static_cast<int>(category), flags);
    StreamingTexturePackLoader.LoadStreamingEntry(name_hashes, count, callback, param, category, flags);
}

void eUnloadStreamingTexture(unsigned int* name_hashes, int count)
{
    StreamingTexturePackLoader.UnloadStreamingEntry(name_hashes, count);
}

// Blocks until the loader no longer reports the file as loading. Each pass runs the small main
// loop and services resource loading, so that the load being waited for can move on.
void eWaitForStreamingTexturePackLoading(const char* filename)
{
    while (StreamingTexturePackLoader.IsLoading(filename) != 0) {
        MiniMainLoop();
        ServiceResourceLoading();
    }
}

void eUnloadAllStreamingTextures(const char* filename)
{
    // A null filename is logged as an empty string but passed on unchanged.
    CallLog::Record("eUnloadAllStreamingTextures(%s)", filename != nullptr ? filename : "");
    StreamingTexturePackLoader.UnloadAllStreamingEntries(filename);
}

int eIsStreamingTexturePackLoading(const char* filename) { return StreamingTexturePackLoader.IsLoading(filename); }

// Looks only in the loader's list of loaded packs, by exact filename, and returns 0 for a name
// that is not there.
int eIsStreamingTexturePackLoaded(const char* filename)
{
    for (eStreamingPack* p = StreamingTexturePackLoader.LoadedStreamingPackList.GetHead();
         p != StreamingTexturePackLoader.LoadedStreamingPackList.EndOfList(); p = p->GetNext())
        if (bStrCmp(p->Filename, filename) == 0) return 1;
    return 0;
}

// The result tells whether the loader returned a pack object. Whether its loading has finished is
// asked through eIsStreamingTexturePackLoaded.
int eLoadStreamingTexturePack(const char* filename, void (*callback)(void*), void* param, eMemCategoryIndex category,
                              unsigned long flags)
{
    return StreamingTexturePackLoader.CreateStreamingPack(filename, callback, param, category, flags) != nullptr;
}

int eUnloadStreamingTexturePack(const char* filename) { return StreamingTexturePackLoader.DeleteStreamingPack(filename); }
