// Texture pack and streamed texture pack writers.
#include "lib/TexturePackWriter.h"
#include "lib/AppendBytes.h"

#include <algorithm>
#include <cstring>

#include "core/hash/bStringHash.h"
#include "lib/GXTextureWriter.h"
#include "lib/LZWriter.h"
#include "render/TextureAnim.h"
#include "render/TexturePackLoader.h"

namespace {
// Turns textures into either a resident pack or a streamed pack file. For a resident pack,
// Sorted() gives each texture its placements and ImageData() lays the bytes out by the same walk
// over mTextures, so the two must change together. WriteHeaderChunks() and WriteImageData() both
// store FilenameHash(), which ties the two chunks to each other. The streamed form reuses the
// header writer but keeps each texture's image, palette and records in an entry of its own, found
// through a table of offsets. The free functions at the end write further texture chunks and build
// a source texture from texels.
constexpr int kPlacementAlign = 128;

// The mask works only when a is a power of two. AlignUp(130, 128) is 257 with its low seven bits
// cleared, so 256, while 0 and 128 stay as they are.
int AlignUp(int n, int a) { return (n + a - 1) & ~(a - 1); }

// The resize can only grow the buffer, and the bytes it adds are zero; a buffer already on the
// boundary is left alone.
void Pad(std::vector<u8>& bytes, int align) { bytes.resize(static_cast<size_t>(AlignUp(int(bytes.size()), align)), 0); }

using writer::Append;
}  // namespace

int TextureCompressionOf(u32 format)
{
    // The top four bits are dropped before matching, so a format that carries extra bits there
    // still finds its case.
    switch (format & 0x0FFFFFFFu) {
    case GX_TF_C4: return TEXCOMP_4BIT;
    case GX_TF_C8: return TEXCOMP_8BIT;
    case GX_TF_RGB5A3: return TEXCOMP_16BIT;
    case GX_TF_RGB565: return TEXCOMP_16BIT_565;
    case GX_TF_RGBA8: return TEXCOMP_32BIT;
    case GX_TF_CMPR: return TEXCOMP_DXTC1;
    case GX_TF_I4: return TEXCOMP_I4;
    case GX_TF_IA4: return TEXCOMP_IA4;
    case GX_TF_I8: return TEXCOMP_I8;
    case GX_TF_IA8: return TEXCOMP_IA8;
    default: return TEXCOMP_DEFAULT;
    }
}

TextureInfo MakeTextureRecord(const TextureSource& t, int image_placement, int palette_placement)
{
    TextureInfo r;
    // Clearing the whole record gives unset fields and padding a fixed value in the output, ends
    // the copied name with a zero, and lets the shift loops below count up from 0.
    std::memset(static_cast<void*>(&r), 0, sizeof(r));
    // A long name is cut to leave room for its terminator. NameHash below is taken from the full
    // name, so a lookup by hash is not affected by the cut.
    const size_t length = std::min<size_t>(t.Name.size(), TextureInfo::MAX_DEBUG_NAME - 1);
    std::memcpy(r.DebugName, t.Name.data(), length);
    r.DebugNameSize = static_cast<s8>(TextureDebugNameSize(static_cast<int>(length)));
    r.NameHash = bStringHash(t.Name.c_str());
    r.ImagePlacement = image_placement;
    // A palette offset is passed in even when the texture has no palette; the record then stores
    // -1 in its place.
    r.PalettePlacement = t.Palette.empty() ? -1 : palette_placement;
    r.ImageSize = static_cast<int>(t.Image.size());
    r.PaletteSize = static_cast<int>(t.Palette.size());
    r.BaseImageSize = r.ImageSize;
    r.Width = static_cast<s16>(t.Width);
    // The loops after this line find the smallest shift whose power of two covers the size. A
    // width of 200 gives 8, because 1 << 7 is 128 and 1 << 8 is 256; a width of 1 gives 0.
    r.Height = static_cast<s16>(t.Height);
    while ((1 << r.ShiftWidth) < t.Width) ++r.ShiftWidth;
    while ((1 << r.ShiftHeight) < t.Height) ++r.ShiftHeight;
    // Zero or above is taken as an explicit type; a negative value means the type is derived from
    // Format.
    r.ImageCompressionType = static_cast<u8>(t.CompressionType >= 0 ? t.CompressionType : TextureCompressionOf(t.Format));
    // A palette entry takes two bytes, so a 512-byte palette counts 256 entries.
    r.NumPaletteEntries = static_cast<s16>(t.Palette.size() / 2);
    r.NumMipMapLevels = static_cast<s8>(t.MipLevels);
    r.TilableUV = t.TilableUV;
    r.AlphaUsageType = t.AlphaUsageType;
    r.AlphaBlendType = t.AlphaBlendType;
    r.Flags = t.Flags;
    r.ScaleS = r.ScaleT = 256;
    return r;
}

