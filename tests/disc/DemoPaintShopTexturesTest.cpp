// The paint shop's brushes and stickers as the texture writer draws them
// from the demo source: a picture in rows of characters stretched over the
// texture, and every brush and sticker clear at its rim (the stamping reads
// a brush clamped to its edge, so a coloured rim would paint a whole face).
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "host/gx/GXTexFormat.h"
#include "tools/lib/DemoTextureWriter.h"

namespace {

const TextureSource* Named(const std::vector<DemoTextureWriter::File>& files, const std::string& name)
{
    for (const DemoTextureWriter::File& f : files)
        for (const TextureSource& t : f.Textures)
            if (t.Name == name) return &t;
    return nullptr;
}

GXColor Texel(const TextureSource& t, int x, int y)
{
    return GXHostUnpack(t.Format, GXHostReadTexel(t.Image.data(), u32(t.Width), t.Format, u32(x), u32(y)));
}

TEST(DemoPaintShopTextures, APictureStretchesItsRowsOverTheTextureAndLeavesOtherKeysClear)
{
    const std::filesystem::path path =
        std::filesystem::path(testing::TempDir()) / ("paint_textures_" + std::to_string(getpid()) + ".json");
    std::ofstream(path) << R"({"T.BIN": [{"name": "PIC", "size": [8, 4], "format": "RGBA8",
        "fill": {"colours": {"R": [255, 0, 0, 255], "B": [0, 0, 255, 128]}, "rows": ["R.", "?B"]}}]})";
    std::vector<DemoTextureWriter::File> files;
    ASSERT_TRUE(DemoTextureWriter::ReadFile(path.string(), files));
    const TextureSource* pic = Named(files, "PIC");
    ASSERT_NE(pic, nullptr);
    // Each character covers a 4 x 2 block; "." and the unknown "?" are clear.
    const struct {
        int x, y;
        GXColor c;
    } cases[] = {{0, 0, {255, 0, 0, 255}}, {3, 1, {255, 0, 0, 255}}, {4, 0, {0, 0, 0, 0}},
                 {0, 2, {0, 0, 0, 0}},     {7, 3, {0, 0, 255, 128}}, {4, 2, {0, 0, 255, 128}}};
    for (const auto& c : cases) {
        const GXColor t = Texel(*pic, c.x, c.y);
        EXPECT_TRUE(t.r == c.c.r && t.g == c.c.g && t.b == c.c.b && t.a == c.c.a)
            << c.x << "," << c.y << ": " << int(t.r) << " " << int(t.g) << " " << int(t.b) << " " << int(t.a);
    }
    // A row that is not text is refused.
    std::ofstream(path) << R"({"T.BIN": [{"name": "PIC", "size": [8, 4], "format": "RGBA8",
        "fill": {"colours": {}, "rows": [3]}}]})";
    std::vector<DemoTextureWriter::File> refused;
    EXPECT_FALSE(DemoTextureWriter::ReadFile(path.string(), refused));
    std::filesystem::remove(path);
}

TEST(DemoPaintShopTextures, TheCataloguesBrushesAndStickersAreClearAtTheirRim)
{
    std::vector<DemoTextureWriter::File> files;
    ASSERT_TRUE(DemoTextureWriter::Read(ZYL_DEMO_DATA_DIR, files));
    for (const char* name : {"BRUSH0", "BRUSH1", "STICKERGREY0", "STICKERGREY1", "STICKERCOLORED0"}) {
        const TextureSource* t = Named(files, name);
        ASSERT_NE(t, nullptr) << name;
        long rim = 0, covered = 0;
        for (int y = 0; y < t->Height; ++y)
            for (int x = 0; x < t->Width; ++x) {
                const bool edge = x == 0 || y == 0 || x == t->Width - 1 || y == t->Height - 1;
                const u8 a = Texel(*t, x, y).a;
                rim += edge && a != 0;
                covered += a > 32;
            }
        EXPECT_EQ(rim, 0) << name << ": texels of its rim are not clear";
        EXPECT_GT(covered, t->Width * t->Height / 8) << name << ": too little of it paints";
    }
}

}  // namespace
