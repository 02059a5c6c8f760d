// Texture packs, their records' attachment and data, and the look-up by name.
#include "render/TexturePack.h"

#include <cstring>
#include <new>

#include "core/DataError.h"
#include "core/Korb.hpp"
#include "core/hash/bStringHash.h"
#include "core/memory/MemoryOperators.h"
#include "host/os/OSReport.h"
#include "render/Vantor.h"
#include "render/View.h"

// Attaches texture records to their pack's index, gives them their slices of a data block, and
// resolves name hashes to records. Attaching must come before assigning, because AssignTextureData
// and UnAssignTextureData reach textures only through the index rows that AttachTextureInfo fills;
// taking a pack down runs the other way round. The packs share TexturePackList,
// TextureLoadedTable, the default texture and a 256-slot cache. GetTextureInfo reads these, and
// FixupTextureInfo uses it to find a substitute when a pack loses data.
TextureInfo* TextureInfoCache[256];
// The name hash under which the same slot of TextureInfoCache was filled. GetTextureInfo asserts
// that the cached record still carries it, which catches a record that was overwritten while
// cached.
unsigned int TextureInfoCacheSafety[256];
TextureInfo* DefaultTextureInfo = nullptr;

namespace {
// Must equal the length of both cache arrays. The slot is the hash modulo 256, its low byte:
// 0x66994F4A goes to slot 0x4A, which is 74.
constexpr int kCacheSlots = 256;

// The caller owns the copy and releases it with operator delete[], as ~TexturePack does.
char* CopyName(const char* text, const char* what)
{
    const size_t length = std::strlen(text);
    char* copy = static_cast<char*>(operator new[](length + 1, kMemCategory_Render, what, 0));
    bAssert(copy != nullptr);
    std::memcpy(copy, text, length + 1);
    return copy;
}

// The header's fixed-size name field as a terminated string.
const char* HeaderText(const char* field, size_t size, char* out)
{
    // A name that fills the whole field has no terminator in the record, so out needs size + 1
    // bytes.
    std::memcpy(out, field, size);
    out[size] = '\0';
    return out;
}

// The run-time default: an 8 x 8 black RGB565 texture, made on first need.
TextureInfo* sRuntimeDefaultTexture = nullptr;
// 8 x 8 texels at 2 bytes each make 128 bytes. Static storage starts zeroed, which is black in
// RGB565.
alignas(32) unsigned char sRuntimeDefaultImage[128];

TextureInfo* RuntimeDefaultTexture()
{
    if (sRuntimeDefaultTexture == nullptr) {
        TextureInfo* t = eCreateTextureInfo();
        // The memset below wipes the whole record, including this pointer, so it is kept aside and
        // put back.
        TextureInfoPlatInfo* plat = t->PlatInfo;
        std::memset(static_cast<void*>(t), 0, sizeof(TextureInfo));
        t->PlatInfo = plat;
        t->Setup("DEFAULTALPHA", sRuntimeDefaultImage, 8, 8, TEXCOMP_16BIT_565, nullptr, 0, 0, 0, 0);
        t->NumMipMapLevels = 0;
        t->PalettePlacement = -1;
        plat->Format = GX_TF_RGB565;
        plat->SetImage(t, false);
        sRuntimeDefaultTexture = t;
    }
    return sRuntimeDefaultTexture;
}

// Refuses a record whose data would reach past the block it is given from.
void CheckDataInBlock(const TextureInfo* t, int placement, int size, int begin_pos, int num_bytes, const char* what)
{
    // Summed in 64 bits, so that a huge placement cannot wrap round and pass. With 4096 bytes from
    // position 0, 64 bytes at 4064 would end at 4128 and are refused.
    const long long end = static_cast<long long>(placement) + size;
    if (size < 0 || end > static_cast<long long>(begin_pos) + num_bytes)
        bDataError(nullptr, nullptr, "texture 0x%08X's %s (%d bytes at %d) lies outside its %d bytes of data",
                   t->NameHash, what, size, placement, num_bytes);
    // Alignment counts from the block's start: with begin_pos 32, placement 96 gives 64 and
    // passes, while 100 gives 68, leaves 4 and is refused.
    if (((placement - begin_pos) & 0x1F) != 0)
        bDataError(nullptr, nullptr, "texture 0x%08X's %s at %d is not 32-byte aligned", t->NameHash, what,
                   placement);
}
// Gives a texture's image or palette its place in the block when it lies
// there (-1 bytes: counts as given); whether it counts as assigned.
bool AssignPart(TextureInfo* t, int placement, int size, void*& slot, char* data, int begin_pos, int num_bytes,
                const char* what, const char* warning)
{
    if (size == 0) return false;
    if (num_bytes == -1) return true;
    // Data that starts outside the block is no error, since a block may serve only some of the
    // textures. Data that starts inside but runs past the end is refused by the next check.
    if (placement < begin_pos || placement - begin_pos >= num_bytes) return false;
    CheckDataInBlock(t, placement, size, begin_pos, num_bytes, what);
    if (slot != nullptr) bWarningFail(warning, KORB_FILE, __LINE__);
    slot = data + (placement - begin_pos);
    // The graphics chip reads main memory, not the CPU's cache, so the bytes must be written back
    // before they are drawn from.
    DCFlushRange(slot, static_cast<u32>(size));
    return true;
}
}  // namespace