std::vector<u8> TextureRecordBytes(const TextureInfo& record)
{
    const u8* p = reinterpret_cast<const u8*>(&record);
    return std::vector<u8>(p, p + record.GetRecordSize());
}

unsigned int TexturePackWriter::FilenameHash() const { return bStringHash(mName.c_str()); }

// Offsets are handed out in the order of Add(), the order ImageData() writes in, and only then are
// the records sorted. Sorting first would point the records at other textures' bytes. With a
// 100-byte image and a 32-byte palette, the image lies at 0, the palette at 128 and the next
// texture at 256.
std::vector<TexturePackWriter::Placed> TexturePackWriter::Sorted() const
{
    std::vector<Placed> placed;
    int offset = 0;
    for (const TextureSource& t : mTextures) {
        const int image = offset;
        offset = AlignUp(offset + int(t.Image.size()), kPlacementAlign);
        const int palette = offset;
        if (!t.Palette.empty()) offset = AlignUp(offset + int(t.Palette.size()), kPlacementAlign);
        placed.push_back({t, MakeTextureRecord(t, image, palette)});
    }
    // Textures with equal hashes keep the order they were added in, so the output is the same from
    // run to run.
    std::stable_sort(placed.begin(), placed.end(),
                     [](const Placed& a, const Placed& b) { return a.Record.NameHash < b.Record.NameHash; });
    return placed;
}

// Repeats the steps of Sorted(): image, padding, then a palette and its padding only if there is
// one. An extra or missing pad here would shift every later texture away from its recorded
// placement.
std::vector<u8> TexturePackWriter::ImageData() const
{
    std::vector<u8> data;
    for (const TextureSource& t : mTextures) {
        data.insert(data.end(), t.Image.begin(), t.Image.end());
        Pad(data, kPlacementAlign);
        if (!t.Palette.empty()) {
            data.insert(data.end(), t.Palette.begin(), t.Palette.end());
            Pad(data, kPlacementAlign);
        }
    }
    return data;
}

// The index, the records and the platform records are built from one sorted list, so entry n of
// each describes the same texture. Streamed packs pass with_records as false, because there each
// entry carries its own records.
void TexturePackWriter::WriteHeaderChunks(ChunkWriter& out, const std::vector<eStreamingEntry>* stream,
                                          bool with_records) const
{
    const std::vector<Placed> placed = Sorted();
    out.BeginChunk(BCHUNK_VELD_TEXTURE_PACK_HEADER_CHUNKS);
    TexturePackHeader header;
    std::memset(static_cast<void*>(&header), 0, sizeof(header));
    header.Version = TexturePackHeader::VERSION;
    // Copying one byte less than the field into a zeroed header keeps both names terminated.
    // FilenameHash is computed from the uncut name.
    std::strncpy(header.Name, mName.c_str(), sizeof(header.Name) - 1);
    std::strncpy(header.Filename, mName.c_str(), sizeof(header.Filename) - 1);
    header.FilenameHash = FilenameHash();
    out.AddChunk(BCHUNK_VELD_TEXTURE_PACK_INFO, &header, sizeof(header));
    std::vector<u8> index;
    for (const Placed& p : placed) Append(index, TextureIndexEntry{p.Record.NameHash, nullptr});
    out.AddChunk(BCHUNK_VELD_TEXTURE_PACK_INDEX, index.data(), index.size());
    // The pointer decides, not the number of entries: an empty table still gets its chunk, and
    // null leaves the chunk out.
    if (stream != nullptr)
        out.AddChunk(BCHUNK_VELD_TEXTURE_PACK_STREAM_ENTRIES, stream->data(), stream->size() * sizeof(eStreamingEntry));
    if (with_records) {
        std::vector<u8> records;
        std::vector<u8> plats;
        for (const Placed& p : placed) {
            const std::vector<u8> bytes = TextureRecordBytes(p.Record);
            records.insert(records.end(), bytes.begin(), bytes.end());
            TextureInfoPlatInfo plat;
            plat.Format = p.Texture.Format;
            Append(plats, plat);
        }
        out.AddChunk(BCHUNK_VELD_TEXTURE_PACK_TEXTURES, records.data(), records.size());
        out.AddChunk(BCHUNK_VELD_TEXTURE_PACK_PLAT_INFO, plats.data(), plats.size());
    }
    if (!Animations.empty()) WriteTextureAnimations(out, Animations);
    out.EndChunk();
}

