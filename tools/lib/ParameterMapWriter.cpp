// Parameter-map writer: one layer container per layer, its parts in load order.
#include "ParameterMapWriter.h"

#include <cstring>

#include "ChunkWriter.h"
#include "core/hash/bStringHash.h"

// Appends one set to layer.data: setSize zeroed bytes first, then each value at its field's offset
// from the set's start. With a setSize of 8 and 16 bytes already held, base is 16, and a field at
// offset 4 lands at byte 20. Fields without a value stay zero and values beyond the last field are
// dropped. fieldTypes needs an entry for each offset used, and offset + 4 must fit in setSize.
void ParameterMapWriter::AddSet(Layer& layer, const std::vector<float>& values)
{
    const size_t base = layer.data.size();
    layer.data.resize(base + static_cast<size_t>(layer.setSize), 0);
    for (size_t f = 0; f < values.size() && f < layer.fieldOffsets.size(); ++f) {
        unsigned char* at = &layer.data[base + static_cast<size_t>(layer.fieldOffsets[f])];
        if (layer.fieldTypes[f] == PARAMETER_FIELD_INT) {
            // The cast drops the fraction, so 2.9 is stored as 2.
            const int v = static_cast<int>(values[f]);
            std::memcpy(at, &v, 4);
        } else {
            std::memcpy(at, &values[f], 4);
        }
    }
}

namespace {

struct Cell {
    float left, top, right, bottom;
};

// The set all of the cell reads, or -1 when an area's edge crosses it.
int UniformSet(const Cell& c, const std::vector<ParameterMapWriter::Area>& areas)
{
    // The order of the areas counts: the first one that is not apart from the cell decides, so a
    // cell crossed by an earlier area is split even when a later area covers it whole. Cells that
    // only touch an edge count as apart.
    for (const ParameterMapWriter::Area& a : areas) {
        const bool inside = c.left >= a.left && c.right <= a.right && c.top >= a.top && c.bottom <= a.bottom;
        const bool apart = c.right <= a.left || c.left >= a.right || c.bottom <= a.top || c.top >= a.bottom;
        if (inside) return a.set;
        if (!apart) return -1;
    }
    return 0;
}

int SetAt(float x, float y, const std::vector<ParameterMapWriter::Area>& areas)
{
    for (const ParameterMapWriter::Area& a : areas)
        if (x >= a.left && x <= a.right && y >= a.top && y <= a.bottom) return a.set;
    return 0;
}

// Writes the cell's node at `index` (already in the tree), then its children
// after the tree's end, in the reader's order: left half (upper, lower), right half.
void AddCell(std::vector<ParameterMapQuad16>& tree, size_t index, const Cell& c,
             const std::vector<ParameterMapWriter::Area>& areas, int depth)
{
    int set = UniformSet(c, areas);
    // With no levels left, the set at the cell's middle stands for the whole cell.
    if (set < 0 && depth <= 0) set = SetAt((c.left + c.right) * 0.5f, (c.top + c.bottom) * 0.5f, areas);
    if (set >= 0) {
        // A leaf has 0 in its first word, which a split node does not use for a child because
        // index 0 is the root.
        tree[index] = {0, static_cast<unsigned short>(set), 0, 0};
        return;
    }
    const float mx = (c.left + c.right) * 0.5f, my = (c.top + c.bottom) * 0.5f;
    const Cell children[4] = {{c.left, c.top, mx, my}, {c.left, my, mx, c.bottom}, {mx, c.top, c.right, my},
                              {mx, my, c.right, c.bottom}};
    const size_t first = tree.size();
    // All four children get their places before any of them is filled, so siblings stay adjacent:
    // the root's are 1 to 4, and the first child's own are 5 to 8. The resize can move the nodes,
    // hence the index instead of a reference. Indices are 16-bit; a full split at depth 7 makes
    // 21845 nodes.
    tree.resize(first + 4);
    tree[index] = {static_cast<unsigned short>(first), static_cast<unsigned short>(first + 1),
                   static_cast<unsigned short>(first + 2), static_cast<unsigned short>(first + 3)};
    for (size_t i = 0; i < 4; ++i) AddCell(tree, first + i, children[i], areas, depth - 1);
}

}  // namespace

void ParameterMapWriter::BuildAreas(Layer& layer, const std::vector<Area>& areas, int depth)
{
    layer.quad8.clear();
    // The root has to exist before AddCell, which writes to a node already in the tree.
    layer.quad16.assign(1, ParameterMapQuad16{});
    AddCell(layer.quad16, 0, {layer.left, layer.top, layer.right, layer.bottom}, areas, depth);
}

void ParameterMapWriter::WriteChunk(ChunkWriter& writer) const
{
    writer.BeginChunk(kParameterMapsChunk);
    for (const Layer& l : layers) {
        writer.BeginChunk(kParameterMapLayerChunk);
        ParameterMapLayerHeader h;
        std::memset(&h, 0, sizeof(h));
        h.NameHash = bStringHash(l.name.c_str());
        h.QuadLeft = l.left;
        h.QuadTop = l.top;
        h.QuadRight = l.right;
        h.QuadBottom = l.bottom;
        // A quadNodes of 0 or more replaces the real count; otherwise the 8-bit tree is counted
        // when there is one.
        h.NumberOfQuadNodes = l.quadNodes >= 0 ? l.quadNodes
                                               : static_cast<int>(l.quad8.empty() ? l.quad16.size() : l.quad8.size());
        h.SizeOfParameterSet = l.setSize;
        // Counts whole sets only: 50 bytes with a setSize of 16 give 3. A setSize of 0 gives 0 and
        // avoids the division.
        h.NumberOfParameterSets = l.setSize > 0 ? static_cast<int>(l.data.size()) / l.setSize : 0;
        h.NumberOfFields = static_cast<int>(l.fieldTypes.size());
        writer.AddChunk(kParameterMapHeaderChunk, &h, sizeof(h));
        writer.AddChunk(kParameterMapFieldTypesChunk, l.fieldTypes.data(), l.fieldTypes.size() * 4);
        writer.AddChunk(kParameterMapFieldOffsetsChunk, l.fieldOffsets.data(), l.fieldOffsets.size() * 4);
        writer.AddChunk(kParameterMapDataChunk, l.data.data(), l.data.size());
        if (!l.quad8.empty()) writer.AddChunk(kParameterMapQuad8Chunk, l.quad8.data(), l.quad8.size() * 4);
        if (!l.quad16.empty()) writer.AddChunk(kParameterMapQuad16Chunk, l.quad16.data(), l.quad16.size() * 8);
        writer.EndChunk();
    }
    writer.EndChunk();
}
