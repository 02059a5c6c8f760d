// Solid lists, solid chunks and solid streaming packs (see SolidWriter.h).
#include "lib/SolidWriter.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "core/hash/bStringHash.h"
#include "lib/AppendBytes.h"
#include "lib/ChunkWriter.h"
#include "lib/GXDisplayListWriter.h"
#include "render/StreamPackLoader.h"

using writer::Append;

namespace {

// Works by masking, so `a` must be a power of two: 33 aligned to 32 gives (33 + 31) & ~31 = 64,
// while 32 stays 32.
int SolidAlignUp(int n, int a) { return (n + a - 1) & ~(a - 1); }
void SolidPad(std::vector<u8>& bytes, int align)
{
    bytes.resize(static_cast<size_t>(SolidAlignUp(int(bytes.size()), align)), 0);
}

// Writes one chunk of back-to-back records. An empty vector still gives a chunk, just without
// data, so callers that want the chunk left out test for emptiness themselves.
template <typename T>
void AddRecords(ChunkWriter& out, unsigned int id, const std::vector<T>& records, unsigned int align = 0)
{
    out.BeginChunk(id);
    if (align != 0) out.AlignData(align);
    if (!records.empty()) out.AddData(records.data(), records.size() * sizeof(T));
    out.AlignData(4);  // the next chunk starts on a word
    out.EndChunk();
}

template <typename T>
void AddArray(std::vector<u8>& data, const std::vector<T>& values)
{
    for (const T& v : values) Append(data, v);
}

// The strip data is assembled in memory first, because the strip table and the info record, which
// go out before it, need its offsets and sizes. Those offsets count from the start of the strip
// data, not of the chunk.
void WritePlatform(ChunkWriter& out, const SolidPlatSource& src)
{
    // Strip data: each display list at a 32-byte boundary, then the arrays.
    std::vector<u8> data;
    std::vector<eStripEntry> strips;
    for (const SolidStripSource& s : src.Strips) {
        eStripEntry e = {};
        // Taken before the list is appended; the padding after the previous list has already
        // brought it to a multiple of 32.
        e.DataOffset = static_cast<u32>(data.size());
        data.insert(data.end(), s.DisplayList.begin(), s.DisplayList.end());
        SolidPad(data, 32);
        // This size includes the padding, while DataDisplayListSize below is the unpadded length:
        // a list of 100 bytes gives 128 and 100. Both are 16-bit, so a padded list has to stay
        // below 64 KB.
        e.DataSize = static_cast<u16>(data.size() - e.DataOffset);
        e.Flags = s.Flags;
        e.NumVerts = s.NumVerts;
        e.PolyGroupNumber = s.PolyGroupNumber;
        e.TextureNumber = s.TextureNumber;
        e.LightMaterialIndex = s.LightMaterialIndex;
        e.VtxDescAndFmt = s.VtxDescAndFmt;
        e.DataDisplayListSize = static_cast<u16>(s.DisplayList.size());
        strips.push_back(e);
    }
    eSolidPlatInfo info;
    // Clears the whole record, so that fields not set below and any padding bytes are written as
    // zero.
    std::memset(static_cast<void*>(&info), 0, sizeof(info));
    info.Version = src.Version;
    info.StripFlags = src.StripFlags;
    info.NumStrips = static_cast<u16>(strips.size());
    info.DataOffset0 = static_cast<u32>(data.size());
    AddArray(data, src.Positions);
    SolidPad(data, 32);
    info.DataOffset1 = static_cast<u32>(data.size());
    // Normals come in as three bytes and go out as four, the last one zero, so each starts on a
    // 4-byte step. An incomplete triple at the end is dropped.
    for (size_t i = 0; i + 2 < src.Normals.size(); i += 3) {
        AddArray(data, std::vector<s8>{src.Normals[i], src.Normals[i + 1], src.Normals[i + 2], 0});
    }
    SolidPad(data, 32);
    // No array is written for offset 2, so it equals offset 3, where the texture coordinates
    // start.
    info.DataOffset2 = static_cast<u32>(data.size());
    info.DataOffset3 = static_cast<u32>(data.size());
    AddArray(data, src.UVs);
    SolidPad(data, 32);
    info.SizeofStripData = static_cast<u32>(data.size());
    info.MorphVertexNum = static_cast<u16>(src.MorphVertices.size());
    info.PolygroupNum = static_cast<u16>(src.PolygroupSizes.size());

    out.BeginChunk(BCHUNK_VELD_ESOLID_PLAT_CHUNKS);
    out.BeginChunk(BCHUNK_VELD_ESOLID_PLAT_HEADER);
    out.AlignData(16);
    out.AddData(&info, sizeof(info));
    out.EndChunk();
    AddRecords(out, BCHUNK_VELD_ESOLID_PLAT_STRIP_ENTRIES, strips, 16);
    AddRecords(out, BCHUNK_VELD_ESOLID_PLAT_STRIP_DATA, data, 32);
    if (!src.MorphVertices.empty()) {
        AddRecords(out, BCHUNK_VELD_ESOLID_PLAT_MORPH_VERTICES, src.MorphVertices, 16);
        // The blended chunk begins as an exact copy of the morph vertices, so it has the same size
        // and holds the unmorphed shape until it is overwritten.
        if (src.WithBlended) AddRecords(out, BCHUNK_VELD_ESOLID_PLAT_BLENDED_VERTICES, src.MorphVertices, 16);
        std::vector<u16> indices = src.MorphIndices;
        // Without indices of its own, each morph vertex maps to the vertex of the same number:
        // three vertices give 0, 1, 2.
        if (indices.empty())
            for (size_t i = 0; i < src.MorphVertices.size(); ++i) indices.push_back(static_cast<u16>(i));
        AddRecords(out, BCHUNK_VELD_ESOLID_PLAT_MORPH_INDICES, indices, 16);
    }
    if (!src.PolygroupSizes.empty()) AddRecords(out, BCHUNK_VELD_ESOLID_PLAT_POLYGROUP_SIZES, src.PolygroupSizes, 16);
    out.EndChunk();
}

}  // namespace

