// Builds the parameter-map chunk: its layers, each with a header, field
// types, field offsets, parameter data and 8-bit or 16-bit quad trees, with
// the game's own record definitions.
#pragma once

#include <string>
#include <vector>

#include "world/ParameterMaps.h"

class ChunkWriter;

class ParameterMapWriter {
public:
    struct Layer {
        std::string name;
        float left = 0.0f, top = 0.0f, right = 0.0f, bottom = 0.0f;
        std::vector<int> fieldTypes;
        std::vector<int> fieldOffsets;
        int setSize = 0;
        std::vector<unsigned char> data;  // the sets, one after the other
        std::vector<ParameterMapQuad8> quad8;    // written when not empty
        std::vector<ParameterMapQuad16> quad16;  // written when not empty
        int quadNodes = -1;  // the header's node count; -1 means the size of the tree written
    };
    std::vector<Layer> layers;

    // A rectangle of the layer's plane that reads set `set` (from 1).
    struct Area {
        float left = 0.0f, top = 0.0f, right = 0.0f, bottom = 0.0f;
        int set = 0;
    };

    // A set's bytes from 32-bit values (floats or integers by the field types).
    static void AddSet(Layer& layer, const std::vector<float>& values);
    // The layer's 16-bit quad tree over its bounds: set 0 outside the areas,
    // each area's set inside it (the first area that holds a point wins),
    // cells split down to `depth` levels where an edge crosses them.
    static void BuildAreas(Layer& layer, const std::vector<Area>& areas, int depth);
    void WriteChunk(ChunkWriter& writer) const;
};
