// Builds the bundles a race loads with its region: GLOBAL\INGAMEB.LZC (an LZ
// bundle holding the cars' collision bounds, read from srcDir/ingame/
// BOUNDS.json, and their solids, from srcDir/ingame/CARS.json), GLOBAL\InGameA.bun (the animation directory of the scenes in
// srcDir/anim, whose files go into the disc's NIS folder) and the HUD's
// files (GLOBAL\InGameHUD1P.bun with its packages, and its textures; see
// HudPackageWriter.h).
#pragma once

#include <string>
#include <vector>

#include "core/umath/UMathTypes.h"

class ChunkWriter;

class InGameBundleWriter {
public:
    // One car's bounds: a root box with its flags (CollisionGeometry::BoundFlags).
    struct CarBounds {
        std::string collection;
        std::string root = "body";
        unsigned short flags = 0;
        UMath::Vector3 halfDimensions{0, 0, 0};
    };

    // Reads srcDir/ingame/BOUNDS.json (none is no bounds); false with a
    // message on standard error when the source is refused.
    static bool ReadBounds(const std::string& srcDir, std::vector<CarBounds>& bounds);
    // The bounds pack of those cars, one collection each.
    static void WriteBounds(ChunkWriter& writer, const std::vector<CarBounds>& bounds);
    // Writes the race's global bundles into discDir/GLOBAL.
    static bool BuildInGameBundles(const std::string& srcDir, const std::string& discDir);
};
