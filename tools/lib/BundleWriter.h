// Builds bundles: chunk streams as the resource loader reads them from the
// disc, headers in either byte order, optionally inside an LZ container.
#pragma once

#include <string>
#include <vector>

#include "lib/ChunkWriter.h"
#include "lib/LZWriter.h"

// The chunks are added through ChunkWriter (containers, padding chunks,
// aligned payloads); the bundle is the finished stream as the disc holds it.
class BundleWriter : public ChunkWriter {
public:
    // Headers in the platform's order, or byte-reversed as a tool of the
    // other byte order writes them; the loader accepts both.
    explicit BundleWriter(bool byteReversedHeaders = false) : ChunkWriter(byteReversedHeaders) {}

    // The stream as it is, or wrapped in one LZ container of `format` (a
    // bundle loaded with compression flag bit 3).
    std::vector<unsigned char> GetBundle(bool compressed = false, LZFormat format = LZFormat::Best) const;
    // Writes GetBundle to a file; false when the file cannot be written.
    bool WriteBundle(const char* path, bool compressed = false, LZFormat format = LZFormat::Best) const;
};

// A bundle with no content yet: one padding chunk filling a 128-byte block,
// the alignment start-up loads the global bundle with. False when the file
// cannot be written.
bool WriteEmptyBundle(const std::string& path);

// The bundles that start-up and the front end load, as disc paths: the
// global chunk bundle, the streaming texture pack, the two front-end
// bundles and the front end's track region.
inline constexpr const char* kStartupBundles[] = {"GLOBAL/GLOBALB.BUN", "GLOBAL/DYNTEX.BIN", "FRONTEND/FRONTB1.BUN",
                                                  "FRONTEND/FRONTB2.BUN", "TRACKS/L0R0.BUN"};

// Writes kStartupBundles under discDir. The global bundle holds the generic
// cinematic cameras and the track records of srcDir/tracks; the front end's
// first bundle holds the packages of srcDir/frontend/packages; nothing fills
// the others yet, so each holds a single padding chunk. The tracks with a loop
// get their region bundle and stream file in discDir/TRACKS. False when a
// source is refused or a file cannot be written.
bool BuildStartupBundles(const char* srcDir, const char* discDir);
