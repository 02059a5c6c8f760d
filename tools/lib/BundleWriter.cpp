// Bundle writer: a finished chunk stream, optionally LZ-compressed, and the
// bundles of the demo disc that start-up and the front end load.
#include "lib/BundleWriter.h"
#include "lib/InGameScreenWriter.h"
#include "lib/FrontendBundleWriter.h"

#include "lib/CarDataWriter.h"
#include "lib/DemoTextureWriter.h"
#include "lib/DemoTrackWriter.h"
#include "lib/LightFlareWriter.h"
#include "lib/KIVTakeWriter.h"
#include "lib/LightMaterialWriter.h"
#include "lib/TrackDataWriter.h"

#include <filesystem>
#include <string>
#include <system_error>

// Returns a copy of the stream, or a compressed container made from it. The format matters only
// when compressing.
std::vector<unsigned char> BundleWriter::GetBundle(bool compressed, LZFormat format) const
{
    const std::vector<unsigned char>& stream = GetBuffer();
    if (!compressed) return stream;
    return LZWriteContainer(format, stream.data(), stream.size());
}

bool BundleWriter::WriteBundle(const char* path, bool compressed, LZFormat format) const
{
    return WriteBytes(path, GetBundle(compressed, format));
}

// The bundle is not zero bytes long: it holds one chunk with id 0 and 120 zero bytes of payload.
bool WriteEmptyBundle(const std::string& path)
{
    BundleWriter writer;
    writer.BeginChunk(0);
    const unsigned char zeros[120] = {};
    writer.AddData(zeros, sizeof(zeros));
    writer.EndChunk();
    return writer.WriteBundle(path.c_str());
}

// The global bundle: the generic cinematic cameras, the global texture pack,
// the track records, the light materials, the car data and the packages
// start-up pushes.
static bool WriteGlobalBundle(const std::string& path, const std::vector<TrackInfo>& tracks,
                              const std::vector<DemoTextureWriter::File>& textures, const char* srcDir)
{
    // Everything gathers in this one writer, and the order of the calls is the order of the
    // chunks. The file is written only by the last statement, so a step that fails earlier leaves
    // no partial bundle at the path.
    BundleWriter writer;
    KIVTakeWriter::AddCameraSet(writer, eKIV_GENERIC, {KIVTakeWriter::DemoChallengeGroup()});
    DemoTextureWriter::AddGlobalPack(writer, textures);
    // With no tracks, the bundle gets no track records from this step.
    if (!tracks.empty()) TrackDataWriter::WriteTrackInfos(writer, tracks);
    WriteDemoLightMaterials(writer);
    if (!WriteDemoLightFlares(writer, srcDir)) return false;
    if (!CarDataWriter::AddDemoCars(writer, srcDir)) return false;
    if (!FrontendBundleWriter::AddGlobalPackages(writer, srcDir)) return false;
    if (!InGameScreenWriter::AddStartupScreens(writer, srcDir, "GLOBAL/GLOBALB.BUN")) return false;
    return writer.WriteBundle(path.c_str());
}

// A streamed texture pack of the texture source, else an empty bundle.
static bool WriteStreamedTextures(const std::string& path, const char* name,
                                  const std::vector<DemoTextureWriter::File>& textures)
{
    const DemoTextureWriter::File* file = DemoTextureWriter::Find(textures, name);
    // A pack absent from the texture source is not an error; the file is still produced, as a
    // placeholder.
    if (file == nullptr) return WriteEmptyBundle(path);
    // The pack goes to disk as built, without passing through a BundleWriter. Whether it is
    // compressed is decided per source file.
    return ChunkWriter::WriteBytes(path.c_str(), WriteStreamingTexturePack(name, file->Textures, file->Compressed));
}

// Reads tracks and textures once, before any output, so unreadable sources fail before a bundle is
// written. A failure inside the loop stops there and leaves the bundles already finished on disk.
bool BuildStartupBundles(const char* srcDir, const char* discDir)
{
    std::vector<DemoTrackWriter::Track> tracks;
    if (!DemoTrackWriter::ReadAll(srcDir, tracks)) return false;
    std::vector<DemoTextureWriter::File> textures;
    if (!DemoTextureWriter::Read(srcDir, textures)) return false;
    for (const char* name : kStartupBundles) {
        const std::filesystem::path path = std::filesystem::path(discDir) / name;
        std::error_code ec;
        // The error code form reports failure through ec instead of throwing. The return value is
        // no use as a check, since it is also false when the directory already exists.
        std::filesystem::create_directories(path.parent_path(), ec);
        // The std::string makes this compare characters; two plain pointers would compare
        // addresses.
        const bool global = std::string(name) == "GLOBAL/GLOBALB.BUN";
        const bool streamed = std::string(name) == "GLOBAL/DYNTEX.BIN";
        const bool frontEnd = std::string(name) == "FRONTEND/FRONTB1.BUN";
        // ec is tested first, so nothing is written when the directory could not be made. A name
        // matching none of the three flags gets the empty bundle.
        if (ec || !(global     ? WriteGlobalBundle(path.string(), DemoTrackWriter::MakeTrackInfos(tracks), textures, srcDir)
                    : streamed ? WriteStreamedTextures(path.string(), name, textures)
                    : frontEnd ? FrontendBundleWriter::WriteFrontendBundle(path.string(), srcDir)
                               : WriteEmptyBundle(path.string())))
            return false;
    }
    // Regions come last, from the same tracks that fed the global bundle, and only once every
    // start-up bundle has succeeded.
    return DemoTrackWriter::WriteRegions(tracks, discDir);
}