TexturePack::TexturePack(TexturePackHeader* header, int num_textures, const char* name, const char* filename)
    : Name(nullptr), Filename(nullptr), NameHash(0), pPackHeader(header), NumTextures(num_textures), TextureDataSize(0)
{
    // These buffers must last until CopyName has run, as name and filename may point into them.
    char headerName[sizeof(header->Name) + 1];
    char headerFile[sizeof(header->Filename) + 1];
    if (name == nullptr) name = header != nullptr ? HeaderText(header->Name, sizeof(header->Name), headerName) : "<null>";
    if (filename == nullptr)
        filename = header != nullptr ? HeaderText(header->Filename, sizeof(header->Filename), headerFile) : "<null>";
    Name = CopyName(name, "Texturepack Name");
    Filename = CopyName(filename, "Texturepack Filename");
    NameHash = bStringHash(Name);
    TexturePackList.AddTail(this);
}

// Frees only the two name copies. The header, index and records lie in chunk memory that the pack
// does not own.
TexturePack::~TexturePack()
{
    bAssert(eTextureList.IsEmpty());
    TexturePackList.Remove(this);
    operator delete[](Name);
    operator delete[](Filename);
}

TextureIndexEntry* TexturePack::GetTextureIndexEntry(unsigned int name_hash)
{
    // A pack without an index chunk has no table and so finds nothing.
    if (pPackHeader == nullptr || pPackHeader->TextureIndexEntryTable == nullptr) return nullptr;
    return static_cast<TextureIndexEntry*>(ScanHashTableKey32(name_hash, pPackHeader->TextureIndexEntryTable,
                                                              NumTextures, 0, sizeof(TextureIndexEntry)));
}

TextureInfo* TexturePack::GetTexture(unsigned int name_hash)
{
    TextureIndexEntry* entry = GetTextureIndexEntry(name_hash);
    return entry != nullptr ? entry->pTextureInfo : nullptr;
}

TextureInfo* TexturePack::GetLoadedTexture(unsigned int name_hash)
{
    // This table is shared by all packs, so a mark here may come from another pack. It only spares
    // the search for names that are attached nowhere.
    if (TextureLoadedTable.IsLoaded(name_hash) == 0) return nullptr;
    TextureInfo* t = GetTexture(name_hash);
    return t != nullptr && t->IsLoaded() ? t : nullptr;
}

// Record i, platform info i and index row i belong together, so all three must be in the same
// order. Records vary in length and are stepped by GetRecordSize, while the other two are plain
// arrays.
void TexturePack::AttachTextureTable(TextureInfo* texture_info_table, TextureInfoPlatInfo* plat_info_table,
                                     int num_texture_info)
{
    bAssert(num_texture_info == NumTextures);
    char* record = reinterpret_cast<char*>(texture_info_table);
    for (int i = 0; i < num_texture_info; ++i) {
        TextureInfo* t = reinterpret_cast<TextureInfo*>(record);
        AttachTextureInfo(t, &plat_info_table[i], &pPackHeader->TextureIndexEntryTable[i]);
        record += t->GetRecordSize();
    }
}

