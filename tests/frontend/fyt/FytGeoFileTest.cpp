// The screens' shape file: a file our writer made relocates and gives its
// shapes by id; every damaged offset, count and record is refused before
// anything in the file changes.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "frontend/fyt/FytGeoFile.h"
#include "lib/FytGeoWriter.h"

namespace {

// A file held 4-aligned and writable, as the loader holds it.
struct GeoImage {
    // Rounds up to whole words and fills the rest with zeros: 41 bytes take (41 + 3) / 4 = 11
    // words. The exact byte count is kept in size, and that is the length the relocation gets.
    explicit GeoImage(const std::vector<uint8_t>& bytes) : size(bytes.size()), words((bytes.size() + 3) / 4, 0)
    {
        std::memcpy(words.data(), bytes.data(), bytes.size());
    }
    void* data() { return words.data(); }
    // Takes a byte offset from the start of the file, so 8 gives words[2]. The low two bits are
    // lost in the division, so only offsets that are multiples of 4 name the word they mean.
    uint32_t& Word(uint32_t offset) { return words[offset / 4]; }
    // Gives an empty string on success and the refusal's reason otherwise. It passes size and not
    // the buffer's length, so a test can cut the file short by lowering size alone.
    std::string Relocate()
    {
        const char* reason = nullptr;
        return FytGeoRelocate(data(), size, &reason) ? "" : reason;
    }
    const tFytGeoFile* File() { return static_cast<const tFytGeoFile*>(data()); }
    unsigned long size;
    std::vector<uint32_t> words;
};

FytGeoSourceElement Element(int32_t type, std::vector<float> vertices)
{
    FytGeoSourceElement e;
    e.renderType = type;
    e.vertices = std::move(vertices);
    return e;
}

// Shape 1: a solid rectangle; shape 2: a texture quad and a line.
std::vector<uint8_t> TwoShapes()
{
    return FytWriteGeo({{1, {Element(eFytRenderType_Solid, FytGeoRectTriangles(0, 0, 10, 10))}},
                        {2,
                         {Element(eFytRenderType_TextureWrapped, FytGeoRectTriangles(0, 0, 4, 4)),
                          Element(eFytRenderType_Line, {0, 0, 9, 9})}}});
}

TEST(FytGeoFile, AWriterMadeFileRelocatesAndTheFirstShapeOfAnIdWins)
{
    // The second shape 5 has no elements, so the element count tells which of the two was found: 1
    // for the first, 0 for the other.
    GeoImage image(FytWriteGeo({{5, {Element(eFytRenderType_Solid, FytGeoRectTriangles(0, 0, 1, 1))}},
                                {7, {Element(eFytRenderType_Line, {0, 0, 1, 1})}},
                                {5, {}}}));
    ASSERT_EQ(image.Relocate(), "");
    // Relocation adds the buffer's address to the stored offsets. From then on the words may not
    // move, and a copy of the image would still point into this one.
    const auto base = reinterpret_cast<uintptr_t>(image.data());
    EXPECT_GE(image.File()->shapes, base) << "offsets became addresses";
    EXPECT_LT(image.File()->shapes, base + image.size);
    const tFytGeoFileShape* first = FytGeoFindShape(image.File(), 5);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->numElements, 1) << "the first of the two shapes 5";
    // Two steps: the shape points to a table, and the table's entries point to the elements.
    const auto* element =
        FytGeoAddress<const tFytGeoFileRenderingElement>(FytGeoAddress<const uint32_t>(first->renderingElements)[0]);
    EXPECT_EQ(element->renderType, eFytRenderType_Solid);
    // The floats run x, y, so index 2 is the second corner's x, which is 1 in a unit rectangle.
    EXPECT_EQ(FytGeoAddress<const float>(element->primList.data)[2], 1.0f);
    ASSERT_NE(FytGeoFindShape(image.File(), 7), nullptr);
    EXPECT_EQ(FytGeoFindShape(image.File(), 9), nullptr);

    // A file with no shapes is valid, and any id looked up in it gives null.
    GeoImage empty(FytWriteGeo({}));
    EXPECT_EQ(empty.Relocate(), "");
    EXPECT_EQ(FytGeoFindShape(empty.File(), 0), nullptr);
}

