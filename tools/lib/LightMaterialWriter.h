// Builds light-material chunks and section light packs with the game's own
// records: a material chunk holds one 236-byte material; a light pack holds
// its header, the box tree over its lights and the lights, each at a
// 16-byte aligned address.
#pragma once

#include <string>
#include <vector>

#include "VolumeTreeWriter.h"
#include "render/LightMaterial.h"
#include "render/LightPack.h"

class ChunkWriter;

// A material named `name` (its NameHash the name's bStringHash).
void WriteLightMaterialChunk(ChunkWriter& writer, const std::string& name, const eLightMaterialData& data,
                             unsigned int version = eLightMaterial::kVersion);

// Plain daylight response: grey diffuse, a soft specular and a faint environment map.
eLightMaterialData DefaultLightMaterialValues();
// The global bundle's materials: "DEFAULT" and those the demo car is made of.
void WriteDemoLightMaterials(ChunkWriter& writer);

class LightPackWriter {
public:
    int section = 0;
    int version = eLightPack::kVersion;
    std::vector<eLight> lights;
    VolumeTreeWriter tree;  // its leaves name light indices
    bool withTree = true;

    // The container: header (counts from the lights and the tree), tree, lights.
    void WriteContainer(ChunkWriter& writer) const;
};

// A point light of a section.
eLight MakePointLight(const char* name, float x, float y, float z, float size, unsigned int colour, int section);
