// The demo cars' files on the disc, from data/demo/cars: the header image,
// the global, wheel, precomposite and plate packs, and each car's own solid
// and texture packs. Every part with models gets a small shape per level of
// detail the source names, under the model names the part database makes,
// with the markers the car's drawing reads and the morph targets of its
// sculpted parts.
#pragma once

#include <string>
#include <vector>

#include "lib/SolidWriter.h"
#include "lib/TexturePackWriter.h"

namespace DemoCarFiles {

// The solids of the car `type`, as its own pack holds them, and those of its
// parts of the shared type, as the shared wheel pack holds them.
bool CarSolids(const std::string& srcDir, const std::string& type, std::vector<SolidSource>& solids,
               std::vector<SolidSource>& shared);
// A memory-file image of whole files: each entry's name, its bytes.
std::vector<unsigned char> MemoryImage(const std::vector<std::pair<std::string, std::vector<unsigned char>>>& files);
// Writes every car file into discDir; false when a source is refused or a
// file cannot be written.
bool Build(const std::string& srcDir, const std::string& discDir);

}  // namespace DemoCarFiles
