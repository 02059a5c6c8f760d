// The demo disc's textures from their text source (render/TEXTURES.json): a
// resident pack for the global bundle and the streamed dynamic-texture pack.
#pragma once

#include <string>
#include <vector>

#include "lib/ChunkWriter.h"
#include "lib/TexturePackWriter.h"

namespace DemoTextureWriter {
struct File {
    std::string Path;  // disc path, e.g. "GLOBAL/DYNTEX.BIN"
    std::vector<TextureSource> Textures;
    std::vector<std::string> Compressed;  // names stored LZ-compressed
};
// Reads the source; false (with a report) when it is refused.
bool Read(const char* srcDir, std::vector<File>& files);
// Reads a texture source of the same form at `path`.
bool ReadFile(const std::string& path, std::vector<File>& files);
// The textures of a disc file, or null.
const File* Find(const std::vector<File>& files, const std::string& path);
// The global bundle's pack chunk ("GLOBAL/GLOBALB.BUN"), when the source has one.
void AddGlobalPack(ChunkWriter& out, const std::vector<File>& files);
}  // namespace DemoTextureWriter