void TexturePack::UnattachTextureTable(TextureInfo* texture_info_table, TextureInfoPlatInfo* plat_info_table)
{
    char* record = reinterpret_cast<char*>(texture_info_table);
    for (int i = 0; i < NumTextures; ++i) {
        TextureInfo* t = reinterpret_cast<TextureInfo*>(record);
        UnattachTextureInfo(t, &plat_info_table[i], &pPackHeader->TextureIndexEntryTable[i]);
        record += t->GetRecordSize();
    }
}

// Callers that know the row pass it in; streamed textures pass null and are searched for by hash.
// A missing row only warns, and both callers then skip the index work.
TextureIndexEntry* TexturePack::FindEntry(TextureInfo* texture, TextureIndexEntry* entry)
{
    if (entry == nullptr) {
        entry = GetTextureIndexEntry(texture->NameHash);
        bWarning(entry != nullptr);
    }
    return entry;
}

void TexturePack::AttachTextureInfo(TextureInfo* texture, TextureInfoPlatInfo* plat, TextureIndexEntry* entry)
{
    entry = FindEntry(texture, entry);
    if (entry != nullptr) {
        entry->pTextureInfo = texture;
        // The name is marked at attaching, before any image data arrives. That is why
        // GetLoadedTexture also asks the record itself.
        TextureLoadedTable.SetLoaded(texture->NameHash);
    }
    texture->pTexturePack = this;
    texture->ImageData = nullptr;
    texture->PaletteData = nullptr;
    texture->SetPlatInfo(plat);
    if (texture->NameHash == kDefaultTextureNameHash) DefaultTextureInfo = texture;
    eDirtyTextures = 1;
}

void TexturePack::UnattachTextureInfo(TextureInfo* texture, TextureInfoPlatInfo*, TextureIndexEntry* entry)
{
    entry = FindEntry(texture, entry);
    if (entry != nullptr) {
        entry->pTextureInfo = nullptr;
        bAssert(TextureLoadedTable.IsLoaded(texture->NameHash) != 0);
        TextureLoadedTable.SetUnloaded(texture->NameHash);
    }
    // The default must not outlive its record. The next GetTextureInfo call that wants a default
    // falls back to the run-time one.
    if (texture == DefaultTextureInfo) DefaultTextureInfo = nullptr;
}

// begin_pos is the placement that the first byte of texture_data stands for: with begin_pos 4096,
// an image placed at 4160 starts at texture_data + 64.
void TexturePack::AssignTextureData(char* texture_data, int begin_pos, int num_bytes)
{
    TextureInfo* single = nullptr;
    int numInitialised = 0;
    for (int i = 0; i < NumTextures; ++i) {
        TextureInfo* t = pPackHeader->TextureIndexEntryTable[i].pTextureInfo;
        if (t == nullptr) continue;
        const bool image = AssignPart(t, t->ImagePlacement, t->ImageSize, t->ImageData, texture_data, begin_pos,
                                      num_bytes, "image", "t->ImageData == 0");
        const bool palette = AssignPart(t, t->PalettePlacement, t->PaletteSize, t->PaletteData, texture_data,
                                        begin_pos, num_bytes, "palette", "t->PaletteData == 0");
        // Both parts were tried in full beforehand; joining the calls with || would skip the
        // palette whenever the image was assigned.
        const bool assigned = image || palette;
        // A palette that arrives before its image does not start the texture; Init waits for the
        // block that brings the image.
        if (assigned && (t->ImageData != nullptr || num_bytes == -1)) {
            t->Init(false);
            single = t;
            ++numInitialised;
        }
    }
    eNotifyTextureLoading(this, numInitialised == 1 ? single : nullptr, true);
    eDirtyTextures = 1;
}