bMatrix4 SolidSource::Identity()
{
    bMatrix4 m;
    m.v0 = bVector4(1.0f, 0.0f, 0.0f, 0.0f);
    m.v1 = bVector4(0.0f, 1.0f, 0.0f, 0.0f);
    m.v2 = bVector4(0.0f, 0.0f, 1.0f, 0.0f);
    m.v3 = bVector4(0.0f, 0.0f, 0.0f, 1.0f);
    return m;
}

// Writes the solid's record first, then its optional tables and last the platform data. Tables
// without entries are left out, apart from the two smooth vertex chunks, which go with the normal
// smoother even when empty.
void WriteSolidChunk(ChunkWriter& out, const SolidSource& src)
{
    // Filled as the file holds it: the run-time lists inside are never constructed.
    alignas(eSolid) unsigned char record[sizeof(eSolid)] = {};
    eSolid& solid = *reinterpret_cast<eSolid*>(record);
    solid.Version = src.Version;
    solid.Flags = src.Flags;
    solid.NameHash = bStringHash(src.Name.c_str());
    // The counts are signed bytes, so a solid can hold at most 127 textures and 127 light
    // materials.
    solid.NumTextureTableEntries = static_cast<s8>(src.Textures.size());
    solid.NumLightMaterials = static_cast<s8>(src.LightMaterials.size());
    for (int a = 0; a < 3; ++a) {
        solid.AABBMin[a] = src.AABBMin[a];
        solid.AABBMax[a] = src.AABBMax[a];
        solid.AABBCenter[a] = (src.AABBMin[a] + src.AABBMax[a]) * 0.5f;
    }
    solid.PivotMatrix = src.Pivot;
    // The copy stops one byte short and the record was zeroed, so the name is always terminated. A
    // longer name is cut here, but NameHash above is taken from the full name.
    std::strncpy(solid.Name, src.Name.c_str(), sizeof(solid.Name) - 1);

    out.BeginChunk(BCHUNK_VELD_ESOLID_CHUNKS);
    out.BeginChunk(BCHUNK_VELD_ESOLID);
    out.AlignData(16);
    out.AddData(&solid, sizeof(solid));
    out.EndChunk();
    if (!src.Textures.empty()) {
        std::vector<eTextureEntry> rows;
        // Rows keep the order of src.Textures, since a strip's TextureNumber refers to a texture
        // by its place in this table. The pointer is written null.
        for (const std::string& t : src.Textures) rows.push_back({bStringHash(t.c_str()), nullptr});
        AddRecords(out, BCHUNK_VELD_ESOLID_TEXTURE_TABLE, rows);
    }
    if (!src.LightMaterials.empty()) {
        std::vector<eLightMaterialEntry> rows;
        for (const std::string& m : src.LightMaterials) rows.push_back({bStringHash(m.c_str()), nullptr});
        AddRecords(out, BCHUNK_VELD_ESOLID_LIGHT_MATERIALS, rows);
    }
    if (src.WithNormalSmoother) {
        // The record carries the counts of the two chunks that follow it, so they must be written
        // from the same vectors; the counts are 16-bit.
        const eNormalSmoother smoother = {nullptr, nullptr, static_cast<s16>(src.SmoothVertices.size()),
                                          static_cast<s16>(src.SmoothVerticesPlat.size())};
        out.AddChunk(BCHUNK_VELD_ESOLID_NORMAL_SMOOTHER, &smoother, sizeof(smoother));
        AddRecords(out, BCHUNK_VELD_ESOLID_SMOOTH_VERTICES, src.SmoothVertices);
        AddRecords(out, BCHUNK_VELD_ESOLID_SMOOTH_VERTICES_PLAT, src.SmoothVerticesPlat);
    }
    if (!src.Markers.empty()) AddRecords(out, BCHUNK_VELD_ESOLID_POSITION_MARKERS, src.Markers, 16);
    if (!src.MorphTargets.empty()) {
        std::vector<eMorphTarget> targets;
        for (unsigned int h : src.MorphTargets) targets.push_back({h, nullptr, 0.0f});
        AddRecords(out, BCHUNK_VELD_ESOLID_MORPH_TARGETS, targets);
    }
    // An empty std::function throws when called, hence the test. The callback writes inside the
    // solid's open container and must close any chunk it begins.
    if (src.ExtraChildren) src.ExtraChildren(out);
    if (src.WithPlatform) WritePlatform(out, src.Plat);
    out.EndChunk();
}

