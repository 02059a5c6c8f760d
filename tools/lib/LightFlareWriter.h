// Builds light-flare pack containers with the game's own records: the
// 96-byte pack header (version 3) and the 48-byte flares, each sub-chunk's
// payload 16-byte aligned.
#pragma once

#include <string>
#include <vector>

#include "render/LightFlare.h"

class ChunkWriter;

class LightFlareWriter {
public:
    std::string name = "FLARES";
    u32 version = eLightFlarePackHeader::kVersion;
    u32 section = 0;
    std::vector<eLightFlare> flares;

    // A flare of that type at (x, y, z) facing (dx, dy, dz); colour 0xRRGGBBAA as stored.
    eLightFlare& Add(s8 type, float x, float y, float z, float dx = 0.0f, float dy = 0.0f, float dz = -1.0f,
                     s8 flags = 0, u32 colour = 0);
    // The container: header (its box around the flares), then the flares.
    void WriteContainer(ChunkWriter& writer) const;
};

// The demo track's street-lamp flares from srcDir/flares/LAMPS.json, one
// pack for its section; false with a message on standard error.
bool WriteDemoLightFlares(ChunkWriter& writer, const std::string& srcDir);
