// Scenery writer: records in the platform's byte order, laid out as the
// loaders read them.
#include "SceneryWriter.h"

#include <cstddef>
#include <cstring>

#include "ChunkWriter.h"
#include "core/Korb.hpp"
#include "core/hash/bStringHash.h"

void SceneryWriter::WriteOverrideInfos(ChunkWriter& writer, const std::vector<SceneryOverrideInfo>& infos)
{
    // Called for an empty list too, whereas the section tables below leave out their chunk when
    // there are no records.
    writer.AddChunk(0x00034108u, infos.data(), infos.size() * sizeof(SceneryOverrideInfo));
}

void SceneryWriter::WriteGroups(ChunkWriter& writer, const std::vector<Group>& groups)
{
    // All groups share this one chunk as records of varying length, back to back, each sized by
    // its number of overrides.
    writer.BeginChunk(0x00034109u);
    for (const Group& g : groups) {
        const int n = static_cast<int>(g.overrides.size());
        bAssertMsg(g.number >= 0 && g.number < kMaxSceneryGroups, "group number %d", g.number);
        // Zero-filled at the full record size, so any bytes beyond the header and the overrides
        // are written as zeros.
        std::vector<unsigned char> record(SceneryGroup::GetRecordSize(n), 0);
        SceneryGroup header;
        std::memset(static_cast<void*>(&header), 0, sizeof(header));
        header.NameHash = bStringHash(g.name.c_str());
        header.GroupNumber = static_cast<short>(g.number);
        header.NumObjects = static_cast<short>(n);
        header.BarrierFlag = g.barrier ? 1 : 0;
        header.StartDisabledFlag = g.startDisabled ? 1 : 0;
        header.DriveThroughBarrierFlag = g.driveThrough ? 1 : 0;
        // Only the fixed header part of the struct is copied, since the override numbers start
        // right at kHeaderSize. They take two bytes each, so 3 overrides add 6 bytes.
        std::memcpy(record.data(), &header, SceneryGroup::kHeaderSize);
        if (n > 0) std::memcpy(record.data() + SceneryGroup::kHeaderSize, g.overrides.data(), 2 * n);
        writer.AddData(record.data(), record.size());
    }
    writer.EndChunk();
}

SceneryInfo SceneryWriter::MakeInfo(const char* name, const std::array<unsigned int, 4>& models, float radius)
{
    SceneryInfo info;
    // Clearing the whole struct also zeroes its pointers and padding, so equal input gives equal
    // bytes. It also provides the closing zero of a name that the copy below cuts short.
    std::memset(static_cast<void*>(&info), 0, sizeof(info));
    std::strncpy(info.DebugName, name, sizeof(info.DebugName) - 1);
    for (int i = 0; i < 4; ++i) info.NameHash[i] = models[i];
    info.Radius = radius;
    return info;
}

SceneryInstance SceneryWriter::MakeInstance(int type, float x, float y, float z, unsigned int flags)
{
    SceneryInstance s;
    std::memset(static_cast<void*>(&s), 0, sizeof(s));
    s.SceneryInfoNumber = static_cast<short>(type);
    s.InstanceFlags = flags;
    s.Position[0] = x;
    s.Position[1] = y;
    s.Position[2] = z;
    // Ones on the diagonal of the cleared matrix make the identity, so the instance starts
    // unrotated.
    for (int r = 0; r < 3; ++r) s.Rotation[r][r] = 1.0f;
    return s;
}

namespace {

// A table of records starting at the sub-chunk's first 16-byte boundary.
template <typename T>
void AddAlignedTable(ChunkWriter& writer, unsigned int id, const std::vector<T>& records)
{
    if (records.empty()) return;
    writer.BeginChunk(id);
    // Aligning after BeginChunk puts the padding inside this sub-chunk, ahead of the first record.
    writer.AlignData(16);
    writer.AddData(records.data(), records.size() * sizeof(T));
    writer.EndChunk();
}

// Same as AddAlignedTable but without padding: the records start right at the beginning of the
// chunk's data.
template <typename T>
void AddTable(ChunkWriter& writer, unsigned int id, const std::vector<T>& records)
{
    if (!records.empty()) writer.AddChunk(id, records.data(), records.size() * sizeof(T));
}

}  // namespace

void SceneryWriter::WriteSection(ChunkWriter& writer, const Section& section)
{
    // Everything up to the matching EndChunk is nested in this section chunk. The header is
    // written even for an otherwise empty section; each other table appears only when it has
    // records.
    writer.BeginChunk(0x80034100u);
    ScenerySectionHeader header;
    std::memset(static_cast<void*>(&header), 0, sizeof(header));
    header.SectionNumber = section.number;
    AddAlignedTable(writer, 0x00034101u, std::vector<ScenerySectionHeader>{header});
    // Copied so that the pointers can be cleared without touching the caller's section. An address
    // from this process would mean nothing in the file and would change from run to run.
    std::vector<SceneryInfo> infos = section.infos;
    for (SceneryInfo& info : infos) {
        for (eModel*& model : info.pModel) model = nullptr;
        info.mHeirarchy = nullptr;
    }
    AddTable(writer, 0x00034102u, infos);
    std::vector<SceneryInstance> instances = section.instances;
    for (SceneryInstance& s : instances) {
        s.Custom = nullptr;
        s.LightTexCollection = nullptr;
    }
    AddAlignedTable(writer, 0x00034103u, instances);
    AddAlignedTable(writer, 0x00034105u, section.tree);
    AddAlignedTable(writer, 0x0003410Au, section.boxes);
    AddTable(writer, 0x00034106u, section.assignments);
    AddTable(writer, 0x00034107u, section.precullers);
    std::vector<LightTextureCollection> light_maps;
    // Just the hash is known here; the pointer beside it is written as null.
    for (unsigned int hash : section.lightMaps) light_maps.push_back({{hash, nullptr}});
    AddTable(writer, 0x0003410Du, light_maps);
    writer.EndChunk();
}

void SceneryWriter::WriteHeirarchies(ChunkWriter& writer, const std::vector<Heirarchy>& heirarchies)
{
    writer.BeginChunk(0x8003410Bu);
    for (const Heirarchy& h : heirarchies) {
        // The node count is stored in one byte, so 255 is the most a hierarchy can have; 256 would
        // be stored as 0.
        bAssertMsg(h.nodes.size() < 256, "hierarchy of %d nodes", static_cast<int>(h.nodes.size()));
        ModelHeirarchy header{h.name, static_cast<unsigned char>(h.nodes.size()), 0, 0};
        std::vector<ModelHeirarchy::Node> nodes = h.nodes;
        // Cleared in a copy, for the same reason as the pointers in WriteSection.
        for (ModelHeirarchy::Node& node : nodes) node.mModel = nullptr;
        // Each hierarchy gets a sub-chunk of its own, with the nodes directly after the header.
        // One without nodes is written as a header alone.
        writer.BeginChunk(0x0003410Cu);
        writer.AddData(&header, sizeof(header));
        if (!nodes.empty()) writer.AddData(nodes.data(), nodes.size() * sizeof(ModelHeirarchy::Node));
        writer.EndChunk();
    }
    writer.EndChunk();
}