// A null `stream` leaves the stream entry chunk out; an empty vector still writes it without
// records.
void SolidListWriter::WriteHeaderChunks(ChunkWriter& out, const std::vector<eStreamingEntry>* stream) const
{
    std::vector<eSolidIndexEntry> index;
    for (const SolidSource& s : Solids) index.push_back({bStringHash(s.Name.c_str()), nullptr});
    // The index is ordered by name hash, whatever the order of Solids. The stable sort keeps
    // solids with equal hashes in list order, which WriteStreamingSolidPack relies on to line its
    // entries up with the index.
    std::stable_sort(index.begin(), index.end(),
                     [](const eSolidIndexEntry& a, const eSolidIndexEntry& b) { return a.NameHash < b.NameHash; });
    // As in WriteSolidChunk, the record is a zeroed byte buffer, so fields not set stay zero and
    // the two cut-off strings stay terminated.
    alignas(eSolidListHeader) unsigned char record[sizeof(eSolidListHeader)] = {};
    eSolidListHeader& header = *reinterpret_cast<eSolidListHeader*>(record);
    header.Version = Version;
    header.NumSolids = static_cast<int>(index.size());
    std::strncpy(header.Filename, Filename.c_str(), sizeof(header.Filename) - 1);
    std::strncpy(header.GroupName, GroupName.c_str(), sizeof(header.GroupName) - 1);
    header.MaxSolidChunkByteAlignment = 32;
    out.BeginChunk(BCHUNK_VELD_ESOLID_HEADER_CHUNKS);
    out.AddChunk(BCHUNK_VELD_ESOLID_LIST_HEADER, &header, sizeof(header));
    AddRecords(out, BCHUNK_VELD_ESOLID_INDEX, index);
    if (stream != nullptr) AddRecords(out, BCHUNK_VELD_ESOLID_STREAM_ENTRIES, *stream);
    // This container is written empty, as a placeholder child of the header.
    out.BeginChunk(BCHUNK_VELD_ESOLID_LIST_PLAT_CHUNKS);
    out.EndChunk();
    out.EndChunk();
}