void TexturePackWriter::WriteImageData(ChunkWriter& out) const
{
    out.BeginChunk(BCHUNK_VELD_TEXTURE_VRAM_DATA_CHUNKS);
    TextureVRAMDataHeader header;
    std::memset(static_cast<void*>(&header), 0, sizeof(header));
    header.Version = TextureVRAMDataHeader::VERSION;
    header.FilenameHash = FilenameHash();
    out.AddChunk(BCHUNK_VELD_TEXTURE_VRAM_DATA_HEADER, &header, sizeof(header));
    out.AddChunk(BCHUNK_NULL, nullptr, 0);
    out.BeginChunk(BCHUNK_VELD_TEXTURE_VRAM_DATA);
    // Placements in the records count from the first byte added after this alignment, so nothing
    // may be written between here and the image data.
    out.AlignData(kTextureDataAlignment);
    const std::vector<u8> data = ImageData();
    out.AddData(data.data(), data.size());
    out.EndChunk();
    out.EndChunk();
}

// With TextureDataPlace::None neither test matches and only the header container is written; the
// caller can then place the image data with WriteImageData().
void TexturePackWriter::Write(ChunkWriter& out, TextureDataPlace data) const
{
    if (data == TextureDataPlace::Before) WriteImageData(out);
    out.BeginChunk(BCHUNK_VELD_TEXTURE_PACK_LIST_CHUNKS);
    WriteHeaderChunks(out, nullptr, true);
    if (data == TextureDataPlace::Inside) WriteImageData(out);
    out.EndChunk();
}

// Sorts the textures by the same hash and with the same stable sort as Sorted(), so the entries,
// the stream table and the header's index agree in order even where hashes are equal. Entry
// offsets are filled in last, because they depend on the header's length and on the stored size of
// each entry.
std::vector<u8> WriteStreamingTexturePack(const std::string& pack_name, const std::vector<TextureSource>& textures,
                                          const std::vector<std::string>& compress)
{
    TexturePackWriter pack(pack_name);
    std::vector<std::vector<u8>> entries;  // each texture's bytes as stored, in name order
    std::vector<eStreamingEntry> table;
    std::vector<TextureSource> sorted = textures;
    std::stable_sort(sorted.begin(), sorted.end(), [](const TextureSource& a, const TextureSource& b) {
        return bStringHash(a.Name.c_str()) < bStringHash(b.Name.c_str());
    });
    // Each texture keeps a range of its own in the pack's placements, so that
    // data given to one texture never lies in another's.
    int placement = 0;
    for (const TextureSource& t : sorted) {
        pack.Add(t);
        std::vector<u8> bytes(t.Image);
        Pad(bytes, 32);
        // The palette's offset is taken after padding, relative to the entry's start. A 100-byte
        // image is padded to 128, so its palette begins at 128, and the record stores that plus
        // the texture's placement.
        const int palette = int(bytes.size());
        bytes.insert(bytes.end(), t.Palette.begin(), t.Palette.end());
        Pad(bytes, 32);
        Append(bytes, MakeTextureRecord(t, placement, placement + palette));
        // The step uses the size before compression, so compressing one texture does not move the
        // placements of those after it.
        placement = AlignUp(placement + int(bytes.size()), kPlacementAlign);
        TextureInfoPlatInfo plat;
        plat.Format = t.Format;
        Append(bytes, plat);
        eStreamingEntry e = {};
        e.NameHash = bStringHash(t.Name.c_str());
        // This must be read before the bytes may be replaced by their compressed form.
        // ChunkByteSize is set afterwards and holds the stored size; the two are equal for an
        // uncompressed entry.
        e.UncompressedSize = int(bytes.size());
        if (std::find(compress.begin(), compress.end(), t.Name) != compress.end()) {
            bytes = LZWriteContainer(LZFormat::Best, bytes.data(), bytes.size());
            e.Flags = ESTREAMENTRY_COMPRESSED;
        }
        e.ChunkByteSize = int(bytes.size());
        entries.push_back(bytes);
        table.push_back(e);
    }
    // The header's size does not depend on the offsets: write it once to
    // learn where the entries start, then again with them.
    auto build = [&](const std::vector<eStreamingEntry>& entryTable) {
        ChunkWriter out;
        out.BeginChunk(BCHUNK_VELD_TEXTURE_PACK_LIST_CHUNKS);
        out.AddChunk(BCHUNK_NULL, nullptr, 0);
        pack.WriteHeaderChunks(out, &entryTable, false);
        out.EndChunk();
        out.AddPaddingChunk(kTextureDataAlignment);
        return out.GetBuffer();
    };
    std::vector<u8> file = build(table);
    unsigned int offset = static_cast<unsigned int>(file.size());
    for (size_t i = 0; i < table.size(); ++i) {
        table[i].ChunkByteOffset = offset;
        offset = static_cast<unsigned int>(AlignUp(int(offset + entries[i].size()), kTextureDataAlignment));
    }
    file = build(table);
    for (size_t i = 0; i < table.size(); ++i) {
        // Offsets rise and each lies at or past the end of the previous entry, so this only adds
        // zero fill and does not cut off data.
        file.resize(table[i].ChunkByteOffset, 0);
        file.insert(file.end(), entries[i].begin(), entries[i].end());
    }
    Pad(file, kTextureDataAlignment);
    return file;
}

