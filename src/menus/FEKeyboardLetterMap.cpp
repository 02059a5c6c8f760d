// The keyboard's letter map: seven language rows of one layout, then the accented letters.
#include "menus/FEKeyboard.h"

namespace {

struct LetterMap {
    unsigned char keys[FEKeyboard::kNumRows * FEKeyboard::kRowLength];
};

// Copies the characters without the terminator, so the cell after the text keeps its value.
constexpr void Put(LetterMap& map, int at, const char* text)
{
    for (int i = 0; text[i] != '\0'; ++i) map.keys[at + i] = static_cast<unsigned char>(text[i]);
}

constexpr void PutBytes(LetterMap& map, int at, const unsigned char* bytes, int count)
{
    for (int i = 0; i < count; ++i) map.keys[at + i] = bytes[i];
}

constexpr LetterMap MakeLetterMap()
{
    // Zeroed first, because a cell that nothing is put into must read as 0, a key that types
    // nothing.
    LetterMap map{};
    constexpr int kUpper = FEKeyboard::kNumKeys;
    for (int row = 0; row < FEKeyboard::kAccentedRow; ++row) {
        const int at = row * FEKeyboard::kRowLength;
        // Both strings are exactly 45 characters long, one per key, so a row is filled without
        // running into the next half.
        Put(map, at, "1234567890'_-.@abcdefghijklm?!nopqrstuvwxyz,&");
        Put(map, at + kUpper, "/\\|`~#%+*=\":;()ABCDEFGHIJKLM<>NOPQRSTUVWXYZ[]");
    }
    const int at = FEKeyboard::kAccentedRow * FEKeyboard::kRowLength;
    constexpr unsigned char lower1[] = {0xfa, 0xf9, 0xfb, 0xfc, 0xdf, 0xa1, 0xbf};
    constexpr unsigned char lower16[] = {0xe1, 0xe0, 0xe2, 0xe5, 0xe4, 0xe6, 0xe7, 0xe9, 0xe8, 0xea, 0xeb};
    constexpr unsigned char lower31[] = {0xed, 0xec, 0xee, 0xef, 0xf1, 0xf8, 0xf3, 0xf2, 0xf4, 0xf6};
    // Four entries against seven in lower1: keys 4 to 6 stay 0 in upper case and are disabled
    // there.
    constexpr unsigned char upper1[] = {0xda, 0xd9, 0xdb, 0xdc};
    constexpr unsigned char upper16[] = {0xc1, 0xc0, 0xc2, 0xc5, 0xc4, 0xc6, 0xc7, 0xc9, 0xc8, 0xca, 0xcb};
    constexpr unsigned char upper31[] = {0xcd, 0xcc, 0xce, 0xcf, 0xd1, 0xd8, 0xd3, 0xd2, 0xd4, 0xd6};
    PutBytes(map, at, lower1, 7);
    // The three groups start at keys 0, 15 and 30; the keys between them stay empty in this
    // layout.
    PutBytes(map, at + 15, lower16, 11);
    PutBytes(map, at + 30, lower31, 10);
    PutBytes(map, at + kUpper, upper1, 4);
    PutBytes(map, at + kUpper + 15, upper16, 11);
    PutBytes(map, at + kUpper + 30, upper31, 10);
    return map;
}

constexpr LetterMap kLetterMap = MakeLetterMap();
// 8 rows of 2 * 45 characters.
static_assert(sizeof(kLetterMap.keys) == 720);

}  // namespace

const unsigned char* const FEKeyboard::mLetterMap = kLetterMap.keys;