// The solids follow in list order; only the index inside the header is sorted.
void SolidListWriter::Write(ChunkWriter& out) const
{
    out.BeginChunk(BCHUNK_VELD_ESOLID_LIST_CHUNKS);
    WriteHeaderChunks(out, nullptr);
    for (const SolidSource& s : Solids) WriteSolidChunk(out, s);
    out.EndChunk();
}

// Writes the pack in two passes: the solids are serialised first to learn their sizes, then the
// header is built once to measure it and again with the final offsets.
std::vector<u8> WriteStreamingSolidPack(const SolidListWriter& list)
{
    std::vector<SolidSource> sorted = list.Solids;
    // Same key and same stable sort as the index in WriteHeaderChunks, so entry i of the stream
    // table belongs to row i of the index.
    std::stable_sort(sorted.begin(), sorted.end(), [](const SolidSource& a, const SolidSource& b) {
        return bStringHash(a.Name.c_str()) < bStringHash(b.Name.c_str());
    });
    std::vector<std::vector<u8>> entries;
    std::vector<eStreamingEntry> table;
    for (const SolidSource& s : sorted) {
        // Each solid gets a writer of its own, so its chunk is laid out from offset zero. The
        // alignment inside it holds in the file because the entry is later placed on a 32-byte
        // boundary.
        ChunkWriter chunk;
        WriteSolidChunk(chunk, s);
        entries.push_back(chunk.GetBuffer());
        eStreamingEntry e = {};
        e.NameHash = bStringHash(s.Name.c_str());
        // The entries are stored uncompressed, so both sizes are the same.
        e.ChunkByteSize = e.UncompressedSize = static_cast<int>(chunk.GetSize());
        table.push_back(e);
    }
    auto build = [&](const std::vector<eStreamingEntry>& entryTable) {
        ChunkWriter out;
        out.BeginChunk(BCHUNK_VELD_ESOLID_LIST_CHUNKS);
        out.AddChunk(0, nullptr, 0);
        list.WriteHeaderChunks(out, &entryTable);
        out.EndChunk();
        // The first entry's offset is the size of this buffer as it stands, so the padding chunk
        // has to bring the end to a 32-byte boundary.
        out.AddPaddingChunk(32);
        return out.GetBuffer();
    };
    // The offsets are still zero in this pass; only the length of the result is used.
    std::vector<u8> file = build(table);
    unsigned int offset = static_cast<unsigned int>(file.size());
    for (size_t i = 0; i < table.size(); ++i) {
        table[i].ChunkByteOffset = offset;
        // ChunkByteSize keeps the unpadded length and the gap shows up only in the next offset: an
        // entry of 100 bytes at 256 ends at 356, so the next starts at 384.
        offset = static_cast<unsigned int>(SolidAlignUp(int(offset + entries[i].size()), 32));
    }
    // Only offset values have changed, not the number of records, so the header keeps its measured
    // length and the offsets stay right.
    file = build(table);
    for (size_t i = 0; i < table.size(); ++i) {
        // Fills the gap after the previous entry with zeros; before the first entry there is
        // nothing to fill.
        file.resize(table[i].ChunkByteOffset, 0);
        file.insert(file.end(), entries[i].begin(), entries[i].end());
    }
    SolidPad(file, 32);
    return file;
}

