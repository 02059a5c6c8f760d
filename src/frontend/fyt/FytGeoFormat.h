// Record layouts of a movie screen's shape file (".geo"): a header, a table
// of shapes, each with a table of rendering elements, each with its vertex
// data. The game reads, relocates and walks it; tools/lib/FytGeoWriter
// writes it from the same records.
//
// Byte order: every field after the four-character tag is a 32-bit word in
// the host's own order. An offset counts from the start of the file; 0 is
// null. Relocation turns every non-null offset into an address in place.
#pragma once

#include <cstddef>
#include <cstdint>

#include "fyt/movie/FytMovieFormat.h"

// Where the screens live on the disc; a screen N is N.fyt, N.const, N.geo, N.bin.
constexpr const char* kFytScreensPath = "FRONTEND/FytScreens/";
// Screen names are refused from this length on.
constexpr unsigned int kFytMaxScreenName = 100;

enum eFytRenderType : int32_t {
    eFytRenderType_None = -1,
    eFytRenderType_Line = 0,
    eFytRenderType_Solid = 1,
    eFytRenderType_TextureClapped = 2,
    eFytRenderType_TextureWrapped = 3,
};

struct tFytGeoFile {
    char header[4];     // file tag, not tested
    int32_t numShapes;
    uint32_t shapes;    // a table of numShapes shape offsets
};
static_assert(sizeof(tFytGeoFile) == 12, "shape file header");

struct tFytGeoFileShape {
    int32_t id;  // the asset id the runtime asks for
    int32_t numElements;
    uint32_t renderingElements;  // a table of numElements element offsets
};
static_assert(sizeof(tFytGeoFileShape) == 12, "shape record");

struct tFytGeoFileElement {
    float color[4];    // red, green, blue, alpha, 0 to 1
    uint32_t id;       // names the element's textures
    FytMatrix matrix;  // shape coordinates to texel coordinates
};

struct tFytGeoFilePrimList {
    int32_t numPrims;
    uint32_t data;  // two floats (x, y) per vertex
};

struct tFytGeoFileRenderingElement {
    int32_t renderType;  // eFytRenderType
    tFytGeoFileElement element;
    tFytGeoFilePrimList primList;
};
static_assert(sizeof(tFytGeoFileRenderingElement) == 56, "rendering element record");
static_assert(offsetof(tFytGeoFileRenderingElement, element.id) == 20, "element id");
static_assert(offsetof(tFytGeoFileRenderingElement, element.matrix) == 24, "element matrix");
static_assert(offsetof(tFytGeoFileRenderingElement, primList.numPrims) == 48, "primitive count");
static_assert(offsetof(tFytGeoFileRenderingElement, primList.data) == 52, "vertex data");

// Vertices of one primitive of that type; 0 for a type that draws nothing.
constexpr int FytGeoVerticesPerPrim(int32_t renderType)
{
    return renderType == eFytRenderType_Line ? 2
           : renderType == eFytRenderType_Solid || renderType == eFytRenderType_TextureClapped ||
                   renderType == eFytRenderType_TextureWrapped
               ? 3
               : 0;
}
constexpr bool FytGeoIsTextured(int32_t renderType)
{
    return renderType == eFytRenderType_TextureClapped || renderType == eFytRenderType_TextureWrapped;
}
// A texture element is one quad of two triangles.
constexpr int32_t kFytTextureElementPrims = 2;

// An address of a relocated file.
template <class T> T* FytGeoAddress(uint32_t relocated)
{
    return reinterpret_cast<T*>(static_cast<uintptr_t>(relocated));
}
