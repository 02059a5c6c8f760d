// Light-flare pack containers.
#include "LightFlareWriter.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <fstream>

#include <nlohmann/json.hpp>

#include "ChunkWriter.h"
#include "core/hash/bStringHash.h"
#include "core/math/bCoordSys.h"

// Collects flares in memory and writes them as one pack: a header with their count and bounding
// box, then the records in the order they were added. WriteDemoLightFlares fills such a pack from
// a JSON description of a straight row of lamps and writes nothing to the chunk writer unless that
// description passes its checks. Each flare's NameHash is simply its index at the time it was
// added.
eLightFlare& LightFlareWriter::Add(s8 type, float x, float y, float z, float dx, float dy, float dz, s8 flags,
                                   u32 colour)
{
    eLightFlare f;
    f.Next = f.Prev = nullptr;
    f.NameHash = static_cast<u32>(flares.size());
    f.ColourTint = colour;
    f.PositionX = x, f.PositionY = y, f.PositionZ = z;
    f.DirectionX = dx, f.DirectionY = dy, f.DirectionZ = dz;
    f.Type = type;
    f.Flags = flags;
    f.ScenerySectionNumber = static_cast<s16>(section);
    flares.push_back(f);
    // The reference points into the vector, so use it before the next Add, which may move the
    // records.
    return flares.back();
}

void LightFlareWriter::WriteContainer(ChunkWriter& writer) const
{
    eLightFlarePackHeader header;
    std::memset(static_cast<void*>(&header), 0, sizeof(header));
    header.LightFlareList.InitList();  // its destructor walks the list
    header.Version = version;
    header.NameHash = bStringHash(name.c_str());
    std::strncpy(header.Name, name.c_str(), sizeof(header.Name) - 1);
    header.BBoxMin = bVector4(0.0f, 0.0f, 0.0f, 0.0f);
    header.BBoxMax = bVector4(0.0f, 0.0f, 0.0f, 0.0f);
    for (size_t i = 0; i < flares.size(); ++i) {
        const eLightFlare& f = flares[i];
        // The box starts from the first flare rather than the zero box, which would pull the
        // origin in: flares at x 5 and 9 give 5 to 9, not 0 to 9. A pack without flares keeps the
        // zero box.
        if (i == 0) {
            header.BBoxMin = header.BBoxMax = bVector4(f.PositionX, f.PositionY, f.PositionZ, 0.0f);
            continue;
        }
        header.BBoxMin.x = std::min(header.BBoxMin.x, f.PositionX);
        header.BBoxMin.y = std::min(header.BBoxMin.y, f.PositionY);
        header.BBoxMin.z = std::min(header.BBoxMin.z, f.PositionZ);
        header.BBoxMax.x = std::max(header.BBoxMax.x, f.PositionX);
        header.BBoxMax.y = std::max(header.BBoxMax.y, f.PositionY);
        header.BBoxMax.z = std::max(header.BBoxMax.z, f.PositionZ);
    }
    header.NumLightFlares = static_cast<u16>(flares.size());
    header.ScenerySectionNumber = section;
    writer.BeginChunk(kLightFlarePackChunk);
    writer.BeginChunk(kLightFlarePackHeaderChunk);
    writer.AlignData(16);
    // The list links and the list head are the loader's to fill.
    unsigned char bytes[sizeof(header)];
    // The clearing is done on a byte copy because the header's own list must stay intact for its
    // destructor.
    std::memcpy(bytes, static_cast<const void*>(&header), sizeof(header));
    std::memset(bytes, 0, 8);
    std::memset(bytes + 88, 0, 8);
    writer.AddData(bytes, sizeof(bytes));
    writer.EndChunk();
    writer.BeginChunk(kLightFlaresChunk);
    writer.AlignData(16);
    // Iterates over copies, so links set on a stored flare are nulled only in the output.
    for (eLightFlare f : flares) {
        f.Next = f.Prev = nullptr;
        writer.AddData(&f, sizeof(f));
    }
    writer.EndChunk();
    writer.EndChunk();
}

bool WriteDemoLightFlares(ChunkWriter& writer, const std::string& srcDir)
{
    const std::string path = srcDir + "/flares/LAMPS.json";
    std::ifstream in(path);
    // A file that cannot be opened also parses as discarded, so it gets the same message.
    const nlohmann::json lamps = nlohmann::json::parse(in, nullptr, false);
    if (lamps.is_discarded() || !lamps.is_object()) {
        std::fprintf(stderr, "%s: not a lamp list\n", path.c_str());
        return false;
    }
    const float spacing = lamps.value("spacing", 0.0f);
    // A step of 0 would never end the loop below. Written this way the test also refuses NaN, and
    // a missing spacing reads as 0.
    if (!(spacing > 0.0f)) {
        std::fprintf(stderr, "%s: the spacing must be above 0\n", path.c_str());
        return false;
    }
    LightFlareWriter pack;
    pack.name = "DEMO_LAMPS";
    pack.section = lamps.value("section", 0u);
    const s8 type = static_cast<s8>(lamps.value("type", 15));
    const float side = lamps.value("side", 0.0f), height = lamps.value("height", 0.0f);
    // Both ends are included: from 0 to 100 with spacing 25 gives five lamps. If "to" lies below
    // "from", the pack is written without flares.
    for (float along = lamps.value("from", 0.0f); along <= lamps.value("to", 0.0f); along += spacing) {
        bVector3 at;
        // The file's distances are along, up and sideways in simulation axes, while flares are
        // stored in render axes; Add's default direction is in render axes too.
        CoordSys::SimToRender(at, bVector3(along, height, side));
        pack.Add(type, at.x, at.y, at.z);
    }
    pack.WriteContainer(writer);
    return true;
}
