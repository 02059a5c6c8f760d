/*
 * Serialises shapes into one growing byte buffer, in which records refer to each other by offset
 * from the buffer's start. Each record's room is reserved before its content is known, so a table
 * is laid down first and its slots are filled as the shapes or elements behind it get their
 * places.
 */
#include "lib/FytGeoWriter.h"

#include <cstring>

namespace {

struct FytGeoBytes {
    std::vector<uint8_t> bytes;
    // Returns an offset rather than a pointer, because a later resize may move the buffer. Sizes
    // round up to 4, so a request for 6 bytes takes 8 and the next record starts aligned.
    uint32_t Reserve(std::size_t n)
    {
        const auto at = static_cast<uint32_t>(bytes.size());
        bytes.resize(bytes.size() + ((n + 3) & ~std::size_t(3)), 0);
        return at;
    }
    template <class T> void Put(uint32_t at, const T& value) { std::memcpy(bytes.data() + at, &value, sizeof(T)); }
};

int32_t FytGeoPrims(const FytGeoSourceElement& e)
{
    // An explicit count wins, even when it disagrees with the vertices.
    if (e.numPrims >= 0) return e.numPrims;
    const int perPrim = FytGeoVerticesPerPrim(e.renderType);
    // The vector counts floats, so a rectangle's 12 floats are 6 points, or 2 prims at three
    // points each; a leftover partial prim is dropped.
    return perPrim == 0 ? 0 : static_cast<int32_t>(e.vertices.size() / 2 / static_cast<std::size_t>(perPrim));
}

}  // namespace

std::vector<float> FytGeoRectTriangles(float left, float top, float right, float bottom)
{
    return {left, top, right, top, right, bottom, left, top, right, bottom, left, bottom};
}

std::vector<uint8_t> FytWriteGeo(const std::vector<FytGeoSourceShape>& shapes, const char tag[4])
{
    FytGeoBytes out;
    const uint32_t header = out.Reserve(sizeof(tFytGeoFile));
    const uint32_t table = out.Reserve(4 * shapes.size());
    tFytGeoFile file{};
    std::memcpy(file.header, tag, 4);
    file.numShapes = static_cast<int32_t>(shapes.size());
    file.shapes = shapes.empty() ? 0 : table;
    out.Put(header, file);
    for (std::size_t s = 0; s < shapes.size(); ++s) {
        const FytGeoSourceShape& source = shapes[s];
        const uint32_t shapeAt = out.Reserve(sizeof(tFytGeoFileShape));
        const uint32_t elementTable = out.Reserve(4 * source.elements.size());
        out.Put(table + 4 * static_cast<uint32_t>(s), shapeAt);
        out.Put(shapeAt, tFytGeoFileShape{source.id, static_cast<int32_t>(source.elements.size()),
                                          source.elements.empty() ? 0u : elementTable});
        for (std::size_t e = 0; e < source.elements.size(); ++e) {
            const FytGeoSourceElement& element = source.elements[e];
            const uint32_t elementAt = out.Reserve(sizeof(tFytGeoFileRenderingElement));
            // Zero can mean no vertices because the header occupies offset 0.
            const uint32_t data = element.vertices.empty() ? 0u : out.Reserve(4 * element.vertices.size());
            if (data != 0) std::memcpy(out.bytes.data() + data, element.vertices.data(), 4 * element.vertices.size());
            out.Put(elementTable + 4 * static_cast<uint32_t>(e), elementAt);
            tFytGeoFileRenderingElement record{};
            record.renderType = element.renderType;
            std::memcpy(record.element.color, element.color, sizeof(record.element.color));
            record.element.id = element.id;
            record.element.matrix = element.matrix;
            record.primList.numPrims = FytGeoPrims(element);
            record.primList.data = data;
            out.Put(elementAt, record);
        }
    }
    return out.bytes;
}