namespace {

// An indexed triangle strip over `count` vertices, positions, normals and one texture coordinate.
std::vector<u8> StripList(u16 count, u16 code)
{
    GXDisplayListWriter dl;
    dl.begin(GX_TRIANGLESTRIP, code, count);
    for (u16 i = 0; i < count; ++i) {
        GXVertexIndices v;
        // One index serves position, normal and texture coordinate, so the three arrays must run
        // in parallel, one element per strip vertex, even where a corner repeats.
        v.pos = v.normal = v.tex[0] = i;
        dl.vertex(v);
    }
    return dl.finish();
}

// The same code goes into the display list and into the strip's VtxDescAndFmt, so the two agree on
// the 16-bit indexes and the attributes present.
constexpr u16 kSolidStripCode =
    GX_CODE_INDEXED | GX_CODE_POS16 | GX_CODE_NRM16 | GX_CODE_TEX16 | GX_CODE_NRM | GX_CODE_TEX0 | 3;

// Turns a flat list of x, y, z into a solid with one strip and derives its bounds, normals and
// texture coordinates. The list should hold whole triples and at most 65535 vertices, as the count
// is 16-bit.
SolidSource StripSolid(const std::string& name, const std::vector<float>& xyz, const std::string& texture)
{
    SolidSource s;
    s.Name = name;
    if (!texture.empty()) s.Textures.push_back(texture);
    const u16 count = static_cast<u16>(xyz.size() / 3);
    SolidStripSource strip;
    // -1 marks a strip without a texture; 0 is the single row of the texture table.
    strip.TextureNumber = texture.empty() ? -1 : 0;
    // This field is one byte and stops at 255, while the display list carries the full count.
    strip.NumVerts = static_cast<u8>(std::min<int>(count, 255));
    strip.VtxDescAndFmt = kSolidStripCode;
    strip.DisplayList = StripList(count, kSolidStripCode);
    s.Plat.Strips.push_back(strip);
    // Starts the box at the first vertex, replacing the default of -1 to 1, which would otherwise
    // remain part of the bounds. With no vertices the box collapses to the origin.
    for (int a = 0; a < 3; ++a) s.AABBMin[a] = s.AABBMax[a] = xyz.empty() ? 0.0f : xyz[a];
    for (size_t i = 0; i < xyz.size(); ++i) {
        const float v = xyz[i];
        // Fixed point with 8 fraction bits: 1.5 becomes 384. A signed 16-bit value limits
        // coordinates to just under 128 units.
        s.Plat.Positions.push_back(static_cast<s16>(v * 256.0f));
        s.AABBMin[i % 3] = std::min(s.AABBMin[i % 3], v);
        s.AABBMax[i % 3] = std::max(s.AABBMax[i % 3], v);
    }
    for (u16 i = 0; i < count; ++i) {
        const float x = xyz[3 * i], y = xyz[3 * i + 1], z = xyz[3 * i + 2];
        const float len = std::sqrt(x * x + y * y + z * z);
        // Normals point away from the origin with length 64: (3, 4, 0) has length 5 and factor
        // 12.8, which gives (38, 51, 0) after truncation. A vertex at the origin has no direction
        // and gets (0, 0, 64).
        const float inv = len > 0.0f ? 64.0f / len : 0.0f;
        s.Plat.Normals.insert(s.Plat.Normals.end(), {static_cast<s8>(x * inv), static_cast<s8>(y * inv),
                                                     static_cast<s8>(len > 0.0f ? z * inv : 64.0f)});
        // Texture coordinates zigzag along the strip, with 2048 for 1.0: the first four vertices
        // get (0, 0), (2048, 0), (0, 256), (2048, 256).
        s.Plat.UVs.push_back(static_cast<s16>((i & 1) * 2048));
        s.Plat.UVs.push_back(static_cast<s16>((i / 2) * 256));
    }
    s.Plat.PolygroupSizes.push_back(1);
    return s;
}

}  // namespace