TEST(FytGeoFile, ADamagedFileIsRefusedWithItsReasonAndLeftAsItWas)
{
    // Offsets of the good file's records, read before any damage.
    GeoImage good(TwoShapes());
    // The header holds the shape count at byte 4 and the shape table's offset at 8. A shape has
    // its element count at 4 and its element table at 8; an element has its primitive count at 48
    // and its vertex offset at 52. The cases damage these words.
    const uint32_t table = good.Word(8);
    const uint32_t shape1 = good.Word(table), shape2 = good.Word(table + 4);
    const uint32_t element1 = good.Word(good.Word(shape1 + 8));
    // The first element of shape 2, the texture quad, which is held to exactly two triangles.
    const uint32_t texture = good.Word(good.Word(shape2 + 8));
    struct Case {
        const char* what;
        std::function<void(GeoImage&)> damage;
        const char* reason;
    };
    // Each case breaks one field. 0xFFFFFFFF and 0xFFFFFFFE read as -1 and -2. A count of
    // 0x40000000 times 4 bytes is 2^32, which wraps to 0 in 32 bits, so the size check must not be
    // done in 32-bit arithmetic. A shape at offset 4 is aligned and inside the file, so only the
    // overlap check can catch it. The offsets captured from the good file hold for each new image
    // because both come from the same source shapes.
    const Case cases[] = {
        {"cut to 8 bytes", [](GeoImage& g) { g.size = 8; }, "shorter than its header"},
        {"negative shape count", [](GeoImage& g) { g.Word(4) = 0xFFFFFFFFu; }, "a negative shape count"},
        {"huge shape count", [](GeoImage& g) { g.Word(4) = 0x40000000u; }, "the shape table lies outside the file"},
        {"shape table missing", [](GeoImage& g) { g.Word(8) = 0; }, "shapes without a shape table"},
        {"shape table past the end", [&](GeoImage& g) { g.Word(8) = static_cast<uint32_t>(g.size); },
         "the shape table lies outside the file"},
        {"shape unaligned", [&](GeoImage& g) { g.Word(table) = shape1 + 2; }, "a shape lies outside the file"},
        {"shape over the header", [&](GeoImage& g) { g.Word(table) = 4; }, "two records lie over each other"},
        {"negative element count", [&](GeoImage& g) { g.Word(shape1 + 4) = 0xFFFFFFFEu; }, "a negative element count"},
        {"element table past the end", [&](GeoImage& g) { g.Word(shape1 + 8) = 0x7FFFFFF0u; },
         "an element table lies outside the file"},
        {"element past the end", [&](GeoImage& g) { g.Word(g.Word(shape1 + 8)) = static_cast<uint32_t>(g.size) - 8; },
         "an element lies outside the file"},
        {"texture of three triangles", [&](GeoImage& g) { g.Word(texture + 48) = 3; },
         "a texture element that is not two triangles"},
        {"primitives past the end", [&](GeoImage& g) { g.Word(element1 + 48) = 0x10000000u; },
         "vertex data lies outside the file"},
        {"primitives without data", [&](GeoImage& g) { g.Word(element1 + 52) = 0; }, "primitives without vertex data"},
        {"vertices over a record", [&](GeoImage& g) { g.Word(element1 + 52) = shape2; }, "two records lie over each other"},
        {"file cut inside the vertices", [](GeoImage& g) { g.size -= 8; }, "vertex data lies outside the file"},
    };
    for (const Case& c : cases) {
        GeoImage image(TwoShapes());
        c.damage(image);
        // Taken after the damage and before the relocation, so comparing all words shows even a
        // single offset changed before the refusal.
        const std::vector<uint32_t> before = image.words;
        EXPECT_EQ(image.Relocate(), c.reason) << c.what;
        EXPECT_EQ(image.words, before) << c.what << ": nothing relocated";
    }
    // This image was only read, never damaged. That it passes shows the refusals above come from
    // the damage and not from the source shapes.
    EXPECT_EQ(good.Relocate(), "");
}

TEST(FytGeoFile, AShapeListedTwiceIsCheckedAndRelocatedOnceAndNullEntriesAreSkipped)
{
    GeoImage image(TwoShapes());
    const uint32_t table = image.Word(8);
    const uint32_t shape1 = image.Word(table);
    // Both entries of the table now lead to the same shape record.
    image.Word(table + 4) = shape1;
    const uint32_t elementTable = image.Word(shape1 + 8);
    ASSERT_EQ(image.Relocate(), "");
    // The stored offset plus the base once. A second pass over the shared shape would add the base
    // again and leave an address outside the buffer.
    EXPECT_EQ(image.Word(shape1 + 8), elementTable + static_cast<uint32_t>(reinterpret_cast<uintptr_t>(image.data())))
        << "relocated once, not twice";

    GeoImage holes(TwoShapes());
    // Clears the table's first entry. The lookup has to step over it to reach shape 2, and shape 1
    // can no longer be found.
    holes.Word(holes.Word(8)) = 0;  // no first shape
    ASSERT_EQ(holes.Relocate(), "");
    EXPECT_EQ(FytGeoFindShape(holes.File(), 1), nullptr);
    EXPECT_NE(FytGeoFindShape(holes.File(), 2), nullptr);

    // A type that draws nothing keeps its vertex offset unread.
    GeoImage unknown(TwoShapes());
    // Follows header, shape table, first shape and element table to the first element.
    const uint32_t element1 = unknown.Word(unknown.Word(unknown.Word(unknown.Word(8)) + 8));
    unknown.Word(element1) = 9;
    // Far past the end of the file. The relocation still succeeds, because for type 9 this word is
    // neither checked nor changed.
    unknown.Word(element1 + 52) = 0x7FFFFFF0u;
    EXPECT_EQ(unknown.Relocate(), "");
}

}  // namespace
