// The warning screen's pictures the program carries: every page of every
// language unpacks to what the artwork draws (else run tools/mkstrapart).
#include "platform/startup/StrapArt.h"

#include <gtest/gtest.h>
#include <cstdint>
#include <vector>
#include "host/gx/GXTexFormat.h"
#include "host/gx/TPL.h"
#include "platform/compress/LZCompress.h"

// Checks the packed warning pictures against a fresh drawing of the same page and language, byte
// for byte, then decodes one drawn file with the host's texture decoder and compares its texels
// with StrapArtPixel.
TEST(StrapArt, PackedPagesUnpackToTheArtwork)
{
    std::vector<unsigned char> drawn(STRAP_ART_FILE_SIZE), unpacked(STRAP_ART_FILE_SIZE);
    for (int page = 0; page < 2; ++page) {
        for (int language = 0; language < STRAP_ART_LANGUAGE_COUNT; ++language) {
            SCOPED_TRACE(testing::Message() << "page " << page << " language " << language);
            const unsigned char* container = StrapArtContainer(page, language);
            ASSERT_NE(container, nullptr);
            EXPECT_EQ(reinterpret_cast<std::uintptr_t>(container) % 16, 0u);  // its header is read in place
            StrapArtDraw(page, language, drawn.data());
            const LZHeader header = LZReadHeader(container);
            // LZDecompress below takes its input length from this header, so a container of
            // another kind must end the test before that field is used.
            ASSERT_EQ(header.ID, LZ_ID_JDLZ);
            EXPECT_EQ(LZDecompress(container, header.CompressedSize, unpacked.data(), STRAP_ART_FILE_SIZE),
                      static_cast<int>(STRAP_ART_FILE_SIZE));
            EXPECT_EQ(unpacked, drawn);
        }
    }
    // One past the last page and one past the last language give null, not a neighbouring picture.
    EXPECT_EQ(StrapArtContainer(2, 0), nullptr);
    EXPECT_EQ(StrapArtContainer(0, STRAP_ART_LANGUAGE_COUNT), nullptr);
}

TEST(StrapArt, TheI4PictureDecodesToTheArtwork)
{
    std::vector<unsigned char> file(STRAP_ART_FILE_SIZE);
    StrapArtDraw(1, STRAP_ART_FRENCH, file.data());
    std::vector<GXColor> texels(STRAP_ART_WIDTH * STRAP_ART_HEIGHT);
    GXHostDecodeImage(file.data() + TPL_ONE_IMAGE_DATA_OFFSET, STRAP_ART_WIDTH, STRAP_ART_HEIGHT, GX_TF_I4, nullptr,
                      texels.data());
    unsigned wrong = 0;
    for (unsigned y = 0; y < STRAP_ART_HEIGHT; ++y)
        for (unsigned x = 0; x < STRAP_ART_WIDTH; ++x) {
            const GXColor c = texels[y * STRAP_ART_WIDTH + x];
            // An I4 texel holds 0 to 15 and widens to eight bits by repeating its four, which
            // equals multiplying by 17: 8 becomes 136 and 15 becomes 255. All four channels, alpha
            // included, carry that value.
            const unsigned want = StrapArtPixel(1, STRAP_ART_FRENCH, x, y) * 17;
            wrong += c.r != want || c.g != want || c.b != want || c.a != want;
        }
    EXPECT_EQ(wrong, 0u);
}