// Frames refer to their textures by name hash alone, and their two pointers are written as null.
// The frame count, rate and time base go into signed bytes, so each must stay at 127 or below.
void WriteTextureAnimations(ChunkWriter& out, const std::vector<TextureAnimSource>& animations)
{
    out.BeginChunk(BCHUNK_VELD_TEXTURE_ANIM_LIST_CHUNKS);
    for (const TextureAnimSource& a : animations) {
        TextureAnim anim;
        std::memset(static_cast<void*>(&anim), 0, sizeof(anim));
        std::strncpy(anim.Name, a.Name.c_str(), sizeof(anim.Name) - 1);
        anim.NameHash = bStringHash(a.Name.c_str());
        anim.NumFrames = static_cast<s8>(a.Frames.size());
        anim.FramesPerSecond = static_cast<s8>(a.FramesPerSecond);
        anim.TimeBase = static_cast<s8>(a.TimeBase);
        std::vector<u8> frames;
        for (const std::string& f : a.Frames) Append(frames, TextureAnimEntry{bStringHash(f.c_str()), nullptr, nullptr});
        out.BeginChunk(BCHUNK_VELD_TEXTURE_ANIM_CHUNKS);
        out.AddChunk(BCHUNK_VELD_TEXTURE_ANIM, &anim, sizeof(anim));
        out.AddChunk(BCHUNK_VELD_TEXTURE_ANIM_FRAMES, frames.data(), frames.size());
        out.EndChunk();
    }
    out.EndChunk();
}

void WriteTexturePageRanges(ChunkWriter& out, const std::vector<TexturePageRange>& ranges)
{
    out.BeginChunk(BCHUNK_VELD_TEXTURE_PAGE_RANGES);
    out.AlignData(16);
    // An empty list still produces the chunk, with no ranges in it.
    if (!ranges.empty()) out.AddData(ranges.data(), ranges.size() * sizeof(TexturePageRange));
    out.EndChunk();
}

void WritePcaWeights(ChunkWriter& out, const std::string& texture_name, int frames, int weights_per_frame)
{
    ePcaWeights record;
    std::memset(static_cast<void*>(&record), 0, sizeof(record));
    std::strncpy(record.Name, texture_name.c_str(), sizeof(record.Name) - 1);
    record.NumFrames = static_cast<u16>(frames);
    record.NumWeightsPerFrame = static_cast<u16>(weights_per_frame);
    // The weights follow the record directly, so their offset is the record's own size; anything
    // inserted between the two must be added here.
    record.OffsetToFrames = sizeof(record);
    out.BeginChunk(BCHUNK_VELD_PCA_WEIGHTS);
    out.AlignData(16);
    out.AddData(&record, sizeof(record));
    // Ten frames of four weights give 40 floats, or 160 bytes. If either count is zero, the chunk
    // holds the record alone.
    const std::vector<float> weights(static_cast<size_t>(frames * weights_per_frame), 0.0f);
    if (!weights.empty()) out.AddData(weights.data(), weights.size() * sizeof(float));
    out.EndChunk();
}

TextureSource TwoSidedTexture(const std::string& name, int width, int height, u32 format, int levels,
                              s8 tilableUV, const std::vector<GXColor>& rgba)
{
    TextureSource t;
    t.Name = name;
    t.Width = width;
    t.Height = height;
    t.Format = format;
    t.MipLevels = levels;
    // Only a pointer to the texels is passed on, so rgba must hold at least width times height of
    // them. Palette and CompressionType keep their defaults, so the record gets no palette and
    // takes its type from the format.
    t.Image = GXTextureWrite(rgba.data(), u32(width), u32(height), format, u32(levels)).image;
    t.TilableUV = tilableUV;
    t.Flags = 0x2;  // the face is drawn from either side
    return t;
}
