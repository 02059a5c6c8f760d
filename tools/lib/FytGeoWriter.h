// Writes a movie screen's shape file (".geo") from shapes of line, polygon
// and texture elements, with the records the game reads
// (src/frontend/fyt/FytGeoFormat.h): header, shape table, shapes, their
// element tables, elements, then the vertex data, every record 4-aligned.
#pragma once

#include <cstdint>
#include <vector>

#include "frontend/fyt/FytGeoFormat.h"

struct FytGeoSourceElement {
    int32_t renderType = eFytRenderType_Solid;
    float color[4] = {1.0f, 1.0f, 1.0f, 1.0f};
    uint32_t id = 0;
    FytMatrix matrix{1, 0, 0, 1, 0, 0};
    std::vector<float> vertices;  // x, y pairs: two a line, three a triangle
    int32_t numPrims = -1;        // -1: as many as the vertices make
};

struct FytGeoSourceShape {
    int32_t id = 0;
    std::vector<FytGeoSourceElement> elements;
};

// A rectangle as the two triangles (left-top, right-top, right-bottom) and
// (left-top, right-bottom, left-bottom).
std::vector<float> FytGeoRectTriangles(float left, float top, float right, float bottom);

std::vector<uint8_t> FytWriteGeo(const std::vector<FytGeoSourceShape>& shapes, const char tag[4] = "FGEO");
