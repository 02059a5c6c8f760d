// Light-material and light-pack writers.
#include "LightMaterialWriter.h"

#include <cstring>

#include "ChunkWriter.h"
#include "core/hash/bStringHash.h"

// Fills the game's material and light records and writes them as chunks. Materials go out one per
// chunk, each behind a padding chunk that sets its alignment; the demo set is made by copying a
// plain material and changing a few ranges. Lights are gathered in a LightPackWriter, whose
// container holds a header, an optional tree and the light records. Records are cleared or
// overwritten where they hold run-time words, so no addresses of the running tool reach the
// output.
void WriteLightMaterialChunk(ChunkWriter& writer, const std::string& name, const eLightMaterialData& data,
                             unsigned int version)
{
    // The record as the game reads it in place; its run-time words stay 0.
    eLightMaterial material;
    // The hash covers the whole name, even where the stored copy below is cut to fit.
    material.NameHash = bStringHash(name.c_str());
    material.Version = version;
    std::strncpy(material.Name, name.c_str(), sizeof(material.Name) - 1);
    material.feData = data;
    unsigned char record[sizeof(eLightMaterial)];
    std::memcpy(record, static_cast<const void*>(&material), sizeof(record));
    std::memset(record, 0, 12);  // the platform pointer and list links
    // The record starts the payload, which the game reads in place on 4 bytes.
    writer.AddPaddingChunk(4);
    writer.AddChunk(kLightMaterialChunk, record, sizeof(record));
}

eLightMaterialData DefaultLightMaterialValues()
{
    // Starts all zero, so a value not set below is 0, such as EnvmapMinR, EnvmapMinG and
    // EnvmapMinB: the environment map ranges from 0 to 0.3.
    eLightMaterialData d{};
    d.DiffusePower = 1.0f;
    d.DiffuseClamp = 1.0f;
    d.DiffuseMinScale = 1.0f;
    d.DiffuseMinR = d.DiffuseMinG = d.DiffuseMinB = 0.25f;
    d.DiffuseMaxScale = 1.0f;
    d.DiffuseMaxR = d.DiffuseMaxG = d.DiffuseMaxB = 0.8f;
    d.DiffuseMinA = d.DiffuseMaxA = 1.0f;
    d.SpecularPower = 8.0f;
    d.SpecularMinScale = d.SpecularMaxScale = 1.0f;
    d.SpecularMaxR = d.SpecularMaxG = d.SpecularMaxB = 0.6f;
    d.EnvmapPower = 1.0f;
    d.EnvmapClamp = 1.0f;
    d.EnvmapMinScale = d.EnvmapMaxScale = 1.0f;
    d.EnvmapMaxR = d.EnvmapMaxG = d.EnvmapMaxB = 0.3f;
    d.VinylLuminanceMinScale = d.VinylLuminanceMaxScale = 1.0f;
    return d;
}

