// Parameter-map writer: one layer container per layer, its parts in load order.
#include "ParameterMapWriter.h"

#include <cstring>

#include "ChunkWriter.h"
#include "core/hash/bStringHash.h"

void ParameterMapWriter::AddSet(Layer& layer, const std::vector<float>& values)
{
    const size_t base = layer.data.size();
    layer.data.resize(base + static_cast<size_t>(layer.setSize), 0);
    for (size_t f = 0; f < values.size() && f < layer.fieldOffsets.size(); ++f) {
        unsigned char* at = &layer.data[base + static_cast<size_t>(layer.fieldOffsets[f])];
        if (layer.fieldTypes[f] == PARAMETER_FIELD_INT) {
            const int v = static_cast<int>(values[f]);
            std::memcpy(at, &v, 4);
        } else {
            std::memcpy(at, &values[f], 4);
        }
    }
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
        h.NumberOfQuadNodes = l.quadNodes >= 0 ? l.quadNodes
                                               : static_cast<int>(l.quad8.empty() ? l.quad16.size() : l.quad8.size());
        h.SizeOfParameterSet = l.setSize;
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