// Selects parts by where they start, as AssignPart does, so the same range undoes an assignment.
// With num_bytes 0 nothing matches.
void TexturePack::UnAssignTextureData(int begin_pos, int num_bytes)
{
    TextureInfo* single = nullptr;
    int numClosed = 0;
    for (int i = 0; i < NumTextures; ++i) {
        TextureInfo* t = pPackHeader->TextureIndexEntryTable[i].pTextureInfo;
        if (t == nullptr) continue;
        bool withdrawn = false;
        if (t->ImageSize != 0 && begin_pos <= t->ImagePlacement && t->ImagePlacement - begin_pos < num_bytes) {
            bWarning(t->ImageData != 0);
            t->ImageData = nullptr;
            withdrawn = true;
        }
        if (t->PaletteSize != 0 && begin_pos <= t->PalettePlacement && t->PalettePlacement - begin_pos < num_bytes) {
            bWarning(t->PaletteData != 0);
            t->PaletteData = nullptr;
            withdrawn = true;
        }
        // A texture that lost only its palette stays open. The withdrawn flag keeps textures that
        // had no image before this call from being closed again.
        if (withdrawn && t->ImageData == nullptr) {
            t->Close();
            // The slot is emptied whichever name holds it. Another texture sharing it is simply
            // found through the packs next time.
            TextureInfoCache[t->NameHash % kCacheSlots] = nullptr;
            TextureInfoCacheSafety[t->NameHash % kCacheSlots] = 0;
            single = t;
            ++numClosed;
        }
    }
    eNotifyTextureLoading(this, numClosed == 1 ? single : nullptr, false);
    eDirtyTextures = 1;
}

TextureInfo* GetTextureInfo(unsigned int name_hash, int return_default_texture_if_not_found,
                            int include_unloaded_textures)
{
    if (name_hash != 0) {
        const unsigned int slot = name_hash % kCacheSlots;
        TextureInfo* cached = TextureInfoCache[slot];
        if (cached != nullptr) {
            bAssert(cached->NameHash == TextureInfoCacheSafety[slot]);
            // Hashes with the same low byte share a slot: 0x101 and 0x201 both use slot 1. On a
            // mismatch the search goes on, and a pack's texture then takes the slot over.
            if (cached->NameHash == name_hash) return cached;
        }
        if (TextureLoadedTable.IsLoaded(name_hash) != 0) {
            for (TexturePack* pack = TexturePackList.GetHead(); pack != TexturePackList.EndOfList();
                 pack = pack->GetNext()) {
                TextureInfo* t = include_unloaded_textures != 0 ? pack->GetTexture(name_hash)
                                                                : pack->GetLoadedTexture(name_hash);
                if (t == nullptr) continue;
                // Moving the pack to the front makes later searches reach it first. Reordering the
                // list inside the loop works because the function returns at once.
                TexturePackList.Remove(pack);
                TexturePackList.AddHead(pack);
                t->UsedFlag = 1;
                TextureInfoCache[slot] = t;
                TextureInfoCacheSafety[slot] = t->NameHash;
                return t;
            }
        }
        // Textures from these two sources are returned without entering the cache.
        if (TextureInfo* t = eGetRenderTargetTextureInfo(name_hash)) return t;
        if (TextureInfo* t = eGetOtherVantorTexture(name_hash)) return t;
    }
    if (return_default_texture_if_not_found == 0) return nullptr;
    if (DefaultTextureInfo == nullptr) DefaultTextureInfo = RuntimeDefaultTexture();
    return DefaultTextureInfo;
}

TextureInfo* FixupTextureInfo(TextureInfo* texture_info, unsigned int name_hash, TexturePack* pack, bool loading)
{
    if (loading) {
        // Only a reference that stands on the default is waiting for its texture; one that already
        // has a texture keeps it when another pack loads.
        if (texture_info == DefaultTextureInfo) {
            if (TextureInfo* t = pack->GetLoadedTexture(name_hash)) {
                t->UsedFlag = 1;
                return t;
            }
        }
        return texture_info;
    }
    if (texture_info == nullptr || texture_info->pTexturePack != pack) return texture_info;
    if (TextureInfo* info = pack->GetLoadedTexture(name_hash)) {
        bAssert(info == texture_info);
        return info;
    }
    // Asks for no default, so that null means no other source has the name and the default is
    // chosen below.
    if (TextureInfo* other = GetTextureInfo(name_hash, 0, 0)) return other;
    bAssert(DefaultTextureInfo != nullptr);
    return DefaultTextureInfo;
}

void eInitTextures() {}
void MaybePrintUnusedTextures() {}
