// Writes texture packs: the resident pack chunk with its header chunks and
// image data, and the records each texture carries, in the layouts the
// renderer's loaders read (the same record definitions).
#pragma once

#include <string>
#include <vector>

#include "lib/ChunkWriter.h"
#include "render/TexturePack.h"
#include "render/TextureAux.h"

// One texture to write: its image (every level) and palette bytes as the
// graphics processor reads them, and its look.
struct TextureSource {
    std::string Name;
    int Width = 0;
    int Height = 0;
    u32 Format = GX_TF_RGBA8;  // graphics texture format, swap and palette bits included
    int MipLevels = 1;
    std::vector<u8> Image;
    std::vector<u8> Palette;
    s8 TilableUV = 0;
    s8 AlphaUsageType = 0;
    s8 AlphaBlendType = 0;
    s8 Flags = 0;
    int CompressionType = -1;  // the record's compression type; -1: the one that names Format
};

// A texture drawn from either side, its image written from RGBA texels in
// `format` with `levels` mip levels; tilableUV 0 clamps, 3 tiles in s and t.
TextureSource TwoSidedTexture(const std::string& name, int width, int height, u32 format, int levels,
                              s8 tilableUV, const std::vector<GXColor>& rgba);

// The compression type that names a graphics texture format.
int TextureCompressionOf(u32 format);

// A texture's record as a pack stores it: the record's first 89 bytes, then
// its name bytes (sized as run-time textures size them).
std::vector<u8> TextureRecordBytes(const TextureInfo& record);
// The record of a texture whose image and palette lie at these placements
// (-1: no palette).
TextureInfo MakeTextureRecord(const TextureSource& texture, int image_placement, int palette_placement);

enum class TextureDataPlace { Inside, Before, None };

// A texture animation: its frames' texture names cycled at a rate.
struct TextureAnimSource {
    std::string Name;
    std::vector<std::string> Frames;
    int FramesPerSecond = 10;
    int TimeBase = 0;  // 0: game time; otherwise wall-clock time
};

class TexturePackWriter {
public:
    explicit TexturePackWriter(std::string pack_name) : mName(std::move(pack_name)) {}

    void Add(const TextureSource& texture) { mTextures.push_back(texture); }
    // Animations written into the header container.
    std::vector<TextureAnimSource> Animations;
    // The key that pairs the pack with its image data.
    unsigned int FilenameHash() const;
    // The pack chunk, with its image data inside it, ahead of it at the top
    // level, or nowhere. The stream must be loaded 128-byte aligned.
    void Write(ChunkWriter& out, TextureDataPlace data = TextureDataPlace::Inside) const;
    // The image-data chunk on its own.
    void WriteImageData(ChunkWriter& out) const;
    // The header container; with stream entries when `stream` is given.
    void WriteHeaderChunks(ChunkWriter& out, const std::vector<eStreamingEntry>* stream, bool with_records) const;

private:
    // Textures sorted by name hash, with their placements in the image data.
    struct Placed {
        TextureSource Texture;
        TextureInfo Record;
    };
    std::vector<Placed> Sorted() const;
    std::vector<u8> ImageData() const;

    std::string mName;
    std::vector<TextureSource> mTextures;
};

// A streamed texture pack file: the pack's header chunks, then each texture
// as one entry (image, palette, record, platform record), compressed with
// an LZ container where `compress` names the texture. Each record places its
// image and palette in a range of the pack that no other texture uses.
std::vector<u8> WriteStreamingTexturePack(const std::string& pack_name, const std::vector<TextureSource>& textures,
                                          const std::vector<std::string>& compress = {});

// The animation list chunk a pack's header container holds.
void WriteTextureAnimations(ChunkWriter& out, const std::vector<TextureAnimSource>& animations);
// A texture-page range table chunk.
void WriteTexturePageRanges(ChunkWriter& out, const std::vector<TexturePageRange>& ranges);
// A weights chunk for the texture `texture_name` with `frames` frames of
// `weights_per_frame` floats (all zero).
void WritePcaWeights(ChunkWriter& out, const std::string& texture_name, int frames, int weights_per_frame);