void WriteDemoLightMaterials(ChunkWriter& writer)
{
    const eLightMaterialData plain = DefaultLightMaterialValues();
    WriteLightMaterialChunk(writer, "DEFAULT", plain);
    // Each variant copies a finished set of values, so a change to the defaults reaches all of
    // these materials except where a variant sets its own value.
    eLightMaterialData glass = plain;
    glass.DiffuseMinA = 0.4f;
    glass.DiffuseMaxA = 0.7f;
    glass.EnvmapMaxR = glass.EnvmapMaxG = glass.EnvmapMaxB = 0.8f;
    // The same values go out twice because materials are told apart by the hash of their name.
    WriteLightMaterialChunk(writer, "WINDSHIELD", glass);
    WriteLightMaterialChunk(writer, "HEADLIGHTGLASS", glass);
    eLightMaterialData chrome = plain;
    chrome.SpecularPower = 32.0f;
    chrome.SpecularMaxR = chrome.SpecularMaxG = chrome.SpecularMaxB = 1.0f;
    // Raising the minimum as well keeps at least half of the reflection at the low end, where the
    // plain material has none.
    chrome.EnvmapMinR = chrome.EnvmapMinG = chrome.EnvmapMinB = 0.5f;
    chrome.EnvmapMaxR = chrome.EnvmapMaxG = chrome.EnvmapMaxB = 1.0f;
    WriteLightMaterialChunk(writer, "CHROME", chrome);
    eLightMaterialData brake = plain;
    brake.DiffuseMaxR = 1.0f;
    brake.DiffuseMaxG = brake.DiffuseMaxB = 0.1f;
    WriteLightMaterialChunk(writer, "BRAKELIGHT", brake);
    eLightMaterialData rubber = plain;
    rubber.DiffuseMaxR = rubber.DiffuseMaxG = rubber.DiffuseMaxB = 0.15f;
    rubber.SpecularMaxR = rubber.SpecularMaxG = rubber.SpecularMaxB = 0.05f;
    // The minimum is already 0, so both ends of the range are 0 and rubber reflects no
    // environment.
    rubber.EnvmapMaxR = rubber.EnvmapMaxG = rubber.EnvmapMaxB = 0.0f;
    WriteLightMaterialChunk(writer, "RUBBER", rubber);
    // The demo car's gloss paint group: its base and variant and the two
    // materials each swatch blends.
    struct Paint {
        const char* name;
        float r, g, b;
    };
    const Paint paints[] = {{"GLOSS_BASE", 0.5f, 0.5f, 0.5f},      {"GLOSS_VARIANT", 0.2f, 0.2f, 0.22f},
                            {"GLOSS_CRIMSON_A", 0.6f, 0.05f, 0.08f}, {"GLOSS_CRIMSON_B", 0.9f, 0.1f, 0.12f},
                            {"GLOSS_COBALT_A", 0.05f, 0.15f, 0.6f},  {"GLOSS_COBALT_B", 0.1f, 0.3f, 0.9f}};
    for (const Paint& p : paints) {
        // Gloss starts from chrome, keeping its specular power of 32 and strong reflection; only
        // the diffuse colour is replaced.
        eLightMaterialData gloss = chrome;
        gloss.DiffuseMaxR = p.r, gloss.DiffuseMaxG = p.g, gloss.DiffuseMaxB = p.b;
        // Scaling all three channels by 0.3 darkens the paint without shifting its hue:
        // GLOSS_CRIMSON_A's 0.6, 0.05, 0.08 becomes 0.18, 0.015, 0.024.
        gloss.DiffuseMinR = p.r * 0.3f, gloss.DiffuseMinG = p.g * 0.3f, gloss.DiffuseMinB = p.b * 0.3f;
        WriteLightMaterialChunk(writer, p.name, gloss);
    }
}

eLight MakePointLight(const char* name, float x, float y, float z, float size, unsigned int colour, int section)
{
    eLight light;
    // Clears the fields not set below and leaves Name terminated when a long name is cut.
    std::memset(&light, 0, sizeof(light));
    light.NameHash = bStringHash(name);
    light.Colour = colour;
    light.PositionX = x, light.PositionY = y, light.PositionZ = z;
    light.Size = size;
    light.Intensity = 1.0f;
    // The light's reach equals its size.
    light.FarEnd = size;
    light.ScenerySectionNumber = static_cast<s16>(section);
    std::strncpy(light.Name, name, sizeof(light.Name) - 1);
    return light;
}

void LightPackWriter::WriteContainer(ChunkWriter& writer) const
{
    writer.BeginChunk(kLightPackChunk);
    eLightPack header;
    std::memset(static_cast<void*>(&header), 0, sizeof(header));
    header.Version = static_cast<s16>(version);
    header.ScenerySectionNumber = section;
    // Must agree with the tree chunk below: without a tree the count is 0 and no chunk is written.
    header.NumTreeNodes = withTree ? tree.NodeCount() : 0;
    header.NumLights = static_cast<s32>(lights.size());
    writer.BeginChunk(kLightPackHeaderChunk);
    writer.AlignData(16);
    writer.AddData(&header, sizeof(header));
    writer.EndChunk();
    if (withTree) tree.WriteChunk(writer, kLightTreeChunk);
    writer.BeginChunk(kLightsChunk);
    writer.AlignData(16);
    // The lights keep their vector order, because the tree's leaves refer to them by index;
    // reordering them means rebuilding the tree. With no lights the chunk is still written.
    if (!lights.empty()) writer.AddData(lights.data(), lights.size() * sizeof(eLight));
    writer.EndChunk();
    writer.EndChunk();
}
