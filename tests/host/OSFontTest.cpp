// The console font: single-byte, inside the caller's buffer, cells on its sheet.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "host/gx/GXTexFormat.h"
#include "host/os/OSFont.h"

namespace {

// Lit texels of a character's cell.
u32 LitTexels(const OSFontHeader* font, char c, s32* width) {
    const char text[2] = {c, 0};
    void* image = nullptr;
    s32 x = -1, y = -1;
    // The returned pointer is the text after the character read, one byte on. x and y start at -1,
    // so a call that leaves them unset fails the range checks below.
    EXPECT_EQ(OSGetFontTexture(text, &image, &x, &y, width), text + 1);
    EXPECT_EQ(image, reinterpret_cast<const u8*>(font) + font->sheetImage);
    EXPECT_GE(x, 0);
    EXPECT_GE(y, 0);
    EXPECT_LE(x + font->cellWidth, font->sheetWidth);
    EXPECT_LE(y + font->cellHeight, font->sheetHeight);
    u32 lit = 0;
    // The whole cell is scanned, not just the character's width, and any non-zero texel counts as
    // one.
    for (s32 ty = y; ty < y + font->cellHeight; ++ty)
        for (s32 tx = x; tx < x + font->cellWidth; ++tx)
            lit += GXHostReadTexel(image, font->sheetWidth, font->sheetFormat, u32(tx), u32(ty)) != 0;
    return lit;
}

}  // namespace

TEST(OSFont, SingleByteFontStaysInItsBufferAndGivesCells) {
    EXPECT_EQ(OSGetFontEncode(), OS_FONT_ENCODE_ANSI);
    // The caller's 0x20120 bytes, with guards on both sides.
    constexpr u32 kGuard = 256;
    // The guard of 256 bytes is a multiple of 32, so the header behind it keeps the buffer's
    // 32-byte alignment.
    alignas(32) static u8 buffer[kGuard + OS_FONT_SIZE_ANSI + kGuard];
    std::memset(buffer, 0xA5, sizeof buffer);
    auto* font = reinterpret_cast<OSFontHeader*>(buffer + kGuard);
    ASSERT_TRUE(OSInitFont(font));
    for (u32 i = 0; i < kGuard; ++i) {
        EXPECT_EQ(buffer[i], 0xA5);
        EXPECT_EQ(buffer[kGuard + OS_FONT_SIZE_ANSI + i], 0xA5);
    }
    EXPECT_EQ(font->fontType, OS_FONT_ENCODE_ANSI);
    // sheetImage is a byte offset from the header, so the sum is the address of the texels, which
    // must be a multiple of 32.
    EXPECT_EQ((reinterpret_cast<uintptr_t>(font) + font->sheetImage) % 32, 0u);
    EXPECT_LE(font->sheetImage + font->sheetSize, OS_FONT_SIZE_ANSI);
    EXPECT_EQ(font->sheetSize, GXHostLevelSize(font->sheetWidth, font->sheetHeight, font->sheetFormat));
    s32 width = 0;
    EXPECT_GT(LitTexels(font, 'A', &width), 20u);
    EXPECT_GT(width, 0);
    EXPECT_LE(width, font->cellWidth);
    EXPECT_EQ(LitTexels(font, ' ', &width), 0u);
    EXPECT_GT(width, 0);  // a space still advances
    // A code without a cell shows the invalid character's.
    s32 xq, yq, xb, yb;
    void* image;
    OSGetFontTexture("?", &image, &xq, &yq, &width);
    // One byte above the ASCII range; landing on the cell of "?" shows which character stands in
    // for it.
    OSGetFontTexture("\xE9", &image, &xb, &yb, &width);
    EXPECT_EQ(xq, xb);
    EXPECT_EQ(yq, yb);
    EXPECT_FALSE(OSInitFont(nullptr));
}