SolidSource MakeBoxSolid(const std::string& name, float x, float y, float z, const std::string& texture)
{
    // One strip over the box's six faces (degenerate joins between them).
    std::vector<float> xyz;
    // The bits of a corner's number choose its signs: bit 0 for x, bit 1 for y, bit 2 for z.
    // Corner 5 is thus (x, -y, z).
    const float c[8][3] = {{-x, -y, -z}, {x, -y, -z}, {-x, y, -z}, {x, y, -z},
                           {-x, -y, z},  {x, -y, z},  {-x, y, z},  {x, y, z}};
    // Fourteen corners make twelve triangles, two per face: 0, 1, 2 and 1, 2, 3 cover the -z face.
    // Changing one entry alters up to three triangles.
    const int order[14] = {0, 1, 2, 3, 7, 1, 5, 4, 7, 6, 2, 4, 0, 1};
    for (int i : order) xyz.insert(xyz.end(), {c[i][0], c[i][1], c[i][2]});
    return StripSolid(name, xyz, texture);
}

SolidSource MakeMorphStripSolid(const std::string& name, const std::vector<float>& positions,
                                const std::string& texture)
{
    SolidSource s = StripSolid(name, positions, texture);
    // The positions are stored a second time as morph vertices, in the scale of
    // pos_compression_fraction_bit rather than the 256 used by StripSolid. Having morph vertices
    // is what makes WritePlatform add the morph chunks.
    for (size_t i = 0; i + 2 < positions.size(); i += 3) {
        eMorphVertexGC v = {};
        for (int a = 0; a < 3; ++a) v.position[a] = static_cast<s16>(positions[i + a] * pos_compression_fraction_bit);
        v.normal[2] = 64;
        s.Plat.MorphVertices.push_back(v);
    }
    return s;
}

SolidSource MakeFlatStripSolid(const std::string& name, const std::vector<float>& xyz, const std::vector<float>& st,
                               const std::string& texture)
{
    SolidSource s = StripSolid(name, xyz, texture);
    // Replaces the zigzag coordinates from StripSolid. `st` needs two numbers per vertex, because
    // the display list indexes this array by vertex number; 0.5 becomes 1024.
    s.Plat.UVs.clear();
    for (float v : st) s.Plat.UVs.push_back(static_cast<s16>(std::lround(v * 2048.0f)));
    // StripSolid's normals point away from the origin, which would shade a flat surface unevenly,
    // so they are all set to straight up.
    for (size_t i = 0; i + 2 < s.Plat.Normals.size(); i += 3) {
        s.Plat.Normals[i] = s.Plat.Normals[i + 1] = 0;
        s.Plat.Normals[i + 2] = 64;
    }
    return s;
}

// Stacks bands from the horizon (z = 0) to the top (z = radius), all in one strip. It has rings *
// (segments + 1) * 2 vertices, so 2 rings of 8 segments give 36.
SolidSource MakeDomeSolid(const std::string& name, float radius, int rings, int segments, const std::string& texture)
{
    std::vector<float> xyz;
    for (int r = 0; r < rings; ++r) {
        // The float factor comes first, so the division is done in float; r / rings on its own
        // would be an integer division and give 0.
        const float a0 = 1.5707964f * r / rings, a1 = 1.5707964f * (r + 1) / rings;
        // Runs through `segments` inclusive, repeating the first direction at the full turn so
        // that the band closes.
        for (int s = 0; s <= segments; ++s) {
            const float b = 6.2831855f * s / segments;
            // The upper edge comes before the lower one, so the strip zigzags between them.
            // Swapping the two would reverse the winding of the triangles.
            for (float a : {a1, a0})
                xyz.insert(xyz.end(), {radius * std::cos(a) * std::cos(b), radius * std::cos(a) * std::sin(b),
                                       radius * std::sin(a)});
        }
    }
    return StripSolid(name, xyz, texture);
}
